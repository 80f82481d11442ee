/*
 * Builds the items of the timeline strip from the player's song log and timeline, and keeps them
 * in step with zoom, playhead and selection. LoadSong prepares scale, song, bars and width, then
 * BuildItems drops the old items and makes new ones. Clicks and drags reach the onEditRegion slots
 * and leave as this controller's own signals for the editor. The rebuild, the zoom slot and the
 * playhead share viewScale_ and the SetViewStart_ signal; scrolling runs through that signal, so
 * cutting its one connection holds the view still.
 */
#include "controllers/timeline/TimelineController.h"

#include "musical_ui/ShowManager.h"
#include "controllers/bars/BarsBeatsEventSequence.h"
#include "controllers/bars/BarsBeatsViewController.h"
#include "qt_base/ConnectBySignature.h"
#include "controllers/editing/EditModel.h"
#include "controllers/timeline/EventRegionColors.h"
#include "controllers/timeline/PlayheadQml.h"
#include "controllers/timeline/TimeLineCaesuraController.h"
#include "controllers/timeline/TimeLineGlyphController.h"
#include "controllers/timeline/TimeLineMarkerController.h"
#include "controllers/timeline/TimeLineQml.h"
#include "controllers/timeline/TimeRegionController.h"

#include "player_core/Interface.h"
#include "vell_core/CallbackDispatcher.h"
#include "vell_core/Keys.h"
#include "vell_core/Marker.h"
#include "vell_core/MarkerListSelection.h"
#include "vell_core/SongLog.h"
#include "vell_core/Timeline.h"

#include <QQuickItem>
#include <QString>
#include <QTimer>
#include <QVariant>

#include <algorithm>
#include <iostream>

