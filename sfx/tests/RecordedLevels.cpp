#include "RecordedLevels.h"

#include "PulseTestServer.h"
#include "SinkCapture.h"

#include <QThread>

namespace sfx_test {

Recording Recorded(const std::string& name, const std::function<void()>& act)
{
    Recording recording;
    recording.disturbed = pcm_test::RunUndisturbed(3, [&](int run) -> std::string {
        pcm_test::SinkCapture capture(TestServer(), std::string(VELL_TEST_ARTIFACTS_DIR) + "/sfx/" + name + "-" +
                                                        std::to_string(run) + ".raw");
        act();
        QThread::msleep(500);
        recording.levels = Levels(capture.Stop());
        // Not the server's underruns: each effect's stream ends as one.
        pcm_test::Disturbances disturbances;
        disturbances.lostSound = capture.LostSound();
        return pcm_test::Reason(disturbances);
    });
    return recording;
}

} // namespace sfx_test
