// The main window controller's editing slots: the edit tool windows it opens for new
// and existing events, the drags, selections and Select All it relays from the timeline
// strip and the edit panel, and the notices about clicks and performance.
#include "musical_ui/controllers/MusicalMainController.h"

#include "musical_ui/PlayerFactory.h"
#include "musical_ui/ShowManager.h"
#include "musical_ui/controllers/CaesuraToolController.h"
#include "musical_ui/controllers/ClickToolController.h"
#include "musical_ui/controllers/ConnectBySignature.h"
#include "musical_ui/controllers/CutToolController.h"
#include "musical_ui/controllers/EditController.h"
#include "musical_ui/controllers/EditModel.h"
#include "musical_ui/controllers/MarkerToolController.h"
#include "musical_ui/controllers/MusicalMainQml.h"
#include "musical_ui/controllers/OscToolController.h"
#include "musical_ui/controllers/RepeatToolController.h"
#include "musical_ui/controllers/ResponsiveMenuController.h"
#include "musical_ui/controllers/SkipToolController.h"
#include "musical_ui/controllers/TempoToolController.h"
#include "musical_ui/controllers/TimelineController.h"
#include "musical_ui/controllers/TransposeToolController.h"
#include "musical_ui/controllers/VampToolController.h"
#include "vell_ui/DialogController.h"

#include "player_core/Interface.h"
#include "vell_core/Caesura.h"
#include "vell_core/Click.h"
#include "vell_core/Cut.h"
#include "vell_core/Fermata.h"
#include "vell_core/Marker.h"
#include "vell_core/Osc.h"
#include "vell_core/Repeat.h"
#include "vell_core/TempoScale.h"
#include "vell_core/Transpose.h"
#include "vell_core/Vamp.h"

#include <QMetaMethod>
#include <QMetaObject>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

namespace vell::qt {

namespace window = musical_main;

namespace {

constexpr char kEditFailed[] = "Edit Failed";
// Identifies the click notice to the dialog, which receives it together with the general settings.
constexpr char kClickNoticeKey[] = "ClickToolNotification";
constexpr char kClickNoticeText[] =
    "While there is no audible click track present in Pellmora, this feature changes the resolution of where you "
    "can place events in the timeline to allow for more precise editing. Be aware any edits made to the click in "
    "Pellmora will affect the click track in Tessaly.";
constexpr char kPerformanceNoticeText[] =
    "<p>Pellmora is for <b>PERFORMANCE PURPOSES ONLY</b>. Before you perform with it, complete these performance "
    "essentials:</p>"
    "<ol>"
    "<li>Download the latest version of Pellmora.</li>"
    "<li>Test the show at least two weeks before opening night.</li>"
    "<li>Click \"Share\" to back up your edits.</li>"
    "<li>Use a hard-wired audio output.</li>"
    "<li>Restart the computer before every performance.</li>"
    "<li>Disconnect from the internet during performances.</li>"
    "</ol>";
constexpr char kPerformanceNoticeCheckbox[] = "I have completed the performance essentials steps.";
// Dialog kind passed to DialogController for both notices in this unit.
constexpr int kInformationDialog = 2;

// Brings a signed position into the range of a tick. A plain cast would wrap: -1 would become
// 4294967295, the far end of the range, where the clamp gives 0. The parameter is 64 bits wide so
// that the sums made for a drag arrive here whole.
uint32_t ToTick(int64_t value)
{
    return static_cast<uint32_t>(std::clamp<int64_t>(value, 0, std::numeric_limits<uint32_t>::max()));
}

// Empties the member at once but destroys the tool later, from the event loop. From then on
// GetOpenTool reports no such tool, and OpenTool_ can fill the member again without deleting the
// old tool a second time.
template <typename Tool>
void LetGo(std::unique_ptr<Tool>& tool)
{
    // The tool's closing signal is still being emitted: it goes once that has returned.
    if (tool)
        tool.release()->deleteLater();
}

} // namespace

// Runs the body of a slot and turns a std::exception into an error message. Qt does not support
// exceptions that leave a slot, so slots here put their throwing work inside this call. A return
// inside the action leaves only the action, and the slot carries on after Edit_.
void MusicalMainController::Edit_(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::exception& e) {
        onError(e.what(), kEditFailed);
    }
}

