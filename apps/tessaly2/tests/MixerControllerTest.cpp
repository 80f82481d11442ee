// This product's mixer controller over the mixer view, on a written show and a recording
// player: what it reads, what each change of the view sends, and what it refuses.
#include "LockstepSongRender.h"
#include "MixerShow.h"
#include "RecorderDestination.h"
#include "RecordingTessaly.h"

#include "tessaly2/MixerControllerTY.h"

#include "harness/HeadlessInterface.h"
#include "musical_ui/AppSettings.h"
#include "musical_ui/controllers/MixerModel.h"
#include "musical_ui/controllers/MixerTracksModel.h"
#include "musical_ui/controllers/MixerViewQml.h"
#include "musical_ui/controllers/StringValueListModel.h"

#include <QMetaMethod>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>
#include <string>
#include <vector>

using vell::qt::MixerControllerTY;
using vell::qt::MixerModel;
using vell::qt::MixerTracksModel;
namespace view = vell::qt::mixer_view;

using Calls = std::vector<std::string>;

Q_DECLARE_METATYPE(Calls)

namespace {

// Joins the recorded calls with single spaces, so one comparison checks their order as well as
// their arguments. No calls give an empty string.
QString ToText(const Calls& calls)
{
    QStringList lines;
    for (const std::string& call : calls)
        lines << QString::fromStdString(call);
    return lines.join(' ');
}

} // namespace

// Each test gets its own show, player, settings object and view from init(), then makes its
// controller with Build() as a local. The controller is therefore gone before cleanup() takes down
// the view it was given as a bare pointer.
class MixerControllerTest : public QObject {
    Q_OBJECT

    QQmlApplicationEngine engine_;
    QTemporaryDir settingsFolder_;
    std::unique_ptr<MixerShow> show_;
    std::shared_ptr<RecordingTessaly> player_;
    std::shared_ptr<vell::AppSettings> settings_;
    std::unique_ptr<QObject> view_;

    // Makes a second, independent settings object over the same file. init() uses it for the
    // controller's settings, and a test can call it again to see what has really reached the disk.
    std::unique_ptr<vell::AppSettings> ReadSettings() const
    {
        auto settings = std::make_unique<vell::AppSettings>(
            std::make_unique<QSettings>(settingsFolder_.filePath("general_settings.vell"), QSettings::IniFormat));
        settings->Load();
        return settings;
    }

    // Without an argument the controller gets the recording player; a test that needs another kind
    // of player passes its own. Building already sends calls, so most tests follow it with Take()
    // to start from an empty record.
    std::unique_ptr<MixerControllerTY> Build(std::shared_ptr<Interface> player = nullptr)
    {
        return std::make_unique<MixerControllerTY>(view_.get(), &engine_, player ? player : player_, settings_);
    }

    // Asks the view each time, because a reset replaces the model and a kept pointer would go
    // stale. The result is null when the view has no model.
    MixerModel* Sections() const { return qobject_cast<MixerModel*>(view_->property(view::kMixerModel).value<QObject*>()); }

    MixerTracksModel* Tracks(int section) const { return Sections()->SectionAt(section)->GetTracksModel(); }

    // Changes a track as the view does, through the model's setData. The row is the place within
    // the section, not the track number: section 0, row 1 is the Drum Kit, track 9.
    bool Write(int section, int row, const QVariant& value, int role)
    {
        MixerTracksModel* tracks = Tracks(section);
        return tracks->setData(tracks->index(row), value, role);
    }

    // The view's constants hold whole signatures, but invokeMethod wants the bare name, so
    // everything from the parenthesis on is cut off. A failed QVERIFY leaves only this helper; the
    // calling test goes on to its next line.
    void Emit(const char* signal, double value)
    {
        const QByteArray name = QByteArray(signal).left(QByteArray(signal).indexOf('('));
        QVERIFY(QMetaObject::invokeMethod(view_.get(), name.constData(), Q_ARG(double, value)));
    }

private slots:
    void initTestCase()
    {
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        UseRecorderDestination();
    }

