/*
 * Draws one system of the lead sheet: staff lines, signatures, the notes of its bars and the marks
 * above them. Draw sets the staff position, which the other methods read, then goes bar by bar;
 * each bar is first laid out as a list of Placed notes, then gets its stems and beams, and is
 * drawn last. Along the way the bars record their left edges, their chord symbols and the highest
 * point reached. DrawMarks_ needs all three and therefore runs at the end.
 */
#include "ScoreSystem.h"

#include "Chord.h"
#include "PixelFont.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace demo_show {
namespace {

// Seven staff steps, the height of an octave.
constexpr double kStemLength = 3.5 * ScoreSystem::kSpace;
constexpr int kBottomLineStep = 30; // E4
constexpr int kMiddleLineStep = 34; // B4
constexpr int kGLineStep = 31;      // G4
// The letters (C 0 ... B 6) that a key signature sharpens, in order, and the
// staff steps where their sharps stand.
constexpr int kSharpLetters[7] = {3, 0, 4, 1, 5, 2, 6};
// Each step modulo 7 gives the letter at the same index above: 38 is F5, and 38 % 7 = 3 is F.
constexpr int kSharpSteps[7] = {38, 35, 39, 36, 33, 37, 34};

bool IsBeamable(const WrittenNote& note)
{
    // A dotted eighth is left out and gets a flag of its own.
    return !note.rest && note.value == 8 && !note.dotted;
}

} // namespace

ScoreSystem::ScoreSystem(QPainter& painter, const DemoSong& song, const SongBars& bars,
                         const std::vector<WrittenNote>& melody)
    : painter_(painter), glyphs_(painter, kSpace), song_(song), bars_(bars), melody_(melody)
{
}

double ScoreSystem::StepY_(int step) const
{
    // A step is half a staff space and y grows downwards. B4 is 34 - 30 = 4 steps above the bottom
    // line, so it lands two spaces higher, on the middle line. The result depends on top_, which
    // Draw must have set.
    return top_ + 4 * kSpace - (step - kBottomLineStep) * kSpace / 2;
}

void ScoreSystem::Draw(int firstBar, double staffTop, double left, double right)
{
    top_ = staffTop;
    // Starting at the top line means low notes cannot pull the chord symbols down into the staff.
    highest_ = staffTop;
    chordSymbols_.clear();
    barStarts_.clear();

    painter_.setPen(QPen(Qt::black, 1.0));
    for (int line = 0; line < 5; ++line)
        painter_.drawLine(QPointF(left, top_ + line * kSpace), QPointF(right, top_ + line * kSpace));
    painter_.drawLine(QPointF(left, top_), QPointF(left, top_ + 4 * kSpace));
    glyphs_.TrebleClef(left + 0.5 * kSpace, StepY_(kGLineStep));

    const double content = Signatures_(firstBar, left + 3.4 * kSpace);
    // The width is shared among a full system's bars even when the song ends early, so a lone last
    // bar takes half the line.
    const double barWidth = (right - content) / DemoSong::kBarsPerSystem;
    const int lastBar = std::min(firstBar + DemoSong::kBarsPerSystem - 1, bars_.Count());
    for (int bar = firstBar; bar <= lastBar; ++bar) {
        const double barLeft = content + (bar - firstBar) * barWidth;
        barStarts_.push_back(barLeft);
        DrawBar_(bar, barLeft, barLeft + barWidth);
        DrawBarLine_(bar, barLeft + barWidth);
    }
    DrawMarks_(firstBar, lastBar, left);
}

