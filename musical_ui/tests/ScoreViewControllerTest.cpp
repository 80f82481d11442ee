// The score viewer over score archives written here with libarchive, and its page turns
// against a player that records where it is sent.
#include "DemoShowCopy.h"
#include "RecordingPlayer.h"

#include "musical_ui/controllers/ScoreViewController.h"
#include "musical_ui/controllers/ScoreViewQml.h"

#include "player_core/PlayerState.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <archive.h>
#include <archive_entry.h>

#include <sys/resource.h>

#include <algorithm>
#include <map>
#include <string>
#include <utility>
#include <vector>

using vell::qt::ScoreViewController;

namespace {

using Entries = std::vector<std::pair<std::string, QByteArray>>;

la_ssize_t Append(archive*, void* target, const void* buffer, size_t length)
{
    static_cast<QByteArray*>(target)->append(static_cast<const char*>(buffer), static_cast<qsizetype>(length));
    return static_cast<la_ssize_t>(length);
}

QByteArray Tar(const Entries& entries, bool gzip = false)
{
    QByteArray bytes;
    archive* writer = archive_write_new();
    archive_write_set_format_ustar(writer);
    if (gzip)
        archive_write_add_filter_gzip(writer);
    else
        archive_write_add_filter_none(writer);
    archive_write_open(writer, &bytes, nullptr, Append, nullptr);
    for (const auto& [name, data] : entries) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, name.c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, data.size());
        archive_write_header(writer, entry);
        archive_write_data(writer, data.constData(), static_cast<size_t>(data.size()));
        archive_entry_free(entry);
    }
    archive_write_close(writer);
    archive_write_free(writer);
    return bytes;
}

// A small image whose width tells the pages apart.
QByteArray Png(int width)
{
    QImage image(width, 2, QImage::Format_RGB32);
    image.fill(Qt::white);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

constexpr int kMiB = 1024 * 1024;

// A gzip-compressed tar of pages "p1.png", "p2.png"... of zeros, written to path as it is
// made, so that the test never holds a page.
void WriteZeroPages(const QString& path, int pages, qint64 pageBytes)
{
    static const std::vector<char> zeros(kMiB, '\0');
    archive* writer = archive_write_new();
    archive_write_set_format_ustar(writer);
    archive_write_add_filter_gzip(writer);
    QCOMPARE(archive_write_open_filename(writer, qPrintable(path)), ARCHIVE_OK);
    for (int page = 1; page <= pages; ++page) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, ("p" + std::to_string(page) + ".png").c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, pageBytes);
        archive_write_header(writer, entry);
        for (qint64 left = pageBytes; left > 0; left -= kMiB)
            archive_write_data(writer, zeros.data(), static_cast<size_t>(std::min<qint64>(left, kMiB)));
        archive_entry_free(entry);
    }
    QCOMPARE(archive_write_close(writer), ARCHIVE_OK);
    archive_write_free(writer);
}

QString Url(const QByteArray& png)
{
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

} // namespace

class ScoreViewControllerTest : public QObject {
    Q_OBJECT

    QTemporaryDir settings_;
    QQmlApplicationEngine engine_;
    std::unique_ptr<DemoShowCopy> show_;
    std::shared_ptr<RecordingPlayerInterface> player_;
    std::unique_ptr<QQuickItem> view_;

    void UseScore(const QByteArray* bytes)
    {
        for (const QString& name : QDir(show_->Folder()).entryList({QStringLiteral("*.score")}, QDir::Files))
            QFile::remove(show_->FilePath(name));
        if (bytes) {
            QFile file(show_->FilePath(QStringLiteral("Test.score")));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(*bytes);
        }
    }
    QStringList Load(QString* damage = nullptr)
    {
        player_ = std::make_shared<RecordingPlayerInterface>(show_->Folder().toStdString(),
                                                             settings_.path().toStdString());
        ScoreViewController controller(view_.get(), player_, &engine_);
        controller.LoadPages();
        if (damage)
            *damage = controller.Damage();
        return view_->property(vell::qt::score_view::kImageListModel).toStringList();
    }
    QObject* Child(const char* name) const { return view_->findChild<QObject*>(name); }

private slots:
    void init()
    {
        engine_.addImportPath(QStringLiteral("qrc:/qt/qml"));
        show_ = std::make_unique<DemoShowCopy>();
        QQmlComponent component(&engine_,
                                QUrl(QStringLiteral("qrc:/qt/qml/com/marrowlane/musical_ui/qml/ScoreView.qml")));
        view_.reset(qobject_cast<QQuickItem*>(component.create()));
        QVERIFY2(view_, qPrintable(component.errorString()));
    }
    void cleanup()
    {
        view_.reset();
        player_.reset();
        show_.reset();
    }