    void init()
    {
        show_ = std::make_unique<MixerShow>();
        player_ = std::make_shared<RecordingTessaly>(show_->Folder().toStdString(),
                                                     settingsFolder_.path().toStdString(), nullptr);
        player_->LoadSong("1");
        // The settings folder lasts for the whole run, so a click volume saved by an earlier test
        // has to go before the settings are read; otherwise the next controller would start from
        // it.
        QFile::remove(settingsFolder_.filePath("general_settings.vell"));
        settings_ = ReadSettings();
        QQmlComponent component(&engine_, QUrl(QLatin1String(view::kUrl)));
        view_.reset(component.create());
        QVERIFY2(view_, qPrintable(component.errorString()));
    }

    // Releases things in the reverse of the order init() made them: the view, then the player, and
    // the show folder last because the player was opened on it. The player may already be null, as
    // theClickVolumeIsHeard leaves it.
    void cleanup()
    {
        view_.reset();
        if (player_)
            player_->Shutdown();
        player_.reset();
        show_.reset();
    }

    // The controller reaches the view through these names at run time, so the compiler can't
    // notice a rename in the QML. Signals are looked up by normalized signature, the only form
    // indexOfSignal matches.
    void theViewNamesExist()
    {
        const QMetaObject* meta = view_->metaObject();
        for (const char* name : {view::kMixerModel, view::kClickVolumeControlValueScaledDb})
            QVERIFY2(meta->indexOfProperty(name) >= 0, name);
        for (const char* name : {view::kClickVolumeSet, view::kTempoScaleSet, view::kTransposeSet,
                                 view::kResetMixerClicked})
            QVERIFY2(meta->indexOfSignal(QMetaObject::normalizedSignature(name).constData()) >= 0, name);
    }

    void buildsTheSectionsOfTheSong()
    {
        player_->SetTrackVolume(1, 90);
        player_->SetTrackPan(1, 64);
        // Drops the calls of the two setup lines, so that the next Take() shows only what building
        // the controller sends.
        player_->Take();
        auto controller = Build();
        // Building reads the tracks from the player and writes none of them back; just the click
        // volume is sent, at full level because no settings file exists yet.
        QCOMPARE(ToText(player_->Take()), QStringLiteral("SetClickVolume(127)"));

        MixerModel* sections = Sections();
        QVERIFY(sections);
        QCOMPARE(sections->rowCount(), 2);
        QCOMPARE(sections->data(sections->index(0), MixerModel::NameRole).toString(), QStringLiteral("Instruments"));
        QCOMPARE(sections->data(sections->index(1), MixerModel::NameRole).toString(), QStringLiteral("Vocal Parts"));
        QCOMPARE(sections->data(sections->index(1), MixerModel::TooltipRole).toString(),
                 QStringLiteral("Virtual instrument representation of vocal parts"));
        QCOMPARE(sections->data(sections->index(0), MixerModel::IsMutedRole).toBool(), false);
        // The vocal section starts muted, while the instruments start audible.
        QCOMPARE(sections->data(sections->index(1), MixerModel::IsMutedRole).toBool(), true);

        MixerTracksModel* instruments = Tracks(0);
        QCOMPARE(instruments->rowCount(), 2);
        QCOMPARE(instruments->TrackAt(0).name, QStringLiteral("Piano"));
        QCOMPARE(instruments->TrackAt(1).name, QStringLiteral("Drum Kit"));
        QCOMPARE(Tracks(1)->TrackAt(0).name, QStringLiteral("Alto"));
        QCOMPARE(Tracks(1)->TrackAt(0).instrument, 52);
        // Byte 90 is ln(90 / 127) / 0.0575 = -5.99 dB, and exp(-5.99 / 25) = 0.787 on the slider's
        // scale.
        QVERIFY(qAbs(instruments->TrackAt(0).volumeScaledDb - 0.787F) < 0.001F);
        // Byte 64 lies just right of the middle of 0 to 127: 64 / 63.5 - 1 = 0.0079.
        QVERIFY(qAbs(instruments->TrackAt(0).pan - 0.0079F) < 0.0001F);
        QCOMPARE(instruments->TrackAt(0).instrumentModel->rowCount(), 128);
        // The drum track has a list of its own with 11 entries; the melodic tracks choose among
        // 128.
        QCOMPARE(instruments->TrackAt(1).instrumentModel->rowCount(), 11);
        // Compares pointers: the Alto and the Piano share one list object, even across sections.
        QCOMPARE(Tracks(1)->TrackAt(0).instrumentModel, instruments->TrackAt(0).instrumentModel);
        QCOMPARE(view_->property(view::kClickVolumeControlValueScaledDb).toDouble(), 1.0);
    }

