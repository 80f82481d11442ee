// Starts the program in this process on a show whose change log is of a newer format:
// instead of the main window it shows why, and the run fails once that is closed.
#include "tessaly2/TessalyApp.h"

#include "DemoShowCopy.h"

#include <QGuiApplication>
#include <QQmlExtensionPlugin>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <iostream>

Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_tessaly2_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

namespace {

QStringList failures;

bool Require(bool condition, const QString& what)
{
    if (!condition) {
        failures << what;
        QCoreApplication::exit(3);
    }
    return condition;
}

QWindow* Dialog()
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->property("title").toString() == "Loading Edits Failed")
            return window;
    return nullptr;
}

void Drive()
{
    QWindow* dialog = nullptr;
    if (!Require(QTest::qWaitFor([&dialog] { return (dialog = Dialog()) != nullptr; }, 10000),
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
    DemoShowCopy show;
    show.EditChangeLog([](QJsonObject& log) { log["formatVersion"] = 2; });
    QByteArray folder = show.Folder().toLocal8Bit();

    char option[] = "--show";
    char* arguments[] = {argv[0], option, folder.data(), nullptr};
    int argc = 3;
    int status = -1;
    {
        vell::qt::TessalyApp app(argc, arguments);
        status = app.ExitStatus();
    }
    Require(status == 1, QString("the run ended with status %1").arg(status));
    for (const QString& failure : failures)
        std::cerr << "FAIL: " << failure.toStdString() << "\n";
    return failures.isEmpty() ? 0 : 1;
}
