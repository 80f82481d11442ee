/*
 * Composes the row's two texts from the current fields on each call.
 */
#include "controllers/osc/NetworkItem.h"

namespace vell {

QString NetworkItem::first() const
{
    return name;
}

QString NetworkItem::second() const
{
    return QStringLiteral("%1:%2, %3").arg(ipAddress).arg(port).arg(mode.toUpper());
}

} // namespace vell
