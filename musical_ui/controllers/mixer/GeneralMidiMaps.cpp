/*
 * Builds the name-to-program maps from constant tables. The melodic programs are stored by family,
 * and a program's number follows from its place in the table rather than being written beside it.
 * MakeFamilyMap turns one family into a small map and MakeGeneralMidiMap merges the sixteen of
 * them. The drum kits have gaps between their numbers, so their map spells out each one.
 */
#include "controllers/mixer/GeneralMidiMaps.h"

#include <array>

namespace {

// One family of eight consecutive programs, starting at first.
struct Family {
    // Program number of names[0], counted from 0.
    int first;
    // The position is the offset from first, so swapping two names swaps their programs.
    std::array<const char*, 8> names;
};

// Each first is 8 more than the one before, so the families cover 0 to 127 without gap or overlap.
// Names must stay unique across the whole table, because they become map keys and a repeated one
// would replace the earlier program.
constexpr std::array<Family, 16> kFamilies{{
    {0, {"Acoustic Grand Piano", "Bright Acoustic Piano", "Electric Grand Piano", "Honky Tonk Piano",
         "Electric Piano 1", "Electric Piano 2", "Harpsichord", "Clavi"}},
    {8, {"Celesta", "Glockenspiel", "Music Box", "Vibraphone", "Marimba", "Xylophone", "Tubular Bells",
         "Dulcimer"}},
    {16, {"Drawbar Organ", "Percussive Organ", "Rock Organ", "Church Organ", "Reed Organ", "Accordion",
          "Harmonica", "Tango Accordion"}},
    {24, {"Acoustic Guitar Nylon", "Acoustic Guitar Steel", "Electric Guitar Jazz", "Electric Guitar Clean",
          "Electric Guitar Muted", "Overdriven Guitar", "Distortion Guitar", "Guitar Harmonics"}},
    {32, {"Acoustic Bass", "Electric Bass Finger", "Electric Bass Pick", "Fretless Bass", "Slap Bass 1",
          "Slap Bass 2", "Synth Bass 1", "Synth Bass 2"}},
    {40, {"Violin", "Viola", "Cello", "Contrabass", "Tremolo Strings", "Pizzicato Strings", "Orchestral Harp",
          "Timpani"}},
    {48, {"String Ensemble 1", "String Ensemble 2", "Synth Strings 1", "Synth Strings 2", "Choir Aahs",
          "Voice Oohs", "Synth Voice", "Orchestra Hit"}},
    {56, {"Trumpet", "Trombone", "Tuba", "Muted Trumpet", "French Horn", "Brass Section", "Synth Brass 1",
          "Synth Brass 2"}},
    {64, {"Soprano Sax", "Alto Sax", "Tenor Sax", "Baritone Sax", "Oboe", "English Horn", "Bassoon",
          "Clarinet"}},
    {72, {"Piccolo", "Flute", "Recorder", "Pan Flute", "Blown Bottle", "Shakuhachi", "Whistle", "Ocarina"}},
    {80, {"Lead 1 (Square)", "Lead 2 (Sawtooth)", "Lead 3 (Calliope)", "Lead 4 (Chiff)", "Lead 5 (Charang)",
          "Lead 6 (Voice)", "Lead 7 (Fifths)", "Lead 8 (Bass + Lead)"}},
    {88, {"Pad 1 (New Age)", "Pad 2 (Warm)", "Pad 3 (Polysynth)", "Pad 4 (Choir)", "Pad 5 (Bowed)",
          "Pad 6 (Metallic)", "Pad 7 (Halo)", "Pad 8 (Sweep)"}},
    {96, {"FX 1 (Rain)", "FX 2 (Soundtrack)", "FX 3 (Crystal)", "FX 4 (Atmosphere)", "FX 5 (Brightness)",
          "FX 6 (Goblins)", "FX 7 (Echoes)", "FX 8 (Sci-Fi)"}},
    {104, {"Sitar", "Banjo", "Shamisen", "Koto", "Kalimba", "Bag Pipe", "Fiddle", "Shanai"}},
    {112, {"Tinkle Bell", "Agogo", "Steel Drums", "Woodblock", "Taiko Drum", "Melodic Tom", "Synth Drum",
           "Reverse Cymbal"}},
    {120, {"Guitar Fret Noise", "Breath Noise", "Seashore", "Bird Tweet", "Telephone Ring", "Helicopter",
           "Applause", "Gunshot"}},
}};

// Numbers the names upwards from the family's first program: "Tuba" is at position 2 of the family
// starting at 56 and gets 58.
QMap<QString, int> MakeFamilyMap(const Family& family)
{
    QMap<QString, int> map;
    for (int i = 0; i < static_cast<int>(family.names.size()); ++i)
        map.insert(QString::fromUtf8(family.names[static_cast<size_t>(i)]), family.first + i);
    return map;
}

} // namespace

QMap<QString, int> MakeGeneralMidiMap()
{
    QMap<QString, int> map;
    // Inserting a map merges its entries into this one. The order of the families is lost here, as
    // QMap sorts by key: "Accordion" (21) comes before "Acoustic Grand Piano" (0).
    for (const Family& family : kFamilies)
        map.insert(MakeFamilyMap(family));
    return map;
}

// The numbers select a kit and are not consecutive, so a row position in a list of these names
// can't stand in for the value. Sorting by name puts "808/909 Drums" (25) first, not program 0.
QMap<QString, int> MakeDrumKitMap()
{
    return {
        {QStringLiteral("Standard Drums"), 0},
        {QStringLiteral("Standard Drums 2"), 1},
        {QStringLiteral("Room Drums"), 8},
        {QStringLiteral("Power Drums"), 16},
        {QStringLiteral("Electronic Drums"), 24},
        {QStringLiteral("808/909 Drums"), 25},
        {QStringLiteral("Dance Drums"), 26},
        {QStringLiteral("Jazz Drums"), 32},
        {QStringLiteral("Brush Drums"), 40},
        {QStringLiteral("Orchestral Percussion"), 48},
        {QStringLiteral("SFX Kit"), 56},
    };
}
