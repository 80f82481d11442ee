/*
 * Checks the stream that feeds an effect's samples to a sink, and the pan and reverb filters it
 * applies, without any sound device. A FakeFile in memory stands for the decoded effect, Stream
 * opens up the protected readData, and Request builds the settings. The stream tests read in bytes
 * and compare the sizes, samples and progress that come back; the filter tests call apply on
 * buffers directly. The stream is given a plain pointer to its file, so each test declares the
 * file first and lets it outlive the stream.
 */
#include "sfx/SfxAudioStream.h"
#include "sfx/SfxPanFilter.h"
#include "sfx/SfxReverbFilter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using vell::audio::SfxAudioStream;
using vell::audio::sfx::SfxDto;

// Decoded audio held in memory.
class FakeFile : public vell::audio::SfxFileInterface {
public:
    FakeFile(std::vector<int16_t> samples, unsigned channels, double rate)
        : samples_(std::move(samples)), channels_(channels), rate_(rate)
    {
    }
    std::pair<const char*, const char*> Read() const override
    {
        // Sizes are in bytes here, two for each 16-bit sample, so 50 samples give a range of 100
        // bytes.
        const char* begin = reinterpret_cast<const char*>(samples_.data());
        return {begin, begin + samples_.size() * 2};
    }
    float Duration() const override { return float(samples_.size() / channels_ / rate_); }
    unsigned ChannelCount() const override { return channels_; }
    double SampleRate() const override { return rate_; }
    std::string Path() const override { return "fake"; }
    int BitsPerSample() const override { return 16; }

private:
    std::vector<int16_t> samples_;
    unsigned channels_;
    double rate_;
};

// Reads straight from the stream, as a sink does through an unbuffered device.
class Stream : public SfxAudioStream {
public:
    using SfxAudioStream::readData;
    using SfxAudioStream::SfxAudioStream;

    // maxSize counts bytes while out counts samples. out is cut to what was really served and is
    // empty at the end or on an error, whereas the return value still tells 0 from -1.
    qint64 Read(std::vector<int16_t>& out, qint64 maxSize)
    {
        out.assign(static_cast<size_t>(maxSize / 2), 0);
        const qint64 got = readData(reinterpret_cast<char*>(out.data()), maxSize);
        out.resize(got > 0 ? static_cast<size_t>(got / 2) : 0);
        return got;
    }
};

// The default reverb of 0 and pan of 0.5 lie within the filters' thresholds, so such a stream
// serves the file's samples unchanged.
std::shared_ptr<SfxDto> Request(int repeats, float reverb = 0.0f, float pan = 0.5f)
{
    return std::make_shared<SfxDto>(SfxDto::builder().repeats(repeats).reverb(reverb).pan(pan).build());
}

// 25 stereo frames, 100 bytes, counting up from 1.
std::vector<int16_t> Counting(size_t samples)
{
    std::vector<int16_t> values(samples);
    // A value tells its own index, and for the sizes used here none is 0, which leaves 0 to mean a
    // silenced sample.
    for (size_t i = 0; i < samples; ++i)
        values[i] = static_cast<int16_t>(i + 1);
    return values;
}

