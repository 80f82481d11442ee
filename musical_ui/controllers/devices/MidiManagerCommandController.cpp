/*
 * Keeps one MIDI command row and the player in step, in both directions. Changes made in the row
 * arrive in the slots, which store one value each and send the message to the player once status,
 * channel and note are all set. Learned and cleared messages arrive through SetLearned and Clear,
 * which write the row's properties with the initializing flag raised. The slots print what the
 * player throws, while the constructor, SetLearned and Clear let it out.
 */
#include "controllers/devices/MidiManagerCommandController.h"

#include "musical_ui/ShowManager.h"
#include "qt_base/ConnectBySignature.h"
#include "controllers/devices/MidiManagerCommandQml.h"
#include "controllers/mixer/StringValueListModel.h"

#include "player_core/Interface.h"
#include "vell_core/StatusNames.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace vell::qt {

namespace row = midi_manager_command;

namespace {

// A refused assignment or learning is written where the window writes its other notes.
void ReportFailure(const std::exception& e)
{
    std::cout << "Exception setting MIDI command: " << e.what() << std::endl;
}

// Refuses what a plain cast would wrap: 256 would become 0 and -1 would become 255. The bound is
// that of a whole byte, as a status needs values above 127.
uint8_t MidiByte(int value)
{
    if (value < 0 || value > 0xFF)
        throw std::out_of_range("The MIDI value " + std::to_string(value) + " does not fit in a byte.");
    return static_cast<uint8_t>(value);
}

} // namespace

QString StatusDisplayName(int status)
{
    // The range is tested before the cast, or 0x190 would be cut to 0x90 and shown under that
    // status's name.
    if (status >= 0 && status <= 0xFF) {
        const auto found = std_midi::sb::status_names.find(static_cast<unsigned char>(status));
        if (found != std_midi::sb::status_names.end())
            return QString::fromStdString(found->second);
    }
    // 10 becomes 0x0A: only the digits are upper-cased, not the prefix.
    return QStringLiteral("0x") + QString::number(status, 16).toUpper().rightJustified(2, QLatin1Char('0'));
}

MidiManagerCommandController::MidiManagerCommandController(QQmlApplicationEngine* engine,
                                                           std::shared_ptr<ShowManager> showManager,
                                                           unsigned int commandId, const QString& commandName,
                                                           bool learned, bool learning, int status, int channel,
                                                           int note, QObject* parent)
    : QmlController(engine, QUrl(QString::fromLatin1(row::kUrl)), parent, true, {}),
      statusList_(std::make_unique<StringValueListModel>()), showManager_(std::move(showManager)),
      commandId_(static_cast<int>(commandId))
{
    if (!qmlObject_)
        throw std::runtime_error("The MIDI command row could not be created.");
    qmlObject_->setProperty(row::kCommandName, commandName);
    for (int allowed : Player_().GetAllowedCommandStatuses())
        statusList_->AddItem({StatusDisplayName(allowed), allowed});
    // The item gets a bare pointer; statusList_ keeps the ownership, which is why the destructor
    // takes the pointer back.
    qmlObject_->setProperty(row::kMidiStatusModel, QVariant::fromValue(static_cast<QObject*>(statusList_.get())));

    qmlObject_->setProperty(row::kInitializing, true);
    SetAll_(status, channel, note, learned, learning, true);
    qmlObject_->setProperty(row::kInitializing, false);

    // Connected only after the first fill, so signals raised by it cannot reach the slots and
    // assign the message again.
    ConnectBySignature(qmlObject_, row::kMidiStatusChanged, this, "onMidiStatusChanged_(int)");
    ConnectBySignature(qmlObject_, row::kNoteChanged, this, "onNoteChanged_(int)");
    ConnectBySignature(qmlObject_, row::kChannelChanged, this, "onChannelChanged_(int)");
    ConnectBySignature(qmlObject_, row::kLearnClicked, this, "onLearnClicked_()");
}

