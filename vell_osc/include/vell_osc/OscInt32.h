#pragma once

#include "vell_osc/OscParam.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vell::osc {

class OscInt32 : public OscParam {
public:
    // Reads the argument from the left bytes at data; consumed becomes 4.
    OscInt32(const uint8_t* data, std::size_t left, std::size_t& consumed);

    std::string AsString() const override;
    int32_t AsInt32() const override;
    float AsFloat32() const override;

private:
    int32_t value_;
};

} // namespace vell::osc
