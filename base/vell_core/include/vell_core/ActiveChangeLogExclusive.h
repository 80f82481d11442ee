#pragma once

#include "vell_core/ActiveChangeLogAccess.h"

#include <memory>

namespace CL {

// Exclusive (write) access to the active change log while held; the only access that
// may put another change log in the active one's place.
class ActiveChangeLogExclusive : public ActiveChangeLogAccess<ExclusiveChangeLogLock> {
public:
    using ActiveChangeLogAccess::ActiveChangeLogAccess;

    // Makes log the active change log in place of the one this access holds, and the
    // one Get gives from now on. The replaced instance lives on for whoever shares it
    // and must never be changed again, so that what they read stays as it was. Without
    // the access held, or with a null log, std::logic_error.
    void Replace(std::shared_ptr<ChangeLog> log);
};

} // namespace CL
