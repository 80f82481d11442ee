// Fuzz target: any datagram is read as one OSC message and dispatched, or refused with
// the reader's std::runtime_error. Any other exception, a crash or a sanitizer report is
// a finding. Built with libFuzzer by scripts/fuzz; the ordinary build replays its kept
// corpus, and the tests of vell_osc run it on changed seeds.
#include "vell_osc/OscCommandProcessor.h"
#include "vell_osc/ReadOscMessage.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>

namespace {

// Counts the calls; reports nothing.
class CountingSink : public vell::osc::OscProcInterface {
public:
    void Stop(const std::string&, const std::string&) override { ++calls; }
    void Play(const std::string&, const std::string&) override { ++calls; }
    void FadeOut(const std::string&, const std::string&, float) override { ++calls; }
    void FadeTo(const std::string&, const std::string&, float, float, bool) override { ++calls; }
    void NextSong(const std::string&, const std::string&) override { ++calls; }
    void PrevSong(const std::string&, const std::string&) override { ++calls; }
    void PrevMarker(const std::string&, const std::string&) override { ++calls; }
    void NextMarker(const std::string&, const std::string&) override { ++calls; }
    void PrevBar(const std::string&, const std::string&) override { ++calls; }
    void NextBar(const std::string&, const std::string&) override { ++calls; }
    void PlayheadForward(const std::string&, const std::string&, int) override { ++calls; }
    void PlayheadBack(const std::string&, const std::string&, int) override { ++calls; }
    void SetVolume(float) override { ++calls; }
    void ChangeVolume(const std::string&, const std::string&, float) override { ++calls; }
    void Advance(const std::string&, const std::string&) override { ++calls; }
    void Pause(const std::string&, const std::string&) override { ++calls; }
    void AdvanceEvent(const std::string&, const std::string&, const std::string&) override { ++calls; }
    void ReportError(const std::string&, const std::string&) override { ++calls; }
    void PlaySfx(const std::string&, const std::string&) override { ++calls; }
    void StopSfx(const std::string&, const std::string&) override { ++calls; }
    void StopAllSfx(const std::string&) override { ++calls; }
    void MessageReceived() override { ++calls; }
    void FadeSfxTo(const std::string&, const std::string&, double, float) override { ++calls; }

    long calls = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    vell::osc::OscMessage message;
    std::size_t consumed = 0;
    try {
        message = vell::osc::ReadOscMessage(data, size, consumed);
    } catch (const std::runtime_error&) {
        return 0;
    }
    if (consumed > size)
        std::abort();
    auto sink = std::make_unique<CountingSink>();
    const CountingSink& counted = *sink;
    vell::osc::OscCommandProcessor processor(std::move(sink));
    processor.Process(message);
    // Every message that reaches the dispatcher is announced to the sink.
    if (counted.calls == 0)
        std::abort();
    return 0;
}
