#include "tessaly2/TessalyApp.h"

#include "musical_ui/StartupTrace.h"
#include "sys/WorkerThread.h"

#include <QQmlExtensionPlugin>

Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_tessaly2_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

int main(int argc, char** argv)
{
    vell::StartupTrace::Mark("launch");
    int status = 0;
    {
        vell::qt::TessalyApp app(argc, argv);
        status = app.ExitStatus();
    }
    // A sound device that hung was left at the end, its thread with it.
    return sys::EndIfThreadsLetGo(status);
}