// Replaces the tool held in member with a new one, lets open fill and show it, then connects it.
// The closing slot passed in must release that same member through LetGo. relayValues is true for
// existing events and for every caesura, and makes each valuesUpdated signal reload the change
// log.
template <typename Tool, typename Open>
void MusicalMainController::OpenTool_(std::unique_ptr<Tool>& member, void (Tool::*closing)(),
                                      void (MusicalMainController::*onClosing)(), bool relayValues, Open open)
{
    // The old tool goes first; otherwise it would still be alive while its successor is
    // constructed, because the assignment below destroys it only afterwards.
    member.reset();
    member = std::make_unique<Tool>(engine_, playerInterface_, editController_.get(), qmlObject_.data());
    Tool& tool = *member;
    // The inputs are filled before ConnectQml, so signals the window emits while it is being
    // filled do not yet reach the tool's slots through those connections.
    open(tool);
    tool.ConnectQml();
    // Both connections end with the tool, as Qt drops a destroyed sender's connections, so
    // replacing a tool leaves none behind.
    connect(&tool, closing, this, onClosing);
    connect(&tool, &QmlController::error, this, &MusicalMainController::onError);
    if (relayValues)
        connect(&tool, &EditToolController::valuesUpdated, this, &MusicalMainController::onEditValueUpdated);
}

// Opens the caesura tool for a new event at the given tick. Unlike the other buttons it relays
// value updates, so the change log reloads for new caesuras too. The earliest start tick goes
// along as the tool's second argument.
void MusicalMainController::onCaesuraButton(int start)
{
    Edit_([&] {
        // Positions are looked up before OpenTool_ runs. If a lookup throws, the tool that was
        // open stays open; the other button slots keep the same order.
        const TL::BarsBeats at = playerInterface_->GetBarBeatByTick(ToTick(start));
        const uint32_t minStart = playerInterface_->GetMinStartTickIndex();
        OpenTool_(caesuraTool_, &CaesuraToolController::caesuraToolClosing,
                  &MusicalMainController::onCaesuraToolClosing, true,
                  [&](CaesuraToolController& tool) { tool.onCaesuraButtonClicked(at, minStart); });
    });
}

void MusicalMainController::onCaesuraEdit(cmn::VellEvent* event)
{
    Edit_([&] {
        OpenTool_(caesuraTool_, &CaesuraToolController::caesuraToolClosing,
                  &MusicalMainController::onCaesuraToolClosing, true,
                  [&](CaesuraToolController& tool) { tool.onCaesuraEdit(event); });
    });
}

// Reached from the tool's own closing signal, so the tool must not be deleted directly here. The
// other closing slots follow the same rule.
void MusicalMainController::onCaesuraToolClosing()
{
    LetGo(caesuraTool_);
}

void MusicalMainController::onClickButton(int start, int end)
{
    Edit_([&] {
        // The click tool is the only one that asks for its positions with these two extra
        // arguments; the other tools use the defaults.
        const TL::BarsBeats from = playerInterface_->GetBarBeatByTick(ToTick(start), false, true);
        const TL::BarsBeats to = playerInterface_->GetBarBeatByTick(ToTick(end), false, true);
        OpenTool_(clickTool_, &ClickToolController::clickToolClosing, &MusicalMainController::onClickToolClosing,
                  false, [&](ClickToolController& tool) { tool.onClickButtonClicked(from, to); });
        // The notice is only for products without an audible click, and only for a new click:
        // onClickEdit does not show it.
        if (productDescription_->hasAudibleClick)
            return;
        messageDialog_ = std::make_unique<DialogController>(
            kClickNoticeText, ("About Click in " + productDescription_->appName).toStdString(), kInformationDialog,
            qmlObject_.data(), engine_, generalSettings_, true, kClickNoticeKey, false, false, false, "Acknowledge");
    });
}

