#pragma once

#include "vell_osc/OscParam.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vell::osc {

// The bits are taken as they stand: the value may be NaN or infinite.
class OscFloat32 : public OscParam {
public:
    // Reads the argument from the left bytes at data; consumed becomes 4.
    OscFloat32(const uint8_t* data, std::size_t left, std::size_t& consumed);

    // Fixed notation with six decimals, whatever the process's locale: 0.25 gives 0.250000.
    std::string AsString() const override;
    float AsFloat32() const override;

private:
    float value_;
};

} // namespace vell::osc
