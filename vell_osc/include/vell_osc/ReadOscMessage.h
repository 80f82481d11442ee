#pragma once

#include "vell_osc/OscMessage.h"
#include "vell_osc/OscParam.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace vell::osc {

// Reading OSC 1.0 messages (no bundles) with int32, float32 and string arguments. Each
// function throws std::runtime_error for malformed bytes and returns nothing partial;
// consumed is set to the bytes read. Nothing is read beyond the given count.

// One datagram of size bytes. Without a type-tag string after the address the message
// has no arguments; bytes after the message are ignored.
OscMessage ReadOscMessage(const uint8_t* data, std::size_t size, std::size_t& consumed);
// One argument of the type from the left bytes at data.
std::unique_ptr<OscParam> MakeOscParam(OscParamType type, const uint8_t* data, std::size_t left,
                                       std::size_t& consumed);
// The types of a type-tag string: one for each character after the leading comma.
std::vector<OscParamType> ParseTypeTags(const std::string& tags);
// The arguments of those types, in order, from the left bytes at data.
std::vector<std::unique_ptr<OscParam>> ReadOscArguments(const std::vector<OscParamType>& types,
                                                        const uint8_t* data, std::size_t left,
                                                        std::size_t& consumed);

} // namespace vell::osc
