#pragma once

#include <mutex>

// Follows the target tempo (the position model's, reported by the GUI feed) and the
// actual tempo (the clock's, reported by the MIDI output) and tells the user interface
// both, rounded to whole beats per minute, with their difference in percent.
class TempoDifference {
public:
    TempoDifference();
    ~TempoDifference();
    TempoDifference(const TempoDifference&) = delete;
    TempoDifference& operator=(const TempoDifference&) = delete;

    void SetTargetBpm(double bpm);
    void SetActualBpm(double bpm);

private:
    // The caller holds lock_. Nothing is sent while the target is not positive: the
    // percentage would divide by it.
    void CalculateAndSendError();

    std::mutex lock_;
    double targetBpm_ = 120.0;
    double actualBpm_ = 120.0;
};
