#pragma once

#include "musical_ui/CoreMetaTypes.h"
#include "musical_ui/UInt8.h"
#include "controllers/lists/EventInfoItem.h"
#include "controllers/main/EndSaves.h"
#include "controllers/lists/MarkerInfoItem.h"
#include "controllers/osc/OscCommandQueue.h"
#include "qt_base/QmlController.h"

#include "vell_core/EventObserver.h"
#include "vell_core/NetworkPath.h"
#include "vell_osc/OscSettings.h"

#include <QString>
#include <QTimer>
#include <QUrl>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class Interface;
class QQmlApplicationEngine;

namespace cmn {
class VELLVersion;
class VellEvent;
} // namespace cmn

namespace vell {
class AppSettings;
class VellPlayerOscCallback;
class PlayerFactory;
class ShowManager;
namespace osc {
class OscServer;
}
} // namespace vell

namespace vell::qt {

class AboutWindowController;
class AudioManagerController;
// Editing slots: the tool windows
class CaesuraToolController;
class ClickToolController;
class CutToolController;
class MarkerToolController;
class OscToolController;
class RepeatToolController;
class SkipToolController;
class TempoToolController;
class TransposeToolController;
class VampToolController;
class ChangelogManagerController;
class DialogController;
class EditController;
class EditModel;
class ExportManager;
class MidiManagerController;
class OscManagerController;
class OutputPathsManagerController;
class ResponsiveMenuController;
class ScoreViewController;
class TimelineController;
class UnsavedCopies;

// The controller of the main window: builds MusicalMain.qml, carries the player's events
// to it, opens the show (player interface and show holder), applies the general settings
// to the player and connects the window's requests with its slots. GUI thread only,
// except the player-event callback.
class MusicalMainController : public QmlController {
    Q_OBJECT

public:
    // Opens the show in showFolder. What the product's player interface throws for the
    // folder passes to the caller; so does a main window that cannot be created.
    MusicalMainController(QQmlApplicationEngine* engine, PlayerFactory* productDescription,
                          const QString& showFolder);
    // Stores the show's mix, then stops and shuts the player down, so that its threads
    // are gone before the window.
    ~MusicalMainController() override;

    void LoadShow_();
    // Makes the window's connections once; does nothing before the window is ready.
    void ConnectQml();
    void LoadAndDisplayAlbumArtwork_();
    // Shows one dialog (0 error, 1 warning, 2 information) in place of the one before.
    void ShowMessageDialog(const std::string& message, const std::string& title, int type);
    // Asked by the close query by name: the change log has edits not saved.
    Q_INVOKABLE bool HasUnsavedChanges() const;
    QString SettingsFolderPath() const;
    QString GeneralSettingsPath() const;
    QString OscSettingsPath() const;
    // The OSC settings in force (the listen port also goes into the event report).
    const osc::OscSettings& GetOscSettings() const { return oscSettings_; }
    // (Re)creates the OSC input, where the product has one, from the OSC settings: the
    // server on their listen port with a new command sink connected to this controller.
    // A failure is shown in a dialog titled "OSC Server Error"; OSC input is off then.
    void StartOscServer();

    // The player-event bridge. The callback and PostPlayerEvent run on the sender's
    // thread and only copy and queue; the handling runs on the GUI thread.
    static void PlayerEventCallback(int id, int value, const char* text, void* context);
    void PostPlayerEvent(int id, int value, const char* text);
    void HandlePlayerEvent(int id, int value, const QString& text);
    void SetContinueHighlight(bool highlight);
    void HighlightMidiNotice();
    // The status banner's OSC indicator flashes: a command came in.
    void HighlightOscNotice();

    // Sends the queued OSC events that belong to the song now playing.
    void PlayQueuedOscCommands();
    OscCommandQueue& GetOscCommandQueue();
    ResponsiveMenuController* GetMenuController() const;
    // Null until a show is loaded.
    EditController* GetEditController() const;
    TimelineController* GetTimelineController() const;
    // The manager of the last event report; null before the first.
    const ExportManager* GetExportManager() const;

    // Editing slots: the open tool window of an event code, or null.
    QmlController* GetOpenTool(unsigned char code) const;

