/*
 * Keeps the bar lines and audio regions of the timeline strip in step with the current song and
 * the zoom. RebuildBars makes a new set of lines from the edit model, thins it and hands it to the
 * drawing item; SetViewScale thins the same set again and tells the item. Controller and item
 * share one BarLines object, which the controller changes and the item only reads, so the lines
 * must be thinned before the item is called.
 */
#include "controllers/bars/BarsBeatsViewController.h"

#include "musical_ui/ShowManager.h"
#include "controllers/bars/BarLines.h"
#include "controllers/bars/BarLinesItem.h"
#include "controllers/bars/BarsBeatsEventSequence.h"
#include "controllers/editing/EditModel.h"
#include "controllers/timeline/TimeLineQml.h"

#include "player_core/Interface.h"

#include <QQuickItem>
#include <QVariant>

namespace vell::qt {

namespace view = time_line;

BarsBeatsViewController::BarsBeatsViewController(QQuickItem* barsRegion, double ticksPerBaseUnit,
                                                 EditModel* editModel, bool audioFadeEnabled)
    : barsRegion_(barsRegion), editModel_(editModel), ticksPerBaseUnit_(ticksPerBaseUnit),
      audioFadeEnabled_(audioFadeEnabled), lines_(std::make_shared<BarLines>())
{
    // Without the strip or its area no item is made; the lines are still built and thinned, and
    // LineOpacity answers from them.
    if (QQuickItem* area = barsRegion ? barsRegion->findChild<QQuickItem*>(view::kBarLinesArea) : nullptr)
        item_ = new BarLinesItem(area);
}

// The item goes with the strip when the strip goes first.
BarsBeatsViewController::~BarsBeatsViewController()
{
    delete item_.data();
}

void BarsBeatsViewController::RebuildBars()
{
    const std::shared_ptr<BarsBeatsEventSequence> bars = editModel_->barsBeats;
    if (!bars || editModel_->currentSongNumber.empty()) {
        lines_ = std::make_shared<BarLines>();
    } else {
        const uint32_t length = editModel_->showManager->GetSongLength(editModel_->currentSongNumber);
        // Measured in the font the item paints with, so the room reserved for a label matches its
        // text.
        lines_ = std::make_shared<BarLines>(bars, length, ticksPerBaseUnit_, BarLinesItem::LabelFont());
        lines_->Thin(viewScale_);
        SetAudioRegions_(length);
    }
    // Replaces the item's lines and drops running fades, whose indices refer to the old list.
    if (item_)
        item_->SetLines(lines_, viewScale_);
}

void BarsBeatsViewController::SetViewScale(double scale)
{
    if (scale == viewScale_)
        return;
    viewScale_ = scale;
    // The item already holds this object, so it sees the new flags at once and needs only the
    // scale.
    lines_->Thin(scale);
    if (item_)
        item_->Rethinned(scale);
}

double BarsBeatsViewController::LineOpacity(size_t i) const
{
    if (item_)
        return item_->LineOpacity(i);
    return lines_->Shown(i) ? 1.0 : 0.0;
}

int BarsBeatsViewController::BaseUnits_(double ticks) const
{
    // The cast cuts toward zero: at 25 ticks to a unit, 130 gives 5 and -130 gives -5.
    return static_cast<int>(ticks / ticksPerBaseUnit_);
}

// The out box reaches from the audio's end to the song's; when the audio runs on past
// the song, its width is negative and nothing is drawn, unless the product fades it.
void BarsBeatsViewController::SetAudioRegions_(uint32_t songLength)
{
    const uint32_t audioEnd = editModel_->GetSongAudioEndTick();
    int64_t fadeWidth = 0;
    int64_t fadePos = 0;
    int64_t outWidth = 0;
    int64_t outPos = 0;
    // With the song ending at 9000 and the audio at 10000, fading gives a region 1000 ticks wide
    // at 9000, or 40 units at 360.
    if (audioEnd >= songLength && audioFadeEnabled_) {
        fadeWidth = int64_t(audioEnd) - songLength;
        fadePos = songLength;
    } else {
        // The unsigned difference wraps when the audio is longer, and the cast turns it back into
        // a negative number: 9000 - 10000 becomes -1000.
        outWidth = static_cast<int32_t>(songLength - audioEnd);
        outPos = audioEnd;
    }
    const uint32_t startTick = editModel_->showManager->GetInterface()->GetCurrentStartTickIndex();
    if (!barsRegion_)
        return;
    // The pair not chosen above is written as zeros, which clears what an earlier song left there.
    barsRegion_->setProperty(view::kAudioFadeRegionWidth, BaseUnits_(double(fadeWidth)));
    barsRegion_->setProperty(view::kAudioFadeRegionPos, BaseUnits_(double(fadePos)));
    barsRegion_->setProperty(view::kAudioOutRegionWidth, BaseUnits_(double(outWidth)));
    barsRegion_->setProperty(view::kAudioOutRegionPos, BaseUnits_(double(outPos)));
    barsRegion_->setProperty(view::kAudioInRegionWidth, BaseUnits_(startTick));
    barsRegion_->setProperty(view::kAudioInRegionPos, 0);
}

} // namespace vell::qt
