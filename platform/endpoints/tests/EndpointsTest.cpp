/*
 * Checks how the default device id is chosen, how a requested id is resolved and what the ALSA
 * listing holds. The tests need no sound card: they use virtual ids, ALSA's null device and names
 * that should not exist. The override and the environment belong to the whole process, so what one
 * test sets outlives it unless cleared.
 */
#include "endpoints/Endpoints.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

TEST(Endpoints, DefaultIdComesFromTheOverrideThenTheEnvironmentThenDefault)
{
    ASSERT_EQ(setenv("TESSALY_AUDIO_DEVICE", "virtual:ci", 1), 0);
    EXPECT_EQ(endpoints::DefaultRenderEndpointId(), "virtual:ci");
    // The variable is still set at this point, so the result shows that the override wins over it.
    endpoints::SetDefaultRenderEndpointId("virtual:render");
    EXPECT_EQ(endpoints::DefaultRenderEndpointId(), "virtual:render");
    endpoints::SetDefaultRenderEndpointId("");
    ASSERT_EQ(unsetenv("TESSALY_AUDIO_DEVICE"), 0);
    EXPECT_EQ(endpoints::DefaultRenderEndpointId(), "default");
}

TEST(Endpoints, ResolveKeepsUsableIdsAndFallsBackToTheDefault)
{
    // A fallback that differs from every id in the table makes a kept "default" distinguishable
    // from a fallen-back one.
    endpoints::SetDefaultRenderEndpointId("virtual:fallback");
    struct Row {
        const char* id;
        const char* resolved;
    };
    const Row rows[] = {
        {"virtual", "virtual"},         {"virtual:x", "virtual:x"}, {"default", "default"},
        {"null", "null"},               {"", "virtual:fallback"},   {"hw:99", "virtual:fallback"},
        {"no such device", "virtual:fallback"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(endpoints::ResolveRenderEndpoint(row.id), row.resolved) << row.id;
}

TEST(Endpoints, ListsAlsaPlaybackHints)
{
    // ALSA prints its own errors to stderr with this prefix, so capture must begin before the
    // listing.
    testing::internal::CaptureStderr();
    const auto list = endpoints::ListRenderEndpoints();
    EXPECT_EQ(testing::internal::GetCapturedStderr().find("ALSA lib"), std::string::npos);
    const auto null = std::find_if(list.begin(), list.end(), [](const auto& e) { return e.id == "null"; });
    // Stops the test here, as the lines below dereference the iterator.
    ASSERT_NE(null, list.end());
    EXPECT_FALSE(null->friendlyName.empty());
    EXPECT_EQ(null->friendlyName.find('\n'), std::string::npos);
    // Without a sound card only software devices may be listed (the plugin package adds rate
    // converters, mixers and sound-server bridges); none of them may name a card.
    if (!std::filesystem::exists("/proc/asound/cards")) {
        for (const auto& endpoint : list) {
            EXPECT_EQ(endpoint.id.find("CARD="), std::string::npos) << endpoint.id;
            // rfind with position 0 matches only at the start, so "plughw:0" passes this check and
            // needs the next one.
            EXPECT_NE(endpoint.id.rfind("hw:", 0), 0u) << endpoint.id;
            EXPECT_NE(endpoint.id.rfind("plughw:", 0), 0u) << endpoint.id;
        }
    }
}
