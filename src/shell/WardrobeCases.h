#pragma once

#include "platform/core/NamedEnum.h"

// The wardrobe choices, stored under "setting.skin", "setting.hat",
// "setting.neck" and "setting.bed" by case name. Their titles, seasons and
// pixel tables belong to the cat's sprite code.

NAMED_ENUM(CatSkin, ginger, gray, cream, white, chocolate, blue, gingerWhite, grayWhite, hero, witch, guardian,
           dragonAzure, dragonEmerald, dragonRuby)

NAMED_ENUM(CatHat, none, pumpkin, witch, santa, beanie, bow, crown)

NAMED_ENUM(CatNeck, none, collar, bowtie, glasses, glassesBlack)

NAMED_ENUM(CatBed, none, box, pillow, house, hoard)
