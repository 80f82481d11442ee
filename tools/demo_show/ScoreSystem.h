#pragma once

#include "DemoSong.h"
#include "MusicGlyphs.h"
#include "SongBars.h"
#include "WrittenNote.h"

#include <QPointF>
#include <QString>

#include <vector>

class QPainter;

namespace demo_show {

// Draws one line of a song's lead sheet: a treble staff with clef, key and
// meter, the tune's bars with chord symbols above, rehearsal letters, tempo
// marks and the bar lines.
class ScoreSystem {
public:
    static constexpr double kSpace = 10;

    ScoreSystem(QPainter& painter, const DemoSong& song, const SongBars& bars, const std::vector<WrittenNote>& melody);

    // The staff runs from left to right with its top line at staffTop.
    void Draw(int firstBar, double staffTop, double left, double right);

private:
    // A note of the bar being drawn, where it goes and how its stem runs.
    struct Placed {
        const WrittenNote* note;
        double x;
        double y;
        bool stemUp = true;
        double stemX = 0;
        double stemEnd = 0;
        bool beamed = false;
    };
    struct ChordSymbol {
        double x;
        QString text;
    };

    double StepY_(int step) const;
    double Signatures_(int firstBar, double x);
    void DrawBar_(int bar, double left, double right);
    void PlaceStemsAndBeams_(std::vector<Placed>& placed);
    void DrawNote_(const Placed& placed, int sharps, std::vector<int>& alterations);
    void DrawBarLine_(int bar, double x);
    void DrawMarks_(int firstBar, int lastBar, double left);
    void DrawTempo_(const DemoSong::Tempo& tempo, QPointF at);

    QPainter& painter_;
    MusicGlyphs glyphs_;
    const DemoSong& song_;
    const SongBars& bars_;
    const std::vector<WrittenNote>& melody_;
    double top_ = 0;
    // The highest point the notes reach, for the text above them.
    double highest_ = 0;
    std::vector<ChordSymbol> chordSymbols_;
    std::vector<double> barStarts_;
};

} // namespace demo_show
