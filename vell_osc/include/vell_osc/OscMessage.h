#pragma once

#include "vell_osc/OscParam.h"

#include <memory>
#include <string>
#include <vector>

namespace vell::osc {

// One received message: its address and its arguments in wire order.
struct OscMessage {
    std::string address;
    std::vector<std::unique_ptr<OscParam>> arguments;
};

} // namespace vell::osc
