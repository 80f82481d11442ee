// The MIDI streams of a show's songs.
#include "TempFolder.h"

#include "vell_midi/MidiBuffer.h"
#include "vell_midi/MidiStreamCollection.h"

#include "vell_core/ShowData.h"
#include "vell_core/WriteShowData.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using vell_midi::ChannelEvent;
using vell_midi::MidiBuffer;
using vell_midi::MidiStream;

namespace {

using Messages = std::vector<std::string>;

// "<tick>:<bytes in hex>" for each message of the buffer.
Messages Read(const MidiBuffer& buffer)
{
    Messages messages;
    for (const MidiBuffer::Event& event : buffer.GetEvents()) {
        std::string text = std::to_string(event.tick) + ":";
        for (uint8_t i = 0; i < event.size; ++i) {
            // Two hex digits and the terminating zero. The loop above covers event.size bytes, so
            // a program change prints two bytes, as in "0:C105".
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", event.bytes[i]);
            text += hex;
        }
        messages.push_back(text);
    }
    return messages;
}

// Song "1" at 960 ticks per quarter. The piano (track 1, written on channel 0):
// program 5, volume and pan, note 60 from 0 to 480, modulation 30 at 100, a pitch bend
// at 200, note 64 from 960 to 2880 (ended by a note-on of velocity 0) with poly
// pressure at 1920. The drums (track 9): note 36 at 0 and at 960.
class Stream : public ::testing::Test {
protected:
    Stream()
    {
        vell_midi::SongDescription song;
        song.number = "1";
        song.title = "Song";
        song.midiFile = "data/1.mid";
        song.timeline.SetEndTickIndex(3840);
        song.timeline.SetAudioEndTickIndex(3840);
        song.timeline.GetMeters() = {TL::Meter(0, 4, 2)};
        song.timeline.GetTempos() = {TL::Tempo(0, 120)};
        // Track 1 is written on channel 0 but expected back on channel 1, as 91 instead of 90,
        // while the drums are already on their channel 9.
        song.voiceTracks.push_back({1, "Piano", 0, false,
                                    {{0, 0xC0, 5, 0},
                                     {0, 0xB0, 7, 100},
                                     {0, 0xB0, 10, 20},
                                     {0, 0x90, 60, 80},
                                     {100, 0xB0, 1, 30},
                                     {200, 0xE0, 0x00, 0x42},
                                     {480, 0x80, 60, 0},
                                     {960, 0x90, 64, 80},
                                     {1920, 0xA0, 64, 32},
                                     {2880, 0x90, 64, 0}}});
        song.voiceTracks.push_back(
            {9, "Drums", 0, false, {{0, 0x99, 36, 100}, {120, 0x89, 36, 0}, {960, 0x99, 36, 100}, {1080, 0x89, 36, 0}}});
        vell_midi::ShowDescription show;
        show.showName = "Streams";
        show.songs.push_back(song);
        // The song goes through a file: it has to be written before ShowData opens it, and the
        // streams are built from what was read back.
        vell_midi::WriteShowData(folder_ / "Streams.showdata", show);
        showData_ = std::make_unique<vell_midi::ShowData>(folder_ / "Streams.showdata");
        streams_ = std::make_unique<vell_midi::MidiStreamCollection>(*showData_);
    }

    // Returns the same stream at every call, so position, sounding notes and sent state carry over
    // from one Enqueue to the next within a test.
    MidiStream& Song() { return streams_->GetMidiStream("1"); }
    // Reads from the current position up to but not including tick, which then becomes the
    // position. Enqueue(100) leaves out the modulation at 100, and a following Enqueue(110) starts
    // with it.
    Messages Enqueue(uint32_t tick, int8_t transposition = 0)
    {
        MidiBuffer buffer;
        Song().EnqueueEvents(tick, transposition, buffer, false);
        return Read(buffer);
    }