// Draws the key signature and, where the meter is new, the time signature;
// returns where the first bar begins.
double ScoreSystem::Signatures_(int firstBar, double x)
{
    // The tables above hold seven sharps, so the key must not have more.
    const int sharps = song_.SharpsAt(firstBar);
    for (int i = 0; i < sharps; ++i) {
        glyphs_.Sharp(x + 0.6 * kSpace, StepY_(kSharpSteps[i]));
        x += 1.1 * kSpace;
    }
    x += 0.8 * kSpace;
    const int beats = bars_.Beats(firstBar);
    // Bar 1 is tested first, so that no bar before it is looked up.
    if (firstBar == 1 || beats != bars_.Beats(firstBar - 1)) {
        painter_.setFont(PixelFont("DejaVu Serif", 27, true));
        painter_.setPen(Qt::black);
        // The box covers the upper half of the staff; moved down by two spaces, it serves the
        // lower digit.
        const QRectF upper(x, top_ - 0.2 * kSpace, 2 * kSpace, 2.2 * kSpace);
        painter_.drawText(upper, Qt::AlignCenter, QString::number(beats));
        painter_.drawText(upper.translated(0, 2 * kSpace), Qt::AlignCenter, QStringLiteral("4"));
        x += 2.6 * kSpace;
    }
    return x + 0.6 * kSpace;
}

void ScoreSystem::DrawBar_(int bar, double left, double right)
{
    std::vector<Placed> placed;
    // The room the notes before each note take; longer notes take more, but less
    // than in proportion.
    std::vector<double> before;
    double room = 0;
    for (const WrittenNote& note : melody_) {
        if (note.bar == bar) {
            // Points into melody_, which must not change while the bar is being drawn. The x stays
            // 0 until the room of the whole bar is known.
            placed.push_back({&note, 0, StepY_(note.step)});
            before.push_back(room);
            // A half note takes 2^0.6, about 1.52 times the room of a quarter. In a 3/4 bar of a
            // half and a quarter, the quarter thus starts at 1.52 / 2.52, about 60% of the width,
            // instead of 67%.
            room += std::pow(static_cast<double>(note.ticks) / bars_.TicksPerQuarter(), 0.6);
        }
    }
    const double contentLeft = left + 1.8 * kSpace;
    const double contentRight = right - 1.2 * kSpace;
    const uint32_t barStart = bars_.Start(bar);
    const uint32_t barLength = bars_.Length(bar);

    // A bar of rest alone is a whole rest in the middle of the bar, whatever its meter.
    if (placed.size() == 1 && placed.front().note->rest) {
        glyphs_.WholeRest((left + right) / 2, top_);
    } else {
        for (size_t i = 0; i < placed.size(); ++i)
            placed[i].x = contentLeft + before[i] / room * (contentRight - contentLeft) + glyphs_.NoteHeadHalfWidth();
        // Has to come before the notes are drawn, because a beam can turn a stem round and change
        // its length.
        PlaceStemsAndBeams_(placed);
        // The sharps and naturals written so far in this bar, by staff step (-1: none).
        std::vector<int> alterations(128, -1);
        // The notes go from left to right, so that each sees the accidentals before it; the list
        // starts afresh with each bar, which ends their effect. The parser's highest step is 9 * 7
        // + 6 = 69, well within it.
        for (const Placed& note : placed)
            DrawNote_(note, song_.SharpsAt(bar), alterations);
    }

    for (const Placed& note : placed) {
        // The space above the head counts for each note, and the stem end as well where the stem
        // points up.
        if (!note.note->rest)
            highest_ = std::min({highest_, note.y - 0.6 * kSpace, note.stemUp ? note.stemEnd : note.y});
    }
    // The at call throws if the song has fewer chord entries than bars.
    const std::vector<Chord> chords = ChordsOfBar(song_.chords.at(static_cast<size_t>(bar - 1)));
    for (size_t i = 0; i < chords.size(); ++i) {
        // Two chords in a 4/4 bar of 1920 ticks start at 0 and 960.
        const uint32_t tick = barStart + static_cast<uint32_t>(i * barLength / chords.size());
        const auto starting = std::find_if(placed.begin(), placed.end(),
                                           [tick](const Placed& note) { return note.note->tick == tick; });
        // A chord stands over the left edge of the note or rest that starts with it. Where none
        // does, its place follows from its time in the bar. A lone entry also takes that path,
        // because a bar of rest alone never had its x set.
        const double x = starting != placed.end() && placed.size() > 1
            ? starting->x - glyphs_.NoteHeadHalfWidth()
            : contentLeft + static_cast<double>(tick - barStart) / barLength * (contentRight - contentLeft);
        chordSymbols_.push_back({x, QString::fromStdString(chords[i].Symbol())});
    }
}

