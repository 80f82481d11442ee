/*
 * Prints a plain-text summary of a show folder on standard output: its files, versions, repaired
 * events, songs and where each printed page leads. RunInfo reads the arguments, opens the show
 * through a HeadlessInterface and hands it to Print, which asks that one object for each section
 * in turn. The show uses the settings folder given by --settings, or else a temporary one that
 * lasts for the call.
 */
#include "Commands.h"
#include "TemporarySettingsFolder.h"

#include "harness/HeadlessInterface.h"

#include "vell_core/ShowData.h"

#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>

namespace showtool {
namespace {

// The printed pages that the songs carry, each looked up in the facade's page index.
std::set<uint32_t> PagesOf(const vell_midi::ShowData& showData)
{
    // The set drops repeated pages and puts them in ascending order, so pages 3, 1, 3 come out as
    // 1, 3.
    std::set<uint32_t> pages;
    for (const auto& [number, song] : showData.GetSongs()) {
        for (const TL::PageNum& page : song.GetTimeline().GetPageNums())
            pages.insert(page.page());
    }
    return pages;
}

// The inverted events the facade repaired, one indented line each.
void PrintRepairs(HeadlessInterface& show)
{
    std::cout << "inverted events repaired: " << show.GetInvertedLoopEventCount() << "\n";
    const std::string description = show.GetInvertedLoopEventDescription();
    size_t start = 0;
    // For "a\nb" the first pass prints a and moves start to 2; the second finds no newline, takes
    // the size 3 as end and leaves start at 4, which ends the loop. An empty description prints
    // nothing, and a trailing newline adds no blank line.
    while (start < description.size()) {
        size_t end = description.find('\n', start);
        if (end == std::string::npos)
            end = description.size();
        std::cout << "  " << description.substr(start, end - start) << "\n";
        start = end + 1;
    }
}

void Print(HeadlessInterface& show)
{
    const std::string score = show.GetScoreFilename();
    std::cout << "show data: " << show.GetShowDataFilename() << "\n";
    std::cout << "score: " << (score.empty() ? "none" : score) << "\n";
    std::cout << "change log: " << std::filesystem::path(show.GetChangelogFilename()).filename().string() << "\n";
    std::cout << "versions:\n";
    for (const auto& [version, file] : show.GetLogMap())
        std::cout << "  " << version << " " << file << "\n";
    PrintRepairs(show);

    std::cout << "songs:\n";
    for (const auto& [number, title] : show.GetSongNamesBySongNumber()) {
        std::cout << "  " << number << " \"" << title << "\" start " << show.GetSongStartTickIndex(number)
                  << " length " << show.GetSongLength(number) << " audio " << show.GetSongAudioStartTick(number)
                  << "-" << show.GetSongAudioEndTick(number) << " attacca "
                  << static_cast<int>(show.GetAttacca(number)) << "\n";
    }
    std::cout << "pages:\n";
    for (const uint32_t page : PagesOf(show.GetShowData())) {
        const auto [song, tick] = show.LookupPage(page);
        std::cout << "  " << page << " -> " << song << " @" << tick << "\n";
    }
}

} // namespace

int RunInfo(Arguments& args)
{
    const std::optional<std::string> settingsOption = args.Option("--settings");
    args.CheckNoneLeft(1);
    const std::string showFolder = args.Positional(0, "show folder");

    // Declared before show so that it is destroyed after it: the folder has to outlast the
    // interface that was given its path.
    std::optional<TemporarySettingsFolder> temporary;
    if (!settingsOption)
        temporary.emplace();
    HeadlessInterface show(showFolder, settingsOption ? *settingsOption : temporary->Path());
    Print(show);
    // What there is has been printed; a show without songs is still no show to play.
    if (show.GetShowData().GetSongs().empty())
        throw std::runtime_error(show.GetShowDataFilename() + ": the show has no songs");
    return 0;
}

} // namespace showtool
