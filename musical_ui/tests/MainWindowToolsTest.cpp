// The main window controller's tool windows on a copy of the demo show: the output
// paths window and the paths it hands to the change log, the audio output window and the
// MIDI source window.
#include "MainControllerHarness.h"

#include "controllers/devices/AudioManagerController.h"
#include "controllers/devices/AudioManagerQml.h"
#include "controllers/devices/MidiManagerCommandController.h"
#include "controllers/devices/MidiManagerCommandQml.h"
#include "controllers/devices/MidiManagerController.h"
#include "controllers/main/MusicalMainQml.h"
#include "controllers/main/ResponsiveMenuController.h"
#include "controllers/versions/OutputPathsWindowQml.h"
#include "controllers/editing/TimeLineEditorBarQml.h"

#include "sfx/RenderEndpointsOverride.h"
#include "vell_core/GuiDispatcher.h"
#include "vell_midi/VirtualMidiInput.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QQmlExtensionPlugin>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <map>

// Opens the controller's tool windows on a demo show, drives them from outside by setting their
// QML properties and invoking their signals by name, and reads the outcome back from the player,
// the settings file, the windows or the dialogs. A new harness is built before each test, and the
// test itself calls Open where it needs a show, because options such as showAudioManager or
// makeInterface have to be in place by then. The list of render endpoints is shared by the whole
// run: a test that sets its own list leaves it in force for the next one. Windows go with
// deleteLater, so a test sends the deferred deletes by hand before it looks for what is left.
Q_IMPORT_QML_PLUGIN(com_marrowlane_vell_uiPlugin)
Q_IMPORT_QML_PLUGIN(com_marrowlane_musical_uiPlugin)

namespace midi_row = vell::qt::midi_manager_command;

namespace {

// The title must match exactly. Hidden windows count too, and so do windows whose deleteLater has
// not been carried out yet, which is why callers send the deferred deletes before they count or
// pick one after a reopening.
std::vector<QWindow*> WindowsTitled(const QString& title)
{
    std::vector<QWindow*> windows;
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->title() == title)
            windows.push_back(window);
    return windows;
}

// Counts the matches instead of stopping at the first, so a test can assert that a message came up
// exactly once as well as that it did not come up.
int DialogsTitled(const QString& title)
{
    int count = 0;
    for (QWindow* dialog : MainControllerHarness::Dialogs())
        count += dialog->property("title").toString() == title ? 1 : 0;
    return count;
}

// The slider position that shows the gain.
double Position(double gain)
{
    // The gain in decibels, divided by 25, is the exponent of the position. Gain 1.0 is 0 dB and
    // gives position 1.0; gain 0.5 is about -6.02 dB and gives exp(-0.241), about 0.786. Gain 0
    // would give position 0 here, which is not what the window shows, so the silent row below
    // states its position as a number.
    return std::exp(20.0 * std::log10(gain) / 25.0);
}

// A player whose remote commands cannot be listed.
class NamelessCommands : public RecordingInterface {
public:
    NamelessCommands(const std::string& folder, const std::string& settings) : RecordingInterface(folder, settings, false)
    {
    }
    // Only this call fails. The rest is inherited from RecordingInterface, so the show still opens
    // and the exception comes up when the MIDI manager is built.
    std::map<uint8_t, std::string> GetCommandNames() override { throw std::runtime_error("No command names."); }
};

} // namespace

// Tests that build an AudioManagerController on the stack lend it the harness's engine. Such a
// controller ends with the test function, before cleanup resets the harness and takes the engine
// away.
class MainWindowToolsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MainControllerHarness> harness_;

    QObject* SaveButton() const
    {
        // The bar is recognised by the property it declares, not by an object name.
        // indexOfProperty looks at the meta-object, so a property that was merely set dynamically
        // does not count. Null comes back when no descendant declares it.
        for (QObject* object : harness_->Window()->findChildren<QObject*>())
            if (object->metaObject()->indexOfProperty(vell::qt::time_line_editor_bar::kSaveControl) >= 0)
                return object->property(vell::qt::time_line_editor_bar::kSaveControl).value<QObject*>();
        return nullptr;
    }
    static QWindow* OutputPathsWindow()
    {
        // The title alone is not enough to identify the window: it must also have the path model
        // that the test reads later. Null means that no such window exists, which the test uses to
        // check that the old one is gone.
        for (QWindow* window : WindowsTitled(QStringLiteral("Output Paths")))
            if (window->property(vell::qt::output_paths_window::kModel).isValid())
                return window;
        return nullptr;
    }

    static QWindow* AudioWindow()
    {
        // Takes the last match in Qt's list of windows. While a replaced window still waits for
        // its deletion this could be the old one, so a test that opens the window twice sends the
        // deferred deletes before it calls this.
        const auto windows = WindowsTitled(QStringLiteral("Audio Manager"));
        return windows.empty() ? nullptr : windows.back();
    }