void MusicalMainController::onClickEdit(cmn::VellEvent* event)
{
    Edit_([&] {
        OpenTool_(clickTool_, &ClickToolController::clickToolClosing, &MusicalMainController::onClickToolClosing,
                  true, [&](ClickToolController& tool) { tool.onClickEdit(event); });
    });
}

void MusicalMainController::onClickToolClosing()
{
    LetGo(clickTool_);
}

void MusicalMainController::onCutButton(int start, int end)
{
    Edit_([&] {
        const TL::BarsBeats from = playerInterface_->GetBarBeatByTick(ToTick(start));
        const TL::BarsBeats to = playerInterface_->GetBarBeatByTick(ToTick(end));
        OpenTool_(cutTool_, &CutToolController::cutToolClosing, &MusicalMainController::onCutToolClosing, false,
                  [&](CutToolController& tool) { tool.onCutButtonClicked(from, to); });
    });
}

void MusicalMainController::onCutEdit(cmn::VellEvent* event)
{
    Edit_([&] {
        OpenTool_(cutTool_, &CutToolController::cutToolClosing, &MusicalMainController::onCutToolClosing, true,
                  [&](CutToolController& tool) { tool.onCutEdit(event); });
    });
}

void MusicalMainController::onCutToolClosing()
{
    LetGo(cutTool_);
}

void MusicalMainController::onMarkerButton(int start)
{
    Edit_([&] {
        const TL::BarsBeats at = playerInterface_->GetBarBeatByTick(ToTick(start));
        OpenTool_(markerTool_, &MarkerToolController::markerToolClosing, &MusicalMainController::onMarkerToolClosing,
                  false, [&](MarkerToolController& tool) { tool.onMarkerButtonClicked(at); });
    });
}

void MusicalMainController::onMarkerEdit(cmn::VellEvent* event)
{
    Edit_([&] {
        OpenTool_(markerTool_, &MarkerToolController::markerToolClosing, &MusicalMainController::onMarkerToolClosing,
                  true, [&](MarkerToolController& tool) { tool.onMarkerEdit(event); });
    });
}

void MusicalMainController::onMarkerToolClosing()
{
    LetGo(markerTool_);
}

void MusicalMainController::onOscButton(int start)
{
    Edit_([&] {
        const TL::BarsBeats at = playerInterface_->GetBarBeatByTick(ToTick(start));
        const uint32_t minStart = playerInterface_->GetMinStartTickIndex();
        OpenTool_(oscTool_, &OscToolController::toolClosing, &MusicalMainController::onOscToolClosing, false,
                  [&](OscToolController& tool) { tool.onToolButtonClicked(at, minStart); });
    });
}

void MusicalMainController::onOscEdit(cmn::VellEvent* event)
{
    Edit_([&] {
        // The OSC tool takes the earliest start tick for an existing event as well, whereas the
        // caesura tool takes it only for a new one.
        const uint32_t minStart = playerInterface_->GetMinStartTickIndex();
        OpenTool_(oscTool_, &OscToolController::toolClosing, &MusicalMainController::onOscToolClosing, true,
                  [&](OscToolController& tool) { tool.onToolEdit(event, minStart); });
    });
}

void MusicalMainController::onOscToolClosing()
{
    LetGo(oscTool_);
}

void MusicalMainController::onRepeatButton(int start, int end)
{
    Edit_([&] {
        const TL::BarsBeats from = playerInterface_->GetBarBeatByTick(ToTick(start));
        const TL::BarsBeats to = playerInterface_->GetBarBeatByTick(ToTick(end));
        OpenTool_(repeatTool_, &RepeatToolController::repeatToolClosing, &MusicalMainController::onRepeatToolClosing,
                  false, [&](RepeatToolController& tool) { tool.onRepeatButtonClicked(from, to); });
    });
}

void MusicalMainController::onRepeatEdit(cmn::VellEvent* event)
{
    Edit_([&] {
        OpenTool_(repeatTool_, &RepeatToolController::repeatToolClosing, &MusicalMainController::onRepeatToolClosing,
                  true, [&](RepeatToolController& tool) { tool.onRepeatEdit(event); });
    });
}

