#include <QCoreApplication>
#if defined(SFX_TEST_GUI)
#include <QGuiApplication>
#endif

#include <gtest/gtest.h>

#if defined(SFX_TEST_CHILD)
#include "TestChild.h"

#include <cstring>
#endif

#if defined(SFX_TEST_PULSE_SERVER)
#include "PulseTestServer.h"

#include <cstdio>
#include <cstring>
#include <memory>

namespace {
std::unique_ptr<pcm_test::PulseNullSink> server;
}

const pcm_test::PulseNullSink& sfx_test::TestServer()
{
    return *server;
}
#endif

// Qt is not built for the thread sanitizer: the locks inside Qt are invisible to it,
// so memory that Qt hands between its own threads looks unsynchronised. Only reports
// with a frame inside Qt's libraries are silenced.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libQt6Core.so\n"
           "race:libQt6Multimedia.so\n";
}

// The decoders and the list model need an application object and its event loop; a
// window over the list, a GUI one.
int main(int argc, char** argv)
{
#if defined(__SANITIZE_THREAD__)
    qputenv("QT_NO_GLIB", "1");
#endif
#if defined(SFX_TEST_CHILD)
    // A process that a test starts from its own program, on the test's sound server.
    if (argc > 1 && std::strcmp(argv[1], sfx_test::kChild) == 0)
        return sfx_test::RunChild(argc, argv);
#endif
#if defined(SFX_TEST_PULSE_SERVER)
    // Qt Multimedia finds its sound server once, so the server comes first; listing
    // the tests plays nothing.
    bool listing = false;
    for (int i = 1; i < argc; ++i)
        listing = listing || std::strncmp(argv[i], "--gtest_list_tests", 18) == 0;
    if (!listing) {
        try {
            server = std::make_unique<pcm_test::PulseNullSink>();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
    }
#endif
#if defined(SFX_TEST_GUI)
    QGuiApplication app(argc, argv);
#else
    QCoreApplication app(argc, argv);
#endif
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
#if defined(SFX_TEST_PULSE_SERVER)
    server.reset();
#endif
    return result;
}
