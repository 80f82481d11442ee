// The main window controller's tool windows: the output paths window of the loaded show
// and the paths it hands to the change log, the audio output window and the MIDI source
// window.
#include "musical_ui/controllers/MusicalMainController.h"

#include "musical_ui/AppSettings.h"
#include "musical_ui/controllers/AudioManagerController.h"
#include "musical_ui/controllers/EditController.h"
#include "musical_ui/controllers/MidiManagerController.h"
#include "musical_ui/controllers/OutputPathsManagerController.h"
#include "musical_ui/controllers/TimelineEditController.h"

#include "player_core/Interface.h"

#include <exception>
#include <stdexcept>

namespace vell::qt {

// Needs a player, which ShowOutputPaths_ checks before the call.
void MusicalMainController::CreateOutputPaths_()
{
    outputPaths_ = std::make_shared<OutputPathsManagerController>(playerInterface_->GetOutputPathMap(), engine_,
                                                                  qmlObject_.data());
    // Connected after the constructor has filled the model, so anything emitted while the existing
    // paths are loaded does not reach onAddOutputhPath and is not taken for an edit.
    connect(outputPaths_.get(), &OutputPathsManagerController::AddOutputPathSignal, this,
            &MusicalMainController::onAddOutputhPath);
    connect(outputPaths_.get(), &OutputPathsManagerController::RemoveOutputPathSignal, this,
            &MusicalMainController::onRemoveOutputhPath);
    connect(outputPaths_.get(), &QmlController::error, this, &MusicalMainController::onError);
}

void MusicalMainController::ShowOutputPaths_()
{
    // Built when first opened, not with every show: few shows open it, and the window and
    // the machine's device list would otherwise delay the main window's first frame.
    try {
        // Later openings reuse the same controller. Without a player and without an earlier
        // controller, nothing opens and no error is shown.
        if (!outputPaths_ && playerInterface_)
            CreateOutputPaths_();
        if (outputPaths_ && outputPaths_->GetQmlObject())
            outputPaths_->SetVisible(true);
    } catch (const std::exception& e) {
        onError(e.what(), "Error Opening Output Paths");
    }
}

void MusicalMainController::onAddOutputhPath(const CL::OutputPath& path)
{
    try {
        if (!playerInterface_)
            return;
        // Saving is enabled only after the player has taken the path; if it throws, the edit is
        // reported and the save state stays as it was.
        playerInterface_->onAddOutputhPath(path);
        EnableSave_();
    } catch (const std::exception& e) {
        onError(e.what(), "Edit Failed");
    }
}

void MusicalMainController::onRemoveOutputhPath(const CL::OutputPath& path)
{
    try {
        if (!playerInterface_)
            return;
        playerInterface_->onRemoveOutputhPath(path);
        EnableSave_();
    } catch (const std::exception& e) {
        onError(e.what(), "Edit Failed");
    }
}

void MusicalMainController::ShowAudioManager_()
{
    try {
        // Unlike the output paths window, this one is built anew at each opening, and the
        // assignment destroys the previous controller together with its connections.
        audioManager_ = std::make_unique<AudioManagerController>(engine_, playerInterface_, qmlObject_.data());
        connect(audioManager_.get(), &QmlController::error, this, &MusicalMainController::onError);
        connect(audioManager_.get(), &AudioManagerController::audioSettingsUpdated, this,
                &MusicalMainController::onAudioSettingsUpdated);
        audioManager_->SetVisible(true);
    } catch (const std::exception& e) {
        onError(e.what(), "Error Configuring Audio");
    }
}

void MusicalMainController::onAudioSettingsUpdated()
{
    try {
        // Thrown only to reach the handler below, so that a missing part is reported to the user
        // like a failure of the update itself.
        if (!audioManager_ || !playerInterface_ || !generalSettings_)
            throw std::runtime_error("The audio settings cannot be applied without an open show.");
        // Both values are read before anything changes, so a failure in reading them leaves
        // playback and settings alone.
        const QString deviceId = audioManager_->OutputDeviceId();
        const double volume = audioManager_->OutputVolume();
        // Playback is stopped before the device is changed under it.
        playerInterface_->Stop();
        // The temporary byte array lives until the end of this statement, so the pointer is valid
        // only during the call.
        playerInterface_->SetOutputDeviceUid(deviceId.toUtf8().constData());
        playerInterface_->SetVolume(volume, vell_audio::FirstGain);
        generalSettings_->SetDefaultVolume(volume);
        generalSettings_->SetDefaultOutputDeviceString(deviceId);
        // By now the player already has the new device and volume. A failed save is reported but
        // does not take them back.
        if (!generalSettings_->Save())
            throw std::runtime_error(generalSettings_->SaveError());
    } catch (const std::exception& e) {
        onError(e.what(), "Error Updating Audio Settings");
    }
}

void MusicalMainController::ShowMidiManager_()
{
    try {
        if (!showHolder_ || !generalSettings_)
            throw std::runtime_error("The MIDI Manager needs an open show.");
        // The settings are read again first, so the manager is built on what is stored.
        generalSettings_->Load();
        auto manager = std::make_unique<MidiManagerController>(engine_, showHolder_, generalSettings_,
                                                               qmlObject_.data());
        // The member is replaced only once the new manager exists; if its construction throws, the
        // earlier one stays.
        midiManager_ = std::move(manager);
        // These carry the learned and canceled commands from HandlePlayerEvent to the open
        // manager. Qt drops the connections to an earlier manager when that one is destroyed.
        connect(this, &MusicalMainController::MidiLearned, midiManager_.get(), &MidiManagerController::MidiLearned);
        connect(this, &MusicalMainController::MidiUnlearned, midiManager_.get(),
                &MidiManagerController::MidiUnlearned);
        midiManager_->SetVisible(true);
    } catch (const std::exception& e) {
        onError(e.what(), "Error Opening MIDI Manager");
    }
}

// Null until ShowMidiManager_ has succeeded once. The controller keeps ownership, and the next
// opening replaces the object, so the pointer must not be stored.
MidiManagerController* MusicalMainController::GetMidiManager() const
{
    return midiManager_.get();
}

void MusicalMainController::EnableSave_()
{
    // Without an edit controller or its edit bar there is no save button to enable, and the call
    // does nothing.
    if (editController_ && editController_->GetEditBar())
        editController_->GetEditBar()->SetSaveEnabled(true);
}

} // namespace vell::qt
