#include "controllers/score/ScorePageProvider.h"

#include <QBuffer>
#include <QDebug>
#include <QImageReader>

#include <algorithm>
#include <cmath>
#include <utility>

namespace vell::qt {

namespace {

// Shared by every engine's provider: Qt's image cache is one for the process.
std::atomic<int> lastPublication{0};

// The size of a page of that size fitted into requested, its aspect kept, never larger
// than the page; a dimension of requested that is not above 0 sets no bound.
QSize FittedSize(const QSize& page, const QSize& requested)
{
    double factor = 1.0;
    if (requested.width() > 0 && page.width() > 0)
        factor = std::min(factor, static_cast<double>(requested.width()) / page.width());
    if (requested.height() > 0 && page.height() > 0)
        factor = std::min(factor, static_cast<double>(requested.height()) / page.height());
    if (factor >= 1.0)
        return page;
    return {std::max(1, static_cast<int>(std::lround(page.width() * factor))),
            std::max(1, static_cast<int>(std::lround(page.height() * factor)))};
}

} // namespace

// Always on an image thread: a page of tens of megabytes never stalls the window.
ScorePageProvider::ScorePageProvider()
    : QQuickImageProvider(QQuickImageProvider::Image, QQmlImageProviderBase::ForceAsynchronousImageLoading)
{
}

int ScorePageProvider::Publish(std::shared_ptr<const ScoreArchive> archive, std::vector<ScoreArchive::Entry> pages)
{
    auto score = std::make_shared<Score>();
    score->publication = ++lastPublication;
    score->archive = std::move(archive);
    score->pages = std::move(pages);
    const std::lock_guard<std::mutex> lock(mutex_);
    score_ = score;
    return score->publication;
}

void ScorePageProvider::Withdraw(int publication)
{
    const std::lock_guard<std::mutex> lock(mutex_);
    if (score_ && score_->publication == publication)
        score_.reset();
}

QString ScorePageProvider::PageId(int publication, int index)
{
    return QStringLiteral("%1/%2").arg(publication).arg(index);
}

std::shared_ptr<const ScorePageProvider::Score> ScorePageProvider::Current_() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return score_;
}

QImage ScorePageProvider::requestImage(const QString& id, QSize* size, const QSize& requestedSize)
{
    const std::shared_ptr<const Score> score = Current_();
    const QStringList parts = id.split(QLatin1Char('/'));
    bool publicationRead = false, indexRead = false;
    const int publication = parts.size() == 2 ? parts[0].toInt(&publicationRead) : 0;
    const int index = parts.size() == 2 ? parts[1].toInt(&indexRead) : -1;
    // A page of a score no longer shown: its view is on its way out.
    if (!score || !publicationRead || !indexRead || publication != score->publication || index < 0 ||
        index >= static_cast<int>(score->pages.size()))
        return {};

    ++decodes_;
    QString problem;
    QByteArray bytes = score->archive->ReadPage(score->pages[static_cast<size_t>(index)], problem);
    QImage image;
    if (problem.isEmpty()) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, "png");
        // Read scaled, row by row: a page of 5600 x 5600 pixels shown in a window never
        // takes its 125 MB.
        const QSize page = reader.size();
        const QSize fitted = FittedSize(page, requestedSize);
        if (fitted != page)
            reader.setScaledSize(fitted);
        image = reader.read();
        if (image.isNull())
            problem = reader.errorString();
    }
    if (image.isNull())
        qWarning().noquote() << QStringLiteral("Score page %1 of %2 cannot be shown: %3")
                                    .arg(index + 1)
                                    .arg(score->pages.size())
                                    .arg(problem);
    if (size)
        *size = image.size();
    return image;
}

int ScorePageProvider::Decodes() const
{
    return decodes_;
}

} // namespace vell::qt
