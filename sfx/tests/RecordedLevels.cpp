/*
 * Records what the test server's sink plays while act runs and turns the recording into levels.
 * Both entry points go through Record, which hands each run to RunUndisturbed and keeps the levels
 * of the latest one. Given a number of effects, a run is also watched for machine trouble and for
 * dry spells of the server; without one, only lost sound counts against it.
 */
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
Recording Record(const std::string& name, std::optional<uint64_t> effects, const std::function<void()>& act)
{
    Recording recording;
    pcm_test::OwnEvidence own;
    recording.disturbed = pcm_test::RunUndisturbed(3, [&](int run) {
        pcm_test::SinkCapture capture(TestServer(), std::string(VELL_TEST_ARTIFACTS_DIR) + "/sfx/" + name + "-" +
                                                        std::to_string(run) + ".raw");
        const uint64_t serverUnderruns = TestServer().Underruns();
        std::optional<pcm_test::MachineWatch> watch;
        if (effects)
            watch.emplace();
        act();
        QThread::msleep(500);
        recording.levels = Levels(capture.Stop());
        if (!watch)
            return pcm_test::Disturbances{capture.LostSound()};
        const uint64_t dry = TestServer().Underruns() - serverUnderruns;
        own = {};
        // The counter is unsigned, so the comparison keeps the difference from wrapping: 3 effects
        // with 5 dry spells leave 2 faults, with 2 they leave 0.
        own.serverUnderruns = dry > *effects ? dry - *effects : 0;
        recording.faults = pcm_test::Faults(own);
        return watch->Seen(capture.LostSound());
    }, own);
    return recording;
}

} // namespace

Recording Recorded(const std::string& name, const std::function<void()>& act)
{
    return Record(name, std::nullopt, act);
}

Recording RecordedOnTime(const std::string& name, uint64_t effects, const std::function<void()>& act)
{
    return Record(name, effects, act);
}

} // namespace sfx_test
