/*
 * Returns the stored texts, the default for items that do not compose their own.
 */
#include "controllers/lists/DualRoleItem.h"

QString DualRoleItem::first() const
{
    return first_;
}

QString DualRoleItem::second() const
{
    return second_;
}
