#include <QCoreApplication>
#include <QNetworkProxy>

#include <gtest/gtest.h>

// Qt is not built for the thread sanitizer: the sanitizer cannot see the locks inside
// Qt, so memory that Qt hands between its own threads looks unsynchronised. Only
// reports with a frame inside Qt's libraries are silenced.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libQt6Core.so\n"
           "race:libQt6Network.so\n";
}

// A copy made inside Qt (its socket and reply buffers, handed between its network thread
// and ours) is left unchecked from the start: checked, each one that looked racy was
// reported and then suppressed, tens of thousands in a run of the download table, and on a
// loaded machine the reports' cost made a test run into its time limit.
extern "C" const char* __tsan_default_options()
{
    return "ignore_noninstrumented_modules=1";
}

// The client runs local event loops, which need an application object.
int main(int argc, char** argv)
{
#if defined(__SANITIZE_THREAD__)
    // Qt's own event dispatcher, so that the event loops' internals lie inside Qt too.
    qputenv("QT_NO_GLIB", "1");
#endif
    QCoreApplication app(argc, argv);
    // No proxy setting of the machine may reroute the loopback requests of the tests.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