private slots:
    // Fixed endpoints keep the tests independent of the sound devices of the machine. The first
    // string is the device id that the player and the settings store, the second the name shown to
    // the user.
    void initTestCase() { vell::audio::testing::SetRenderEndpointsOverride({{"hw:A", "Speakers"}}); }
    void cleanupTestCase() { vell::audio::testing::ClearRenderEndpointsOverride(); }
    // Builds the harness without opening the show, so that a test can still change the product's
    // options.
    void init() { harness_ = std::make_unique<MainControllerHarness>(); }
    void cleanup() { harness_.reset(); }

    void theOutputPathsWindowOpensAndItsPathsReachTheChangeLog()
    {
        auto& controller = harness_->Open();
        // Made when first opened, not with the show.
        QVERIFY(!OutputPathsWindow());
        // Invoking the QML signal runs the same connection as the user's action. The window is
        // looked up right after it with no event loop in between, so it must be created within
        // this call.
        QVERIFY(QMetaObject::invokeMethod(harness_->Window(), "outputPathsOpened"));
        QWindow* paths = OutputPathsWindow();
        QVERIFY(paths);
        QVERIFY(paths->isVisible());

        QObject* save = SaveButton();
        QVERIFY(save);
        QVERIFY(!save->property("enabled").toBool());
        // The request carries the name of the device as shown, "Speakers". The map below must hold
        // its id, "hw:A", so the translation lies between the window and the change log. The save
        // button turning enabled shows that the path counts as an unsaved change.
        QVERIFY(QMetaObject::invokeMethod(paths, "createPathRequest", Q_ARG(QString, "Front"),
                                          Q_ARG(QString, "Speakers")));
        QVERIFY(save->property("enabled").toBool());
        const auto& map = harness_->product.last->GetOutputPathMap();
        QCOMPARE(map.size(), size_t{1});
        QCOMPARE(map.begin()->second.GetName(), std::string("Front"));
        QCOMPARE(map.begin()->second.GetDeviceId(), std::string("hw:A"));

        // deleteOutputPath takes no argument and works on the current row, so the row has to be
        // selected first.
        paths->setProperty(vell::qt::output_paths_window::kCurrentIndex, 0);
        QVERIFY(QMetaObject::invokeMethod(paths, "deleteOutputPath"));
        QVERIFY(harness_->product.last->GetOutputPathMap().empty());

        // Loading the show again lets the window go; opened again, a new one shows the
        // reloaded show's paths, and it is the only one.
        controller.LoadShow_();
        // No event loop runs in this test, so the window would stay among the top-level windows
        // until its deferred delete is sent.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!OutputPathsWindow());
        QVERIFY(QMetaObject::invokeMethod(harness_->Window(), "outputPathsOpened"));
        QWindow* again = OutputPathsWindow();
        QVERIFY(again);
        QVERIFY(again->isVisible());
        const auto* model =
            qobject_cast<QAbstractItemModel*>(again->property(vell::qt::output_paths_window::kModel).value<QObject*>());
        QVERIFY(model);
        // Compared with the map as it is after the reload, not with a fixed number, so the check
        // holds whatever paths the log on disk contains.
        QCOMPARE(static_cast<size_t>(model->rowCount()), harness_->product.last->GetOutputPathMap().size());
        QCOMPARE(WindowsTitled(QStringLiteral("Output Paths")).size(), size_t{1});
    }

    void theAudioWindowShowsAndReturnsThePlayersChoice_data()
    {
        // The first two columns are the player's state, the "shown" ones what the window must
        // display for it, the "chosen" ones what the test then sets, and the last two what the
        // controller must report after "okay".
        QTest::addColumn<QString>("playerDevice");
        QTest::addColumn<double>("gain");
        QTest::addColumn<int>("shownIndex");
        QTest::addColumn<double>("shownVolume");
        QTest::addColumn<int>("chosenIndex");
        QTest::addColumn<double>("chosenLinear");
        QTest::addColumn<QString>("deviceId");
        QTest::addColumn<double>("volume");
        // -1: left as shown.
        QTest::newRow("no match") << "none" << 0.5 << 0 << Position(0.5) << -1 << -1.0 << "" << 0.5;
        // "hw:B" is in the list twice, at 2 and 3 once "(default)" has taken 0. The window shows
        // the later one, 3; choosing 2 still returns the same id.
        QTest::newRow("later match") << "hw:B" << 1.0 << 3 << 1.0 << 2 << -1.0 << "hw:B" << 1.0;
        // Gain 0 has no finite decibel value, so it is shown at -80 dB: exp(-80 / 25) is 0.04076.
        // Confirmed unchanged, it comes back as 10^(-80 / 20), which is 0.0001 and not 0.
        QTest::newRow("silent gain") << "hw:A" << 0.0 << 1 << 0.04076220398 << -1 << -1.0 << "hw:A" << 0.0001;
        // An empty device id stands for "(default)" at index 0. The linear volume 1e-5 is so small
        // that the controller reports exact silence.
        QTest::newRow("below 2e-5") << "" << 1.0 << 0 << 1.0 << -1 << 1e-5 << "" << 0.0;
    }
    void theAudioWindowShowsAndReturnsThePlayersChoice()
    {
        QFETCH(QString, playerDevice);
        QFETCH(double, gain);
        QFETCH(int, shownIndex);
        QFETCH(double, shownVolume);
        QFETCH(int, chosenIndex);
        QFETCH(double, chosenLinear);
        QFETCH(QString, deviceId);
        QFETCH(double, volume);
        vell::audio::testing::SetRenderEndpointsOverride({{"hw:A", "Speakers"}, {"hw:B", "Monitor"}, {"hw:B", "Monitor 2"}});
        QTemporaryDir settings;
        auto player = std::make_shared<RecordingInterface>(harness_->show.Folder().toStdString(),
                                                           settings.path().toStdString(), false);
        player->outputDeviceUid = playerDevice.toStdString();
        player->gain = gain;
        vell::qt::AudioManagerController controller(&harness_->Engine(), player, nullptr);
        // The list shrinks after the controller was built. The window must still offer the four
        // entries checked below, and index 2 must still resolve to "hw:B", so the controller has
        // to work on the list it took when it was built.
        vell::audio::testing::SetRenderEndpointsOverride({{"hw:A", "Speakers"}});
        QObject* window = controller.GetQmlObject();
        QVERIFY(window);
        namespace names = vell::qt::audio_manager;
        QCOMPARE(window->property(names::kOutputDeviceModel).toStringList(),
                 (QStringList{"(default)", "Speakers", "Monitor", "Monitor 2"}));
        QCOMPARE(window->property(names::kOutputDeviceIndex).toInt(), shownIndex);
        QVERIFY(std::abs(window->property(names::kOutputVolume).toDouble() - shownVolume) < 1e-9);

        if (chosenIndex >= 0)
            window->setProperty(names::kOutputDeviceIndex, chosenIndex);
        // This property takes the gain itself, while kOutputVolume takes the slider position.
        if (chosenLinear >= 0)
            window->setProperty(names::kOutputVolumeLinear, chosenLinear);
        // Shown first, so that the check for a hidden window after "okay" can tell a change.
        controller.SetVisible(true);
        QSignalSpy updated(&controller, &vell::qt::AudioManagerController::audioSettingsUpdated);
        QVERIFY(QMetaObject::invokeMethod(window, "okay"));
        QCOMPARE(updated.count(), 1);
        QVERIFY(!window->property("visible").toBool());
        QCOMPARE(controller.OutputDeviceId(), deviceId);
        // The gain went to a slider position and back, hence the tolerance. At 1e-6 it still
        // separates 0.0001 from 0.
        QVERIFY2(std::abs(controller.OutputVolume() - volume) < 1e-6, qPrintable(QString::number(controller.OutputVolume())));
    }

    void theAudioWindowRefusesAnIndexBeyondItsList()
    {
        QTemporaryDir settings;
        auto player = std::make_shared<RecordingInterface>(harness_->show.Folder().toStdString(),
                                                           settings.path().toStdString(), false);
        vell::qt::AudioManagerController controller(&harness_->Engine(), player, nullptr);
        QObject* window = controller.GetQmlObject();
        QCOMPARE(window->property("title").toString(), QStringLiteral("Audio Manager"));
        QCOMPARE(window->property("width").toInt(), 360);
        QObject* note = window->findChild<QObject*>(QStringLiteral("deviceNote"));
        QVERIFY(note);
        QCOMPARE(note->property("text").toString(),
                 QStringLiteral("\u2022 Bluetooth devices are not supported\n\u2022 Adding or removing an audio device while "
                                "the application is running may cause stability issues"));
        QObject* slider = window->findChild<QObject*>(QStringLiteral("volumeSlider"));
        QVERIFY(slider);
        QVERIFY(!slider->property("visible").toBool());
        // The controller and the tests reach these properties by string, so a name missing in the
        // QML would show up only as an invalid value. The name is passed on as the failure
        // message.
        for (const char* name : vell::qt::audio_manager::kProperties)
            QVERIFY2(window->metaObject()->indexOfProperty(name) >= 0, name);

        QSignalSpy updated(&controller, &vell::qt::AudioManagerController::audioSettingsUpdated);
        QSignalSpy errors(&controller, &vell::qt::QmlController::error);
        // Nine lies far beyond the few entries offered. The choice must be refused as a whole: no
        // settings signal, and one error with the text as its first argument and the dialog title
        // as its second.
        window->setProperty(vell::qt::audio_manager::kOutputDeviceIndex, 9);
        QVERIFY(QMetaObject::invokeMethod(window, "okay"));
        QCOMPARE(updated.count(), 0);
        QCOMPARE(errors.count(), 1);
        QCOMPARE(errors.at(0).at(0).value<std::string>(), std::string("Audio device index 9 is no longer in the list."));
        QCOMPARE(errors.at(0).at(1).value<std::string>(), std::string("Error Configuring Audio"));
    }

    void theAudioChoiceReachesThePlayerAndTheGeneralSettings()
    {
        vell::audio::testing::SetRenderEndpointsOverride({{"hw:A", "Speakers"}, {"hw:B", "Monitor"}});
        harness_->product.showAudioManager = true;
        auto& controller = harness_->Open();
        RecordingInterface* player = harness_->product.last;
        QVERIFY(QMetaObject::invokeMethod(controller.GetMenuController(), "audioManagerClicked"));
        QWindow* audio = AudioWindow();
        QVERIFY(audio);
        QVERIFY(audio->isVisible());

        // The player has to be running before "okay" is pressed, or the later check that applying
        // the settings stops it would prove nothing.
        controller.Play_();
        QVERIFY(!player->IsStopped());
        // Drops what opening and playing may have recorded, so that the sizes below count only the
        // calls made by "okay".
        player->devices.clear();
        player->volumes.clear();
        audio->setProperty(vell::qt::audio_manager::kOutputDeviceIndex, 2);
        audio->setProperty(vell::qt::audio_manager::kOutputVolume, Position(0.5));
        QVERIFY(QMetaObject::invokeMethod(audio, "okay"));
        QVERIFY(player->IsStopped());
        QCOMPARE(player->devices, std::vector<std::string>{"hw:B"});
        QCOMPARE(player->volumes.size(), size_t{1});
        QVERIFY(std::abs(player->volumes[0].first - 0.5) < 1e-9);
        QCOMPARE(player->volumes[0].second, vell_audio::FirstGain);
        // A QSettings of its own on the same path, so the values are read from what was stored and
        // not from the controller.
        QSettings stored(controller.GeneralSettingsPath(), QSettings::IniFormat);
        QCOMPARE(stored.value("defaultOutputDeviceString").toString(), QStringLiteral("hw:B"));
        QVERIFY(std::abs(stored.value("defaultVolume").toDouble() - 0.5) < 1e-9);

        QVERIFY(QMetaObject::invokeMethod(controller.GetMenuController(), "audioManagerClicked"));
        // Without this the replaced window could still be in the list and be the one AudioWindow
        // returns. The new one must start at index 2, the device the player now uses.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        audio = AudioWindow();
        QCOMPARE(audio->property(vell::qt::audio_manager::kOutputDeviceIndex).toInt(), 2);
        // Choosing "(default)" has to replace the stored "hw:B" by an empty id, not leave the
        // earlier choice in place.
        audio->setProperty(vell::qt::audio_manager::kOutputDeviceIndex, 0);
        QVERIFY(QMetaObject::invokeMethod(audio, "okay"));
        QSettings again(controller.GeneralSettingsPath(), QSettings::IniFormat);
        QCOMPARE(again.value("defaultOutputDeviceString").toString(), QString());
        QCOMPARE(DialogsTitled(QStringLiteral("Error Updating Audio Settings")), 0);
    }

    void aGeneralSettingsFileThatCannotBeWrittenIsReported()
    {
        // A directory under the name of the settings file makes writing fail whatever rights the
        // user running the test has; a read-only file would not stop an administrator.
        QVERIFY(QDir().mkpath(harness_->DataFolder() + QStringLiteral("/general_settings.vell")));
        harness_->product.showAudioManager = true;
        auto& controller = harness_->Open();
        controller.ShowAudioManager_();
        QWindow* audio = AudioWindow();
        QVERIFY(audio);
        QVERIFY(QMetaObject::invokeMethod(audio, "okay"));
        QCOMPARE(DialogsTitled(QStringLiteral("Error Updating Audio Settings")), 1);
    }

    // The MIDI source window
    void theMidiManagerFollowsLearningThroughThePlayersEvents()
    {
        // The sources are added and the backend installed before the show opens, so the player
        // finds them and connects to index 0, "Keys A". The message below is injected on that
        // source for this reason.
        auto input = std::make_shared<vell_midi::VirtualMidiInput>();
        for (const char* source : {"Keys A", "Keys B", "Pads"})
            input->AddSource(source);
        vell_midi::SetMidiInputBackend(input);
        auto& controller = harness_->Open();
        QVERIFY(QMetaObject::invokeMethod(controller.GetMenuController(), "midiCommandsClicked"));
        QCOMPARE(WindowsTitled(QStringLiteral("MIDI Manager")).size(), size_t{1});
        QVERIFY(WindowsTitled(QStringLiteral("MIDI Manager")).front()->isVisible());
        vell::qt::MidiManagerController* manager = controller.GetMidiManager();
        QVERIFY(manager);
        QCOMPARE(manager->GetRows().size(), size_t{9});
        QCOMPARE(int(harness_->product.last->GetConnectedSourceIndex()), 0);

        QObject* row = manager->GetRows().at(5)->GetQmlObject();
        QVERIFY(QMetaObject::invokeMethod(row, "learnClicked"));
        QVERIFY(harness_->product.last->IsMidiCommandLearning(5));
        // 0x91 is a note-on: its low four bits, 1, are the channel index. 0x3C is note 60 and 0x64
        // the velocity, which the row does not show. The row therefore ends with status index 0,
        // channel index 1 and note index 60.
        input->Inject("Keys A", {0x91, 0x3C, 0x64});
        QTRY_VERIFY(row->property(midi_row::kLearnedCommand).toBool());
        QVERIFY(!row->property(midi_row::kLearningCommand).toBool());
        QVERIFY(row->property(midi_row::kEnabledCommand).toBool());
        QCOMPARE(row->property(midi_row::kMidiStatusIndex).toInt(), 0);
        QCOMPARE(row->property(midi_row::kChannelIndex).toInt(), 1);
        QCOMPARE(row->property(midi_row::kMidiNoteIndex).toInt(), 60);

        QVERIFY(QMetaObject::invokeMethod(row, "learnClicked"));
        // Plays the part of a player that gives up learning. The row must leave the learning state
        // and also lose the command learned before, so its channel index falls back to -1.
        notify::GetGuiDispatcher().SendMIDICommandCanceled(5);
        QTRY_VERIFY(!row->property(midi_row::kLearningCommand).toBool());
        QVERIFY(!row->property(midi_row::kLearnedCommand).toBool());
        QCOMPARE(row->property(midi_row::kChannelIndex).toInt(), -1);

        // A second opening replaces the first window.
        QVERIFY(QMetaObject::invokeMethod(controller.GetMenuController(), "midiCommandsClicked"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(WindowsTitled(QStringLiteral("MIDI Manager")).size(), size_t{1});
        QVERIFY(controller.GetMidiManager() != manager);
        // The harness goes first, so the player is gone before its MIDI backend is taken away. The
        // reset in cleanup then finds nothing to do.
        harness_.reset();
        vell_midi::SetMidiInputBackend(nullptr);
    }

    void aMidiManagerThatCannotBeBuiltIsReported()
    {
        // Must be set before Open, which creates the player through it. The failure has to end in
        // one dialog and leave no half-built manager behind.
        harness_->product.makeInterface = [](const std::string& folder, const std::string& settings) {
            return std::make_unique<NamelessCommands>(folder, settings);
        };
        auto& controller = harness_->Open();
        controller.ShowMidiManager_();
        QCOMPARE(DialogsTitled(QStringLiteral("Error Opening MIDI Manager")), 1);
        QVERIFY(!controller.GetMidiManager());
    }
};

QTEST_MAIN(MainWindowToolsTest)
#include "MainWindowToolsTest.moc"
