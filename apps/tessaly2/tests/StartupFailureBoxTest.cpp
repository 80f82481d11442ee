// Starts the program in this process, on a real screen (Xvfb), on a show folder that does
// not exist: a message box says why and where the error log is, and its OK button ends
// the run with status 1, the log written.
#include "InProcessRun.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_tessaly2_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

namespace {

using in_process_run::Require;

QString logPath;
QString missingFolder;
bool okClicked = false;

QQuickWindow* Box()
{
    QWindow* box = in_process_run::WindowTitled("Start-up Failed");
    return box && box->isExposed() ? qobject_cast<QQuickWindow*>(box) : nullptr;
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

} // namespace

IN_PROCESS_RUN_DRIVER(Drive)

int main(int, char** argv)
{
    const in_process_run::DataHome home;
    logPath = QDir(home.Path()).filePath("tessaly/vell_pm_error_log.txt");
    missingFolder = QDir(home.Path()).filePath("No Such Show");

    const int status = in_process_run::StartOnShow(argv[0], missingFolder);
    // Without a box there is no event loop, and the driver never runs.
    Require(okClicked, "the run ended without a message box");
    Require(status == 1, QString("the run ended with status %1").arg(status));
    QFile log(logPath);
    Require(log.open(QIODevice::ReadOnly) && log.readAll().contains("\tException: Cannot list folder"),
            "the error log has no line for the failure");
    return in_process_run::Report();
}
