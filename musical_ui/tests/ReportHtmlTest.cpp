// The event report's HTML: gathered from a copy of the demo show with the editing
// fixture, and built from inputs made by hand for what no change log can hold.
#include "DemoShowCopy.h"
#include "ReportFixture.h"

#include "harness/HeadlessInterface.h"
#include "musical_ui/ShowManager.h"
#include "controllers/report/ExportManager.h"
#include "controllers/report/ReportHtml.h"

#include "vell_core/Click.h"
#include "vell_core/Vamp.h"

#include <QDir>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using vell::qt::BuildReportHtml;
using vell::qt::ReportEvent;
using vell::qt::ReportInput;
using vell::qt::ReportSong;

namespace {

// The cells of one events-table row, with its class.
struct Row {
    QString rowClass;
    // The inner HTML of each cell, tags included. An event row has number, icon, type, in, out and
    // value; a network row has number, name, mode, address and port.
    QStringList cells;
};

// Reads rows by their class, so head rows and the tables of facts are passed over, while network
// rows are returned along with event rows. Callers that want one table cut the HTML down first.
std::vector<Row> Rows(const QString& html)
{
    std::vector<Row> rows;
    // The lazy match ends at the first closing tag, which keeps neighbouring rows apart. The dot
    // does not match a line break, so a row is found only if it is written on one line.
    static const QRegularExpression rowPattern(QStringLiteral("<tr class='(row[AB])'>(.*?)</tr>"));
    static const QRegularExpression cellPattern(QStringLiteral("<td[^>]*>(.*?)</td>"));
    for (const auto& row : rowPattern.globalMatch(html)) {
        Row parsed{row.captured(1), {}};
        for (const auto& cell : cellPattern.globalMatch(row.captured(2)))
            parsed.cells << cell.captured(1);
        rows.push_back(parsed);
    }
    return rows;
}

// The part of the report from a song's heading to the next heading.
QString Section(const QString& html, const QString& song)
{
    // The closing quote is part of the search text: without it, looking for song "1" could also
    // find "song_10".
    const qsizetype start = html.indexOf(QStringLiteral("<div id='song_%1'").arg(song));
    // Starting one character further on steps over the song's own heading.
    qsizetype end = html.indexOf(QStringLiteral("<div id='song_"), start + 1);
    // The last song has no song heading after it, so its part ends where the networks begin.
    if (end < 0)
        end = html.indexOf(QStringLiteral("Network Paths"), start);
    // A song that is not in the report gives an empty string, in which Rows finds nothing.
    return start < 0 ? QString() : html.mid(start, end - start);
}

// A click whose value is text, which no change log the core library reads can hold.
class TextClick : public cmn::VellEvent {
public:
    explicit TextClick(const std::string& text) : cmn::VellEvent('L', 0, 1920) { SetText_(text); }
};

// Builds a report of a single song, "1", without a show or a player. Header fields that are not
// set here keep their defaults, and a test may fill them in afterwards.
ReportInput HandMadeInput(std::vector<ReportEvent> events, std::vector<CL::NetworkPath> networks = {})
{
    ReportInput input;
    input.header.showName = QStringLiteral("Show");
    input.songs.push_back(ReportSong{QStringLiteral("1"), QStringLiteral("One"), 0, std::move(events)});
    input.networks = std::move(networks);
    input.oscListenPort = QStringLiteral("55037");
    return input;
}

// The in and out texts are taken as given, since no player is there to work them out from the
// ticks.
ReportEvent At(const cmn::VellEvent& event, const QString& in, const QString& out)
{
    return ReportEvent{event, in, out, 0, 0};
}

} // namespace

// Most tests read one report of the demo show, built once in initTestCase and kept in html_. The
// others build a small report from HandMadeInput, where the case needs exact ticks or content that
// a change log cannot hold.
class ReportHtmlTest : public QObject {
    Q_OBJECT

    DemoShowCopy show_;
    QTemporaryDir settings_;
    QQmlEngine engine_;
    // Stays open after the report is built, because Location asks it for the bar texts the rows
    // are compared with.
    std::shared_ptr<HeadlessInterface> player_;
    QString html_;