    // Change-log versions of the show folder. Only names "<base>-M.m.logdata" of regular
    // files count, M and m each 0 to 255. False when there is none.
    bool HighestLocalLogVersion(uint8_t& major, uint8_t& minor) const;
    // The file name of the highest version; among equal versions the last in byte
    // order; "" when there is none.
    QString NewestLocalLogFileName() const;
    void ReloadCurrentSong();
    // Sets the file's modification time to now; false when it does not exist or the
    // time cannot be set.
    static bool TouchFile(const QString& path);
    // At a quit signal or a lost display, with nobody to ask: the unsaved edits are saved
    // as the next minor version, and the mix; what the show folder refuses is kept as a
    // copy in the data folder's "unsaved" (see UnsavedCopies). The log is then marked
    // saved. Only files are written, no window is touched, nothing throws. The outcome
    // reads "there were no unsaved edits", "the unsaved edits were saved as version 1.3",
    // or says where the copies went and why, and that a web request still running (a
    // share) was abandoned: such a request, once its wait ends, neither writes nor shows
    // anything. Runs once: a later call writes nothing and returns the first outcome.
    EndSaves SaveAtEnd();
    // The process exits under the program (a lost display), or the controller goes:
    // saves the mix (unless SaveAtEnd did) and stops and joins the player's threads. No
    // window is touched, no dialog opened, also on failure.
    void StopAtExit();
    // The open "Event Log Manager", or null.
    ChangelogManagerController* GetChangelogManager() const;

    // Outgoing OSC events and the OSC window.
    // The receiver of the show's OSC events; null when the product has no OSC.
    VellPlayerOscCallback* GetPlayerOscCallback() const;
    // The last opened OSC window's controller, or null.
    OscManagerController* GetOscManager() const;
    // The callback's events reach this controller queued, never inside the player's fill.
    void ConnectPlayerOscCallback();
    // The status banner's OSC indicator flashes in its outgoing colour: a message went out.
    void HighlightOscOutgoingNotice();

signals:
    void Closing();
    void SaveCompleted();
    // A local save failed: a pending close is called off.
    void SaveFailed();
    void PlayStarted();
    void Stopped();
    void Paused();
    void Fading();
    void MidiLearned(int commandId, int midiStatus, int channel, int note);
    void MidiUnlearned(int commandId);
    void FadeComplete(bool gotoNextSong);
    void JumpToBarResult(bool success);
    // Another change log was opened: the song list reads the attacca states again.
    void SignalAttaccaUpdate();

public slots:
    void Play_();
    void Stop_();
    void onError(std::string message, std::string title);
    void onInformation(std::string message, std::string title);

    // Transport and navigation. Each does nothing without a show and shows what the
    // player throws in a dialog titled "Playback Error".
    void ContinuePlay_();
    void ContinueFlow_();
    void PauseToggleSlot_();
    void PauseToggle_(bool fadeCompleted = false);
    void Fade_(int fadeTimeMs);
    void FadeToStop_(int fadeTimeMs);
    void FadeTo_(int fadeTimeMs, double targetVolumerPercent);
    void FadeComplete_(bool gotoNextSong);
    void NextSong_();
    void PrevSong_();
    void JumpToBar_(QString barNum);
    void JumpToBarStartRequested();
    void SeekNextBarRequested_();
    void SeekPrevBarRequested_();
    void SeekNextMarkerRequested_();
    void SeekPrevMarkerRequested_();
    void JumpPlayheadByTicks_(int tickDelta);
    void ZoomInRequested_();
    void ZoomOutRequested_();
    void onAttaccaStageChanged(std::string songNumber, UInt8 state);
    void onEnqueueOscCommand(CL::Osc osc, uint32_t delayMs);
    void onClearOscQueue();
    // Writes the event report of the open show to path; a failure becomes a dialog
    // titled "Export Failed".
    void ExportChangelogRequested_(QUrl path);

    // Change-log versions: save, share, fetch the latest and the version manager. While one
    // of these runs (a web call runs a local event loop), another returns at once.
    void onSaveButton();
    void onSaveAndUploadButton();
    void GetLatestLogClicked_();
    void ShowChangelogManager_();
    void ChangelogLocalSelected_(int index);
    void ChangelogServerSelected_(int index);
    void ChangelogManagerClosing_();

    // The output paths window, made when first opened for the loaded show, and the paths
    // it hands to the change log; a refused path is shown as "Edit Failed".
    void ShowOutputPaths_();
    // The audio output window, made anew each time; its OK stops the player, applies the
    // device and volume and stores them in the general settings ("Error Updating Audio
    // Settings" when any of that fails).
    void ShowAudioManager_();
    void onAudioSettingsUpdated();
    void onAddOutputhPath(const CL::OutputPath& path);
    void onRemoveOutputhPath(const CL::OutputPath& path);
    // The MIDI source window, made anew each time after the general settings are read
    // again; what fails while it is built shows "Error Opening MIDI Manager".
    void ShowMidiManager_();
    // The open MIDI source window, or null.
    MidiManagerController* GetMidiManager() const;

