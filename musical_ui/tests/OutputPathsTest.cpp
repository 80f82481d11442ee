// The output paths: the list model, the machine's device file and the window over them.
#include "StreamCapture.h"

#include "controllers/versions/OutputPathsManagerController.h"
#include "controllers/versions/OutputPathsModel.h"
#include "controllers/versions/OutputPathsWindowQml.h"

#include "sfx/RenderEndpointsOverride.h"
#include "vell_core/Directories.h"

#include <QDir>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <iostream>
#include <map>
#include <memory>

using CL::OutputPath;
using vell::qt::OutputPathsManagerController;
using vell::qt::OutputPathsModel;
namespace window_names = vell::qt::output_paths_window;

namespace {

// A file that can't be opened gives a marker, so it can be told from an empty file.
std::string ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll().toStdString();
}

// QVERIFY returns from the function it stands in, so this helper must return void, and a failure
// ends the helper but not the test that called it.
void WriteFile(const QString& path, const std::string& text)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.data(), static_cast<qint64>(text.size()));
}

// Gives the text of the error, or a marker if the file was read, so a test can compare one string
// in either case. Exceptions that are not runtime errors pass through.
std::string LoadError(const std::string& path)
{
    try {
        OutputPathsManagerController::LoadOutputPaths(path);
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "<read>";
}

} // namespace

// Each test gets a fresh show folder and a change log of three paths, and opens the window with
// MakeWindow. The controller merges the change log with the device file in that folder, so a test
// that needs a file writes it before it makes the window. Requests then go in through the window's
// signals, and the results are read from the model, the controller's signals and the file.
class OutputPathsTest : public QObject {
    Q_OBJECT

    QQmlApplicationEngine engine_;
    // Held by pointer so that init can replace the folder for every test.
    std::unique_ptr<QTemporaryDir> show_;
    std::map<std::string, OutputPath> changeLog_;

    // Built from the current folder on each call, because the folder changes between tests.
    QString FilePath() const { return show_->filePath(QString::fromLatin1(window_names::kFileName)); }

    // The window is made hidden. If it could not be made, the warning here explains the failures
    // that follow.
    std::unique_ptr<OutputPathsManagerController> MakeWindow()
    {
        auto controller = std::make_unique<OutputPathsManagerController>(changeLog_, &engine_, nullptr);
        if (!controller->GetQmlObject())
            qWarning() << "no window";
        return controller;
    }
    static QVariant Property(const OutputPathsManagerController& controller, const char* name)
    {
        return controller.GetQmlObject()->property(name);
    }
    // The roles are passed as numbers: 257 is the name, 259 the device name and 260 the device id.
    static QStringList Rows(const OutputPathsModel& model, int role)
    {
        QStringList rows;
        for (int row = 0; row < model.rowCount(); ++row)
            rows << model.data(model.index(row, 0), role).toString();
        return rows;
    }

private slots:
    void initTestCase()
    {
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // Two fixed devices replace those of the machine, so the device list and its indexes are
        // the same wherever the test runs.
        vell::audio::testing::SetRenderEndpointsOverride({{"hw:A", "Speakers"}, {"hw:B", "Monitor"}});
    }
    // Qt Test calls this before each test function and before each row of a data table.
    void init()
    {
        show_ = std::make_unique<QTemporaryDir>();
        // The show directory is global state and has to follow the new folder, since the
        // controller finds its device file there.
        directories.SetShowDirectory(show_->path().toStdString());
        // P1 and P2 carry devices from the change log and P3 has none. The map is ordered by id,
        // which gives the rows 0 to 2 the tests rely on.
        changeLog_ = {{"P1", OutputPath("P1", "Front", "log:1", "Log One")},
                      {"P2", OutputPath("P2", "Left", "log:2", "Log Two")},
                      {"P3", OutputPath("P3", "Right", "", "")}};
    }
    // The override is not part of this object, so it has to be taken back explicitly.
    void cleanupTestCase() { vell::audio::testing::ClearRenderEndpointsOverride(); }

