/*
 * Tests the background decoding of scrambled Ogg Vorbis effects into PCM. A file object starts
 * decoding when constructed, and WaitDecoded runs the event loop until it has ended. The tests
 * then compare the bytes, format and duration with the decoder's own output or a table. They also
 * cover failed decoding, which leaves no data but one warning, and destruction while tasks are
 * still running.
 */
#include "FileWaits.h"
#include "sfx/EncryptedVorbisFile.h"
#include "sfx/SfxScrambleKey.h"
#include "vell_audio/OggVorbisDecoder.h"

#include <QThreadPool>

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using vell::audio::EncryptedVorbisFile;

const std::string kEffects = std::string(SFX_DATA_FOLDER) + "/vell_data/sfx/";

// Scrambling is an XOR of every byte with one key byte, so applying the same key again gives back
// the plain Ogg data.
std::vector<uint8_t> Unscrambled(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    for (uint8_t& byte : bytes)
        byte ^= vell::audio::GetSfxScrambleKey();
    return bytes;
}

TEST(EncryptedVorbisFile, ThunderDecodesOnceToTheDecodersPcm)
{
    EncryptedVorbisFile file(kEffects + "effects/thunder.sfx");
    std::atomic<int> ready{0};
    // Without a receiver object the lambda runs in whichever thread emits the signal, hence the
    // atomic counter.
    QObject::connect(&file, &EncryptedVorbisFile::isReady, [&ready] { ++ready; });
    ASSERT_TRUE(sfx_test::WaitDecoded(file));

    const std::vector<uint8_t> ogg = Unscrambled(file.Path());
    vell_audio::OggVorbisDecoder decoder(ogg.data(), static_cast<int64_t>(ogg.size()));
    const std::vector<uint8_t> expected = decoder.Decode();
    const auto [begin, end] = file.Read();
    EXPECT_EQ(std::vector<uint8_t>(begin, end), expected);
    // Two seconds at 44100 frames, each with 2 channels of 2 bytes: 2 * 44100 * 4 = 352800.
    EXPECT_EQ(end - begin, 352800);
    EXPECT_FLOAT_EQ(file.Duration(), 2.0f);
    EXPECT_EQ(file.ChannelCount(), 2u);
    EXPECT_EQ(file.SampleRate(), 44100.0);
    EXPECT_EQ(file.BitsPerSample(), 16);
    EXPECT_EQ(ready.load(), 1);
}

TEST(EncryptedVorbisFile, EveryShippedEffectDecodesToItsShape)
{
    // Sizes are frames times bytes per frame, 4 for 16-bit stereo and 2 for mono. The click has
    // 2400 mono frames, so 4800 bytes, and lasts 4800 / (1 * 48000 * 2) = 0.05 seconds.
    struct Row {
        const char* path;
        long bytes;
        unsigned channels;
        double rate;
    } rows[] = {
        {"effects/beep.sfx", 44100 * 4, 2, 44100.0}, {"effects/thunder.sfx", 2 * 44100 * 4, 2, 44100.0},
        {"effects/click.sfx", 2400 * 2, 1, 48000.0}, {"ambient/rain.sfx", 4 * 44100 * 4, 2, 44100.0},
        {"ambient/room.sfx", 3 * 44100 * 4, 2, 44100.0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EncryptedVorbisFile file(kEffects + row.path);
        ASSERT_TRUE(sfx_test::WaitDecoded(file));
        EXPECT_EQ(file.Read().second - file.Read().first, row.bytes);
        EXPECT_EQ(file.ChannelCount(), row.channels);
        EXPECT_EQ(file.SampleRate(), row.rate);
        EXPECT_FLOAT_EQ(file.Duration(), float(row.bytes) / float(row.channels * row.rate * 2));
    }
}

TEST(EncryptedVorbisFile, AFileThatCannotBeDecodedStaysEmptyAndSaysSo)
{
    struct Row {
        const char* name;
        std::string path;
        uint8_t key;
    } rows[] = {
        {"another key", kEffects + "effects/beep.sfx", 0x21},
        {"missing path", kEffects + "effects/no-such.sfx", vell::audio::GetSfxScrambleKey()},
    };
    const uint8_t shipped = vell::audio::GetSfxScrambleKey();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The capture has to be in place before the file is constructed, or a warning from its
        // task could be missed.
        const sfx_test::WarningCapture warnings;
        // The key is shared by the whole process, so it is changed only around the constructor and
        // put back before the wait. The file must go on using the key it was constructed with.
        vell::audio::SetSfxScrambleKey(row.key);
        EncryptedVorbisFile file(row.path);
        vell::audio::SetSfxScrambleKey(shipped);
        std::atomic<int> ready{0};
        QObject::connect(&file, &EncryptedVorbisFile::isReady, [&ready] { ++ready; });
        ASSERT_TRUE(sfx_test::WaitDecoded(file));
        // Decoded also becomes true after a failure, so callers tell success from failure by the
        // empty range or the missing isReady signal.
        EXPECT_EQ(file.Read().first, file.Read().second);
        EXPECT_EQ(file.Duration(), 0.0f);
        EXPECT_EQ(ready.load(), 0);
        ASSERT_EQ(warnings.Lines().size(), 1) << warnings.Lines().join("\n").toStdString();
        EXPECT_TRUE(warnings.Lines().front().contains(QString::fromStdString(row.path)));
    }
}

TEST(EncryptedVorbisFile, FilesDestroyedWhileDecodingWaitForTheirTasks)
{
    const sfx_test::WarningCapture warnings;
    std::vector<std::unique_ptr<EncryptedVorbisFile>> files;
    // Fifty of the longest shipped effect are meant to leave tasks queued or running when the
    // files are destroyed.
    for (int i = 0; i < 50; ++i)
        files.push_back(std::make_unique<EncryptedVorbisFile>(kEffects + "ambient/rain.sfx"));
    files.clear();
    // Waits for every task in the pool, so that a late warning would be recorded before the check.
    QThreadPool::globalInstance()->waitForDone();
    // A task that outlived its file would read a freed path and complain about it.
    EXPECT_TRUE(warnings.Lines().isEmpty()) << warnings.Lines().join("\n").toStdString();
}

} // namespace
