#pragma once

#include "DemoSong.h"
#include "SongBars.h"
#include "WrittenNote.h"

#include <QImage>
#include <QString>

#include <vector>

namespace demo_show {

// Draws the printed pages of a song's lead sheet: white pages of five systems
// with the song's heading on its first page and a footer naming show, song and
// page.
class ScorePage {
public:
    static constexpr int kWidth = 850;
    static constexpr int kHeight = 1100;

    ScorePage(const QString& showName, const DemoSong& song);

    // pageOfSong counts from 0 to song.Pages() - 1.
    QImage Draw(int pageOfSong) const;

private:
    QString showName_;
    const DemoSong& song_;
    SongBars bars_;
    std::vector<WrittenNote> melody_;
};

} // namespace demo_show
