// Writes the sound set as WAV files and a Qt resource file listing them.
// Usage: kestrova_sounds <output folder>

#include "Sound.h"

#include <filesystem>
#include <fstream>
#include <iostream>

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::cerr << "usage: " << argv[0] << " <output folder>\n";
        return 2;
    }
    const std::filesystem::path root(argv[1]);
    std::filesystem::create_directories(root);
    std::vector<Sound> all;
    for (auto&& group : {catSounds(), gameCues(), alertSounds(), music()})
        for (const Sound& s : group)
            all.push_back(s);

    std::ofstream qrc(root / "sounds.qrc.tmp");
    qrc << "<RCC>\n  <qresource prefix=\"/Sounds\">\n";
    for (const Sound& s : all) {
        const std::filesystem::path relative = std::filesystem::path(s.folder) / (s.name + ".wav");
        std::filesystem::create_directories((root / relative).parent_path());
        if (!s.wave.writeWav((root / relative).string())) {
            std::cerr << "cannot write " << (root / relative) << "\n";
            return 1;
        }
        qrc << "    <file>" << relative.generic_string() << "</file>\n";
    }
    qrc << "  </qresource>\n</RCC>\n";
    qrc.close();
    if (!qrc) {
        std::cerr << "cannot write the resource list\n";
        return 1;
    }
    // The list appears last and whole, so a failed run never leaves a usable one.
    std::filesystem::rename(root / "sounds.qrc.tmp", root / "sounds.qrc");
    return 0;
}
