/*
 * Turns a song's bar and beat records into a flat list of lines with positions and measured
 * labels, then decides at a given zoom scale which of them show. The constructor walks the bars
 * once, adding a line and measuring its label as it goes; after that only the flag bits change.
 * Thin rewrites those flags in list order, and Between narrows the list to a span by binary
 * search. Labels are not stored but read from the shared records on request, so the lines hold on
 * to the records for as long as they live.
 */
#include "controllers/bars/BarLines.h"

#include "controllers/bars/BarsBeatsEventSequence.h"

#include <QFontMetricsF>
#include <QString>
#include <QtMath>

#include <algorithm>
#include <array>

namespace vell::qt {

namespace {

// Label widths as a text item lays them out: labels are short numbers, so the advances
// of their characters are looked up instead of laying out a million strings.
class Advances {
public:
    explicit Advances(const QFont& font) : metrics_(font)
    {
        for (size_t c = 0; c < ascii_.size(); ++c)
            ascii_[c] = metrics_.horizontalAdvance(QChar(static_cast<char16_t>(c)));
    }

    double Of(const std::string& text) const
    {
        double width = 0.0;
        // The text is read byte by byte. A byte above 127 belongs to a UTF-8 character beyond
        // ASCII, so the partial sum is dropped and the whole text is measured instead.
        for (const unsigned char c : text) {
            if (c >= ascii_.size())
                return metrics_.horizontalAdvance(QString::fromStdString(text));
            width += ascii_[c];
        }
        return width;
    }

private:
    QFontMetricsF metrics_;
    std::array<double, 128> ascii_{};
};

} // namespace

BarLines::BarLines(std::shared_ptr<const BarsBeatsEventSequence> bars, uint32_t songLength, double ticksPerBaseUnit,
                   const QFont& labelFont)
    : bars_(std::move(bars))
{
    const Advances advances(labelFont);
    const auto add = [&](Kind kind, uint32_t tick, size_t record) {
        // The line goes into the list first because Label reads it back from there. With 25 ticks
        // to a unit, tick 960 gives 38.4 and the line stands at 38.
        Add_(kind, static_cast<int32_t>(tick / ticksPerBaseUnit), record);
        const double width = advances.Of(Label(lines_.size() - 1));
        lines_.back().labelWidth = static_cast<float>(width);
        widestLabel_ = std::max(widestLabel_, width);
    };
    if (bars_) {
        for (size_t b = 0; b < bars_->GetBarCount(); ++b) {
            const BarsBeatsEventSequence::BarRecords& bar = bars_->GetBarRecordsAt(b);
            // A pickup bar's key is the marker 0xFFFFFFFF, which can never pass the test against
            // the song length, so tick 0 takes its place.
            const uint32_t barTick = bar.pickup ? 0 : bar.key;
            if (barTick < songLength)
                add(bar.pickup ? Kind::Pickup : Kind::Bar, barTick, bar.first);
            for (size_t r = bar.first + 1; r < bar.first + bar.count; ++r) {
                const uint32_t tick = bars_->GetBeatTickOf(r);
                if (tick < songLength)
                    add(Kind::Beat, tick, r);
            }
        }
    }
    // Added even without bars, so a list built here is never empty and closes with the end line.
    // Record 0 is a filler: Label does not read it for this kind.
    add(Kind::End, songLength, 0);
}

void BarLines::Add_(Kind kind, int32_t basePos, size_t record)
{
    Line line;
    line.basePos = basePos;
    line.record = static_cast<uint32_t>(record);
    line.kind = kind;
    // Compares with the previous line, so it must run before the push. Once false it stays false:
    // positions 0, 40, 20 make Between return the whole list from then on.
    inOrder_ = inOrder_ && (lines_.empty() || lines_.back().basePos <= line.basePos);
    lines_.push_back(line);
}

std::string BarLines::Label(size_t i) const
{
    const Line& line = lines_[i];
    switch (line.kind) {
    case Kind::Bar:
        return bars_->GetSequence()[line.record].bar_number();
    case Kind::Pickup:
        return "Unk";
    case Kind::Beat:
        return std::to_string(bars_->GetSequence()[line.record].beat());
    case Kind::End:
        break;
    }
    return {};
}

void BarLines::Set_(size_t i, uint8_t flag, bool on)
{
    lines_[i].flags = on ? (lines_[i].flags | flag) : (lines_[i].flags & ~flag);
}

// One pass in order, keeping the last line that stayed; the beat labels of a bar are
// settled when the next bar line comes, which may yet push the bar's last beat out.
void BarLines::Thin(double scale)
{
    const bool beatsShow = scale >= kBeatThreshold;
    // The old shown state is set aside before the pass overwrites it; BarLinesItem::Rethinned
    // compares the two to find the lines to fade.
    for (Line& line : lines_)
        line.flags = (line.flags & ~kShownBefore) | ((line.flags & kShown) ? kShownBefore : 0);
    // A line is as wide as its label; positions and widths in whole pixels.
    const auto x = [this, scale](size_t i) { return qRound(lines_[i].basePos * scale); };
    // A bar label 12 pixels wide at x 100 ends at 100 + 12 + 3 + 1 = 116. The next bar line then
    // needs an x above 136, a beat line one above 120.
    const auto right = [this, &x](size_t i) { return x(i) + qRound(lines_[i].labelWidth + kLabelInset + 1.0); };
    const auto show = [this, beatsShow](size_t i) {
        Set_(i, kShown, IsBar(i) || beatsShow);
        Set_(i, kShowsLabel, true);
    };
    // True when a beat label went.
    const auto hide = [this, beatsShow](size_t i) {
        if (IsBar(i)) {
            Set_(i, kShown, false);
            return false;
        }
        Set_(i, kShowsLabel, false);
        Set_(i, kShown, beatsShow);
        return true;
    };

    constexpr size_t kNone = static_cast<size_t>(-1);
    size_t kept = kNone;
    size_t groupStart = 0;
    bool groupHidden = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (IsBar(i)) {
            for (size_t beat = groupStart; beat < i; ++beat)
                Set_(beat, kShowsLabel, !groupHidden);
            groupStart = i + 1;
            groupHidden = false;
        }
        bool beatLabelWent = false;
        if (kept == kNone) {
            show(i);
            kept = i;
        } else if (right(kept) + (IsBar(kept) && IsBar(i) ? kLabelGap : kLabelGap / 5) < x(i)) {
            show(i);
            kept = i;
        } else if (i + 1 == lines_.size() || (IsBar(i) && !IsBar(kept))) {
            // A bar line crowded by a kept bar line does not come here unless it is the last line;
            // it is hidden below. hide must run while kept still names the earlier line.
            show(i);
            beatLabelWent = hide(kept);
            kept = i;
        } else {
            beatLabelWent = hide(i);
        }
        groupHidden = groupHidden || beatLabelWent;
    }
}

std::pair<size_t, size_t> BarLines::Between(double firstBasePos, double lastBasePos) const
{
    if (!inOrder_)
        return {0, lines_.size()};
    // Both ends are inclusive: with lines at 0, 40, 80 and 120, the span 40 to 80 gives {1, 3}.
    // The second search starts at first, so a reversed span comes out empty.
    const auto first = std::lower_bound(lines_.begin(), lines_.end(), firstBasePos,
                                        [](const Line& line, double pos) { return line.basePos < pos; });
    const auto last = std::upper_bound(first, lines_.end(), lastBasePos,
                                       [](double pos, const Line& line) { return pos < line.basePos; });
    return {static_cast<size_t>(first - lines_.begin()), static_cast<size_t>(last - lines_.begin())};
}

} // namespace vell::qt