    void modelRolesAndRowsOutsideTheList()
    {
        OutputPathsModel model;
        model.AddOrReplacePath(OutputPath("a", "Front", "hw:A", "Speakers"));
        const QHash<int, QByteArray> roles = model.roleNames();
        // Custom roles start after Qt::UserRole, which is 256. QML uses the names and the tests
        // use the numbers, so both have to stay as they are.
        QCOMPARE(roles.value(257), QByteArray("path_name"));
        QCOMPARE(roles.value(258), QByteArray("path_id"));
        QCOMPARE(roles.value(259), QByteArray("path_device_name"));
        QCOMPARE(roles.value(260), QByteArray("path_device_id"));
        QCOMPARE(Rows(model, 257), QStringList{"Front"});
        QCOMPARE(Rows(model, 260), QStringList{"hw:A"});
        QVERIFY(!model.data(model.index(0, 0), Qt::DisplayRole).isValid());
        // Row 1 does not exist in a list of one, so index gives an invalid index and data an
        // invalid value.
        QVERIFY(!model.data(model.index(1, 0), 257).isValid());
        QCOMPARE(model.PathAt(-1), OutputPath());
        QCOMPARE(model.PathName(99), QString());
        // Converted to size_t, -1 is the largest value, which must be treated as outside the list
        // as well.
        QCOMPARE(model.PathId(size_t(-1)), QString());
        QCOMPARE(model.PathDeviceName(0), QStringLiteral("Speakers"));
        QVERIFY(!model.setData(model.index(1, 0), QVariant::fromValue(OutputPath("b", "x", ""))));
        // Removing a row that does not exist changes nothing.
        model.RemovePathAt(5);
        QCOMPARE(model.rowCount(), 1);
    }

