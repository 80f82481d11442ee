#include "controllers/report/ExportManager.h"

#include "musical_ui/ShowManager.h"
#include "controllers/report/EventRows.h"
#include "controllers/report/OverlongLineWrapper.h"
#include "controllers/report/PagePrinter.h"
#include "controllers/report/PageSlicer.h"
#include "controllers/report/ReportHtml.h"
#include "controllers/report/SvgInlineObject.h"
#include "controllers/report/TableRows.h"

#include "player_core/Interface.h"
#include "vell_core/Editor.h"

#include <QAbstractTextDocumentLayout>
#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

#include <stdexcept>
#include <utility>
#include <vector>

namespace vell::qt {

namespace {

constexpr char kDateFormat[] = "MM-dd-yyyy hh:mm:ss t";
constexpr int kResolutionDpi = 1000;
constexpr qreal kMarginInch = 0.75;
constexpr int kHighestNotehead = 32;

const QString kLogoKey = QStringLiteral("vell-logo");

std::runtime_error WriteError(const QString& path, const QString& reason)
{
    return std::runtime_error(
        QStringLiteral("The event report could not be written to %1: %2").arg(path, reason).toStdString());
}

} // namespace

ExportManager::ExportManager(std::shared_ptr<ShowManager> showManager, std::shared_ptr<Interface> player,
                             int oscListenPort, QString showName, QUrl outputFile, QString productName,
                             QString customerName, QString showIdentifier)
    : showManager_(std::move(showManager)),
      player_(std::move(player)),
      showName_(std::move(showName)),
      customerName_(std::move(customerName)),
      showIdentifier_(std::move(showIdentifier)),
      outputFile_(std::move(outputFile)),
      oscListenPort_(QString::number(oscListenPort)),
      productName_(std::move(productName))
{
}

void ExportManager::Export()
{
    if (!outputFile_.isLocalFile())
        throw std::runtime_error("The event report can only be written to a local file.");
    const ReportInput input = CollectInput();
    RenderPdf(BuildReportHtml(input), input.header.outputPath);
}

ReportInput ExportManager::CollectInput() const
{
    const CL::Editor& editor = *showManager_->PauseAndGetEditor();
    ReportInput input;
    ReportHeader& header = input.header;
    header.showName = showName_;
    header.customerName = customerName_;
    header.showIdentifier = showIdentifier_;
    const cmn::VELLVersion version = editor.GetVersion();
    header.version =
        QStringLiteral("%1.%2").arg(QString::number(version.GetMajor()), QString::number(version.GetMinor()));
    header.logDate = QFileInfo(QString::fromStdString(player_->GetChangelogFilename())).lastModified().toString(
        QLatin1String(kDateFormat));
    header.todaysDate = QDateTime::currentDateTime().toString(QLatin1String(kDateFormat));
    header.outputPath = outputFile_.toLocalFile();

    const Interface::SongNames names = player_->GetSongNamesBySongNumber();
    std::map<std::string, Interface::Events> markers = player_->GetMarkersForAllSongs();
    // The map's byte order of song numbers ("1", "10", "2") is the report's order.
    for (auto& [number, events] : player_->GetChangeLogPanelEventsForAllSongs()) {
        ReportSong song;
        song.number = QString::fromStdString(number);
        if (const auto name = names.find(number); name != names.end())
            song.name = QString::fromStdString(name->second);
        song.attacca = player_->GetAttacca(number);
        if (const auto songMarkers = markers.find(number); songMarkers != markers.end())
            for (auto& marker : songMarkers->second)
                events.push_back(std::move(marker));
        // A location is the beat at or below the tick; the offset counts from that beat,
        // also inside a song's first beat.
        const auto place = [&](uint32_t tick, QString& location, uint32_t& offset) {
            const uint32_t beat = editor.GetBarBeatFloorTick(number, tick);
            location = QString::fromStdString(player_->GetBarString(number, beat));
            offset = tick - beat;
        };
        for (const auto& event : events) {
            ReportEvent row{*event, {}, {}, 0, 0};
            place(ReportStartTick(*event), row.inLocation, row.inOffset);
            place(ReportEndTick(*event), row.outLocation, row.outOffset);
            song.events.push_back(std::move(row));
        }
        input.songs.push_back(std::move(song));
    }
    input.networks = editor.GetNetworks();
    input.oscListenPort = oscListenPort_;
    return input;
}

QHash<QString, QString> ExportManager::BuildIconMap(const QString& productName)
{
    QHash<QString, QString> map;
    const QString logo = productName == QLatin1String("Pellmora") ? QStringLiteral(":/images/pm_icon.svg")
                                                                   : QStringLiteral(":/images/ty_icon.svg");
    if (QFile::exists(logo))
        map.insert(kLogoKey, logo);
    for (int n = 1; n <= kHighestNotehead; ++n) {
        const QString path = QStringLiteral(":/images/notehead-%1.svg").arg(n);
        if (QFile::exists(path))
            map.insert(QStringLiteral("notehead-%1").arg(n), path);
    }
    // The icons of the screen are thin, light drawings for a dark ground: paper takes bold
    // black forms (the playback states keep their colours, darkened), which still show as
    // ink when a report of twelve-point icons is printed or viewed at a low resolution.
    static const std::pair<const char*, const char*> icons[] = {
        {"icon-click", ":/images/click_event_black.svg"},
        {"icon-cut", ":/images/cut_event_black.svg"},
        {"icon-tempo", ":/images/tempo_event_black.svg"},
        {"icon-transpose", ":/images/transpose_event_black.svg"},
        {"icon-repeat", ":/images/repeat_event_black.svg"},
        {"icon-vamp", ":/images/vamp_event_black.svg"},
        {"icon-marker", ":/images/marker_black.svg"},
        {"icon-fermata", ":/images/fermata_event_black.svg"},
        {"icon-osc", ":/images/lan_black.svg"},
        {"icon-caesura", ":/images/caesura_black.svg"},
        {"icon-check", ":/images/check_print.svg"},
        {"icon-skip", ":/images/x_print.svg"},
        {"icon-continue", ":/images/down_print.svg"},
    };
    for (const auto& [key, path] : icons)
        map.insert(QLatin1String(key), QLatin1String(path));
    return map;
}

void ExportManager::ReplaceImagesWithSvgObjects(QTextDocument& document, const QHash<QString, QString>& iconMap)
{
    struct Replacement {
        int position;
        int length;
        QTextCharFormat format;
    };
    // Gathered first and made from the end backwards, so that no replacement moves the
    // fragments still to be replaced.
    std::vector<Replacement> replacements;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || !fragment.charFormat().isImageFormat())
                continue;
            const QTextImageFormat image = fragment.charFormat().toImageFormat();
            const QString key = image.name();
            if (!iconMap.contains(key)) {
                qDebug().noquote() << "  -> no SVG mapping for key" << key;
                continue;
            }
            qreal height = image.height();
            if (height <= 0)
                height = key == kLogoKey ? 35 : key.startsWith(QLatin1String("icon-")) ? 12 : 10;
            qreal width = image.width();
            if (width <= 0)
                width = key == kLogoKey ? 35 : height;
            QTextCharFormat format;
            format.setObjectType(SvgInlineObject::kObjectType);
            format.setProperty(SvgInlineObject::kKeyProperty, key);
            format.setProperty(SvgInlineObject::kWidthProperty, width);
            format.setProperty(SvgInlineObject::kHeightProperty, height);
            replacements.push_back({fragment.position(), fragment.length(), format});
        }
    }
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (auto it = replacements.rbegin(); it != replacements.rend(); ++it) {
        cursor.setPosition(it->position);
        cursor.setPosition(it->position + it->length, QTextCursor::KeepAnchor);
        cursor.insertText(QString(QChar::ObjectReplacementCharacter), it->format);
    }
    cursor.endEditBlock();
}

