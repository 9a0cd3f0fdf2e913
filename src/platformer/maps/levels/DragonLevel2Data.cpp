#include "platformer/maps/CityLevels.h"

// Inside the mountain: a rock roof, ice walls, cracked floors to break and stoves to light. The first
// stove's draft lifts up a shaft into a tunnel in the roof (the high way: its coins, a plug of ice and
// a frost bat) that drops back into the cave before the ice wall, while the low way runs through the
// cave under it; over the far half the roof hangs lower, and niches eight and seven up sit over the
// other two stoves.
const MapSections& DragonLevel2Data::sections()
{
    static const MapSections stored{
        {
            "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
            "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
            "XXXXXXXXXXXXXXXXXXXXX.........",
            "XXXXXXXXXXXXXXXXXXXXX.....ff..",
            "XXXXXXXXXXXXXXXXXXXXX....XXXXX",
            "XXXXXXXXXXXX..................",
            "..............................",
            "..............................",
            "......fff...%.................",
            "......####..%.............####",
            ".S....####..%.....e...w...####",
            "##############################",
        },
        {
            "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
            "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
            "...%.j....XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
            "f.f%..f...XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
            "XXXXXXXX..XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
            "........................................",
            "........................................",
            "XXXX..........%...........XX........%...",
            "..............%.....................%...",
            "###...........%$#######.............%###",
            "###.....m.....%%#######.e.......k...%###",
            "############################ccc#########",
        },
        {
            "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
            "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX...",
            "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX...",
            "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX...",
            "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX...",
            "......i.........%.....i.............",
            "................%...j...............",
            "....XXXXX.......%...........====....",
            "............fff.%.................##",
            "##..............%%######............",
            "##........e.....%$######..m......w..",
            "####################################",
        },
        {
            "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
            "...........XXXXXXXXXXXXXXXXXXXXXXX",
            "............XXXXXXXXXXXXXXXXXXXXXX",
            "..ffff......XXXXXXXXXXXXXXXXXXXXXX",
            ".XXXXXXXXXX.XXXXXXXXXXXXXXXXXXXXXX",
            "............XXXXXXXXXX..i.........",
            "......j...........%...........k...",
            "..................%.........====..",
            "........fff.......%...............",
            ".....#####........%%..............",
            ".C...#####..m.....%$......e.......",
            "##################################",
        },
        {
            "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
            "XXXXXXXXXXXX............XXXXXX",
            "XXXXXXXXXXXX.....ffff....XXXXX",
            "XXXXXXXXXXXX....XXXXXXXX.XXXXX",
            "XXXXXXXXXXXX....XXXXXXXX.XXXXX",
            "....%.........................",
            "....%.....j.........j.........",
            "....%.........................",
            "....%.............%...........",
            "....%.............%...........",
            ".C..%....w....m...%...$..Ee...",
            "##############################",
        },
    };
    return stored;
}
