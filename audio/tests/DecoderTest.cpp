/*
 * Checks Ogg Vorbis decoding from file to PCM, and the helpers under it, against oggdec's output
 * and against numbers worked out by hand. The EncodedSine fixture makes a song with oggenc in a
 * temporary folder; its tests damage, cut, relabel or chain encoded bytes and load them back
 * through CreateAudioSampleContent. Other tests call the helpers for read results, size estimates,
 * declared lengths and packet counts directly. Console messages are compared too, so a capture has
 * to begin before the call that prints. oggenc, oggdec and the freedesktop sounds must be
 * installed on the machine.
 */
#include "AudioTestFiles.h"
#include "OggStreamLength.h"
#include "PcmEstimate.h"
#include "Signals.h"
#include "VorbisReadResult.h"
#include "WriteWav.h"

#include "vell_audio/AudioSampleContentError.h"
#include "vell_audio/CreateAudioSampleContent.h"
#include "vell_audio/OggVorbisDecodeError.h"
#include "vell_audio/OggVorbisDecoder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vorbis/codec.h>

#include <limits>
#include <memory>

using testing::MatchesRegex;
using vell_audio::AudioSampleContent;
using vell_audio::CreateAudioSampleContent;
using vell_audio::OggVorbisDecodeError;

namespace {

// The closing slash matters: file names are appended to this as they are.
const std::string kSounds = "/usr/share/sounds/freedesktop/stereo/";

// Every frame of a content, as Read hands them out.
std::vector<uint8_t> AllBytes(const AudioSampleContent& content)
{
    // The cast comes before the product, so the byte count is computed in size_t and not in the
    // narrower type of the sample count.
    std::vector<uint8_t> bytes(static_cast<size_t>(content.GetSampleCount()) * content.GetBytesPerSample());
    int64_t frames = content.GetSampleCount();
    // Read takes the wanted frames through the pointer and returns bytes. This is an EXPECT
    // because a fatal ASSERT cannot be used in a function that returns a value.
    EXPECT_EQ(content.Read(0, &frames, bytes.data()), bytes.size());
    return bytes;
}

// A generated stereo sine with noise, four seconds long, encoded by oggenc at
// test time; the noise makes enough Ogg pages to lose one.
class EncodedSine : public testing::Test {
protected:
    // The order is fixed: the WAV has to be on disk before oggenc runs, and oggenc has to finish
    // before its output is read into bytes_.
    void SetUp() override
    {
        std::vector<int16_t> samples = sfx_catalogue::Sine(44100 * 4, 2, 44100, 440, 12000, 0);
        uint32_t seed = 1;
        for (int16_t& sample : samples) {
            // A linear congruential step that wraps modulo 2^32, which unsigned arithmetic
            // defines. The fixed seed gives the same noise in each run.
            seed = seed * 1664525u + 1013904223u;
            // The upper 16 bits, read as a signed number and divided by 8, give noise from -4096
            // to 4095. A sample within 28671 of zero can take that without leaving the 16-bit
            // range.
            sample = static_cast<int16_t>(sample + static_cast<int16_t>(seed >> 16) / 8);
        }
        sfx_catalogue::WriteWav(folder_ + "/sine.wav", samples, 2, 44100);
        audio_test::Run("oggenc -Q -o " + ogg_ + " " + folder_ + "/sine.wav");
        bytes_ = audio_test::ReadBytes(ogg_);
    }

    // The bytes of samples encoded by oggenc, with its options.
    std::vector<uint8_t> Encode(const std::string& name, const std::vector<int16_t>& samples, uint32_t rate,
                                uint16_t channels, const std::string& options = "")
    {
        // The name decides both file names in the fixture's folder, so two encodings within one
        // test need different names or the second replaces the first.
        const std::string wav = folder_ + "/" + name + ".wav";
        sfx_catalogue::WriteWav(wav, samples, channels, rate);
        audio_test::Run("oggenc -Q " + options + " -o " + folder_ + "/" + name + ".ogg " + wav);
        return audio_test::ReadBytes(folder_ + "/" + name + ".ogg");
    }

