#include "controllers/score/ScoreViewController.h"

#include "qt_base/ConnectBySignature.h"
#include "controllers/score/ScorePageProvider.h"
#include "controllers/score/ScoreViewQml.h"

#include "player_core/Interface.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickItem>

#include <algorithm>
#include <exception>

namespace vell::qt {

namespace view = score_view;

ScoreViewController::ScoreViewController(QQuickItem* scoreView, std::shared_ptr<Interface> player,
                                         QQmlApplicationEngine* engine)
    : QmlController(scoreView, engine), player_(std::move(player))
{
    if (qmlObject_)
        ConnectBySignature(qmlObject_, view::kPageChanged, this, "currentPageChanged_(int)");
}

// The pages of this score are served no more: its archive goes with it.
ScoreViewController::~ScoreViewController()
{
    if (provider_ && publication_ != 0)
        provider_->Withdraw(publication_);
}

void ScoreViewController::LoadPages()
{
    scoreFile_ = FindScoreFile_();
    if (scoreFile_.isEmpty()) {
        qDebug() << "No .score file found.";
        return;
    }
    auto* item = qobject_cast<QQuickItem*>(qmlObject_.data());
    if (item && !item->isVisible()) {
        connect(item, &QQuickItem::visibleChanged, this, &ScoreViewController::viewVisibleChanged_);
        return;
    }
    ReadScore_();
}

void ScoreViewController::viewVisibleChanged_()
{
    auto* item = qobject_cast<QQuickItem*>(qmlObject_.data());
    if (read_ || !item || !item->isVisible())
        return;
    disconnect(item, &QQuickItem::visibleChanged, this, &ScoreViewController::viewVisibleChanged_);
    ReadScore_();
}

void ScoreViewController::ReadScore_()
{
    read_ = true;
    if (GenerateArchive(scoreFile_))
        pages_ = archive_->ListPages();
    BuildImageList();
    NoteDamage_();
    if (!damage_.isEmpty())
        emit damaged(damage_);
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

// The file is opened here only to say why it cannot be; the archive reads it anew each
// time.
bool ScoreViewController::GenerateArchive(const QString& scoreFile)
{
    QFile file(scoreFile);
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "Failed to open in-memory archive:" << file.errorString();
        fileProblem_ = file.errorString();
        return false;
    }
    archive_ = std::make_shared<ScoreArchive>();
    return archive_->OpenFile(scoreFile);
}

// A score file that is there but gives no page, or stops early, is damaged; a show
// without one simply has no score.
void ScoreViewController::NoteDamage_()
{
    QString reason = !fileProblem_.isEmpty() ? fileProblem_ : archive_ ? archive_->Problem() : QString();
    if (reason.isEmpty() && pages_.empty())
        reason = QStringLiteral("it holds no page");
    if (!reason.isEmpty())
        damage_ = QStringLiteral("The score file is damaged: ") + reason;
}

void ScoreViewController::BuildImageList()
{
    std::stable_sort(pages_.begin(), pages_.end(),
                     [](const auto& left, const auto& right) { return left.number < right.number; });
    if (pages_.empty())
        return;
    provider_ = Provider_();
    if (provider_)
        publication_ = provider_->Publish(archive_, pages_);
    const QString prefix = QStringLiteral("image://%1/").arg(QLatin1String(view::kImageProvider));
    for (int index = 0; index < static_cast<int>(pages_.size()); ++index)
        imageList_.append(prefix + ScorePageProvider::PageId(publication_, index));
}

QString ScoreViewController::FindScoreFile_() const
{
    const QDir folder(QString::fromStdString(player_->GetShowDirectory()));
    const QStringList scores =
        folder.entryList({QStringLiteral("*.score")}, QDir::Files, QDir::Name);
    return scores.isEmpty() ? QString() : folder.filePath(scores.first());
}

ScorePageProvider* ScoreViewController::Provider_() const
{
    if (!engine_)
        return nullptr;
    auto* provider = dynamic_cast<ScorePageProvider*>(engine_->imageProvider(QLatin1String(view::kImageProvider)));
    if (!provider) {
        provider = new ScorePageProvider;
        engine_->addImageProvider(QLatin1String(view::kImageProvider), provider);
    }
    return provider;
}

} // namespace vell::qt
