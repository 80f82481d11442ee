/*
 * Hands the parent to QObject, which deletes the item with it.
 */
#include "musical_ui/controllers/MixerTrackItem.h"

namespace vell::qt {

MixerTrackItem::MixerTrackItem(QObject* parent)
    : QObject(parent)
{
}

} // namespace vell::qt