    void pagesComeInPageOrder()
    {
        const QByteArray p1 = Png(1), p2 = Png(2), p10 = Png(10), cover = Png(3);
        const Entries entries{{"p10.png", p10}, {"p2.png", p2}, {"._p1.png", Png(4)}, {"notes.txt", "text"},
                              {"p1.png", p1}, {"cover.png", cover}};
        const QStringList expected{Url(cover), Url(p1), Url(p2), Url(p10)};
        for (const bool gzip : {false, true}) {
            const QByteArray tar = Tar(entries, gzip);
            UseScore(&tar);
            QCOMPARE(Load(), expected);
        }
    }

    void aCutOffArchiveKeepsTheWholeEntries()
    {
        const QByteArray p1 = Png(1), p2 = Png(2);
        // Each small entry is one header block and one data block.
        const QByteArray tar = Tar({{"p1.png", p1}, {"p2.png", p2}, {"p3.png", Png(3)}}).left(2 * 1024 + 100);
        UseScore(&tar);
        QCOMPARE(Load(), (QStringList{Url(p1), Url(p2)}));
    }

    // A few hundred kilobytes that unpack to gigabytes: refused whole, naming the limit,
    // without being held. The first row is the size of a bomb met in the field (771 KB).
    void aScoreBeyondItsLimitsIsDamagedAndNotHeld_data()
    {
        QTest::addColumn<int>("pages");
        QTest::addColumn<qint64>("pageBytes");
        QTest::addColumn<QString>("reason");
        const QString total = "its pages hold more than the 512 MiB a score may have in all";
        QTest::newRow("12 pages of 63 MiB") << 12 << qint64{63} * kMiB << total;
        QTest::newRow("100 pages of 8 MiB") << 100 << qint64{8} * kMiB << total;
        QTest::newRow("a page of 64 MiB and a byte")
            << 1 << qint64{64} * kMiB + 1 << "the page \"p1.png\" is larger than the 64 MiB a page may have";
        QTest::newRow("501 pages") << 501 << qint64{100} << "it holds more than the 500 pages a score may have";
    }
    void aScoreBeyondItsLimitsIsDamagedAndNotHeld()
    {
        QFETCH(int, pages);
        QFETCH(qint64, pageBytes);
        QFETCH(QString, reason);
        UseScore(nullptr);
        WriteZeroPages(show_->FilePath(QStringLiteral("Test.score")), pages, pageBytes);
        QElapsedTimer clock;
        clock.start();
        QString damage;
        QVERIFY(Load(&damage).isEmpty());
        const qint64 elapsed = clock.elapsed();
        QCOMPARE(damage, "The score file is damaged: " + reason);
        QObject* label = Child("damageLabel");
        QVERIFY(label->property("visible").toBool());
        QCOMPARE(label->property("text").toString(), damage);
        // Bounds far beyond a correct reader (a second or two), far below one that keeps
        // the pages (over a minute and gigabytes).
        QVERIFY2(elapsed < 10000, qPrintable(QString("%1 ms").arg(elapsed)));
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        QVERIFY2(usage.ru_maxrss < 1024 * 1024, qPrintable(QString("peak %1 KiB").arg(usage.ru_maxrss)));
    }

    // Up to each limit a score opens whole: the demo show's, 500 pages, a page of 64 MiB.
    void aScoreWithinItsLimitsOpensWhole()
    {
        int demoPages = 0;
        {
            archive* reader = archive_read_new();
            archive_read_support_format_tar(reader);
            archive_read_support_filter_all(reader);
            QCOMPARE(archive_read_open_filename(reader, qPrintable(show_->FilePath("Demo Show.score")), 10240),
                     ARCHIVE_OK);
            archive_entry* entry = nullptr;
            while (archive_read_next_header(reader, &entry) == ARCHIVE_OK)
                demoPages += QString(archive_entry_pathname(entry)).endsWith(".png") ? 1 : 0;
            archive_read_free(reader);
        }
        QVERIFY(demoPages > 0);
        QString damage;
        QCOMPARE(Load(&damage).size(), demoPages);
        QCOMPARE(damage, QString());

        UseScore(nullptr);
        WriteZeroPages(show_->FilePath(QStringLiteral("Test.score")), 500, 100);
        QCOMPARE(Load(&damage).size(), 500);
        QCOMPARE(damage, QString());

        WriteZeroPages(show_->FilePath(QStringLiteral("Test.score")), 1, qint64{64} * kMiB);
        const QStringList one = Load(&damage);
        QCOMPARE(damage, QString());
        QCOMPARE(one.size(), 1);
        QCOMPARE(one[0], Url(QByteArray(64 * kMiB, '\0')));
    }

    void unreadableOrMissingScoresGiveNoPages()
    {
        const QByteArray junk("this is not an archive at all, not even close");
        UseScore(&junk);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^Failed to open in-memory archive:"));
        QVERIFY(Load().isEmpty());

        UseScore(nullptr);
        QTest::ignoreMessage(QtDebugMsg, "No .score file found.");
        QVERIFY(Load().isEmpty());
        QCOMPARE(view_->findChild<QObject*>("pageLabel")->property("text").toString(), QString("No Score"));
    }