void MusicalMainController::onRepeatToolClosing()
{
    LetGo(repeatTool_);
}

void MusicalMainController::onSkipButton(int start, int end)
{
    Edit_([&] {
        const TL::BarsBeats from = playerInterface_->GetBarBeatByTick(ToTick(start));
        const TL::BarsBeats to = playerInterface_->GetBarBeatByTick(ToTick(end));
        OpenTool_(skipTool_, &SkipToolController::skipToolClosing, &MusicalMainController::onSkipToolClosing, false,
                  [&](SkipToolController& tool) { tool.onSkipButtonClicked(from, to); });
    });
}

void MusicalMainController::onSkipEdit(cmn::VellEvent* event)
{
    Edit_([&] {
        OpenTool_(skipTool_, &SkipToolController::skipToolClosing, &MusicalMainController::onSkipToolClosing, true,
                  [&](SkipToolController& tool) { tool.onSkipEdit(event); });
    });
}

void MusicalMainController::onSkipToolClosing()
{
    LetGo(skipTool_);
}

void MusicalMainController::onTempoButton(int start, int end)
{
    Edit_([&] {
        const TL::BarsBeats from = playerInterface_->GetBarBeatByTick(ToTick(start));
        const TL::BarsBeats to = playerInterface_->GetBarBeatByTick(ToTick(end));
        OpenTool_(tempoTool_, &TempoToolController::tempoToolClosing, &MusicalMainController::onTempoToolClosing,
                  false, [&](TempoToolController& tool) { tool.onTempoButtonClicked(from, to); });
    });
}

void MusicalMainController::onTempoEdit(cmn::VellEvent* event)
{
    Edit_([&] {
        OpenTool_(tempoTool_, &TempoToolController::tempoToolClosing, &MusicalMainController::onTempoToolClosing,
                  true, [&](TempoToolController& tool) { tool.onTempoEdit(event); });
    });
}

void MusicalMainController::onTempoToolClosing()
{
    LetGo(tempoTool_);
}

void MusicalMainController::onTransposeButton(int start, int end)
{
    Edit_([&] {
        const TL::BarsBeats from = playerInterface_->GetBarBeatByTick(ToTick(start));
        const TL::BarsBeats to = playerInterface_->GetBarBeatByTick(ToTick(end));
        OpenTool_(transposeTool_, &TransposeToolController::transposeToolClosing,
                  &MusicalMainController::onTransposeToolClosing, false,
                  [&](TransposeToolController& tool) { tool.onTransposeButtonClicked(from, to); });
    });
}

void MusicalMainController::onTransposeEdit(cmn::VellEvent* event)
{
    Edit_([&] {
        OpenTool_(transposeTool_, &TransposeToolController::transposeToolClosing,
                  &MusicalMainController::onTransposeToolClosing, true,
                  [&](TransposeToolController& tool) { tool.onTransposeEdit(event); });
    });
}

void MusicalMainController::onTransposeToolClosing()
{
    LetGo(transposeTool_);
}

void MusicalMainController::onVampButton(int start, int end)
{
    Edit_([&] {
        const TL::BarsBeats from = playerInterface_->GetBarBeatByTick(ToTick(start));
        const TL::BarsBeats to = playerInterface_->GetBarBeatByTick(ToTick(end));
        OpenTool_(vampTool_, &VampToolController::vampToolClosing, &MusicalMainController::onVampToolClosing, false,
                  [&](VampToolController& tool) { tool.onVampButtonClicked(from, to); });
    });
}

void MusicalMainController::onVampEdit(cmn::VellEvent* event)
{
    Edit_([&] {
        OpenTool_(vampTool_, &VampToolController::vampToolClosing, &MusicalMainController::onVampToolClosing, true,
                  [&](VampToolController& tool) { tool.onVampEdit(event); });
    });
}

void MusicalMainController::onVampToolClosing()
{
    LetGo(vampTool_);
}