std::vector<TableGrid> ExportManager::LayOut(QTextDocument& document, const QString& html, qreal pageWidth) const
{
    // The event tables' rows are written directly, the rest parsed.
    const EventRows rows(html);
    document.setHtml(rows.Skeleton());
    if (!rows.WriteInto(document))
        document.setHtml(html);
    // Both edits before the document has a layout, which would lay out what they touch.
    std::vector<TableGrid> grids = TableGrid::SeparateCollapsedBorders(document);
    const QHash<QString, QString> iconMap = BuildIconMap(productName_);
    ReplaceImagesWithSvgObjects(document, iconMap);
    // A layout starts laying the document out as it is made, which the text width below
    // does anew: a page of no size keeps it from starting.
    document.setPageSize(QSizeF(0, 0));
    // Each block keeps the glyphs shaped for its layout: the printer would shape its text
    // again to draw it.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        block.layout()->setCacheEnabled(true);
    // A table sure to be too wide is let wrap before the layout, so as to be laid out once.
    OverlongLineWrapper::WrapSurelyOverlongLines(document, pageWidth);
    QAbstractTextDocumentLayout* layout = document.documentLayout();
    layout->registerHandler(SvgInlineObject::kObjectType, new SvgInlineObject(iconMap, layout));
    // Laid out once, as one long page, and printed in bands of a page's height: a page
    // break moves nothing, so nothing is laid out again.
    document.setTextWidth(pageWidth);
    OverlongLineWrapper::WrapOverlongLines(document);
    return grids;
}

void ExportManager::RenderPdf(const QString& html, const QString& outputPath) const
{
    // Written beside the target and renamed over it at the end: a failure leaves the
    // file that was there.
    QSaveFile file(outputPath);
    if (!file.open(QIODevice::WriteOnly))
        throw WriteError(outputPath, file.errorString());
    bool printed = false;
    {
        QPdfWriter writer(&file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setResolution(kResolutionDpi);
        writer.setPageMargins(QMarginsF(kMarginInch, kMarginInch, kMarginInch, kMarginInch), QPageLayout::Inch);
        const QSizeF page = writer.pageLayout().fullRectPoints().size();
        QTextDocument document;
        const std::vector<TableGrid> grids = LayOut(document, html, page.width());
        // The slicer and the tables' grids read the same rows.
        const DocumentTableRows rows(document);
        printed = PagePrinter::Print(document, PageSlicer::Slice(document, page.height(), rows), page, writer, grids,
                                     rows);
    }
    if (!printed || file.pos() == 0)
        throw WriteError(outputPath, file.errorString());
    if (!file.commit())
        throw WriteError(outputPath, file.errorString());
}

} // namespace vell::qt
