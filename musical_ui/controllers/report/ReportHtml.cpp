/*
 * Turns the collected report data into one HTML string for Qt's rich text: title, facts, table of
 * contents, a section for each song and the network list. BuildReportHtml drives the work and
 * appends fixed markup and filled templates in reading order; the helpers above it turn a value, a
 * row or a section into markup and keep no state between calls. Text is escaped where it first
 * enters a fragment, so a finished fragment goes into the next template as it is and must not be
 * escaped again. The networks are passed down to the event rows so that an OSC event can name its
 * target.
 */
#include "controllers/report/ReportHtml.h"

#include "controllers/report/PageSlicer.h"

#include "vell_core/Caesura.h"
#include "vell_core/Osc.h"

#include <algorithm>

namespace vell::qt {

namespace {

// Templates are filled with the multi-argument QString::arg, which replaces every
// placeholder in one pass: a "%2" typed into a name or a message stays as typed instead
// of taking the next argument.

// Each selector names its element: Qt tests a rule that names none against every element.
constexpr char kStyleSheet[] =
    "body { font-family: Arial, sans-serif; font-size: 9pt; color: #111; }\n"
    "table.header { width: 100%; margin-bottom: 11pt; }\n"
    "table.header td { border: none; padding: 0; vertical-align: middle; }\n"
    "div.songHeader { font-size: 15pt; margin: 5pt 0 6pt 0; font-weight: 600; margin-bottom: 2pt; }\n"
    "p.meta, div.meta { color: #555; margin: 0; }\n"
    "span.muted { color: #666; }\n"
    // A bottom margin of 0, so that the layout does not squeeze the table.
    "table.events { width: 100%; border-collapse: collapse; margin-bottom: 0; }\n"
    "table.events th, table.events td { border: 1px solid #DDD; padding: 6px 8px; vertical-align: top; }\n"
    "table.events th { background: #FFFFFF; border-color: #B7D7F0; text-align: left; }\n"
    "div.songHeaderSpacer { height: 1pt; }\n"
    "table.events tr.rowA td { background: #EEEEEE; }\n"
    "table.events tr.rowB td { background: #FFFFFF; }\n"
    "table.events thead tr th { background: #FFFFFF; }\n"
    "table.metaPlain { width: 100%; border-collapse: collapse; margin: 8pt 0 12pt 0; }\n"
    "table.metaPlain td { border: none; padding: 1pt 6pt; vertical-align: top; }\n"
    "table.metaPlain td.k { font-weight: 700; white-space: nowrap; width: 120pt; padding-left: 0; }\n"
    "table.metaPlain td.v { padding-left: 10pt; }\n"
    "td.num { text-align: right; white-space: nowrap; }\n"
    // A block of fixed height: the layout collapses empty blocks.
    "div.songSpacer { height: 18pt; }\n";

// Marks the headings' blocks, by which the printing step keeps each heading on the page of
// the first row or line it heads: Qt's rich text has no "page-break-after: avoid".
constexpr char kHeadingRule[] = "div.songHeader { -qt-user-state: %1; }\n";

// The style element is still open at the end of this text. BuildReportHtml appends the style sheet
// and the filled heading rule before kHeadEnd closes it, so only CSS may come between the two.
constexpr char kHeadStart[] = "<!doctype html><html><head><meta charset=\"utf-8\"><style>";
constexpr char kHeadEnd[] = "</style></head><body>";
constexpr char kEnd[] = "</body></html>";
constexpr char kSeparator[] = "<p class='meta'>____________________________________________________<br/></p>";

// The empty last cell takes the spare width, which keeps the logo and the title together at the
// left.
constexpr char kTitleTable[] =
    "<table class='header' style='width:100%; border-collapse:collapse; margin:0 0 10pt 0;'><tr>"
    "<td style='white-space:nowrap; vertical-align:middle; padding-right:12pt;'>"
    "<img src='vell-logo' style='height:28pt; width:auto; display:block;'/></td>"
    "<td style='white-space:nowrap; vertical-align:middle; text-align:left;'>"
    "<span style='font-size:22pt; font-weight:700; line-height:1;'>Event Log Summary</span></td>"
    "<td style='width:100%;'></td>"
    "</tr></table>";

// The placeholder numbers match the order of the arguments in BuildReportHtml, so the two change
// together.
constexpr char kFactsTable[] = "<table class='metaPlain'>"
                               "<tr><td class='k'>Show Name</td><td class='v'>%1</td></tr>"
                               "<tr><td class='k'>Customer Name     </td><td class='v'>%2</td></tr>"
                               "<tr><td class='k'>License Id</td><td class='v'>%3</td></tr>"
                               "<tr><td class='k'>Version</td><td class='v'>%4</td></tr>"
                               "<tr><td class='k'>Log Date</td><td class='v'>%5</td></tr>"
                               "<tr><td class='k'>Today's Date</td><td class='v'>%6</td></tr>"
                               "</table>";

// The class songHeader is shared with the songs' own headings, so kHeadingRule marks this block
// too.
constexpr char kContentsHead[] = "<div class='songHeader'>Table of Contents</div>"
                                 "<div class='songHeaderSpacer'>&nbsp;</div>"
                                 "<table class='metaPlain'>";
// The link's target is the id in kSongHeader. SongAnchor fills both, which keeps them equal.
constexpr char kContentsRow[] = "<tr><td class='v'><a href='#%1'>%2</a></td></tr>";
constexpr char kContentsEnd[] = "</table>";

constexpr char kSongHeader[] = "<div id='%1' class='songHeader'>%2</div>";
constexpr char kPlaybackState[] =
    "<table cellspacing='0' cellpadding='0' style='margin:2pt 0 6pt 0;'><tr>"
    "<td style='font-size:9pt; padding-right:8pt;'>Playback State: </td>"
    "<td><img src='%1' width='12' height='12'/></td></tr></table>";
constexpr char kSongHeaderSpacer[] = "<div class='songHeaderSpacer'>&nbsp;</div>";
// Ends with the same spacer as kEventsEnd, so a song without events is set off from the next one
// like a song with a table.
constexpr char kNoEvents[] = "<div class='noEvents'>No events for this song</div><div class='songSpacer'>&nbsp;</div>";

// The table has six columns: the Type heading spans two, for the icon and the name that kEventRow
// puts in separate cells. A column added to one template has to be added to the other. Qt counts
// the rows in thead as the table's header rows, the number by which TableGrid tells head from
// body.
constexpr char kEventsHead[] = "<table class='events'><thead><tr>"
                               "<th style='width:6%;'>#</th>"
                               "<th colspan='2' style='text-align:center; padding-right:33px;'>Type</th>"
                               "<th style='width:22%;'>In</th>"
                               "<th style='width:22%;'>Out</th>"
                               "<th style='width:20%;'>Value</th>"
                               "</tr></thead><tbody>\n";
constexpr char kEventRow[] = "<tr class='%1'><td class='num'>%2</td><td>%3</td><td>%4</td><td>%5</td><td>%6</td>"
                             "<td class='num'>%7</td></tr>\n";
constexpr char kEventsEnd[] = "</tbody></table><div class='songSpacer'>&nbsp;</div>";

constexpr char kNetworksHead[] = "<div class='songHeader'>Network Paths</div>"
                                 "<div class='songHeaderSpacer'>&nbsp;</div>"
                                 "<div class='meta'><b>Osc Listening Port: %1</div>"
                                 "<div class='songHeaderSpacer'>&nbsp;</div>";
constexpr char kNetworksTableHead[] = "<table class='events'><thead><tr>"
                                      "<th style='width:6%;'>#</th>"
                                      "<th style='width:34%;'>Name</th>"
                                      "<th style='width:12%;'>Mode</th>"
                                      "<th style='width:36%;'>IP Address</th>"
                                      "<th style='width:12%;'>Port</th>"
                                      "</tr></thead><tbody>\n";
constexpr char kNetworkRow[] =
    "<tr class='%1'><td>%2</td><td><b>%3</b></td><td>%4</td><td>%5</td><td class='num'>%6</td></tr>\n";
constexpr char kNetworksTableEnd[] = "</tbody></table><div class=\"songSpacer\">&nbsp;</div>";
constexpr char kNoNetworks[] = "<div class='noEvents'>No networks defined</div><div class='songSpacer'>&nbsp;</div>";

QString Escaped(const QString& text)
{
    return text.toHtmlEscaped();
}

// fromStdString decodes the bytes as UTF-8, so letters outside ASCII in names and messages
// survive.
QString Escaped(const std::string& text)
{
    return QString::fromStdString(text).toHtmlEscaped();
}

// The index counts from zero: row 0, printed as number 1, is rowA. Each table starts afresh, so
// its first row has the grey shade.
QString RowClass(std::size_t index)
{
    return index % 2 == 0 ? QStringLiteral("rowA") : QStringLiteral("rowB");
}

// Marker, caesura and OSC events, whose place is read from abs_time. Other codes, unknown ones
// included, are treated as ranges from start to end, so a new kind of point event has to be added
// here as well as in TypeName.
bool IsPointCode(unsigned char code)
{
    return code == 'E' || code == 'N' || code == 'S';
}

// The name is both the text of the row and the key by which IconKey finds the icon, so a name
// changed here must change there too. An unknown code gives an empty name; its event still gets a
// row with its number and places, but without a type or a value.
QString TypeName(unsigned char code)
{
    switch (code) {
    case '@':
        return QStringLiteral("Vamp");
    case 'A':
        return QStringLiteral("Repeat");
    case 'B':
        return QStringLiteral("Cut");
    case 'C':
        return QStringLiteral("Transpose");
    case 'D':
        return QStringLiteral("Scale Tempo");
    case 'E':
        return QStringLiteral("Marker");
    case 'L':
        return QStringLiteral("Click");
    case 'M':
        return QStringLiteral("Skip");
    case 'N':
        return QStringLiteral("Caesura");
    case 'S':
        return QStringLiteral("Osc");
    default:
        return {};
    }
}

// Finds the icon by the displayed name, matched exactly. The icon keys cannot be derived from the
// names: Skip has icon-fermata and Scale Tempo has icon-tempo. EventsTable passes the name already
// escaped, which still matches because none of these names holds a character that escaping alters.
QString IconKey(const QString& typeName)
{
    static const std::pair<const char*, const char*> keys[] = {
        {"Click", "icon-click"}, {"Repeat", "icon-repeat"}, {"Cut", "icon-cut"},
        {"Transpose", "icon-transpose"}, {"Scale Tempo", "icon-tempo"}, {"Vamp", "icon-vamp"},
        {"Caesura", "icon-caesura"}, {"Skip", "icon-fermata"}, {"Osc", "icon-osc"},
        {"Marker", "icon-marker"},
    };
    for (const auto& [name, key] : keys)
        if (typeName == QLatin1String(name))
            return QLatin1String(key);
    return {};
}

// A target of 0 leaves the cell empty. One above 2 has no wording here and is printed as a number,
// so 3 shows as "3" instead of disappearing.
QString CaesuraValue(uint32_t versionTarget)
{
    switch (versionTarget) {
    case 0:
        return {};
    case 1:
        return QStringLiteral("T|Y only");
    case 2:
        return QStringLiteral("P|M only");
    default:
        return QString::number(versionTarget);
    }
}

// The target is the first network whose id equals the one in the message's properties; when there
// is none, the message stands alone. A message /go for a network named Desk gives: Send "/go" to
// "Desk".
QString OscValue(const CL::Osc& osc, const std::vector<CL::NetworkPath>& networks)
{
    const CL::OscProperties& properties = osc.osc_properties();
    const QString message = Escaped(properties.Message());
    const auto path = std::find_if(networks.begin(), networks.end(), [&](const CL::NetworkPath& network) {
        return network.NetworkId() == properties.NetworkId();
    });
    if (path == networks.end())
        return message;
    return QStringLiteral("Send \"%1\" to \"%2\"").arg(message, Escaped(path->Name()));
}

// A click's value is the resolution its notehead shows; a value that is not a whole
// number (no click the editor writes has one) shows as it is, without a notehead.
QString ClickValue(const cmn::VellEvent& event)
{
    const QString text = QString::fromStdString(event.value());
    bool ok = false;
    // The key below is built from the parsed number, not from the text, so "04" asks for
    // notehead-4. Empty text does not parse and leaves the cell empty.
    const int value = text.toInt(&ok);
    if (!ok)
        return text.toHtmlEscaped();
    return QStringLiteral("<img src='notehead-%1' style='height:10pt; width:auto; vertical-align:middle;'/>")
        .arg(QString::number(value));
}

// The result is markup that EventsTable inserts unchanged, so a branch that shows text from the
// event must escape it, here or in its helper. Cut, Skip and unknown codes leave the cell empty.
QString ValueText(const cmn::VellEvent& event, const std::vector<CL::NetworkPath>& networks)
{
    const int count = event.int_value();
    switch (event.code()) {
    case '@':
        // A vamp with a count of 0 shows the infinity sign; a count of 4 shows as 4.
        return count != 0 ? QString::number(count) : QString(QChar(0x221E));
    case 'A':
        return QStringLiteral("%1x").arg(QString::number(count));
    case 'C':
        // A negative number brings its own sign, so only the others get one added: -2 stays -2, 3
        // becomes +3 and 0 becomes +0.
        return count < 0 ? QString::number(count) : QStringLiteral("+%1").arg(QString::number(count));
    case 'D':
        // The factor is shown as a percentage: 0.875 gives 87.5%. Six significant digits hide the
        // small errors of float arithmetic. The last percent sign has no digit after it, so arg
        // leaves it in place.
        return QStringLiteral("%1%").arg(QString::number(double(event.float_value() * 100.0f), 'g', 6));
    case 'E':
        return Escaped(event.value());
    case 'L':
        return ClickValue(event);
    case 'N':
        return CaesuraValue(CL::Caesura(event).VersionTarget());
    case 'S':
        return OscValue(CL::Osc(event), networks);
    default:
        return {};
    }
}

// Asterisks are dropped from the location, and a tick that lies past the beat gets its distance
// added in grey: "12*" with offset 30 reads 12|30, with offset 0 just 12. The location is escaped
// before the span is put around the offset, or the span itself would show as text.
QString LocationText(const QString& location, uint32_t offset)
{
    QString text = location;
    text.remove(QLatin1Char('*'));
    text = text.toHtmlEscaped();
    if (offset == 0)
        return text;
    return QStringLiteral("%1<span class='muted'>|%2</span>").arg(text, QString::number(offset));
}

// The link and the heading are tied by the song number alone, so the numbers have to differ for
// each link to reach its own song.
QString SongAnchor(const ReportSong& song)
{
    return QStringLiteral("song_%1").arg(Escaped(song.number));
}

// Used for the contents and for the heading, so both read the same: "Song 4: Finale", or "Song 4"
// when the name is empty.
QString SongTitle(const ReportSong& song)
{
    if (song.name.isEmpty())
        return QStringLiteral("Song %1").arg(Escaped(song.number));
    return QStringLiteral("Song %1: %2").arg(Escaped(song.number), Escaped(song.name));
}

// An empty result for any other value makes SongSection leave out the whole playback line, not
// just its image.
QString PlaybackStateIcon(int attacca)
{
    switch (attacca) {
    case 0:
        return QStringLiteral("icon-check");
    case 1:
        return QStringLiteral("icon-continue");
    case 2:
        return QStringLiteral("icon-skip");
    default:
        return {};
    }
}

// Sorts pointers, so the events are neither copied nor reordered in the caller's song. The
// pointers stay good because the song is not changed while the table is built.
QString EventsTable(const ReportSong& song, const std::vector<CL::NetworkPath>& networks)
{
    std::vector<const ReportEvent*> rows;
    for (const ReportEvent& event : song.events)
        rows.push_back(&event);
    // Orders by start, then by end: a marker at 480 comes before a repeat from 480 to 960, and
    // that one before a vamp from 480 to 1920. Events equal in both keep the order they were given
    // in, so the same input gives the same report.
    std::stable_sort(rows.begin(), rows.end(), [](const ReportEvent* a, const ReportEvent* b) {
        const uint32_t startA = ReportStartTick(a->event);
        const uint32_t startB = ReportStartTick(b->event);
        return startA != startB ? startA < startB : ReportEndTick(a->event) < ReportEndTick(b->event);
    });

    QString html = QLatin1String(kEventsHead);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const ReportEvent& row = *rows[i];
        const QString type = TypeName(row.event.code()).toHtmlEscaped();
        const QString in = LocationText(row.inLocation, row.inOffset);
        QString out = LocationText(row.outLocation, row.outOffset);
        // The finished texts are compared, not the ticks. A point event whose two places read the
        // same thus shows its place once, under In.
        if (out == in)
            out = QStringLiteral("    ");
        // The number is the place after sorting, counted from 1. The places and the value arrive
        // as finished markup.
        html += QLatin1String(kEventRow)
                    .arg(RowClass(i), QString::number(i + 1),
                         QStringLiteral("<img src='%1'>").arg(IconKey(type)),
                         QStringLiteral("<b>%1</b>").arg(type), in, out, ValueText(row.event, networks));
    }
    html += QLatin1String(kEventsEnd);
    return html;
}

QString SongSection(const ReportSong& song, const std::vector<CL::NetworkPath>& networks)
{
    QString html = QLatin1String(kSongHeader).arg(SongAnchor(song), SongTitle(song));
    const QString icon = PlaybackStateIcon(song.attacca);
    // With an unknown state there is no icon, and the label would stand without an image.
    if (!icon.isEmpty())
        html += QLatin1String(kPlaybackState).arg(icon);
    html += QLatin1String(kSongHeaderSpacer);
    html += song.events.empty() ? QLatin1String(kNoEvents) : EventsTable(song, networks);
    return html;
}

// The heading and the listening port are printed even when there are no networks; a note then
// takes the place of the table.
QString NetworkSection(const ReportInput& input)
{
    QString html = QLatin1String(kNetworksHead).arg(Escaped(input.oscListenPort));
    if (input.networks.empty())
        return html + QLatin1String(kNoNetworks);
    html += QLatin1String(kNetworksTableHead);
    for (std::size_t i = 0; i < input.networks.size(); ++i) {
        const CL::NetworkPath& network = input.networks[i];
        html += QLatin1String(kNetworkRow)
                    .arg(RowClass(i), QString::number(i + 1), Escaped(network.Name()),
                         network.Transport() != 0 ? QStringLiteral("tcp") : QStringLiteral("udp"),
                         Escaped(network.IpAddress()), QString::number(network.Port()));
    }
    return html + QLatin1String(kNetworksTableEnd);
}

} // namespace

