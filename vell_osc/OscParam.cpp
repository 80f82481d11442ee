/*
 * Maps type-tag characters to argument types and back, and supplies the throwing conversions that
 * a concrete argument inherits unless it overrides them.
 */
#include "vell_osc/OscParam.h"

#include <stdexcept>

namespace vell::osc {

OscParamType OscCharToType(char c)
{
    switch (c) {
    case 'i':
        return OscParamType::Int32;
    case 'f':
        return OscParamType::Float32;
    case 's':
        return OscParamType::String;
    case 'b':
        return OscParamType::Blob;
    default:
        // Does not throw: the tag is carried on as Unknown, and MakeOscParam refuses it once its
        // argument is to be read.
        return OscParamType::Unknown;
    }
}

char OscTypeToChar(OscParamType type)
{
    switch (type) {
    case OscParamType::Int32:
        return 'i';
    case OscParamType::Float32:
        return 'f';
    case OscParamType::String:
        return 's';
    case OscParamType::Blob:
        return 'b';
    default:
        throw std::runtime_error("Unknown OSC Param Type has no character representation.");
    }
}

std::string OscParam::AsString() const
{
    throw std::runtime_error("Parameter does not convert to string.");
}

// OscFloat32 and OscString keep this version, so neither 2.0 nor the text "2" can be taken as an
// int32.
int32_t OscParam::AsInt32() const
{
    throw std::runtime_error("Parameter does not convert to int32.");
}

float OscParam::AsFloat32() const
{
    throw std::runtime_error("Parameter does not convert to float32.");
}

} // namespace vell::osc
