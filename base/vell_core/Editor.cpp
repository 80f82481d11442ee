#include "vell_core/Editor.h"

#include "EditHistory.h"
#include "EditRules.h"
#include "EventIds.h"
#include "ForEachEvent.h"
#include "vell_core/ActiveChangeLogExclusive.h"
#include "vell_core/ActiveChangeLogShared.h"
#include "vell_core/ClickAdjustedBarsBeats.h"
#include "vell_core/CopyVellEvent.h"
#include "vell_core/CreateBeatTicks.h"
#include "vell_core/ShowData.h"

#include <algorithm>
#include <set>
#include <stdexcept>
#include <string>

namespace CL {
namespace {

// A bar text as GetBarTickIndex compares it: no leading zeros, ASCII lower case.
std::string BarKey(const std::string& bar)
{
    std::string key = bar.substr(std::min(bar.find_first_not_of('0'), bar.size()));
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return key;
}

// The song's clicks, or none when the log has no such song.
const EventSequence<Click>& ClicksOf(const ChangeLog& log, const std::string& songNumber)
{
    static const EventSequence<Click> none;
    const auto found = log.GetSongLogs().find(songNumber);
    return found == log.GetSongLogs().end() ? none : found->second.GetClicks();
}

const EventSequence<Cut>& CutsOf(const ChangeLog& log, const std::string& songNumber)
{
    static const EventSequence<Cut> none;
    const auto found = log.GetSongLogs().find(songNumber);
    return found == log.GetSongLogs().end() ? none : found->second.GetCuts();
}

// The first entry of the grid after the tick.
TL::TimelineSequence<TL::BarsBeats>::const_iterator AfterTick(const TL::TimelineSequence<TL::BarsBeats>& grid,
                                                              uint32_t tick)
{
    return std::upper_bound(grid.begin(), grid.end(), tick,
                            [](uint32_t t, const TL::BarsBeats& entry) { return t < entry.tick(); });
}

// Copies of the song's events with an id that events lacks yet.
void AddEventsById(const SongLog& song, Editor::EventsById& events)
{
    vell_core_detail::ForEachEvent(song, [&events](const cmn::VellEvent& event) {
        if (!event.EventId().empty() && events.count(event.EventId()) == 0)
            events.emplace(event.EventId(), CopyVellEvent(event));
    });
}

bool Covers(const Cut& cut, uint32_t tick)
{
    return cut.start() <= tick && tick < cut.end();
}

} // namespace

Editor::Editor(const vell_midi::ShowData& showData)
    : showData_(showData), history_(std::make_unique<vell_core_detail::EditHistory>())
{
    if (!showData_.GetSongs().empty())
        selectedSong_ = showData_.GetSongs().begin()->first;
    ApplyClickRules_();
}

Editor::~Editor() = default;

void Editor::ApplyClickRules_()
{
    ActiveChangeLogExclusive access;
    for (auto [number, song] : access.Get().GetSongLogs()) {
        const auto songData = showData_.GetSongs().find(number);
        if (songData == showData_.GetSongs().end())
            continue;
        const TL::Timeline& timeline = songData->second.GetTimeline();
        EventSequence<Click>& clicks = song.GetClicks();
        std::vector<ModifiedClick> modified;

        const uint32_t end = timeline.GetEndTickIndex();
        std::vector<const cmn::VellEvent*> removed;
        for (Click& click : clicks) {
            const std::vector<int> allowed = timeline.GetAllowedClickValuesAtTickIndex(click.start());
            if (click.end() <= click.start()) {
                modified.push_back({click, kEmptyRange});
            } else if (std::find(allowed.begin(), allowed.end(), click.int_value()) == allowed.end()) {
                modified.push_back({click, kValueNotAllowed});
            } else if (click.end() > end) {
                // Cut back to the song's end; one that starts there or later leaves nothing.
                modified.push_back({click, kPastTheEnd});
                if (click.start() < end) {
                    click.SetEnd(end);
                    continue;
                }
            } else {
                continue;
            }
            removed.push_back(&click);
        }
        for (const cmn::VellEvent* click : removed)
            clicks.Remove(click);

        for (size_t i = 0; i + 1 < clicks.size();) {
            Click& click = clicks[i];
            const Click& next = clicks[i + 1];
            if (click.end() <= next.start()) {
                ++i;
                continue;
            }
            modified.push_back({click, kOverlapped});
            // Cut back to the next one's start; when they start together nothing is left.
            if (next.start() > click.start()) {
                click.SetEnd(next.start());
                ++i;
            } else {
                clicks.Remove(&click);
            }
        }
        if (!modified.empty())
            modifiedClicks_[number] = std::move(modified);
    }
}

void Editor::SelectSongLogForEditing(const std::string& songNumber)
{
    showData_.GetSongData(songNumber);
    selectedSong_ = songNumber;
}

uint32_t Editor::GetBarTickIndex(const std::string& songNumber, const std::string& barText) const
{
    const std::string key = BarKey(barText);
    for (const TL::BarsBeats& entry : showData_.GetSongData(songNumber).GetTimeline().GetBarsBeats()) {
        if (entry.beat() == 1 && BarKey(entry.bar_number()) == key)
            return entry.tick();
    }
    throw std::out_of_range("No bar " + barText + " in song " + songNumber);
}

std::string Editor::GetBarString(const std::string& songNumber, uint32_t tick) const
{
    const TL::TimelineSequence<TL::BarsBeats> grid = ClickAdjustedGrid_(songNumber);
    if (grid.empty())
        throw std::out_of_range("Song " + songNumber + " has no bars");
    const auto after = AfterTick(grid, tick);
    return (after == grid.begin() ? grid.front() : *(after - 1)).as_string();
}

std::string Editor::GetSuggestedEventIdAtTick(uint32_t tick, unsigned char code) const
{
    vell_core_detail::RequireEditableCode(code);
    ActiveChangeLogShared access;
    return vell_core_detail::SuggestEventId(access.Get(), tick, code);
}

unsigned long Editor::NextSfxNumber_() const
{
    ActiveChangeLogShared access;
    const std::set<std::string> used = vell_core_detail::EventIdsInUse(access.Get());
    for (unsigned long n = 1;; ++n) {
        if (handedOutSfxIds_.count(n) == 0 && used.count("sfx." + std::to_string(n)) == 0)
            return n;
    }
}

std::string Editor::PreviewNextSfxEventId() const
{
    return std::to_string(NextSfxNumber_());
}

std::string Editor::GetNextSfxEventIdSuffix()
{
    const unsigned long n = NextSfxNumber_();
    handedOutSfxIds_.insert(n);
    return std::to_string(n);
}

cmn::VELLVersion Editor::GetVersion() const
{
    ActiveChangeLogShared access;
    return access.Get().GetVersion();
}

Editor::EventsById Editor::GetEventsByEventId(const std::string& songNumber) const
{
    ActiveChangeLogShared access;
    EventsById events;
    const auto found = access.Get().GetSongLogs().find(songNumber);
    if (found != access.Get().GetSongLogs().end())
        AddEventsById(found->second, events);
    return events;
}

Editor::EventsById Editor::GetEventsByEventId() const
{
    ActiveChangeLogShared access;
    EventsById events;
    for (const auto& [number, song] : access.Get().GetSongLogs())
        AddEventsById(song, events);
    return events;
}

std::vector<NetworkPath> Editor::GetNetworks() const
{
    ActiveChangeLogShared access;
    return access.Get().GetNetworks();
}

void Editor::UpdateNetworks(const NetworkPathVectorT& networks)
{
    std::set<std::string> ids;
    for (const NetworkPath& network : networks) {
        if (network.NetworkId().empty() || !ids.insert(network.NetworkId()).second)
            throw std::invalid_argument("Network destination id \"" + network.NetworkId() +
                                        "\" is empty or used twice.");
    }
    ActiveChangeLogExclusive access;
    for (const auto& [number, song] : access.Get().GetSongLogs()) {
        for (const Osc& osc : song.GetOscs()) {
            const std::string& id = osc.osc_properties().NetworkId();
            if (ids.count(id) == 0)
                throw std::invalid_argument("The network destination " + id + " is used by the OSC event at tick " +
                                            std::to_string(osc.start()) + " of song " + number +
                                            " and cannot be removed.");
        }
    }
    auto log = std::make_shared<ChangeLog>(access.Get());
    log->SetNetworks(networks);
    access.Replace(std::move(log));
}

uint32_t Editor::GetBarBeatFloorTick(const std::string& songNumber, uint32_t tick) const
{
    const TL::TimelineSequence<TL::BarsBeats> grid = ClickAdjustedGrid_(songNumber);
    const auto after = AfterTick(grid, tick);
    return after == grid.begin() ? tick : (after - 1)->tick();
}

TL::TimelineSequence<TL::BarsBeats> Editor::ClickAdjustedGrid_(const std::string& songNumber) const
{
    const vell_midi::SongData& song = showData_.GetSongData(songNumber);
    const TL::Timeline& timeline = song.GetTimeline();
    ActiveChangeLogShared access;
    return TL::ClickAdjustedBarsBeats(timeline.GetBarsBeats(), ClicksOf(access.Get(), songNumber),
                                      timeline.GetMeters(), timeline.GetEndTickIndex(),
                                      song.GetTicksPerQuarterNote());
}

const std::map<std::string, OutputPath>& Editor::GetOutputPathMap() const
{
    ActiveChangeLogShared access;
    outputPathLogs_.Keep(access.Share());
    return access.Get().GetOutputPathMap();
}

void Editor::ReleaseHandedOutChangeLogs()
{
    outputPathLogs_.Release();
}

void Editor::SetOutputPath(const OutputPath& path)
{
    ActiveChangeLogExclusive access;
    access.Get().SetOutputPath(path);
}

void Editor::DeleteOutputPath(const OutputPath& path)
{
    ActiveChangeLogExclusive access;
    access.Get().DeleteOutputPath(path.GetId());
}

uint32_t Editor::GetTickIndexNotBoundedByExistingCut(uint32_t tick) const
{
    ActiveChangeLogShared access;
    const EventSequence<Cut>& cuts = CutsOf(access.Get(), selectedSong_);
    // Each step moves the tick forward, so chained cuts end the loop.
    for (auto cut = cuts.begin(); cut != cuts.end();) {
        if (Covers(*cut, tick)) {
            tick = cut->end();
            cut = cuts.begin();
        } else {
            ++cut;
        }
    }
    return tick;
}

uint32_t Editor::GetTickIndexNotBoundedByCutAndOneBeatBefore(uint32_t tick) const
{
    const vell_midi::SongData& song = showData_.GetSongData(selectedSong_);
    const TL::Timeline& timeline = song.GetTimeline();
    ActiveChangeLogShared access;
    const EventSequence<Cut>& cuts = CutsOf(access.Get(), selectedSong_);
    const auto covering = std::find_if(cuts.begin(), cuts.end(), [&](const Cut& cut) { return Covers(cut, tick); });
    const uint32_t limit = covering == cuts.end() ? tick : covering->start();
    const std::list<uint32_t> beats =
        TL::CreateBeatTicks(timeline.GetBarsBeats(), ClicksOf(access.Get(), selectedSong_), timeline.GetMeters(),
                            timeline.GetEndTickIndex(), song.GetTicksPerQuarterNote());
    uint32_t result = song.GetSongStartTickIndex();
    for (uint32_t beat : beats) {
        if (beat >= limit)
            break;
        result = beat;
    }
    return result;
}

} // namespace CL
