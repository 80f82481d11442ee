// The token-based client's replies: a page of listed files and a page of secure links.
#include "vell_networking/FileListResult.h"
#include "vell_networking/SecureLinksResult.h"

#include <QByteArray>

#include <cstddef>
#include <cstdint>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray body(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // A reply that is a JSON array is refused with std::runtime_error, which callers expect.
    try {
        vell::networking::FileListResult().Response(body);
    } catch (const std::runtime_error&) {
    }
    try {
        vell::networking::SecureLinksResult().Response(body);
    } catch (const std::runtime_error&) {
    }
    return 0;
}
