// demo_show: writes the bundled demo show into a folder.
#include "WriteDemoShow.h"

#include <QGuiApplication>

#include <exception>
#include <iostream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::cerr << "usage: demo_show <output folder>\n";
        return 2;
    }
    // Text is drawn with QPainter, which needs a GUI application but no display.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    try {
        demo_show::WriteDemoShow(argv[1]);
    } catch (const std::exception& e) {
        std::cerr << "demo_show: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
