// sfx_catalogue: writes the shipped sound-effect catalogue into a folder.
#include "StagingFolder.h"
#include "WriteCatalogue.h"
#include "sfx/SfxScrambleKey.h"

#include <exception>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

constexpr const char* kUsage = "usage: sfx_catalogue <output folder> [--key N]\n";

// A byte in decimal or 0x hexadecimal; -1 for anything else.
int ParseKey(const std::string& text)
{
    try {
        size_t used = 0;
        const unsigned long value = std::stoul(text, &used, 0);
        if (used == text.size() && value <= 255)
            return static_cast<int>(value);
    } catch (const std::exception&) {
    }
    return -1;
}

} // namespace

int main(int argc, char** argv)
{
    int key = vell::audio::GetSfxScrambleKey();
    if (argc == 4 && std::string(argv[2]) == "--key")
        key = ParseKey(argv[3]);
    if ((argc != 2 && argc != 4) || key < 0) {
        std::cerr << kUsage;
        return 2;
    }
    try {
        // Filled beside its place and moved there whole, so a reader never sees half.
        const std::filesystem::path target = std::filesystem::absolute(argv[1]).lexically_normal();
        const std::filesystem::path folder = target.has_filename() ? target : target.parent_path();
        demo_show::StagingFolder staging(folder.parent_path().string(), folder.filename().string());
        sfx_catalogue::WriteCatalogue(staging.Path(""), static_cast<uint8_t>(key));
        staging.Commit();
    } catch (const std::exception& e) {
        std::cerr << "sfx_catalogue: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
