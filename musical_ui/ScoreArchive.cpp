#include "musical_ui/ScoreArchive.h"

#include <QDebug>
#include <QRegularExpression>

#include <archive.h>
#include <archive_entry.h>

namespace vell::qt {

namespace {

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

QString ReaderError(archive* reader)
{
    const char* text = archive_error_string(reader);
    return text ? QString::fromUtf8(text) : QStringLiteral("unknown error");
}

QString EntryPath(archive_entry* entry)
{
    const char* utf8 = archive_entry_pathname_utf8(entry);
    return QString::fromUtf8(utf8 ? utf8 : archive_entry_pathname(entry));
}

QString MiB(int64_t bytes)
{
    return QString::number(bytes / (1024 * 1024)) + QStringLiteral(" MiB");
}

} // namespace

ScoreArchive::ScoreArchive() : reader_(nullptr, archive_read_free) {}

ScoreArchive::~ScoreArchive() = default;

bool ScoreArchive::Open(QByteArray bytes)
{
    bytes_ = std::move(bytes);
    problem_.clear();
    reader_ = NewReader_();
    return reader_ != nullptr;
}

ScoreArchive::Reader ScoreArchive::NewReader_()
{
    Reader reader(archive_read_new(), archive_read_free);
    if (!reader) {
        qWarning() << "Failed to add TAR Support.";
        problem_ = QStringLiteral("no archive reader");
        return Reader(nullptr, archive_read_free);
    }
    if (archive_read_support_format_tar(reader.get()) != ARCHIVE_OK) {
        qWarning() << "Failed to add TAR Support.";
        problem_ = ReaderError(reader.get());
        return Reader(nullptr, archive_read_free);
    }
    if (!EnableFilters(reader.get())) {
        qWarning() << "Failed to add ALL Support.";
        problem_ = ReaderError(reader.get());
        return Reader(nullptr, archive_read_free);
    }
    if (archive_read_open_memory(reader.get(), bytes_.constData(), static_cast<size_t>(bytes_.size())) !=
        ARCHIVE_OK) {
        problem_ = ReaderError(reader.get());
        qWarning() << "Failed to open in-memory archive:" << qUtf8Printable(problem_);
        return Reader(nullptr, archive_read_free);
    }
    return reader;
}

QString ScoreArchive::LimitProblem(const QString& path, int64_t pageBytes, int64_t totalBytes, int pages)
{
    if (pages > kMaxPages)
        return QStringLiteral("it holds more than the %1 pages a score may have").arg(kMaxPages);
    if (pageBytes > kMaxPageBytes)
        return QStringLiteral("the page \"%1\" is larger than the %2 a page may have").arg(path, MiB(kMaxPageBytes));
    if (totalBytes > kMaxTotalBytes)
        return QStringLiteral("its pages hold more than the %1 a score may have in all").arg(MiB(kMaxTotalBytes));
    return {};
}

// Skipping an entry's data still unpacks it, but keeps none of it.
bool ScoreArchive::Survey_()
{
    int64_t total = 0;
    int pages = 0;
    archive_entry* entry = nullptr;
    while (archive_read_next_header(reader_.get(), &entry) == ARCHIVE_OK) {
        const QString path = EntryPath(entry);
        if (!IsPage(path))
            continue;
        const int64_t size = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0;
        total += size;
        problem_ = LimitProblem(path, size, total, ++pages);
        if (!problem_.isEmpty())
            return false;
    }
    // A damaged archive is read again for the pages before the damage.
    return true;
}

std::vector<ScoreArchive::Page> ScoreArchive::ReadPages()
{
    if (!reader_)
        return {};
    if (!Survey_()) {
        reader_.reset();
        return {};
    }
    reader_ = NewReader_();
    if (!reader_)
        return {};
    std::vector<Page> pages;
    int64_t total = 0;
    archive_entry* entry = nullptr;
    int header = ARCHIVE_OK;
    while ((header = archive_read_next_header(reader_.get(), &entry)) == ARCHIVE_OK) {
        const QString path = EntryPath(entry);
        if (!IsPage(path))
            continue;
        QByteArray page;
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        int status = ARCHIVE_OK;
        // The headers may not tell every size: the limits hold for what comes as well.
        while ((status = archive_read_data_block(reader_.get(), &block, &size, &offset)) == ARCHIVE_OK) {
            const int64_t end = offset + static_cast<int64_t>(size);
            problem_ = LimitProblem(path, end, total + end, static_cast<int>(pages.size()) + 1);
            if (!problem_.isEmpty()) {
                reader_.reset();
                return {};
            }
            page.append(static_cast<const char*>(block), static_cast<qsizetype>(size));
        }
        if (status != ARCHIVE_EOF) {
            problem_ = ReaderError(reader_.get());
            return pages;
        }
        total += page.size();
        pages.emplace_back(PageNumberFromName(path), std::move(page));
    }
    if (header != ARCHIVE_EOF)
        problem_ = ReaderError(reader_.get());
    return pages;
}

const QString& ScoreArchive::Problem() const
{
    return problem_;
}

int ScoreArchive::PageNumberFromName(const QString& name)
{
    static const QRegularExpression digitsBeforeExtension(QStringLiteral("(\\d+)(?=\\.\\w+$)"));
    const QRegularExpressionMatch match = digitsBeforeExtension.match(name);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace vell::qt
