#pragma once

#include "vell_core/JsonError.h"

#include <string>

namespace vell_core_detail {

// A show-data file refused by the quick reader for a reason it names itself, as the read
// of the whole tree would: the read stops there, and the file is not read again.
class ShowDataRefusal : public vell::JsonError {
public:
    explicit ShowDataRefusal(const std::string& message);
};

} // namespace vell_core_detail