namespace vell::qt {

namespace view = time_line;

namespace {

constexpr char kLanGlyph[] = "qrc:/images/lan.svg";

// Gives null for a null object, and also when the property is missing or holds no item, because
// value() then yields a default pointer.
QQuickItem* ItemProperty(QObject* object, const char* name)
{
    return object ? object->property(name).value<QQuickItem*>() : nullptr;
}

} // namespace

TimelineController::TimelineController(QObject* qmlTimeline, QQmlApplicationEngine* engine,
                                       std::shared_ptr<Interface> player, std::shared_ptr<ShowManager> showManager,
                                       std::shared_ptr<EditModel> editModel, bool audioFadeEnabled, bool oscEnabled)
    : QmlController(qmlTimeline, engine), player_(std::move(player)), showManager_(std::move(showManager)),
      oscEnabled_(oscEnabled), audioFadeEnabled_(audioFadeEnabled), editModel_(std::move(editModel))
{
    // Qt needs the pointer type registered under this name to copy such an argument for a queued
    // connection.
    qRegisterMetaType<const cmn::VellEvent*>("const cmn::VellEvent*");
    Connect_();
}

TimelineController::~TimelineController()
{
    // The callback added in Connect_ captures this, so it must be gone before the controller is.
    notify::callbackDispatcher.RemoveCallbacksForTarget(this);
    ClearItemLists_();
}

void TimelineController::Connect_()
{
    if (qmlObject_) {
        ConnectBySignature(qmlObject_, view::kTimelineScaleChanged, this, "ViewScaleChanged_(double,bool)");
        ConnectBySignature(qmlObject_, view::kTimelineClicked, this, "TimelineClicked_(int)");
    }
    // The handle is kept because PauseViewStartSync cuts exactly this connection and later stores
    // a new one here.
    viewStartConnection_ = ConnectViewStart_();
    // The row pointers are read once, here; items built later are parented to them.
    keyRow_ = ItemProperty(qmlObject_, view::kKeyMarkersBar);
    tempoRow_ = ItemProperty(qmlObject_, view::kTempoMarkersBar);
    meterRow_ = ItemProperty(qmlObject_, view::kMeterMarkersBar);
    markersRow_ = ItemProperty(qmlObject_, view::kMarkersBar);
    eventsRow_ = ItemProperty(qmlObject_, view::kEditsBar);
    effectsRow_ = ItemProperty(qmlObject_, view::kEffectBar);
    barsRegion_ = ItemProperty(qmlObject_, view::kBarsRegion);
    playhead_ = ItemProperty(qmlObject_, view::kPlayheadItem);
    barsView_ = std::make_unique<BarsBeatsViewController>(barsRegion_, kTicksPerBaseUnit, editModel_.get(),
                                                          audioFadeEnabled_);
    // A marker chosen in the marker list comes into view, unless the player is playing
    // and moves the playhead itself.
    notify::callbackDispatcher.AddCallback(this, notify::names::editControllerMarkerListSelected, [this](void* data) {
        // The data comes untyped and is read at once, so whoever raises this notification must
        // pass a MarkerListSelection and not null.
        const auto* selection = static_cast<const notify::MarkerListSelection*>(data);
        if (!selection->isPlaying)
            SetPlayheadPosition(static_cast<int>(selection->tick));
    });
}

// Runs from this controller's signal to the strip, the opposite way to the two connections in
// Connect_. Without a strip the handle is empty, which makes a later disconnect fail and a pause
// do nothing.
QMetaObject::Connection TimelineController::ConnectViewStart_()
{
    return qmlObject_ ? ConnectBySignature(this, "SetViewStart_(int)", qmlObject_, view::kSetViewStart)
                      : QMetaObject::Connection();
}

void TimelineController::LoadSong(const std::string& songNumber)
{
    SetViewScale_(1.0);
    // The model is given the song number first, since neither the refresh nor the question for the
    // audio end passes it along.
    editModel_->currentSongNumber = songNumber;
    showManager_->SelectSongLogForEditing(songNumber);
    editModel_->RefreshBarsBeats();
    SetBaseWidth_(std::max(showManager_->GetSongLength(songNumber), editModel_->GetSongAudioEndTick()));
    BuildItems(true);
}

// Rebuilds everything from scratch. An event item keeps the address of its event in the log, not a
// copy, so the old items are dropped before the log is read again, and the log's events must
// outlive the new ones.
void TimelineController::BuildItems(bool initializing)
{
    ClearItems();
    barsView_->RebuildBars();
    SetViewScale_(viewScale_);

    // The log may be null; then only the key, tempo and meter labels are built, which come from
    // the timeline.
    const CL::SongLog* log = player_->GetSongLog();
    const TL::Timeline timeline = player_->GetTimeline();
    // Position and width are truncated separately: an event at tick 1010 with a length of 490 gets
    // position 40 and width 19, so its end shows at 59 although tick 1500 is unit 60.
    auto region = [this](const cmn::VellEvent& event, int type, QQuickItem* row) {
        regions_.push_back(std::make_unique<TimeRegionController>(&event, true, BaseUnits_(event.abs_time()),
                                                                  BaseUnits_(event.GetLengthTicks()), type, engine_,
                                                                  row));
    };
    // Labels carry a null event and are not editable. EventItems_ leaves their lists out, so
    // selection code may dereference the event of each item it gets.
    auto label = [this](std::vector<std::unique_ptr<TimeLineMarkerController>>& labels, const std::string& text,
                        uint32_t tick, QQuickItem* row) {
        labels.push_back(
            std::make_unique<TimeLineMarkerController>(nullptr, false, " " + text, BaseUnits_(tick), engine_, row));
    };

    if (log) {
        for (const auto& skip : log->GetFermatas())
            region(skip, kSkipRegion, eventsRow_);
        for (const auto& vamp : log->GetVamps())
            region(vamp, kVampRegion, eventsRow_);
        for (const auto& cut : log->GetCuts())
            region(cut, kCutRegion, eventsRow_);
        for (const auto& repeat : log->GetRepeats())
            region(repeat, kRepeatRegion, eventsRow_);
        for (const CL::Caesura* caesura : log->GetDisplayCaesurasRef())
            caesuras_.push_back(std::make_unique<TimeLineCaesuraController>(
                caesura, true, BaseUnits_(caesura->abs_time()), engine_, eventsRow_));
        for (const auto& marker : log->GetMarkers())
            songMarkers_.push_back(std::make_unique<TimeLineMarkerController>(
                &marker, true, " " + marker.value(), BaseUnits_(marker.abs_time()), engine_, markersRow_));
    }
    for (const TL::Key& key : timeline.GetKeys())
        label(keyLabels_, Keys::keyNameFromSig(key.minor(), static_cast<int16_t>(key.sharps())), key.tick(), keyRow_);
    if (log) {
        for (const auto& transposition : log->GetTranspositions())
            region(transposition, kTranspositionRegion, keyRow_);
    }
    // Two decimals whatever the value: a tempo of 120 reads 120.00.
    for (const TL::Tempo& tempo : timeline.GetTempos())
        label(tempoLabels_, QString::number(tempo.bpm(), 'f', 2).toStdString(), tempo.tick(), tempoRow_);
    for (const TL::Meter& meter : timeline.GetMeters())
        label(meterLabels_, std::to_string(meter.numerator()) + "/" + std::to_string(meter.denominator()),
              meter.tick(), meterRow_);
    if (log) {
        for (const auto& click : log->GetClicks())
            region(click, kClickRegion, meterRow_);
        for (const auto& tempoScale : log->GetTempoScales())
            region(tempoScale, kTempoScaleRegion, tempoRow_);
        // Glyphs are made whether or not oscEnabled_ is set; the flag is just handed on to them.
        for (const auto& osc : log->GetOscs())
            glyphs_.push_back(std::make_unique<TimeLineGlyphController>(
                &osc, true, BaseUnits_(osc.abs_time()), engine_, effectsRow_, QString::fromLatin1(kLanGlyph),
                oscEnabled_));
    }

    // Each build makes new items, so each needs its connections once; those of the old items ended
    // with them. This has to follow the loops above, as EventItems_ lists what exists now.
    for (VellEventController* item : EventItems_())
        ConnectEventItem_(*item);
    HideOverlappingLabels_();
    // Called directly, because the new items have not been given the zoom yet and the strip need
    // not report a scale that stayed the same.
    ViewScaleChanged_(viewScale_, initializing);
}

void TimelineController::ReloadItems()
{
    BuildItems(false);
}

void TimelineController::ClearItems()
{
    ClearItemLists_();
}

// Destroys the controllers through their unique_ptrs, so pointers taken earlier from EventItems_
// or the getters are invalid afterwards.
void TimelineController::ClearItemLists_()
{
    regions_.clear();
    caesuras_.clear();
    songMarkers_.clear();
    keyLabels_.clear();
    tempoLabels_.clear();
    meterLabels_.clear();
    glyphs_.clear();
}

void TimelineController::SetPlayheadPosition(int tick)
{
    if (!playhead_)
        return;
    // Tick 1000 puts the playhead at (1000 - 8) / 25 = 39 units. For ticks 0 to 7 the negative
    // result truncates to 0, so it does not leave the strip.
    playhead_->setProperty(playhead::kBasePos, BaseUnits_(static_cast<int32_t>(tick - 8)));
    // Compared in 64 bits because the view's end is unsigned: in a 32-bit comparison a negative
    // tick would turn into a huge one. The test uses the tick itself, not the playhead's place 8
    // ticks earlier.
    const auto position = static_cast<int64_t>(tick);
    if (position < int64_t(GetViewStartTick()) || position > int64_t(GetViewEndTick()))
        emit SetViewStart_(BaseUnits_(tick));
}

// The pause's timer belongs to this controller: a controller deleted within the pause
// takes the pending reconnection with it.
void TimelineController::PauseViewStartSync(int milliseconds)
{
    // Disconnecting fails when the connection is already cut or was never made, which is how a
    // running pause and a missing strip are both recognised.
    if (!QObject::disconnect(viewStartConnection_))
        return;
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this, timer] {
        // The old handle is spent once cut; without the new one the next pause would find nothing
        // to disconnect.
        viewStartConnection_ = ConnectViewStart_();
        // The timer is still emitting its own timeout here, so it may only be deleted once control
        // is back in the event loop.
        timer->deleteLater();
    });
    timer->start(milliseconds);
}