    // The in or out text of an event on a beat of a song.
    QString Location(const char* song, uint32_t tick)
    {
        // Asterisks are taken out of the player's bar text, as the report's cells are expected
        // without them.
        return QString::fromStdString(player_->GetBarString(song, tick)).remove(QLatin1Char('*'));
    }
    // The row of the song's table with that type whose in text is the location, with or
    // without an offset.
    Row FindRow(const char* song, const QString& type, const QString& location)
    {
        // Cell 2 is the type and cell 3 the in text. An offset must follow the location directly
        // as a span, so a longer location that merely begins the same way does not match. The
        // first matching row wins.
        for (const Row& row : Rows(Section(html_, song)))
            if (row.cells.value(2) == QStringLiteral("<b>%1</b>").arg(type) &&
                (row.cells.value(3) == location || row.cells.value(3).startsWith(location + "<span")))
                return row;
        // No match gives a row without cells. Callers either test for that or read with value(),
        // which returns an empty string past the end.
        return {};
    }

private slots:
    // The order matters: the change log of the copy is edited before the player is made on it, the
    // fixture's edits then go through that player's editor, and the input is collected only after
    // both.
    void initTestCase()
    {
        show_.EditChangeLog(DemoShowCopy::AddEditingEvents);
        player_ = std::make_shared<HeadlessInterface>(show_.Folder().toStdString(), settings_.path().toStdString());
        auto manager = std::make_shared<vell::ShowManager>(player_, &engine_);
        report_fixture::AddReportEdits(*player_);
        // The names and the port given here are the ones the tests look for in the HTML. The
        // exporter only collects the input; the test turns it into HTML itself and renders no PDF.
        vell::qt::ExportManager exporter(manager, player_, 55037, QStringLiteral("Demo Show"),
                                         QUrl::fromLocalFile(settings_.filePath(QStringLiteral("report.pdf"))),
                                         QStringLiteral("Tessaly"), QStringLiteral("Demo Theatre"),
                                         QDir(show_.Folder()).dirName());
        html_ = BuildReportHtml(exporter.CollectInput());
    }

    void theSectionsComeInOrder()
    {
        const QString facts = QStringLiteral("<td class='k'>%1</td><td class='v'>%2</td>");
        const QString date = QStringLiteral("[0-9]{2}-[0-9]{2}-[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2} UTC");
        // Song 10 is expected before song 2, so the songs are ordered as text and not as numbers.
        // The two dates appear by label only, since their values change from run to run.
        const QStringList parts = {
            QStringLiteral("<img src='vell-logo'"),
            QStringLiteral("Event Log Summary"),
            facts.arg(QStringLiteral("Show Name"), QStringLiteral("Demo Show")),
            facts.arg(QStringLiteral("Customer Name     "), QStringLiteral("Demo Theatre")),
            facts.arg(QStringLiteral("License Id"), QStringLiteral("Demo Show")),
            facts.arg(QStringLiteral("Version"), QStringLiteral("1.0")),
            QStringLiteral("<td class='k'>Log Date</td>"),
            QStringLiteral("<td class='k'>Today's Date</td>"),
            QStringLiteral("Table of Contents"),
            QStringLiteral("<a href='#song_1'>Song 1: Overture</a>"),
            QStringLiteral("<a href='#song_10'>Song 10: Finale</a>"),
            QStringLiteral("<a href='#song_2'>Song 2: Two Voices</a>"),
            QStringLiteral("<div id='song_1' class='songHeader'>Song 1: Overture</div>"),
            QStringLiteral("<div id='song_10' class='songHeader'>Song 10: Finale</div>"),
            QStringLiteral("<div id='song_2' class='songHeader'>Song 2: Two Voices</div>"),
            QStringLiteral("<div class='songHeader'>Network Paths</div>"),
            QStringLiteral("</body></html>"),
        };
        qsizetype at = 0;
        for (const QString& part : parts) {
            const qsizetype found = html_.indexOf(part, at);
            QVERIFY2(found >= 0, qPrintable(part));
            // Each search starts where the last part ended, so a part that is present but too
            // early in the report fails as well.
            at = found + part.size();
        }
        // The same cell template now serves as a regular expression, which works because its fixed
        // text has no special characters. It checks the form of the dates, not their values.
        for (const char* key : {"Log Date", "Today's Date"})
            QVERIFY2(QRegularExpression(facts.arg(QLatin1String(key), date)).match(html_).hasMatch(), key);
    }

    void eachSongShowsItsPlaybackState()
    {
        QVERIFY(Section(html_, "1").contains(QStringLiteral("Playback State: </td><td><img src='icon-continue'")));
        QVERIFY(Section(html_, "2").contains(QStringLiteral("Playback State: </td><td><img src='icon-check'")));
        // The fixture deleted this song's events, so a sentence must stand in place of the table,
        // with no empty table left behind.
        const QString empty = Section(html_, "10");
        QVERIFY(empty.contains(QStringLiteral("Playback State: </td><td><img src='icon-skip'")));
        QVERIFY(empty.contains(QStringLiteral("<div class='noEvents'>No events for this song</div>")));
        QVERIFY(!empty.contains(QStringLiteral("<table class='events'>")));
    }

