/*
 * Checks the C++ controllers that load the message, input and About windows from QML: what they
 * show, what they remember and what they do when a window cannot load. Each test builds a
 * controller on the shared engine_, reaches into its window by object name, and emits button
 * signals directly instead of using the mouse. Remembered answers go through an INI file in a
 * temporary folder that is new for each test. Windows may be deleted later than their controllers,
 * so tests that look for a window's end run the deferred deletions first.
 */
#include "qt_base/AppSettings.h"
#include "vell_ui/AboutWindowController.h"
#include "vell_ui/DialogController.h"
#include "vell_ui/InputDialogController.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlAbstractUrlInterceptor>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <iostream>
#include <memory>
#include <optional>
#include <sstream>

Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)

using vell::qt::AboutWindowController;
using vell::qt::DialogController;
using vell::qt::InputDialogController;

namespace {

// Test functions run outside an event loop, where deleteLater would stay pending: ordinary event
// processing leaves such events alone at that level. Sending them by type carries them out at
// once.
void RunDeferredDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Counts windows made visible while it lives, including ones hidden again at once.
class ShowCounter : public QObject {
public:
    // A filter on the application sees the events of the objects in the main thread, so windows
    // created later are counted without being registered.
    ShowCounter() { qApp->installEventFilter(this); }
    ~ShowCounter() override { qApp->removeEventFilter(this); }
    int count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<QWindow*>(watched))
            ++count;
        return false;
    }
};

// Keeps what is written to std::cerr while it lives, so expected errors stay quiet.
class CerrCapture {
public:
    CerrCapture() : old_(std::cerr.rdbuf(text_.rdbuf())) {}
    ~CerrCapture() { std::cerr.rdbuf(old_); }
    std::string Text() const { return text_.str(); }

private:
    // Must stay declared before old_: members are built in this order, and the initializer of old_
    // already hands this buffer to std::cerr. The destructor body puts the old buffer back before
    // this one is destroyed.
    std::ostringstream text_;
    std::streambuf* old_;
};

// Sends every window URL to a resource that does not exist.
class MissingWindows : public QQmlAbstractUrlInterceptor {
public:
    // FlatDialogWindow.qml becomes qrc:/missing/FlatDialogWindow.qml; keeping the file name lets
    // the test look for it in the error text. Other URLs pass unchanged.
    QUrl intercept(const QUrl& url, DataType) override
    {
        return url.fileName().endsWith(QLatin1String("Window.qml")) ? QUrl("qrc:/missing/" + url.fileName()) : url;
    }
};

QObject* Child(QObject* window, const char* name)
{
    return window->findChild<QObject*>(QLatin1String(name));
}

// Emits the button's clicked signal by name, so neither focus nor position matters. QVERIFY
// returns from the function it stands in, which is why this one is void; a failure is recorded but
// does not itself end the calling test.
void Click(QObject* button)
{
    QVERIFY(button);
    QVERIFY(QMetaObject::invokeMethod(button, "clicked"));
}

// Recognises the windows by their property: property() gives an invalid value for a window without
// acknowledgementText. A window waiting for deletion is still listed, so run the deferred
// deletions first when one may have been replaced.
QStringList AcknowledgementsWindows()
{
    QStringList texts;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        const QVariant text = window->property("acknowledgementText");
        if (text.isValid())
            texts << text.toString();
    }
    return texts;
}

} // namespace

class DialogControllersTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QQmlApplicationEngine> engine_;
    std::unique_ptr<QTemporaryDir> folder_;

    // A new object over the same file on each call, so two dialogs share an answer only through
    // the stored settings.
    std::shared_ptr<vell::AppSettings> Settings()
    {
        return std::make_shared<vell::AppSettings>(
            std::make_unique<QSettings>(folder_->filePath("general_settings.vell"), QSettings::IniFormat));
    }
    // QSettings objects in one process that use the same file see each other's changes at once, so
    // no sync is needed before reading.
    QVariant StoredAnswer(const QString& key)
    {
        QSettings file(folder_->filePath("general_settings.vell"), QSettings::IniFormat);
        return file.value("Dialogs/" + key);
    }
    std::unique_ptr<DialogController> Dialog(std::shared_ptr<vell::AppSettings> settings, const std::string& key)
    {
        return std::make_unique<DialogController>("Message", "Title", 2, nullptr, engine_.get(), std::move(settings),
                                                  true, key, false, false, false, "Acknowledge");
    }

private slots:
    void initTestCase() { Q_INIT_RESOURCE(musical_ui_images); }

    void init()
    {
        engine_ = std::make_unique<QQmlApplicationEngine>();
        engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
        folder_ = std::make_unique<QTemporaryDir>();
        QVERIFY(folder_->isValid());
    }

    void cleanup()
    {
        // Windows left for deletion must go while the engine still exists, and before the next
        // test lists the top-level windows.
        RunDeferredDeletes();
        engine_.reset();
        folder_.reset();
    }

    void confirmedNeverShowKeyHidesTheNextDialog()
    {
        auto first = Dialog(Settings(), "K");
        QObject* window = first->GetQmlObject();
        QVERIFY(window->property("visible").toBool());
        Child(window, "neverShowCheckbox")->setProperty("checked", true);
        Click(Child(window, "okButton"));
        QVERIFY(!window->property("visible").toBool());
        // The stored word answers whether to show, so refusing is "false". toStringList gives the
        // same one-element list for a lone string and for a list of one, whichever form comes
        // back.
        QCOMPARE(StoredAnswer("K").toStringList(), QStringList{"false"});

        ShowCounter shows;
        auto second = Dialog(Settings(), "K");
        QVERIFY(second->GetQmlObject());
        QVERIFY(!second->ShouldShow());
        QVERIFY(!second->GetQmlObject()->property("visible").toBool());
        QCOMPARE(shows.count, 0);
    }

    void emptyKeyShowsAndRemembersNothing()
    {
        auto first = Dialog(Settings(), "");
        QObject* window = first->GetQmlObject();
        QVERIFY(Child(window, "neverShowCheckbox")->property("visible").toBool());
        Child(window, "neverShowCheckbox")->setProperty("checked", true);
        Click(Child(window, "okButton"));
        QCOMPARE(QSettings(folder_->filePath("general_settings.vell"), QSettings::IniFormat).childGroups(),
                 QStringList());

        auto second = Dialog(Settings(), "");
        QVERIFY(second->GetQmlObject()->property("visible").toBool());
    }

    // Values other than "false" must not hide the dialog. std::optional keeps an empty list apart
    // from no entry: the first is written to the file, the second leaves it untouched.
    void storedAnswersThatStillShow_data()
    {
        QTest::addColumn<std::optional<QStringList>>("stored");
        QTest::newRow("true") << std::optional<QStringList>(QStringList{"true"});
        QTest::newRow("empty list") << std::optional<QStringList>(QStringList{});
        QTest::newRow("no entry") << std::optional<QStringList>();
    }
    void storedAnswersThatStillShow()
    {
        QFETCH(std::optional<QStringList>, stored);
        if (stored) {
            QSettings file(folder_->filePath("general_settings.vell"), QSettings::IniFormat);
            file.setValue("Dialogs/K", *stored);
        }
        auto dialog = Dialog(Settings(), "K");
        QVERIFY(dialog->ShouldShow());
        QVERIFY(dialog->GetQmlObject()->property("visible").toBool());
    }

    void typeCodes_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("type");
        QTest::newRow("0") << 0 << "error";
        QTest::newRow("1") << 1 << "warning";
        QTest::newRow("2") << 2 << "info";
        // A code outside the known ones falls back to info, like 2.
        QTest::newRow("7") << 7 << "info";
    }
    void typeCodes()
    {
        QFETCH(int, code);
        QFETCH(QString, type);
        DialogController dialog("Message", "Title", code, nullptr, engine_.get());
        QCOMPARE(dialog.GetQmlObject()->property("type").toString(), type);

        InputDialogController input("Question", "Title", code, nullptr, engine_.get(), {}, false);
        QCOMPARE(input.GetWindow()->property("type").toString(), type);
    }

    void shortConstructorAlwaysShowsAPlainDialog()
    {
        // The second round shows that the first left nothing behind that would hide the dialog.
        for (int i = 0; i < 2; ++i) {
            DialogController dialog("Saved.", "Done", 2, nullptr, engine_.get());
            QObject* window = dialog.GetQmlObject();
            QVERIFY(window->property("visible").toBool());
            QCOMPARE(window->property("title").toString(), QString("Done"));
            QCOMPARE(window->property("text").toString(), QString("Saved."));
            QVERIFY(!Child(window, "neverShowCheckbox")->property("visible").toBool());
            QVERIFY(Child(window, "okButton")->property("enabled").toBool());
        }
    }

    void windowsThatCannotLoadLeaveTheControllersInert()
    {
        MissingWindows missing;
        // The engine does not own the interceptor, so it is taken out again before missing goes
        // out of scope.
        engine_->addUrlInterceptor(&missing);
        CerrCapture capture;
        DialogController dialog("Message", "Title", 0, nullptr, engine_.get(), Settings(), true, "K", true, true,
                                true, "Acknowledge");
        QVERIFY(dialog.GetQmlObject() == nullptr);
        dialog.onCheckboxConfirmed();

        bool called = false;
        InputDialogController input("Question", "Title", 0, nullptr, engine_.get(),
                                    [&called](const std::string&) { called = true; }, false);
        QVERIFY(input.GetWindow() == nullptr);
        input.SetWindowProperty("value", "typed");
        input.SetConfirmationPreamble("preamble");
        // With no window there is no typed value to hand over, so accepting must not reach the
        // callback.
        input.accepted();
        QVERIFY(!called);
        engine_->removeUrlInterceptor(&missing);
        QVERIFY(capture.Text().find("FlatDialogWindow.qml") != std::string::npos);
        QVERIFY(capture.Text().find("FlatInputWindow.qml") != std::string::npos);
    }

    void typedTextReachesTheCallbackAsUtf8()
    {
        std::optional<std::string> received;
        InputDialogController input("Name?", "Rename", 2, nullptr, engine_.get(),
                                    [&received](const std::string& value) { received = value; }, false);
        QObject* window = input.GetWindow();
        QVERIFY(qmlContext(window)->baseUrl().toString().startsWith("qrc:/qt/qml/com/marrowlane/vell_ui/qml/"));
        QVERIFY(window->property("visible").toBool());
        QCOMPARE(window->property("title").toString(), QString("Rename"));
        QCOMPARE(window->property("text").toString(), QString("Name?"));
        window->setProperty("value", QString::fromUtf8("Grüße"));
        Click(Child(window, "okButton"));
        QVERIFY(!window->property("visible").toBool());
        QVERIFY(received);
        // Five characters, seven bytes: ü is C3 BC and ß is C3 9F. The literal is split because e
        // is a hex digit, and \x9Fe would be read as one escape.
        QCOMPARE(*received, std::string("Gr\xC3\xBC\xC3\x9F" "e"));
    }

    void emptyCallbackOnlyCloses()
    {
        // Calling an empty std::function throws std::bad_function_call, so pressing OK here also
        // shows that the controller does not call an empty callback.
        InputDialogController input("Name?", "Rename", 2, nullptr, engine_.get(), {}, true);
        QObject* window = input.GetWindow();
        QVERIFY(window->property("showConfirmation").toBool());
        input.SetConfirmationPreamble("Read <a href='https://example.org'>this</a> first.");
        input.SetWindowProperty("showInputField", false);
        QCOMPARE(window->property("confirmationPreamble").toString(),
                 QString("Read <a href='https://example.org'>this</a> first."));
        Child(window, "confirmationCheckbox")->setProperty("checked", true);
        Click(Child(window, "okButton"));
        QVERIFY(!window->property("visible").toBool());
    }

    void inputWindowGoesWithItsController()
    {
        // The function type is spelled out because make_unique cannot deduce it from empty braces.
        auto input = std::make_unique<InputDialogController>("Name?", "Rename", 2, nullptr, engine_.get(),
                                                             std::function<void(std::string)>(), false);
        QPointer<QObject> window = input->GetWindow();
        input.reset();
        RunDeferredDeletes();
        QVERIFY(!window);
    }

    void aboutControllerFillsTheItemAndReplacesAcknowledgements()
    {
        QQmlComponent component(engine_.get());
        // The acknowledgements window stays above the window that shows the About popup.
        component.setData("import QtQuick\nimport com.marrowlane.vell_ui\nWindow { width: 800; height: 600\n"
                          "  visible: true; AboutWindow { objectName: 'about' } }\n",
                          QUrl(QStringLiteral("file:///placing/Main.qml")));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        QObject* about = root->findChild<QObject*>("about");

        const QString file = folder_->filePath("acknowledgements.txt");
        QFile text(file);
        // Opened without the Text flag, so the bytes go out as written: one line ends in CR LF,
        // the other in LF, and both must come back as LF.
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("Line one\r\nLigne deux é\n");
        text.close();

        {
            // Lives in its own block so that it dies while about is still alive; its window, a
            // child of about, must go with the controller and not wait for about.
            AboutWindowController controller(about, engine_.get(), "2.0.0", "qrc:/images/tessaly.png", file, "build 7");
            QCOMPARE(about->property("version").toString(), QString("2.0.0"));
            QCOMPARE(about->property("versionIdentifier").toString(), QString("build 7"));
            QCOMPARE(about->property("logoSource").toUrl(), QUrl("qrc:/images/tessaly.png"));

            QVERIFY(QMetaObject::invokeMethod(about, "acknowledgementsClicked"));
            // The second request must replace the first window. The old one may linger until the
            // deferred deletions run, hence that call before counting.
            QVERIFY(QMetaObject::invokeMethod(about, "acknowledgementsClicked"));
            RunDeferredDeletes();
            QCOMPARE(AcknowledgementsWindows(), QStringList{QString::fromUtf8("Line one\nLigne deux é\n")});
            const auto windows = about->findChildren<QQuickWindow*>();
            QCOMPARE(windows.size(), 1);
            QVERIFY(windows.first()->isVisible());
        }
        RunDeferredDeletes();
        QCOMPARE(AcknowledgementsWindows(), QStringList());
        QVERIFY(about->findChild<QQuickWindow*>() == nullptr);
    }

    void missingAcknowledgementsFileShowsTheErrorLine()
    {
        QQmlComponent component(engine_.get());
        component.setData("import QtQuick\nimport com.marrowlane.vell_ui\nItem { AboutWindow { objectName: 'about' } }\n",
                          QUrl(QStringLiteral("file:///placing/Main.qml")));
        std::unique_ptr<QObject> root(component.create());
        QVERIFY2(root, qPrintable(component.errorString()));
        // Declared after root, so it is destroyed first, while the About item it was given still
        // exists. Nothing creates missing.txt, so opening it has to fail.
        AboutWindowController controller(root->findChild<QObject*>("about"), engine_.get(), "2.0.0", QString(),
                                         folder_->filePath("missing.txt"), QString());
        controller.AcknowledgementsClicked();
        QCOMPARE(AcknowledgementsWindows(), QStringList{"Error: Unable to Load Acknowledgements."});
    }
};

QTEST_MAIN(DialogControllersTest)
#include "DialogControllersTest.moc"