int TimelineController::GetViewStartTick() const
{
    return qmlObject_ ? static_cast<int>(qmlObject_->property(view::kViewStart).toInt() * kTicksPerBaseUnit) : 0;
}

uint32_t TimelineController::GetViewEndTick() const
{
    if (!qmlObject_)
        return 0;
    // The product is a double, so a large unit count cannot overflow an int. A negative end
    // becomes 0, since converting a negative double to an unsigned type is undefined.
    const double ticks = qmlObject_->property(view::kViewEnd).toInt() * kTicksPerBaseUnit;
    return ticks > 0 ? static_cast<uint32_t>(ticks) : 0;
}

void TimelineController::ViewScaleChanged_(double scale, bool)
{
    viewScale_ = scale;
    // Regions take the zoom as a signal, not as a plain property, because their item must also
    // re-place its right handle.
    for (const auto& region : regions_)
        emit region->SetViewScale(scale);
    for (const auto& caesura : caesuras_)
        caesura->SetItemViewScale(scale);
    // The braces hold pointers because vectors of unique_ptr cannot be copied into a list.
    for (const auto* list : {&songMarkers_, &keyLabels_, &tempoLabels_, &meterLabels_})
        for (const auto& item : *list)
            item->SetItemViewScale(scale);
    for (const auto& glyph : glyphs_)
        glyph->SetItemViewScale(scale);
    // Has to come after the labels got the new scale, as it compares their places on screen.
    HideOverlappingLabels_();
    if (playhead_)
        playhead_->setProperty(playhead::kViewScale, scale);
    barsView_->SetViewScale(scale);
    // Sends the strip its own start again: 40 units become 1000 ticks and then 40 units. During a
    // pause nothing receives it.
    emit SetViewStart_(BaseUnits_(GetViewStartTick()));
}

