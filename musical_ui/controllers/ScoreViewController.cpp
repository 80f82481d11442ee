#include "musical_ui/controllers/ScoreViewController.h"

#include "musical_ui/controllers/ConnectBySignature.h"
#include "musical_ui/controllers/ScoreViewQml.h"

#include "player_core/Interface.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QQuickItem>

#include <algorithm>
#include <exception>

namespace vell::qt {

namespace view = score_view;

namespace {

constexpr char kImagePrefix[] = "data:image/png;base64,";

} // namespace

ScoreViewController::ScoreViewController(QQuickItem* scoreView, std::shared_ptr<Interface> player,
                                         QQmlApplicationEngine* engine)
    : QmlController(scoreView, engine), player_(std::move(player))
{
    if (qmlObject_)
        ConnectBySignature(qmlObject_, view::kPageChanged, this, "currentPageChanged_(int)");
}

ScoreViewController::~ScoreViewController() = default;

void ScoreViewController::LoadPages()
{
    const QString scoreFile = FindScoreFile_();
    if (scoreFile.isEmpty()) {
        qDebug() << "No .score file found.";
        return;
    }
    if (GenerateArchive(scoreFile))
        ReadPages_();
    BuildImageList();
    NoteDamage_();
    if (!qmlObject_)
        return;
    // Queued before the list is set: the view's images start their loader thread then.
    QMetaObject::invokeMethod(qmlObject_, view::kUpdateImages, Qt::QueuedConnection);
    qmlObject_->setProperty(view::kImageListModel, imageList_);
    qmlObject_->setProperty(view::kDamage, damage_);
}

const QString& ScoreViewController::Damage() const
{
    return damage_;
}

int ScoreViewController::PageNumberFromName(const QString& name)
{
    return ScoreArchive::PageNumberFromName(name);
}

void ScoreViewController::SetCurrentPage(uint32_t page)
{
    if (qmlObject_)
        qmlObject_->setProperty(view::kCurrentIndex, static_cast<int>(page) - 1);
}

// The page is looked up before the player is touched, so that a page the show lacks
// leaves a playing song playing.
void ScoreViewController::currentPageChanged_(int page)
{
    try {
        const auto [songNumber, tick] = player_->LookupPage(static_cast<uint32_t>(page));
        const bool wasPlaying = player_->GetIsPlaying();
        if (wasPlaying)
            player_->Pause(false);
        if (songNumber == player_->GetCurrentSongNumber())
            player_->Seek(tick);
        else
            player_->LoadSongAtTime(songNumber, tick);
        if (wasPlaying)
            player_->Play();
    } catch (const std::exception&) {
        // A page turn is a wish to move the playhead; one that cannot be met is dropped.
    }
}

bool ScoreViewController::GenerateArchive(const QString& scoreFile)
{
    QFile file(scoreFile);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Failed to open in-memory archive:" << file.errorString();
        fileProblem_ = file.errorString();
        return false;
    }
    return archive_.Open(file.readAll());
}

void ScoreViewController::ReadPages_()
{
    std::vector<ScoreArchive::Page> pages = archive_.ReadPages();
    for (ScoreArchive::Page& page : pages) {
        pages_.emplace_back(page.first, QLatin1String(kImagePrefix) + QString::fromLatin1(page.second.toBase64()));
        // Each page's bytes go once its text is made, so that a large score is not held twice.
        page.second = QByteArray();
    }
}

// A score file that is there but gives no page, or stops early, is damaged; a show
// without one simply has no score.
void ScoreViewController::NoteDamage_()
{
    QString reason = !fileProblem_.isEmpty() ? fileProblem_ : archive_.Problem();
    if (reason.isEmpty() && pages_.empty())
        reason = QStringLiteral("it holds no page");
    if (!reason.isEmpty())
        damage_ = QStringLiteral("The score file is damaged: ") + reason;
}

void ScoreViewController::BuildImageList()
{
    std::stable_sort(pages_.begin(), pages_.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    for (const auto& page : pages_)
        imageList_.append(page.second);
}

QString ScoreViewController::FindScoreFile_() const
{
    const QDir folder(QString::fromStdString(player_->GetShowDirectory()));
    const QStringList scores =
        folder.entryList({QStringLiteral("*.score")}, QDir::Files, QDir::Name);
    return scores.isEmpty() ? QString() : folder.filePath(scores.first());
}

} // namespace vell::qt
