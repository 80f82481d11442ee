/*
 * A plain data holder; the constructor only sets the parent.
 */
#include "controllers/mixer/MixerTrackItem.h"

namespace vell::qt {

MixerTrackItem::MixerTrackItem(QObject* parent)
    : QObject(parent)
{
}

} // namespace vell::qt
