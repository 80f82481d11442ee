#include "musical_ui/controllers/ScoreViewController.h"

#include "musical_ui/controllers/ConnectBySignature.h"
#include "musical_ui/controllers/ScoreViewQml.h"

#include "player_core/Interface.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QQuickItem>
#include <QRegularExpression>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <exception>

namespace vell::qt {

namespace view = score_view;

namespace {

constexpr char kImagePrefix[] = "data:image/png;base64,";

bool IsPage(const QString& path)
{
    return path.endsWith(QLatin1String(".png")) && !path.startsWith(QLatin1Char('.'));
}

// Only filters that libarchive runs itself: ARCHIVE_WARN would mean an outside program.
bool EnableFilters(archive* reader)
{
    return archive_read_support_filter_gzip(reader) == ARCHIVE_OK &&
           archive_read_support_filter_bzip2(reader) == ARCHIVE_OK &&
           archive_read_support_filter_xz(reader) == ARCHIVE_OK &&
           archive_read_support_filter_zstd(reader) == ARCHIVE_OK;
}

} // namespace

ScoreViewController::ScoreViewController(QQuickItem* scoreView, std::shared_ptr<Interface> player,
                                         QQmlApplicationEngine* engine)
    : QmlController(scoreView, engine), player_(std::move(player)), archive_(nullptr, archive_read_free)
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
    if (!qmlObject_)
        return;
    // Queued before the list is set: the view's images start their loader thread then.
    QMetaObject::invokeMethod(qmlObject_, view::kUpdateImages, Qt::QueuedConnection);
    qmlObject_->setProperty(view::kImageListModel, imageList_);
}

int ScoreViewController::PageNumberFromName(const QString& name)
{
    static const QRegularExpression digitsBeforeExtension(QStringLiteral("(\\d+)(?=\\.\\w+$)"));
    const QRegularExpressionMatch match = digitsBeforeExtension.match(name);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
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
        return false;
    }
    scoreBytes_ = file.readAll();
    archive_.reset(archive_read_new());
    if (!archive_) {
        qWarning() << "Failed to add TAR Support.";
        return false;
    }
    if (archive_read_support_format_tar(archive_.get()) != ARCHIVE_OK) {
        qWarning() << "Failed to add TAR Support.";
        archive_.reset();
        return false;
    }
    if (!EnableFilters(archive_.get())) {
        qWarning() << "Failed to add ALL Support.";
        archive_.reset();
        return false;
    }
    if (archive_read_open_memory(archive_.get(), scoreBytes_.constData(), static_cast<size_t>(scoreBytes_.size())) !=
        ARCHIVE_OK) {
        const char* reason = archive_error_string(archive_.get());
        qWarning() << "Failed to open in-memory archive:" << (reason ? reason : "");
        archive_.reset();
        return false;
    }
    return true;
}

// An archive that ends in an error keeps the pages read until then.
void ScoreViewController::ReadPages_()
{
    archive_entry* entry = nullptr;
    while (archive_read_next_header(archive_.get(), &entry) == ARCHIVE_OK) {
        const QString path = QString::fromUtf8(archive_entry_pathname_utf8(entry) ? archive_entry_pathname_utf8(entry)
                                                                                   : archive_entry_pathname(entry));
        if (!IsPage(path))
            continue;
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > kMaxPageBytes) {
            qWarning() << "Skipped the score page" << path << "because it is larger than 64 MiB.";
            continue;
        }
        QByteArray bytes;
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        int status = ARCHIVE_OK;
        while ((status = archive_read_data_block(archive_.get(), &block, &size, &offset)) == ARCHIVE_OK) {
            if (offset + static_cast<la_int64_t>(size) > kMaxPageBytes)
                break;
            bytes.append(static_cast<const char*>(block), static_cast<qsizetype>(size));
        }
        if (status == ARCHIVE_OK) {
            qWarning() << "Skipped the score page" << path << "because it is larger than 64 MiB.";
            continue;
        }
        if (status != ARCHIVE_EOF)
            return;
        pages_.emplace_back(PageNumberFromName(path), QLatin1String(kImagePrefix) + QString::fromLatin1(bytes.toBase64()));
    }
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
