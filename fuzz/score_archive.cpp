// A show's score archive: a tar of page images, possibly compressed. Each listed page is
// read again, as the page provider reads it when the page shows.
#include "musical_ui/ScoreArchive.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vell::qt::ScoreArchive archive;
    if (!archive.Open(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))))
        return 0;
    for (const vell::qt::ScoreArchive::Entry& page : archive.ListPages()) {
        QString problem;
        archive.ReadPage(page, problem);
    }
    return 0;
}
