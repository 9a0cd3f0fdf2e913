#pragma once

#include "platformer/maps/CityLevels.h"

#include <QString>

#include <optional>
#include <string>
#include <vector>

// A map read from a text file for the tools: sections of rows, separated by
// blank lines. The rows are kept here, so the sections' views stay valid.
struct MapFile {
    // A copy's sections would still view the first one's rows: moves only.
    MapFile() = default;
    MapFile(const MapFile&) = delete;
    MapFile& operator=(const MapFile&) = delete;
    MapFile(MapFile&&) = default;
    MapFile& operator=(MapFile&&) = default;

    std::vector<std::vector<std::string>> rows;
    MapSections sections;

    static std::optional<MapFile> read(const QString& path, QString& error);
};

// The map a tool was asked for: --level N (a stored map) or --file F.
struct MapChoice {
    int level = 0;
    std::optional<MapFile> file;
    const MapSections& sections() const { return file ? file->sections : CityLevels::sections(level); }
};
