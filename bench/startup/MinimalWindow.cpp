// The reference of the startup and idle benchmarks: a minimal Qt Quick window of the main
// window's size, in the same Qt style, built in this tree with the same flags.
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>

int main(int argc, char** argv)
{
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QGuiApplication application(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(R"(import QtQuick
Window {
    width: 1366
    height: 768
    visible: true
    color: "#202020"
    title: "Minimal Qt Quick Window"
    Text {
        anchors.centerIn: parent
        text: "Minimal Qt Quick Window"
        color: "white"
    }
})");
    return engine.rootObjects().isEmpty() ? 1 : QGuiApplication::exec();
}