    // Goes through a real file, since the content is created from a path and the error texts quote
    // that path. The caller owns the content; an AudioSampleContentError passes through to the
    // test.
    std::unique_ptr<AudioSampleContent> Load(const std::vector<uint8_t>& bytes, const std::string& name)
    {
        const std::string path = folder_ + "/" + name;
        audio_test::WriteBytes(path, bytes);
        return std::unique_ptr<AudioSampleContent>(CreateAudioSampleContent(path));
    }

    std::string folder_ = audio_test::MakeTempFolder();
    // Built from folder_, so it must stay declared after it: members are initialised in the order
    // of their declaration.
    std::string ogg_ = folder_ + "/sine.ogg";
    std::vector<uint8_t> bytes_;
};

} // namespace

TEST(OggVorbisDecoding, RealFilesDecodeByteForByteAsTheReferenceDecoder)
{
    const struct {
        const char* file;
        uint32_t frames;
        uint16_t channels;
        uint32_t rate;
    } cases[] = {
        {"complete.oga", 48022, 2, 44100},
        {"alarm-clock-elapsed.oga", 294128, 2, 48000},
        {"audio-test-signal.oga", 67579, 1, 48000},
    };
    const std::string folder = audio_test::MakeTempFolder();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string raw = folder + "/" + c.file + ".raw";
        // -R writes bare PCM without a WAV header, so the file can be compared with the content
        // from its first byte.
        audio_test::Run("oggdec -Q -R -o " + raw + " " + kSounds + c.file);
        const std::vector<uint8_t> expected = audio_test::ReadBytes(raw);

        const std::unique_ptr<AudioSampleContent> content(CreateAudioSampleContent(kSounds + c.file));
        EXPECT_EQ(content->GetSampleCount(), c.frames);
        // Two bytes for each channel's sample: 48022 stereo frames are 192088 bytes, and 192088 /
        // 4 is 48022 again.
        EXPECT_EQ(content->GetSampleCount(), expected.size() / (2u * c.channels));
        EXPECT_EQ(content->GetChannelCount(), c.channels);
        EXPECT_EQ(content->GetSampleRateHz(), c.rate);
        EXPECT_EQ(content->GetBitsPerChannel(), 16);
        EXPECT_EQ(content->GetBytesPerSample(), 2 * c.channels);
        EXPECT_TRUE(AllBytes(*content) == expected);
    }
}

TEST(OggVorbisDecoding, ANonOggBufferFailsToOpenWithOneErrorLine)
{
    // One repeated byte holds no OggS page mark, so there is no stream to find. The -132 expected
    // below is libvorbis's OV_ENOTVORBIS.
    const std::vector<uint8_t> junk(4096, 0x5A);
    testing::internal::CaptureStdout();
    try {
        vell_audio::OggVorbisDecoder decoder(junk.data(), static_cast<int64_t>(junk.size()));
        ADD_FAILURE() << "opened junk";
    } catch (const OggVorbisDecodeError& e) {
        // MatchesRegex has to match the whole text. The source line number is left open so that
        // edits to the decoder do not break the test.
        EXPECT_THAT(e.what(), MatchesRegex("OggVorbisDecoder\\.cpp line [0-9]+: Error -132 opening Ogg Vorbis stream\\."));
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string("[ERROR] ") + e.what() + "\n");
    }
}

TEST(OggVorbisDecoding, AMissingFileIsAContentError)
{
    const std::string path = audio_test::MakeTempFolder() + "/missing.ogg";
    try {
        // Deletes the content in case the load succeeds after all; the failure on the next line is
        // then reported without a leak.
        delete CreateAudioSampleContent(path);
        ADD_FAILURE() << "loaded a missing file";
    } catch (const vell_audio::AudioSampleContentError& e) {
        EXPECT_EQ(std::string(e.what()), "Error opening audio file " + path + ".");
    }
}

