#pragma once

class QPainter;

namespace demo_show {

// Draws the symbols of printed music with plain shapes, sized by the staff space
// (the distance between two staff lines) in pixels. Positions are in pixels.
class MusicGlyphs {
public:
    MusicGlyphs(QPainter& painter, double space) : painter_(painter), space_(space) {}

    double Space() const { return space_; }
    double NoteHeadHalfWidth() const { return 0.62 * space_; }

    // x: the clef's left edge; gLine: the height of the staff line of G above middle C.
    void TrebleClef(double x, double gLine);
    // Centred on (x, y).
    void Sharp(double x, double y);
    void Natural(double x, double y);
    void NoteHead(double x, double y, bool filled);
    void Dot(double x, double y);
    // The flag of an eighth note whose stem ends at (stemX, stemEnd).
    void Flag(double stemX, double stemEnd, bool stemUp);
    // Rests centred on x in the staff whose top line is at staffTop.
    void WholeRest(double x, double staffTop);
    void HalfRest(double x, double staffTop);
    void QuarterRest(double x, double staffTop);

private:
    QPainter& painter_;
    double space_;
};

} // namespace demo_show
