/*
 * Lists and reads the page images of a tar archive, compressed or not, held in a file or in
 * memory. Opening just proves that a reader can be made. A listing or a page read then makes its
 * own reader and walks from the first entry, because the stream goes forward only. ListPages
 * unpacks the pages to measure them against the limits and notes each one's place and size;
 * ReadPage counts to that place and compares path and size with the note. OpenFile or Open must
 * have succeeded before ListPages gives pages.
 */
#include "musical_ui/ScoreArchive.h"

#include <QDebug>
#include <QFile>
#include <QRegularExpression>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>

namespace vell::qt {

namespace {

// The size of each read from a score file.
constexpr size_t kBlockBytes = 64 * 1024;

// The suffix is matched with case, and the dot is sought at the start of the whole path: ".a.png"
// and "./a.png" are left out, "x/.a.png" is a page.
bool IsPage(const QString& path)
{
    return path.endsWith(QLatin1String(".png")) && !path.startsWith(QLatin1Char('.'));
}

// Only filters that libarchive runs itself: ARCHIVE_WARN would mean an outside program.
bool EnableFilters(archive* reader)
{
    // The chain stops at the first filter that fails, so the error text read afterwards belongs to
    // that filter.
    return archive_read_support_filter_gzip(reader) == ARCHIVE_OK &&
           archive_read_support_filter_bzip2(reader) == ARCHIVE_OK &&
           archive_read_support_filter_xz(reader) == ARCHIVE_OK &&
           archive_read_support_filter_zstd(reader) == ARCHIVE_OK;
}

// The text belongs to the reader, so it is copied while the reader still lives.
QString ReaderError(archive* reader)
{
    const char* text = archive_error_string(reader);
    return text ? QString::fromUtf8(text) : QStringLiteral("unknown error");
}

QString EntryPath(archive_entry* entry)
{
    // The UTF-8 name is null when the stored name cannot be converted; the raw bytes are then
    // decoded instead. An entry without a name gives an empty path, which is not a page.
    const char* utf8 = archive_entry_pathname_utf8(entry);
    const char* path = utf8 ? utf8 : archive_entry_pathname(entry);
    return path ? QString::fromUtf8(path) : QString();
}

// Whole units, rounded down: 1572864 bytes read "1 MiB".
QString MiB(int64_t bytes)
{
    return QString::number(bytes / (1024 * 1024)) + QStringLiteral(" MiB");
}

const QString kChanged = QStringLiteral("the score file has changed since it was opened");

} // namespace

ScoreArchive::ScoreArchive() = default;

ScoreArchive::~ScoreArchive() = default;

// NewReader_ picks its source by whether path_ is empty, so each way of opening clears what the
// other one left. The trial reader is dropped at once.
bool ScoreArchive::OpenFile(const QString& path)
{
    path_ = path;
    bytes_.clear();
    problem_.clear();
    opened_ = NewReader_(problem_) != nullptr;
    return opened_;
}

bool ScoreArchive::Open(QByteArray bytes)
{
    path_.clear();
    bytes_ = std::move(bytes);
    problem_.clear();
    opened_ = NewReader_(problem_) != nullptr;
    return opened_;
}

// The reason for a failure goes to the caller's string rather than to problem_, so that the const
// ReadPage can use this too. A failure gives a null Reader.
ScoreArchive::Reader ScoreArchive::NewReader_(QString& problem) const
{
    Reader reader(archive_read_new(), archive_read_free);
    if (!reader) {
        qWarning() << "Failed to add TAR Support.";
        problem = QStringLiteral("no archive reader");
        return Reader(nullptr, archive_read_free);
    }
    if (archive_read_support_format_tar(reader.get()) != ARCHIVE_OK) {
        qWarning() << "Failed to add TAR Support.";
        problem = ReaderError(reader.get());
        return Reader(nullptr, archive_read_free);
    }
    if (!EnableFilters(reader.get())) {
        qWarning() << "Failed to add ALL Support.";
        problem = ReaderError(reader.get());
        return Reader(nullptr, archive_read_free);
    }
    // libarchive reads the memory in place, so bytes_ must not change while such a reader lives.
    const int opened = path_.isEmpty()
                           ? archive_read_open_memory(reader.get(), bytes_.constData(),
                                                      static_cast<size_t>(bytes_.size()))
                           : archive_read_open_filename(reader.get(), QFile::encodeName(path_).constData(),
                                                        kBlockBytes);
    if (opened != ARCHIVE_OK) {
        problem = ReaderError(reader.get());
        qWarning() << "Failed to open in-memory archive:" << qUtf8Printable(problem);
        return Reader(nullptr, archive_read_free);
    }
    return reader;
}

// An empty result means within the limits. The tests are strict, so a value equal to its limit
// still passes.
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

// A passed limit gives no pages at all, while damage in the archive gives the pages before it.
// Problem() tells the reason in both cases, so a list that is not empty may still be incomplete.
std::vector<ScoreArchive::Entry> ScoreArchive::ListPages()
{
    if (!opened_)
        return {};
    Reader reader = NewReader_(problem_);
    if (!reader)
        return {};
    std::vector<Entry> pages;
    int64_t total = 0;
    // Counts the entries that are not pages as well: for a folder followed by two pages, the pages
    // get places 1 and 2, and ReadPage can find them by counting headers.
    int place = -1;
    archive_entry* entry = nullptr;
    int header = ARCHIVE_OK;
    while ((header = archive_read_next_header(reader.get(), &entry)) == ARCHIVE_OK) {
        ++place;
        const QString path = EntryPath(entry);
        if (!IsPage(path))
            continue;
        const int count = static_cast<int>(pages.size()) + 1;
        // A declared size is tested before any of the page's data is unpacked; an unset one counts
        // as 0 until the data comes.
        const int64_t declared = archive_entry_size_is_set(entry) ? archive_entry_size(entry) : 0;
        problem_ = LimitProblem(path, declared, total + declared, count);
        if (!problem_.isEmpty())
            return {};
        // The header may not tell every size: the limits hold for what comes as well.
        int64_t end = 0;
        const void* block = nullptr;
        size_t size = 0;
        la_int64_t offset = 0;
        int status = ARCHIVE_OK;
        while ((status = archive_read_data_block(reader.get(), &block, &size, &offset)) == ARCHIVE_OK) {
            // The end of the furthest block, not the sum of the blocks, so that holes count: 10
            // bytes at offset 90 make 100.
            end = std::max<int64_t>(end, offset + static_cast<int64_t>(size));
            problem_ = LimitProblem(path, end, total + end, count);
            if (!problem_.isEmpty())
                return {};
        }
        if (status != ARCHIVE_EOF) {
            problem_ = ReaderError(reader.get());
            return pages;
        }
        // Added after the page is complete; until then total + end stands for the sum, and no page
        // is counted twice.
        total += end;
        pages.push_back(Entry{path, PageNumberFromName(path), place, end});
    }
    if (header != ARCHIVE_EOF)
        problem_ = ReaderError(reader.get());
    return pages;
}

// Skipping the entries before the page still unpacks them, but keeps none of them.
QByteArray ScoreArchive::ReadPage(const Entry& page, QString& problem) const
{
    Reader reader = NewReader_(problem);
    if (!reader)
        return {};
    archive_entry* entry = nullptr;
    // Place 2 takes three header reads, which leave entry at the wanted page.
    for (int place = 0; place <= page.place; ++place) {
        if (archive_read_next_header(reader.get(), &entry) != ARCHIVE_OK) {
            problem = ReaderError(reader.get());
            return {};
        }
    }
    // Another name at the same place means that the note from ListPages no longer fits the file.
    if (EntryPath(entry) != page.path) {
        problem = kChanged;
        return {};
    }
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(page.bytes));
    const void* block = nullptr;
    size_t size = 0;
    la_int64_t offset = 0;
    int status = ARCHIVE_OK;
    while ((status = archive_read_data_block(reader.get(), &block, &size, &offset)) == ARCHIVE_OK) {
        // Blocks must go forward and end within the measured size, and this is tested before
        // anything is appended: with 100 bytes held, a block at offset 90 is refused.
        if (offset < bytes.size() || offset + static_cast<int64_t>(size) > page.bytes) {
            problem = kChanged;
            return {};
        }
        // A sparse entry's holes are zeros.
        if (offset > bytes.size())
            bytes.append(static_cast<qsizetype>(offset - bytes.size()), '\0');
        bytes.append(static_cast<const char*>(block), static_cast<qsizetype>(size));
    }
    if (status != ARCHIVE_EOF) {
        problem = ReaderError(reader.get());
        return {};
    }
    // A page that ends too early has changed as well, even if each of its blocks was in range.
    if (bytes.size() != page.bytes) {
        problem = kChanged;
        return {};
    }
    return bytes;
}

const QString& ScoreArchive::Problem() const
{
    return problem_;
}

// Takes the digits right before the last extension: "part2/page-012.png" gives 12. A name without
// such digits gives 0, as does a number too large for an int.
int ScoreArchive::PageNumberFromName(const QString& name)
{
    static const QRegularExpression digitsBeforeExtension(QStringLiteral("(\\d+)(?=\\.\\w+$)"));
    const QRegularExpressionMatch match = digitsBeforeExtension.match(name);
    return match.hasMatch() ? match.captured(1).toInt() : 0;
}

} // namespace vell::qt