// Stems point away from the middle line; eighths within one beat share a beam.
void ScoreSystem::PlaceStemsAndBeams_(std::vector<Placed>& placed)
{
    const double half = glyphs_.NoteHeadHalfWidth();
    const double middle = StepY_(kMiddleLineStep);
    for (Placed& note : placed) {
        // A note on the middle line has its stem down.
        note.stemUp = note.note->step < kMiddleLineStep;
        // The 0.6 pixels move the stem into the edge of the head, so that no gap shows between
        // them.
        note.stemX = note.stemUp ? note.x + half - 0.6 : note.x - half + 0.6;
        // Stems of notes far from the staff are lengthened to the middle line. C6 is four spaces
        // above it, so a stem of 3.5 spaces would end too soon.
        note.stemEnd = note.stemUp ? std::min(note.y - kStemLength, middle) : std::max(note.y + kStemLength, middle);
    }
    const uint32_t quarter = bars_.TicksPerQuarter();
    for (size_t first = 0; first < placed.size();) {
        size_t last = first;
        if (IsBeamable(*placed[first].note)) {
            // Meters count whole quarters, so dividing the song tick by a quarter numbers the
            // beats correctly in every bar. Four eighths from a beat on form two beams of two.
            const uint32_t beat = placed[first].note->tick / quarter;
            while (last + 1 < placed.size() && IsBeamable(*placed[last + 1].note) &&
                   placed[last + 1].note->tick / quarter == beat)
                ++last;
        }
        if (last > first) {
            // Adds up the distances from the middle line, so the notes farther from it decide the
            // common direction. C5 and D5 give 1 + 2 = 3 and stems down; a sum of 0 also turns
            // them down.
            int balance = 0;
            for (size_t i = first; i <= last; ++i)
                balance += placed[i].note->step - kMiddleLineStep;
            const bool up = balance < 0;
            for (size_t i = first; i <= last; ++i) {
                placed[i].stemUp = up;
                placed[i].stemX = up ? placed[i].x + half - 0.6 : placed[i].x - half + 0.6;
                placed[i].beamed = true;
            }
            // A gentle slope following the notes, moved so that no stem is short.
            const double run = placed[last].stemX - placed[first].stemX;
            // All stems of the group are on the same side of their heads, and the heads stand
            // further right one by one, so run is above 0. The limit is 15 pixels up or down for
            // every 100 across.
            const double slope = std::clamp((placed[last].y - placed[first].y) / run, -0.15, 0.15);
            // An extreme start value that the first note replaces. The loop then keeps the beam
            // position that gives every stem at least its full length.
            double offset = up ? 1e9 : -1e9;
            for (size_t i = first; i <= last; ++i) {
                const double along = slope * (placed[i].stemX - placed[first].stemX);
                offset = up ? std::min(offset, placed[i].y - kStemLength - along)
                            : std::max(offset, placed[i].y + kStemLength - along);
            }
            for (size_t i = first; i <= last; ++i)
                placed[i].stemEnd = offset + slope * (placed[i].stemX - placed[first].stemX);
            // The beam grows from the stem ends towards the heads, so it does not reach beyond
            // them.
            const double thickness = (up ? 0.5 : -0.5) * kSpace;
            const Placed& a = placed[first];
            const Placed& b = placed[last];
            painter_.setPen(Qt::NoPen);
            painter_.setBrush(Qt::black);
            painter_.drawPolygon(QPolygonF({QPointF(a.stemX, a.stemEnd), QPointF(b.stemX, b.stemEnd),
                                            QPointF(b.stemX, b.stemEnd + thickness),
                                            QPointF(a.stemX, a.stemEnd + thickness)}));
        }
        first = last + 1;
    }
}

