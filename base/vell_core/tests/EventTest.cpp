/*
 * Checks the event kinds as values: a copy made through CopyVellEvent or through the base class
 * keeps its class and contents, derived numbers such as lengths and click clocks come out right,
 * and event codes map to names. Each test builds its own events, and the Sfx ones take their
 * properties from one helper.
 */
#include "vell_core/Caesura.h"
#include "vell_core/Click.h"
#include "vell_core/CopyVellEvent.h"
#include "vell_core/Cut.h"
#include "vell_core/EditNameByVellEventCode.h"
#include "vell_core/Fermata.h"
#include "vell_core/Marker.h"
#include "vell_core/Osc.h"
#include "vell_core/Repeat.h"
#include "vell_core/Sfx.h"
#include "vell_core/TempoScale.h"
#include "vell_core/Transpose.h"
#include "vell_core/Vamp.h"

#include <gtest/gtest.h>

#include <sstream>
#include <typeinfo>

namespace {

// Returns equal properties at each call, so a test can compare what a copied Sfx holds with a
// fresh result.
CL::SfxProperties Thunder()
{
    CL::SfxProperties properties;
    properties.setEffectId("thunder");
    properties.setName("Thunder");
    properties.setVolume(0.8f);
    properties.setFadeIn(500);
    return properties;
}

TEST(CopyVellEvent, CopiesEachKindAsItsOwnClassAndLosesNothing)
{
    const CL::Vamp vamp(1920, 3840, 0, "vamp.1");
    const CL::Repeat repeat(7680, 9600, 2);
    const CL::Cut cut(5760, 7680);
    const CL::Transpose transpose(0, 3840, -3);
    const CL::TempoScale tempo(3840, 7680, 0.9f);
    const CL::Marker marker(960, "Letter A");
    const CL::Click click(1920, 3840, 4);
    const CL::Fermata fermata(11520, 12480);
    const CL::Caesura caesura(13440, 2);
    const CL::Osc osc(960, CL::OscProperties("/cue/1/go", "lx"));
    const CL::Sfx sfx(17280, "sfx.1", Thunder());
    const CL::Sfx ambient(0, "sfx.2", Thunder(), true);
    const cmn::VellEvent* events[] = {&vamp,  &repeat,  &cut,     &transpose, &tempo, &marker,
                                      &click, &fermata, &caesura, &osc,       &sfx,   &ambient};
    for (const cmn::VellEvent* event : events) {
        // typeid checks the class of the copy and == its contents; a failure prints the event's
        // code, since the loop alone would not tell which kind broke.
        const std::unique_ptr<cmn::VellEvent> copy = CL::CopyVellEvent(*event);
        EXPECT_EQ(typeid(*copy), typeid(*event)) << event->code();
        EXPECT_EQ(*copy, *event) << event->code();
    }
    // A copy through the base keeps the kind's own values.
    cmn::VellEvent base = osc;
    // base was sliced from osc, so the Osc built from it can draw only on what the base class
    // stores. The next checks do the same for an Sfx and a Caesura.
    EXPECT_EQ(CL::Osc(base).osc_properties().Message(), "/cue/1/go");
    EXPECT_EQ(CL::Sfx(cmn::VellEvent(ambient)).sfx_properties(), Thunder());
    EXPECT_EQ(CL::Caesura(cmn::VellEvent(caesura)).VersionTarget(), 2u);
    // Converting from the base is refused when the event is of another kind, here a cut.
    EXPECT_THROW(CL::Vamp(cmn::VellEvent(cut)), std::invalid_argument);
    // Only the third argument differs, 1 against 0, so equality has to take it in.
    EXPECT_NE(CL::Vamp(1920, 3840, 1, "vamp.1"), vamp);
}

TEST(VellEvent, KindsCarryTheirValues)
{
    EXPECT_EQ(CL::Marker(960, "Letter A").end(), 0u);
    EXPECT_EQ(CL::Caesura(13440).end(), 0u);
    EXPECT_EQ(CL::Osc(5, {}).end(), 0u);
    EXPECT_EQ(CL::Marker(960, "Letter A").abs_time(), 960u);
    EXPECT_EQ(CL::Marker(960, "Letter A").value(), "Letter A");
    EXPECT_FALSE(CL::Marker().IsPairedEvent());
    EXPECT_TRUE(CL::Fermata().IsPairedEvent());
    EXPECT_EQ(CL::Fermata(480, 1920).GetLengthTicks(), 1440u);
    // The end is 0 and the start 960, so a plain unsigned end minus start would wrap to a huge
    // number; without an end the length is 0.
    EXPECT_EQ(CL::Marker(960, "Letter A").GetLengthTicks(), 0u);
    EXPECT_EQ(CL::Caesura(13440).GetLengthTicks(), 0u);

    const CL::TempoScale tempo(0, 1, 0.9f);
    // The text is the short form, not the longer decimal expansion of the nearest float to 0.9.
    EXPECT_EQ(tempo.value(), "0.9");
    EXPECT_FLOAT_EQ(tempo.float_value(), 0.9f);
    struct ScaleRow {
        float scale;
        bool within;
    } scales[] = {{0.3f, false}, {0.5f, true}, {1.0f, true}, {2.0f, true}, {3.0f, false}};
    for (const auto& row : scales)
        EXPECT_EQ(CL::TempoScale(0, 1, row.scale).ValueWithinRange(), row.within) << row.scale;

    // value × 24 / 32nd notes per quarter note.
    EXPECT_EQ(CL::Click(0, 1, 4).ClocksPerClick(8), 12);
    EXPECT_EQ(CL::Click(0, 1, 8).ClocksPerClick(8), 24);
    EXPECT_EQ(CL::Click(0, 1, 3).ClocksPerClick(8), 9);
    // Zero 32nd notes per quarter note must give 0 instead of a division by zero.
    EXPECT_EQ(CL::Click(0, 1, 4).ClocksPerClick(0), 0);

    CL::Vamp vamp(1, 2, 0);
    vamp.SetStart(10);
    vamp.SetEnd(20);
    std::ostringstream line;
    vamp.WriteString(line);
    EXPECT_EQ(line.str(), "Vamp 10-20 count=0\n");
}

TEST(EditNameByVellEventCode, NamesEveryKindAndNothingElse)
{
    const std::map<unsigned char, std::string> expected = {
        {'@', "Vamp"},  {'A', "Repeat"},  {'B', "Cut"},     {'C', "Transpose"}, {'D', "Tempo"},       {'E', "Marker"},
        {'L', "Click"}, {'M', "Fermata"}, {'N', "Caesura"}, {'Q', "Sfx"},       {'R', "Ambient Sfx"}, {'S', "OSC"}};
    EXPECT_EQ(codes::editNameByVellEventCode, expected);
    EXPECT_EQ(codes::EditName('A'), "Repeat");
    EXPECT_EQ(codes::EditName('Z'), "");
    // Checked after the lookup of 'Z': a lookup that inserted unknown codes would have grown the
    // map.
    EXPECT_EQ(codes::editNameByVellEventCode.size(), expected.size());

    std::ostringstream line;
    cmn::VellEvent('Z', 5, 0).WriteString(line);
    EXPECT_EQ(line.str(), "code Z 5 end=0 value=\"\"\n");
}

} // namespace
