/*
 * Builds the MIDI window from the player's state and then passes events between the two. The
 * constructor makes one row per command, lists the sources and connects the first one if none is
 * connected. After that, learned and unlearned commands are handed to their row by command id, and
 * a source picked in the window goes to the player. A source that cannot be connected is printed
 * and goes no further.
 */
#include "controllers/devices/MidiManagerController.h"

#include "qt_base/AppSettings.h"
#include "musical_ui/ShowManager.h"
#include "qt_base/ConnectBySignature.h"
#include "controllers/devices/MidiManagerCommandController.h"
#include "controllers/devices/MidiManagerQml.h"

#include "player_core/Interface.h"

#include <QStringList>

#include <exception>
#include <iostream>
#include <stdexcept>

namespace vell::qt {

namespace window = midi_manager;

MidiManagerController::MidiManagerController(QQmlApplicationEngine* engine, std::shared_ptr<ShowManager> showManager,
                                             std::shared_ptr<AppSettings> generalSettings, QObject* parent)
    : QmlController(engine, QUrl(QString::fromLatin1(window::kUrl)), parent, true, {}),
      showManager_(std::move(showManager)), generalSettings_(std::move(generalSettings))
{
    if (!qmlObject_)
        throw std::runtime_error("The MIDI Manager window could not be created.");
    Interface& player = Player_();
    const auto names = player.GetCommandNames();
    const auto learned = player.GetLearnedCommands();
    QObject* column = qmlObject_->property(window::kCommandColumnObject).value<QObject*>();

    rows_.clear();
    for (const auto& [id, name] : names) {
        const auto found = learned.find(id);
        const bool isLearned = found != learned.end();
        // -1 is the rows' mark for nothing assigned; a command missing from the learned map gets
        // it for all three values.
        const int status = isLearned ? found->second.status : -1;
        const int channel = isLearned ? found->second.channel : -1;
        const int note = isLearned ? found->second.note : -1;
        rows_.push_back(std::make_unique<MidiManagerCommandController>(
            engine, showManager_, id, QString::fromStdString(name), isLearned, player.IsMidiCommandLearning(id),
            status, channel, note, column));
    }

    ConnectBySignature(qmlObject_, window::kSourceSelected, this, "onSourceSelected_(int)");

    QStringList sources;
    for (const auto& source : player.GetMidiSources())
        sources.append(QString::fromStdString(source.GetSourceName()));
    qmlObject_->setProperty(window::kSourceModel, sources);

    if (!player.HasMidiSource()) {
        // With an empty list there is no row 0 to select and nothing to connect.
        if (!sources.isEmpty()) {
            qmlObject_->setProperty(window::kSourceIndex, 0);
            // A failure is swallowed in there, so the lamp below asks the player again instead of
            // assuming a connection.
            SetMidiSource_(0);
        }
    } else {
        const int index = player.GetConnectedSourceIndex();
        std::cout << "The MIDI source is already open and is index: " << index << std::endl;
        // A source that is already connected is only shown, not opened again.
        qmlObject_->setProperty(window::kSourceIndex, index);
    }
    // The lamp shows the state at opening only.
    if (player.HasMidiSource())
        qmlObject_->setProperty(window::kSourceStatus, true);
}

MidiManagerController::~MidiManagerController()
{
    // A row's destructor still writes to its item, which stands in this window's column, so the
    // rows must go while the window exists.
    rows_.clear();
}

void MidiManagerController::MidiLearned(int commandId, int midiStatus, int channel, int note)
{
    if (MidiManagerCommandController* row = Row_(commandId))
        row->SetLearned(midiStatus, channel, note);
}

void MidiManagerController::MidiUnlearned(int commandId)
{
    if (MidiManagerCommandController* row = Row_(commandId))
        row->Clear();
}

void MidiManagerController::onSourceSelected_(int index)
{
    try {
        Interface& player = Player_();
        // With source 1 connected, picking 1 again only prints a note and picking 2 switches. The
        // connected index is asked for only when there is a source.
        if (!player.HasMidiSource() || player.GetConnectedSourceIndex() != index) {
            std::cout << "MIDI source is being set to: " << index << std::endl;
            SetMidiSource_(index);
        } else {
            std::cout << "MIDI source would have been set to " << index
                      << " but the MIDI source is already set to that value." << std::endl;
        }
    } catch (const std::exception& e) {
        std::cout << "Exception opening MIDI Source: " << e.what() << std::endl;
    }
}

Interface& MidiManagerController::Player_() const
{
    std::shared_ptr<Interface> player = showManager_ ? showManager_->GetInterface() : nullptr;
    if (!player)
        throw std::runtime_error("No show is open.");
    return *player;
}

// Searches rows_ one by one; the row stays owned by it, so the pointer is for use at once and not
// for keeping.
MidiManagerCommandController* MidiManagerController::Row_(int commandId) const
{
    for (const auto& row : rows_)
        if (row->GetCommandId() == commandId)
            return row.get();
    return nullptr;
}

void MidiManagerController::SetMidiSource_(int index)
{
    // Catches for itself because the constructor calls it too, where an exception would stop the
    // window from being made.
    try {
        Player_().SetMidiSource(index);
    } catch (const std::exception& e) {
        std::cout << "Exception opening MIDI Source: " << e.what() << std::endl;
    }
}

} // namespace vell::qt
