/*
 * Turns a dialog's type number into its QML name; numbers other than 0 and 1, negatives included,
 * become info.
 */
#include "vell_ui/DialogType.h"

namespace vell::qt {

QString DialogTypeName(int type)
{
    switch (type) {
    case 0:
        return QStringLiteral("error");
    case 1:
        return QStringLiteral("warning");
    default:
        return QStringLiteral("info");
    }
}

} // namespace vell::qt