// This and ReportEndTick have to use the same test for points, so that a point's start and end are
// equal. The sort in EventsTable relies on it to put a point before a longer event that starts on
// the same tick.
uint32_t ReportStartTick(const cmn::VellEvent& event)
{
    return IsPointCode(event.code()) ? event.abs_time() : event.start();
}

uint32_t ReportEndTick(const cmn::VellEvent& event)
{
    return IsPointCode(event.code()) ? event.abs_time() : event.end();
}

QString BuildReportHtml(const ReportInput& input)
{
    const ReportHeader& header = input.header;
    // The arg call applies to the heading rule alone, not to the joined text. It writes in the
    // state number from PageSlicer, so the printing step looks for the same value that the
    // headings carry.
    QString html = QLatin1String(kHeadStart) + QLatin1String(kStyleSheet) +
                   QLatin1String(kHeadingRule).arg(QString::number(PageSlicer::kHeadingState)) +
                   QLatin1String(kHeadEnd);
    html += QLatin1String(kTitleTable);
    html += QLatin1String(kSeparator);
    // The header's outputPath is not among the facts printed.
    html += QLatin1String(kFactsTable)
                .arg(Escaped(header.showName), Escaped(header.customerName), Escaped(header.showIdentifier),
                     Escaped(header.version), Escaped(header.logDate), Escaped(header.todaysDate));
    html += QLatin1String(kSeparator);
    html += QLatin1String(kContentsHead);
    // The contents and the sections below run over the same list in the same order; the order of
    // the songs is the caller's.
    for (const ReportSong& song : input.songs)
        html += QLatin1String(kContentsRow).arg(SongAnchor(song), SongTitle(song));
    html += QLatin1String(kContentsEnd);
    html += QLatin1String(kSeparator);
    for (const ReportSong& song : input.songs)
        html += SongSection(song, input.networks);
    html += QLatin1String(kSeparator);
    html += NetworkSection(input);
    html += QLatin1String(kEnd);
    return html;
}

} // namespace vell::qt
