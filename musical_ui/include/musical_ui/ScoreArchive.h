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
// rest is skipped unread. Knows nothing of the view, so that it can be fed any bytes.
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
    // until then. Nothing before Open succeeded.
    std::vector<Page> ReadPages();
    // Why the archive could not be opened or read to its end, in the reader's words;
    // empty while nothing went wrong.
    const QString& Problem() const;

    // The digits before the last extension ("p12.png" is 12); 0 without.
    static int PageNumberFromName(const QString& name);

    // An entry larger than this is skipped: a show file may come from anywhere.
    static constexpr int64_t kMaxPageBytes = int64_t{64} * 1024 * 1024;

private:
    // The reader reads from these bytes: they live as long as it does.
    QByteArray bytes_;
    std::unique_ptr<archive, int (*)(archive*)> reader_;
    QString problem_;
};

} // namespace vell::qt
