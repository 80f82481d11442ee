/*
 * Creates the main window and puts a show into it: player, show holder, editing controllers, score
 * view, menu and OSC input. The constructor loads the QML and runs Build_, which calls LoadShow_
 * for the show-dependent part and then makes the rest. LoadShow_ first tears down what an earlier
 * show left, so it can also open a show again. ConnectQml joins the signals of window, menu and
 * edit controller to their slots and may run repeatedly. At the end StopAtExit saves the mix
 * before the player is shut down, and the editing objects go after that.
 */
#include "controllers/main/MusicalMainController.h"

#include "qt_base/AppSettings.h"
#include "musical_ui/PlayerFactory.h"
#include "musical_ui/ShowManager.h"
#include "musical_ui/FirstFrame.h"
#include "musical_ui/StartupTrace.h"
#include "controllers/devices/AudioManagerController.h"
#include "qt_base/ConnectBySignature.h"
#include "controllers/editing/EditController.h"
#include "controllers/editing/EditModel.h"
#include "controllers/report/ExportManager.h"
#include "controllers/devices/MidiManagerController.h"
#include "controllers/main/MusicalMainQml.h"
// Outgoing OSC events and the OSC window.
#include "controllers/osc/OscManagerController.h"
#include "controllers/osc/VellPlayerOscCallback.h"
#include "controllers/main/ResponsiveMenuController.h"
#include "controllers/score/ScoreViewController.h"
#include "controllers/timeline/TimelineController.h"
#include "vell_osc/OscServer.h"
#include "vell_paths/Paths.h"
#include "vell_ui/AboutWindowController.h"
#include "vell_ui/DialogController.h"

// Editing slots: the tool windows this controller owns
#include "controllers/tools/CaesuraToolController.h"
#include "controllers/tools/ClickToolController.h"
#include "controllers/tools/CutToolController.h"
#include "controllers/tools/MarkerToolController.h"
#include "controllers/tools/OscToolController.h"
#include "controllers/tools/RepeatToolController.h"
#include "controllers/tools/SkipToolController.h"
#include "controllers/tools/TempoToolController.h"
#include "controllers/tools/TransposeToolController.h"
#include "controllers/tools/VampToolController.h"

#include "player_core/Interface.h"
#include "vell_core/MakeDirectoryIfNeeded.h"
#include "vell_core/VellLogException.h"

#include <QDate>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QUrl>

#include <initializer_list>
#include <iostream>
#include <stdexcept>