TEST_F(EncodedSine, DecodesWholeAndSurvivesALostPageAndACut)
{
    const std::unique_ptr<AudioSampleContent> whole = Load(bytes_, "whole.ogg");
    EXPECT_EQ(whole->GetSampleCount(), 44100u * 4);

    std::vector<std::vector<uint8_t>> pages = audio_test::SplitOggPages(bytes_);
    // With seven pages or more the erased one has index 3 or higher, away from the headers at the
    // front and from the last page, which carries the length.
    ASSERT_GT(pages.size(), 6u);
    pages.erase(pages.begin() + static_cast<std::ptrdiff_t>(pages.size() / 2));
    std::vector<uint8_t> holed;
    for (const auto& page : pages)
        holed.insert(holed.end(), page.begin(), page.end());
    // Removing a page leaves a gap in the page numbering, which libvorbis reports as OV_HOLE. The
    // comparison is exact, so the warning has to appear once and nothing else with it.
    testing::internal::CaptureStdout();
    const std::unique_ptr<AudioSampleContent> decoded = Load(holed, "holed.ogg");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "[WARN] Interruption in Vorbis data (OV_HOLE).\n");
    // Decoded to its end: everything but the lost page's audio, which ends the same way.
    EXPECT_LT(decoded->GetSampleCount(), whole->GetSampleCount());
    // Losing one page may cost less than a quarter of the song; a decoder that gave up at the gap
    // in the middle would fall below this.
    EXPECT_GT(decoded->GetSampleCount(), whole->GetSampleCount() * 3 / 4);
    const std::vector<uint8_t> wholeBytes = AllBytes(*whole);
    const std::vector<uint8_t> decodedBytes = AllBytes(*decoded);
    // Compared from the end backwards, because the gap shifts the position of what follows it.
    // 4096 bytes are the last 1024 stereo frames.
    EXPECT_TRUE(std::equal(decodedBytes.end() - 4096, decodedBytes.end(), wholeBytes.end() - 4096));

    // Half the bytes will as a rule end inside a page. What comes before the cut must still
    // decode, and the limits below are loose because the bitrate varies along the song.
    const std::vector<uint8_t> half(bytes_.begin(), bytes_.begin() + static_cast<std::ptrdiff_t>(bytes_.size() / 2));
    const std::unique_ptr<AudioSampleContent> cut = Load(half, "cut.ogg");
    EXPECT_GT(cut->GetSampleCount(), whole->GetSampleCount() / 4);
    EXPECT_LT(cut->GetSampleCount(), whole->GetSampleCount());
    const std::vector<uint8_t> cutBytes = AllBytes(*cut);
    // The cut song has to be an exact beginning of the whole one: no garbage or padding may follow
    // its last decoded frame.
    EXPECT_TRUE(std::equal(cutBytes.begin(), cutBytes.end(), wholeBytes.begin()));
}

