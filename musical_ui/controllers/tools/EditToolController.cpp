/*
 * Carries the work the edit tool windows share, between QML choosers that speak in rows and an
 * edit controller that speaks in ticks. Opening a tool fills the bar and beat choosers from
 * barList_; each later choice runs inBarBeatChanged_, which proposes an event id and lets the tool
 * refresh its shift inputs. A request turns bar text and beat number into ticks and goes through
 * Forward, which turns exceptions into a false result. Editing needs BeginEdit before
 * ChangeEdited, because the change is applied to the copy in edited_ and only while editedSong_ is
 * still the current song.
 */
#include "controllers/tools/EditToolController.h"

#include "controllers/bars/BarListModel.h"
#include "qt_base/ConnectBySignature.h"
#include "controllers/editing/EditController.h"
#include "controllers/tools/EditToolQml.h"

#include "player_core/Interface.h"
#include "vell_core/CopyVellEvent.h"
#include "vell_core/Editor.h"
#include "vell_core/EditorActionGroup.h"
#include "vell_ui/BarAndBeatPanelQml.h"

#include <QDebug>
#include <QList>
#include <QMetaType>
#include <QWindow>

#include <algorithm>
#include <iostream>
#include <limits>

namespace vell::qt {

namespace panel = bar_and_beat_panel;

namespace {

constexpr char kSongChanged[] = "The edit could not be made on this song. The song changed while the tool was open.";
constexpr char kEditFailed[] = "Edit Failed";

constexpr char kAddFailed[] = "Error adding event:";
constexpr char kEditFailedLog[] = "Error editing event:";
constexpr char kPropertiesFailedLog[] = "Error editing event: ";

// Hands a change to the edit controller; what escapes it is logged, and the change counts
// as failed.
bool Forward(EditController* editController, const char* failure, const std::function<void(EditController&)>& call)
{
    // True means only that the call ended without an exception; whether the event was found or
    // altered is not reported here.
    if (!editController)
        return false;
    try {
        call(*editController);
        return true;
    } catch (const std::exception& e) {
        qDebug() << failure << e.what();
        return false;
    }
}

QList<uint> Beats(const BarListModel& bars, int row)
{
    // A variant that holds no such list converts to an empty one, so callers must be ready for a
    // bar without beats.
    return bars.getBeats(row).value<QList<uint>>();
}

// The beat numbers as a chooser shows them: QML lists plain numbers, not QList<uint>.
QVariantList BeatsModel(const QList<uint>& beats)
{
    QVariantList model;
    for (const uint beat : beats)
        model.append(beat);
    return model;
}

void RegisterTypes()
{
    // Signatures and variants look types up by these names at run time. Registering the same type
    // again is harmless, so each tool's constructor may do it.
    qRegisterMetaType<TL::BarsBeats>("TL::BarsBeats");
    qRegisterMetaType<QList<uint>>("QList<uint>");
    qRegisterMetaType<BarListModel*>("vell::qt::BarListModel*");
}

} // namespace

EditToolController::EditToolController(QQmlApplicationEngine* engine, const QUrl& url, EditController* editController,
                                       std::shared_ptr<Interface> player, uint8_t code, QObject* parent,
                                       bool clickAdjusted)
    : QmlController(engine, url, parent, true, {}), code_(code), player_(std::move(player)),
      editController_(editController)
{
    // From here on player_ must be used, because the player parameter has been moved from; it must
    // not be null. The window may be missing, and then only its connections are left out while the
    // bar list still exists. The tool's own signals wait for ConnectQml, since a virtual call from
    // this constructor would not reach the derived class.
    RegisterTypes();
    const auto bars = player_->GetBarsBeats(player_->GetCurrentSongNumber(), clickAdjusted);
    barList_ = new BarListModel(this, &bars, player_->GetCurrentStartTickIndex());
    if (qmlObject_) {
        ConnectBySignature(qmlObject_, edit_tool::kInBarChanged, this, "inBarBeatChanged_()");
        ConnectBySignature(qmlObject_, edit_tool::kInBeatChanged, this, "inBarBeatChanged_()");
    }
}

EditToolController::~EditToolController() = default;

void EditToolController::UpdateShiftInputs() {}

bool EditToolController::AddEvent(const cmn::VellEvent& event)
{
    return Forward(editController_, kAddFailed, [&](EditController& edit) { edit.onVellMakeEvent(event); });
}

bool EditToolController::EditEventStartEndValues(const cmn::VellEvent& event, const unsigned int& start,
                                                 const unsigned int& end)
{
    // The event is passed with its old range and is not altered here; ChangeRange moves the copy
    // afterwards.
    return Forward(editController_, kEditFailedLog,
                   [&](EditController& edit) { edit.onVellEditEventStartEndValues(event, start, end); });
}

bool EditToolController::EditEventStringValue(const cmn::VellEvent& event, const std::string& text)
{
    return Forward(editController_, kEditFailedLog,
                   [&](EditController& edit) { edit.onVellEditEventStringValues(event, text); });
}

bool EditToolController::EditEventIntValue(const cmn::VellEvent& event, const int& value)
{
    return Forward(editController_, kEditFailedLog,
                   [&](EditController& edit) { edit.onVellEditEventIntValues(event, value); });
}

bool EditToolController::EditEventFloatValue(const cmn::VellEvent& event, const float& value)
{
    return Forward(editController_, kEditFailedLog,
                   [&](EditController& edit) { edit.onVellEditEventFloatValues(event, value); });
}

bool EditToolController::EditEventSFXPropertyValues(const cmn::VellEvent& event, const CL::SfxProperties& properties)
{
    return Forward(editController_, kPropertiesFailedLog,
                   [&](EditController& edit) { edit.EditEventSFXPropertyValues(event, properties); });
}

bool EditToolController::EditEventOscPropertyValues(const cmn::VellEvent& event, const CL::OscProperties& properties)
{
    return Forward(editController_, kPropertiesFailedLog,
                   [&](EditController& edit) { edit.EditEventOscPropertyValues(event, properties); });
}

void EditToolController::onInBeatInputUpdateRequest(QVariant index)
{
    // The index is a row of the bar list, not a bar number; a variant that is no number counts as
    // row 0.
    UpdateBeatInput(index.toInt(), 0);
}

void EditToolController::onOutBeatInputUpdateRequest(QVariant index)
{
    UpdateBeatInput(index.toInt(), 1);
}

void EditToolController::inBarBeatChanged_()
{
    // Qt does not support exceptions leaving a slot it has called, so failures of the lookups end
    // here.
    try {
        QString bar;
        uint32_t beat = 0;
        if (!ChosenInBarBeat(bar, beat))
            return;
        const uint32_t tick = TickOf(bar, static_cast<int>(beat));
        // An event being edited keeps its own id; only a new one gets a suggestion, which depends
        // on the tick and on the tool's event code. Without an editor the id in the window stays
        // as it was.
        if (!Property(edit_tool::kIsEdit).toBool()) {
            if (CL::Editor* editor = player_->GetChangeLogEditor())
                SetProperty(edit_tool::kEventId,
                            QString::fromStdString(editor->GetSuggestedEventIdAtTick(tick, code_)));
        }
        // Runs for new and edited events alike, but not when the choice above was incomplete.
        UpdateShiftInputs();
    } catch (const std::exception& e) {
        std::cout << "Error: " << e.what() << "\n";
    }
}

QObject* EditToolController::Child(const char* name) const
{
    return qmlObject_ ? qmlObject_->findChild<QObject*>(QString::fromLatin1(name)) : nullptr;
}

QVariant EditToolController::Property(const char* name) const
{
    // Without a window the variant is invalid, which reads as false, 0 or an empty string.
    return qmlObject_ ? qmlObject_->property(name) : QVariant();
}

void EditToolController::SetProperty(const char* name, const QVariant& value)
{
    // Qt does not reject a name the window lacks but adds it as a dynamic property, so a misspelt
    // name goes unnoticed here.
    if (qmlObject_)
        qmlObject_->setProperty(name, value);
}

int EditToolController::FindBarRow(const TL::BarsBeats& record) const
{
    // Bars are matched by their text, and the first match wins. Callers must handle -1, which is
    // no valid row.
    const QString bar = QString::fromStdString(record.bar_number());
    for (int row = 0; row < barList_->rowCount(); ++row) {
        if (barList_->data(barList_->index(row), BarListModel::BarRole).toString() == bar)
            return row;
    }
    return -1;
}

void EditToolController::SetBarInputs(const TL::BarsBeats& start, const TL::BarsBeats& end)
{
    const QVariant model = QVariant::fromValue(barList_);
    QObject* in = Child(panel::kInBarInput);
    QObject* out = Child(panel::kOutBarInput);
    if (in) {
        // The model goes in before the index, so that the index refers to the new rows. A bar that
        // is not listed gives -1, raised to 0, the first bar.
        in->setProperty(panel::kModel, model);
        in->setProperty(panel::kCurrentIndex, std::max(FindBarRow(start), 0));
    }
    if (out) {
        out->setProperty(panel::kModel, model);
        out->setProperty(panel::kCurrentIndex, std::max(FindBarRow(end), 0));
    }
}

void EditToolController::SetBeatInputs(const TL::BarsBeats& start, const TL::BarsBeats& end)
{
    QObject* in = Child(panel::kInBeatInput);
    QObject* out = Child(panel::kOutBeatInput);
    // A window without an out chooser passes null here and is skipped.
    const auto set = [](QObject* chooser, const QList<uint>& beats, int index) {
        if (!chooser)
            return;
        chooser->setProperty(panel::kModel, BeatsModel(beats));
        chooser->setProperty(panel::kCurrentIndex, index);
    };
    // Turns a beat number into a row for bars that count from 1: beat 3 gives row 2, and a missing
    // beat 0 gives row 0. The first bar cannot use it: with beats 3 and 4 listed, beat 4 is row 1,
    // not row 3.
    const auto numberIndex = [](int beat) { return beat > 0 ? beat - 1 : 0; };
    const int startRow = FindBarRow(start);
    const int endRow = FindBarRow(end);
    // A start that is not listed, such as an empty record, falls back to the first beat of the
    // first bar.
    if (startRow < 0) {
        set(in, Beats(*barList_, 0), 0);
        set(out, Beats(*barList_, 0), 0);
    } else if (startRow == 0) {
        // The first bar may begin part-way, with beats that do not start at 1.
        const QList<uint> beats = Beats(*barList_, 0);
        set(in, beats, std::max<int>(beats.indexOf(static_cast<uint>(start.beat())), 0));
        set(out, beats, std::max<int>(beats.indexOf(static_cast<uint>(end.beat())), 0));
    } else if (endRow < startRow) {
        // Also reached when the end bar is not listed, as its row is then -1; both choosers then
        // get the start's beats and the start's beat.
        const QList<uint> beats = Beats(*barList_, startRow);
        set(in, beats, numberIndex(start.beat()));
        set(out, beats, numberIndex(start.beat()));
    } else {
        set(in, Beats(*barList_, startRow), numberIndex(start.beat()));
        set(out, Beats(*barList_, endRow), numberIndex(end.beat()));
    }
}

void EditToolController::UpdateBeatInput(int barRow, int which)
{
    // Only the list is replaced. The row is left alone, so it may need checking against a shorter
    // bar, as ChosenInBarBeat does.
    if (QObject* chooser = Child(which == 0 ? panel::kInBeatInput : panel::kOutBeatInput))
        chooser->setProperty(panel::kModel, BeatsModel(Beats(*barList_, barRow)));
}

void EditToolController::SetIntValue(int value)
{
    // Both names are written because the windows differ: the click window lists only the first,
    // while vamp, tempo, transpose and repeat list both.
    SetProperty(edit_tool::kIntValue, value);
    SetProperty(edit_tool::kValue, value);
}

void EditToolController::SetStrValue(const std::string& text)
{
    SetProperty(edit_tool::kStrValue, QString::fromStdString(text));
}

void EditToolController::SetInShiftMin(uint32_t minStartTick)
{
    const QString& bar = barList_->GetStartBar();
    // The record serves only as a search key; FindBarRow reads nothing but its bar text.
    const int row = bar.isEmpty() ? -1 : FindBarRow(TL::BarsBeats(0, bar.toStdString(), 1));
    const bool listed = row >= 0 && Beats(*barList_, row).contains(barList_->GetStartBeat());
    // Must be stored before StartBeatShift below, which reads it. The upper bound there is open
    // because the range of the chosen beat is not known yet.
    minStartTick_ = minStartTick;
    // The shift inputs that follow keep it within the shift range of the chosen beat.
    SetProperty(edit_tool::kInShiftMin, listed ? StartBeatShift(std::numeric_limits<int>::max()) : 0);
}

uint32_t EditToolController::TickOf(const QString& bar, int beat) const
{
    return barList_->getTime(bar, beat).toUInt();
}

uint32_t EditToolController::RaisedToStart(uint32_t tick) const
{
    return std::max(tick, player_->GetCurrentStartTickIndex());
}

int EditToolController::StartBeatShift(int maxShift) const
{
    // The difference is taken in signed 64 bits, since unsigned ticks would wrap when the minimum
    // lies before the start beat. With a start beat at 960, a minimum of 1000 gives 40, or 25 if
    // maxShift is 25; a minimum of 900 gives -60 and so 0. A negative maxShift is raised to 0, as
    // std::clamp needs its bounds in order.
    const int64_t shift = static_cast<int64_t>(minStartTick_) - static_cast<int64_t>(barList_->GetStartTick());
    return static_cast<int>(std::clamp<int64_t>(shift, 0, std::max(maxShift, 0)));
}

bool EditToolController::IsStartBeat(const QString& bar, uint32_t beat) const
{
    // The first test keeps an empty bar text from matching a list that has no start bar.
    return !barList_->GetStartBar().isEmpty() && bar == barList_->GetStartBar() && beat == barList_->GetStartBeat();
}

bool EditToolController::ChosenInBarBeat(QString& bar, uint32_t& beat) const
{
    QObject* barInput = Child(panel::kInBarInput);
    QObject* beatInput = Child(panel::kInBeatInput);
    // An empty display text means that no bar is chosen, whatever the index says.
    if (!barInput || !beatInput || barInput->property(panel::kDisplayText).toString().isEmpty())
        return false;
    const int barRow = barInput->property(panel::kCurrentIndex).toInt();
    const int beatRow = beatInput->property(panel::kCurrentIndex).toInt();
    if (barRow < 0 || beatRow < 0 || barRow >= barList_->rowCount())
        return false;
    // The beat row can be left over from a longer bar: row 3 is valid with four beats but is
    // refused with three. The two outputs are written only once both rows have passed.
    const QList<uint> beats = Beats(*barList_, barRow);
    if (beatRow >= beats.size())
        return false;
    bar = barList_->data(barList_->index(barRow), BarListModel::BarRole).toString();
    beat = beats.at(beatRow);
    return true;
}

void EditToolController::ConnectWindow(const char* create, const char* onCreate, const char* change,
                                       const char* onChange, const char* closing, const char* onClosing, bool hasRange)
{
    if (!qmlObject_)
        return;
    // The signatures are plain strings, so the compiler cannot tell when a QML signal and its slot
    // drift apart; change both together.
    ConnectBySignature(qmlObject_, create, this, onCreate);
    ConnectBySignature(qmlObject_, change, this, onChange);
    if (QObject* barPanel = Child(panel::kPanel)) {
        ConnectBySignature(barPanel, panel::kInBeatInputUpdateRequest, this, "onInBeatInputUpdateRequest(QVariant)");
        if (hasRange)
            ConnectBySignature(barPanel, panel::kOutBeatInputUpdateRequest, this,
                               "onOutBeatInputUpdateRequest(QVariant)");
    }
    ConnectBySignature(qmlObject_, closing, this, onClosing);
}

void EditToolController::Choose(const TL::BarsBeats& start, const TL::BarsBeats& end, bool edit)
{
    // Set before the choosers move, because a change signal they raise runs inBarBeatChanged_,
    // which would otherwise put a suggested id in place of the event's own.
    if (edit)
        SetProperty(edit_tool::kIsEdit, true);
    SetBarInputs(start, end);
    SetBeatInputs(start, end);
}

void EditToolController::ShowEdit(const cmn::VellEvent& event)
{
    // Callers run Choose with edit set first, so the id written here is not replaced by a
    // suggestion.
    SetProperty(edit_tool::kEventId, QString::fromStdString(event.EventId()));
    Show();
    BeginEdit(event);
}

std::pair<uint32_t, uint32_t> EditToolController::RangeTicks(const QString& startBar, int startBeat,
                                                             const QString& endBar, int endBeat) const
{
    // Only the start is raised. With the song starting at tick 960, a start of 480 becomes 960,
    // while the end stays as chosen.
    return {RaisedToStart(TickOf(startBar, startBeat)), TickOf(endBar, endBeat)};
}

std::string EditToolController::WindowEventId() const
{
    return Property(edit_tool::kEventId).toString().toStdString();
}

void EditToolController::UpdateShiftRange()
{
    QString bar;
    uint32_t beat = 0;
    if (!ChosenInBarBeat(bar, beat)) {
        SetProperty(edit_tool::kInShiftEnabled, false);
        return;
    }
    const uint32_t maxShift = player_->GetAvailableShiftAfterBarBeat(TickOf(bar, static_cast<int>(beat)), true);
    // The maximum is written before the minimum and the value, so that a new value does not meet
    // an old, smaller limit. A maximum of 0 leaves no room and disables the input.
    SetProperty(edit_tool::kInShiftMax, maxShift);
    SetProperty(edit_tool::kInShiftEnabled, maxShift != 0);
    // If 240 ticks are free and the song may start 40 ticks after its start beat, that beat gets
    // 40 as minimum and value; other beats get 0. The value is reset on each call, so a tool that
    // restores a stored shift must do so afterwards.
    const int shift = IsStartBeat(bar, beat) ? StartBeatShift(static_cast<int>(maxShift)) : 0;
    SetProperty(edit_tool::kInShiftMin, shift);
    SetProperty(edit_tool::kInShift, shift);
}

void EditToolController::Show()
{
    SetProperty(edit_tool::kVisible, true);
}

void EditToolController::BeginEdit(const cmn::VellEvent& event)
{
    // The copy and the song number belong together: ChangeEdited trusts the one only while the
    // other still matches.
    edited_ = CL::CopyVellEvent(event);
    editedSong_ = player_->GetCurrentSongNumber();
}

void EditToolController::ChangeEdited(const std::function<void(cmn::VellEvent& edited)>& change)
{
    if (!edited_)
        return;
    // Checked before the editor is touched, since the copy describes an event of the earlier song.
    // The cast gives null when the QML root is no window, and then nothing is closed.
    if (player_->GetCurrentSongNumber() != editedSong_) {
        emit error(kSongChanged, kEditFailed);
        if (auto* window = qobject_cast<QWindow*>(qmlObject_.data()))
            window->close();
        return;
    }
    CL::Editor* editor = player_->GetChangeLogEditor();
    if (editor) {
        // The range and the value change are one step of the history; the group ends
        // before the reload reads the codes of that step.
        CL::EditorActionGroup group(*editor);
        change(*edited_);
    } else {
        change(*edited_);
    }
    // Sent once per request, with or without an editor; the callback returns nothing, so a step
    // that failed does not hold it back.
    emit valuesUpdated();
}

void EditToolController::ChangeRange(cmn::VellEvent& edited, uint32_t start, uint32_t end)
{
    // The call must see the old range, by which the event is still known. If it fails the copy
    // keeps that range and goes on matching the unchanged event.
    if (EditEventStartEndValues(edited, start, end)) {
        edited.SetStart(start);
        edited.SetEnd(end);
    }
}

} // namespace vell::qt
