#pragma once

#include <QObject>

#include <memory>
#include <vector>

class QQmlApplicationEngine;
class QQuickItem;

namespace vell::qt {

class BarController;
class EditModel;

// Draws the current song's bar and beat lines in the timeline strip's bars region, with a
// double line at the song's end, and shades where no audio plays: before the song's
// start, after the audio's end, or (with audio fade) fading after the song's end. It thins
// the lines so that labels never crowd each other at the current zoom: bar labels keep 20
// pixels apart, other labels 4; a bar whose beat label had to go loses all its beat
// labels. GUI thread only.
class BarsBeatsViewController : public QObject {
    Q_OBJECT

public:
    BarsBeatsViewController(QQuickItem* barsRegion, double ticksPerBaseUnit, QQmlApplicationEngine* engine,
                            EditModel* editModel, bool audioFadeEnabled);
    ~BarsBeatsViewController() override;

    // Lines anew from the edit model's bars and beats; none before a song is loaded.
    void RebuildBars();
    // Nothing for the scale the lines have.
    void SetViewScale(double scale, bool immediate);
    // In creation order: per bar its bar line and then its beat lines, the end line last.
    const std::vector<std::unique_ptr<BarController>>& GetLines() const { return lines_; }

private:
    int BaseUnits_(double ticks) const;
    void SetAudioRegions_(uint32_t songLength, int belowLines);
    void UpdateLabelVisibility_(bool immediate);

    double viewScale_ = 1.0;
    QQmlApplicationEngine* engine_;
    QQuickItem* barsRegion_;
    QQuickItem* fadeBox_;
    EditModel* editModel_;
    double ticksPerBaseUnit_;
    int labelGap_ = 20;
    bool audioFadeEnabled_;
    std::vector<std::unique_ptr<BarController>> lines_;
};

} // namespace vell::qt