// Puts the parts one after another in the given order. Pages joined this way form a stream again,
// and whole Ogg files joined this way form a chained stream of several links.
std::vector<uint8_t> Joined(const std::vector<std::vector<uint8_t>>& parts)
{
    std::vector<uint8_t> joined;
    for (const auto& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

TEST_F(EncodedSine, HostileLengthsAndChainsDecodeRightOrAreRefusedNamingTheFile)
{
    // The granule position of a Vorbis page counts PCM frames, so the last page's declares the
    // length. Each call splits bytes_ anew, leaving the fixture's copy unchanged. With 4 bytes a
    // frame, 1 << 29 frames come to 2147483648 bytes, the 2 GiB of the second row.
    const auto withLastGranule = [&](uint64_t granule) {
        std::vector<std::vector<uint8_t>> pages = audio_test::SplitOggPages(bytes_);
        audio_test::SetOggGranule(pages.back(), granule);
        return Joined(pages);
    };
    // The mono link differs from the fixture's song in channels and rate, while the stereo one
    // matches it in both. Only the second kind of chain can become one content with a single
    // format.
    const std::vector<uint8_t> mono48k = Encode("mono48k", sfx_catalogue::Sine(48000, 1, 48000, 660, 9000, 0), 48000, 1);
    const std::vector<uint8_t> stereo = Encode("stereo", sfx_catalogue::Sine(22050, 2, 44100, 330, 9000, 0), 44100, 2);
    const struct {
        const char* name;
        std::vector<uint8_t> bytes;
        std::string error; // a pattern after the file's path; empty: decodes as the reference decoder does
    } rows[] = {
        // A length whose byte count overflows 64 bits, and a tamer one that would reserve 2 GiB.
        {"overflow.ogg", withLastGranule(0x7FFFFFFFFFFFFFFF),
         "the stream declares 9223372036854775807 frames, more than its [0-9]+ bytes can hold \\(at most [0-9]+\\)"},
        {"two-gib.ogg", withLastGranule(uint64_t{1} << 29),
         "the stream declares 536870912 frames, more than its [0-9]+ bytes can hold \\(at most [0-9]+\\)"},
        {"mixed-chain.ogg", Joined({bytes_, mono48k}),
         "the stream changes from 2 channels at 44100 Hz to 1 channel at 48000 Hz at frame 176400 \\(4\\.000 s\\)"},
        {"same-chain.ogg", Joined({bytes_, stereo}), ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string path = folder_ + "/" + row.name;
        testing::internal::CaptureStdout();
        std::unique_ptr<AudioSampleContent> content;
        std::string error;
        try {
            content = Load(row.bytes, row.name);
        } catch (const vell_audio::AudioSampleContentError& e) {
            error = e.what();
        }
        // Checked for refused and decoded rows alike: a refusal speaks through its exception and
        // prints nothing.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        if (!row.error.empty()) {
            // The row gives the reason alone; the path in front of it is what tells a user which
            // file was refused.
            EXPECT_THAT(error, MatchesRegex("Audio file " + path + " cannot be played: " + row.error + "\\."));
            continue;
        }
        // Fatal, because the lines below dereference the content. The caught text is printed to
        // show why there is none.
        ASSERT_TRUE(content) << error;
        // From standard input: the reference decoder writes only the last link of a file it can seek in.
        audio_test::Run("oggdec -Q -R -o " + path + ".raw - < " + path);
        // Both links count: four seconds and half a second, 198450 frames in all.
        EXPECT_EQ(content->GetSampleCount(), 176400u + 22050u);
        EXPECT_TRUE(AllBytes(*content) == audio_test::ReadBytes(path + ".raw"));
    }
}

// Decoded in place up to what the headers let the decoder reserve, and past it: four
// seconds of silence at a high declared bitrate take few bytes, and the last page of the
// short link after them declares only that link's length.
TEST_F(EncodedSine, AStreamLongerThanItsReservationDecodesWhole)
{
    const std::vector<uint8_t> silence =
        Encode("silence", std::vector<int16_t>(44100 * 4 * 2, 0), 44100, 2, "--managed -b 320");
    const std::vector<uint8_t> stereo = Encode("stereo", sfx_catalogue::Sine(22050, 2, 44100, 330, 9000, 0), 44100, 2);
    // Has to be the path that Load builds from the name on the next line, since oggdec reads the
    // file that Load has written.
    const std::string path = folder_ + "/beyond.ogg";
    const std::unique_ptr<AudioSampleContent> content = Load(Joined({silence, stereo}), "beyond.ogg");
    // Through a pipe: the reference decoder writes every link of a stream it cannot seek in.
    audio_test::Run("cat " + path + " | oggdec -Q -R -o " + path + ".raw -");
    // The total covers both links although the last page declares 22050 frames. A decoder that
    // took that number as the end would lose the silence or the sine.
    EXPECT_EQ(content->GetSampleCount(), 176400u + 22050u);
    EXPECT_TRUE(AllBytes(*content) == audio_test::ReadBytes(path + ".raw"));
}

// ApplyVorbisReadResult turns one read result into a decision. A positive result is added to the
// written count and reading goes on, zero ends it, a hole warns and goes on, and the other
// negative values throw.
TEST(OggVorbisDecoding, EachReadResultEndsWarnsFailsOrCounts)
{
    const struct {
        long result;
        bool readOn;
        const char* console;
        const char* error; // a pattern, empty: no error
        uint64_t written;
    } cases[] = {
        {0, false, "", "", 100},
        {-3, true, "[WARN] Interruption in Vorbis data (OV_HOLE).\n", "", 100},
        {-131, false, "", "Corrupt header or invalid Vorbis file handle \\(OV_EINVAL\\)\\.", 100},
        {-137, false, "", "Invalid bit stream reading Vorbis data \\(OV_EBADLINK\\)\\.", 100},
        {-128, false, "", "VorbisReadResult\\.cpp line [0-9]+: Error -128 reading Ogg Vorbis data\\.", 100},
        {4096, true, "", "", 4196},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.result);
        // Starts above zero so that adding can be told from assigning: 4096 bytes read must give
        // 4196. The rows without data must leave it at 100.
        uint64_t written = 100;
        testing::internal::CaptureStdout();
        std::string error;
        // Keeps this value when the call throws, which is why the error rows expect false.
        bool readOn = false;
        try {
            readOn = vell_audio::ApplyVorbisReadResult(c.result, written);
        } catch (const OggVorbisDecodeError& e) {
            error = e.what();
        }
        const std::string console = testing::internal::GetCapturedStdout();
        if (*c.error == '\0') {
            EXPECT_EQ(error, "");
            EXPECT_EQ(console, c.console);
        } else {
            EXPECT_THAT(error, MatchesRegex(c.error));
            // Of the three errors, only -128 is also printed. The other two reach the caller
            // through the exception alone, so their console output has to be empty.
            const bool errorLine = c.result == -128;
            EXPECT_EQ(console, errorLine ? "[ERROR] " + error + "\n" : "");
        }
        EXPECT_EQ(readOn, c.readOn);
        EXPECT_EQ(written, c.written);
    }
}

TEST(OggVorbisDecoding, TheReservationFollowsTheDeclaredBitrate)
{
    // The braces zero the whole vorbis_info, so fields that are not set here cannot carry stray
    // values into the estimate.
    const auto estimate = [](int64_t bytes, long lower, long upper, long nominal) {
        vorbis_info info{};
        info.channels = 2;
        info.rate = 44100;
        info.bitrate_lower = lower;
        info.bitrate_upper = upper;
        info.bitrate_nominal = nominal;
        return vell_audio::EstimatePcmBytes(bytes, info);
    };
    // 1 MB at 128 kbit/s: 62.5 s of stereo 44.1 kHz PCM, 11025000 bytes.
    const int64_t at128 = (88200000 - 88200000 % 32768 + 32768) / 8;
    // Equal lower and upper bitrates win over the nominal one: going by the nominal 64000 would
    // double the estimate.
    EXPECT_EQ(estimate(1000000, 128000, 128000, 64000), at128);
    EXPECT_EQ(estimate(1000000, 96000, 160000, 128000), at128);
    EXPECT_EQ(estimate(1000000, 0, 0, 128000), at128);
    EXPECT_EQ(estimate(1000000, -1, -1, 128000), at128);
    EXPECT_EQ(at128 % 4096, 0);
    EXPECT_GT(at128, 11025000);
    // Longer than 25 minutes no longer wraps a 32-bit count.
    EXPECT_GT(estimate(40000000, -1, -1, 192000), 40000000 / 192000 * 8 * 176400);
    // Without a usable bitrate the estimate is 0, meaning that nothing is known to reserve, rather
    // than a division by zero or a negative size.
    EXPECT_EQ(estimate(1000000, -1, -1, 0), 0);
    EXPECT_EQ(estimate(1000000, -1, -1, -1), 0);
    EXPECT_EQ(estimate(int64_t{1} << 40, -1, -1, 128000), 0); // beyond 4 GiB

    // The bound of what packets can decode to: at most half a long block each; never
    // past the widest frame count, never overflowing.
    EXPECT_EQ(vell_audio::MostPcmFrames(10500, 2048), 10500 * 1024);
    EXPECT_EQ(vell_audio::MostPcmFrames(10500, 8192), 10500 * 4096);
    // The product would overflow 64 bits, so the result stops at the largest 32-bit frame count. A
    // negative packet count gives 0.
    EXPECT_EQ(vell_audio::MostPcmFrames(std::numeric_limits<int64_t>::max(), 8192),
              std::numeric_limits<uint32_t>::max());
    EXPECT_EQ(vell_audio::MostPcmFrames(-5, 2048), 0);
}

TEST(OggVorbisDecoding, AStreamDeclaresItsLengthInItsLastPage)
{
    std::vector<uint8_t> file = audio_test::ReadBytes(kSounds + "complete.oga");
    EXPECT_EQ(vell_audio::DeclaredPcmFrames(file.data(), static_cast<int64_t>(file.size())), 48022);
    // The cut makes the last page incomplete. The answer is then 0, unknown, and not the smaller
    // position of an earlier page.
    file.resize(file.size() - 10); // no whole page at the end
    EXPECT_EQ(vell_audio::DeclaredPcmFrames(file.data(), static_cast<int64_t>(file.size())), 0);
    const std::vector<uint8_t> junk(100000, 0x4F);
    EXPECT_EQ(vell_audio::DeclaredPcmFrames(junk.data(), static_cast<int64_t>(junk.size())), 0);
    // Five bytes are fewer than a page header has, so the search must not look past the buffer's
    // end.
    EXPECT_EQ(vell_audio::DeclaredPcmFrames(junk.data(), 5), 0);
}

TEST(OggVorbisDecoding, PacketsAreCountedPageByPageAcrossJunk)
{
    const std::vector<uint8_t> file = audio_test::ReadBytes(kSounds + "complete.oga");
    const int64_t packets = vell_audio::CountOggPackets(file.data(), static_cast<int64_t>(file.size()));
    // Three header packets, then audio packets of 128 or 1024 frames each.
    EXPECT_GE(packets, 3 + 48022 / 1024);
    // The limits are 49 and 379: 48022 / 1024 is 46 and 48022 / 128 is 375, plus the three headers
    // and one packet more at the top.
    EXPECT_LE(packets, 3 + 48022 / 128 + 1);
    // Junk between pages is skipped; a page cut off ends the count.
    std::vector<std::vector<uint8_t>> pages = audio_test::SplitOggPages(file);
    std::vector<uint8_t> spaced;
    for (const auto& page : pages) {
        // The junk shares three letters with the OggS mark and fails at the fourth, so a search
        // that settles for a partial match would miscount.
        spaced.insert(spaced.end(), {'O', 'g', 'g', 'x', 0, 0});
        spaced.insert(spaced.end(), page.begin(), page.end());
    }
    EXPECT_EQ(vell_audio::CountOggPackets(spaced.data(), static_cast<int64_t>(spaced.size())), packets);
    EXPECT_LT(vell_audio::CountOggPackets(file.data(), static_cast<int64_t>(file.size() / 2)), packets);
    // The byte 0x4F is the letter O that a page mark starts with, so the search gets a first match
    // at each position and still must find no page.
    const std::vector<uint8_t> junk(100000, 0x4F);
    EXPECT_EQ(vell_audio::CountOggPackets(junk.data(), static_cast<int64_t>(junk.size())), 0);
}

TEST(AudioSampleContent, ReadStopsAtTheEndOfTheSong)
{
    std::vector<uint8_t> pcm(4 * 1000);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] = static_cast<uint8_t>(i);
    const AudioSampleContent content("song.ogg", pcm, 16, 2, 44100, 1000);
    // The filler shows whether Read writes beyond the bytes it reports.
    std::vector<uint8_t> dst(4 * 4096, 0xEE);

    int64_t frames = 4096;
    // Starting exactly at the end is a valid request that gives nothing, and the frame count is
    // set to 0 to say so.
    EXPECT_EQ(content.Read(1000, &frames, dst.data()), 0u);
    EXPECT_EQ(frames, 0);

    frames = 4096;
    // From frame 900 of 1000 there are 100 frames left, 400 bytes that start at byte 3600 of the
    // song.
    EXPECT_EQ(content.Read(900, &frames, dst.data()), 400u);
    EXPECT_EQ(frames, 100);
    EXPECT_TRUE(std::equal(dst.begin(), dst.begin() + 400, pcm.begin() + 3600));
    EXPECT_EQ(dst[400], 0xEE);

    frames = 10;
    // A start before the song gives nothing, instead of reading in front of the buffer or being
    // moved to frame 0.
    EXPECT_EQ(content.Read(-5, &frames, dst.data()), 0u);
    EXPECT_EQ(frames, 0);
}
