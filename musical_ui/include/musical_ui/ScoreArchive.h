#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

struct archive;

namespace vell::qt {

// Reads the pages of a score archive: a tar of PNG images, possibly compressed, in a file
// or in memory. Entries whose names end in ".png" and do not begin with "." are pages; the
// rest is skipped unread. Nothing of a page is kept beyond the one asked for: a few hundred
// kilobytes of compressed archive may unpack to gigabytes. What a score may hold is bounded
// per page, in total and in number. Knows nothing of the view, so that it can be fed any
// bytes. Once listed, ReadPage may be called from any thread: each reading has its own
// reader.
class ScoreArchive {
public:
    // One page entry, as listed.
    struct Entry {
        QString path;
        // From the entry's name.
        int number = 0;
        // Which entry of the archive, counting every entry from 0.
        int place = 0;
        int64_t bytes = 0;
    };

    ScoreArchive();
    ~ScoreArchive();
    ScoreArchive(const ScoreArchive&) = delete;
    ScoreArchive& operator=(const ScoreArchive&) = delete;

    // Reads the archive from this file at each reading; false, with a warning, when no
    // reader opens on it.
    bool OpenFile(const QString& path);
    // Keeps the bytes and reads from them; false, with a warning, when no reader opens on
    // them.
    bool Open(QByteArray bytes);
    // The pages in archive order, each read through once, keeping none of it. An archive
    // that ends in an error keeps the pages before it. One beyond a limit below gives none:
    // an entry's size is checked before its data is unpacked. Nothing before an Open
    // succeeded.
    std::vector<Entry> ListPages();
    // The bytes of a listed page, read anew; empty, with why in problem, when they cannot be
    // read or are no longer the page listed.
    QByteArray ReadPage(const Entry& page, QString& problem) const;
    // Why the archive could not be opened or listed to its end, in the reader's words;
    // empty while nothing went wrong.
    const QString& Problem() const;

    // The digits before the last extension ("p12.png" is 12); 0 without.
    static int PageNumberFromName(const QString& name);

    // A show file may come from anywhere: what a score may hold. The total bounds the time
    // listing and reading take, not memory: a page is read only while it is decoded, and
    // only the pages in view are decoded, so a score near the total costs a few pages.
    static constexpr int64_t kMaxPageBytes = int64_t{64} * 1024 * 1024;
    static constexpr int64_t kMaxTotalBytes = int64_t{512} * 1024 * 1024;
    static constexpr int kMaxPages = 500;

private:
    using Reader = std::unique_ptr<archive, int (*)(archive*)>;

    // A reader on the file or the bytes, or null with problem set.
    Reader NewReader_(QString& problem) const;
    // The problem, when the page of that name and size, or the pages so far, go beyond
    // a limit; empty otherwise.
    static QString LimitProblem(const QString& path, int64_t pageBytes, int64_t totalBytes, int pages);

    QString path_;
    // Read from when there is no path.
    QByteArray bytes_;
    bool opened_ = false;
    QString problem_;
};

} // namespace vell::qt
