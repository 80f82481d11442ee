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

} // namespace

ScoreArchive::ScoreArchive() : reader_(nullptr, archive_read_free) {}

ScoreArchive::~ScoreArchive() = default;

bool ScoreArchive::Open(QByteArray bytes)
{
    bytes_ = std::move(bytes);
    problem_.clear();
    reader_.reset(archive_read_new());
    if (!reader_) {
        qWarning() << "Failed to add TAR Support.";
        problem_ = QStringLiteral("no archive reader");
        return false;
    }
    if (archive_read_support_format_tar(reader_.get()) != ARCHIVE_OK) {
        qWarning() << "Failed to add TAR Support.";
        problem_ = ReaderError(reader_.get());
        reader_.reset();
        return false;
    }
    if (!EnableFilters(reader_.get())) {
        qWarning() << "Failed to add ALL Support.";
        problem_ = ReaderError(reader_.get());
        reader_.reset();
        return false;
    }
    if (archive_read_open_memory(reader_.get(), bytes_.constData(), static_cast<size_t>(bytes_.size())) !=
        ARCHIVE_OK) {
        problem_ = ReaderError(reader_.get());
        qWarning() << "Failed to open in-memory archive:" << qUtf8Printable(problem_);
        reader_.reset();
        return false;
    }
    return true;
}

std::vector<ScoreArchive::Page> ScoreArchive::ReadPages()
{
    std::vector<Page> pages;
    if (!reader_)
        return pages;
    archive_entry* entry = nullptr;
    int header = ARCHIVE_OK;
    while ((header = archive_read_next_header(reader_.get(), &entry)) == ARCHIVE_OK) {
        const QString path = EntryPath(entry);
        if (!IsPage(path))
            continue;
        if (archive_entry_size_is_set(entry) && archive_entry_size(entry) > kMaxPageBytes) {
            qWarning() << "Skipped the score page" << path << "because it is larger than 64 MiB.";
            continue;
        }
        QByteArray page;
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        int status = ARCHIVE_OK;
        while ((status = archive_read_data_block(reader_.get(), &block, &size, &offset)) == ARCHIVE_OK) {
            if (offset + static_cast<la_int64_t>(size) > kMaxPageBytes)
                break;
            page.append(static_cast<const char*>(block), static_cast<qsizetype>(size));
        }
        if (status == ARCHIVE_OK) {
            qWarning() << "Skipped the score page" << path << "because it is larger than 64 MiB.";
            continue;
        }
        if (status != ARCHIVE_EOF) {
            problem_ = ReaderError(reader_.get());
            return pages;
        }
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