namespace vell::qt {

namespace window = musical_main;

namespace {

constexpr char kOscSettingsFile[] = "osc_settings.vell";
constexpr int kMixerSaveDelayMs = 2000;
constexpr char kAlbumArtworkFile[] = "AlbumArtwork.jpg";
// One settings key for two notices: the rehearsal notice and the performance notice at start are
// both given it.
constexpr char kRehearsalNoticeKey[] = "ShowRehearsalNotice";
constexpr char kRehearsalNoticeText[] =
    "Tessaly is for REHEARSAL PURPOSES ONLY. If you are using Pellmora for your performances, you will receive "
    "your access codes 30 days before your opening night. Edits made in Tessaly will transfer automatically to "
    "Pellmora.";

enum DialogKind { kErrorDialog = 0, kInformationDialog = 2 };

// The names come from the change log and become part of a proposed file name.
QString FileNamePart(QString name)
{
    // "Act 1/2" becomes "Act 1_2"; a slash left in would be read as a folder in the proposed path.
    // Each character is replaced by one other, so the length stays.
    for (QChar& c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c.category() == QChar::Other_Control)
            c = QLatin1Char('_');
    return name;
}

// One connection of the window's table, made once however often the table is connected.
struct Connection {
    QObject* sender;
    const char* signal;
    QObject* receiver;
    const char* method;
};

// Qt::UniqueConnection refuses a pair that is already joined, so running a table again adds only
// the rows whose objects are new, such as an edit controller made for another show.
void ConnectUnique(std::initializer_list<Connection> rows)
{
    for (const Connection& row : rows)
        ConnectBySignature(row.sender, row.signal, row.receiver, row.method, Qt::UniqueConnection);
}

} // namespace

MusicalMainController::MusicalMainController(QQmlApplicationEngine* engine, PlayerFactory* productDescription,
                                             const QString& showFolder)
    // The mixer is known at creation: where it takes the marker list's place at start,
    // the marker list is not made until its tab is chosen.
    : QmlController(engine, QUrl(QLatin1String(window::kUrl)), nullptr, true,
                    QVariantMap{{window::kShowAlbumArtImage, productDescription->showAlbumArtImage},
                                {window::kShowFade, productDescription->showFade},
                                {window::kShowMixer, productDescription->showMixer}}),
      productDescription_(productDescription), showFolder_(showFolder.toStdString())
{
    if (!qmlObject_)
        throw std::runtime_error("The main window could not be created");
    StartupTrace::Mark("main window QML loaded");
    StartupTrace::MarkFirstFrame(qobject_cast<QQuickWindow*>(qmlObject_));
    OnFirstFrame(qobject_cast<QQuickWindow*>(qmlObject_), [productDescription] { productDescription->WindowShown(); });
    // The window may be destroyed before this controller; from then on a failed mixer save is
    // logged without a dialog, and queued start notices are dropped.
    connect(qmlObject_, &QObject::destroyed, this, [this] { windowPresent_ = false; });
    // A power cut or SIGKILL loses at most this much mixing.
    mixerSaveTimer_.setSingleShot(true);
    // Single shot: one start gives one save 2000 ms later, and SaveMixerSettings_ stops the timer
    // when it saves earlier for another reason.
    mixerSaveTimer_.setInterval(kMixerSaveDelayMs);
    connect(&mixerSaveTimer_, &QTimer::timeout, this, &MusicalMainController::SaveMixerSettings_);
    try {
        Build_();
    } catch (...) {
        // No destructor runs for a controller that failed to build: its player must
        // stop here, and its window must go at once, not stay on screen as the window
        // that keeps the run alive.
        windowPresent_ = false;
        ShutDownPlayer_();
        SetWindowProperty_(window::kVisible, false);
        throw;
    }
}

// Fills the new window in a fixed order. LoadShow_ runs while windowReady_ is still false, so it
// skips StartOscServer and its ConnectQml returns at once; both are called here, ConnectQml once
// the menu exists and StartOscServer once the OSC settings are read. ApplyGeneralSettings_ needs
// the player that LoadShow_ made.
void MusicalMainController::Build_()
{
    RegisterPlayerEvents_();

    SetWindowProperty_(window::kShowMixer, productDescription_->showMixer);
    SetWindowProperty_(window::kShowScore, productDescription_->showScore);
    LoadShow_();
    TellOfKeptCopies_();
    SetWindowProperty_(window::kCornerLogoSource, productDescription_->cornerLogoUrl);

    const QString acknowledgements = QStringLiteral(":/qt/qml/com/marrowlane/") + productDescription_->shortName +
                                     QStringLiteral("2_ui/resources/text/acknowledgements.txt");
    aboutWindow_ = std::make_unique<AboutWindowController>(
        WindowObject_(window::kAboutWindow), engine_, productDescription_->GetVersionString(),
        productDescription_->longLogoUrl, acknowledgements, productDescription_->buildTag);
    menu_ = std::make_unique<ResponsiveMenuController>(
        productDescription_->showAudioManager, productDescription_->appName,
        qobject_cast<QQuickItem*>(WindowObject_(window::kMenu)), engine_, productDescription_->oscEnabled,
        productDescription_->showPerformanceEssentials);
    windowReady_ = true;
    ConnectQml();

    if (QFileInfo::exists(OscSettingsPath()))
        oscSettings_.Read(OscSettingsPath().toStdString());
    StartOscServer();

    SetWindowProperty_(window::kOscEnable, productDescription_->oscEnabled);
    ConnectPlayerOscCallback();
    SetWindowProperty_(window::kExportBaseName, ExportBaseName_());
    ApplyGeneralSettings_();
    // The notices are windows of their own over the main one: they are made once it has
    // drawn, so that its first frame does not wait for them.
    if (auto* window = qobject_cast<QQuickWindow*>(qmlObject_)) {
        // frameSwapped can come from the render thread, and a dialog must be made on the GUI
        // thread: the queued connection brings the call over. SingleShot ends the connection after
        // the first frame, or the notices would be made again with each one.
        connect(
            window, &QQuickWindow::frameSwapped, this, [this] { ShowStartNotices_(); },
            static_cast<Qt::ConnectionType>(Qt::QueuedConnection | Qt::SingleShotConnection));
    }
    StartupTrace::Mark("controllers built");
}

// The player's threads call into the feed and the output: they must be gone before the
// window and the engine. Nothing queued for the window runs any more. The edit
// controller goes before the timeline it uses.
MusicalMainController::~MusicalMainController()
{
    StopAtExit();
    ReleaseEditing_();
}

void MusicalMainController::StopAtExit()
{
    // Cleared first: a mixer save that fails below is then logged and opens no dialog.
    windowPresent_ = false;
    // Outgoing OSC events: the callback lets go of the player it would otherwise keep alive.
    if (playerOscCallback_)
        playerOscCallback_->ResetPlayer();
    // The save needs a live player, so it comes before ShutDownPlayer_.
    if (!mixSavedAtEnd_)
        SaveMixerSettings_();
    ShutDownPlayer_();
}

// Stops the player and then shuts it down. Stop has its own catch, so a failure there does not
// keep the shutdown from running. The destructor and the constructor's catch block both come
// through here, which is why the player's errors go to standard error instead of passing on.
void MusicalMainController::ShutDownPlayer_()
{
    try {
        if (playerInterface_ && !playerInterface_->IsStopped())
            playerInterface_->Stop();
    } catch (const std::exception& e) {
        std::cerr << "Stopping the player failed: " << e.what() << "\n";
    }
    // Once the show holder exists, the shutdown goes through it. The direct call serves a start
    // that failed in between, for example when GetShowName throws after the player was created.
    if (showHolder_) {
        showHolder_->Shutdown();
    } else if (playerInterface_) {
        try {
            playerInterface_->Shutdown();
        } catch (const std::exception& e) {
            std::cerr << "Shutting the player down failed: " << e.what() << "\n";
        }
    }
}

void MusicalMainController::SaveMixerSettings_()
{
    // This save covers a delayed one still waiting, so the timer need not fire for it again.
    mixerSaveTimer_.stop();
    if (!playerInterface_)
        return;
    try {
        playerInterface_->SaveMixerSettings();
    } catch (const std::exception& e) {
        VellLogException(e.what(), __FILE__, __LINE__);
        if (windowPresent_)
            onError(e.what(), "Error Saving Mixer Settings");
    }
}

// Closes the show that is open, if there is one, and opens the one in showFolder_. Users are
// dropped first: the OSC input and the editing objects go before the show holder, and the score
// view before the player. The new objects are made the other way round: callback and player, then
// the holder, then editing. What the opening throws passes to the caller, and by then the old show
// is gone.
void MusicalMainController::LoadShow_()
{
    oscManager_.reset();
    oscServer_.reset();
    // The mix belongs to the show still open: it has to be written before the holder is shut down.
    // At the first load there is no player yet and the call returns at once.
    SaveMixerSettings_();
    if (showHolder_)
        showHolder_->Shutdown();
    SetWindowProperty_(window::kVisible, true);
    MakeDirectoryIfNeeded(SettingsFolderPath().toStdString());

    mixer_.reset();
    outputPaths_.reset();
    ReleaseEditing_();
    showHolder_.reset();
    // Outgoing OSC events: the old callback lets go of its player before both go.
    if (playerOscCallback_)
        playerOscCallback_->ResetPlayer();
    scoreViewer_.reset();
    playerOscCallback_.reset();
    if (playerInterface_) {
        // An old player that fails to shut down is reported and dropped all the same, so that the
        // new show can still open.
        try {
            playerInterface_->Shutdown();
        } catch (const std::exception& e) {
            std::cerr << "Shutting the player down failed: " << e.what() << "\n";
        }
        playerInterface_.reset();
    }

    oscSettings_.oscEnabled = productDescription_->oscEnabled;
    const QString folder = QString::fromStdString(showFolder_);
    // Callback and player need each other: the player takes the callback at creation, and the
    // callback gets the player from SetPlayer below. ResetPlayer undoes that second half before
    // either is dropped.
    CreatePlayerOscCallback_();
    playerInterface_ = productDescription_->CreatePlayerInterface(folder, playerOscCallback_);
    StartupTrace::Mark("show opened: show data, change log (the sound font loads once the window shows)");
    // Only the opened change log knows the names; nothing before this point needs them.
    showName_ = QString::fromStdString(playerInterface_->GetShowName());
    // A show without a name is called after its folder: "/shows/Demo" gives "Demo".
    if (showName_.isEmpty())
        showName_ = QDir(folder).dirName();
    customerName_ = QString::fromStdString(playerInterface_->GetCustomerName());
    SetWindowProperty_(window::kExportBaseName, ExportBaseName_());
    showHolder_ = std::make_shared<ShowManager>(playerInterface_, engine_);
    if (playerOscCallback_)
        playerOscCallback_->SetPlayer(playerInterface_);
    CreateEditing_();

    SetWindowProperty_(window::kTitle, productDescription_->appName + QStringLiteral(" - ") + showName_ +
                                           QStringLiteral(" - ") + customerName_);
    // While the controller is built, the settings file is read only after this; the
    // constructor then starts the OSC input on its port, so no other port is taken before.
    if (windowReady_)
        StartOscServer();
    LoadAndDisplayAlbumArtwork_();
    CreateScoreViewer_();
    // Does nothing during the first load. For a show opened later it joins the new edit
    // controller, while the window and menu connections already there are not doubled.
    ConnectQml();

    // The product's interface loads no song; without one the window would show nothing.
    const Interface::SongNames songs = playerInterface_->GetSongNamesBySongNumber();
    if (!songs.empty())
        playerInterface_->LoadSong(songs.begin()->first);
    StartupTrace::Mark("first song loaded");
}

// Makes the model, the timeline and the edit controller in the order they need: the timeline is
// given the model, and the edit controller both of them. showHolder_ and playerInterface_ must
// already belong to the new show.
void MusicalMainController::CreateEditing_()
{
    editModel_ = std::make_shared<EditModel>(showHolder_, productDescription_->oscEnabled);
    timeline_ = std::make_unique<TimelineController>(WindowObject_(window::kTimelineControl), engine_,
                                                     playerInterface_, showHolder_, editModel_,
                                                     productDescription_->timelineAudioRegions,
                                                     productDescription_->oscEnabled);
    connect(timeline_.get(), &TimelineController::timelineClicked, this, &MusicalMainController::onClearOscQueue);
    auto* editPanel = qobject_cast<QQuickItem*>(WindowObject_(window::kEditPanelControl));
    editController_ = std::make_unique<EditController>(engine_, showHolder_, editModel_, playerInterface_, editPanel,
                                                       *timeline_, productDescription_->oscEnabled);
    connect(editController_.get(), &QmlController::information, this, &MusicalMainController::onInformation);
    connect(editController_.get(), &QmlController::error, this, &MusicalMainController::onError);
    // Editing slots
    ConnectEditSelection_();
}

// Undoes CreateEditing_ backwards. The edit controller was given the timeline by reference, so it
// must go first. With nothing made yet, as in the first LoadShow_, the resets have no effect.
void MusicalMainController::ReleaseEditing_()
{
    // Editing slots: the tools hold the edit controller.
    ReleaseTools_();
    // Signals sent while the edit controller is being torn down no longer reach the slots here.
    if (editController_)
        disconnect(editController_.get(), nullptr, this, nullptr);
    editController_.reset();
    timeline_.reset();
    editModel_.reset();
}

// Connects by signature text, which the compiler does not check: a signal or slot renamed in QML
// or C++ has to be changed in these tables too. It works through window, edit bar, edit controller
// and menu in turn.
void MusicalMainController::ConnectQml()
{
    if (!windowReady_ || !qmlObject_)
        return;
    QObject* mainWindow = qmlObject_;
    ConnectUnique({
        {mainWindow, window::kPlay, this, "Play_()"},
        {mainWindow, window::kStop, this, "Stop_()"},
        {mainWindow, window::kPause, this, "PauseToggle_()"},
        {mainWindow, window::kFade, this, "Fade_(int)"},
        {mainWindow, window::kContinueFlow, this, "ContinueFlow_()"},
        {mainWindow, window::kNextSong, this, "NextSong_()"},
        {mainWindow, window::kPrevSong, this, "PrevSong_()"},
        {mainWindow, window::kJumpToBar, this, "JumpToBar_(QString)"},
        {mainWindow, window::kExportChangelogClicked, this, "ExportChangelogRequested_(QUrl)"},
        {this, "PlayStarted()", mainWindow, window::kPlayStarted},
        {this, "Stopped()", mainWindow, window::kStopped},
        {this, "Paused()", mainWindow, window::kPaused},
        {this, "Fading()", mainWindow, window::kFading},
        {this, "JumpToBarResult(bool)", mainWindow, window::kJumpToBarResult},
        {this, "FadeComplete(bool)", this, "FadeComplete_(bool)"},
        {mainWindow, window::kClosing, this, "Closing()"},
        {mainWindow, window::kChangelogManagerOpened, this, "ShowChangelogManager_()"},
        {mainWindow, window::kOutputPathsOpened, this, "ShowOutputPaths_()"},
    });
    // Editing slots
    ConnectToolButtons_();
    // Found by its objectName; a window without an edit bar has no save and share buttons to
    // connect.
    if (QObject* editBar = mainWindow->findChild<QObject*>(QLatin1String(window::kEditBar))) {
        ConnectUnique({
            {editBar, window::kSaveButton, this, "onSaveButton()"},
            {editBar, window::kShareButton, this, "onSaveAndUploadButton()"},
        });
    }

    QObject* edit = editController_.get();
    if (edit) {
        ConnectUnique({
            {edit, "AttaccaStateChanged(std::string,UInt8)", this, "onAttaccaStageChanged(std::string,UInt8)"},
            {this, "SignalAttaccaUpdate()", edit, "TriggerAttaccaUpdate()"},
        });
    }

    // Where one request has two receivers, the seek runs before the queue is emptied.
    QObject* menu = menu_.get();
    if (!menu)
        return;
    // Qt calls the slots of one signal in the order they were connected, so the order of the
    // paired rows is part of the behaviour: each seek row stays above its onClearOscQueue row.
    const struct {
        const char* signal;
        const char* method;
    } menuRows[] = {
        {"StopRequested()", "Stop_()"},
        {"PlayPauseRequested()", "PauseToggleSlot_()"},
        {"ContinuePlayRequested()", "ContinuePlay_()"},
        {"JumpToBarStartRequested()", "JumpToBarStartRequested()"},
        {"JumpToBarStartRequested()", "onClearOscQueue()"},
        {"SeekNextMarkerRequested()", "SeekNextMarkerRequested_()"},
        {"SeekNextMarkerRequested()", "onClearOscQueue()"},
        {"SeekPrevMarkerRequested()", "SeekPrevMarkerRequested_()"},
        {"SeekPrevMarkerRequested()", "onClearOscQueue()"},
        {"SeekNextBarRequested()", "SeekNextBarRequested_()"},
        {"SeekNextBarRequested()", "onClearOscQueue()"},
        {"SeekPrevBarRequested()", "SeekPrevBarRequested_()"},
        {"SeekPrevBarRequested()", "onClearOscQueue()"},
        {"ZoomInRequested()", "ZoomInRequested_()"},
        {"ZoomOutRequested()", "ZoomOutRequested_()"},
        {"ExportChangelogClicked(QUrl)", "ExportChangelogRequested_(QUrl)"},
        {"getLatestChangelogClicked()", "GetLatestLogClicked_()"},
        {"ViewPastLogsRequested()", "ShowChangelogManager_()"},
        {"saveRequested()", "onSaveButton()"},
        {"shareRequested()", "onSaveAndUploadButton()"},
        {"audioManagerClicked()", "ShowAudioManager_()"},
        // Outgoing OSC events and the OSC window.
        {"oscManagerClicked()", "ShowOscManager_()"},
        // The MIDI source window
        {"midiCommandsClicked()", "ShowMidiManager_()"},
    };
    for (const auto& row : menuRows)
        ConnectBySignature(menu, row.signal, this, row.method, Qt::UniqueConnection);

    if (!edit)
        return;
    // These rows join the menu and the edit controller directly, without passing through this
    // class: undo, redo and delete requests go one way, and the undo and redo state comes back.
    ConnectUnique({
        {edit, "UpdateUndoRedoState(bool,bool,bool,bool)", menu, "UpdateUndoRedoState(bool,bool,bool,bool)"},
        {menu, "UndoRequested()", edit, "UndoRequested()"},
        {menu, "RedoRequested()", edit, "RedoRequested()"},
        {menu, "DeleteRequested()", edit, "DeleteRequested()"},
    });
}

// Three outcomes: a product without artwork leaves the window as it is, a file that is found is
// shown by its URL, and a missing one clears the URL and hides the image.
void MusicalMainController::LoadAndDisplayAlbumArtwork_()
{
    if (!productDescription_->showAlbumArtImage)
        return;
    const QString path = QDir(QString::fromStdString(showFolder_)).filePath(QLatin1String(kAlbumArtworkFile));
    if (QFileInfo::exists(path)) {
        SetWindowProperty_(window::kAlbumArtImageUrl, QUrl::fromLocalFile(path));
        return;
    }
    qDebug() << "Artwork file not found at:" << path;
    SetWindowProperty_(window::kAlbumArtImageUrl, QUrl());
    SetWindowProperty_(window::kShowAlbumArtImage, false);
}

void MusicalMainController::ShowMessageDialog(const std::string& message, const std::string& title, int type)
{
    // Nobody is there to read it: a request cut short by the end fails on its way out.
    if (runEnding_)
        return;
    // One message dialog is kept at a time: assigning the new one drops the previous, read or not.
    messageDialog_ = std::make_unique<DialogController>(message, title, type, qmlObject_.data(), engine_);
}

// CloseQuery calls this by its name in text; if that call fails, its answer stays false and the
// program closes without a question. Testing editController_ is enough to use editModel_:
// CreateEditing_ makes the model first and ReleaseEditing_ drops it last.
bool MusicalMainController::HasUnsavedChanges() const
{
    return editController_ && editModel_->changeLogNeedsSave;
}

QString MusicalMainController::SettingsFolderPath() const
{
    const QString folder = QDir(paths::UserDataBasePath()).filePath(productDescription_->shortName);
    // Asked for on each call, so that a caller can write into the folder straight away; mkpath
    // accepts a folder that already exists.
    QDir().mkpath(folder);
    return QFileInfo(folder).absoluteFilePath();
}

QString MusicalMainController::GeneralSettingsPath() const
{
    return QDir(SettingsFolderPath()).filePath(QLatin1String(AppSettings::kFileName));
}

QString MusicalMainController::OscSettingsPath() const
{
    return QDir(SettingsFolderPath()).filePath(QLatin1String(kOscSettingsFile));
}

void MusicalMainController::Play_()
{
    if (!playerInterface_)
        return;
    try {
        playerInterface_->Play();
        // Queued commands go out only after Play has returned: if it throws, they are not played
        // and the error is shown.
        PlayQueuedOscCommands();
    } catch (const std::exception& e) {
        onError(e.what(), "Playback Error");
    }
}

void MusicalMainController::Stop_()
{
    if (!playerInterface_)
        return;
    try {
        playerInterface_->Stop();
    } catch (const std::exception& e) {
        onError(e.what(), "Playback Error");
    }
}

void MusicalMainController::onError(std::string message, std::string title)
{
    ShowMessageDialog(message, title, kErrorDialog);
}

void MusicalMainController::onInformation(std::string message, std::string title)
{
    ShowMessageDialog(message, title, kInformationDialog);
}

// The player keeps its own output device and volume unless the user chose others.
void MusicalMainController::ApplyGeneralSettings_()
{
    try {
        const QString path = GeneralSettingsPath();
        // Set before the file is looked for, because the rehearsal notice is given
        // generalSettings_ even when no settings have been saved yet.
        generalSettings_ = std::make_shared<AppSettings>(std::make_unique<QSettings>(path, QSettings::IniFormat));
        if (!QFileInfo::exists(path))
            return;
        generalSettings_->Load();
        playerInterface_->SetOutputDeviceUid(generalSettings_->GetDefaultOutputDeviceString().toUtf8().constData());
        playerInterface_->SetVolume(generalSettings_->GetDefaultVolume(), vell_audio::FirstGain);
    } catch (const std::exception& e) {
        // Settings that cannot be applied do not stop the start: the error becomes a dialog and
        // Build_ goes on.
        onError(e.what(), "Error Setting Audio");
    }
}

void MusicalMainController::ShowStartNotices_()
{
    // The call was queued, and the window may have gone in the meantime.
    if (!windowPresent_)
        return;
    // Under the others: each notice made later is over it and holds it until confirmed.
    if (!keptCopiesText_.empty())
        keptCopiesNotice_ = std::make_unique<DialogController>(keptCopiesText_, "Earlier Edits Kept",
                                                               kInformationDialog, qmlObject_.data(), engine_);
    ShowRehearsalNotice_();
    // Editing slots: the performance notice at start, under the rehearsal notice's key.
    ShowPerformanceNotice_(kRehearsalNoticeKey);
}

void MusicalMainController::ShowRehearsalNotice_()
{
    if (!productDescription_->showRehearsalNotice)
        return;
    // Takes generalSettings_ and the key, so ApplyGeneralSettings_ must have run; Build_ sees to
    // that by calling it before it connects the first frame.
    rehearsalNotice_ = std::make_unique<DialogController>(
        kRehearsalNoticeText, ("Welcome to " + productDescription_->appName).toStdString(), kInformationDialog,
        qmlObject_.data(), engine_, generalSettings_, true, kRehearsalNoticeKey, false, false, false,
        "Acknowledge");
}

// Does nothing when there is no window, so callers such as LoadShow_ and the constructor's catch
// block need no check of their own.
void MusicalMainController::SetWindowProperty_(const char* name, const QVariant& value)
{
    if (qmlObject_)
        qmlObject_->setProperty(name, value);
}

// Reads a window property that holds an object. The result is null when there is no window, no
// such property, or a value in it that is not a QObject.
QObject* MusicalMainController::WindowObject_(const char* property) const
{
    return qmlObject_ ? qmlObject_->property(property).value<QObject*>() : nullptr;
}

// Gives "Export - yyyy-MM-dd - show - customer" with today's date. Just the two names go through
// FileNamePart, as the fixed parts and the date hold no slash. It needs showName_ and
// customerName_, so LoadShow_ sets it in the window after reading both from the player.
QString MusicalMainController::ExportBaseName_() const
{
    return QStringLiteral("Export - ") + QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) +
           QStringLiteral(" - ") + FileNamePart(showName_) + QStringLiteral(" - ") + FileNamePart(customerName_);
}

} // namespace vell::qt
