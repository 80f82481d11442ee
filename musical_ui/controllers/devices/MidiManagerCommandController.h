#pragma once

#include "qt_base/QmlController.h"

#include <QString>

#include <memory>

class Interface;
class StringValueListModel;

namespace vell {
class ShowManager;
}

namespace vell::qt {

// The display name of a MIDI status value; "0x" and two upper-case hex digits for a
// status without a name.
QString StatusDisplayName(int status);

// One row of the MIDI source window: a remote command of the player with the MIDI
// message assigned to it (status, channel, note; -1 for none), chosen by hand or learned
// from the next incoming message. The player holds the assignment; the row learns a
// learned or cancelled command from the window. GUI thread only.
class MidiManagerCommandController : public QmlController {
    Q_OBJECT

public:
    // The item goes into parent, the window's command column. What the player throws
    // leaves the constructor.
    MidiManagerCommandController(QQmlApplicationEngine* engine, std::shared_ptr<ShowManager> showManager,
                                 unsigned int commandId, const QString& commandName, bool learned, bool learning,
                                 int status, int channel, int note, QObject* parent);
    ~MidiManagerCommandController() override;

    int GetCommandId() const { return commandId_; }
    // The learned message, shown without being reported back to the player.
    void SetLearned(int status, int channel, int note);
    // Unassigned again, without being reported back to the player.
    void Clear();

private slots:
    void onMidiStatusChanged_(int status);
    void onNoteChanged_(int note);
    void onChannelChanged_(int channel);
    void onLearnClicked_();

private:
    Interface& Player_() const;
    void SetAll_(int status, int channel, int note, bool learned, bool learning, bool enabled);
    // Assigns the message once all three values are chosen.
    void AssignWhenComplete_();
    // A manual change of one value; a refusal is written to standard output.
    void Change_(int MidiManagerCommandController::*field, int value);

    std::unique_ptr<StringValueListModel> statusList_;
    std::shared_ptr<ShowManager> showManager_;
    int commandId_;
    int channel_ = -1;
    int note_ = -1;
    int status_ = -1;
};

} // namespace vell::qt
