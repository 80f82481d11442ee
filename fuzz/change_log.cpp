// A show's change log, read as its file is read.
#include "vell_core/CheckChangeLogText.h"

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    try {
        vell::CheckChangeLogText(std::string(reinterpret_cast<const char*>(data), size), "Fuzz-1.0.logdata");
    } catch (const std::runtime_error&) {
    }
    return 0;
}
