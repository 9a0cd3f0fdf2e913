#pragma once

#include "cat/sprites/SpriteFrame.h"
#include "platform/core/NamedEnum.h"

#include <span>

// Every movement of the cat: a fixed list of sheet cells shown one per tick.
NAMED_ENUM(CatAnim, sit, sitTail, stand, standTail, walk, run, stop, standUp, sitDown, lieDown, lying, sleep,
           stretchSit, stretchSitBack, stretchStand, stretchStandBack, faceIn, faceLoop, faceOut, backIn,
           backLoop, backOut, crouch, crawl, jump, jumpUp, jumpDown, swipe, swipeHigh, hurt, hiss, riseOnHind,
           pawsUp, dropFromHind, dig, digCover, hang, fly, hangSwipe, broom, glide, coverIn, coverLoop,
           coverOut)

// The animation's cells in the order they are shown; never empty.
std::span<const SpriteFrame> frames(CatAnim anim);