    // Editing slots. A button slot opens its kind's tool for a new event at the ticks
    // (the playhead or the selection), an edit slot for an existing event; either
    // replaces the open tool of that kind. A closing slot lets the tool go once its
    // closing signal has returned. Each of these slots shows what fails as "Edit Failed".
    void onCaesuraButton(int start);
    void onCaesuraEdit(cmn::VellEvent* event);
    void onCaesuraToolClosing();
    void onClickButton(int start, int end);
    void onClickEdit(cmn::VellEvent* event);
    void onClickToolClosing();
    void onCutButton(int start, int end);
    void onCutEdit(cmn::VellEvent* event);
    void onCutToolClosing();
    void onMarkerButton(int start);
    void onMarkerEdit(cmn::VellEvent* event);
    void onMarkerToolClosing();
    void onOscButton(int start);
    void onOscEdit(cmn::VellEvent* event);
    void onOscToolClosing();
    void onRepeatButton(int start, int end);
    void onRepeatEdit(cmn::VellEvent* event);
    void onRepeatToolClosing();
    void onSkipButton(int start, int end);
    void onSkipEdit(cmn::VellEvent* event);
    void onSkipToolClosing();
    void onTempoButton(int start, int end);
    void onTempoEdit(cmn::VellEvent* event);
    void onTempoToolClosing();
    void onTransposeButton(int start, int end);
    void onTransposeEdit(cmn::VellEvent* event);
    void onTransposeToolClosing();
    void onVampButton(int start, int end);
    void onVampEdit(cmn::VellEvent* event);
    void onVampToolClosing();
    // The edit slot of the event's kind; nothing for null or a kind without a tool.
    void onEditButton(cmn::VellEvent* event);
    void onEditDoubleClicked();
    void onEditValueUpdated();
    // Moves or resizes the event within the current song (ticks).
    void onVellEditDragged(const cmn::VellEvent* event, int start, int end, bool adjustLeft, bool adjustRight);
    void onEventItemChanged(EventInfoItem item);
    void onMarkerItemChanged(MarkerInfoItem item);
    void onVellEditSelectedExternally(const cmn::VellEvent* event);
    // Selects the current song's audio on the timeline strip.
    void onSelectAllRequested_();
    void performanceEssentialsClicked();

    // Outgoing OSC events and the OSC window.
    void ShowOscManager_();
    // Saves the settings and hands the destinations to the change log, each even when the
    // other failed (one "OSC Settings Failed to Save" dialog lists the failures); then the
    // settings are taken over and the OSC input restarts.
    void onOscSettingsUpdated_(vell::osc::OscSettings settings, CL::NetworkPathVectorT& newNetworks);

private:
    // Construction after the window exists.
    void Build_();
    // Saves the edits as the next minor version; throws as Save reports. "M.m".
    std::string SaveNextMinorVersion_();
    // The version after the show folder's highest; std::out_of_range past x.255.
    cmn::VELLVersion NextMinorVersion_() const;
    // SaveAtEnd's two parts: each says what became of its part, and clears allInPlace
    // when that is not in the show folder. The mix's part is empty when it was saved.
    std::string SaveEditsAtEnd_(UnsavedCopies& copies, bool& allInPlace);
    std::string SaveMixAtEnd_(UnsavedCopies& copies, bool& allInPlace);
    // At the start: what earlier ends kept as copies, named once on standard error and
    // later in a start notice.
    void TellOfKeptCopies_();
    // Stops the player and shuts it down; swallows and reports what that throws.
    void ShutDownPlayer_();
    // Before a show closes: a mix that cannot be stored goes to the error log and, while
    // the window is there, to an error dialog. The show closes all the same.
    void SaveMixerSettings_();
    void RegisterPlayerEvents_();
    void SetFlowControlStatus_(int value, QString text);
    void OnSongLoaded_();
    void ApplyGeneralSettings_();
    void ShowStartNotices_();
    void ShowRehearsalNotice_();
    void SetWindowProperty_(const char* name, const QVariant& value);
    QObject* WindowObject_(const char* property) const;
    QString ExportBaseName_() const;
    // Runs action on the player of the open show; a failure becomes the error dialog.
    void WithPlayer_(const std::function<void(Interface& player)>& action);
    // The fade's completion, which the player calls on the thread that ends the fade:
    // it only posts to the GUI thread, and a controller gone by then drops the post.
    std::function<void()> FadeCompletion_(bool gotoNextSong, bool stopAfterwards);
    void FinishFade_(bool gotoNextSong, bool stopAfterwards);
    void Zoom_(const char* function);
    // The edit model, the timeline and the edit controller of the loaded show.
    void CreateEditing_();
    // Disconnects the edit controller from this one, then destroys it, the timeline it
    // uses and the model.
    void ReleaseEditing_();
    void CreateScoreViewer_();
    // Opens another change-log file of the show and rebuilds every view from it; false
    // after the "Loading Edits Failed" dialog.
    bool OpenChangeLog_(const std::string& fileName);
    // Save is offered again after a failed save or share, while there is something to save.
    void OfferSaveAgain_();
    // True after the "Unsaved Changes" dialog.
    bool RefuseWhileUnsaved_();
    // The manager goes on the next pass of the event loop, not inside one of its signals.
    void ReleaseChangelogManager_();
    // The output paths window of the loaded show.
    void CreateOutputPaths_();
    // Editing slots: the tools point to the edit controller, so they go before it.
    void ReleaseTools_();
    // The tool buttons, the edit bar's Edit, Select All and the performance notice.
    void ConnectToolButtons_();
    // The timeline's and the lists' selections, double clicks and drags.
    void ConnectEditSelection_();
    // Only where the product asks for it; an empty key shows it every time.
    void ShowPerformanceNotice_(const std::string& key);
    // Runs action; a std::exception becomes the "Edit Failed" dialog.
    void Edit_(const std::function<void()>& action);
    template <typename Tool, typename Open>
    void OpenTool_(std::unique_ptr<Tool>& member, void (Tool::*closing)(),
                   void (MusicalMainController::*onClosing)(), bool relayValues, Open open);
    // After a path reached the change log: the edit bar offers the save.
    void EnableSave_();
    // Outgoing OSC events: a new callback where the product has OSC (none otherwise), the
    // OSC command queue sending through it.
    void CreatePlayerOscCallback_();

