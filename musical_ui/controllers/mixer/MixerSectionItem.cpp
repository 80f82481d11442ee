/*
 * Keeps a section's texts and group flags and answers questions about its tracks. The setters only
 * store, so whoever calls them must have MixerModel announce the row. The group flags and the
 * state of the tracks are independent here: AllTracksMuted and AllTracksSoloed compute from the
 * rows and never change the flags.
 */
#include "controllers/mixer/MixerSectionItem.h"

#include "controllers/mixer/MixerTracksModel.h"

namespace vell::qt {

// The tracks model gets this section as parent, so Qt deletes it together with the section.
MixerSectionItem::MixerSectionItem(QObject* parent, const QString& name, const QString& tooltip)
    : QObject(parent)
    , name_(name)
    , tooltip_(tooltip)
    , tracksModel_(new MixerTracksModel(this))
{
}

QString MixerSectionItem::GetName() const
{
    return name_;
}

void MixerSectionItem::SetName(const QString& name)
{
    name_ = name;
}

QString MixerSectionItem::GetTooltip() const
{
    return tooltip_;
}

bool MixerSectionItem::GetIsMuted() const
{
    return isMuted_;
}

void MixerSectionItem::SetIsMuted(bool muted)
{
    isMuted_ = muted;
}

bool MixerSectionItem::GetIsSolo() const
{
    return isSolo_;
}

void MixerSectionItem::SetIsSolo(bool solo)
{
    isSolo_ = solo;
}

MixerTracksModel* MixerSectionItem::GetTracksModel() const
{
    return tracksModel_;
}

// Stops at the first unmuted track. With no rows the loop is skipped and the answer is true, so a
// caller that cares about empty sections must check TrackCount too.
bool MixerSectionItem::AllTracksMuted() const
{
    for (int row = 0; row < TrackCount(); ++row) {
        if (!tracksModel_->TrackAt(row).isMuted)
            return false;
    }
    return true;
}

bool MixerSectionItem::AllTracksSoloed() const
{
    for (int row = 0; row < TrackCount(); ++row) {
        if (!tracksModel_->TrackAt(row).isSoloed)
            return false;
    }
    return true;
}

bool MixerSectionItem::ContainsTrack(int trackId) const
{
    for (int row = 0; row < TrackCount(); ++row) {
        if (tracksModel_->TrackAt(row).trackId == trackId)
            return true;
    }
    return false;
}

int MixerSectionItem::TrackCount() const
{
    return tracksModel_ ? tracksModel_->rowCount() : 0;
}

} // namespace vell::qt
