// Starts the program in this process, on a real screen (Xvfb), on a show folder that does
// not exist: a message box says why and where the error log is, and its OK button ends
// the run with status 1, the log written.
#include "tessaly2/TessalyApp.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <iostream>

Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_tessaly2_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

namespace {

QStringList failures;
QString logPath;
QString missingFolder;
bool okClicked = false;

bool Require(bool condition, const QString& what)
{
    if (!condition) {
        failures << what;
        QCoreApplication::exit(3);
    }
    return condition;
}

QQuickWindow* Box()
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isExposed() && window->property("title").toString() == "Start-up Failed")
            return qobject_cast<QQuickWindow*>(window);
    return nullptr;
}

void Drive()
{
    QQuickWindow* box = nullptr;
    if (!Require(QTest::qWaitFor([&box] { return (box = Box()) != nullptr; }, 20000),
                 "no message box titled \"Start-up Failed\""))
        return;
    const QString text = box->property("text").toString();
    Require(text.contains("Cannot list folder \"" + missingFolder + "\""), "the reason is missing: " + text);
    Require(text.contains("The error log is in " + logPath + "."), "the log's path is missing: " + text);
    Require(box->property("type").toString().toLower() == "error", "not an error box");
    Require(QFile::exists(logPath), "the log is not written before the box shows");
    for (QWindow* window : QGuiApplication::topLevelWindows())
        Require(window == box || !window->isVisible(), "another window is open: " + window->title());

    auto* ok = box->findChild<QQuickItem*>("okButton");
    if (!Require(ok != nullptr, "no OK button"))
        return;
    // For people to look at.
    QDir().mkpath(QStringLiteral(VELL_TEST_ARTIFACTS_DIR));
    box->grabWindow().save(QStringLiteral(VELL_TEST_ARTIFACTS_DIR "/startup_failure_box.png"));
    okClicked = true;
    QTest::mouseClick(box, Qt::LeftButton, {}, ok->mapToScene(QPointF(ok->width() / 2, ok->height() / 2)).toPoint());
}

void StartDriver()
{
    QTimer::singleShot(0, qApp, Drive);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(StartDriver)

int main(int, char** argv)
{
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.path().toUtf8());
    logPath = QDir(home.path()).filePath("tessaly/vell_pm_error_log.txt");
    missingFolder = QDir(home.path()).filePath("No Such Show");
    QByteArray missing = missingFolder.toLocal8Bit();

    char option[] = "--show";
    char* arguments[] = {argv[0], option, missing.data(), nullptr};
    int argc = 3;
    int status = -1;
    {
        vell::qt::TessalyApp app(argc, arguments);
        status = app.ExitStatus();
    }
    // Without a box there is no event loop, and the driver never runs.
    Require(okClicked, "the run ended without a message box");
    Require(status == 1, QString("the run ended with status %1").arg(status));
    QFile log(logPath);
    Require(log.open(QIODevice::ReadOnly) && log.readAll().contains("\tException: Cannot list folder"),
            "the error log has no line for the failure");
    for (const QString& failure : failures)
        std::cerr << "FAIL: " << failure.toStdString() << "\n";
    return failures.isEmpty() ? 0 : 1;
}
