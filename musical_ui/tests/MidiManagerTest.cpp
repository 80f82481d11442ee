// The MIDI source window and its command rows over the headless player of a demo show
// copy, with virtual MIDI inputs in place of the system's.
#include "MainControllerHarness.h"
#include "StreamCapture.h"

#include "qt_base/AppSettings.h"
#include "musical_ui/ShowManager.h"
#include "controllers/devices/MidiManagerCommandController.h"
#include "controllers/devices/MidiManagerCommandQml.h"
#include "controllers/devices/MidiManagerController.h"
#include "controllers/devices/MidiManagerQml.h"

#include "vell_midi/VirtualMidiInput.h"

#include <QAbstractItemModel>
#include <QColor>
#include <QJSValue>
#include <QQmlExtensionPlugin>
#include <QQuickItem>
#include <QSettings>
#include <QTest>

#include <iostream>
#include <map>

// Each test opens the window's controller on a real QML object tree, drives it by emitting QML
// signals or setting properties, and checks both what the window shows and what the player holds.
// The per-test setup makes the folders, the engine and the settings; a test that needs a player
// then calls MakePlayer before Open, because Open hands over the show manager made there. Text
// written to std::cout is captured around single actions, so messages count as results too. The
// two plugin imports link the QML modules in statically, and the engine finds them through its
// resource import path.
Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

using vell::qt::MidiManagerCommandController;
using vell::qt::MidiManagerController;
namespace window_names = vell::qt::midi_manager;
namespace row_names = vell::qt::midi_manager_command;

namespace {

using Learned = std::map<uint8_t, midi_commands::LearnedCommand>;

// Builds an expected entry for comparison with the player's map. The channel is zero-based: 15
// here is what the channel box displays as 16.
midi_commands::LearnedCommand Command(uint8_t id, uint8_t status, uint8_t channel, uint8_t note)
{
    return midi_commands::LearnedCommand{id, status, channel, note};
}

} // namespace

// Qt Test calls init before and cleanup after each test function and each data row, so no test
// sees another's player or folders. Controllers are locals of the tests and are gone before
// cleanup takes the engine away.
class MidiManagerTest : public QObject {
    Q_OBJECT

    std::shared_ptr<vell_midi::VirtualMidiInput> input_;
    std::unique_ptr<DemoShowCopy> show_;
    std::unique_ptr<QTemporaryDir> settingsFolder_;
    std::unique_ptr<QQmlApplicationEngine> engine_;
    std::shared_ptr<RecordingInterface> player_;
    std::shared_ptr<vell::ShowManager> shows_;
    std::shared_ptr<vell::AppSettings> settings_;

    // A player whose MIDI inputs are the given virtual sources.
    void MakePlayer(const std::vector<std::string>& sources)
    {
        // The sources are added and the backend installed before the player is constructed, so the
        // player starts with the virtual inputs already listed. A source's position in the list is
        // the index that the tests select by.
        input_ = std::make_shared<vell_midi::VirtualMidiInput>();
        for (const std::string& source : sources)
            input_->AddSource(source);
        vell_midi::SetMidiInputBackend(input_);
        player_ = std::make_shared<RecordingInterface>(show_->Folder().toStdString(),
                                                       settingsFolder_->path().toStdString(), false);
        shows_ = std::make_shared<vell::ShowManager>(player_, engine_.get());
    }
    void MakePlayer() { MakePlayer({"Keys A", "Keys B", "Pads"}); }

    // The capture spans only the construction of the controller, so the text handed back is what
    // opening itself writes. With no pointer given, the text is dropped.
    std::unique_ptr<MidiManagerController> Open(std::string* printed = nullptr)
    {
        Capture out(std::cout);
        auto controller = std::make_unique<MidiManagerController>(engine_.get(), shows_, settings_, nullptr);
        if (printed)
            *printed = out.Text();
        return controller;
    }