void ScoreSystem::DrawNote_(const Placed& placed, int sharps, std::vector<int>& alterations)
{
    const WrittenNote& note = *placed.note;
    const double half = glyphs_.NoteHeadHalfWidth();
    if (note.rest) {
        // Only half and quarter rests can stand beside other notes; a bar of rest alone never gets
        // here, as DrawBar_ draws it.
        switch (note.value) {
        case 2:
            glyphs_.HalfRest(placed.x, top_);
            return;
        case 4:
            glyphs_.QuarterRest(placed.x, top_);
            return;
        default:
            throw std::logic_error("the score draws no rest of value " + std::to_string(note.value) +
                                   " inside a bar");
        }
    }

    painter_.setPen(QPen(Qt::black, 1.2));
    // Ledger lines go outwards from the staff up to the note; C6 gets two. The 0.1 absorbs
    // rounding, so that a line passing through the head itself is not lost.
    for (double ledger = top_ - kSpace; ledger >= placed.y - 0.1; ledger -= kSpace)
        painter_.drawLine(QPointF(placed.x - 1.6 * half, ledger), QPointF(placed.x + 1.6 * half, ledger));
    for (double ledger = top_ + 5 * kSpace; ledger <= placed.y + 0.1; ledger += kSpace)
        painter_.drawLine(QPointF(placed.x - 1.6 * half, ledger), QPointF(placed.x + 1.6 * half, ledger));

    const int letter = note.step % 7;
    const bool inKey = std::find(kSharpLetters, kSharpLetters + sharps, letter) != kSharpLetters + sharps;
    // An earlier accidental on the same step in this bar outranks the key signature. C#5 in a key
    // without sharps gets its sign once, and a repeat in that bar needs none; with two sharps in
    // the key it gets none at all.
    const int expected = alterations[static_cast<size_t>(note.step)] >= 0
        ? alterations[static_cast<size_t>(note.step)]
        : (inKey ? 1 : 0);
    if (note.alter != expected) {
        const double x = placed.x - half - 0.9 * kSpace;
        if (note.alter == 1)
            glyphs_.Sharp(x, placed.y);
        else
            glyphs_.Natural(x, placed.y);
    }
    // Stored by step rather than by letter, so the same letter in another octave is not affected.
    alterations[static_cast<size_t>(note.step)] = note.alter;

    glyphs_.NoteHead(placed.x, placed.y, note.value >= 4);
    if (note.dotted) {
        // A dot beside a note on a line would vanish into that line, so it moves up into the space
        // above.
        const bool onLine = (note.step - kBottomLineStep) % 2 == 0;
        glyphs_.Dot(placed.x + half + 0.5 * kSpace, placed.y - (onLine ? kSpace / 2 : 0));
    }
    if (note.value >= 2) {
        painter_.setPen(QPen(Qt::black, 1.3));
        // The stem starts slightly off the centre of the head, on the side it points to.
        painter_.drawLine(QPointF(placed.stemX, placed.y + (placed.stemUp ? -0.2 : 0.2) * kSpace),
                          QPointF(placed.stemX, placed.stemEnd));
    }
    if (note.value == 8 && !placed.beamed)
        glyphs_.Flag(placed.stemX, placed.stemEnd, placed.stemUp);
}

// A thin line between bars, a double line before a new section and the final
// thin-thick line at the end of the song.
void ScoreSystem::DrawBarLine_(int bar, double x)
{
    // On a pixel centre the line stays sharp.
    x = std::floor(x) + 0.5;
    const double bottom = top_ + 4 * kSpace;
    painter_.setPen(QPen(Qt::black, 1.2));
    // Returning here also means that no bar after the last one is asked for a section.
    if (bar == bars_.Count()) {
        painter_.drawLine(QPointF(x - 0.8 * kSpace, top_), QPointF(x - 0.8 * kSpace, bottom));
        painter_.fillRect(QRectF(x - 0.45 * kSpace, top_, 0.45 * kSpace, 4 * kSpace), Qt::black);
        return;
    }
    painter_.drawLine(QPointF(x, top_), QPointF(x, bottom));
    // Looks at the bar after the line, so a section that opens the next system gets its double
    // line at the end of this one.
    if (song_.StartsSection(bar + 1))
        painter_.drawLine(QPointF(x - 0.45 * kSpace, top_), QPointF(x - 0.45 * kSpace, bottom));
}