// Opens the tool that matches the event's code. A null event or a code without a tool is ignored.
// A new kind of event needs a case both here and in GetOpenTool, or it can be opened but not
// found, or the reverse.
void MusicalMainController::onEditButton(cmn::VellEvent* event)
{
    if (!event)
        return;
    switch (event->code()) {
    case CL::Vamp::kCode: onVampEdit(event); break;
    case CL::Repeat::kCode: onRepeatEdit(event); break;
    case CL::Cut::kCode: onCutEdit(event); break;
    case CL::Transpose::kCode: onTransposeEdit(event); break;
    case CL::TempoScale::kCode: onTempoEdit(event); break;
    case CL::Marker::kCode: onMarkerEdit(event); break;
    case CL::Click::kCode: onClickEdit(event); break;
    // Fermata events are edited in the skip tool; GetOpenTool makes the same pairing.
    case CL::Fermata::kCode: onSkipEdit(event); break;
    case CL::Caesura::kCode: onCaesuraEdit(event); break;
    case CL::Osc::kCode: onOscEdit(event); break;
    default: break;
    }
}

// Returns the open tool for an event code, or null when that tool is closed or the code has none.
// The controller keeps ownership, so the pointer must not be stored: closing the tool or opening
// another of its kind ends its life.
QmlController* MusicalMainController::GetOpenTool(unsigned char code) const
{
    switch (code) {
    case CL::Vamp::kCode: return vampTool_.get();
    case CL::Repeat::kCode: return repeatTool_.get();
    case CL::Cut::kCode: return cutTool_.get();
    case CL::Transpose::kCode: return transposeTool_.get();
    case CL::TempoScale::kCode: return tempoTool_.get();
    case CL::Marker::kCode: return markerTool_.get();
    case CL::Click::kCode: return clickTool_.get();
    case CL::Fermata::kCode: return skipTool_.get();
    case CL::Caesura::kCode: return caesuraTool_.get();
    case CL::Osc::kCode: return oscTool_.get();
    default: return nullptr;
    }
}

// The strip's double click is handled through the model's selected event, so the selection has to
// be up to date by then. With nothing selected, onEditButton receives null and does nothing.
void MusicalMainController::onEditDoubleClicked()
{
    if (editModel_)
        onEditButton(editModel_->selectedVellEvent);
}

// Reloads the change log after a value changed in a tool or after a drag. A missing edit
// controller is tolerated, since the tools' signals can lead here directly.
void MusicalMainController::onEditValueUpdated()
{
    Edit_([&] {
        if (editController_)
            editController_->ReloadChangeLog({}, false);
    });
}

// The span stays within the song. A move keeps the event's own length to the tick: the
// strip reports both edges in whole base units, each rounded on its own. A dragged edge
// stops at the song's start or end; the other edge stays where the event has it.
// Computed wide, so that no length near the limits overflows.
void MusicalMainController::onVellEditDragged(const cmn::VellEvent* event, int start, int end, bool adjustLeft,
                                              bool adjustRight)
{
    if (!event || !editController_ || !showHolder_)
        return;
    Edit_([&] {
        const std::string song = showHolder_->GetCurrentSongNumber();
        const int64_t songStart = showHolder_->GetSongStartTickIndex(song);
        // std::clamp needs its lower bound not to exceed its upper one. Should the end come out
        // before the start, the range shrinks to the single tick songStart.
        const int64_t songEnd = std::max<int64_t>(showHolder_->GetSongLength(song), songStart);
        int64_t newStart = event->start();
        int64_t newEnd = event->end();
        // With exactly one flag set, one edge is dragged and only that edge is read from the
        // strip. In a song from 1000 to 5000, dragging the left edge of an event at 1200 to 1500
        // to 800 gives 1000 to 1500.
        if (adjustLeft && !adjustRight) {
            newStart = std::clamp<int64_t>(start, songStart, songEnd);
        } else if (adjustRight && !adjustLeft) {
            newEnd = std::clamp<int64_t>(end, songStart, songEnd);
        } else {
            // With both flags or neither, the whole event moves, and the strip's end is not used.
            // In a song from 1000 to 5000, an event of 300 ticks dropped at 4900 is held at 4700
            // and ends at 5000.
            const int64_t length = std::max<int64_t>(int64_t(event->end()) - int64_t(event->start()), 0);
            // The inner max keeps the bounds in order for an event longer than the song, which is
            // then placed at the song's start.
            newStart = std::clamp<int64_t>(start, songStart, std::max(songStart, songEnd - length));
            newEnd = newStart + length;
        }
        editController_->onVellMoveEvent(*event, UInt32(ToTick(newStart)), UInt32(ToTick(newEnd)), adjustLeft,
                                         adjustRight);
    });
    // Outside the Edit_ above, so the reload also happens when the move threw and its error was
    // reported.
    onEditValueUpdated();
}