TEST(SfxAudioStream, ServesEveryPass)
{
    const FakeFile file(Counting(50), 2, 44100);
    struct Row {
        const char* name;
        int repeats;
        // repeats counts the passes after the first: 9 repeats of 100 bytes make 1000 bytes, which
        // fit in one read. The 0 after that is the end of the stream.
        std::vector<qint64> reads; // results of successive 4096-byte reads
    } rows[] = {
        {"once", 0, {100, 0}},
        {"ten passes in one read", 9, {1000, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Stream stream(Request(row.repeats), &file);
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        std::vector<int16_t> out;
        for (qint64 expected : row.reads)
            EXPECT_EQ(stream.Read(out, 4096), expected);
    }

    Stream endless(Request(-1), &file);
    ASSERT_TRUE(endless.open(QIODevice::ReadOnly));
    std::vector<int16_t> out;
    // Each read has to be filled completely, about 41 passes of 100 bytes, so a read may not stop
    // at a pass's end. An endless stream has no total to measure against and reports progress 0.
    for (int i = 0; i < 50; ++i)
        ASSERT_EQ(endless.Read(out, 4096), 4096) << "read " << i;
    EXPECT_EQ(endless.progress(), 0.0);
    EXPECT_GT(endless.bytesAvailable(), 0);
}

TEST(SfxAudioStream, AReadAcrossAPassEndFiltersBothParts)
{
    const FakeFile file(Counting(50), 2, 44100);
    Stream stream(Request(1, 0.0f, 1.0f), &file);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    // 0.8 of a pass is byte 80, which is sample index 40. The first frame served is therefore 41
    // and 42, with 41 silenced by the pan.
    stream.setPosition(0.8);
    std::vector<int16_t> out;
    ASSERT_EQ(stream.Read(out, 60), 60);
    // 20 bytes to the end of the first pass, 40 from the start of the second; pan 1
    // silences channel 0 in both.
    const std::vector<int16_t> expected = {0, 42, 0, 44, 0, 46, 0, 48, 0, 50, 0, 2, 0, 4, 0, 6, 0, 8, 0, 10,
                                           0, 12, 0, 14, 0, 16, 0, 18, 0, 20};
    EXPECT_EQ(out, expected);
}

TEST(SfxAudioStream, ProgressSeekAndDuration)
{
    const FakeFile file(Counting(50), 2, 44100);
    Stream stream(Request(1), &file);
    EXPECT_EQ(stream.progress(), 0.0);
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    std::vector<int16_t> out;
    stream.Read(out, 50);
    // Progress covers all passes: 50 of 2 x 100 bytes is 0.25, and the next 100 bytes carry the
    // stream into the second pass at 150 of 200.
    EXPECT_DOUBLE_EQ(stream.progress(), 0.25);
    stream.Read(out, 100);
    EXPECT_DOUBLE_EQ(stream.progress(), 0.75);

    // A seek stays within the current pass, here the second, which starts at byte 100. Positions
    // are clamped to 0 and 1 and rounded down to a whole frame: 0.5 is byte 50, taken back to 48,
    // so sample 24 and progress 148 / 200. The row before leaves the stream at the very end, and
    // the seek from there still lands in the second pass.
    struct Row {
        double position;
        qint64 firstSample; // index of the sample served next
    } seeks[] = {{-0.3, 0}, {1.7, 50}, {0.5, 24}};
    for (const Row& row : seeks) {
        SCOPED_TRACE(row.position);
        stream.setPosition(row.position);
        EXPECT_DOUBLE_EQ(stream.progress(), (100 + row.firstSample * 2) / 200.0);
    }

    const FakeFile fourByteFrames({1, 2, 3, 4, 5}, 2, 44100);
    Stream small(Request(0), &fourByteFrames);
    ASSERT_TRUE(small.open(QIODevice::ReadOnly));
    // Half of 10 bytes is 5, rounded down to the frame start at 4, hence 0.4.
    small.setPosition(0.5);
    EXPECT_DOUBLE_EQ(small.progress(), 0.4);

    const FakeFile twoSeconds(std::vector<int16_t>(2 * 44100 * 2), 2, 44100);
    // duration covers all passes: 2 repeats of two seconds play for 6. An endless stream answers
    // 0.
    EXPECT_DOUBLE_EQ(Stream(Request(0), &twoSeconds).duration(), 2.0);
    EXPECT_DOUBLE_EQ(Stream(Request(2), &twoSeconds).duration(), 6.0);
    EXPECT_DOUBLE_EQ(Stream(Request(-1), &twoSeconds).duration(), 0.0);
}

TEST(SfxAudioStream, FiltersOnlyBeyondTheirThreshold)
{
    // Samples of 20000: once the delay line is filled, the reverb adds a little.
    const FakeFile file(std::vector<int16_t>(2 * 6000, 20000), 2, 44100);
    struct Row {
        float reverb;
        float pan;
        bool changes;
    } rows[] = {
        {0.001f, 0.5f, false},
        {0.0011f, 0.5f, true},
        {0.0f, 0.5005f, false},
        {0.0f, 0.502f, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "reverb " << row.reverb << " pan " << row.pan);
        Stream stream(Request(1, row.reverb, row.pan), &file);
        ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
        std::vector<int16_t> first, second;
        // The first read takes the whole first pass and fills the delay line. The check then looks
        // at channel 0 of frame 1000 in the second read, well past the reverb's ramp at the start
        // of a call.
        stream.Read(first, 6000 * 4);
        stream.Read(second, 6000 * 4);
        EXPECT_EQ(second[1000 * 2] != 20000, row.changes) << second[1000 * 2];
    }
}

TEST(SfxAudioStream, OpensForReadingOnly)
{
    const FakeFile file(Counting(50), 2, 44100);
    Stream stream(Request(0), &file);
    EXPECT_FALSE(stream.open(QIODevice::ReadWrite));
    EXPECT_FALSE(stream.open(QIODevice::WriteOnly));
    EXPECT_FALSE(stream.isOpen());
    std::vector<int16_t> out;
    // The refused opens leave the stream closed, and reading it then is an error, not an end of
    // data.
    EXPECT_EQ(stream.Read(out, 100), -1);
}

TEST(SfxPanFilter, HardPanSilencesTheOtherSide)
{
    for (const auto& [pan, expected] : {std::pair{1.0f, std::vector<int16_t>{0, 1000, 0, -2000}},
                                        std::pair{0.0f, std::vector<int16_t>{1000, 0, -2000, 0}}}) {
        SCOPED_TRACE(pan);
        std::vector<int16_t> samples = {1000, 1000, -2000, -2000};
        vell::audio::SfxPanFilter(Request(0, 0, pan)).apply(samples.data(), 2, 2);
        EXPECT_EQ(samples, expected);
    }
}

TEST(SfxReverbFilter, TheDelayedSignalRampsAtTheEdgesOfEveryCall)
{
    // After 5512 frames of a steady 10000, silence goes in, so what comes out is the delayed
    // signal alone, at half its level: 5000 with reverb 1.
    vell::audio::SfxReverbFilter filter(Request(0, 1.0f));
    std::vector<int16_t> fill(5512, 10000);
    filter.apply(fill.data(), 5512, 1);
    std::vector<int16_t> silence(1000, 0);
    filter.apply(silence.data(), 1000, 1);
    const double full = 0.5 * 10000 / 32767.0 * 32767.0;
    // The ramp is 441 frames long at both ends of the call. Frame 100 has 100 / 441 of 5000, about
    // 1134; frame 500 is clear of both ramps; frame 999, the last of 1000, is down to 1 / 441,
    // about 11.
    struct Row {
        int frame;
        double share;
    } rows[] = {{0, 0.0}, {100, 100.0 / 441}, {500, 1.0}, {999, 1.0 / 441}};
    for (const Row& row : rows)
        EXPECT_NEAR(silence[row.frame], full * row.share, 1.0) << "frame " << row.frame;
}

TEST(SfxReverbFilter, ALoudSumIsClampedNotWrapped)
{
    vell::audio::SfxReverbFilter filter(Request(0, 1.0f));
    for (int16_t level : {int16_t(30000), int16_t(-30000)}) {
        SCOPED_TRACE(level);
        // The first pass fills the delay line, the second adds it: 30000 + 15000 = 45000 would
        // wrap to -20536, and the changed sign would show it. When the level turns negative the
        // line still holds positive sound, but half of at most 32767 cannot outweigh -30000.
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<int16_t> samples(2 * 5512, level);
            filter.apply(samples.data(), 5512, 2);
            for (int16_t sample : samples)
                ASSERT_EQ(sample > 0, level > 0) << "pass " << pass;
        }
    }
}

} // namespace
