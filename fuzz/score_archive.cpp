// A show's score archive: a tar of page images, possibly compressed.
#include "musical_ui/ScoreArchive.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    vell::qt::ScoreArchive archive;
    if (archive.Open(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size))))
        archive.ReadPages();
    return 0;
}