    // Looks the property up by string. A name the window lacks gives an invalid QVariant, which
    // reads as false or 0 instead of failing, so everyNameExists checks the names themselves.
    static QVariant Window(const MidiManagerController& controller, const char* name)
    {
        return controller.GetQmlObject()->property(name);
    }
    // Finds a row by its command id, not by its position, and returns null when no row has that
    // id.
    static QObject* Row(const MidiManagerController& controller, int id)
    {
        for (const auto& row : controller.GetRows())
            if (row->GetCommandId() == id)
                return row->GetQmlObject();
        return nullptr;
    }
    static QVariant Property(QObject* row, const char* name) { return row->property(name); }
    // Searches all descendants by objectName, so the names used in the tests must match those set
    // in the QML. The result is null if there is no match.
    static QObject* Child(QObject* parent, const char* name)
    {
        return parent->findChild<QObject*>(QLatin1String(name));
    }

    // Emits the window's signal as if the user had picked an entry, without moving the source box.
    // Emitter and receiver share a thread, so connected handlers finish before the captured text
    // is read.
    static std::string Select(const MidiManagerController& controller, int index)
    {
        Capture out(std::cout);
        QMetaObject::invokeMethod(controller.GetQmlObject(), "sourceSelected", Q_ARG(int, index));
        return out.Text();
    }
    // Emits a row signal that takes one int. The value is what the signal carries, such as the
    // status byte 0xB0, not an index into the list; the row's boxes are not moved by the call
    // itself.
    static std::string Emit(QObject* row, const char* signal, int value)
    {
        Capture out(std::cout);
        QMetaObject::invokeMethod(row, signal, Q_ARG(int, value));
        return out.Text();
    }

private slots:
    void init()
    {
        show_ = std::make_unique<DemoShowCopy>();
        settingsFolder_ = std::make_unique<QTemporaryDir>();
        engine_ = std::make_unique<QQmlApplicationEngine>();
        engine_->addImportPath(QStringLiteral("qrc:/qt/qml"));
        // An INI file inside the temporary folder keeps the tests away from the settings of the
        // user running them.
        settings_ = std::make_shared<vell::AppSettings>(std::make_unique<QSettings>(
            settingsFolder_->filePath(QStringLiteral("general_settings.vell")), QSettings::IniFormat));
    }
    // Releases things in order of dependence: the show manager, which was given the player and the
    // engine, goes first, then the player, then the engine, and last the folders the player worked
    // in. The player may be null, since the status name test never makes one.
    void cleanup()
    {
        shows_.reset();
        if (player_)
            player_->Shutdown();
        player_.reset();
        // Objects passed to deleteLater wait for an event loop that does not run here. Sending the
        // deferred deletes now destroys them while the engine still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        engine_.reset();
        settingsFolder_.reset();
        show_.reset();
    }

    // The controllers reach the QML by string, so a renamed property or signal would compile and
    // fail only at run time. This compares the lists of names with the meta-objects of a live
    // window and row.
    void everyNameExists()
    {
        MakePlayer();
        auto controller = Open();
        QObject* window = controller->GetQmlObject();
        QVERIFY(window);
        QObject* row = Row(*controller, 0);
        QVERIFY(row);
        for (const char* name : window_names::kProperties)
            QVERIFY2(window->metaObject()->indexOfProperty(name) >= 0, name);
        // indexOfSignal matches only the normalized form of a signature, without extra spaces, so
        // the listed text is normalized first.
        for (const char* name : window_names::kSignals)
            QVERIFY2(window->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(name)) >= 0, name);
        for (const char* name : row_names::kProperties)
            QVERIFY2(row->metaObject()->indexOfProperty(name) >= 0, name);
        for (const char* name : row_names::kSignals)
            QVERIFY2(row->metaObject()->indexOfSignal(QMetaObject::normalizedSignature(name)) >= 0, name);

