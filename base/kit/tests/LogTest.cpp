/*
 * Checks the text of the kit's two logging calls by capturing standard output for logged steps and
 * standard error for exceptions.
 */
#include "kit/LogException.h"
#include "kit/LogFilter.h"

#include <gtest/gtest.h>

#include <cstdlib>

TEST(KitLogFilter, PrintsStepsOnlyWhenAskedTo)
{
    // The environment of the test run may have the variable set, so it is cleared before the
    // silent case.
    unsetenv("TESSALY_LOG_STEPS");
    testing::internal::CaptureStdout();
    kit::LogFilter(kit::LogAttempt, "Decoder.cpp", 12, "opening stream", false);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    // The silent call above ran in this same process, so the setting must not be fixed by the
    // first call.
    setenv("TESSALY_LOG_STEPS", "1", 1);
    testing::internal::CaptureStdout();
    kit::LogFilter(kit::LogAttempt, "Decoder.cpp", 12, "opening stream", false);
    kit::LogFilter(kit::LogSuccess, "Decoder.cpp", 12, "opening stream", true);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "[STEP] Decoder.cpp line 12: attempt opening stream\n"
              "[STEP] Decoder.cpp line 12: success opening stream\n");
    unsetenv("TESSALY_LOG_STEPS");
}

TEST(KitLogException, WritesOneLineWithTheHandlersPlace)
{
    testing::internal::CaptureStderr();
    kit::LogException("std::exception: boom\nAttempting recovery", "Output.cpp", 431);
    const std::string err = testing::internal::GetCapturedStderr();
    // A search, not a comparison, so other text may stand before the place; the line break inside
    // the message must survive.
    EXPECT_NE(err.find("Output.cpp:431: std::exception: boom\nAttempting recovery\n"), std::string::npos) << err;
}