    void modelSignals()
    {
        OutputPathsModel model;
        QSignalSpy added(&model, &OutputPathsModel::AddOutputPathSignal);
        QSignalSpy removed(&model, &OutputPathsModel::RemoveOutputPathSignal);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
        model.AddOrReplacePath(OutputPath("a", "Front", ""));
        model.AddOrReplacePath(OutputPath("b", "Back", ""));
        QCOMPARE(added.count(), 2);
        // An id that is already in the list replaces its row: dataChanged is sent and the signal
        // for an added path is not. The row keeps its place, so "Stage" stays ahead of "Back".
        model.AddOrReplacePath(OutputPath("a", "Stage", "hw:A"));
        QCOMPARE(added.count(), 2);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).value<QModelIndex>().row(), 0);
        QCOMPARE(Rows(model, 257), (QStringList{"Stage", "Back"}));

        // setData works the other way round: it sends the signal for an added path, and the count
        // of dataChanged stays at 1.
        QVERIFY(model.setData(model.index(1, 0), QVariant::fromValue(OutputPath("b", "Rear", "hw:B"))));
        QCOMPARE(added.count(), 3);
        QCOMPARE(added.at(2).at(0).value<OutputPath>().GetName(), std::string("Rear"));
        QCOMPARE(changed.count(), 1);

        // The value -1 shows that the slot has not run. The slot sees two rows, so the signal is
        // sent before the row is taken out and a receiver can still read the old list.
        int rowsWhenRemoved = -1;
        connect(&model, &OutputPathsModel::RemoveOutputPathSignal, this,
                [&](const OutputPath&) { rowsWhenRemoved = model.rowCount(); });
        model.RemovePathAt(0);
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(0).value<OutputPath>().GetId(), std::string("a"));
        QCOMPARE(rowsWhenRemoved, 2);
        QCOMPARE(model.rowCount(), 1);
    }

    // The invokables take the row as QML passes a number, a negative one included.
    void invokablesAreReachedFromQml()
    {
        OutputPathsModel model;
        model.AddOrReplacePath(OutputPath("a", "Front", "hw:A", "Speakers"));
        QQmlComponent component(&engine_);
        component.setData("import QtQml\nQtObject { property var m\n"
                          "function read() { return m.PathName(0) + '|' + m.PathId(0) + '|' + m.PathDeviceName(0)"
                          " + '|' + m.PathDeviceId(0) + '|' + m.PathName(3) + m.PathId(-1) }\n}",
                          QUrl());
        std::unique_ptr<QObject> object(component.create());
        QVERIFY2(object, qPrintable(component.errorString()));
        // The model is wrapped as a QObject pointer, the form in which a var property of QML can
        // call its invokables.
        object->setProperty("m", QVariant::fromValue(static_cast<QObject*>(&model)));
        QVariant text;
        QVERIFY(QMetaObject::invokeMethod(object.get(), "read", Q_RETURN_ARG(QVariant, text)));
        // Rows 3 and -1 both give empty strings, so nothing follows the last bar.
        QCOMPARE(text.toString(), QStringLiteral("Front|a|Speakers|hw:A|"));
    }

    // The result is the highest number found behind the name, plus one, where the bare name counts
    // as 1. "Front" and "Front 2" give "Front 3".
    void uniquePathName_data()
    {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("unique");
        QTest::newRow("no rows") << QStringList{} << "Front" << "Front";
        QTest::newRow("the name") << QStringList{"Front"} << "Front" << "Front 2";
        QTest::newRow("name and 2") << QStringList{"Front", "Front 2"} << "Front" << "Front 3";
        // Gaps are not filled: "Front 3" alone leads to "Front 4", although "Front" and "Front 2"
        // are free.
        QTest::newRow("3 alone") << QStringList{"Front 3"} << "Front" << "Front 4";
        QTest::newRow("2 then name") << QStringList{"Front 2", "Front"} << "Front" << "Front 3";
        // Neither a longer word nor another case counts as the same name.
        QTest::newRow("others") << QStringList{"Frontline", "front"} << "Front" << "Front";
        // A highest number of 0 leads to 1, which is written as the bare name.
        QTest::newRow("0") << QStringList{"Front 0"} << "Front" << "Front";
        // A single whitespace character separates name and number, and a tab will do; with two
        // blanks the row does not count.
        QTest::newRow("tab") << QStringList{"Front\t7"} << "Front" << "Front 8";
        QTest::newRow("two blanks") << QStringList{"Front  7"} << "Front" << "Front";
        QTest::newRow("beyond 32 bits") << QStringList{"Front 99999999999"} << "Front" << "Front 100000000000";
        // A number too large for 64 bits stops at 2^64 - 1 and is not increased further, so it
        // does not wrap around to 0.
        QTest::newRow("beyond 64 bits") << QStringList{"Front 99999999999999999999999"} << "Front"
                                        << "Front 18446744073709551615";
        // Parentheses and dots in a name stand for themselves, not for a pattern: "Stage.L" does
        // not match "StageXL 2".
        QTest::newRow("literal") << QStringList{"Stage (L) 2"} << "Stage (L)" << "Stage (L) 3";
        QTest::newRow("literal dot") << QStringList{"StageXL 2"} << "Stage.L" << "Stage.L";
    }
    void uniquePathName()
    {
        QFETCH(QStringList, rows);
        QFETCH(QString, name);
        QFETCH(QString, unique);
        OutputPathsModel model;
        // Each row needs an id of its own, because a repeated id would replace the earlier row.
        int id = 0;
        for (const QString& row : rows)
            model.AddOrReplacePath(OutputPath(std::to_string(++id), row.toStdString(), ""));
        QCOMPARE(QString::fromStdString(model.UniquePathName(name.toStdString())), unique);
    }

    void savesCompactSortedEntries()
    {
        // The entries are given as b, a and written as a, b. The file holds ids and device ids
        // only; the names stay in the change log.
        OutputPathsManagerController::SaveOutputPaths(
            FilePath().toStdString(), {{"b", OutputPath("b", "B", "x")}, {"a", OutputPath("a", "A", "")}});
        QCOMPARE(ReadFile(FilePath()), std::string("{\"outputpaths\":[{\"id\":\"a\",\"hwid\":\"\"},{\"id\":\"b\",\"hwid\":\"x\"}]}"));
        OutputPathsManagerController::SaveOutputPaths(FilePath().toStdString(),
                                                      {{"q\"\\", OutputPath("q\"\\", "", "tab\there")}});
        QCOMPARE(ReadFile(FilePath()), std::string("{\"outputpaths\":[{\"id\":\"q\\\"\\\\\",\"hwid\":\"tab\\u0009here\"}]}"));
        const auto read = OutputPathsManagerController::LoadOutputPaths(FilePath().toStdString());
        QCOMPARE(read.at("q\"\\").GetDeviceId(), std::string("tab\there"));
    }

    // The texts are compared in full, including the double blanks in some of them. An entry
    // without an id is described by the id before it, or as the first one if there is none.
    void loadErrors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("error");
        QTest::newRow("empty") << "" << "The output path config file has a parse error: 1 The document is empty.";
        QTest::newRow("no member")
            << "{}" << "The output path config file does not contain a field called \"outputpaths\" and cannot be read.";
        QTest::newRow("not an object")
            << "[1]" << "The output path config file does not contain a field called \"outputpaths\" and cannot be read.";
        QTest::newRow("first without id") << "{\"outputpaths\":[{\"hwid\":\"x\"}]}"
                                          << "The first outputpath found  does not have an id. Failing.";
        QTest::newRow("without hwid") << "{\"outputpaths\":[{\"id\":\"a\"}]}"
                                      << "The outputpath with id a  does not have a hwid. Failing.";
        QTest::newRow("after a") << "{\"outputpaths\":[{\"id\":\"a\",\"hwid\":\"\"},{\"hwid\":\"y\"}]}"
                                 << "The outputpath after the outputpath with id a  does not have an id. Failing.";
        QTest::newRow("not an array")
            << "{\"outputpaths\":5}"
            << "The output path config file's \"outputpaths\" member is not an array and cannot be read.";
        // A value of the wrong type is reported just like an absent one.
        QTest::newRow("numeric id") << "{\"outputpaths\":[{\"id\":5,\"hwid\":\"\"}]}"
                                    << "The first outputpath found  does not have an id. Failing.";
        QTest::newRow("numeric hwid") << "{\"outputpaths\":[{\"id\":\"a\",\"hwid\":5}]}"
                                      << "The outputpath with id a  does not have a hwid. Failing.";
        QTest::newRow("entry no object") << "{\"outputpaths\":[{\"id\":\"a\",\"hwid\":\"\"},7]}"
                                         << "The outputpath after the outputpath with id a  does not have an id. Failing.";
    }
    void loadErrors()
    {
        QFETCH(QString, text);
        QFETCH(QString, error);
        WriteFile(FilePath(), text.toStdString());
        QCOMPARE(QString::fromStdString(LoadError(FilePath().toStdString())), error);
    }

    void loadsEntries()
    {
        const std::string missing = FilePath().toStdString();
        // An absent file is an error of its own here, and the window is what turns it into a
        // fallback to the change log.
        QCOMPARE(LoadError(missing), "The Output path config file " + missing + " does not exist.");
        // An empty array is a valid file without entries, unlike an absent or misspelled member.
        WriteFile(FilePath(), "{\"outputpaths\":[]}");
        QVERIFY(OutputPathsManagerController::LoadOutputPaths(FilePath().toStdString()).empty());
        // Unknown members are ignored and the members of an entry may come in either order. The id
        // "a" appears twice and the later entry wins, so its device is "2".
        WriteFile(FilePath(), "{\"other\":1,\"outputpaths\":[{\"hwid\":\"x\",\"id\":\"b\"},{\"id\":\"a\",\"hwid\":\"1\"},{\"id\":\"a\",\"hwid\":\"2\"}]}");
        const auto read = OutputPathsManagerController::LoadOutputPaths(FilePath().toStdString());
        QCOMPARE(read.size(), size_t{2});
        // The file has no names, so those of the loaded paths are empty.
        QCOMPARE(read.at("a"), OutputPath("a", "", "2"));
        QCOMPARE(read.at("b"), OutputPath("b", "", "x"));
    }

    void everyNameExists()
    {
        auto controller = MakeWindow();
        QObject* window = controller->GetQmlObject();
        QVERIFY(window);
        for (const char* name : window_names::kProperties)
            QVERIFY2(window->metaObject()->indexOfProperty(name) >= 0, name);
        // The signatures are normalized first, since the lookup compares exact text.
        for (const char* name : window_names::kSignals) {
            const QByteArray signature = QMetaObject::normalizedSignature(name);
            QVERIFY2(window->metaObject()->indexOfSignal(signature) >= 0, name);
        }
        QCOMPARE(window->property("title").toString(), QStringLiteral("Output Paths"));
        QCOMPARE(window->property("visible").toBool(), false);
    }

    void windowAppliesTheMachinesDevices()
    {
        // P1 gets a device that exists, P2 one that this machine does not have, and P3 is not in
        // the file.
        WriteFile(FilePath(), "{\"outputpaths\":[{\"id\":\"P1\",\"hwid\":\"hw:B\"},{\"id\":\"P2\",\"hwid\":\"hw:gone\"}]}");
        auto controller = MakeWindow();
        QCOMPARE(Property(*controller, window_names::kDeviceList).toStringList(),
                 (QStringList{"(default)", "Speakers", "Monitor"}));
        const OutputPathsModel& model = controller->Model();
        QCOMPARE(Rows(model, 257), (QStringList{"Front", "Left", "Right"}));
        // The name is looked up among the machine's devices, so "hw:gone" has no name but keeps
        // its id. The file also outranks the change log: P1 shows hw:B and not log:1.
        QCOMPARE(Rows(model, 259), (QStringList{"Monitor", "", ""}));
        QCOMPARE(Rows(model, 260), (QStringList{"hw:B", "hw:gone", ""}));
        QCOMPARE(Property(*controller, window_names::kCurrentIndex).toInt(), 0);
    }

    void withoutAReadableFileTheChangeLogsDevicesShow_data()
    {
        QTest::addColumn<bool>("corrupt");
        QTest::newRow("no file") << false;
        QTest::newRow("corrupt") << true;
    }
    void withoutAReadableFileTheChangeLogsDevicesShow()
    {
        QFETCH(bool, corrupt);
        // The array is never closed, so the file exists but can't be parsed.
        if (corrupt)
            WriteFile(FilePath(), "{\"outputpaths\":[");
        // Both streams are captured before the window is made, because the file is read while it
        // is being made. Falling back to the change log must not print anything.
        Capture out(std::cout);
        Capture err(std::cerr);
        auto controller = MakeWindow();
        QCOMPARE(Rows(controller->Model(), 259), (QStringList{"Log One", "Log Two", ""}));
        QCOMPARE(Rows(controller->Model(), 260), (QStringList{"log:1", "log:2", ""}));
        QCOMPARE(out.Text(), std::string());
        QCOMPARE(err.Text(), std::string());
    }

    void createsUniquePathsAndRewritesTheFile()
    {
        changeLog_.clear();
        auto controller = MakeWindow();
        QSignalSpy added(controller.get(), &OutputPathsManagerController::AddOutputPathSignal);
        QSignalSpy errors(controller.get(), &vell::qt::QmlController::error);
        QObject* window = controller->GetQmlObject();
        // The request names the device as the list shows it, and the model stores the id that
        // belongs to it: "Speakers" becomes hw:A.
        QVERIFY(QMetaObject::invokeMethod(window, "createPathRequest", Q_ARG(QString, "Front"), Q_ARG(QString, "Speakers")));
        const OutputPath first = controller->Model().PathAt(0);
        QCOMPARE(ReadFile(FilePath()), "{\"outputpaths\":[{\"id\":\"" + first.GetId() + "\",\"hwid\":\"hw:A\"}]}");
        // The same name again is numbered, and "(default)" is stored as an empty device id.
        QVERIFY(QMetaObject::invokeMethod(window, "createPathRequest", Q_ARG(QString, "Front"), Q_ARG(QString, "(default)")));
        const OutputPath second = controller->Model().PathAt(1);
        QCOMPARE(Rows(controller->Model(), 257), (QStringList{"Front", "Front 2"}));
        // The id is a UUID as text: 32 hex digits and 4 hyphens make 36 characters. With braces it
        // would be 38.
        QCOMPARE(first.GetId().size(), size_t{36});
        QCOMPARE(second.GetId().size(), size_t{36});
        QVERIFY(first.GetId() != second.GetId());
        QVERIFY(first.GetId().find('{') == std::string::npos);
        QCOMPARE(first.GetDeviceId(), std::string("hw:A"));
        QCOMPARE(second.GetDeviceId(), std::string());
        QCOMPARE(added.count(), 2);
        QCOMPARE(errors.count(), 0);
        // The file is sorted by id, and which of the two new ids comes first is not known
        // beforehand. minmax returns references, which is fine here because first and second live
        // until the end of the test.
        const auto [low, high] = std::minmax(first, second, [](auto& a, auto& b) { return a.GetId() < b.GetId(); });
        QCOMPARE(ReadFile(FilePath()), "{\"outputpaths\":[{\"id\":\"" + low.GetId() + "\",\"hwid\":\"" +
                                           low.GetDeviceId() + "\"},{\"id\":\"" + high.GetId() + "\",\"hwid\":\"" +
                                           high.GetDeviceId() + "\"}]}");
    }

    void editsDeletesAndCloses()
    {
        auto controller = MakeWindow();
        QSignalSpy added(controller.get(), &OutputPathsManagerController::AddOutputPathSignal);
        QSignalSpy removed(controller.get(), &OutputPathsManagerController::RemoveOutputPathSignal);
        QObject* window = controller->GetQmlObject();
        // A change request carries no row; it applies to the selected one, so the selection has to
        // be set first.
        window->setProperty(window_names::kCurrentIndex, 1);
        QVERIFY(QMetaObject::invokeMethod(window, "changePathRequest", Q_ARG(QString, "Front"), Q_ARG(QString, "Monitor")));
        // Editing does not make the name unique, unlike creating: two rows may both be called
        // "Front".
        QCOMPARE(Rows(controller->Model(), 257), (QStringList{"Front", "Front", "Right"}));
        QCOMPARE(controller->Model().PathAt(1), OutputPath("P2", "Front", "hw:B", "Monitor"));
        QCOMPARE(added.count(), 1);
        window->setProperty(window_names::kCurrentIndex, 0);
        QVERIFY(QMetaObject::invokeMethod(window, "changePathRequest", Q_ARG(QString, "Stage"), Q_ARG(QString, "(default)")));
        QCOMPARE(controller->Model().PathAt(0).GetDeviceId(), std::string());
        const std::string saved = ReadFile(FilePath());
        // The whole list is saved, so P3 appears as well, although it was never edited.
        QCOMPARE(saved, std::string("{\"outputpaths\":[{\"id\":\"P1\",\"hwid\":\"\"},{\"id\":\"P2\",\"hwid\":\"hw:B\"},{\"id\":\"P3\",\"hwid\":\"\"}]}"));

        window->setProperty(window_names::kCurrentIndex, 2);
        QVERIFY(QMetaObject::invokeMethod(window, "deleteOutputPath"));
        QCOMPARE(removed.count(), 1);
        QCOMPARE(removed.at(0).at(0).value<OutputPath>().GetId(), std::string("P3"));
        QCOMPARE(controller->Model().rowCount(), 2);
        // The last row was selected and is gone, so the selection moves from 2 to the new last row
        // 1.
        QCOMPARE(Property(*controller, window_names::kCurrentIndex).toInt(), 1);
        // Deleting does not rewrite the file. The entry for P3 stays in it until the next save.
        QCOMPARE(ReadFile(FilePath()), saved);

        controller->SetVisible(true);
        Capture out(std::cout);
        QVERIFY(QMetaObject::invokeMethod(window, "closeWindow"));
        // Closing prints this line to standard output and hides the window; the window object
        // remains and can still be read.
        QCOMPARE(out.Text(), std::string("CloseWindow_\n"));
        QCOMPARE(window->property("visible").toBool(), false);
    }

    void deletingTheOnlyRowClearsTheSelection()
    {
        changeLog_ = {{"P1", OutputPath("P1", "Front", "")}};
        auto controller = MakeWindow();
        QVERIFY(QMetaObject::invokeMethod(controller->GetQmlObject(), "deleteOutputPath"));
        // With no rows left the selection is -1, and a second delete request then has no effect.
        QCOMPARE(Property(*controller, window_names::kCurrentIndex).toInt(), -1);
        QVERIFY(QMetaObject::invokeMethod(controller->GetQmlObject(), "deleteOutputPath"));
        QCOMPARE(controller->Model().rowCount(), 0);
    }

    void aFailedSaveIsReportedAndLosesNothing()
    {
        // A directory with the file's name makes the save fail. The file copied into it keeps it
        // from being empty, so it can't simply be replaced or removed without a trace.
        QVERIFY(QDir(show_->path()).mkdir(QString::fromLatin1(window_names::kFileName)));
        QVERIFY(QFile::copy(QStringLiteral(":/qt/qml/com/marrowlane/musical_ui/qmldir"),
                            FilePath() + QStringLiteral("/kept")));
        auto controller = MakeWindow();
        QSignalSpy added(controller.get(), &OutputPathsManagerController::AddOutputPathSignal);
        QSignalSpy errors(controller.get(), &vell::qt::QmlController::error);
        QVERIFY(QMetaObject::invokeMethod(controller->GetQmlObject(), "createPathRequest", Q_ARG(QString, "Front"),
                                          Q_ARG(QString, "Speakers")));
        // The new path is announced even though the save failed, so the change log still learns of
        // it.
        QCOMPARE(added.count(), 1);
        QCOMPARE(errors.count(), 1);
        // The title is the second argument of the error signal.
        QCOMPARE(errors.at(0).at(1).value<std::string>(), std::string("Error Saving Output Paths"));
        // Hidden entries are listed too, so a temporary file left by the failed save would be
        // found.
        QCOMPARE(QDir(show_->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{QString::fromLatin1(window_names::kFileName)});
        QCOMPARE(QDir(FilePath()).entryList(QDir::Files | QDir::Hidden), QStringList{"kept"});
    }

    void theToolSendsItsRequestThroughTheWindow()
    {
        auto controller = MakeWindow();
        QObject* window = controller->GetQmlObject();
        QSignalSpy added(controller.get(), &OutputPathsManagerController::AddOutputPathSignal);
        QVariant made;
        // A function written in QML takes and returns QVariant, hence the types of the arguments.
        // True opens the tool for the selected row, false for a new path.
        QVERIFY(QMetaObject::invokeMethod(window, "openTool", Q_RETURN_ARG(QVariant, made), Q_ARG(QVariant, true)));
        QObject* tool = made.value<QObject*>();
        QVERIFY(tool);
        QCOMPARE(tool->property("title").toString(), QStringLiteral("Edit Output Path"));
        QCOMPARE(tool->property("pathName").toString(), QStringLiteral("Front"));
        // The row's device is not among the choices: the first stays chosen.
        QCOMPARE(tool->property("deviceIndex").toInt(), 0);
        // Index 2 in "(default)", "Speakers", "Monitor" is the device hw:B.
        tool->setProperty("deviceIndex", 2);
        QVERIFY(QMetaObject::invokeMethod(tool, "accept"));
        QCOMPARE(added.count(), 1);
        QCOMPARE(controller->Model().PathAt(0), OutputPath("P1", "Front", "hw:B", "Monitor"));

        // This opens another tool, which starts with an empty name and the first device instead of
        // the values of the selected row.
        QVERIFY(QMetaObject::invokeMethod(window, "openTool", Q_RETURN_ARG(QVariant, made), Q_ARG(QVariant, false)));
        tool = made.value<QObject*>();
        QCOMPARE(tool->property("title").toString(), QStringLiteral("Create Output Path"));
        QCOMPARE(tool->property("pathName").toString(), QString());
        QCOMPARE(tool->property("deviceIndex").toInt(), 0);
        tool->setProperty("pathName", QStringLiteral("Front"));
        QVERIFY(QMetaObject::invokeMethod(tool, "accept"));
        // The name went through the window's own create request, so it is numbered because "Front"
        // is taken.
        QCOMPARE(Rows(controller->Model(), 257), (QStringList{"Front", "Left", "Right", "Front 2"}));
        QCOMPARE(controller->Model().PathAt(3).GetDeviceId(), std::string());
    }
};

QTEST_MAIN(OutputPathsTest)
#include "OutputPathsTest.moc"