    void eachKindShowsItsValue_data()
    {
        QTest::addColumn<QString>("song");
        QTest::addColumn<QString>("type");
        QTest::addColumn<uint32_t>("beat");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("value");
        // The uint32_t parameter gives the beat the exact type of its column; a plain literal
        // would be an int, which the test data does not accept there.
        const auto row = [](const char* name, const char* song, const char* type, uint32_t beat, const char* icon,
                            const QString& value) {
            QTest::newRow(name) << QString(song) << QString(type) << beat << QString(icon) << value;
        };
        // A count of 0 is shown as the infinity sign, U+221E.
        row("vamp of count 0", "1", "Vamp", 5760, "icon-vamp", QString(QChar(0x221E)));
        row("repeat", "1", "Repeat", 7680, "icon-repeat", "2x");
        row("transposition down", "1", "Transpose", 13440, "icon-transpose", "-3");
        row("transposition up", "2", "Transpose", 26880, "icon-transpose", "+2");
        row("tempo scale", "1", "Scale Tempo", 17280, "icon-tempo", "95%");
        row("caesura of this product", "1", "Caesura", 15360, "icon-caesura", "T|Y only");
        row("osc", "1", "Osc", 3840, "icon-osc", "Send \"/cue/1/go\" to \"Lighting desk\"");
        // The fixture's address is "/x<y>", so its angle brackets must arrive escaped.
        row("osc with html", "1", "Osc", report_fixture::kOscTick, "icon-osc",
            "Send \"/x&lt;y&gt;\" to \"Lighting desk\"");
        row("click", "1", "Click", 32640, "icon-click",
            "<img src='notehead-8' style='height:10pt; width:auto; vertical-align:middle;'/>");
        row("cut", "1", "Cut", 11520, "icon-cut", "");
        row("skip", "1", "Skip", 34560, "icon-fermata", "");
        // The marker lies at tick 4440 but is looked up by its beat, 4320; FindRow allows for the
        // offset that follows the location.
        row("marker with html", "1", "Marker", report_fixture::kMarkerBeat, "icon-marker", "A&lt;B &amp; C");
    }
    void eachKindShowsItsValue()
    {
        QFETCH(QString, song);
        QFETCH(QString, type);
        QFETCH(uint32_t, beat);
        QFETCH(QString, icon);
        QFETCH(QString, value);
        const Row row = FindRow(qPrintable(song), type, Location(qPrintable(song), beat));
        // Has to come before the cells are indexed, as a row that was not found has none. On
        // failure it prints the song's whole section.
        QVERIFY2(!row.cells.isEmpty(), qPrintable(Section(html_, song)));
        QCOMPARE(row.cells.size(), 6);
        QCOMPARE(row.cells[1], QStringLiteral("<img src='%1'>").arg(icon));
        QCOMPARE(row.cells[5], value);
    }

    void offsetsCountFromTheBeatBelow()
    {
        // Inside a beat: the muted offset, also in a song's first beat.
        const Row marker = FindRow("1", "Marker", Location("1", report_fixture::kMarkerBeat));
        // The marker's tick 4440 less its beat 4320 leaves 120, which follows the location as a
        // muted span.
        QCOMPARE(marker.cells.value(3),
                 Location("1", report_fixture::kMarkerBeat) + QStringLiteral("<span class='muted'>|120</span>"));
        // The cut starts at tick 100, inside the first beat, so the beat below it is the song's
        // start at 0.
        const Row cut = FindRow("2", "Cut", Location("2", 0));
        QCOMPARE(cut.cells.value(3), Location("2", 0) + QStringLiteral("<span class='muted'>|100</span>"));

        // On a beat: the location alone.
        const Row vamp = FindRow("1", "Vamp", Location("1", 5760));
        // FindRow would accept an offset here too; comparing the whole cell is what rules one out.
        QCOMPARE(vamp.cells.value(3), Location("1", 5760));
        QCOMPARE(vamp.cells.value(4), Location("1", 7680));

        // A point's out text is four spaces.
        int points = 0;
        for (const char* song : {"1", "2"})
            for (const Row& row : Rows(Section(html_, song)))
                if (row.cells.value(2) == "<b>Marker</b>" || row.cells.value(2) == "<b>Osc</b>" ||
                    row.cells.value(2) == "<b>Caesura</b>") {
                    ++points;
                    QCOMPARE(row.cells.value(4), QStringLiteral("    "));
                }
        // Without a minimum, the loop would pass even if it met no point event at all.
        QVERIFY(points >= 6);
    }

    void rowsAreNumberedInTickOrder()
    {
        const std::vector<Row> rows = Rows(Section(html_, "1"));
        QVERIFY(rows.size() >= 12);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            // Numbers start at 1 and classes at rowA: index 0 gives "1" and rowA, index 1 gives
            // "2" and rowB.
            QCOMPARE(rows[i].cells.value(0), QString::number(i + 1));
            QCOMPARE(rows[i].rowClass, i % 2 == 0 ? QStringLiteral("rowA") : QStringLiteral("rowB"));
        }

