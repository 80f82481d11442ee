/*
 * Plays a song through a headless MIDI output and prints each buffer as a line of text, with OSC
 * messages under it and status changes in between. RunBuffers sets up its callbacks before the
 * first buffer: the status observer, the buffer printer and the tick report to the GUI feed.
 * Playing then goes buffer by buffer until the last one, or until the fill count reaches the
 * limit, which is a failure.
 */
#include "Commands.h"

#include "midi_harness/HeadlessMidiOutput.h"
#include "midi_harness/MidiHeadlessShow.h"

#include "harness/RecordingGuiObserver.h"
#include "harness/RecordingOscCallback.h"

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

namespace showtool {
namespace {

// The limit when --max is absent, so that a song that never reaches its last buffer still ends the
// command.
constexpr long long kDefaultMaxBuffers = 100000;

// "<start> c<clock> cpc<clocks per click> tc<seconds>", the flags, then the events as
// "<tick>:<bytes in hex>".
std::string Describe(const vell_midi::MidiBuffer& buffer)
{
    // Fixed to three decimals: 1.5 reads 1.500.
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.3f", buffer.GetTimeCodeSeconds());
    std::ostringstream line;
    line << buffer.GetStartTickIndex() << " c" << buffer.GetClockNumber() << " cpc" << buffer.GetClocksPerClick()
         << " tc" << seconds;
    if (buffer.GetIsFirstBuffer())
        line << " first";
    if (buffer.GetIsLastBuffer())
        line << " last";
    if (!buffer.GetHasData())
        line << " nodata";
    if (!buffer.GetEvents().empty())
        line << " :";
    for (const vell_midi::MidiBuffer::Event& event : buffer.GetEvents()) {
        line << " " << event.tick << ":";
        for (uint8_t i = 0; i < event.size; ++i) {
            char hex[3];
            // Zero-padded to two digits, with the third char for the terminator: 0x90 0x3C 0x05
            // reads 903C05.
            std::snprintf(hex, sizeof hex, "%02X", event.bytes[i]);
            line << hex;
        }
    }
    return line.str();
}

} // namespace

int RunBuffers(Arguments& args)
{
    const std::optional<std::string> maxOption = args.Option("--max");
    args.CheckNoneLeft(3);
    const std::string showDataPath = args.Positional(0, "file.showdata");
    const std::string logPath = args.Positional(1, "file.logdata");
    const std::string songNumber = args.Positional(2, "song");
    // The minimum of 1 also keeps a negative number from becoming a huge limit in the unsigned
    // comparison below.
    const long long maxBuffers = maxOption ? ParseWholeNumber(*maxOption, "max", 1) : kDefaultMaxBuffers;

    MidiHeadlessShow show(showDataPath, logPath);
    // The engine queues its status again and again: only the changes are printed.
    std::optional<std::pair<std::string, int>> lastStatus;
    // lastStatus is declared first because the observer's callback holds a reference to it and
    // must be gone before it is.
    const RecordingGuiObserver observer([&lastStatus](const RecordingGuiObserver::Event& event) {
        if (event.kind != notify::GuiEventKind::StatusFlowControl)
            return;
        std::pair<std::string, int> status(event.text, event.value);
        // An empty lastStatus differs from every status, so the first one is printed too.
        if (lastStatus != status)
            std::cout << "status " << status.first << " " << status.second << "\n";
        lastStatus = std::move(status);
    });
    const auto osc = std::make_shared<RecordingOscCallback>();
    show.GetPlayer().LoadSong(songNumber);
    show.GetShowControl().SetOscCallback(osc);

    HeadlessMidiOutput output(
        show.GetShowControl(),
        [&osc](const vell_midi::MidiBuffer& buffer) {
            std::cout << Describe(buffer) << "\n";
            for (const RecordingOscCallback::Record& record : osc->Take())
                std::cout << "osc " << record.event.abs_time() << " " << record.event.osc_properties().Message()
                          << "\n";
        },
        // As the output reports the tick of every buffer it plays to the GUI feed.
        [&show](const vell_midi::MidiBuffer& buffer) {
            show.GetFeed().SendGuiUpdateWithTickIndex(buffer.GetStartTickIndex());
            show.GetFeed().Release();
        });
    output.Prime();
    while (output.GetFillCount() < static_cast<uint64_t>(maxBuffers)) {
        if (output.PlayNext() == HeadlessMidiOutput::Played::LastBuffer)
            return 0;
    }
    // Reached only at the limit: the last buffer returns from inside the loop.
    throw std::runtime_error("no end after " + std::to_string(maxBuffers) + " buffers");
}

} // namespace showtool
