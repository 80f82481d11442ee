/*
 * Prints a change log as text in one of two ways. Without --showdata the file is parsed and
 * printed as it stands. With it the log becomes the active one, is repaired against the show and
 * passes through the editor, which drops or cuts back click edits; the result is printed, followed
 * by the repairs and the modified clicks. The second way depends on its order: printing any
 * earlier would show the log before those changes.
 */
#include "Commands.h"

#include "vell_core/ActiveChangeLogShared.h"
#include "vell_core/ChangeLog.h"
#include "vell_core/CreateChangeLog.h"
#include "vell_core/Editor.h"
#include "vell_core/FixInvertedPairedEvents.h"
#include "vell_core/ShowData.h"

#include <iostream>
#include <optional>

namespace showtool {
namespace {

const char* AttaccaName(uint8_t state)
{
    switch (state) {
    case CL::SongLog::kPlain:
        return "plain";
    case CL::SongLog::kAttacca:
        return "attacca";
    // Every other value reads as skip; PrintChangeLog prints the number beside the name, so an
    // unexpected state can still be told apart.
    default:
        return "skip";
    }
}

template <typename T>
void PrintEvents(const CL::EventSequence<T>& events)
{
    for (const T& event : events) {
        std::cout << "  ";
        // No line end is added here, so WriteString must write its own.
        event.WriteString(std::cout);
    }
}

void PrintChangeLog(const CL::ChangeLog& log)
{
    std::cout << "change log " << log.GetVersion().GetAsString() << ": show \"" << log.GetShowName()
              << "\", customer \"" << log.GetCustomerName() << "\"\n";
    for (const CL::NetworkPath& network : log.GetNetworks()) {
        // A transport other than kTcp prints as udp.
        std::cout << "network " << network.NetworkId() << " \"" << network.Name() << "\": " << network.IpAddress()
                  << " port " << network.Port() << " " << (network.Transport() == CL::NetworkPath::kTcp ? "tcp" : "udp")
                  << "\n";
    }
    for (const auto& [id, path] : log.GetOutputPathMap()) {
        std::cout << "output path " << id << " \"" << path.GetName() << "\": device \"" << path.GetDeviceId()
                  << "\" \"" << path.GetDeviceName() << "\"\n";
    }
    for (const auto& [number, song] : log.GetSongLogs()) {
        // The cast makes the state print as a number: a stream writes an eight-bit integer as a
        // character.
        std::cout << "song " << number << ": attacca " << static_cast<int>(song.GetAttacca()) << " ("
                  << AttaccaName(song.GetAttacca()) << ")\n";
        PrintEvents(song.GetVamps());
        PrintEvents(song.GetRepeats());
        PrintEvents(song.GetCuts());
        PrintEvents(song.GetTranspositions());
        PrintEvents(song.GetTempoScales());
        PrintEvents(song.GetMarkers());
        PrintEvents(song.GetClicks());
        PrintEvents(song.GetFermatas());
        PrintEvents(song.GetCaesuras());
        PrintEvents(song.GetOscs());
        PrintEvents(song.GetSfxs());
        for (const CL::VolumePoint& point : song.GetVolumePoints())
            std::cout << "  volume " << point.tick << " " << point.gain << "\n";
    }
}

} // namespace

int RunChangeLog(Arguments& args)
{
    const std::optional<std::string> showDataPath = args.Option("--showdata");
    args.CheckNoneLeft(1);
    const std::string logPath = args.Positional(0, "file.logdata");
    if (!showDataPath) {
        PrintChangeLog(CL::ChangeLog(logPath));
        return 0;
    }
    const vell_midi::ShowData show(*showDataPath);
    CL::CreateChangeLog(logPath);
    std::string repairs;
    const uint32_t repaired = CL::FixInvertedPairedEvents(show, repairs);
    const CL::Editor editor(show);
    {
        // The block ends the shared access as soon as the log is printed; the lines below need
        // only the repair results and the editor.
        CL::ActiveChangeLogShared access;
        PrintChangeLog(access.Get());
    }
    std::cout << "repairs: " << repaired << "\n" << repairs;
    // With edits, nothing follows the colon and the list starts on the next line.
    std::cout << "modified clicks: " << (editor.GetModifiedClickEdits().empty() ? "none" : "") << "\n";
    for (const auto& [number, clicks] : editor.GetModifiedClickEdits()) {
        for (const CL::ModifiedClick& modified : clicks) {
            std::cout << "  song " << number << ": " << modified.reason << ": ";
            modified.click.WriteString(std::cout);
        }
    }
    return 0;
}

} // namespace showtool
