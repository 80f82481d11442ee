/*
 * Holds the slot as a function-local static, which C++ initializes once even when first calls
 * coincide.
 */
#include "ActiveChangeLogSlot.h"

namespace vell_core_detail {

ActiveChangeLogSlot& GetActiveChangeLogSlot()
{
    static ActiveChangeLogSlot slot;
    return slot;
}

} // namespace vell_core_detail
