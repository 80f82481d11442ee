#include "RecordedLevels.h"

#include "MachineWatch.h"
#include "OwnEvidence.h"
#include "PulseTestServer.h"
#include "SinkCapture.h"

#include <QThread>

#include <optional>

namespace sfx_test {
namespace {

// effects: how many effects act plays, to check the server's dry spells against, and
// the machine watched; none for a check of the recording alone.
Recording Record(const std::string& name, std::optional<uint64_t> effects, const std::function<void(Moments&)>& act)
{
    Recording recording;
    const pcm_test::Measured measured = pcm_test::RunMeasured(3, [&](int run) {
        pcm_test::SinkCapture capture(TestServer(), std::string(VELL_TEST_ARTIFACTS_DIR) + "/sfx/" + name + "-" +
                                                        std::to_string(run) + ".raw");
        std::optional<pcm_test::MachineWatch> watch;
        std::optional<pcm_test::CountWatch> dry;
        if (effects) {
            watch.emplace();
            dry.emplace(TestServer().UnderrunCount());
        }
        Moments moments;
        act(moments);
        moments.Mark();
        QThread::msleep(500);
        recording.levels = Levels(capture.Stop());
        if (!watch)
            return pcm_test::Run{{capture.LostSound()}};
        pcm_test::Run result{watch->Seen(capture.LostSound()), {}, moments.Stretches()};
        // An effect's stream may run dry at its end, the last time it does.
        std::vector<int64_t> times = dry->Stop();
        times.resize(times.size() > *effects ? times.size() - *effects : 0);
        result.faults = pcm_test::DrySpells("the sound server's stream ran dry", times);
        return result;
    });
    recording.disturbed = measured.unmeasured;
    recording.faults = measured.judged.faults;
    return recording;
}

} // namespace

void Moments::Mark()
{
    // A request's first effect follows within a period of the sink and of the feeding thread.
    const int64_t now = pcm_test::SteadyNow();
    stretches_.push_back({now - 50000000, now + 50000000, kStallThatMovesAnEffect});
}

Recording Recorded(const std::string& name, const std::function<void()>& act)
{
    return Record(name, std::nullopt, [&act](Moments&) { act(); });
}

Recording RecordedOnTime(const std::string& name, uint64_t effects, const std::function<void(Moments&)>& act)
{
    return Record(name, effects, act);
}

} // namespace sfx_test
