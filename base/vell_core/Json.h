#pragma once

// The one way into RapidJSON, for the JSON reader and writers of this library: std::string
// support on, and a failed internal check throws std::logic_error instead of aborting the
// process, so that a value read without checking its type first becomes an error, not a
// crash. Other libraries read JSON through vell::JsonDocument.
#include <stdexcept>

#define RAPIDJSON_HAS_STDSTRING 1
#define RAPIDJSON_ASSERT(condition)                                         \
    do {                                                                    \
        if (!(condition))                                                   \
            throw std::logic_error("unchecked JSON access: " #condition);   \
    } while (false)

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
