#pragma once

#include <cstdint>
#include <string>

namespace vell::osc {

// The type of one OSC argument, with its type-tag character.
enum class OscParamType : uint8_t {
    Unknown = 0,
    Int32 = 1,  // 'i'
    Float32 = 2, // 'f'
    String = 3, // 's'
    Blob = 4,   // 'b'
};

// 'i', 'f', 's', 'b' give their types, any other character Unknown.
OscParamType OscCharToType(char c);
// The tag character of Int32 to Blob; any other type throws std::runtime_error.
char OscTypeToChar(OscParamType type);

// One argument of a received OSC message. The conversions a concrete argument does not
// offer throw std::runtime_error.
class OscParam {
public:
    explicit OscParam(OscParamType paramType) : type(paramType) {}
    virtual ~OscParam() = default;
    OscParam(const OscParam&) = delete;
    OscParam& operator=(const OscParam&) = delete;

    virtual std::string AsString() const;
    virtual int32_t AsInt32() const;
    virtual float AsFloat32() const;

    const OscParamType type;
};

} // namespace vell::osc
