#pragma once

// The one way into RapidJSON in this library: std::string support on, and a failed
// internal check throws std::logic_error instead of aborting, so that a value read
// without checking its type first becomes an error, not a crash.
#include <stdexcept>

#define RAPIDJSON_HAS_STDSTRING 1
#define RAPIDJSON_ASSERT(condition)                                       \
    do {                                                                  \
        if (!(condition))                                                 \
            throw std::logic_error("unchecked JSON access: " #condition); \
    } while (false)

#include <rapidjson/document.h>
