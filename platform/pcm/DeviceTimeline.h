#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace pcm {

// When a device has room for each period, filtered: the straight line that
// fits the times the room appeared, period after period, best (least
// squares, over the last half minute). The line's slope is the device's own
// period on the system's clock, so the times follow a card a little fast or
// slow without lagging behind it, while the jitter of single wake-ups and of
// the device's reports averages away and a time seen far too late counts little.
class DeviceTimeline {
public:
    DeviceTimeline(uint32_t rate, uint32_t periodFrames);

    // Forgets the device's past: the next Observe starts the line afresh.
    void Restart();
    // The room for the next period appeared at roomTime (nanoseconds). One call per period.
    void Observe(int64_t roomTime);
    // The room for the next period appeared unseen: the line goes on at its slope.
    void Skip();
    bool Started() const { return observed_ > 0; }
    // The times observed since the line started.
    int64_t Observed() const { return observed_; }
    // The line's time of the last observed period's room.
    int64_t Current() const;
    // The line's time of the room periods periods after the last observed one's.
    int64_t Ahead(int64_t periods) const;
    // How much later than the line the device's rooms come now (nanoseconds),
    // when the last times observed all came more than a late wake-up may and
    // within a millisecond and a half of one another: the least of them; else 0.
    // A room seen late again and again, by one amount, is not a late wake-up:
    // the device's time has moved (a sound server put silence into its stream
    // without saying so), and a line that took it only as far as one late room
    // may would bend for seconds.
    int64_t Moved() const;

private:
    const double nominalPeriod_;
    const int64_t firstWeight_;
    const int64_t mostWeight_;
    const int64_t youngObservations_;
    int64_t observed_ = 0;
    int64_t origin_ = 0;
    // Relative to origin_, in nanoseconds.
    double current_ = 0;
    double period_ = 0;
    // The run of times observed more than a late wake-up may after the line:
    // how long it is, and its last distances from the line (a ring).
    static constexpr std::size_t kMovedObservations = 8;
    std::size_t lateRun_ = 0;
    std::array<double, kMovedObservations> lateBy_{};
};

}  // namespace pcm
