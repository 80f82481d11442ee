/*
 * Read accessors that return the item's two stored strings by value.
 */
#include "musical_ui/controllers/DualRoleItem.h"

QString DualRoleItem::first() const
{
    return first_;
}

QString DualRoleItem::second() const
{
    return second_;
}