    // Set once the menu exists; ConnectQml waits for it.
    std::atomic<bool> windowReady_{false};
    PlayerFactory* productDescription_;
    std::unique_ptr<DialogController> messageDialog_;
    // Apart from the message dialog, so that it never hides an error of the start.
    std::unique_ptr<DialogController> rehearsalNotice_;
    // Where earlier ends kept copies, for its start notice; empty when they kept none.
    std::string keptCopiesText_;
    std::unique_ptr<DialogController> keptCopiesNotice_;
    std::shared_ptr<Interface> playerInterface_;
    std::shared_ptr<ShowManager> showHolder_;
    // Kept until the next export replaces it.
    std::unique_ptr<ExportManager> exportManager_;
    // Its sink shares the player interface, so it may go before or after it.
    std::unique_ptr<osc::OscServer> oscServer_;
    std::unique_ptr<AboutWindowController> aboutWindow_;
    std::unique_ptr<QmlController> mixer_;
    // Restarted by each change of the mix; the mix is saved when it runs out.
    QTimer mixerSaveTimer_;
    std::unique_ptr<ResponsiveMenuController> menu_;
    std::string showFolder_;
    // Read by the senders of player events: set before the registration, cleared first
    // on destruction and when the window goes. Declared before the observer, whose
    // destructor waits for deliveries in flight.
    std::atomic<bool> windowPresent_{false};
    notify::EventObserver eventObserver_;
    osc::OscSettings oscSettings_;
    std::shared_ptr<AppSettings> generalSettings_;
    QString showName_;
    QString customerName_;
    OscCommandQueue oscCommands_;
    // These use the player interface: they go before it.
    std::shared_ptr<EditModel> editModel_;
    std::unique_ptr<TimelineController> timeline_;
    std::unique_ptr<EditController> editController_;
    std::unique_ptr<ScoreViewController> scoreViewer_;
    // Shared: a slot that runs a web call keeps it alive when the window closes meanwhile.
    std::shared_ptr<ChangelogManagerController> changelogManager_;
    bool versionCallRunning_ = false;
    // Set by SaveAtEnd: the run ends, whatever a version call waiting on the web does next.
    bool runEnding_ = false;
    // What SaveAtEnd kept, once it has run.
    std::optional<EndSaves> endSaves_;
    // The mix has been saved (or copied) by SaveAtEnd; the destructor leaves it.
    bool mixSavedAtEnd_ = false;
    std::shared_ptr<OutputPathsManagerController> outputPaths_;
    std::unique_ptr<AudioManagerController> audioManager_;
    // Editing slots: at most one tool window per kind.
    std::unique_ptr<CaesuraToolController> caesuraTool_;
    std::unique_ptr<ClickToolController> clickTool_;
    std::unique_ptr<CutToolController> cutTool_;
    std::unique_ptr<MarkerToolController> markerTool_;
    std::unique_ptr<OscToolController> oscTool_;
    std::unique_ptr<RepeatToolController> repeatTool_;
    std::unique_ptr<SkipToolController> skipTool_;
    std::unique_ptr<TempoToolController> tempoTool_;
    std::unique_ptr<TransposeToolController> transposeTool_;
    std::unique_ptr<VampToolController> vampTool_;
    // Apart from the message dialog, as the rehearsal notice: the start may show both.
    std::unique_ptr<DialogController> performanceNotice_;

    // Outgoing OSC events and the OSC window. The callback and the player interface own
    // each other until ResetPlayer.
    std::shared_ptr<VellPlayerOscCallback> playerOscCallback_;
    std::unique_ptr<OscManagerController> oscManager_;
    // The MIDI source window
    std::unique_ptr<MidiManagerController> midiManager_;
};

} // namespace vell::qt
