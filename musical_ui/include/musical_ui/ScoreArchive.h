#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

struct archive;

namespace vell::qt {

// Reads the pages of a score archive held in memory: a tar of PNG images, possibly
// compressed. Entries whose names end in ".png" and do not begin with "." are pages; the
// rest is skipped unread. What it keeps is bounded per page, in total and in number: a
// few hundred kilobytes of compressed archive may unpack to gigabytes. Knows nothing of
// the view, so that it can be fed any bytes.
class ScoreArchive {
public:
    // Page number from the entry's name, and the entry's bytes.
    using Page = std::pair<int, QByteArray>;

    ScoreArchive();
    ~ScoreArchive();
    ScoreArchive(const ScoreArchive&) = delete;
    ScoreArchive& operator=(const ScoreArchive&) = delete;

    // Keeps the bytes and opens a reader on them; false, with a warning, when it cannot.
    bool Open(QByteArray bytes);
    // The pages in archive order. An archive that ends in an error keeps the pages read
    // until then. One beyond a limit below gives none: its entry headers are read first,
    // so that nothing is kept of it. Nothing before Open succeeded.
    std::vector<Page> ReadPages();
    // Why the archive could not be opened or read to its end, in the reader's words;
    // empty while nothing went wrong.
    const QString& Problem() const;

    // The digits before the last extension ("p12.png" is 12); 0 without.
    static int PageNumberFromName(const QString& name);

    // A show file may come from anywhere: what a score may hold.
    static constexpr int64_t kMaxPageBytes = int64_t{64} * 1024 * 1024;
    static constexpr int64_t kMaxTotalBytes = int64_t{512} * 1024 * 1024;
    static constexpr int kMaxPages = 500;

private:
    using Reader = std::unique_ptr<archive, int (*)(archive*)>;

    // A reader on bytes_, or null with problem_ set.
    Reader NewReader_();
    // The pages' headers against the limits; false, with problem_ naming the limit, when
    // the archive is beyond one.
    bool Survey_();
    // The problem, when the page of that name and size, or the pages so far, go beyond
    // a limit; empty otherwise.
    static QString LimitProblem(const QString& path, int64_t pageBytes, int64_t totalBytes, int pages);

    // The reader reads from these bytes: they live as long as it does.
    QByteArray bytes_;
    Reader reader_;
    QString problem_;
};

} // namespace vell::qt
