#include "RecordedLevels.h"

#include "PulseTestServer.h"
#include "SinkCapture.h"
#include "UndisturbedRun.h"

#include <QThread>

#include <gtest/gtest.h>

namespace sfx_test {

std::vector<Level> Recorded(const std::string& name, const std::function<void()>& act)
{
    std::vector<Level> levels;
    const std::string disturbed = pcm_test::RunUndisturbed(3, [&](int run) -> std::string {
        pcm_test::SinkCapture capture(TestServer(), std::string(VELL_TEST_ARTIFACTS_DIR) + "/sfx/" + name + "-" +
                                                        std::to_string(run) + ".raw");
        act();
        QThread::msleep(500);
        levels = Levels(capture.Stop());
        return capture.LostSound();
    });
    EXPECT_EQ(disturbed, "");
    return levels;
}

} // namespace sfx_test