        // Equal starts: the shorter end first, whichever list the event came from.
        const QString html = BuildReportHtml(HandMadeInput({
            At(CL::Vamp(960, 1920, 2), "3", "4"),
            At(CL::Marker(960, "M"), "3", "3"),
            At(CL::Cut(0, 480), "1", "2"),
        }));
        QStringList types;
        for (const Row& row : Rows(html))
            types << row.cells.value(2);
        // The events went in as vamp, marker, cut. The cut starts first, at 0; the other two both
        // start at 960, where the marker, a point, comes before the vamp that lasts until 1920.
        QCOMPARE(types, QStringList({"<b>Cut</b>", "<b>Marker</b>", "<b>Vamp</b>"}));
    }

    void theNetworksEndTheReport()
    {
        const QString networks = html_.mid(html_.indexOf(QStringLiteral("Network Paths")));
        QVERIFY(networks.contains(QStringLiteral("<div class='meta'><b>Osc Listening Port: 55037</div>")));
        const std::vector<Row> rows = Rows(networks);
        QCOMPARE(rows.size(), size_t(1));
        // The number column counts networks from 1, separately from the events.
        QCOMPARE(rows[0].cells, QStringList({"1", "<b>Lighting desk</b>", "udp", "127.0.0.1", "53000"}));
    }

    // Neither can come from a change log: the reader refuses an OSC event naming a
    // missing network, and so does the editor.
    void anOscEventWithoutItsNetworkShowsTheMessageAlone()
    {
        const QString html = BuildReportHtml(HandMadeInput({At(CL::Osc(0, CL::OscProperties("/go", "sound")), "1", "1")},
                                                           {CL::NetworkPath("lx", "Lights", "1.2.3.4", 1)}));
        // The event names the network "sound" while only "lx" is defined, so the value is the bare
        // address without the "Send ... to ..." wording.
        QCOMPARE(Rows(html).front().cells.value(5), QStringLiteral("/go"));
        QVERIFY(html.contains(QStringLiteral("<td><b>Lights</b></td><td>udp</td>")));

        const QString none = BuildReportHtml(HandMadeInput({}));
        // The check for tables looks only at what follows this heading, so tables earlier in the
        // report do not disturb it.
        const QString networks = none.mid(none.indexOf(QStringLiteral("Network Paths")));
        QVERIFY(networks.contains(QStringLiteral("<div class='noEvents'>No networks defined</div>")));
        QVERIFY(!networks.contains(QStringLiteral("<table")));
    }

    void aClickValueThatIsNoNumberShowsAsText()
    {
        // The text begins with a digit on purpose: reading only the leading number would take it
        // for 8 and draw a note head. The whole text must appear instead, escaped.
        const QString html = BuildReportHtml(HandMadeInput({At(TextClick("8<x"), "1", "2")}));
        QCOMPARE(Rows(html).front().cells.value(5), QStringLiteral("8&lt;x"));
        QVERIFY(!html.contains(QStringLiteral("notehead")));
    }

    // A placeholder typed into a text stays as typed and takes no other text's place.
    void typedPlaceholdersStayAsTyped()
    {
        // Filling a template by one arg() call after another would replace a typed "%2" with a
        // later value. The typed texts here therefore carry such marks in the address, the marker
        // and both network fields.
        ReportInput input = HandMadeInput({At(CL::Osc(0, CL::OscProperties("/a%2", "lx")), "1", "1"),
                                           At(CL::Marker(0, "%1 %7"), "1", "1")},
                                          {CL::NetworkPath("lx", "Desk %3", "10.0.0.%4", 9000)});
        input.header.showName = QStringLiteral("Show %2");
        input.header.customerName = QStringLiteral("Theatre");
        const QString html = BuildReportHtml(input);
        // If the name's "%2" were filled in, the show would read "Show Theatre". Matching both
        // cells in one piece shows that each value kept its own place.
        QVERIFY(html.contains(QStringLiteral("<td class='v'>Show %2</td></tr><tr><td class='k'>Customer Name     "
                                             "</td><td class='v'>Theatre</td>")));
        const std::vector<Row> rows = Rows(html);
        QCOMPARE(rows[0].cells.value(5), QStringLiteral("Send \"/a%2\" to \"Desk %3\""));
        QCOMPARE(rows[1].cells.value(5), QStringLiteral("%1 %7"));
        // Rows reads the whole report here, so the network's row follows the two event rows.
        QCOMPARE(rows[2].cells, QStringList({"1", "<b>Desk %3</b>", "udp", "10.0.0.%4", "9000"}));
    }
};

// The macro makes the application object before the test object, which the QQmlEngine member needs
// in order to be constructed.
QTEST_MAIN(ReportHtmlTest)
#include "ReportHtmlTest.moc"