// The item outlives this controller until its deleteLater runs: it lets go of the list first.
MidiManagerCommandController::~MidiManagerCommandController()
{
    if (qmlObject_)
        qmlObject_->setProperty(row::kMidiStatusModel, QVariant::fromValue(static_cast<QObject*>(nullptr)));
}

void MidiManagerCommandController::SetLearned(int status, int channel, int note)
{
    qmlObject_->setProperty(row::kInitializing, true);
    SetAll_(status, channel, note, true, false, true);
    qmlObject_->setProperty(row::kInitializing, false);
}

void MidiManagerCommandController::Clear()
{
    qmlObject_->setProperty(row::kInitializing, true);
    SetAll_(-1, -1, -1, false, false, true);
    qmlObject_->setProperty(row::kInitializing, false);
}

// Asks the show manager anew on each use, so the row follows a change of player. The caller gets
// no share in the ownership and should not keep the reference.
Interface& MidiManagerCommandController::Player_() const
{
    std::shared_ptr<Interface> player = showManager_ ? showManager_->GetInterface() : nullptr;
    if (!player)
        throw std::runtime_error("No show is open.");
    return *player;
}

void MidiManagerCommandController::SetAll_(int status, int channel, int note, bool learned, bool learning,
                                           bool enabled)
{
    channel_ = channel;
    qmlObject_->setProperty(row::kChannelIndex, channel);
    note_ = note;
    qmlObject_->setProperty(row::kMidiNoteIndex, note);
    qmlObject_->setProperty(row::kLearnedCommand, learned);
    qmlObject_->setProperty(row::kEnabledCommand, enabled);
    // A learning row waits for the player's event: it takes no input meanwhile.
    qmlObject_->setProperty(row::kEnabledCommand, !learning);
    qmlObject_->setProperty(row::kLearningCommand, learning);
    const std::vector<int> allowed = Player_().GetAllowedCommandStatuses();
    // A status that is not allowed selects nothing: the index one past the list.
    const auto position = std::find(allowed.begin(), allowed.end(), status);
    // The index counts in the player's list, so the list filled in the constructor must have the
    // same order. With three allowed statuses the second gives 1, and a -1 that is not among them
    // gives 3.
    qmlObject_->setProperty(row::kMidiStatusIndex, static_cast<int>(position - allowed.begin()));
    status_ = status;
}

void MidiManagerCommandController::AssignWhenComplete_()
{
    // After Clear all three are -1. Choosing status 0x90 and channel 0 sends nothing yet; note 60
    // then sends the whole message, and from there each single change sends it again. Zero is a
    // valid choice, hence the test for below zero.
    if (channel_ < 0 || note_ < 0 || status_ < 0)
        return;
    Player_().SetMidiCommand(MidiByte(commandId_), MidiByte(status_), MidiByte(channel_), MidiByte(note_));
}

void MidiManagerCommandController::onMidiStatusChanged_(int status)
{
    Change_(&MidiManagerCommandController::status_, status);
}

void MidiManagerCommandController::onNoteChanged_(int note)
{
    Change_(&MidiManagerCommandController::note_, note);
}

void MidiManagerCommandController::onChannelChanged_(int channel)
{
    Change_(&MidiManagerCommandController::channel_, channel);
}

void MidiManagerCommandController::Change_(int MidiManagerCommandController::*field, int value)
{
    try {
        // Stored before the player is asked, and kept if it refuses: the next change of another
        // value is sent together with it.
        this->*field = value;
        AssignWhenComplete_();
    } catch (const std::exception& e) {
        ReportFailure(e);
    }
}

void MidiManagerCommandController::onLearnClicked_()
{
    try {
        // A learning that the player accepts ends in SetLearned or Clear, which both lower this
        // flag again.
        qmlObject_->setProperty(row::kLearningCommand, true);
        Player_().LearnMidiCommand(MidiByte(commandId_));
    } catch (const std::exception& e) {
        // No event will end a learning the player refused: the row takes input again.
        qmlObject_->setProperty(row::kLearningCommand, false);
        ReportFailure(e);
    }
}

} // namespace vell::qt
