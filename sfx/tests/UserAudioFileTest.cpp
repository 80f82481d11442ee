/*
 * Checks how UserAudioFile turns an audio file into 16-bit samples, and the helpers that make its
 * source URL and convert decoded buffers. The fixture tests write a file into a temporary folder,
 * construct a UserAudioFile on it and run the event loop through WaitDecoded before they look at
 * the samples. The missing file is the exception: there the constructor throws and no event loop
 * is needed. The last two tests call the static helpers directly, without files.
 */
#include "EncodeOggVorbis.h"
#include "FileWaits.h"
#include "Int16Samples.h"
#include "Signals.h"
#include "WriteWav.h"
#include "sfx/CustomAudioException.h"
#include "sfx/UserAudioFile.h"
#include "vell_core/WriteFileAtomically.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>

namespace {

using vell::audio::UserAudioFile;

class UserAudioFileTest : public testing::Test {
protected:
    std::string In(const std::string& name) const { return folder_.filePath(QString::fromStdString(name)).toStdString(); }

    // GoogleTest builds a new fixture for each test, so each gets its own empty folder, which is
    // deleted with the fixture.
    QTemporaryDir folder_;
};

TEST_F(UserAudioFileTest, AWavFileDecodesWholeFromAnAbsoluteOrRelativePath)
{
    sfx_catalogue::WriteWav(In("tone.wav"), sfx_catalogue::Sine(66150, 2, 44100, 440, 8000, 0), 2, 44100);
    const QString working = QDir::currentPath();
    // The bare name in the second round resolves against the current folder. That setting belongs
    // to the whole process, so the old one is put back after the loop.
    QDir::setCurrent(folder_.path());
    for (const std::string& path : {In("tone.wav"), std::string("tone.wav")}) {
        SCOPED_TRACE(path);
        UserAudioFile file(path);
        int ready = 0;
        QObject::connect(&file, &UserAudioFile::isReady, [&ready] { ++ready; });
        // Before the event loop has run there are no samples: begin equals end, and the sample
        // width is still 0.
        EXPECT_EQ(file.Read().first, file.Read().second);
        EXPECT_EQ(file.BitsPerSample(), 0);
        ASSERT_TRUE(sfx_test::WaitDecoded(file));
        EXPECT_EQ(ready, 1);
        // 66150 frames of 2 channels at 2 bytes a sample make 264600 bytes; at 44100 frames a
        // second they last 1.5 s.
        EXPECT_EQ(file.Read().second - file.Read().first, 264600);
        EXPECT_FLOAT_EQ(file.Duration(), 1.5f);
        EXPECT_EQ(file.BitsPerSample(), 16);
        EXPECT_EQ(file.Format().sampleFormat(), QAudioFormat::Int16);
    }
    QDir::setCurrent(working);
}

TEST_F(UserAudioFileTest, AnOggFileDecodedAsFloatBecomes16Bit)
{
    const std::vector<int16_t> source = sfx_catalogue::Sine(44100, 2, 44100, 440, 16000, 441);
    const std::vector<uint8_t> ogg = sfx_catalogue::EncodeOggVorbis(source, 2, 44100);
    vell::WriteFileAtomically(In("tone.ogg"), std::string(ogg.begin(), ogg.end()));
    UserAudioFile file(In("tone.ogg"));
    ASSERT_TRUE(sfx_test::WaitDecoded(file));
    const auto [begin, end] = file.Read();
    const size_t count = static_cast<size_t>(end - begin) / 2;
    // The decoded length may be off by 1%, 882 of 88200 samples, so the loop below stops at the
    // shorter of the two.
    ASSERT_NEAR(double(count), double(source.size()), 0.01 * source.size());
    std::vector<int16_t> decoded(count);
    std::memcpy(decoded.data(), begin, count * 2);
    int worst = 0;
    for (size_t i = 0; i < std::min(count, source.size()); ++i)
        worst = std::max(worst, std::abs(int(decoded[i]) - int(source[i])));
    // Vorbis is lossy: a sample may differ by 2% of full scale, which is 655 steps.
    EXPECT_LE(worst, 0.02 * 32767);
    EXPECT_EQ(file.BitsPerSample(), 16);
}

TEST_F(UserAudioFileTest, ABrokenFileIsReportedThroughTheEventLoop)
{
    std::string noise(20000, '\0');
    // A fixed seed gives the same bytes on every run.
    std::mt19937 random(7);
    for (char& byte : noise)
        byte = static_cast<char>(random());
    vell::WriteFileAtomically(In("noise.wav"), noise);
    UserAudioFile file(In("noise.wav"));
    QStringList reports;
    int ready = 0;
    // Each report appends two strings, so comparing the whole list also proves that there was
    // exactly one report.
    QObject::connect(&file, &UserAudioFile::decodingFailed,
                     [&reports](const QString& priority, const QString& message) { reports << priority << message; });
    QObject::connect(&file, &UserAudioFile::isReady, [&ready] { ++ready; });
    // The wait also succeeds when decoding fails; only the signals and the empty range tell the
    // two outcomes apart.
    ASSERT_TRUE(sfx_test::WaitDecoded(file));
    // One more pass delivers what is still queued, so a second report or a late isReady would show
    // up below.
    QCoreApplication::processEvents();
    EXPECT_EQ(reports, (QStringList{"warning", "Error decoding audio file: 2"}));
    EXPECT_EQ(ready, 0);
    EXPECT_EQ(file.Read().first, file.Read().second);
}

TEST_F(UserAudioFileTest, AMissingFileThrowsBeforeDecoding)
{
    // The number in the text separates the cases: 1 for a file that is not there, 2 above for
    // content that cannot be decoded.
    try {
        UserAudioFile file(In("missing.wav"));
        FAIL() << "no exception";
    } catch (const vell::sfx::CustomAudioException& e) {
        EXPECT_EQ(e.Priority(), "warning");
        EXPECT_STREQ(e.what(), "Error decoding audio file: 1");
        EXPECT_EQ(e.Message(), "Error decoding audio file: 1");
    }
}

TEST(UserAudioFileSource, TextWithASchemeIsKeptAndAPathMadeAbsolute)
{
    // In a URL %20 stands for a space and is decoded; a plain path, as in the next check, has its
    // space taken literally.
    EXPECT_EQ(UserAudioFile::SourceUrl("file:///x/a%20b.wav").toLocalFile(), "/x/a b.wav");
    EXPECT_EQ(UserAudioFile::SourceUrl("/x/a b.wav"), QUrl::fromLocalFile("/x/a b.wav"));
    EXPECT_EQ(UserAudioFile::SourceUrl("a.wav"), QUrl::fromLocalFile(QDir::current().absoluteFilePath("a.wav")));
}

TEST(Int16Samples, EachSampleFormatHasItsRule)
{
    struct Row {
        const char* name;
        QAudioFormat::SampleFormat format;
        QByteArray bytes;
        std::vector<int16_t> expected;
    };
    auto bytesOf = [](const auto& values) {
        // QByteArray copies the bytes, so the temporary vectors in the table need not outlive the
        // call.
        return QByteArray(reinterpret_cast<const char*>(values.data()), qsizetype(values.size() * sizeof(values[0])));
    };
    // Unsigned 8-bit is centred on 128 and scaled by 256: 255 gives 127 * 256 = 32512. Signed
    // 32-bit keeps its upper 16 bits, so -1 stays -1 rather than becoming 0. Float is limited to
    // 1.0 and scaled by 32767, then rounded: 1.5 gives 32767, and 0.5 gives 16383.5, so 16384.
    const Row rows[] = {
        {"unsigned 8", QAudioFormat::UInt8, bytesOf(std::vector<uint8_t>{0, 128, 255}), {-32768, 0, 32512}},
        {"signed 16", QAudioFormat::Int16, bytesOf(std::vector<int16_t>{-5, 7, 32767}), {-5, 7, 32767}},
        {"signed 32", QAudioFormat::Int32, bytesOf(std::vector<int32_t>{0x7FFFFFFF, -1, 0x10000}), {32767, -1, 1}},
        {"float", QAudioFormat::Float, bytesOf(std::vector<float>{1.5f, -1.0f, 0.5f, -0.5f}),
         {32767, -32767, 16384, -16384}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        QAudioFormat format;
        format.setSampleFormat(row.format);
        format.setChannelCount(1);
        format.setSampleRate(8000);
        // The two bytes already present show that samples are appended: three of them make 2 + 6 =
        // 8 bytes.
        QByteArray out("ab");
        ASSERT_TRUE(vell::audio::AppendAsInt16(QAudioBuffer(row.bytes, format), out));
        std::vector<int16_t> samples(row.expected.size());
        ASSERT_EQ(out.size(), qsizetype(2 + samples.size() * 2));
        std::memcpy(samples.data(), out.constData() + 2, samples.size() * 2);
        EXPECT_EQ(samples, row.expected);
    }
}

} // namespace