    // The roles are written as plain numbers: 259 is volume, 260 pan and 263 instrument. A slider
    // value v stands for 25 * ln(v) dB, and the byte is 127 * exp(0.0575 * dB) with the fraction
    // dropped. So 0.7866 is -6 dB, which gives 89.9 and sends 89; -80 dB gives 1.28 and sends 1.
    void eachWriteSendsItsByte_data()
    {
        QTest::addColumn<int>("role");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("call");
        QTest::newRow("volume 0 dB") << 259 << QVariant(1.0) << "SetTrackVolume(1,127)";
        QTest::newRow("volume -6 dB") << 259 << QVariant(0.7866278611) << "SetTrackVolume(1,89)";
        QTest::newRow("volume -80 dB") << 259 << QVariant(0.04076220398) << "SetTrackVolume(1,1)";
        // The centre falls between two bytes: (0 + 1) * 63.5 = 63.5, sent as 63. The rows with 3.0
        // and -3.0 show that values outside -1 to 1 stop at the ends of the byte instead of
        // wrapping.
        QTest::newRow("pan centre") << 260 << QVariant(0.0) << "SetTrackPan(1,63)";
        QTest::newRow("pan left") << 260 << QVariant(-1.0) << "SetTrackPan(1,0)";
        QTest::newRow("pan right") << 260 << QVariant(1.0) << "SetTrackPan(1,127)";
        QTest::newRow("pan beyond the right") << 260 << QVariant(3.0) << "SetTrackPan(1,127)";
        QTest::newRow("pan beyond the left") << 260 << QVariant(-3.0) << "SetTrackPan(1,0)";
        QTest::newRow("instrument") << 263 << QVariant(3) << "SetTrackProgramId(1,3)";
    }

    void eachWriteSendsItsByte()
    {
        QFETCH(int, role);
        QFETCH(QVariant, value);
        QFETCH(QString, call);
        auto controller = Build();
        // Clears the click volume sent by Build(), so the comparison below proves that the write
        // sends exactly one call.
        player_->Take();
        QVERIFY(Write(0, 0, value, role));
        QCOMPARE(ToText(player_->Take()), call);
    }

    // This signal carries decibels, not the slider's scale. The player's byte and the stored value
    // follow different curves: -15 dB sends 127 * exp(-0.8625) = 53.6, cut to 53, but is stored as
    // 10^(-15 / 20) = 0.1778.
    void theClickVolumeIsSentAndKept_data()
    {
        QTest::addColumn<double>("db");
        QTest::addColumn<QString>("call");
        QTest::addColumn<double>("stored");
        QTest::newRow("0 dB") << 0.0 << "SetClickVolume(127)" << 1.0;
        QTest::newRow("-15 dB") << -15.0 << "SetClickVolume(53)" << 0.1778;
    }

