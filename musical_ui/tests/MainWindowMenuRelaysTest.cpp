// The main window controller's ends of the two menu relays that only a second, native menu
// emits: "View Past Logs..." opens the event log manager, and an export path from its dialog
// starts the export to that file.
#include "MainControllerHarness.h"

#include "controllers/main/ResponsiveMenuController.h"
#include "controllers/report/ExportManager.h"
#include "controllers/versions/ChangelogManagerController.h"

#include <QFile>
#include <QQmlExtensionPlugin>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

class MainWindowMenuRelaysTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainControllerHarness> harness_;

    vell::qt::MusicalMainController& Main() { return harness_->Controller(); }

private slots:
    void init()
    {
        harness_ = std::make_unique<MainControllerHarness>();
        harness_->product.showRehearsalNotice = false;
        harness_->Open();
        QVERIFY(Main().GetMenuController());
    }
    void cleanup() { harness_.reset(); }

    void viewPastLogsOpensTheEventLogManager()
    {
        QVERIFY(!Main().GetChangelogManager());
        emit Main().GetMenuController()->ViewPastLogsRequested();
        QVERIFY(Main().GetChangelogManager());
        QObject* window = Main().GetChangelogManager()->GetQmlObject();
        QVERIFY(window);
        QTRY_VERIFY(window->property("visible").toBool());
        QVERIFY(MainControllerHarness::Dialogs().empty());
    }

    void anExportPathStartsTheExport()
    {
        QTemporaryDir target;
        const QString pdf = target.filePath(QStringLiteral("Export - from the menu bar.pdf"));
        QVERIFY(!Main().GetExportManager());
        emit Main().GetMenuController()->ExportChangelogClicked(QUrl::fromLocalFile(pdf));
        QVERIFY(Main().GetExportManager());
        QVERIFY(QFile::exists(pdf));
        QVERIFY(MainControllerHarness::Dialogs().empty());
    }
};

QTEST_MAIN(MainWindowMenuRelaysTest)
#include "MainWindowMenuRelaysTest.moc"
