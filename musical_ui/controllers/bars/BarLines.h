#pragma once

#include <QFont>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vell::qt {

class BarsBeatsEventSequence;

// The bar and beat lines of one song, in drawing order, and which of them show at a
// scale. Per bar of the index: its bar line, then a beat line for each of its beats from
// the second one on (the first one is the bar line itself), each only before the song's
// end; last the end line, a double bar at the song's length. A line stands at its tick in
// base units (25 ticks), truncated; its label is the bar number, the beat number or,
// at the end, nothing.
// Thinning keeps labels from crowding each other: lines are placed in order, each against
// the last one kept, as wide as their label (3 pixels in, 1 pixel after); bar labels keep
// 20 pixels apart, others 4. A crowded line goes, except that the end line, and a bar line
// after a beat line, push the earlier one out instead. A bar that loses a beat label
// loses all of them. Beat lines show only at or above the natural scale (1.0); below it
// they go whole, labels with them, while a crowded beat line keeps its bare line above it.
// Sixteen bytes a line, whatever the window shows. GUI thread only.
class BarLines {
public:
    static constexpr int kLabelGap = 20;
    static constexpr double kBeatThreshold = 1.0;
    // The label's left inset and the pixel after it.
    static constexpr int kLabelInset = 3;

    BarLines() = default;
    // labelFont measures the labels.
    BarLines(std::shared_ptr<const BarsBeatsEventSequence> bars, uint32_t songLength, double ticksPerBaseUnit,
             const QFont& labelFont);

    size_t Count() const { return lines_.size(); }
    int BasePos(size_t i) const { return lines_[i].basePos; }
    // Bar lines and the end line.
    bool IsBar(size_t i) const { return lines_[i].kind != Kind::Beat; }
    bool IsEnd(size_t i) const { return lines_[i].kind == Kind::End; }
    std::string Label(size_t i) const;
    // The widest label, for what may reach into view from the left.
    double WidestLabel() const { return widestLabel_; }

    // Places every line at the scale.
    void Thin(double scale);
    // As placed by the last Thin: the line shows; its label shows while the line does.
    bool Shown(size_t i) const { return (lines_[i].flags & kShown) != 0; }
    bool ShowsLabel(size_t i) const { return (lines_[i].flags & kShowsLabel) != 0; }
    // Whether the line showed before the last Thin (a line that changes is faded).
    bool ShownBefore(size_t i) const { return (lines_[i].flags & kShownBefore) != 0; }

    // The lines that may lie between the base positions, as [first, last) in drawing order;
    // all of them where the lines do not stand in the order of their positions.
    std::pair<size_t, size_t> Between(double firstBasePos, double lastBasePos) const;

private:
    enum class Kind : uint8_t { Bar, Pickup, Beat, End };
    static constexpr uint8_t kShown = 1;
    static constexpr uint8_t kShowsLabel = 2;
    static constexpr uint8_t kShownBefore = 4;

    struct Line {
        int32_t basePos = 0;
        uint32_t record = 0;
        float labelWidth = 0.0f;
        Kind kind = Kind::Bar;
        uint8_t flags = kShown | kShowsLabel;
    };

    // A line with no label width yet.
    void Add_(Kind kind, int32_t basePos, size_t record);
    void Set_(size_t i, uint8_t flag, bool on);

    std::shared_ptr<const BarsBeatsEventSequence> bars_;
    std::vector<Line> lines_;
    double widestLabel_ = 0.0;
    bool inOrder_ = true;
};

} // namespace vell::qt