// Takes a choice in the event list over to the timeline and clears the marker list's selection.
// onMarkerItemChanged is its mirror image; together they keep the two lists from both showing a
// selection.
void MusicalMainController::onEventItemChanged(EventInfoItem item)
{
    Edit_([&] {
        if (!timeline_ || !editController_)
            return;
        timeline_->SelectEventItem(item);
        editController_->ClearMarkerListSelection();
    });
}

void MusicalMainController::onMarkerItemChanged(MarkerInfoItem item)
{
    Edit_([&] {
        if (!timeline_ || !editController_)
            return;
        timeline_->SelectMarkerItem(item);
        editController_->ClearEventListSelection();
    });
}

// Takes a selection made on the timeline over to the edit panel. The event's code decides which
// list receives it, and the other list is cleared first. This is the opposite direction to
// onEventItemChanged and onMarkerItemChanged.
void MusicalMainController::onVellEditSelectedExternally(const cmn::VellEvent* event)
{
    if (!event || !editController_)
        return;
    Edit_([&] {
        if (event->code() == CL::Marker::kCode) {
            editController_->ClearEventListSelection();
            editController_->onVellMarkerSelectedExternally(*event);
        } else {
            editController_->ClearMarkerListSelection();
            editController_->onVellEditSelectedExternally(*event);
        }
    });
}

// Selects the current song from its first to its last audio tick by calling two functions of the
// main window.
void MusicalMainController::onSelectAllRequested_()
{
    if (!playerInterface_ || !qmlObject_)
        return;
    Edit_([&] {
        const std::string song = playerInterface_->GetCurrentSongNumber();
        // Both ticks are read before the window is called, so a lookup that throws leaves the
        // selection as it was.
        const std::pair<const char*, uint32_t> calls[] = {
            {window::kSetSelectionStart, playerInterface_->GetSongAudioStartTick(song)},
            {window::kSetSelectionEnd, playerInterface_->GetSongAudioEndTick(song)},
        };
        const QMetaObject* meta = qmlObject_->metaObject();
        for (const auto& [function, tick] : calls) {
            // indexOfMethod compares full signatures and gives -1 when none matches. Throwing
            // makes the mismatch visible through Edit_'s error message instead of a Select All
            // that silently does nothing.
            const int index = meta->indexOfMethod(function);
            if (index < 0)
                throw std::runtime_error(std::string("The main window has no function ") + function);
            // The direct connection finishes the start call before the end call begins. Untyped
            // QML function parameters are QVariants, and a double holds every 32-bit tick exactly.
            meta->method(index).invoke(qmlObject_, Qt::DirectConnection, Q_ARG(QVariant, QVariant(double(tick))));
        }
    });
}

void MusicalMainController::performanceEssentialsClicked()
{
    // An empty key marks a notice the user asked for, as opposed to one shown under a key.
    Edit_([&] { ShowPerformanceNotice_({}); });
}

// Shows the performance essentials when the product wants them. The key is passed to the dialog
// together with a flag telling whether there is one. A notice that is still held is replaced,
// which destroys it.
void MusicalMainController::ShowPerformanceNotice_(const std::string& key)
{
    if (!productDescription_->showPerformanceEssentials)
        return;
    performanceNotice_ = std::make_unique<DialogController>(
        kPerformanceNoticeText, ("Welcome to " + productDescription_->appName).toStdString(), kInformationDialog,
        qmlObject_.data(), engine_, generalSettings_, !key.empty(), key, false, true, true,
        kPerformanceNoticeCheckbox);
}

