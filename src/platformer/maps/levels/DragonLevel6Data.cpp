/*
 * Builds the level from five sections of twelve rows each, 32, 40, 36, 40 and 36 columns wide, so
 * the joined map is 184 columns by 12 rows, or 2944 × 192 at 16 to a cell. The deck's top is row
 * 9, counted from zero, in all five sections, which keeps the seams level. Three gaps break the
 * deck, at joined columns 42 to 61, 84 to 91 and 124 to 129, and under them the two lowest rows
 * are empty down to the map's edge.
 */
#include "platformer/maps/CityLevels.h"

// The ice airship, high and windy: a riveted deck of steel over the holds, crossed on planks and
// lifts against the wind; a mast amidships with a crow's nest five over the deck, taken on the
// wings; a gangway hung over the second hold with a kitten on it; a deckhouse on the last stretch.
const MapSections& DragonLevel6Data::sections()
{
    // The table is built on the first call and kept for the rest of the run; its rows are views of
    // string literals, so no characters are copied. Within a section the rows must stay equally
    // wide: a column added to one row has to be added to the other eleven. It also moves the later
    // sections: one more column in the second section puts the third section's start at 73 instead
    // of 72.
    static const MapSections stored{
        {
            "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
            "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
            "................................",
            "................................",
            "......................j..fff....",
            "..............%.........=====...",
            "......ff......%.................",
            "..............%.................",
            ".S............%$................",
            "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
            "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
            "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        },
        {
            "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
            "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
            "........................................",
            ".....................................ff.",
            "......................j.............####",
            "......................................#.",
            "......................................#.",
            "......................................#.",
            ".....k......ff....................m...#.",
            "XXXXXXXXXX~~~~~..~~~~..~~~~H..XXXXXXXXXX",
            "XXXXXXXXXX....................XXXXXXXXXX",
            "XXXXXXXXXX....................XXXXXXXXXX",
        },
        {
            "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
            "XXXXX...............................",
            "....................................",
            "..............................k.....",
            "#...................j.......=====...",
            "........................%...........",
            "........................%...........",
            "........................%...........",
            ".C......................%$..........",
            "XXXXXXXXXXXX~~.V..~~XXXXXXXXXXXXXXXX",
            "XXXXXXXXXXXX........XXXXXXXXXXXXXXXX",
            "XXXXXXXXXXXX........XXXXXXXXXXXXXXXX",
        },
        {
            "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
            "........................................",
            "........................................",
            "........................................",
            "..................................j.....",
            "............................%%..........",
            "............................%%..........",
            ".................fff........%%..........",
            ".C........z.................%%..........",
            "XXXXXXXXXXXXXXXX~Y..~~XXXXXXXXXXXXXXXXXX",
            "XXXXXXXXXXXXXXXX......XXXXXXXXXXXXXXXXXX",
            "XXXXXXXXXXXXXXXX......XXXXXXXXXXXXXXXXXX",
        },
        {
            "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
            "....................................",
            "....................................",
            "....................................",
            "....................................",
            "....................................",
            ".......#####..ff....................",
            ".......#####........................",
            ".C.....#####....................E...",
            "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
            "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
            "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX",
        },
    };
    // Returns the stored table itself, so the reference stays valid between calls and repeated
    // calls build nothing.
    return stored;
}
