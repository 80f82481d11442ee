/*
 * Turns the JSON text of a change log into a CL::ChangeLog, stopping with an exception at the
 * first value that breaks a rule. The format version is checked before anything is stored; then
 * come the show's own fields, the networks, the output paths and the songs. Networks must be
 * stored before songs, because ReadEvent looks up the network of each OSC event in the log. Values
 * go straight into the caller's log, so a refusal partway leaves it partly filled.
 */
#include "ReadChangeLog.h"

#include "FormatVersion.h"
#include "ReadFileBytes.h"
#include "vell_core/ChangeLogVersionError.h"
#include "vell_core/JsonDocument.h"
#include "kit/Path.h"

#include <algorithm>
#include <limits>
#include <set>

namespace vell_core_detail {
namespace {

using vell::JsonValue;

// The limits are 64 bits wide like the values Integer returns, so each range is checked before the
// cast to the narrower type.
constexpr int64_t kMaxTick = std::numeric_limits<uint32_t>::max();
constexpr int64_t kMinInt = std::numeric_limits<int32_t>::min();
constexpr int64_t kMaxInt = std::numeric_limits<int32_t>::max();

float ReadFloat(const JsonValue& value)
{
    return static_cast<float>(value.Number());
}

CL::SfxProperties ReadSfx(const JsonValue& sfx)
{
    CL::SfxProperties properties;
    properties.setEffectId(sfx.Member("effectId").String());
    properties.setEffectIdIndex(static_cast<int>(sfx.Member("effectIdIndex").Integer(kMinInt, kMaxInt)));
    properties.setName(sfx.Member("name").String());
    properties.setOutputPath(sfx.Member("outputPath").String());
    properties.setVolume(ReadFloat(sfx.Member("volume")));
    properties.setPan(ReadFloat(sfx.Member("pan")));
    properties.setReverb(ReadFloat(sfx.Member("reverb")));
    properties.setRepeats(static_cast<int>(sfx.Member("repeats").Integer(kMinInt, kMaxInt)));
    // 65535 is the largest uint16_t; without the limit, 65536 would wrap to 0 in the cast.
    properties.setFadeIn(static_cast<uint16_t>(sfx.Member("fadeInMs").Integer(0, 65535)));
    properties.setFadeOut(static_cast<uint16_t>(sfx.Member("fadeOutMs").Integer(0, 65535)));
    return properties;
}

// ids holds the ids of the song's events read so far: an edit or a delete finds its
// event by id, so a second event with the same id would take the other one's place.
void ReadEvent(const JsonValue& event, const CL::ChangeLog& log, CL::SongLog& song, const std::string& number,
               std::set<std::string>& ids)
{
    // The member is kept as well as its text, so that the default case below can still report the
    // path of "code".
    const JsonValue codeMember = event.Member("code");
    const std::string codeText = codeMember.String();
    // size() counts UTF-8 bytes, so a single character outside ASCII is refused here too.
    if (codeText.size() != 1)
        codeMember.Fail("must be one character");
    const auto code = static_cast<unsigned char>(codeText[0]);
    const auto start = static_cast<uint32_t>(event.Member("start").Integer(0, kMaxTick));
    // Other codes get 0, and an "end" member they may carry is not looked at.
    const uint32_t end =
        cmn::VellEvent::IsPairedCode(code) ? static_cast<uint32_t>(event.Member("end").Integer(0, kMaxTick)) : 0;
    std::string id;
    if (event.Has("id")) {
        const JsonValue idMember = event.Member("id");
        id = idMember.String();
        // Absent and empty ids are not recorded, so several events of a song may go without one.
        // insert tests and records in one step.
        if (!id.empty() && !ids.insert(id).second)
            idMember.Fail("\"" + id + "\" is the id of an earlier event of song \"" + number + "\"");
    }

    switch (code) {
    case CL::Vamp::kCode:
        song.Add(CL::Vamp(start, end, static_cast<int>(event.Member("count").Integer(0, kMaxInt)), std::move(id)));
        break;
    case CL::Repeat::kCode:
        song.Add(CL::Repeat(start, end, static_cast<int>(event.Member("count").Integer(0, kMaxInt)), std::move(id)));
        break;
    case CL::Cut::kCode:
        song.Add(CL::Cut(start, end, std::move(id)));
        break;
    case CL::Transpose::kCode:
        song.Add(CL::Transpose(start, end, static_cast<int>(event.Member("halfSteps").Integer(kMinInt, kMaxInt)),
                               std::move(id)));
        break;
    case CL::TempoScale::kCode: {
        const JsonValue scaleMember = event.Member("scale");
        const float scale = ReadFloat(scaleMember);
        // Tested after narrowing: 1e-50 is above 0 as a double but becomes 0.0f and is refused.
        // The negated form would refuse NaN as well.
        if (!(scale > 0.0f))
            scaleMember.Fail("must be above 0");
        song.Add(CL::TempoScale(start, end, scale, std::move(id)));
        break;
    }
    case CL::Marker::kCode:
        song.Add(CL::Marker(start, event.Member("text").String(), std::move(id)));
        break;
    case CL::Click::kCode:
        // A click's value starts at 1, while the counts of vamps and repeats may be 0.
        song.Add(CL::Click(start, end, static_cast<int>(event.Member("value").Integer(1, kMaxInt)), std::move(id)));
        break;
    case CL::Fermata::kCode:
        song.Add(CL::Fermata(start, end, std::move(id)));
        break;
    case CL::Caesura::kCode:
        song.Add(CL::Caesura(start, static_cast<uint32_t>(event.Member("versionTarget").Integer(0, kMaxTick)),
                             std::move(id)));
        break;
    case CL::Osc::kCode: {
        std::string message = event.Member("message").String();
        const JsonValue networkMember = event.Member("network");
        std::string network = networkMember.String();
        const auto& networks = log.GetNetworks();
        // none_of is true for an empty list, so a log without networks refuses every OSC event.
        if (std::none_of(networks.begin(), networks.end(),
                         [&](const CL::NetworkPath& path) { return path.NetworkId() == network; }))
            networkMember.Fail("names no network of this change log (\"" + network + "\")");
        song.Add(CL::Osc(start, CL::OscProperties(std::move(message), std::move(network)), std::move(id)));
        break;
    }
    // Both codes carry the same "sfx" object; the last argument alone tells the ambient kind
    // apart.
    case CL::Sfx::kCode:
    case CL::Sfx::kAmbientCode:
        song.Add(CL::Sfx(start, std::move(id), ReadSfx(event.Member("sfx")), code == CL::Sfx::kAmbientCode));
        break;
    default:
        codeMember.Fail("\"" + codeText + "\" is no event code");
    }
}

// Reads one song into the log. The song log is added first and filled in place through the
// reference, so its volume points and events need no second lookup.
void ReadSong(const JsonValue& song, CL::ChangeLog& log)
{
    const JsonValue numberMember = song.Member("number");
    const std::string number = numberMember.String();
    // Checked before AddSongLog, so that the entry filled below cannot already hold another song's
    // data.
    if (log.GetSongLogs().count(number) != 0)
        numberMember.Fail("song \"" + number + "\" is listed twice");
    CL::SongLog& songLog = log.AddSongLog(number);
    songLog.SetAttacca(static_cast<uint8_t>(song.Member("attacca").Integer(0, 2)));

    std::vector<CL::VolumePoint> points;
    for (const JsonValue& point : song.Member("volume").Elements()) {
        const JsonValue tickMember = point.Member("tick");
        const auto tick = static_cast<uint32_t>(tickMember.Integer(0, kMaxTick));
        // Equal ticks are accepted, so the points are in nondecreasing order: 0, 480, 480 passes,
        // while 0, 480, 479 is refused at the third point.
        if (!points.empty() && tick < points.back().tick)
            tickMember.Fail(std::to_string(tick) + " is before the tick of the point before it (" +
                            std::to_string(points.back().tick) + ")");
        const JsonValue gainMember = point.Member("gain");
        if (gainMember.Number() < 0.0)
            gainMember.Fail("must not be negative");
        points.push_back(CL::VolumePoint{tick, gainMember.Number()});
    }
    songLog.SetVolumePoints(std::move(points));

    // A fresh set for each song: ids must be unique within a song but may recur in another.
    std::set<std::string> ids;
    for (const JsonValue& event : song.Member("events").Elements())
        ReadEvent(event, log, songLog, number, ids);
}

} // namespace

// Refusals of the content name the file without its folder, whereas a failure to read it names the
// full path.
void ReadChangeLog(const std::string& path, CL::ChangeLog& log)
{
    ReadChangeLogText(ReadFileBytes(path), kit::path::basename(path), log);
}

void ReadChangeLogText(const std::string& text, const std::string& file, CL::ChangeLog& log)
{
    const vell::JsonDocument document(text, file);
    const JsonValue root = document.Root();
    const int64_t version = FormatVersion(root, "logdata");
    // A newer format has its own exception type, so a caller can tell it from a malformed file.
    if (version > 1)
        throw CL::ChangeLogVersionError(file + ": formatVersion " + std::to_string(version) +
                                        " is newer than this program reads (1)");

    cmn::VELLVersion logVersion;
    // Just the version error is caught, to put the file and member in front of its text; a missing
    // or mistyped member is reported by JsonValue with its path already.
    try {
        logVersion.SetWithString(root.Member("version").String());
    } catch (const CL::ChangeLogVersionError& e) {
        throw CL::ChangeLogVersionError(file + ": version: " + e.what());
    }
    log.SetVersion(logVersion);
    log.SetShowName(root.Member("showName").String());
    log.SetCustomerName(root.Member("customerName").String());

    std::vector<CL::NetworkPath> networks;
    for (const JsonValue& network : root.Member("networks").Elements()) {
        std::string id = network.Member("id").String();
        std::string name = network.Member("name").String();
        std::string address = network.Member("ipAddress").String();
        const int port = static_cast<int>(network.Member("port").Integer(0, 65535));
        const JsonValue transportMember = network.Member("transport");
        const std::string transport = transportMember.String();
        // The comparison is exact, so "TCP" is refused; below, whatever is not "tcp" can therefore
        // only be "udp".
        if (transport != "udp" && transport != "tcp")
            transportMember.Fail("must be \"udp\" or \"tcp\"");
        networks.emplace_back(std::move(id), std::move(name), std::move(address), port,
                              transport == "tcp" ? CL::NetworkPath::kTcp : CL::NetworkPath::kUdp);
    }
    log.SetNetworks(std::move(networks));

    for (const JsonValue& path : root.Member("outputPaths").Elements()) {
        const JsonValue idMember = path.Member("id");
        std::string id = idMember.String();
        // Looked up before SetOutputPath, so each id is handed over once and a repeat cannot
        // replace an earlier path.
        if (log.GetOutputPathMap().count(id) != 0)
            idMember.Fail("\"" + id + "\" is the id of an earlier output path");
        log.SetOutputPath(CL::OutputPath(id, path.Member("name").String(), path.Member("deviceId").String(),
                                         path.Member("deviceName").String()));
    }

    for (const JsonValue& song : root.Member("songs").Elements())
        ReadSong(song, log);
}

} // namespace vell_core_detail
