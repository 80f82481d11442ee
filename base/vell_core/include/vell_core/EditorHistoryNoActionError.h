#pragma once

#include <stdexcept>

namespace CL {

// Asked for the codes of the last change, an editor that has made none throws this.
class EditorHistoryNoActionError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

} // namespace CL
