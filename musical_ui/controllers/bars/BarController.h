#pragma once

#include "qt_base/QmlController.h"

#include <string>

class QQuickItem;

namespace vell::qt {

// One bar or beat line of the timeline strip (TimeBar.qml), which it creates in the strip's
// bars region and owns. Beat lines are hidden while the strip is zoomed out below their
// threshold. GUI thread only.
class BarController : public QmlController {
    Q_OBJECT

public:
    // basePos in base units (25 ticks).
    BarController(const std::string& label, int basePos, bool isBar, double viewScale, QQmlApplicationEngine* engine,
                  QQuickItem* parent);

    // Nothing for the scale the line has. A beat line below its threshold is hidden, at
    // or above it shown: at once when immediate, else faded.
    void SetViewScale(double scale, bool immediate);
    // A beat line below its threshold never shows, however it is asked to.
    void Show(bool immediate);
    void Hide(bool immediate);
    void FadeIn();
    void FadeOut();
    bool IsBar() const { return isBar_; }
    void SetIsEndBar(bool isEndBar);
    void SetShowLabel(bool show);

private:
    bool BelowThreshold_() const { return !isBar_ && viewScale_ < threshold_; }

    double viewScale_ = 1.0;
    bool isBar_;
    double threshold_ = 1.0;
};

} // namespace vell::qt