void TimelineController::TimelineClicked_(int x)
{
    try {
        // Sent before anything that can return early or throw, so the click is reported in each
        // case.
        emit timelineClicked();
        // The copied shared_ptr keeps this sequence alive until the seek is done, even if the
        // model replaces its own.
        const std::shared_ptr<BarsBeatsEventSequence> bars = editModel_->barsBeats;
        if (!bars)
            return;
        // A click left of the strip's start counts as tick 0. The value stays in 64 bits until it
        // is limited to the song's length: unit 200000000 is tick 5000000000, which does not fit
        // the 32 bits that GetNearestTick is given.
        const uint64_t clicked = x > 0 ? static_cast<uint64_t>(x * kTicksPerBaseUnit) : 0;
        const uint32_t length = player_->GetSongLength(player_->GetCurrentSongNumber());
        player_->Seek(bars->GetNearestTick(static_cast<uint32_t>(std::min<uint64_t>(clicked, length))));
    } catch (const std::exception& e) {
        std::cerr << "Timeline click failed: " << e.what() << "\n";
    }
}

// Compares addresses, not contents. The clicked item has already toggled itself in Clicked_, and
// this loop overrides that, so a second click on a selected item leaves it selected. An event that
// no item holds clears the whole selection.
void TimelineController::onEditRegionSelected(const cmn::VellEvent* event)
{
    for (VellEventController* item : EventItems_())
        item->SetSelected(item->GetEvent() == event);
    emit EditSelectedSignal(event);
}

void TimelineController::SelectEventItem(const EventInfoItem& item)
{
    for (VellEventController* eventItem : EventItems_()) {
        // Compares row contents, so several items can match; each is then selected and each sends
        // the same scroll. EditSelectedSignal is not emitted, so a choice made elsewhere does not
        // come back as a click.
        const bool equal = MakeEventInfoItem(*eventItem->GetEvent()) == item;
        eventItem->SetSelected(equal);
        if (equal)
            emit SetViewStart_(BaseUnits_(item.startTick));
    }
}

