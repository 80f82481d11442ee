#include <QCoreApplication>

#include <gtest/gtest.h>

// Qt is not built for the thread sanitizer: the locks inside Qt are invisible to it,
// so memory that Qt hands between its own threads looks unsynchronised. Only reports
// with a frame inside Qt's libraries are silenced.
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libQt6Core.so\n"
           "race:libQt6Multimedia.so\n";
}

// The decoders and the list model need an application object and its event loop.
int main(int argc, char** argv)
{
#if defined(__SANITIZE_THREAD__)
    qputenv("QT_NO_GLIB", "1");
#endif
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
