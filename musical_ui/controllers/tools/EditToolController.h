#pragma once

#include "qt_base/QmlController.h"

#include "vell_core/BarsBeats.h"
#include "vell_core/OscProperties.h"
#include "vell_core/SfxProperties.h"
#include "vell_core/VellEvent.h"

#include <QMetaType>
#include <QVariant>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

class Interface;

// The button slots of the tools take bar and beat records.
Q_DECLARE_METATYPE(TL::BarsBeats)

namespace vell::qt {

class BarListModel;
class EditController;

// The base of the controllers of the edit tool windows. It creates the window, gives its
// bar and beat choosers the current song's bars from the song's start on, turns a chosen
// bar text and beat into a tick, proposes an id for a new event and hands finished events
// and changes to the edit controller, logging what the controller still lets escape.
// A tool keeps its own copy of the event it edits and the song it belongs to, so that a
// song load while the window is open cannot make it change freed or foreign events.
// GUI thread only.
class EditToolController : public QmlController {
    Q_OBJECT

public:
    EditToolController(QQmlApplicationEngine* engine, const QUrl& url, EditController* editController,
                       std::shared_ptr<Interface> player, uint8_t code, QObject* parent, bool clickAdjusted);
    ~EditToolController() override;

    // Connects the window's requests and its closing signal to the tool's slots.
    virtual void ConnectQml() = 0;
    // The micro-shift inputs of the chosen bar and beat; nothing in most tools.
    virtual void UpdateShiftInputs();

    // Each returns false without an edit controller, or when the change escapes the edit
    // controller as an exception (then written to the Qt message log).
    virtual bool AddEvent(const cmn::VellEvent& event);
    virtual bool EditEventStartEndValues(const cmn::VellEvent& event, const unsigned int& start,
                                         const unsigned int& end);
    virtual bool EditEventStringValue(const cmn::VellEvent& event, const std::string& text);
    virtual bool EditEventIntValue(const cmn::VellEvent& event, const int& value);
    virtual bool EditEventFloatValue(const cmn::VellEvent& event, const float& value);
    virtual bool EditEventSFXPropertyValues(const cmn::VellEvent& event, const CL::SfxProperties& properties);
    virtual bool EditEventOscPropertyValues(const cmn::VellEvent& event, const CL::OscProperties& properties);

    BarListModel* GetBarList() const { return barList_; }
    // The copy of the event being edited; null for a new event.
    const cmn::VellEvent* GetEditedEvent() const { return edited_.get(); }

signals:
    void valuesUpdated();

public slots:
    void onInBeatInputUpdateRequest(QVariant index);
    void onOutBeatInputUpdateRequest(QVariant index);
    // Proposes the id of a new event at the chosen bar and beat and updates the shift.
    void inBarBeatChanged_();

protected:
    // A child of the window by object name; null when the window or the child is missing.
    QObject* Child(const char* name) const;
    QVariant Property(const char* name) const;
    void SetProperty(const char* name, const QVariant& value);

    int FindBarRow(const TL::BarsBeats& record) const;
    void SetBarInputs(const TL::BarsBeats& start, const TL::BarsBeats& end);
    void SetBarInputs(const TL::BarsBeats& record) { SetBarInputs(record, record); }
    void SetBeatInputs(const TL::BarsBeats& start, const TL::BarsBeats& end);
    void SetBeatInputs(const TL::BarsBeats& record) { SetBeatInputs(record, record); }
    // which 0: the in-beat chooser, 1: the out-beat chooser; its index stays.
    void UpdateBeatInput(int barRow, int which);
    void SetIntValue(int value);
    void SetStrValue(const std::string& text);
    void SetInShiftMin(uint32_t minStartTick);

    // The tick of the beat numbered beat in the bar; 0 for a bar that is not listed.
    uint32_t TickOf(const QString& bar, int beat) const;
    // The tick, raised to the song's current start tick.
    uint32_t RaisedToStart(uint32_t tick) const;
    // The shift that reaches the minimum start tick from the bar list's start beat:
    // (minimum start - startTick), kept within [0, maxShift].
    int StartBeatShift(int maxShift) const;
    // Whether the chosen in bar and beat are the bar list's start beat.
    bool IsStartBeat(const QString& bar, uint32_t beat) const;
    // The chosen in bar's row, beat row, bar text and beat number; false when out of range.
    bool ChosenInBarBeat(QString& bar, uint32_t& beat) const;

    // Connects the window's create, change and closing signals to the tool's slots (all
    // by signature), and the panel's requests for a bar's beats: the out one with a range.
    void ConnectWindow(const char* create, const char* onCreate, const char* change, const char* onChange,
                       const char* closing, const char* onClosing, bool hasRange);
    // The choosers on the records, for a new event or (edit) an existing one.
    void Choose(const TL::BarsBeats& start, const TL::BarsBeats& end, bool edit);
    // The edited event's id in the window, the window shown and a copy of the event kept.
    void ShowEdit(const cmn::VellEvent& event);
    // The window's bars and beats as ticks, the start raised to the song's start.
    std::pair<uint32_t, uint32_t> RangeTicks(const QString& startBar, int startBeat, const QString& endBar,
                                             int endBeat) const;
    // The id the window shows for a new event.
    std::string WindowEventId() const;
    // The shift range after the chosen in beat: enabled when a beat follows; at the bar
    // list's start beat the shift begins where the song may start.
    void UpdateShiftRange();

    // Shows the window.
    void Show();
    // Marks the window as editing the event: keeps a copy of it and the current song.
    void BeginEdit(const cmn::VellEvent& event);
    // The edit of a change request, as one undo step, followed by valuesUpdated. When the
    // current song is no longer the edited event's, nothing changes: the error "Edit
    // Failed" is emitted and the window closes.
    void ChangeEdited(const std::function<void(cmn::VellEvent& edited)>& change);
    // A range change on the copy that also moves the copy, so that a value change that
    // follows finds the event by equality.
    void ChangeRange(cmn::VellEvent& edited, uint32_t start, uint32_t end);

    uint8_t code_;
    std::shared_ptr<Interface> player_;
    // Owned through its QObject parent, this controller.
    BarListModel* barList_ = nullptr;
    EditController* editController_;
    std::unique_ptr<cmn::VellEvent> edited_;
    std::string editedSong_;
    uint32_t minStartTick_ = 0;
};

} // namespace vell::qt
