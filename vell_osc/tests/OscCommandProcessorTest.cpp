/*
 * Feeds datagrams through ReadOscMessage into an OscCommandProcessor and compares the calls that
 * reach its sink, written as text. Most of the checking is one table: a datagram, built from text
 * or byte by byte, against the expected calls. Dispatched makes a new processor and log for each
 * row, so nothing carries over from one row to the next. Further tests cover a sink that throws, a
 * processor without a sink, and the helpers for addresses, names and decibels.
 */
#include "OscBytes.h"
#include "RecordingSink.h"

#include "vell_osc/OscCommandProcessor.h"
#include "vell_osc/ReadOscMessage.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <stdexcept>
#include <string>

using namespace osc_test;

namespace {

// The encoder chooses the argument types: -6 arrives as int32, -6.9 as float32 and a plain word as
// a string. Rows that need another type, or a value that text cannot express, use Message instead.
Bytes Text(const char* text)
{
    return FromPacket(vell::osc::EncodeOscText(QString::fromUtf8(text)));
}

// The sink's calls for one datagram, MessageReceived left out.
std::string Dispatched(const Bytes& datagram)
{
    // The processor takes ownership of the sink, so the log is shared to stay readable from here.
    auto log = std::make_shared<CallLog>();
    vell::osc::OscCommandProcessor processor(std::make_unique<RecordingSink>(log));
    std::size_t consumed = 0;
    processor.Process(vell::osc::ReadOscMessage(datagram.data(), datagram.size(), consumed));
    // EXPECT_FALSE records the failure but does not stop, and front() on an empty log would be
    // undefined; hence the return below.
    EXPECT_FALSE(log->empty());
    if (log->empty())
        return "no MessageReceived";
    // Checked once here and then removed, so the rows list only what follows it. It is expected
    // for refused messages too.
    EXPECT_EQ(log->front(), "MessageReceived()") << "first, for every message";
    log->erase(log->begin());
    return Joined(*log);
}

// The recorded form of a refusal: the sink's ReportError with its two arguments, separated by a
// comma as in every recorded call.
std::string Failed(const std::string& detail)
{
    return "ReportError(Unable to process OSC command," + detail + ")";
}

// Throws from Play alone; the other operations keep the behaviour of the base class, so the
// exception comes from the command and not from MessageReceived, which precedes it.
class ThrowingSink : public vell::osc::OscProcInterface {
public:
    void Play(const std::string&, const std::string&) override { throw std::runtime_error("boom"); }
};

// These go into datagrams as raw float32 words, because the encoder turns the words inf and nan
// into strings.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInfinity = std::numeric_limits<float>::infinity();

} // namespace

