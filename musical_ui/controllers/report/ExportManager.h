#pragma once

#include "controllers/report/ReportInput.h"
#include "controllers/report/TableGrid.h"

#include <QHash>
#include <QString>
#include <QUrl>

#include <memory>
#include <vector>

class Interface;
class QTextDocument;

namespace vell {
class ShowManager;
}

namespace vell::qt {

// Writes the event report of the open show as an A4 PDF: the show facts, a table of
// contents, each song's playback state and events, and the OSC network paths. GUI thread
// only; it blocks the thread until the file is written.
class ExportManager {
public:
    ExportManager(std::shared_ptr<ShowManager> showManager, std::shared_ptr<Interface> player, int oscListenPort,
                  QString showName, QUrl outputFile, QString productName, QString customerName,
                  QString showIdentifier);
    ExportManager(const ExportManager&) = delete;
    ExportManager& operator=(const ExportManager&) = delete;

    // Pauses playback, gathers the report and writes it. std::runtime_error when the URL
    // is not a local file or the file cannot be written; an existing file then stays as
    // it was.
    void Export();
    // What the report shows, read from the player and the change-log editor; pauses
    // playback (the editor is reached through the show holder).
    ReportInput CollectInput() const;
    // Lays the HTML out on A4 pages and writes them to outputPath, atomically.
    void RenderPdf(const QString& html, const QString& outputPath) const;
    // Lays the HTML out as the PDF shows it, before it is cut into pages: icons in place of
    // their images, as one long page of the page's width, overlong lines wrapped. The lines
    // of its tables whose borders collapse are left to the printer to draw: their grids.
    std::vector<TableGrid> LayOut(QTextDocument& document, const QString& html, qreal pageWidth) const;

    // Icon key to the resource path of its SVG file; only drawings that exist are in it.
    static QHash<QString, QString> BuildIconMap(const QString& productName);
    // Puts an SVG inline object in place of every image whose name the map has.
    static void ReplaceImagesWithSvgObjects(QTextDocument& document, const QHash<QString, QString>& iconMap);

private:
    std::shared_ptr<ShowManager> showManager_;
    std::shared_ptr<Interface> player_;
    QString showName_;
    QString customerName_;
    QString showIdentifier_;
    QUrl outputFile_;
    QString oscListenPort_;
    QString productName_;
};

} // namespace vell::qt
