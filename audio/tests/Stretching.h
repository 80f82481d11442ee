#pragma once

#include "DspHandler.h"

#include <cstdint>
#include <vector>

// Stereo frames like music: chords that change every half second, with a
// little noise.
std::vector<int16_t> MusicLike(uint32_t frames, uint32_t rate);

// Silence, then a sine of hz from frame start to frame end.
std::vector<int16_t> ToneBurst(uint32_t frames, uint32_t rate, double hz, uint32_t start, uint32_t end);

// Stretches input through handler as the filter does from a reset: reads of
// readFrames output frames, each fed the input frames the handler asks for,
// until the input is used up. Frames past the input's end are silence.
std::vector<int16_t> StretchThroughHandler(vell_audio::DspHandler& handler, const std::vector<int16_t>& input,
                                           double tempoScale, int halfSteps, int64_t readFrames = 1024);

// The frequency of a channel's sine, from its rising zero crossings over
// frames frames from first on.
double MeasuredFrequency(const std::vector<int16_t>& samples, size_t first, size_t frames, uint32_t rate);
