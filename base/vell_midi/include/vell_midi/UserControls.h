#pragma once

#include <atomic>

namespace vell_midi {

// What the operator sets for the whole show: the tempo scale and the transposition.
// Set on the GUI thread and read by the feed and output threads, hence atomics.
class UserControls {
public:
    UserControls() = default;
    UserControls(const UserControls&) = delete;
    UserControls& operator=(const UserControls&) = delete;

    // 1.0 plays the written tempo.
    double GetTempoScale() const { return tempoScale_.load(); }
    void SetTempoScale(double scale) { tempoScale_.store(scale); }
    // One percent faster or slower, within the 0.5 to 2.0 the players reach; returns the new scale.
    double IncreaseTempo();
    double DecreaseTempo();

    // Half steps.
    int GetTransposition() const { return transposition_.load(); }
    // Also raises the flag that GetTranspositionChanged reports.
    void SetTransposition(int halfSteps);
    // Whether SetTransposition was called since the last call; clears the flag.
    bool GetTranspositionChanged() { return transpositionChanged_.exchange(false); }

private:
    double StepTempo_(double step);

    std::atomic<double> tempoScale_{1.0};
    std::atomic<int> transposition_{0};
    std::atomic<bool> transpositionChanged_{false};
};

} // namespace vell_midi
