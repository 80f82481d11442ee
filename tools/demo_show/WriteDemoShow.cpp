/*
 * Arranges the songs and draws their pages in memory first, and only then opens a staging folder
 * for the files. They appear in the output folder together at Commit. An exception before that
 * makes the folder's destructor delete what was written.
 */
#include "WriteDemoShow.h"

#include "AlbumArtwork.h"
#include "ArrangeSong.h"
#include "DemoChangeLog.h"
#include "DemoSongs.h"
#include "ScoreArchive.h"
#include "ScorePage.h"
#include "StagingFolder.h"
#include "vell_core/WriteFileAtomically.h"
#include "vell_core/WriteShowData.h"

#include <QBuffer>
#include <QImage>

#include <stdexcept>

namespace demo_show {
namespace {

const std::string kShowName = "Demo Show";

std::string PngBytes(const QImage& image)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // Black on white: grey levels are all the page needs.
    if (!image.convertToFormat(QImage::Format_Grayscale8).save(&buffer, "PNG", 9))
        throw std::runtime_error("a score page cannot be encoded as PNG");
    return png.toStdString();
}

} // namespace

void WriteDemoShow(const std::string& outputFolder)
{
    const std::vector<DemoSong> songs = DemoSongs();
    const QString showName = QString::fromStdString(kShowName);
    vell_midi::ShowDescription show;
    show.showName = kShowName;
    ScoreArchive score;
    for (const DemoSong& song : songs) {
        show.songs.push_back(ArrangeSong(song, SongBars(song)));
        const ScorePage pages(showName, song);
        // Draw counts pages from 0 within a song, while the archive names count through the show:
        // with firstPage 3, page 1 becomes p4.png.
        for (int page = 0; page < song.Pages(); ++page)
            score.Add("p" + std::to_string(song.firstPage + page) + ".png", PngBytes(pages.Draw(page)));
    }

    StagingFolder folder(outputFolder, kShowName);
    vell_midi::WriteShowData(folder.Path(kShowName + ".showdata"), show);
    DemoChangeLog(songs).Save(folder.Path(kShowName + "-1.0.logdata"));
    vell::WriteFileAtomically(folder.Path(kShowName + ".score"), score.Finish());
    vell::WriteFileAtomically(folder.Path("AlbumArtwork.jpg"), AlbumArtworkJpeg(showName));
    // This has to come last, as the paths handed out by folder.Path lead into the staging folder,
    // which is gone after the move.
    folder.Commit();
}

} // namespace demo_show