    // Members are destroyed in reverse order, so the streams go before the show data they were
    // built from, and the folder goes last.
    TempFolder folder_;
    std::unique_ptr<vell_midi::ShowData> showData_;
    std::unique_ptr<vell_midi::MidiStreamCollection> streams_;
};

TEST_F(Stream, MergesTracksOntoTheirChannelsWithoutVolumeAndPan)
{
    // Controllers 7 and 10 are missing from the result. At equal ticks the piano comes before the
    // drums, and the note-on of velocity 0 at 2880 passes through unchanged as the end of note 64.
    EXPECT_EQ(Enqueue(3000), (Messages{"0:C105", "0:913C50", "0:992464", "100:B1011E", "120:892400", "200:E10042",
                                       "480:813C00", "960:914050", "960:992464", "1080:892400", "1920:A14020",
                                       "2880:914000"}));
    EXPECT_EQ(Song().GetTrackNamesByTrackId(), (std::map<uint16_t, std::string>{{1, "Piano"}, {9, "Drums"}}));
    EXPECT_EQ(&streams_->GetMidiStream("1"), &Song());
    EXPECT_THROW(streams_->GetMidiStream("7"), std::out_of_range);
}

TEST_F(Stream, TranspositionMovesNotesButNotDrums)
{
    // Note 60 (3C) becomes 62 (3E), while drum note 24 stays. Note 64 is left sounding as 66 (42)
    // at tick 1000, so its pressure and its end keep 42 in the next call, whatever transposition
    // that one passes.
    EXPECT_EQ(Enqueue(1000, 2), (Messages{"0:C105", "0:913E50", "0:992464", "100:B1011E", "120:892400", "200:E10042",
                                          "480:813E00", "960:914250", "960:992464"}));
    // Out of range: dropped, and so is its note-off.
    EXPECT_EQ(Enqueue(3000, 100), (Messages{"1080:892400", "1920:A14220", "2880:914200"}));
}

TEST_F(Stream, HeldNoteEndsWithTheNumberItWasSentWith)
{
    Enqueue(1000);
    // Transposition 5 would make note 64 into 69 (45), but it was struck as 40 and has to be
    // released as 40, or it would go on sounding.
    EXPECT_EQ(Enqueue(3000, 5), (Messages{"1080:892400", "1920:A14020", "2880:914000"}));
}

TEST_F(Stream, JumpEndsEverySoundingNoteAndRestoresTheStateThere)
{
    // Leaves piano note 64 and the drum note struck at 960 sounding.
    Enqueue(1000);
    // Nothing is written at the jump itself. The next buffer opens at tick 50 with the two
    // note-offs, then modulation 0 and the centred pitch bend 00 40. The file has no event from 50
    // to 90, so these make up the whole buffer.
    Song().Seek(50);
    MidiBuffer buffer;
    Song().EnqueueEventsWithPersistence(90, 0, 3, buffer, true);
    // The piano's program in force is the one sent, and modulation and pitch bend were
    // not set yet there; the drums' program was never sent.
    EXPECT_EQ(Read(buffer), (Messages{"50:814000", "50:892400", "50:B10100", "50:E10040", "50:C900"}));
}

TEST_F(Stream, FirstBufferAfterASeekCarriesTheStateInForce)
{
    // By tick 2000 the program, modulation and pitch bend have been set, and they are sent at that
    // tick. Note 64, which began at 960 and lasts until 2880, is not struck again in the middle.
    Song().Seek(2000);
    MidiBuffer buffer;
    Song().EnqueueInitialEvents(2040, 0, buffer);
    EXPECT_EQ(Read(buffer), (Messages{"2000:C105", "2000:B1011E", "2000:E10042", "2000:C900"}));
}

TEST_F(Stream, MutedTrackSendsNoNoteOnAndItsSoundingNotesEnd)
{
    Enqueue(1000);
    streams_->MuteTrack(1);
    // The note-off is not returned here but appears in the next buffer, at position 1000. The
    // muted piano's pressure at 1920 and its own note end at 2880 are then left out, while the
    // drums go on.
    Song().SendAllNotesOffForMutedTracks();
    EXPECT_EQ(Enqueue(3000), (Messages{"1000:814000", "1080:892400"}));
}

TEST_F(Stream, UnmutedTrackCatchesUpWithWhatItSkipped)
{
    streams_->SetMutedTracks({{1, true}, {9, false}});
    // Muting holds back the program and controllers as well as the notes, so the stream has to
    // remember what the piano missed.
    EXPECT_EQ(Enqueue(1000), (Messages{"0:992464", "120:892400", "960:992464"}));
    streams_->UnmuteTrack(1);
    // The skipped program, modulation and pitch bend are sent at 1000, where the track returns.
    // The note struck at 960 is not made up for, yet its pressure at 1920 still passes.
    EXPECT_EQ(Enqueue(2000), (Messages{"1000:C105", "1000:B1011E", "1000:E10042", "1080:892400", "1920:A14020"}));
}

TEST_F(Stream, UserProgramReplacesTheFilesUntilFollowed)
{
    // Program 40 is 28 in hex, and it goes out at tick 0 in place of the file's program 5. Later
    // changes of choice take effect at the start of the next buffer, at 100 and at 110.
    Song().SetUserProgramChange(1, 40);
    EXPECT_EQ(Enqueue(100), (Messages{"0:C128", "0:913C50", "0:992464"}));
    Song().FollowMidiProgramChanges();
    EXPECT_EQ(Enqueue(110), (Messages{"100:C105", "100:B1011E"}));
    Song().SetUserProgramChanges({{1, 41}, {9, 3}});
    EXPECT_EQ(Enqueue(120), (Messages{"110:C129", "110:C903"}));
}

TEST_F(Stream, AllNotesOffAtThePosition)
{
    Enqueue(1000);
    MidiBuffer buffer;
    // Ends both sounding notes at position 1000 and forgets them, so their ends at 1080 and 2880
    // are not sent a second time. The pressure at 1920 is no note end and remains.
    Song().AllNotesOff(0, buffer);
    EXPECT_EQ(Read(buffer), (Messages{"1000:814000", "1000:892400"}));
    EXPECT_EQ(Enqueue(3000), (Messages{"1920:A14020"}));
}

} // namespace
