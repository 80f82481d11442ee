// The score viewer over score archives written here with libarchive, its pages decoded by
// the engine's page provider when shown, and its page turns against a player that records
// where it is sent.
#include "DemoShowCopy.h"
#include "RecordingPlayer.h"
#include "SanitizerAllowance.h"

#include "controllers/score/ScorePageProvider.h"
#include "controllers/score/ScoreViewController.h"
#include "controllers/score/ScoreViewQml.h"

#include "player_core/PlayerState.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <archive.h>
#include <archive_entry.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

using vell::qt::ScorePageProvider;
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

using Sizes = QList<qint64>;

// A gzip-compressed tar of pages "p1.png", "p2.png"... of zeros of these sizes, written to
// path as it is made, so that the test never holds a page.
void WriteZeroPages(const QString& path, const Sizes& pageBytes)
{
    static const std::vector<char> zeros(kMiB, '\0');
    archive* writer = archive_write_new();
    archive_write_set_format_ustar(writer);
    archive_write_add_filter_gzip(writer);
    QCOMPARE(archive_write_open_filename(writer, qPrintable(path)), ARCHIVE_OK);
    for (int page = 1; page <= pageBytes.size(); ++page) {
        archive_entry* entry = archive_entry_new();
        archive_entry_set_pathname(entry, ("p" + std::to_string(page) + ".png").c_str());
        archive_entry_set_filetype(entry, AE_IFREG);
        archive_entry_set_perm(entry, 0644);
        archive_entry_set_size(entry, pageBytes[page - 1]);
        archive_write_header(writer, entry);
        for (qint64 left = pageBytes[page - 1]; left > 0; left -= kMiB)
            archive_write_data(writer, zeros.data(), static_cast<size_t>(std::min<qint64>(left, kMiB)));
        archive_entry_free(entry);
    }
    QCOMPARE(archive_write_close(writer), ARCHIVE_OK);
    archive_write_free(writer);
}

Sizes Same(int pages, qint64 bytes)
{
    return Sizes(pages, bytes);
}

// A size in KiB from /proc/self/status ("VmRSS", "VmHWM").
qint64 StatusKiB(const QByteArray& name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').value(0).toLongLong();
    }
    return 0;
}

// The peak resident memory from its making on, less what was resident then: what one row
// of a test took, whatever the rows before it left behind.
class MemoryGrowth {
public:
    MemoryGrowth()
    {
        // "5" starts the peak afresh from what is resident now.
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
            qFatal("the peak resident memory cannot be reset");
        clear.close();
        base_ = StatusKiB("VmRSS");
    }
    qint64 KiB() const { return StatusKiB("VmHWM") - base_; }

private:
    qint64 base_ = 0;
};

// Every message the process writes while it lives, as it would go to standard error (Qt
// Test's own output shows them too). Messages come from Qt's image threads as well.
class Messages {
public:
    Messages()
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            lines_.clear();
        }
        previous_ = qInstallMessageHandler(Keep);
    }
    ~Messages() { qInstallMessageHandler(previous_); }
    Messages(const Messages&) = delete;
    Messages& operator=(const Messages&) = delete;

    QStringList Lines() const
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    QStringList Containing(const QString& text) const { return Lines().filter(text); }

private:
    static void Keep(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            lines_.append(qFormatLogMessage(type, context, message));
        }
        // Null only for a message that comes while the handler is being installed.
        if (const QtMessageHandler previous = previous_)
            previous(type, context, message);
    }

    static inline std::mutex mutex_;
    static inline QStringList lines_;
    static inline std::atomic<QtMessageHandler> previous_{nullptr};
};

constexpr int kReady = 1;
constexpr int kError = 3;
// How long a page of tens of megabytes may take to be read on a loaded machine.
constexpr int kLargePageMs = static_cast<int>(60000 * sanitizer_allowance::kTimeFactor);

} // namespace

class ScoreViewControllerTest : public QObject {
    Q_OBJECT

