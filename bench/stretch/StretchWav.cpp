// Stretches a WAV file through the audio engine's DSP path (the DSP handler over the
// stretch kit, reads of 1024 output frames, as the playing filter does) and writes the
// result as a WAV file of exactly the stretched length: our side of the stretch
// benchmark.
//   stretch_wav <in.wav> <out.wav> <tempo scale> <half steps>
#include "DspBuffer.h"
#include "DspHandler.h"
#include "FormatOutput.h"
#include "Wav.h"

#include "vell_audio/AudioSampleOutputInterface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

namespace {

constexpr int64_t kReadFrames = 1024;

std::vector<int16_t> Stretch(const std::vector<int16_t>& input, double tempoScale, int halfSteps)
{
    FormatOutput format(bench::kRate);
    vell_audio::DspHandler handler;
    handler.SetOutput(&format);
    vell_audio::SampleCountBase<> count(0, tempoScale);
    count.SetScaled(kReadFrames);
    vell_audio::DspBuffer in("in");
    vell_audio::DspBuffer out("out");
    out.SetFrameCountAndReserve(kReadFrames);
    const auto frames = static_cast<int64_t>(input.size() / 2);
    const auto wanted = static_cast<int64_t>(std::llround(static_cast<double>(frames) / tempoScale));
    std::vector<int16_t> output;
    output.reserve(static_cast<size_t>(wanted + kReadFrames) * 2);
    // Past the input's end the handler is fed silence until its latency has come out.
    for (int64_t position = 0; static_cast<int64_t>(output.size() / 2) < wanted;) {
        const int64_t need = handler.GetRequiredInputSampleCount(count, halfSteps);
        uint8_t* data = in.SetFrameCountAndReserve(static_cast<uint32_t>(need));
        const int64_t available = std::clamp<int64_t>(frames - position, 0, need);
        std::memcpy(data, input.data() + position * 2, static_cast<size_t>(available) * 4);
        in.ZeroFrom(static_cast<uint32_t>(available));
        const int64_t produced = handler.GetProcessedSamples(tempoScale, halfSteps, need, count, in, out);
        const auto* samples = reinterpret_cast<const int16_t*>(out.GetBufferAt(0));
        output.insert(output.end(), samples, samples + produced * 2);
        position += need;
    }
    output.resize(static_cast<size_t>(wanted) * 2);
    return output;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: stretch_wav <in.wav> <out.wav> <tempo scale> <half steps>\n");
        return 2;
    }
    try {
        bench::WriteWav(argv[2], Stretch(bench::ReadWav(argv[1]), std::stod(argv[3]), std::stoi(argv[4])));
        return 0;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "stretch_wav: %s\n", error.what());
        return 1;
    }
}
