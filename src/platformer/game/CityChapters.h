#pragma once

#include "games/kinds/GameKind.h"

#include <QString>

#include <array>
#include <utility>

// The four chapters of seven levels: their game kinds, level names and the
// story pairs their intro pages tell (the story, then the level's tip).
namespace CityChapters {
inline constexpr int count = 4;
inline constexpr int levelsPerChapter = 7;

// The kind of the level at `position` (0-6) of `chapter`; a chapter outside
// 1-3 reads as chapter 0.
GameKind kind(int chapter, int position);

using Names = std::array<QString, levelsPerChapter>;
struct Story {
    QString story;
    QString tip;
};
using Stories = std::array<Story, levelsPerChapter>;

const Names& levelNames();
const Names& witchNames();
const Names& guardNames();
const Names& dragonNames();
const Stories& stories();
const Stories& witchStories();
const Stories& guardStories();
const Stories& dragonStories();

// Of a level 0-27; empty for another number.
QString levelName(int level);
Story story(int level);
} // namespace CityChapters