    QTemporaryDir settings_;
    QQmlApplicationEngine engine_;
    std::unique_ptr<DemoShowCopy> show_;
    std::shared_ptr<RecordingPlayerInterface> player_;
    std::unique_ptr<QQuickItem> view_;
    std::unique_ptr<ScoreViewController> controller_;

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
    // The sources of the pages; the controller stays, serving them, until the next Load.
    QStringList Load(QString* damage = nullptr)
    {
        controller_.reset();
        player_ = std::make_shared<RecordingPlayerInterface>(show_->Folder().toStdString(),
                                                             settings_.path().toStdString());
        controller_ = std::make_unique<ScoreViewController>(view_.get(), player_, &engine_);
        controller_->LoadPages();
        if (damage)
            *damage = controller_->Damage();
        return view_->property(vell::qt::score_view::kImageListModel).toStringList();
    }
    QObject* Child(const char* name) const { return view_->findChild<QObject*>(name); }
    ScorePageProvider* Provider()
    {
        return dynamic_cast<ScorePageProvider*>(engine_.imageProvider(vell::qt::score_view::kImageProvider));
    }
    // The width of each page as the provider decodes it, which tells the pages made by
    // Png() apart.
    QList<int> Widths(const QStringList& sources)
    {
        const QString prefix = QStringLiteral("image://scorepages/");
        QList<int> widths;
        for (const QString& source : sources) {
            if (!source.startsWith(prefix) || !Provider())
                return {};
            QSize size;
            widths.append(Provider()->requestImage(source.mid(prefix.size()), &size, QSize()).width());
        }
        return widths;
    }
    // The image a page slot shows, once it shows the source of that page.
    QObject* Shown(const char* slot) const { return Child(slot)->property("shown").value<QObject*>(); }
    bool Shows(const char* slot, const QString& source, int status) const
    {
        QObject* image = Shown(slot);
        return image && image->property("source").toUrl().toString() == source &&
               image->property("status").toInt() == status;
    }
    // What a slot holds beside the page it shows: nothing once that page shows.
    QString Hidden(const char* slot) const
    {
        for (const char* name : {"firstImage", "secondImage"}) {
            QObject* image = Child(slot)->findChild<QObject*>(name);
            if (image != Shown(slot))
                return image->property("source").toUrl().toString();
        }
        return QStringLiteral("none");
    }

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
        controller_.reset();
        view_.reset();
        player_.reset();
        show_.reset();
    }

    void pagesComeInPageOrder()
    {
        const Entries entries{{"p10.png", Png(10)}, {"p2.png", Png(2)}, {"._p1.png", Png(4)}, {"notes.txt", "text"},
                              {"p1.png", Png(1)}, {"cover.png", Png(3)}};
        for (const bool gzip : {false, true}) {
            const QByteArray tar = Tar(entries, gzip);
            UseScore(&tar);
            QCOMPARE(Widths(Load()), (QList<int>{3, 1, 2, 10}));
        }
    }

    void aCutOffArchiveKeepsTheWholeEntries()
    {
        // Each small entry is one header block and one data block.
        const QByteArray tar = Tar({{"p1.png", Png(1)}, {"p2.png", Png(2)}, {"p3.png", Png(3)}}).left(2 * 1024 + 100);
        UseScore(&tar);
        QCOMPARE(Widths(Load()), (QList<int>{1, 2}));
    }

    // A few hundred kilobytes that unpack to gigabytes: refused whole, naming the limit,
    // without being held. The first row is a page beyond the score of zeros met in the
    // field, the second a byte beyond the limit in all.
    void aScoreBeyondItsLimitsIsDamagedAndNotHeld_data()
    {
        QTest::addColumn<Sizes>("pageBytes");
        QTest::addColumn<QString>("reason");
        const QString total = "its pages hold more than the 512 MiB a score may have in all";
        QTest::newRow("9 pages of 63 MiB") << Same(9, qint64{63} * kMiB) << total;
        QTest::newRow("8 pages of 64 MiB and a byte") << Same(8, qint64{64} * kMiB) + Sizes{1} << total;
        QTest::newRow("a page of 64 MiB and a byte")
            << Sizes{qint64{64} * kMiB + 1} << "the page \"p1.png\" is larger than the 64 MiB a page may have";
        QTest::newRow("501 pages") << Same(501, 100) << "it holds more than the 500 pages a score may have";
    }
    void aScoreBeyondItsLimitsIsDamagedAndNotHeld()
    {
        QFETCH(Sizes, pageBytes);
        QFETCH(QString, reason);
        UseScore(nullptr);
        WriteZeroPages(show_->FilePath(QStringLiteral("Test.score")), pageBytes);
        const MemoryGrowth growth;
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
        QVERIFY2(elapsed < 10000 * sanitizer_allowance::kTimeFactor, qPrintable(QString("%1 ms").arg(elapsed)));
        QVERIFY2(growth.KiB() < 32 * 1024 + sanitizer_allowance::kQuarantineKiB,
                 qPrintable(QString("grew %1 KiB").arg(growth.KiB())));
    }

    // Up to each limit a score opens whole: the demo show's, 500 pages, two pages of 64 MiB.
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
        const QStringList demo = Load(&damage);
        QCOMPARE(demo.size(), demoPages);
        QCOMPARE(damage, QString());
        // Its pages show.
        QTRY_VERIFY(Shows("leftPage", demo[0], kReady));
        QVERIFY(Shown("leftPage")->property("implicitWidth").toInt() > 100);

        // Each score's first page is tried before the file is written anew.
        UseScore(nullptr);
        WriteZeroPages(show_->FilePath(QStringLiteral("Test.score")), Same(500, 100));
        const QStringList many = Load(&damage);
        QCOMPARE(many.size(), 500);
        QCOMPARE(damage, QString());
        QTRY_VERIFY(Shows("leftPage", many[0], kError));

        WriteZeroPages(show_->FilePath(QStringLiteral("Test.score")), Same(2, qint64{64} * kMiB));
        const QStringList two = Load(&damage);
        QCOMPARE(damage, QString());
        QCOMPARE(two.size(), 2);
        QTRY_VERIFY_WITH_TIMEOUT(Shows("leftPage", two[0], kError), kLargePageMs);
    }

    // The score of zeros met in the field (514 KB holding 8 pages of 63 MiB), inside every
    // limit: it opens ("Page 1 of 8"), each page shown says in one short line that it cannot
    // be shown and why, and what it took is a page or so, not the pages, nor their text.
    void aScoreOfZerosOpensAndItsPagesSayWhyTheyCannotBeShown()
    {
        UseScore(nullptr);
        WriteZeroPages(show_->FilePath(QStringLiteral("Test.score")), Same(8, qint64{63} * kMiB));
        const Messages messages;
        const MemoryGrowth growth;
        QString damage;
        const QStringList sources = Load(&damage);
        QCOMPARE(damage, QString());
        QCOMPARE(Child("pageLabel")->property("text").toString(), QString("Page 1 of 8"));
        QTRY_VERIFY_WITH_TIMEOUT(Shows("leftPage", sources[0], kError), kLargePageMs);
        view_->setProperty(vell::qt::score_view::kCurrentIndex, 7);
        QTRY_VERIFY_WITH_TIMEOUT(Shows("leftPage", sources[7], kError), kLargePageMs);

        for (const int page : {1, 8}) {
            const QStringList said = messages.Containing(QString("Score page %1 of 8 cannot be shown: ").arg(page));
            QVERIFY2(said.size() == 1, qPrintable(messages.Lines().join('\n')));
            // The reason follows the colon.
            QVERIFY2(!said[0].endsWith(": "), qPrintable(said[0]));
        }
        for (const QString& line : messages.Lines())
            QVERIFY2(line.toUtf8().size() <= 500, qPrintable(line.left(200)));
        QVERIFY2(growth.KiB() < 128 * 1024 + sanitizer_allowance::kQuarantineKiB,
                 qPrintable(QString("grew %1 KiB").arg(growth.KiB())));
    }

    // A page is decoded when a slot shows it, and let go when it no longer does: of twenty
    // pages, those shown are the only ones decoded, and each slot holds its page alone.
    void onlyThePagesShownAreDecoded()
    {
        Entries entries;
        for (int page = 1; page <= 20; ++page)
            entries.emplace_back("p" + std::to_string(page) + ".png", Png(page));
        const QByteArray tar = Tar(entries, true);
        UseScore(&tar);
        // The first page may be decoded before Load returns.
        const int before = Provider() ? Provider()->Decodes() : 0;
        const QStringList sources = Load();
        QCOMPARE(sources.size(), 20);
        ScorePageProvider* provider = Provider();
        QVERIFY(provider);

        QTRY_VERIFY(Shows("leftPage", sources[0], kReady));
        QCOMPARE(provider->Decodes() - before, 1);

        view_->setProperty(vell::qt::score_view::kCurrentIndex, 9);
        QTRY_VERIFY(Shows("leftPage", sources[9], kReady));
        QCOMPARE(Shown("leftPage")->property("implicitWidth").toInt(), 10);
        QCOMPARE(provider->Decodes() - before, 2);
        QCOMPARE(Hidden("leftPage"), QString());

        // Two-up at index 9: page 10 stays on the left, page 11 comes on the right.
        view_->setProperty(vell::qt::score_view::kTwoUpMode, true);
        QTRY_VERIFY(Shows("rightPage", sources[10], kReady));
        QVERIFY(Shows("leftPage", sources[9], kReady));
        QCOMPARE(provider->Decodes() - before, 3);
        QCOMPARE(Hidden("leftPage"), QString());
        QCOMPARE(Hidden("rightPage"), QString());

        // At index 0 the left slot is empty: it holds no page at all.
        view_->setProperty(vell::qt::score_view::kCurrentIndex, 0);
        QTRY_VERIFY(Shows("rightPage", sources[0], kReady));
        QCOMPARE(provider->Decodes() - before, 4);
        QCOMPARE(Shown("leftPage")->property("source").toUrl(), QUrl());
        QCOMPARE(Hidden("leftPage"), QString());
    }

    // Pages are decoded at the size the view shows them, not at their own: six blank pages
    // of 5600 x 5600 pixels (125 MB each decoded whole) in a view of 1200 x 800, turned
    // three times two-up as the operator does, are each decoded no taller than the view,
    // and all of it takes less than one page decoded whole, where up to four whole pages
    // (two slots, each with its old and its new page during a turn) were held at once.
    void pagesAreDecodedAtTheSizeShown()
    {
        QByteArray png;
        {
            QImage page(5600, 5600, QImage::Format_RGB32);
            page.fill(Qt::white);
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(page.save(&buffer, "PNG"));
        }
        Entries entries;
        for (int page = 1; page <= 6; ++page)
            entries.emplace_back("p" + std::to_string(page) + ".png", png);
        const QByteArray tar = Tar(entries, true);
        UseScore(&tar);
        view_->setSize(QSizeF(1200, 800));
        const MemoryGrowth growth;
        const QStringList sources = Load();
        QCOMPARE(sources.size(), 6);
        QTRY_VERIFY_WITH_TIMEOUT(Shows("leftPage", sources[0], kReady), kLargePageMs);

        // Each slot shows the page at that index, or nothing.
        const auto showing = [&](const char* slot, int index) {
            return index < 0 ? Shown(slot)->property("source").toUrl().isEmpty() : Shows(slot, sources[index], kReady);
        };
        // The pages shown, as decoded: no larger than the view.
        const auto decodedWithinTheView = [&] {
            for (const char* slot : {"leftPage", "rightPage"}) {
                const QObject* image = Shown(slot);
                if (image->property("implicitWidth").toInt() > 1200 || image->property("implicitHeight").toInt() > 800)
                    return false;
            }
            return true;
        };
        QSignalSpy turns(view_.get(), SIGNAL(pageChanged(int)));
        QVERIFY(QMetaObject::invokeMethod(Child("twoUpButton"), "clicked"));
        QTRY_VERIFY_WITH_TIMEOUT(showing("leftPage", -1) && showing("rightPage", 0), kLargePageMs);
        QVERIFY(decodedWithinTheView());
        // Each turn shows once the player reports the new page.
        for (const auto& [left, right] : {std::pair{1, 2}, std::pair{3, 4}, std::pair{5, -1}}) {
            QVERIFY(QMetaObject::invokeMethod(Child("scoreNextButton"), "clicked"));
            QCOMPARE(turns.size(), 1);
            controller_->SetCurrentPage(static_cast<uint32_t>(turns.takeFirst().at(0).toInt()));
            QTRY_VERIFY_WITH_TIMEOUT(showing("leftPage", left) && showing("rightPage", right), kLargePageMs);
            QVERIFY(decodedWithinTheView());
        }
        for (const char* slot : {"leftPage", "rightPage"})
            QCOMPARE(Hidden(slot), QString());
        QVERIFY2(growth.KiB() < 100 * 1024 + sanitizer_allowance::kQuarantineKiB,
                 qPrintable(QString("grew %1 KiB").arg(growth.KiB())));

        // Zoomed in, the page shown is decoded again for the larger view, and swapped in
        // when it is ready, as a turned page is.
        const int before = Shown("leftPage")->property("implicitHeight").toInt();
        Child("zoomSlider")->setProperty("value", 2.0);
        QTRY_VERIFY_WITH_TIMEOUT(Shown("leftPage")->property("implicitHeight").toInt() > before, kLargePageMs);
        QVERIFY(Shows("leftPage", sources[5], kReady));
        QVERIFY(Shown("leftPage")->property("implicitHeight").toInt() <= 2 * 800);
        QCOMPARE(Hidden("leftPage"), QString());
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