// Chord symbols above the notes, and above them rehearsal letters and tempo
// marks; the bar number at the start of every line but the first.
void ScoreSystem::DrawMarks_(int firstBar, int lastBar, double left)
{
    painter_.setPen(Qt::black);
    if (firstBar > 1) {
        painter_.setFont(PixelFont("DejaVu Serif", 11, false, true));
        painter_.drawText(QPointF(left, top_ - 0.8 * kSpace), QString::number(firstBar));
    }
    // Whichever is higher wins: the usual distance from the staff or a space above the highest
    // note. All chord symbols of the system share this line.
    const double chordLine = std::min(top_ - 1.6 * kSpace, highest_ - 1.0 * kSpace);
    painter_.setFont(PixelFont("DejaVu Sans", 15, true));
    for (const ChordSymbol& symbol : chordSymbols_)
        painter_.drawText(QPointF(symbol.x, chordLine), symbol.text);

    const double markLine = chordLine - 2.8 * kSpace;
    for (int bar = firstBar; bar <= lastBar; ++bar) {
        double x = barStarts_[static_cast<size_t>(bar - firstBar)] + 0.3 * kSpace;
        for (const DemoSong::Section& section : song_.sections) {
            if (section.bar != bar)
                continue;
            const QFont font = PixelFont("DejaVu Serif", 17, true);
            painter_.setFont(font);
            const QString letter = QString::fromStdString(section.letter);
            const double width = QFontMetricsF(font).horizontalAdvance(letter) + 0.9 * kSpace;
            // The minimum width keeps the box of a narrow letter from looking pinched.
            const QRectF box(x, markLine - 2.0 * kSpace, std::max(width, 2.4 * kSpace), 2.6 * kSpace);
            painter_.setPen(QPen(Qt::black, 1.6));
            painter_.setBrush(Qt::NoBrush);
            painter_.drawRect(box);
            painter_.drawText(box, Qt::AlignCenter, letter);
            // Moves past the box, so a tempo mark in the same bar follows the letter instead of
            // covering it.
            x = box.right() + 1.0 * kSpace;
        }
        for (const DemoSong::Tempo& tempo : song_.tempos) {
            if (tempo.bar == bar)
                DrawTempo_(tempo, QPointF(x, markLine));
        }
    }
}

// "Allegro" followed by a small quarter note "= 120".
void ScoreSystem::DrawTempo_(const DemoSong::Tempo& tempo, QPointF at)
{
    const QFont word = PixelFont("DejaVu Serif", 16, true);
    painter_.setFont(word);
    painter_.setPen(Qt::black);
    const QString mark = QString::fromStdString(tempo.mark);
    painter_.drawText(at, mark);
    double x = at.x() + QFontMetricsF(word).horizontalAdvance(mark) + 1.4 * kSpace;

    // A second set of glyphs on the same painter, at three quarters of the staff's size.
    MusicGlyphs small(painter_, 0.75 * kSpace);
    // The head is a little over 0.3 spaces high on each side of its centre, so this rests it
    // roughly on the baseline of the text.
    const double headY = at.y() - 0.3 * kSpace;
    small.NoteHead(x, headY, true);
    const double stemX = x + small.NoteHeadHalfWidth() - 0.5;
    painter_.setPen(QPen(Qt::black, 1.1));
    painter_.drawLine(QPointF(stemX, headY), QPointF(stemX, headY - 2.6 * kSpace));
    x += 1.0 * kSpace;
    const QFont number = PixelFont("DejaVu Serif", 15);
    painter_.setFont(number);
    // Prints a whole tempo without decimals, 120 as "120".
    painter_.drawText(QPointF(x, at.y()), QStringLiteral(" = ") + QString::number(tempo.bpm));
}

} // namespace demo_show