// Destroys the open tools immediately, not through the event loop as LetGo does. It must therefore
// not be called from a slot that one of these tools is signalling. A tool added to this controller
// needs a line here too.
void MusicalMainController::ReleaseTools_()
{
    caesuraTool_.reset();
    clickTool_.reset();
    cutTool_.reset();
    markerTool_.reset();
    oscTool_.reset();
    repeatTool_.reset();
    skipTool_.reset();
    tempoTool_.reset();
    transposeTool_.reset();
    vampTool_.reset();
}

// Connects the window's tool buttons, the edit panel and the menu to their slots. Each connection
// is unique, so a second call, for instance once the menu or the edit controller exists, adds what
// was absent and doubles nothing.
void MusicalMainController::ConnectToolButtons_()
{
    QObject* mainWindow = qmlObject_;
    // Pairs a window signal with a slot signature. Caesura and marker take a single position, the
    // others a start and an end. The slots are found by text at run time, so renaming one or
    // changing its parameters means changing its row.
    const struct {
        const char* signal;
        const char* method;
    } windowRows[] = {
        {window::kCaesuraButtonPressed, "onCaesuraButton(int)"},
        {window::kMarkerButtonPressed, "onMarkerButton(int)"},
        {window::kSkipButtonPressed, "onSkipButton(int,int)"},
        {window::kVampButtonPressed, "onVampButton(int,int)"},
        {window::kCutButtonPressed, "onCutButton(int,int)"},
        {window::kTransposeButtonPressed, "onTransposeButton(int,int)"},
        {window::kTempoButtonPressed, "onTempoButton(int,int)"},
        {window::kRepeatButtonPressed, "onRepeatButton(int,int)"},
        {window::kClickButtonPressed, "onClickButton(int,int)"},
    };
    for (const auto& row : windowRows)
        ConnectBySignature(mainWindow, row.signal, this, row.method, Qt::UniqueConnection);
    // The OSC button stays unconnected in products without OSC, so pressing it there opens no
    // tool.
    if (productDescription_->oscEnabled)
        ConnectBySignature(mainWindow, window::kOscButtonPressed, this, "onOscButton(int)", Qt::UniqueConnection);
    if (editController_)
        connect(editController_.get(), &EditController::EditButtonSignal, this, &MusicalMainController::onEditButton,
                Qt::UniqueConnection);
    if (menu_) {
        connect(menu_.get(), &ResponsiveMenuController::selectAllRequested, this,
                &MusicalMainController::onSelectAllRequested_, Qt::UniqueConnection);
        connect(menu_.get(), &ResponsiveMenuController::performanceEssentialsClicked, this,
                &MusicalMainController::performanceEssentialsClicked, Qt::UniqueConnection);
    }
}

// Links the timeline strip and the edit panel so that selections, double clicks and drags in one
// reach the other. These connections are not unique: a second call on the same objects would run
// each slot twice, and one drag would then be applied twice. Call it once both the timeline and
// the edit controller exist, as neither is checked here.
void MusicalMainController::ConnectEditSelection_()
{
    connect(timeline_.get(), &TimelineController::EditSelectedSignal, this,
            &MusicalMainController::onVellEditSelectedExternally);
    connect(timeline_.get(), &TimelineController::EditDoubleClickedSignal, this,
            &MusicalMainController::onEditDoubleClicked);
    connect(timeline_.get(), &TimelineController::EditDraggedSignal, this, &MusicalMainController::onVellEditDragged);
    connect(editController_.get(), &EditController::EventItemChangedSignal, this,
            &MusicalMainController::onEventItemChanged);
    connect(editController_.get(), &EditController::MarkerItemChangedSignal, this,
            &MusicalMainController::onMarkerItemChanged);
}

} // namespace vell::qt