    // A score file that is there but gives no page says why under "No Score", and the page
    // controls rest; one cut off after whole pages shows those and is still damaged.
    void aDamagedScoreSaysWhy_data()
    {
        QTest::addColumn<QByteArray>("score");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QString>("reason");
        const QByteArray tar = Tar({{"p1.png", Png(1)}, {"p2.png", Png(2)}});
        QTest::newRow("cut off in the first page") << tar.left(512 + 100) << 0 << "Truncated input file";
        QTest::newRow("cut off after a page") << tar.left(1024 + 100) << 1 << "Truncated tar archive";
        QTest::newRow("not an archive") << QByteArray(600, 'x') << 0 << "Unrecognized archive format";
        QTest::newRow("no page in it") << Tar({{"notes.txt", "text"}}) << 0 << "it holds no page";
        QTest::newRow("whole") << tar << 2 << "";
    }
    void aDamagedScoreSaysWhy()
    {
        QFETCH(QByteArray, score);
        QFETCH(int, pages);
        QFETCH(QString, reason);
        UseScore(&score);
        QString damage;
        QCOMPARE(Load(&damage).size(), pages);
        if (reason.isEmpty())
            QCOMPARE(damage, QString());
        else
            QVERIFY2(damage.startsWith("The score file is damaged: " + reason), qPrintable(damage));
        QCOMPARE(view_->property(vell::qt::score_view::kDamage).toString(), damage);
        QObject* label = Child("damageLabel");
        QCOMPARE(label->property("visible").toBool(), pages == 0);
        QCOMPARE(label->property("text").toString(), damage);
        for (const char* control : {"scorePreviousButton", "scoreNextButton", "twoUpButton", "zoomSlider"})
            QVERIFY2(Child(control)->property("enabled").toBool() == (pages > 0), control);
    }

    void noScoreFileIsNoDamage()
    {
        UseScore(nullptr);
        QTest::ignoreMessage(QtDebugMsg, "No .score file found.");
        QString damage;
        QVERIFY(Load(&damage).isEmpty());
        QCOMPARE(damage, QString());
        QVERIFY(!Child("damageLabel")->property("visible").toBool());
        QVERIFY(!Child("scoreNextButton")->property("enabled").toBool());
    }

    void onlyBuiltInFiltersAreEnabled()
    {
        archive* reader = archive_read_new();
        QCOMPARE(archive_read_support_filter_gzip(reader), ARCHIVE_OK);
        QCOMPARE(archive_read_support_filter_bzip2(reader), ARCHIVE_OK);
        QCOMPARE(archive_read_support_filter_xz(reader), ARCHIVE_OK);
        QCOMPARE(archive_read_support_filter_zstd(reader), ARCHIVE_OK);
        archive_read_free(reader);
    }

    void pageNumbersAreTheDigitsBeforeTheExtension()
    {
        const std::map<QString, int> cases{{"p12.png", 12}, {"cover.png", 0}, {"a1b22.png", 22}, {"x.1.png", 1},
                                           {"12", 0}};
        for (const auto& [name, page] : cases)
            QCOMPARE(ScoreViewController::PageNumberFromName(name), page);
    }

    void turningAPageMovesThePlayer()
    {
        player_ = std::make_shared<RecordingPlayerInterface>(show_->Folder().toStdString(),
                                                             settings_.path().toStdString());
        ScoreViewController controller(view_.get(), player_, &engine_);
        RecordingPlayer& recorder = player_->Recorder();
        const auto [firstSong, firstTick] = player_->LookupPage(2);
        QCOMPARE(firstSong, player_->GetCurrentSongNumber());
        const auto [otherSong, otherTick] = player_->LookupPage(3);
        QVERIFY(otherSong != firstSong);

        QVERIFY(QMetaObject::invokeMethod(view_.get(), "pageChanged", Q_ARG(int, 2)));
        QCOMPARE(recorder.Calls(), std::vector<std::string>{"Seek(" + std::to_string(firstTick) + ")"});

        recorder.Forget();
        recorder.SetPlayerState(PlayerState::Playing);
        controller.currentPageChanged_(3);
        QCOMPARE(recorder.Calls(), (std::vector<std::string>{"Pause(false)", "LoadSong(" + otherSong + ")",
                                                             "Seek(" + std::to_string(otherTick) + ")", "Play"}));

        recorder.Forget();
        controller.currentPageChanged_(999);
        QVERIFY(recorder.Calls().empty());

        controller.SetCurrentPage(5);
        QCOMPARE(view_->property(vell::qt::score_view::kCurrentIndex).toInt(), 4);
    }
};

QTEST_MAIN(ScoreViewControllerTest)
#include "ScoreViewControllerTest.moc"
