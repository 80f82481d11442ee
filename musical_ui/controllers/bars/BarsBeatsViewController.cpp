#include "controllers/bars/BarsBeatsViewController.h"

#include "musical_ui/ShowManager.h"
#include "controllers/bars/BarController.h"
#include "controllers/bars/BarsBeatsEventSequence.h"
#include "controllers/editing/EditModel.h"
#include "controllers/timeline/TimeLineQml.h"

#include "player_core/Interface.h"

#include <QQuickItem>
#include <QVariant>

namespace vell::qt {

namespace view = time_line;

BarsBeatsViewController::BarsBeatsViewController(QQuickItem* barsRegion, double ticksPerBaseUnit,
                                                 QQmlApplicationEngine* engine, EditModel* editModel,
                                                 bool audioFadeEnabled)
    : engine_(engine), barsRegion_(barsRegion),
      fadeBox_(barsRegion ? barsRegion->property(view::kAudioFadeBoxControl).value<QQuickItem*>() : nullptr),
      editModel_(editModel), ticksPerBaseUnit_(ticksPerBaseUnit), audioFadeEnabled_(audioFadeEnabled)
{
}

BarsBeatsViewController::~BarsBeatsViewController() = default;

void BarsBeatsViewController::RebuildBars()
{
    lines_.clear();
    const std::shared_ptr<BarsBeatsEventSequence> bars = editModel_->barsBeats;
    if (!bars || editModel_->currentSongNumber.empty())
        return;
    const uint32_t length = editModel_->showManager->GetSongLength(editModel_->currentSongNumber);
    int z = 0;
    auto addLine = [this, &z](const std::string& label, uint32_t tick, bool isBar) {
        lines_.push_back(
            std::make_unique<BarController>(label, BaseUnits_(tick), isBar, viewScale_, engine_, barsRegion_));
        lines_.back()->SetZ(z);
    };
    for (size_t i = 0; i < bars->GetBarCount(); ++i) {
        const BarsBeatsEventSequence::Bar bar = bars->GetBarAt(i);
        if (bar.GetTick() < length) {
            addLine(bar.GetBarNumber(), bar.GetTick(), true);
            --z;
        }
        // The first beat is the bar line itself.
        for (size_t beat = 1; beat < bar.GetBeatCount(); ++beat) {
            const std::string name = bar.GetBeatName(beat);
            const uint32_t tick = bar.GetBeatTick(name);
            if (tick < length) {
                addLine(name, tick, false);
                --z;
            }
        }
    }
    addLine("", length, true);
    lines_.back()->SetIsEndBar(true);
    SetAudioRegions_(length, z - 1);
    UpdateLabelVisibility_(true);
}

void BarsBeatsViewController::SetViewScale(double scale, bool immediate)
{
    if (scale == viewScale_)
        return;
    viewScale_ = scale;
    for (const auto& line : lines_)
        line->SetViewScale(scale, immediate);
    UpdateLabelVisibility_(immediate);
}

int BarsBeatsViewController::BaseUnits_(double ticks) const
{
    return static_cast<int>(ticks / ticksPerBaseUnit_);
}

// The out box reaches from the audio's end to the song's; when the audio runs on past
// the song, its width is negative and nothing is drawn, unless the product fades it.
void BarsBeatsViewController::SetAudioRegions_(uint32_t songLength, int belowLines)
{
    const uint32_t audioEnd = editModel_->GetSongAudioEndTick();
    int64_t fadeWidth = 0;
    int64_t fadePos = 0;
    int64_t outWidth = 0;
    int64_t outPos = 0;
    if (audioEnd >= songLength && audioFadeEnabled_) {
        fadeWidth = int64_t(audioEnd) - songLength;
        fadePos = songLength;
    } else {
        outWidth = static_cast<int32_t>(songLength - audioEnd);
        outPos = audioEnd;
    }
    const uint32_t startTick = editModel_->showManager->GetInterface()->GetCurrentStartTickIndex();
    if (!barsRegion_)
        return;
    barsRegion_->setProperty(view::kAudioFadeRegionWidth, BaseUnits_(double(fadeWidth)));
    barsRegion_->setProperty(view::kAudioFadeRegionPos, BaseUnits_(double(fadePos)));
    barsRegion_->setProperty(view::kAudioOutRegionWidth, BaseUnits_(double(outWidth)));
    barsRegion_->setProperty(view::kAudioOutRegionPos, BaseUnits_(double(outPos)));
    barsRegion_->setProperty(view::kAudioInRegionWidth, BaseUnits_(startTick));
    barsRegion_->setProperty(view::kAudioInRegionPos, 0);
    if (fadeBox_)
        fadeBox_->setZ(belowLines);
}

// One pass over the lines in order, keeping the last line that stayed: a line that
// would crowd it goes, except that the end line, and a bar line after a beat line,
// push the earlier one out instead. The beat labels of a bar show only when all of them
// fit.
void BarsBeatsViewController::UpdateLabelVisibility_(bool immediate)
{
    BarController* kept = nullptr;
    bool groupHidden = false;
    std::vector<BarController*> pending;

    // Places the line; true when a beat label had to go.
    auto apply = [this, immediate](BarController* line, bool shown) {
        if (shown) {
            line->SetShowLabel(true);
            line->Show(immediate);
            return false;
        }
        if (line->IsBar()) {
            line->Hide(immediate);
            return false;
        }
        line->SetShowLabel(false);
        if (viewScale_ >= 1.0)
            line->Show(immediate);
        else
            line->Hide(immediate);
        return true;
    };
    auto place = [this, &kept, &apply](BarController* line, bool last) {
        if (!kept) {
            kept = line;
            return apply(line, true);
        }
        const int gap = kept->IsBar() && line->IsBar() ? labelGap_ : labelGap_ / 5;
        if (kept->GetRightEdge() + gap < line->GetX()) {
            kept = line;
            return apply(line, true);
        }
        if (last || (line->IsBar() && !kept->IsBar())) {
            BarController* pushedOut = kept;
            kept = line;
            apply(line, true);
            return apply(pushedOut, false);
        }
        return apply(line, false);
    };

    for (size_t i = 0; i < lines_.size(); ++i) {
        BarController* line = lines_[i].get();
        if (line->IsBar()) {
            for (BarController* beat : pending)
                beat->SetShowLabel(!groupHidden);
            pending.clear();
            groupHidden = false;
        } else {
            pending.push_back(line);
        }
        if (place(line, i + 1 == lines_.size()))
            groupHidden = true;
    }
}

} // namespace vell::qt
