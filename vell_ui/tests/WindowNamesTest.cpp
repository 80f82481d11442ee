// One test per window: every name that native code uses to reach into the window must
// exist, so that a renamed property or signal fails here instead of in a show.
#include "vell_ui/AboutWindowQml.h"
#include "vell_ui/AcknowledgementsWindowQml.h"
#include "vell_ui/BarAndBeatPanelQml.h"
#include "vell_ui/FlatDialogWindowQml.h"
#include "vell_ui/FlatInputWindowQml.h"

#include <QMetaMethod>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// Each private slot is run by Qt Test as one test: it creates a window or panel from QML through
// the shared engine, then looks up the names listed in that window's header in the live object's
// meta-object. Looking at a created instance means that properties and signals declared in QML
// count as well as those from C++. The created objects are locals of the slots, so they are gone
// before the engine member that they depend on.
Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)

namespace {

// Taking the array by reference lets the compiler deduce its length, so a longer or shorter name
// list needs no change here. A failed check returns from this helper only; the calling test goes
// on to its next statement.
template <std::size_t N>
void VerifyProperties(QObject* object, const char* const (&names)[N])
{
    for (const char* name : names)
        QVERIFY2(object->metaObject()->indexOfProperty(name) >= 0, name);
}

template <std::size_t N>
void VerifySignals(QObject* object, const char* const (&names)[N])
{
    for (const char* name : names) {
        // The meta-object stores signatures without extra spaces, so a listed "moved(int, double)"
        // must become "moved(int,double)" to match. The result is an index over all methods,
        // inherited ones included, which is why method() can take it as it is.
        const int index = object->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(name).constData());
        QVERIFY2(index >= 0, name);
        QSignalSpy spy(object, object->metaObject()->method(index));
        QVERIFY2(spy.isValid(), name);
    }
}

} // namespace

class WindowNamesTest : public QObject {
    Q_OBJECT

private:
    QQmlEngine engine_;

    // Returns null when the QML doesn't load, after logging the reasons, so callers check the
    // result before they use it.
    std::unique_ptr<QObject> Create(const QUrl& url)
    {
        QQmlComponent component(&engine_, url);
        std::unique_ptr<QObject> object(component.create());
        if (!object)
            qWarning() << component.errorString();
        return object;
    }

private slots:
    // Qt Test calls this by its name before the first test, so the import path is set before any
    // QML is loaded.
    void initTestCase() { engine_.addImportPath(QStringLiteral("qrc:/qt/qml")); }

    void flatDialogWindow()
    {
        namespace window = vell::qt::flat_dialog_window;
        auto dialog = Create(QUrl(QLatin1String(window::kUrl)));
        QVERIFY(dialog);
        VerifyProperties(dialog.get(), window::kProperties);
        VerifySignals(dialog.get(), window::kSignals);
    }

    void flatInputWindow()
    {
        namespace window = vell::qt::flat_input_window;
        auto dialog = Create(QUrl(QLatin1String(window::kUrl)));
        QVERIFY(dialog);
        VerifyProperties(dialog.get(), window::kProperties);
        VerifySignals(dialog.get(), window::kSignals);
    }

    void aboutWindow()
    {
        namespace window = vell::qt::about_window;
        QQmlComponent component(&engine_);
        component.setData("import QtQuick\nimport com.marrowlane.vell_ui\nAboutWindow {}\n",
                          QUrl(QStringLiteral("file:///placing/Main.qml")));
        std::unique_ptr<QObject> about(component.create());
        QVERIFY2(about, qPrintable(component.errorString()));
        VerifyProperties(about.get(), window::kProperties);
        VerifySignals(about.get(), window::kSignals);
        // The lookup needs a full signature: a listed "open" is sought as "open()", so only
        // functions without parameters match.
        for (const char* function : window::kFunctions)
            QVERIFY2(about->metaObject()->indexOfMethod(QByteArray(function) + "()") >= 0, function);
    }

    void acknowledgementsWindow()
    {
        namespace window = vell::qt::acknowledgements_window;
        auto acknowledgements = Create(QUrl(QLatin1String(window::kUrl)));
        QVERIFY(acknowledgements);
        VerifyProperties(acknowledgements.get(), window::kProperties);
    }

    void barAndBeatPanelInAToolWindow()
    {
        namespace panel = vell::qt::bar_and_beat_panel;
        // Placed as the tool windows place it: inside the frame, a column deep.
        QQmlComponent component(&engine_);
        component.setData("import QtQuick\nimport com.marrowlane.vell_ui\n"
                          "EditTool { Column { BarAndBeatPanel { objectName: 'barAndBeatPanel' } } }\n",
                          QUrl(QStringLiteral("file:///placing/Tool.qml")));
        std::unique_ptr<QObject> tool(component.create());
        QVERIFY2(tool, qPrintable(component.errorString()));

        // findChild goes by objectName and searches all levels, so the nesting inside the tool
        // doesn't matter.
        auto* found = tool->findChild<QQuickItem*>(panel::kPanel);
        QVERIFY(found);
        VerifySignals(found, panel::kSignals);
        for (const char* column : panel::kColumns)
            QVERIFY2(tool->findChild<QQuickItem*>(column), column);
        for (const char* input : panel::kInputs) {
            auto* box = tool->findChild<QQuickItem*>(input);
            QVERIFY2(box, input);
            VerifyProperties(box, panel::kInputProperties);
        }
    }
};

// Supplies main() with the application object that windows need. The moc output is included below
// because the Q_OBJECT class is defined in a .cpp.
QTEST_MAIN(WindowNamesTest)
#include "WindowNamesTest.moc"
