#pragma once

#include <QElapsedTimer>
#include <QFont>
#include <QQuickPaintedItem>
#include <QTimer>

#include <cstddef>
#include <memory>
#include <unordered_map>

namespace vell::qt {

class BarLines;

// Draws the bar and beat lines that lie in view, filling the item it is put in, which
// the timeline strip keeps over the visible part of its content (its x is the content's
// pixel at the item's left edge). Its cost follows the window's width, not the song's
// length. Each line is one pixel wide and full height, the end line with a second line
// 3 pixels wide 3 pixels after it; its label stands 3 pixels right of it, 10 from the top.
// Earlier lines lie above later ones. A line that appears or goes while in view fades its
// line in or out over 500 ms; its label shows until the line has gone. GUI thread only.
class BarLinesItem : public QQuickPaintedItem {
    Q_OBJECT

public:
    static constexpr int kFadeMs = 500;

    explicit BarLinesItem(QQuickItem* area);

    // The labels' font: the application's at 10 pixels.
    static QFont LabelFont();

    // Lines anew at the scale, shown as they stand.
    void SetLines(std::shared_ptr<const BarLines> lines, double scale);
    // The lines were thinned at the scale: those in view that changed fade.
    void Rethinned(double scale);
    // 0 to 1: the line's opacity now.
    double LineOpacity(size_t i) const;

    void paint(QPainter* painter) override;

private:
    struct Fade {
        double from = 0.0;
        bool in = true;
        qint64 start = 0;
    };

    void FollowArea_();
    double Left_() const;
    // The lines that may show in the item with its left edge at the content's pixel left.
    std::pair<size_t, size_t> InView_(double left) const;
    double FadeOpacity_(const Fade& fade) const;
    void EndFinishedFades_();

    std::shared_ptr<const BarLines> lines_;
    double scale_ = 1.0;
    QFont labelFont_;
    // Of the labels' text, from the item's top.
    double baseline_;
    std::unordered_map<size_t, Fade> fades_;
    QElapsedTimer clock_;
    QTimer frames_;
};

} // namespace vell::qt
