/*
 * Turns a change log into the JSON text of its file, building it from the inside out. Small
 * helpers make single members, EventText and SongText make one object each, and ChangeLogText
 * gathers those strings into arrays and sets them into the outer object. Strings taken from the
 * log pass through JsonQuote and fractional values through ShortestText, so each piece is finished
 * JSON before it is joined. The separators between members are written by hand.
 */
#include "ChangeLogText.h"

#include "JsonText.h"
#include "NumberText.h"

#include <vector>

namespace vell_core_detail {
namespace {

// jsonValue must be JSON already, quotes included; name goes in unescaped, so it has to be a plain
// literal. Member("start", "960") gives "start": 960.
std::string Member(const char* name, const std::string& jsonValue)
{
    return std::string("\"") + name + "\": " + jsonValue;
}

std::string Number(long long value)
{
    return std::to_string(value);
}

// These members are written whatever their values, unlike an event's end and id.
std::string SfxText(const CL::SfxProperties& sfx)
{
    return "{" + Member("effectId", JsonQuote(sfx.effectId())) + ", " +
        Member("effectIdIndex", Number(sfx.effectIdIndex())) + ", " + Member("name", JsonQuote(sfx.name())) + ", " +
        Member("outputPath", JsonQuote(sfx.outputPath())) + ", " + Member("volume", ShortestText(sfx.volume())) +
        ", " + Member("pan", ShortestText(sfx.pan())) + ", " + Member("reverb", ShortestText(sfx.reverb())) + ", " +
        Member("repeats", Number(sfx.repeats())) + ", " + Member("fadeInMs", Number(sfx.fadeIn())) + ", " +
        Member("fadeOutMs", Number(sfx.fadeOut())) + "}";
}

// The code and ticks come first, then the value that the code calls for, then the id if there is
// one.
std::string EventText(const cmn::VellEvent& event)
{
    std::string text = "{" + Member("code", JsonQuote(std::string(1, static_cast<char>(event.code())))) + ", " +
        Member("start", Number(event.start()));
    if (event.IsPairedEvent())
        text += ", " + Member("end", Number(event.end()));
    // int_value() has a different meaning from kind to kind, so the member name is chosen with it:
    // 4 becomes "count": 4 for a vamp but "halfSteps": 4 for a transposition.
    switch (event.code()) {
    case CL::Vamp::kCode:
    case CL::Repeat::kCode:
        text += ", " + Member("count", Number(event.int_value()));
        break;
    case CL::Transpose::kCode:
        text += ", " + Member("halfSteps", Number(event.int_value()));
        break;
    case CL::TempoScale::kCode:
        text += ", " + Member("scale", ShortestText(event.float_value()));
        break;
    case CL::Marker::kCode:
        text += ", " + Member("text", JsonQuote(event.value()));
        break;
    case CL::Click::kCode:
        text += ", " + Member("value", Number(event.int_value()));
        break;
    case CL::Caesura::kCode:
        // Copied into a Caesura to reach VersionTarget(), as is done below with Osc and Sfx for
        // their properties.
        text += ", " + Member("versionTarget", Number(CL::Caesura(event).VersionTarget()));
        break;
    case CL::Osc::kCode: {
        // Kept by value, since the temporary Osc is gone after this statement.
        const CL::OscProperties osc = CL::Osc(event).osc_properties();
        text += ", " + Member("message", JsonQuote(osc.Message())) + ", " +
            Member("network", JsonQuote(osc.NetworkId()));
        break;
    }
    case CL::Sfx::kCode:
    case CL::Sfx::kAmbientCode:
        text += ", " + Member("sfx", SfxText(CL::Sfx(event).sfx_properties()));
        break;
    // Cuts and fermatas end up here, as they carry no further member.
    default:
        break;
    }
    // An empty id is left out rather than written as an empty string.
    if (!event.EventId().empty())
        text += ", " + Member("id", JsonQuote(event.EventId()));
    return text + "}";
}

// Takes any typed sequence and hands its events on as cmn::VellEvent, so one EventText serves all
// kinds.
template <typename T>
void AddEvents(std::vector<std::string>& items, const CL::EventSequence<T>& events)
{
    for (const T& event : events)
        items.push_back(EventText(event));
}

std::string SongText(const CL::SongLog& song)
{
    std::vector<std::string> volume;
    for (const CL::VolumePoint& point : song.GetVolumePoints())
        volume.push_back("{" + Member("tick", Number(point.tick)) + ", " + Member("gain", ShortestText(point.gain)) +
                         "}");
    // One array takes all kinds, told apart by their code, so events are not in tick order across
    // the song.
    std::vector<std::string> events;
    AddEvents(events, song.GetVamps());
    AddEvents(events, song.GetRepeats());
    AddEvents(events, song.GetCuts());
    AddEvents(events, song.GetTranspositions());
    AddEvents(events, song.GetTempoScales());
    AddEvents(events, song.GetMarkers());
    AddEvents(events, song.GetClicks());
    AddEvents(events, song.GetFermatas());
    AddEvents(events, song.GetCaesuras());
    AddEvents(events, song.GetOscs());
    AddEvents(events, song.GetSfxs());
    return "{" + Member("number", JsonQuote(song.GetSongNumber())) + ", " +
        Member("attacca", Number(song.GetAttacca())) + ", " + Member("volume", JsonArray(volume, "    ")) + ", " +
        Member("events", JsonArray(events, "    ")) + "}";
}

} // namespace

std::string ChangeLogText(const CL::ChangeLog& log)
{
    std::vector<std::string> networks;
    // A transport other than kTcp is written as "udp".
    for (const CL::NetworkPath& network : log.GetNetworks()) {
        networks.push_back("{" + Member("id", JsonQuote(network.NetworkId())) + ", " +
                           Member("name", JsonQuote(network.Name())) + ", " +
                           Member("ipAddress", JsonQuote(network.IpAddress())) + ", " +
                           Member("port", Number(network.Port())) + ", " +
                           Member("transport", network.Transport() == CL::NetworkPath::kTcp ? "\"tcp\"" : "\"udp\"") +
                           "}");
    }
    std::vector<std::string> outputPaths;
    // Writes the path's own id, which SetOutputPath also uses as the map key.
    for (const auto& [id, path] : log.GetOutputPathMap()) {
        outputPaths.push_back("{" + Member("id", JsonQuote(path.GetId())) + ", " +
                              Member("name", JsonQuote(path.GetName())) + ", " +
                              Member("deviceId", JsonQuote(path.GetDeviceId())) + ", " +
                              Member("deviceName", JsonQuote(path.GetDeviceName())) + "}");
    }
    std::vector<std::string> songs;
    for (const auto& [number, song] : log.GetSongLogs())
        songs.push_back(SongText(song));

    // Member adds no quotes to a value, so the format name carries its own while the format
    // version is a bare number.
    return "{\n  " + Member("format", "\"logdata\"") + ",\n  " + Member("formatVersion", "1") + ",\n  " +
        Member("version", JsonQuote(log.GetVersion().GetAsString())) + ",\n  " +
        Member("showName", JsonQuote(log.GetShowName())) + ",\n  " +
        Member("customerName", JsonQuote(log.GetCustomerName())) + ",\n  " +
        Member("networks", JsonArray(networks, "  ")) + ",\n  " +
        Member("outputPaths", JsonArray(outputPaths, "  ")) + ",\n  " + Member("songs", JsonArray(songs, "  ")) +
        "\n}\n";
}

} // namespace vell_core_detail
