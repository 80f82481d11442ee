// Starts the program in this process on a show whose change log is of a newer format:
// instead of the main window it shows why, and the run fails once that is closed.
#include "DemoShowCopy.h"
#include "InProcessRun.h"

#include <QQmlExtensionPlugin>
#include <QTest>
#include <QWindow>

Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_tessaly2_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

namespace {

using in_process_run::Require;

void Drive()
{
    QWindow* dialog = nullptr;
    if (!Require(QTest::qWaitFor(
                     [&dialog] { return (dialog = in_process_run::WindowTitled("Loading Edits Failed")) != nullptr; },
                     10000),
                 "no dialog titled \"Loading Edits Failed\""))
        return;
    const QString text = dialog->property("text").toString();
    Require(text.startsWith("Loading show edits failed with the following error: "), "text: " + text);
    Require(text.contains("formatVersion 2"), "the library's message is missing: " + text);
    Require(text.endsWith("from the VELL website."), "text: " + text);
    Require(dialog->property("type").toString().toLower() == "error", "not an error dialog");
    for (QWindow* window : QGuiApplication::topLevelWindows())
        Require(!(window->isVisible() && window->title().startsWith("Tessaly")), "a main window is open");
    dialog->close();
}

} // namespace

IN_PROCESS_RUN_DRIVER(Drive)

int main(int, char** argv)
{
    const in_process_run::DataHome home;
    DemoShowCopy show;
    show.EditChangeLog([](QJsonObject& log) { log["formatVersion"] = 2; });

    const int status = in_process_run::StartOnShow(argv[0], show.Folder());
    Require(status == 1, QString("the run ended with status %1").arg(status));
    return in_process_run::Report();
}
