#pragma once

// Saves what a window shows, once it has drawn a few frames, under the test artifacts.
#include <QDir>
#include <QLatin1String>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

inline void SaveScreenshot(QQuickWindow* window, const char* fileName)
{
    QSignalSpy frames(window, &QQuickWindow::frameSwapped);
    for (int frame = 1; frame <= 3; ++frame) {
        window->update();
        QTRY_VERIFY(frames.count() >= frame);
    }
    QVERIFY(QDir().mkpath(QStringLiteral(VELL_TEST_ARTIFACTS_DIR)));
    QVERIFY(window->grabWindow().save(QStringLiteral(VELL_TEST_ARTIFACTS_DIR "/") + QLatin1String(fileName)));
}
