#include "RecordedLevels.h"

#include "PulseTestServer.h"
#include "SinkCapture.h"
#include "WakeUpProbe.h"

#include <QThread>

#include <memory>
#include <optional>

namespace sfx_test {
namespace {

// effects: how many effects act plays, to check the server's dry spells and the
// machine's wake-ups against; none for a check of the recording alone.
Recording Record(const std::string& name, std::optional<uint64_t> effects, const std::function<void()>& act)
{
    Recording recording;
    recording.disturbed = pcm_test::RunUndisturbed(3, [&](int run) -> std::string {
        pcm_test::SinkCapture capture(TestServer(), std::string(VELL_TEST_ARTIFACTS_DIR) + "/sfx/" + name + "-" +
                                                        std::to_string(run) + ".raw");
        const uint64_t serverUnderruns = TestServer().Underruns();
        std::unique_ptr<pcm_test::WakeUpProbe> probe;
        if (effects)
            probe = std::make_unique<pcm_test::WakeUpProbe>();
        act();
        QThread::msleep(500);
        recording.levels = Levels(capture.Stop());
        pcm_test::Disturbances disturbances;
        disturbances.lostSound = capture.LostSound();
        if (effects) {
            const uint64_t dry = TestServer().Underruns() - serverUnderruns;
            disturbances.serverUnderruns = dry > *effects ? dry - *effects : 0;
            disturbances.lateWakeUp = probe->Latest();
        }
        return pcm_test::Reason(disturbances);
    });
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
