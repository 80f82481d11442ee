/*
 * Shows what a display would read at chosen ticks of a song, without playing anything. Arguments
 * are parsed first, so a malformed scale or tick fails before any file is opened. The show data
 * and the change log are then opened, inverted event pairs are repaired, and the model is loaded
 * from the song's log and timeline. The model is moved to each tick in turn, and its texts and
 * change flags make one output line per tick.
 */
#include "Commands.h"

#include "vell_midi/HowToPlay.h"
#include "vell_midi/UserControls.h"

#include "vell_core/ActiveChangeLogShared.h"
#include "vell_core/CreateChangeLog.h"
#include "vell_core/Editor.h"
#include "vell_core/FixInvertedPairedEvents.h"
#include "vell_core/ShowData.h"
#include "vell_core/TempoScale.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <limits>
#include <vector>

namespace showtool {
namespace {

// The range a tempo-scale edit of the change log may have. The value is clamped first so
// that its conversion to the edit's float is always defined.
double ParseScale(const std::string& text)
{
    // stod stores in used how many characters it read, so "1.5x" gives 3 of 4 and is refused. Text
    // it cannot read at all throws, which ends in the same refusal through used being 0.
    size_t used = 0;
    double value = 0.0;
    try {
        value = std::stod(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    // isfinite has to come before the clamp, because a NaN passes through std::clamp unchanged.
    if (used == 0 || used != text.size() || !std::isfinite(value) ||
        !CL::TempoScale(0, 0, static_cast<float>(std::clamp(value, 0.0, 4.0))).ValueWithinRange())
        throw UsageError("tempo scale \"" + text + "\" is not a number from 0.5 to 2");
    // The caller gets the parsed double, not the float that was tested.
    return value;
}

// The names of the values whose change flags were up, in the order a display sends them.
std::string TakeChanges(vell_midi::HowToPlay& model)
{
    // A braced list is evaluated left to right, so the Take calls run in the order written, and
    // all of them run whatever the earlier ones returned.
    const std::vector<std::pair<const char*, bool>> flags = {
        {"marker", model.TakeMarkerChanged()},
        {"bar", model.TakeBarChanged()},
        {"meter", model.TakeMeterChanged()},
        {"click", model.TakeClickChanged()},
        {"transposition", model.TakeTranspositionChanged()},
        {"key", model.TakeKeyChanged()},
        {"tempo-scale", model.TakeTempoScaleChanged()},
        {"tempo", model.TakeTempoChanged()},
        {"page", model.TakePageChanged()},
    };
    std::string names;
    for (const auto& [name, changed] : flags) {
        // Marker and tempo together give "marker,tempo"; with no flag up the result is "-", so the
        // output column is never blank.
        if (changed)
            names += (names.empty() ? "" : ",") + std::string(name);
    }
    return names.empty() ? "-" : names;
}

} // namespace

int RunPosition(Arguments& args)
{
    const std::optional<std::string> transpose = args.Option("--transpose");
    const std::optional<std::string> tempoScale = args.Option("--tempo-scale");
    // The positional count is passed as its own limit because the list of ticks has no fixed
    // length.
    args.CheckNoneLeft(args.PositionalCount());
    const std::string showDataPath = args.Positional(0, "file.showdata");
    const std::string logPath = args.Positional(1, "file.logdata");
    const std::string songNumber = args.Positional(2, "song");
    args.Positional(3, "tick");
    std::vector<uint32_t> ticks;
    // The upper bound is 4294967295, the largest value the cast to uint32_t can hold.
    for (size_t i = 3; i < args.PositionalCount(); ++i)
        ticks.push_back(static_cast<uint32_t>(
            ParseWholeNumber(args.Positional(i, "tick"), "tick", 0, std::numeric_limits<uint32_t>::max())));

    vell_midi::UserControls userControls;
    if (transpose)
        userControls.SetTransposition(static_cast<int>(ParseWholeNumber(*transpose, "transposition", -127, 127)));
    if (tempoScale)
        userControls.SetTempoScale(ParseScale(*tempoScale));

    // Opened and repaired as the player opens a show.
    const vell_midi::ShowData show(showDataPath);
    // The repair comes after the log is created and before the model loads the song's log below.
    CL::CreateChangeLog(logPath);
    std::string repairs;
    CL::FixInvertedPairedEvents(show, repairs);
    const CL::Editor editor(show);

    const vell_midi::SongData& song = show.GetSongData(songNumber);
    vell_midi::HowToPlay model(userControls);
    {
        // The inner block gives up the shared access before the ticks are walked; only Load needs
        // it.
        CL::ActiveChangeLogShared access;
        model.Load(access.Get().GetSongLog(songNumber), song.GetTimeline(), song.GetTicksPerQuarterNote());
    }
    // Ticks are used as given, neither sorted nor made unique, so an earlier or repeated tick
    // still gets its own line.
    for (const uint32_t tick : ticks) {
        model.AdvanceToTickIndex(tick);
        // Since C++17 the operands of << are evaluated left to right, so TakeChanges runs after
        // the getters of the same line.
        std::cout << tick << " " << model.GetBarBeatText() << " meter " << model.GetMeterText() << " click "
                  << model.GetClickResolution() << " key " << model.GetKeyText() << " transposition "
                  << model.GetTransposition() << " tempo " << model.GetTempoText() << " scale "
                  << model.GetTempoScaleText() << " marker " << model.GetMarkerTickIndex() << " \""
                  << model.GetMarkerText() << "\" page " << model.GetPageNum() << " changed " << TakeChanges(model)
                  << "\n";
    }
    return 0;
}

} // namespace showtool
