// The main window controller's tool windows on a copy of the demo show: the output
// paths window and the paths it hands to the change log.
#include "MainControllerHarness.h"

#include "musical_ui/controllers/MusicalMainQml.h"
#include "musical_ui/controllers/OutputPathsWindowQml.h"
#include "musical_ui/controllers/TimeLineEditorBarQml.h"

#include "sfx/RenderEndpointsOverride.h"

#include <QQmlExtensionPlugin>
#include <QTest>

Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

namespace {

std::vector<QWindow*> WindowsTitled(const QString& title)
{
    std::vector<QWindow*> windows;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->title() == title)
            windows.push_back(window);
    return windows;
}

} // namespace

class MainWindowToolsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainControllerHarness> harness_;

    QObject* SaveButton() const
    {
        for (QObject* object : harness_->Window()->findChildren<QObject*>())
            if (object->metaObject()->indexOfProperty(vell::qt::time_line_editor_bar::kSaveControl) >= 0)
                return object->property(vell::qt::time_line_editor_bar::kSaveControl).value<QObject*>();
        return nullptr;
    }
    static QWindow* OutputPathsWindow()
    {
        for (QWindow* window : WindowsTitled(QStringLiteral("Output Paths")))
            if (window->property(vell::qt::output_paths_window::kModel).isValid())
                return window;
        return nullptr;
    }

private slots:
    void initTestCase() { vell::audio::testing::SetRenderEndpointsOverride({{"hw:A", "Speakers"}}); }
    void cleanupTestCase() { vell::audio::testing::ClearRenderEndpointsOverride(); }
    void init() { harness_ = std::make_unique<MainControllerHarness>(); }
    void cleanup() { harness_.reset(); }

    void theOutputPathsWindowOpensAndItsPathsReachTheChangeLog()
    {
        auto& controller = harness_->Open();
        QWindow* paths = OutputPathsWindow();
        QVERIFY(paths);
        QVERIFY(!paths->isVisible());
        QVERIFY(QMetaObject::invokeMethod(harness_->Window(), "outputPathsOpened"));
        QVERIFY(paths->isVisible());

        QObject* save = SaveButton();
        QVERIFY(save);
        QVERIFY(!save->property("enabled").toBool());
        QVERIFY(QMetaObject::invokeMethod(paths, "createPathRequest", Q_ARG(QString, "Front"),
                                          Q_ARG(QString, "Speakers")));
        QVERIFY(save->property("enabled").toBool());
        const auto& map = harness_->product.last->GetOutputPathMap();
        QCOMPARE(map.size(), size_t{1});
        QCOMPARE(map.begin()->second.GetName(), std::string("Front"));
        QCOMPARE(map.begin()->second.GetDeviceId(), std::string("hw:A"));

        paths->setProperty(vell::qt::output_paths_window::kCurrentIndex, 0);
        QVERIFY(QMetaObject::invokeMethod(paths, "deleteOutputPath"));
        QVERIFY(harness_->product.last->GetOutputPathMap().empty());

        // Loading the show again replaces the window, hidden.
        controller.LoadShow_();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QWindow* again = OutputPathsWindow();
        QVERIFY(again);
        QVERIFY(again != paths);
        QVERIFY(!again->isVisible());
        QCOMPARE(WindowsTitled(QStringLiteral("Output Paths")).size(), size_t{1});
    }
};

QTEST_MAIN(MainWindowToolsTest)
#include "MainWindowToolsTest.moc"