    void theClickVolumeIsSentAndKept()
    {
        QFETCH(double, db);
        QFETCH(QString, call);
        QFETCH(double, stored);
        auto controller = Build();
        player_->Take();
        Emit(view::kClickVolumeSet, db);
        QCOMPARE(ToText(player_->Take()), call);
        // Reads the file afresh, since settings_ would show the new value even if it had never
        // been saved.
        QVERIFY(qAbs(ReadSettings()->GetClickVolumeLinear() - stored) < 0.0001);
    }

    // Stored values that make no sense as a level, below zero or not a number, give full volume
    // and not silence, and those above 1 stop at 127. The last row shows that a valid value still
    // passes through: 0.1778 is -15 dB, byte 53.
    void aStoredClickVolumeIsClampedToTheByte_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<QString>("call");
        QTest::newRow("above 1") << 2.0 << "SetClickVolume(127)";
        QTest::newRow("negative") << -1.0 << "SetClickVolume(127)";
        QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "SetClickVolume(127)";
        QTest::newRow("-15 dB") << 0.1778279410 << "SetClickVolume(53)";
    }

    void aStoredClickVolumeIsClampedToTheByte()
    {
        QFETCH(double, stored);
        QFETCH(QString, call);
        // Set before Build(), because the stored volume is sent while the controller is being
        // built.
        settings_->SetClickVolumeLinear(stored);
        auto controller = Build();
        QCOMPARE(ToText(player_->Take()), call);
    }

    // The click volume is heard: song 1 (four bars of clicks) played through the built-in
    // synthesizer after the slider moved to -15 dB has its click that much quieter.
    void theClickVolumeIsHeard()
    {
        // The player from init() goes first; the lambda below makes a new one for each level,
        // after its render object exists.
        player_->Shutdown();
        player_.reset();
        const auto clickPeakDb = [this](double db) {
            LockstepSongRender render(settingsFolder_.filePath(QStringLiteral("click.wav")).toStdString());
            player_ = std::make_shared<RecordingTessaly>(show_->Folder().toStdString(),
                                                         settingsFolder_.path().toStdString(), nullptr);
            player_->LoadSong("1");
            auto controller = Build();
            Emit(view::kClickVolumeSet, db);
            const std::vector<int16_t> samples = render.Play(*player_);
            // Both are let go before the next level is rendered, so the two runs share neither a
            // controller nor a player.
            controller.reset();
            player_.reset();
            // Samples are widened to int before abs, as -32768 has no positive counterpart in 16
            // bits. The peak is then given relative to full scale: 3277 is about -20 dB, and pure
            // silence gives minus infinity.
            int peak = 0;
            for (const int16_t sample : samples)
                peak = std::max(peak, std::abs(static_cast<int>(sample)));
            return 20.0 * std::log10(peak / 32768.0);
        };
        const double full = clickPeakDb(0.0);
        const double lowest = clickPeakDb(-15.0);
        // Sets the recorder destination again, as initTestCase() did, for the tests that run after
        // this one.
        UseRecorderDestination();
        // Makes sure there is a click to hear at all before the two levels are compared; the
        // difference alone would say nothing about two faint renders.
        QVERIFY2(full > -20.0, qPrintable(QString::number(full)));
        QVERIFY2(std::fabs(full - lowest - 15.0) <= 1.5, qPrintable(QString::number(full - lowest)));
    }

    // Tempo arrives as a change in percent, so -50 becomes a scale of 0.5 and 50 becomes 1.5.
    // Transposition is cut towards zero to whole steps: 2.7 gives 2 and -2.7 gives -2, not -3.
    void tempoAndTranspositionReachThePlayer()
    {
        auto controller = Build();
        const vell_midi::UserControls& controls = player_->GetPlayer().GetUserControls();
        const struct {
            const char* signal;
            double value;
            double tempoScale;
            int transposition;
        } steps[] = {{view::kTempoScaleSet, -50, 0.5, 0},
                     {view::kTempoScaleSet, 50, 1.5, 0},
                     {view::kTransposeSet, 2.7, 1.5, 2},
                     {view::kTransposeSet, -2.7, 1.5, -2}};
        // The steps build on each other and both values are checked each time, so a transposition
        // that disturbed the tempo scale of 1.5 would fail.
        for (const auto& step : steps) {
            Emit(step.signal, step.value);
            QCOMPARE(controls.GetTempoScale(), step.tempoScale);
            QCOMPARE(controls.GetTransposition(), step.transposition);
        }
    }

    // Role 258 is solo. After each change the player is told for every track whether another
    // track's solo silences it. The calls follow the order of the sections, so track 9 comes
    // before track 2.
    void soloSilencesTheOtherTracks()
    {
        auto controller = Build();
        player_->Take();
        QVERIFY(Write(0, 0, true, 258)); // Piano
        QCOMPARE(ToText(player_->Take()),
                 QStringLiteral("SetTrackIsSoloed(1,1) SetTrackIsMutedByOtherSolo(1,0) "
                                "SetTrackIsMutedByOtherSolo(9,1) SetTrackIsMutedByOtherSolo(2,1)"));
        QVERIFY(Write(0, 1, true, 258)); // Drum Kit
        // A section counts as soloed once all its tracks are; with both instruments on, the flag
        // is set, and it falls when the Piano is released.
        QVERIFY(Sections()->SectionAt(0)->GetIsSolo());
        player_->Take();
        QVERIFY(Write(0, 0, false, 258));
        // The Drum Kit is still soloed, so the Piano now joins the Alto among the silenced tracks.
        QCOMPARE(ToText(player_->Take()),
                 QStringLiteral("SetTrackIsSoloed(1,0) SetTrackIsMutedByOtherSolo(1,1) "
                                "SetTrackIsMutedByOtherSolo(9,0) SetTrackIsMutedByOtherSolo(2,1)"));
        QVERIFY(!Sections()->SectionAt(0)->GetIsSolo());
        QVERIFY(Write(0, 1, false, 258));
        // With the last solo gone, every track is released.
        QCOMPARE(ToText(player_->Take()),
                 QStringLiteral("SetTrackIsSoloed(9,0) SetTrackIsMutedByOtherSolo(1,0) "
                                "SetTrackIsMutedByOtherSolo(9,0) SetTrackIsMutedByOtherSolo(2,0)"));
    }

    void sectionMuteSendsEveryTrackAndSoloOnlyTheChanged()
    {
        auto controller = Build();
        MixerModel* sections = Sections();
        // One track is muted beforehand to show the difference: the section mute sends its call
        // for that track again, while the section solo further down skips the track that is soloed
        // already.
        QVERIFY(Write(0, 1, true, 257)); // Drum Kit muted already
        player_->Take();
        QSignalSpy rows(Tracks(0), &QAbstractItemModel::dataChanged);
        QVERIFY(sections->setData(sections->index(0), true, MixerModel::IsMutedRole));
        QCOMPARE(ToText(player_->Take()), QStringLiteral("SetTrackIsMuted(1,1) SetTrackIsMuted(9,1)"));
        // Each of the two track rows is announced, so the view redraws both mute buttons.
        QCOMPARE(rows.size(), 2);
        QVERIFY(Tracks(0)->TrackAt(0).isMuted);

        QVERIFY(Write(0, 0, true, 258)); // Piano soloed already
        player_->Take();
        QVERIFY(sections->setData(sections->index(0), true, MixerModel::IsSoloRole));
        // Only track 9 gets a solo call, as track 1 had one. The list of silenced tracks is still
        // sent in full.
        QCOMPARE(ToText(player_->Take()),
                 QStringLiteral("SetTrackIsSoloed(9,1) SetTrackIsMutedByOtherSolo(1,0) "
                                "SetTrackIsMutedByOtherSolo(9,0) SetTrackIsMutedByOtherSolo(2,1)"));
        QVERIFY(Tracks(0)->TrackAt(1).isSoloed);
    }

    // The section's mute follows its tracks: it is on only while all of them are muted, so one
    // muted track is not enough and releasing one clears it.
    void mutingEveryTrackSetsTheSection()
    {
        auto controller = Build();
        MixerModel* sections = Sections();
        QSignalSpy changed(sections, &QAbstractItemModel::dataChanged);
        QVERIFY(Write(0, 0, true, 257));
        QVERIFY(!sections->SectionAt(0)->GetIsMuted());
        QVERIFY(Write(0, 1, true, 257));
        QVERIFY(sections->SectionAt(0)->GetIsMuted());
        QVERIFY(Write(0, 0, false, 257));
        QVERIFY(!sections->SectionAt(0)->GetIsMuted());
        // Three writes give three notices for the section's row, although the first left its mute
        // flag unchanged.
        QCOMPARE(changed.size(), 3);
        for (const QList<QVariant>& change : changed)
            QCOMPARE(change.at(0).toModelIndex().row(), 0);
    }

    // Song 1 has sections 0 and 1, so -1 and 2 are the nearest indexes outside on either side.
    void aSectionThatDoesNotExistIsRefused_data()
    {
        QTest::addColumn<bool>("solo");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        const QString mute = "A section mute request was issued for a section that does not exist.";
        const QString solo = "A section solo request was issued for a section that does not exist.";
        QTest::newRow("mute -1") << false << -1 << mute << "Error Muting Section";
        QTest::newRow("mute 2") << false << 2 << mute << "Error Muting Section";
        QTest::newRow("solo -1") << true << -1 << solo << "Error Soloing Section";
        QTest::newRow("solo 2") << true << 2 << solo << "Error Soloing Section";
    }

    // The request signals are emitted straight from the model, which brings a bad index to the
    // controller without a model index in between. The error carries the message first and the
    // title second, and the player must receive nothing.
    void aSectionThatDoesNotExistIsRefused()
    {
        QFETCH(bool, solo);
        QFETCH(int, index);
        QFETCH(QString, message);
        QFETCH(QString, title);
        auto controller = Build();
        player_->Take();
        QSignalSpy errors(controller.get(), &vell::qt::QmlController::error);
        MixerModel* sections = Sections();
        if (solo)
            emit sections->soloSectionRequested(index, true);
        else
            emit sections->muteSectionRequested(index, true);
        QCOMPARE(errors.size(), 1);
        QCOMPARE(QString::fromStdString(errors.at(0).at(0).value<std::string>()), message);
        QCOMPARE(QString::fromStdString(errors.at(0).at(1).value<std::string>()), title);
        QVERIFY(player_->Take().empty());
    }

    void aPlayerFailureBecomesAnError()
    {
        auto controller = Build();
        // Makes the player's pan call throw. The write below still returns true: the exception
        // stops in the controller and comes out as an error signal with the exception's text.
        player_->panThrows = true;
        QSignalSpy errors(controller.get(), &vell::qt::QmlController::error);
        QVERIFY(Write(0, 0, 0.5, 260));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.at(0).at(0).value<std::string>(), std::string("no track"));
        QCOMPARE(errors.at(0).at(1).value<std::string>(), std::string("Mixer Error"));
    }

    void resetRereadsThePlayerWithoutTheClick()
    {
        auto controller = Build();
        // Moves the Piano's volume away from its default, so that a reset which failed to reread
        // the player would leave 0.5 behind.
        QVERIFY(Write(0, 0, 0.5, 259));
        // A QPointer turns null by itself when the model is deleted, which lets the test and the
        // slot below see when that happens.
        oldModel_ = Sections();
        const StringValueListModel* oldList = Tracks(0)->TrackAt(0).instrumentModel;
        player_->Take();
        // The signal is declared in QML and has no C++ member to point to, hence the connection by
        // name.
        connect(view_.get(), SIGNAL(mixerModelChanged()), this, SLOT(onMixerModelChanged()));
        QVERIFY(QMetaObject::invokeMethod(view_.get(), "resetMixerClicked"));
        // Unlike building, a reset sends no click volume.
        QCOMPARE(ToText(player_->Take()), QStringLiteral("ResetMixerToDefaultSettings()"));
        // The old model is gone as soon as the signal has been handled, without waiting for the
        // event loop.
        QVERIFY(oldModel_.isNull());
        // The view got the new model while the old one still existed.
        QVERIFY(oldModelAliveWhenShown_);
        // Only the addresses are compared; the old list may no longer exist and must not be read.
        QVERIFY(Tracks(0)->TrackAt(0).instrumentModel != oldList);
        QVERIFY(Tracks(0)->TrackAt(0).volumeScaledDb != 0.5F);
        // The same conversion from byte to slider scale as when building, worked out here from
        // whatever default the player reports.
        QCOMPARE(Tracks(0)->TrackAt(0).volumeScaledDb,
                 static_cast<float>(std::exp(std::log(player_->GetTrackVolume(1) / 127.0) / 0.0575 / 25)));
        QCOMPARE(Sections()->rowCount(), 2);
        QVERIFY(Sections()->SectionAt(1)->GetIsMuted());
    }

    // A section without tracks is left out, not shown empty. A song without tracks still gets a
    // model, with no rows.
    void songsWithOneOrNoSection_data()
    {
        QTest::addColumn<QString>("song");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("all vocal") << "2" << QStringList{"Vocal Parts"};
        QTest::newRow("no tracks") << "3" << QStringList{};
    }

    void songsWithOneOrNoSection()
    {
        QFETCH(QString, song);
        QFETCH(QStringList, names);
        // The song must be loaded before Build(), which reads the tracks of the current song.
        player_->LoadSong(song.toStdString());
        auto controller = Build();
        QStringList shown;
        for (int row = 0; row < Sections()->rowCount(); ++row)
            shown << Sections()->SectionAt(row)->GetName();
        QCOMPARE(shown, names);
    }

    // Given a player of another type, the controller leaves the view without a model. The
    // recording player, which is not the one passed, must stay untouched.
    void anotherProductsPlayerBuildsNothing()
    {
        QTemporaryDir headlessSettings;
        auto headless =
            std::make_shared<HeadlessInterface>(show_->Folder().toStdString(), headlessSettings.path().toStdString());
        auto controller = Build(headless);
        QVERIFY(!view_->property(view::kMixerModel).value<QObject*>());
        QVERIFY(player_->Take().empty());
        // cleanup() shuts down only player_, so this one has to be ended here.
        headless->Shutdown();
    }

    // Two controllers on one view overlap when a new one is built before the old one goes. A
    // controller that is destroyed clears the view's model only if that model is its own.
    void theOlderControllerLeavesTheNewerModel()
    {
        auto older = Build();
        auto newer = Build();
        QObject* shown = view_->property(view::kMixerModel).value<QObject*>();
        older.reset();
        QCOMPARE(view_->property(view::kMixerModel).value<QObject*>(), shown);
        QVERIFY(Sections());
        QCOMPARE(Sections()->rowCount(), 2);
        newer.reset();
        QVERIFY(!view_->property(view::kMixerModel).value<QObject*>());
    }

public slots:
    // Notes whether the old model was alive when the view switched to another one. It is a public
    // slot because QTest runs private slots as tests.
    void onMixerModelChanged()
    {
        if (Sections() != oldModel_.data())
            oldModelAliveWhenShown_ = !oldModel_.isNull();
    }

private:
    QPointer<MixerModel> oldModel_;
    // Starts false, so the reset test also fails if the view never announces a new model.
    bool oldModelAliveWhenShown_ = false;
};

QTEST_MAIN(MixerControllerTest)
#include "MixerControllerTest.moc"
