/*
 * Holds the player of the open show and passes songs, markers, log and editor on to the user
 * interface. SetPlayer accepts a player only while none is held and keeps its song names, show
 * folder and editor; a successful Shutdown makes room for the next one. The calls that ask the
 * player need one to be held. Taking a player or changing the log also opens a message window for
 * each warning the player reports.
 */
#include "musical_ui/ShowManager.h"

#include "vell_core/Editor.h"
#include "vell_core/VellEvent.h"

#include <QCoreApplication>
#include <QQuickItem>
#include <QQuickView>
#include <QString>
#include <QUrl>

#include <stdexcept>

namespace vell {

namespace {

constexpr char kMessageBoxUrl[] = "qrc:/qt/qml/com/marrowlane/vell_ui/qml/MessageBox.qml";
constexpr char kMessageBoxText[] = "text";

} // namespace

// The engine is set before the player is taken, because SetPlayer may already open notices on it.
ShowManager::ShowManager(std::shared_ptr<Interface> player, QQmlEngine* engine) : engine_(engine)
{
    SetPlayer(std::move(player));
}

void ShowManager::SetPlayer(std::shared_ptr<Interface> player)
{
    // Thrown before anything is changed, so the show that is open stays as it was.
    if (player_)
        throw std::runtime_error("You must delete the previous player before instantiating a new one!");
    player_ = std::move(player);
    songs_ = player_->GetSongNamesBySongNumber();
    songList_.clear();
    for (const auto& [number, name] : songs_)
        songList_.emplace_back(number, name);
    showFolder_ = player_->GetShowDirectory();
    editor_ = player_->GetChangeLogEditor();
    NoticeTempoScaleWarnings();
    NoticeModifiedClickEdits();
    NoticeInvertedLoopEvents();
}

// Needs a held player. It is let go only after its own shutdown has returned; after an exception
// SetPlayer goes on refusing a new one. Shares handed out by GetInterface keep the player alive
// beyond the reset.
void ShowManager::Shutdown()
{
    try {
        player_->Shutdown();
    } catch (...) {
        // The player stays held and goes with the holder.
        return;
    }
    player_.reset();
}

std::shared_ptr<Interface> ShowManager::GetInterface() const
{
    return player_;
}

const ShowManager::SongList& ShowManager::GetSongList() const
{
    return songList_;
}

const std::filesystem::path& ShowManager::GetShowFolder() const
{
    return showFolder_;
}

std::string ShowManager::GetCurrentSongNumber()
{
    return player_->GetCurrentSongNumber();
}

std::string ShowManager::GetBarString(uint32_t tick)
{
    // A controller may release the show meanwhile; this copy keeps it for the call.
    const std::shared_ptr<Interface> player = player_;
    return player->GetBarString(tick);
}

uint32_t ShowManager::GetSongLength(const std::string& songNumber)
{
    return player_->GetSongLength(songNumber);
}

uint32_t ShowManager::GetSongStartTickIndex(const std::string& songNumber)
{
    return player_->GetSongStartTickIndex(songNumber);
}

std::string ShowManager::GetLogVersion()
{
    return player_->GetLogVersion();
}

std::vector<std::unique_ptr<cmn::VellEvent>> ShowManager::GetChangeLogPanelEvents()
{
    return player_->GetChangeLogPanelEvents();
}

ShowManager::MarkerRows ShowManager::ReadMarkers()
{
    MarkerRows rows;
    for (cmn::VellEvent* marker : player_->GetMarkers(std::string()))
        rows.emplace_back(marker, player_->GetBarString(marker->abs_time()));
    return rows;
}

CL::Editor* ShowManager::GetEditor() const
{
    return editor_;
}

// The pause is asked for first, so that the caller gets the editor only after that.
CL::Editor* ShowManager::PauseAndGetEditor()
{
    player_->Pause(false);
    return editor_;
}

void ShowManager::SelectSongLogForEditing(const std::string& songNumber)
{
    editor_->SelectSongLogForEditing(songNumber);
}

void ShowManager::SetChangelogFilename(const std::string& fileName)
{
    player_->SetChangelogFilename(fileName);
    player_->Pause(false);
    // Fetched again, as the player may give another editor for the new log. A pointer that a
    // caller took from GetEditor earlier is not updated.
    editor_ = player_->GetChangeLogEditor();
    NoticeModifiedClickEdits();
    NoticeTempoScaleWarnings();
    NoticeInvertedLoopEvents();
}

void ShowManager::NoticeTempoScaleWarnings()
{
    const std::string text = player_->GetTempoScaleWarnings();
    if (!text.empty())
        ShowNotice_(text);
}

void ShowManager::NoticeModifiedClickEdits()
{
    const std::string text = player_->GetModifiedClickEditLog();
    if (!text.empty())
        ShowNotice_(text);
}

void ShowManager::NoticeInvertedLoopEvents()
{
    // The count decides, not the text: the message has a fixed beginning and would never be empty.
    if (player_->GetInvertedLoopEventCount() == 0)
        return;
    ShowNotice_("We have detected and automatically fixed some unusual change log edits. Please review the "
                "following changes to ensure that they work as you expect.\n\n" +
                player_->GetInvertedLoopEventDescription());
}

// Nobody waits for a notice: it lives until the user closes it, or until the event loop
// ends, so that none outlives the engine it was made on.
void ShowManager::ShowNotice_(const std::string& text)
{
    // Made without a parent and kept nowhere, so the two deleteLater connections below are what
    // frees it.
    auto* view = new QQuickView(engine_, nullptr);
    view->setResizeMode(QQuickView::SizeViewToRootObject);
    view->setSource(QUrl(QLatin1String(kMessageBoxUrl)));
    // There is no root object if the QML could not be loaded, and then nothing to take the text.
    if (QQuickItem* box = view->rootObject())
        box->setProperty(kMessageBoxText, QString::fromStdString(text));
    // By name: the close event's type is private to Qt Quick.
    QObject::connect(view, SIGNAL(closing(QQuickCloseEvent*)), view, SLOT(deleteLater()));
    // The view is the receiver, so this connection goes with it when the user closes the notice
    // before the application quits.
    QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, view, &QObject::deleteLater);
    view->show();
}

} // namespace vell
