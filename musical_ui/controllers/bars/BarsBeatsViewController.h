#pragma once

#include <QObject>
#include <QPointer>

#include <cstddef>
#include <cstdint>
#include <memory>

class QQuickItem;

namespace vell::qt {

class BarLines;
class BarLinesItem;
class EditModel;

// Draws the current song's bar and beat lines in the timeline strip's bars region, with a
// double line at the song's end, and shades where no audio plays: before the song's
// start, after the audio's end, or (with audio fade) fading after the song's end. The
// lines are thinned so that labels never crowd each other at the current zoom (BarLines)
// and drawn by one item over the visible part of the strip (BarLinesItem), which it puts
// in the bars region's lines area. GUI thread only.
class BarsBeatsViewController : public QObject {
    Q_OBJECT

public:
    BarsBeatsViewController(QQuickItem* barsRegion, double ticksPerBaseUnit, EditModel* editModel,
                            bool audioFadeEnabled);
    ~BarsBeatsViewController() override;

    // Lines anew from the edit model's bars and beats; none before a song is loaded.
    void RebuildBars();
    // Nothing for the scale the lines have. Lines that come or go fade.
    void SetViewScale(double scale);
    // As last thinned.
    const BarLines& GetLines() const { return *lines_; }
    // 0 to 1: the line's opacity as drawn now.
    double LineOpacity(size_t i) const;

private:
    int BaseUnits_(double ticks) const;
    void SetAudioRegions_(uint32_t songLength);

    double viewScale_ = 1.0;
    QQuickItem* barsRegion_;
    QPointer<BarLinesItem> item_;
    EditModel* editModel_;
    double ticksPerBaseUnit_;
    bool audioFadeEnabled_;
    std::shared_ptr<BarLines> lines_;
};

} // namespace vell::qt