        QCOMPARE(window->property("title").toString(), QStringLiteral("MIDI Manager"));
        QVERIFY(!window->property("visible").toBool());
        QVERIFY(!Window(*controller, window_names::kShowMscOptions).toBool());
        QObject* msc = Child(window, "mscRow");
        QVERIFY(msc && !msc->property("visible").toBool());
        QObject* deviceId = Child(window, "mscDeviceId");
        QCOMPARE(deviceId->property("intValue").toInt(), 78);
        QCOMPARE(deviceId->property("from").toInt(), 0);
        QCOMPARE(deviceId->property("to").toInt(), 127);
        QList<int> widths;
        // An array held in a QML var property can arrive as a QJSValue, which toList would turn
        // into an empty list. It is unwrapped to a plain variant first.
        QVariant shown = row->property("widths");
        if (shown.metaType() == QMetaType::fromType<QJSValue>())
            shown = shown.value<QJSValue>().toVariant();
        for (const QVariant& width : shown.toList())
            widths.append(width.toInt());
        QCOMPARE(widths, (QList<int>{125, 150, 75, 75, 100, 40}));
        // Sixteen channels are indices 0 to 15, and 128 notes are 0 to 127, so a note's index
        // equals its number.
        QCOMPARE(Child(row, "channelBox")->property("count").toInt(), 16);
        QCOMPARE(Child(row, "noteBox")->property("count").toInt(), 128);
    }

    // Covers the three ways of opening: nothing to connect, a free choice, which connects input 0,
    // and an input already connected, which is kept and reported in the printed line.
    void openingShowsAndConnectsTheInputs_data()
    {
        QTest::addColumn<QStringList>("sources");
        QTest::addColumn<int>("connectedBefore");
        QTest::addColumn<int>("shownIndex");
        QTest::addColumn<bool>("lamp");
        QTest::addColumn<int>("connectedAfter");
        QTest::addColumn<QString>("printed");
        // -1: nothing connected.
        QTest::newRow("no input") << QStringList{} << -1 << 0 << false << -1 << "";
        QTest::newRow("none connected") << QStringList{"Keys A", "Keys B", "Pads"} << -1 << 0 << true << 0 << "";
        QTest::newRow("input 2 connected") << QStringList{"Keys A", "Keys B", "Pads"} << 2 << 2 << true << 2
                                           << "The MIDI source is already open and is index: 2\n";
    }
    void openingShowsAndConnectsTheInputs()
    {
        QFETCH(QStringList, sources);
        QFETCH(int, connectedBefore);
        QFETCH(int, shownIndex);
        QFETCH(bool, lamp);
        QFETCH(int, connectedAfter);
        QFETCH(QString, printed);
        std::vector<std::string> names;
        for (const QString& source : sources)
            names.push_back(source.toStdString());
        MakePlayer(names);
        // The earlier connection is made on the player before the window exists, so the window has
        // to discover it when it opens.
        if (connectedBefore >= 0)
            player_->SetMidiSource(connectedBefore);

        std::string out;
        auto controller = Open(&out);
        QCOMPARE(Window(*controller, window_names::kSourceModel).toStringList(), sources);
        QCOMPARE(Window(*controller, window_names::kSourceIndex).toInt(), shownIndex);
        QCOMPARE(Window(*controller, window_names::kSourceStatus).toBool(), lamp);
        QCOMPARE(player_->HasMidiSource(), connectedAfter >= 0);
        // The connected index is compared only when an input is expected; the check above already
        // covers the case with none.
        if (connectedAfter >= 0)
            QCOMPARE(int(player_->GetConnectedSourceIndex()), connectedAfter);
        QCOMPARE(QString::fromStdString(out), printed);
        // With no inputs the window's index property is still 0, but a combo box over an empty
        // list reports -1.
        QCOMPARE(Child(controller->GetQmlObject(), "sourceBox")->property("currentIndex").toInt(),
                 sources.isEmpty() ? -1 : shownIndex);
    }

    // The requested index is compared with the connected one: asking for 2 while 2 is connected
    // only prints a message, while 1 switches over.
    void selectingAnInputConnectsOnlyAnotherOne()
    {
        MakePlayer();
        player_->SetMidiSource(2);
        auto controller = Open();
        QCOMPARE(Select(*controller, 2),
                 std::string("MIDI source would have been set to 2 but the MIDI source is already set to that value.\n"));
        QCOMPARE(int(player_->GetConnectedSourceIndex()), 2);
        QCOMPARE(Select(*controller, 1), std::string("MIDI source is being set to: 1\n"));
        QCOMPARE(int(player_->GetConnectedSourceIndex()), 1);
        // An index above 255 is refused with an exception that the handler prints. The
        // announcement comes first, so two lines appear, and input 1 stays connected.
        QCOMPARE(Select(*controller, 300), std::string("MIDI source is being set to: 300\n"
                                                       "Exception opening MIDI Source: 300 is higher than max "
                                                       "allowable source index (255)\n"));
        QCOMPARE(int(player_->GetConnectedSourceIndex()), 1);
        QVERIFY(Window(*controller, window_names::kSourceStatus).toBool());

        // The lamp shows the state at opening: an input chosen later leaves it as it was.
        MakePlayer({"Keys A"});
        // The failure applies while the window opens, which leaves the lamp off, and is then
        // lifted so that the selection can succeed. Index 0 does connect here because nothing is
        // connected yet.
        player_->midiSourceFailure = "busy";
        auto unlit = Open();
        player_->midiSourceFailure.clear();
        Select(*unlit, 0);
        QVERIFY(player_->HasMidiSource());
        QVERIFY(!Window(*unlit, window_names::kSourceStatus).toBool());
    }

    // The exception is caught and printed during opening rather than leaving the constructor, and
    // the rows are still built: all nine are there.
    void anInputThatFailsWhileOpeningLeavesTheWindowOpenAndTheLampOff()
    {
        MakePlayer();
        player_->midiSourceFailure = "boom";
        std::string out;
        auto controller = Open(&out);
        QVERIFY(controller->GetQmlObject());
        QCOMPARE(out, std::string("Exception opening MIDI Source: boom\n"));
        QVERIFY(!Window(*controller, window_names::kSourceStatus).toBool());
        QVERIFY(!player_->HasMidiSource());
        QCOMPARE(controller->GetRows().size(), size_t{9});
    }

    void everyCommandHasARowInIdOrder()
    {
        MakePlayer();
        // Command 0 is assigned before opening, so its row has something to show while row 1 stays
        // unassigned.
        player_->SetMidiCommand(0, 0x90, 0, 60);
        auto controller = Open();
        QStringList names;
        QObject* column = Window(*controller, window_names::kCommandColumnObject).value<QObject*>();
        for (const auto& row : controller->GetRows()) {
            names.append(Property(row->GetQmlObject(), row_names::kCommandName).toString());
            QCOMPARE(row->GetQmlObject()->parent(), column);
        }
        QCOMPARE(names, (QStringList{"Play", "Pause", "Stop", "Next Song", "Previous Song", "Next Marker",
                                     "Previous Marker", "Continue", "Conduct Beat"}));
        // The status list is a C++ model exposed to QML, so its entries are read through the model
        // interface.
        auto* model = Property(Row(*controller, 1), row_names::kMidiStatusModel).value<QAbstractItemModel*>();
        QVERIFY(model);
        QStringList shown;
        for (int i = 0; i < model->rowCount(); ++i)
            shown.append(model->index(i, 0).data(Qt::DisplayRole).toString());
        QCOMPARE(shown, (QStringList{"Note On", "Control Change", "Program Change"}));

        QObject* learned = Row(*controller, 0);
        QCOMPARE(Property(learned, row_names::kMidiStatusIndex).toInt(), 0);
        QCOMPARE(Property(learned, row_names::kChannelIndex).toInt(), 0);
        QCOMPARE(Child(learned, "channelBox")->property("displayText").toString(), QStringLiteral("1"));
        QCOMPARE(Property(learned, row_names::kMidiNoteIndex).toInt(), 60);
        QVERIFY(Property(learned, row_names::kLearnedCommand).toBool());
        QCOMPARE(Child(learned, "lamp")->property("color").value<QColor>(), QColor("lawngreen"));
        QObject* unassigned = Row(*controller, 1);
        // Nothing selected: the index one past the list.
        QCOMPARE(Property(unassigned, row_names::kMidiStatusIndex).toInt(), 3);
        // An empty channel is marked by -1, unlike the status, whose empty mark is the length of
        // its three-entry list.
        QCOMPARE(Property(unassigned, row_names::kChannelIndex).toInt(), -1);
        QCOMPARE(Child(unassigned, "lamp")->property("color").value<QColor>(), QColor("dimgray"));
        QVERIFY(Property(unassigned, row_names::kEnabledCommand).toBool());
    }

    // Builds a row directly, without the window, to give it values the player did not supply. 0xE0
    // is not among the three listed statuses, so the status index becomes 3 and the box stays
    // blank.
    void aRowShowsAStatusOutsideItsListUnselectedAndTheSixteenthChannel()
    {
        MakePlayer();
        // Declared before the row so that it is destroyed after it; the row's item is placed
        // inside this one.
        QQuickItem column;
        MidiManagerCommandController row(engine_.get(), shows_, 2, QStringLiteral("Stop"), true, false, 0xE0, 15, 127,
                                         &column);
        QObject* item = row.GetQmlObject();
        QCOMPARE(Property(item, row_names::kMidiStatusIndex).toInt(), 3);
        QCOMPARE(Child(item, "statusBox")->property("displayText").toString(), QString());
        QCOMPARE(Property(item, row_names::kChannelIndex).toInt(), 15);
        QCOMPARE(Child(item, "channelBox")->property("displayText").toString(), QStringLiteral("16"));
        QCOMPARE(Child(item, "noteBox")->property("displayText").toString(), QStringLiteral("127"));
        QCOMPARE(static_cast<QQuickItem*>(item)->parentItem(), &column);

        // Channel 16 chosen by hand reaches the player.
        item->setProperty(row_names::kMidiStatusIndex, 1);
        // The channel index is already 15, and setting a property to its present value emits no
        // change. Moving to 14 first makes the step back to 15 a real change. Status index 1 is
        // Control Change, hence 0xB0 in the result.
        item->setProperty(row_names::kChannelIndex, 14);
        item->setProperty(row_names::kChannelIndex, 15);
        QCOMPARE(player_->GetLearnedCommands().at(2), Command(2, 0xB0, 15, 127));
    }

    // A row gathers status, channel and note separately and assigns nothing until all three are
    // known. From then on each single change assigns again with the other two kept: after 0xB0, 3,
    // 7, a note of 9 gives 0xB0, 3, 9.
    void manualChangesAssignOnceComplete()
    {
        MakePlayer();
        auto controller = Open();
        QObject* row = Row(*controller, 3);
        QCOMPARE(Emit(row, "midiStatusChanged", 0xB0), std::string());
        QVERIFY(player_->GetLearnedCommands().empty());
        Emit(row, "channelChanged", 3);
        QVERIFY(player_->GetLearnedCommands().empty());
        Emit(row, "noteChanged", 7);
        QCOMPARE(player_->GetLearnedCommands(), (Learned{{3, Command(3, 0xB0, 3, 7)}}));
        Emit(row, "noteChanged", 9);
        QCOMPARE(player_->GetLearnedCommands(), (Learned{{3, Command(3, 0xB0, 3, 9)}}));
        Emit(row, "midiStatusChanged", 0xC0);
        QCOMPARE(player_->GetLearnedCommands(), (Learned{{3, Command(3, 0xC0, 3, 9)}}));
        // A command put together by hand does not count as learned, even though the player now
        // holds it.
        QVERIFY(!Property(row, row_names::kLearnedCommand).toBool());

        // Channels run from 0 to 15, so 16 is refused and the message printed. The player keeps
        // channel 3.
        QCOMPARE(Emit(row, "channelChanged", 16), std::string("Exception setting MIDI command: There is no MIDI channel 16.\n"));
        QCOMPARE(player_->GetLearnedCommands(), (Learned{{3, Command(3, 0xC0, 3, 9)}}));

        // The lists report through the same signals once the controller has set them up.
        row->setProperty(row_names::kChannelIndex, 5);
        QCOMPARE(player_->GetLearnedCommands(), (Learned{{3, Command(3, 0xC0, 5, 9)}}));
        // Setting the list takes an index, which the row turns into a status byte: index 0 is Note
        // On, 0x90. Channel 5 and note 9 carry over from the steps before.
        row->setProperty(row_names::kMidiStatusIndex, 0);
        QCOMPARE(player_->GetLearnedCommands(), (Learned{{3, Command(3, 0x90, 5, 9)}}));
    }

    // Follows one row through learning: a click starts it in the player, the controls stay
    // disabled meanwhile, and a report for the same command id ends it.
    void learningDisablesTheRowUntilThePlayerAnswers()
    {
        MakePlayer();
        auto controller = Open();
        QObject* row = Row(*controller, 5);
        QVERIFY(QMetaObject::invokeMethod(row, "learnClicked"));
        QVERIFY(player_->IsMidiCommandLearning(5));
        QVERIFY(Property(row, row_names::kLearningCommand).toBool());
        QCOMPARE(Child(row, "lamp")->property("color").value<QColor>(), QColor("#87CEEB"));
        for (const char* control : {"statusBox", "channelBox", "noteBox", "learnButton"})
            QVERIFY2(!Child(row, control)->property("enabled").toBool(), control);

        // A window opened meanwhile shows the row learning.
        auto second = Open();
        QVERIFY(Property(Row(*second, 5), row_names::kLearningCommand).toBool());
        QVERIFY(!Property(Row(*second, 5), row_names::kEnabledCommand).toBool());
        second.reset();

        // No row has id 42. Reports for such an id must leave the learning row untouched, whether
        // they say learned or unlearned.
        controller->MidiLearned(42, 0x90, 1, 60);
        QVERIFY(Property(row, row_names::kLearningCommand).toBool());
        controller->MidiUnlearned(42);
        QVERIFY(Property(row, row_names::kLearningCommand).toBool());

        std::string out;
        {
            Capture capture(std::cout);
            // The report is given to the controller directly, so the player itself has stored
            // nothing. Filling the boxes from it must not be taken for manual changes: the empty
            // output and the empty map below show that no assignment was sent back.
            controller->MidiLearned(5, 0x90, 1, 60);
            out = capture.Text();
        }
        QCOMPARE(out, std::string());
        QVERIFY(player_->GetLearnedCommands().empty());
        QVERIFY(Property(row, row_names::kLearnedCommand).toBool());
        QVERIFY(!Property(row, row_names::kLearningCommand).toBool());
        QCOMPARE(Property(row, row_names::kMidiStatusIndex).toInt(), 0);
        QCOMPARE(Property(row, row_names::kChannelIndex).toInt(), 1);
        QCOMPARE(Property(row, row_names::kMidiNoteIndex).toInt(), 60);
        for (const char* control : {"statusBox", "channelBox", "noteBox", "learnButton"})
            QVERIFY2(Child(row, control)->property("enabled").toBool(), control);

        // Unlearning clears all three lists to their empty marks: 3 for the status, -1 for the
        // channel and the note.
        controller->MidiUnlearned(5);
        QVERIFY(!Property(row, row_names::kLearnedCommand).toBool());
        QCOMPARE(Property(row, row_names::kMidiStatusIndex).toInt(), 3);
        QCOMPARE(Property(row, row_names::kChannelIndex).toInt(), -1);
        QCOMPARE(Property(row, row_names::kMidiNoteIndex).toInt(), -1);
    }

    // 0x90 and 0xFF have names. 0x95 carries a channel number in its low four bits, 0x05 is below
    // the status range, and 0xFD has no name, so these come out as two-digit uppercase hex.
    void statusDisplayNames_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("name");
        QTest::newRow("named") << 0x90 << "Note On";
        QTest::newRow("system") << 0xFF << "System Reset";
        QTest::newRow("channel number") << 0x95 << "0x95";
        QTest::newRow("data byte") << 0x05 << "0x05";
        QTest::newRow("unnamed system") << 0xFD << "0xFD";
    }
    void statusDisplayNames()
    {
        QFETCH(int, status);
        QFETCH(QString, name);
        QCOMPARE(vell::qt::StatusDisplayName(status), name);
    }
};

// Supplies a main that creates the application object and runs the private slots as tests. The moc
// output is included after it because the Q_OBJECT class is defined in this source file and not in
// a header.
QTEST_MAIN(MidiManagerTest)
#include "MidiManagerTest.moc"