TEST(OscCommandProcessor, EachAddressCallsItsOperationWithCheckedArguments)
{
    const std::string notFinite = Failed("OSC argument is not a finite number.");
    const std::string outOfRange = Failed("OSC level must be from -200 to 200 dB.");
    const std::string prefix = Failed("OSC commands to VELL software must start with /vell/");
    // Levels become linear factors by 10^(dB/20). fadeto cuts -6.9 to the whole -6 and gives
    // 0.501, while volume keeps the fraction and gives 0.452. The range includes its ends: -200 dB
    // passes and prints as 0.000, 201 is refused. 3e9 must be refused before any conversion to
    // int, which could not hold it. The time of an sfx fadeto reaches the sink multiplied by 1000
    // (1.5 gives 1500.000), that of a plain fadeto unchanged.
    const struct {
        // Names the row in a failure, since the datagram itself would print as bare bytes.
        const char* what;
        Bytes datagram;
        // Calls are joined by "; ". An empty string means that MessageReceived was the only call:
        // the message was dropped without an error.
        std::string calls;
    } rows[] = {
        {"play", Text("/vell/play"), "Play(,)"},
        {"fadeout, string", Text("/vell/fadeout soon"), "FadeOut(,,0.250)"},
        {"fadeout, int32", Text("/vell/fadeout 3"), "FadeOut(,,3.000)"},
        {"fadeout, infinite", Message("/vell/fadeout", "f", Float(kInfinity)), notFinite},
        {"fadeto", Text("/vell/fadeto -6 2"), "FadeTo(,,2.000,0.501,false)"},
        {"fadeto, whole decibels", Text("/vell/fadeto -6.9 2"), "FadeTo(,,2.000,0.501,false)"},
        {"fadeto, one argument", Text("/vell/fadeto -6"), "FadeTo(,,0.250,0.500,false)"},
        {"fadeto, three arguments", Text("/vell/fadeto -6 2 3"), "FadeTo(,,0.250,0.500,false)"},
        {"fadeto, string level", Text("/vell/fadeto loud 2"), Failed("Parameter does not convert to float32.")},
        {"fadeto, string time", Text("/vell/fadeto -6 soon"), Failed("Parameter does not convert to float32.")},
        {"fadeto, NaN level", Message("/vell/fadeto", "ff", Float(kNaN) + Float(2)), notFinite},
        {"fadeto, infinite time", Message("/vell/fadeto", "ff", Float(-6) + Float(kInfinity)), notFinite},
        {"fadeto, level beyond int", Message("/vell/fadeto", "ff", Float(3e9f) + Float(2)), outOfRange},
        {"playheadfwd, float32", Text("/vell/playheadfwd 960.0"), "PlayheadForward(,,1920)"},
        {"playheadfwd, int32", Text("/vell/playheadfwd 960"), "PlayheadForward(,,960)"},
        {"playheadback", Text("/vell/playheadback 960"), "PlayheadBack(,,960)"},
        {"volume", Text("/vell/volume -20"), "SetVolume(0.100)"},
        {"volume, exact decibels", Text("/vell/volume -6.9"), "SetVolume(0.452)"},
        {"volume, none", Text("/vell/volume"), "SetVolume(1.000)"},
        {"volume, NaN", Message("/vell/volume", "f", Float(kNaN)), notFinite},
        {"volume, 1000 dB", Text("/vell/volume 1000"), outOfRange},
        {"volume, -200 dB", Text("/vell/volume -200"), "SetVolume(0.000)"},
        {"volumeup", Text("/vell/volumeup 6"), "ChangeVolume(,,6.000)"},
        {"volumeup, 201 dB", Text("/vell/volumeup 201"), outOfRange},
        {"volumedown, none", Text("/vell/volumedown"), "ChangeVolume(,,-1.000)"},
        {"volumedown, two", Text("/vell/volumedown 3 4"), "ChangeVolume(,,-1.000)"},
        {"stop", Text("/vell/stop"), "Stop(,); StopAllSfx()"},
        {"stop in a show", Text("/vell/show/a/stop"), "Stop(a,); StopAllSfx()"},
        {"sfx stop all", Text("/vell/sfx/*/stop"), "StopAllSfx()"},
        {"sfx stop one", Text("/vell/sfx/rain/stop"), "StopSfx(,rain)"},
        {"sfx play", Text("/vell/song/3/sfx/rain/play"), "PlaySfx(,rain)"},
        {"sfx play with an argument", Text("/vell/sfx/rain/play 1"), ""},
        {"sfx fadeto, one argument", Text("/vell/sfx/rain/fadeto -6"), ""},
        {"sfx fadeto", Text("/vell/show/a/sfx/rain/fadeto -6 1.5"), "FadeSfxTo(a,rain,0.501,1500.000)"},
        {"sfx fadeto, NaN time", Message("/vell/sfx/rain/fadeto", "if", Int(-6) + Float(kNaN)), notFinite},
        {"event go", Text("/vell/event/E7/go"), "AdvanceEvent(,,E7)"},
        {"event advance", Text("/vell/show/s/song/3/event/E7/advance 1"), "AdvanceEvent(s,3,E7)"},
        {"event next", Text("/vell/event/4/next"), Failed("Unknown command for OSC event command.")},
        {"unknown part", Text("/vell/foo/play"), Failed("Unknown OSC command part: foo")},
        {"too short", Text("/vell"), Failed("OSC command is too short for processing.")},
        {"prefix", Text("/vel/play"), prefix},
        {"prefix in capitals", Text("/VELL/play"), prefix},
        {"keyword without command", Text("/vell/show/x"), ""},
        {"prefix alone", Text("/vell/"), ""},
        {"unknown word", Text("/vell/rewind"), ""},
        {"show and song", Text("/vell/show/a/song/12/nextbar"), "NextBar(a,12)"},
        {"the last value wins", Text("/vell/song/1/song/2/play"), "Play(,2)"},
        {"go", Text("/vell/go"), "Advance(,)"},
        {"advance", Text("/vell/advance"), "Advance(,)"},
        {"pause", Text("/vell/pause"), "Pause(,)"},
        {"nextsong", Text("/vell/nextsong"), "NextSong(,)"},
        {"prevsong", Text("/vell/prevsong"), "PrevSong(,)"},
        {"nextmarker", Text("/vell/nextmarker"), "NextMarker(,)"},
        {"prevmarker", Text("/vell/prevmarker"), "PrevMarker(,)"},
        {"prevbar", Text("/vell/prevbar"), "PrevBar(,)"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Dispatched(row.datagram), row.calls) << row.what;
}

// An exception from the sink must not leave Process; its text ends up on standard error instead.
TEST(OscCommandProcessor, AFailingSinkIsReportedOnStandardError)
{
    vell::osc::OscCommandProcessor processor(std::make_unique<ThrowingSink>());
    const Bytes datagram = Text("/vell/play");
    std::size_t consumed = 0;
    testing::internal::CaptureStderr();
    processor.Process(vell::osc::ReadOscMessage(datagram.data(), datagram.size(), consumed));
    // The text ends in two newlines, and the comparison covers both.
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unable to process OSC command: boom\n\n");

    // Without a sink there is nobody to call or report to: the message is dropped and nothing is
    // written.
    vell::osc::OscCommandProcessor empty(nullptr);
    testing::internal::CaptureStderr();
    empty.Process(vell::osc::ReadOscMessage(datagram.data(), datagram.size(), consumed));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(OscCommandProcessor, AddressesAndNames)
{
    // The part before the leading slash and the one between two slashes stay as empty strings,
    // while the one after a trailing slash is left out.
    EXPECT_EQ(vell::osc::SplitOscAddress("/vell//play/"), (std::vector<std::string>{"", "vell", "", "play"}));
    // Letters become lower case, and the space and the # each become an underscore, which makes
    // two in a row.
    EXPECT_EQ(vell::osc::SanitizeOscName("My Show #2"), "my_show__2");
    EXPECT_EQ(vell::osc::SanitizeOscName("a-b_c.9"), "a-b_c.9");
    // The replacement works on bytes: the two UTF-8 bytes of one letter give two underscores.
    EXPECT_EQ(vell::osc::SanitizeOscName("\xC3\x9C"), "__");
    EXPECT_EQ(vell::osc::SanitizeOscName("*,/?[]{}"), "________");
    EXPECT_DOUBLE_EQ(vell::osc::OscCommandProcessor::DbToLinear(0), 1.0);
    // 10^(-6/20) is about 0.5012, so the tolerance tells it from neither 0.501 nor 0.5012 but well
    // from 0.5.
    EXPECT_NEAR(vell::osc::OscCommandProcessor::DbToLinear(-6), 0.501, 0.001);
}
