#include <QCoreApplication>
#include <QNetworkProxy>

#include <gtest/gtest.h>

// The client runs local event loops, which need an application object.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // No proxy setting of the machine may reroute the loopback requests of the tests.
    QNetworkProxy::setApplicationProxy(QNetworkProxy::NoProxy);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
