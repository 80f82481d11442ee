#include "controllers/bars/BarLinesItem.h"

#include "controllers/bars/BarLines.h"

#include <QColor>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace vell::qt {

namespace {

constexpr int kFrameMs = 16;
// The label's top; its baseline lies one ascent lower.
constexpr double kLabelTop = 10.0;
// The end line's second line: 3 pixels after the first, 3 pixels wide.
constexpr double kEndLineX = 3.0;
constexpr double kEndLineWidth = 3.0;

QColor Lighter(const char* colour, double factor)
{
    return QColor(colour).lighter(qRound(factor * 100.0));
}

} // namespace

QFont BarLinesItem::LabelFont()
{
    QFont font;
    font.setPixelSize(10);
    return font;
}

BarLinesItem::BarLinesItem(QQuickItem* area)
    : QQuickPaintedItem(area), labelFont_(LabelFont()), baseline_(kLabelTop + QFontMetricsF(labelFont_).ascent())
{
    clock_.start();
    frames_.setInterval(kFrameMs);
    connect(&frames_, &QTimer::timeout, this, [this] {
        EndFinishedFades_();
        update();
    });
    if (area) {
        connect(area, &QQuickItem::widthChanged, this, &BarLinesItem::FollowArea_);
        connect(area, &QQuickItem::heightChanged, this, &BarLinesItem::FollowArea_);
        connect(area, &QQuickItem::xChanged, this, [this] { update(); });
    }
    FollowArea_();
}

void BarLinesItem::FollowArea_()
{
    if (parentItem())
        setSize(parentItem()->size());
}

double BarLinesItem::Left_() const
{
    return parentItem() ? parentItem()->x() : 0.0;
}

void BarLinesItem::SetLines(std::shared_ptr<const BarLines> lines, double scale)
{
    lines_ = std::move(lines);
    scale_ = scale;
    fades_.clear();
    frames_.stop();
    update();
}

// The strip keeps its first visible position as it zooms, but moves there only after the
// lines are thinned: the lines that fade are those that will be in view from there.
void BarLinesItem::Rethinned(double scale)
{
    const double firstShown = scale_ > 0.0 ? Left_() / scale_ : 0.0;
    scale_ = scale;
    if (!lines_)
        return;
    const qint64 now = clock_.elapsed();
    const auto [first, last] = InView_(firstShown * scale);
    for (size_t i = first; i < last; ++i) {
        if (lines_->Shown(i) == lines_->ShownBefore(i))
            continue;
        const auto running = fades_.find(i);
        const double from =
            running != fades_.end() ? FadeOpacity_(running->second) : (lines_->ShownBefore(i) ? 1.0 : 0.0);
        fades_[i] = Fade{from, lines_->Shown(i), now};
    }
    if (!fades_.empty())
        frames_.start();
    update();
}

double BarLinesItem::LineOpacity(size_t i) const
{
    const auto fade = fades_.find(i);
    if (fade != fades_.end())
        return FadeOpacity_(fade->second);
    return lines_ && lines_->Shown(i) ? 1.0 : 0.0;
}

double BarLinesItem::FadeOpacity_(const Fade& fade) const
{
    const double done = std::min(1.0, double(clock_.elapsed() - fade.start) / kFadeMs);
    return fade.from + ((fade.in ? 1.0 : 0.0) - fade.from) * done;
}

void BarLinesItem::EndFinishedFades_()
{
    const qint64 now = clock_.elapsed();
    for (auto fade = fades_.begin(); fade != fades_.end();)
        fade = now - fade->second.start >= kFadeMs ? fades_.erase(fade) : std::next(fade);
    if (fades_.empty())
        frames_.stop();
}

// Lines left of the view may still reach into it with their label or double line.
std::pair<size_t, size_t> BarLinesItem::InView_(double left) const
{
    if (!lines_ || scale_ <= 0.0)
        return {0, 0};
    const double reach = lines_->WidestLabel() + BarLines::kLabelInset + kEndLineX + kEndLineWidth + 1.0;
    return lines_->Between(std::floor((left - reach) / scale_), std::ceil((left + width()) / scale_));
}

void BarLinesItem::paint(QPainter* painter)
{
    if (!lines_)
        return;
    const double left = Left_();
    const double height = this->height();
    // Made once: the item paints at every step of a scroll.
    static const QColor barColour = Lighter("#282828", 2.0);
    static const QColor beatColour = Lighter("#282828", 1.3);
    static const QColor barLabelColour(Qt::white);
    static const QColor beatLabelColour = Lighter("#282828", 1.6);
    painter->setFont(labelFont_);
    const auto [first, last] = InView_(left);
    // Later lines first, so that earlier ones lie above them.
    for (size_t i = last; i-- > first;) {
        const auto fade = fades_.find(i);
        if (fade == fades_.end() && !lines_->Shown(i))
            continue;
        const double x = lines_->BasePos(i) * scale_ - left;
        const bool bar = lines_->IsBar(i);
        QColor line = bar ? barColour : beatColour;
        if (fade != fades_.end())
            line.setAlphaF(static_cast<float>(FadeOpacity_(fade->second)));
        painter->fillRect(QRectF(x, 0.0, 1.0, height), line);
        if (lines_->IsEnd(i))
            painter->fillRect(QRectF(x + kEndLineX, 0.0, kEndLineWidth, height), barColour);
        if (lines_->ShowsLabel(i)) {
            painter->setPen(bar ? barLabelColour : beatLabelColour);
            painter->drawText(QPointF(x + BarLines::kLabelInset, baseline_), QString::fromStdString(lines_->Label(i)));
        }
    }
}

} // namespace vell::qt