void TimelineController::SelectMarkerItem(const MarkerInfoItem& item)
{
    for (const auto& marker : songMarkers_) {
        const cmn::VellEvent& event = *marker->GetEvent();
        bool equal = false;
        // The code is checked before a CL::Marker is made from the event; an event with another
        // code is deselected.
        if (event.code() == CL::Marker::kCode) {
            const MarkerInfoItem markerItem = MakeMarkerInfoItem(CL::Marker(event));
            equal = markerItem.name == item.name && markerItem.tick == item.tick;
        }
        marker->SetSelected(equal);
    }
}

void TimelineController::onEditRegionDoubleClicked()
{
    emit EditDoubleClickedSignal();
}

void TimelineController::onEditRegionDragged(const cmn::VellEvent* event, int start, int end, bool adjustLeft,
                                             bool adjustRight)
{
    // Unit 41 goes out as tick 1025, so the reported edges are always multiples of 25.
    emit EditDraggedSignal(event, static_cast<int>(start * kTicksPerBaseUnit),
                           static_cast<int>(end * kTicksPerBaseUnit), adjustLeft, adjustRight);
    // Directly connected receivers of the signal have finished by now; rebuilds in the 100 ms that
    // follow leave the strip where it is.
    PauseViewStartSync(100);
}

// Sets the field and the strip only. The items get the scale from ViewScaleChanged_, which
// BuildItems calls at its end.
void TimelineController::SetViewScale_(double scale)
{
    viewScale_ = scale;
    if (qmlObject_)
        qmlObject_->setProperty(view::kViewScale, scale);
}

void TimelineController::SetBaseWidth_(uint32_t ticks)
{
    if (qmlObject_)
        qmlObject_->setProperty(view::kBaseWidth, BaseUnits_(ticks) + 200);
}

// Each label shows only where it ends 10 pixels before the next one of its row begins;
// the last label of a row keeps what it has.
void TimelineController::HideOverlappingLabels_()
{
    for (const auto* list : {&songMarkers_, &keyLabels_, &tempoLabels_, &meterLabels_}) {
        // Written as i + 1 < size because size - 1 would wrap around for an empty list.
        for (size_t i = 0; i + 1 < list->size(); ++i) {
            TimeLineMarkerController& label = *(*list)[i];
            // A right edge at 90 needs the next label beyond 100: at 101 it shows, at 100 it is
            // hidden. The next label counts even when it is hidden itself, and the test relies on
            // each list running from left to right.
            label.SetLabelVisible(label.GetRightEdge() + 10 < (*list)[i + 1]->GetX());
        }
    }
}

void TimelineController::ConnectEventItem_(VellEventController& item)
{
    connect(&item, &VellEventController::SelectedSignal, this, &TimelineController::onEditRegionSelected);
    connect(&item, &VellEventController::DoubleClickedSignal, this, &TimelineController::onEditRegionDoubleClicked);
    connect(&item, &VellEventController::DraggedSignal, this, &TimelineController::onEditRegionDragged);
}

// The pointers are borrowed from the lists and hold until the next clear.
std::vector<VellEventController*> TimelineController::EventItems_() const
{
    std::vector<VellEventController*> items;
    for (const auto& region : regions_)
        items.push_back(region.get());
    for (const auto& caesura : caesuras_)
        items.push_back(caesura.get());
    for (const auto& marker : songMarkers_)
        items.push_back(marker.get());
    for (const auto& glyph : glyphs_)
        items.push_back(glyph.get());
    return items;
}

// Truncates toward zero: 49 ticks give 1 unit, and -8 ticks give 0.
int TimelineController::BaseUnits_(double ticks)
{
    return static_cast<int>(ticks / kTicksPerBaseUnit);
}

} // namespace vell::qt
