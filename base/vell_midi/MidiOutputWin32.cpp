/*
 * Sends the player's music to a MIDI sink from a thread of its own, clock by clock. PrimeBuffers
 * fills a short queue and ArmPlayback lets the thread use it; PlayFront_ takes a buffer when
 * MidiClock calls it due, refills the queue, sends the events and returns the buffer to spares_.
 * Where the locks nest, outputLock_ comes before bufferLock_, and that before the clock link's.
 * sendMutex_ guards the sink and the channel state, so that volume, pan and program changes can go
 * out between events.
 */
#include "vell_midi/MidiOutputWin32.h"

#include "ChannelState.h"
#include "vell_midi/Destinations.h"
#include "vell_midi/Sink.h"
#include "vell_midi/TimeSource.h"

#include "kit/CoutBuffer.h"
#include "vell_core/CallbackDispatcher.h"
#include "vell_core/NotifyNames.h"
#include "vell_core/VellLogException.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>

namespace vell_midi {
namespace {

constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kControlChange = 0xB0;
constexpr uint8_t kProgramChange = 0xC0;
constexpr uint8_t kVolume = 7;
constexpr uint8_t kPan = 10;
constexpr uint8_t kSustain = 64;
constexpr uint8_t kAllSoundOff = 120;
constexpr uint8_t kResetAllControllers = 121;
constexpr uint8_t kAllNotesOff = 123;
// Counted from 0: this is channel 10 in the usual numbering, which General MIDI keeps for
// percussion.
constexpr uint8_t kPercussionChannel = 9;

}  // namespace

// The port is opened by Initialize.
MidiOutputWin32::MidiOutputWin32(uint8_t, std::function<void(MidiBuffer&)> fill,
                                 std::function<void(unsigned)> guiTick, std::function<void()> stopped,
                                 std::function<void()> conductorIdle, std::function<bool(unsigned)> checkCaesura,
                                 MidiClock& clock, std::recursive_mutex* outputLock)
    : fill_(std::move(fill)),
      guiTick_(std::move(guiTick)),
      stopped_(std::move(stopped)),
      conductorIdle_(std::move(conductorIdle)),
      checkCaesura_(std::move(checkCaesura)),
      outputLock_(outputLock),
      time_(GetTimeSource()),
      clockLink_(clock.GetLink()),
      channels_(std::make_unique<ChannelState>())
{
    // PlayFront_, FinishBuffer_ and NotifyHit_ lock it without a test.
    if (outputLock_ == nullptr)
        throw std::invalid_argument("MidiOutputWin32: the player's output lock is missing");
    {
        // The link outlives the clock, and its pointer is null once the clock is gone.
        std::lock_guard<std::mutex> link(clockLink_->mutex);
        if (clockLink_->clock != nullptr)
            clockLink_->clock->SetListener(this);
    }
    // Must exist before the thread starts, since Run_ parks on it. The thread's last argument
    // wakes it, so that a stop request isn't left waiting in a park.
    parker_ = time_.CreateParker();
    thread_ = std::make_unique<sys::WorkerThread>(
        "midi_output", sys::WorkerThread::Priority::High, [this](const sys::StopToken& stop) { Run_(stop); },
        [this] { parker_->Unpark(); });
}

MidiOutputWin32::~MidiOutputWin32()
{
    {
        // Detached first, so that the clock no longer calls ClockChanged when parker_ goes away
        // below.
        std::lock_guard<std::mutex> link(clockLink_->mutex);
        if (clockLink_->clock != nullptr)
            clockLink_->clock->SetListener(nullptr);
    }
    thread_.reset();
    // A virtual clock must not wait for a participant that is gone: the sink
    // may be a renderer that moves that clock.
    parker_.reset();
    std::lock_guard<std::mutex> lock(sendMutex_);
    // With the thread gone no further note can start, so this silence is final.
    SilenceLocked_(std::nullopt);
    if (sink_)
        sink_->Close();
}

void MidiOutputWin32::Initialize(uint8_t port)
{
    // Opened before the lock is taken, so that a slow port doesn't hold up sending. If opening
    // throws, the old sink stays.
    std::shared_ptr<Sink> sink = Destinations::Open(port);
    std::lock_guard<std::mutex> lock(sendMutex_);
    if (sink_)
        sink_->Close();
    sink_ = std::move(sink);
    clickChannel_ = sink_ && sink_->HasClickChannel();
    // The new sink hasn't yet been told the click volume set earlier.
    if (clickChannel_)
        SendClickControl_(kVolume, clickVolume_);
}

void MidiOutputWin32::ClockChanged()
{
    parker_->Unpark();
}

// Hands out a used buffer when there is one, which saves allocating while playing. It is cleared
// here, not when it is returned. Callers hold bufferLock_.
std::unique_ptr<MidiBuffer> MidiOutputWin32::TakeSpare_()
{
    std::unique_ptr<MidiBuffer> buffer;
    if (spares_.empty()) {
        buffer = std::make_unique<MidiBuffer>();
    } else {
        buffer = std::move(spares_.back());
        spares_.pop_back();
        buffer->Clear();
    }
    return buffer;
}

void MidiOutputWin32::ClearQueue_()
{
    while (!queue_.empty()) {
        spares_.push_back(std::move(queue_.front()));
        queue_.pop_front();
    }
}

bool MidiOutputWin32::QueueHoldsLast_() const
{
    return std::any_of(queue_.begin(), queue_.end(), [](const auto& b) { return b->GetIsLastBuffer(); });
}

void MidiOutputWin32::PrimeBuffers(BufferLock& heldBufferLock)
{
    // Checks the mutex as well as the ownership, since a held lock on some other mutex would
    // protect nothing here.
    if (!heldBufferLock.owns_lock() || heldBufferLock.mutex() != &bufferLock_)
        throw std::logic_error("MidiOutputWin32::PrimeBuffers: the output's buffer lock is not held");
    // Lowers the flag on every way out, including an exception from fill_.
    struct InProgress {
        std::atomic<bool>& flag;
        explicit InProgress(std::atomic<bool>& f) : flag(f) { flag = true; }
        ~InProgress() { flag = false; }
    } inProgress(primeInProgress_);
    ClearQueue_();
    for (std::size_t i = 0; i < kQueuedBuffers; ++i) {
        std::unique_ptr<MidiBuffer> buffer = TakeSpare_();
        buffer->SetIsFirstBuffer(i == 0);
        fill_(*buffer);
        const bool last = buffer->GetIsLastBuffer();
        queue_.push_back(std::move(buffer));
        // Nothing follows the last buffer, so a short song leaves the queue partly filled.
        if (last)
            break;
    }
    parker_->Unpark();
}

void MidiOutputWin32::Seek(uint32_t tick)
{
    std::lock_guard<std::recursive_mutex> lock(bufferLock_);
    // Leaves the queue empty, so nothing plays until PrimeBuffers fills it for the new position.
    ClearQueue_();
    tickIndex_ = tick;
    parker_->Unpark();
}

void MidiOutputWin32::ArmPlayback()
{
    // PrepareForExit is final: playback can't be armed again after it.
    if (exited_)
        return;
    armed_ = true;
    parker_->Unpark();
}

void MidiOutputWin32::DisarmPlayback()
{
    armed_ = false;
    // Wakes a wait in SendEvents_, which then sees armed_ false and gives up the rest of its
    // buffer.
    parker_->Unpark();
}

void MidiOutputWin32::SetTimeCodeCallback(std::function<void(double, double, double)> callback)
{
    std::lock_guard<std::mutex> lock(timeCodeMutex_);
    timeCode_ = std::move(callback);
}

std::vector<std::string> MidiOutputWin32::GetTrackManuAndSubType(uint16_t)
{
    return {};
}

// Runs one of the player's callbacks. An exception is logged under the callback's name and turned
// into false, so that the caller can stop playback in order.
template <typename F>
bool MidiOutputWin32::Guarded_(const char* callback, F&& call)
{
    try {
        call();
        return true;
    } catch (const std::exception& e) {
        VellLogException(std::string("MIDI output: the ") + callback + " callback failed: " + e.what(), __FILE__,
                         __LINE__);
    } catch (...) {
        VellLogException(std::string("MIDI output: the ") + callback + " callback failed: Unknown exception.",
                         __FILE__, __LINE__);
    }
    return false;
}

// With the output lock held.
void MidiOutputWin32::StopAfterFailure_()
{
    // Cleared before the callback, which therefore finds the output already disarmed.
    armed_ = false;
    Guarded_("stopped", [this] { stopped_(); });
}

void MidiOutputWin32::Run_(const sys::StopToken& stop)
{
    while (!stop.StopRequested()) {
        // Done before the locks below are taken, because listeners run inside it.
        ReportTempo_();
        bool ready = false;
        bool newHold = false;
        std::optional<int64_t> until;
        {
            std::lock_guard<std::recursive_mutex> lock(bufferLock_);
            // When disarmed or out of buffers, until stays empty and the thread parks until
            // something unparks it.
            if (armed_ && !queue_.empty()) {
                std::lock_guard<std::mutex> link(clockLink_->mutex);
                if (clockLink_->clock != nullptr) {
                    const MidiClock::Decision decision = clockLink_->clock->Decide(*queue_.front());
                    if (decision.kind == MidiClock::Decision::Kind::Hold)
                        newHold = decision.newHold;
                    else if (decision.kind == MidiClock::Decision::Kind::Due && decision.due <= time_.Now())
                        ready = true;
                    else if (decision.kind == MidiClock::Decision::Kind::Due)
                        until = decision.due;
                }
            }
        }
        // Acts only after both locks are released: PlayFront_ and NotifyHit_ take outputLock_,
        // which must come before bufferLock_. A hold that isn't new falls through to the untimed
        // park.
        if (newHold)
            NotifyHit_();
        else if (ready)
            PlayFront_(stop);
        else if (until)
            parker_->Park(*until);
        else
            parker_->Park();
    }
}

void MidiOutputWin32::PlayFront_(const sys::StopToken& stop)
{
    std::unique_ptr<MidiBuffer> buffer;
    int64_t due = 0;
    int64_t interval = 0;
    unsigned ticksPerClock = 0;
    {
        std::lock_guard<std::recursive_mutex> output(*outputLock_);
        std::lock_guard<std::recursive_mutex> lock(bufferLock_);
        // Run_ let go of its locks before the call, so another thread may have disarmed, sought or
        // changed the clock meanwhile. All conditions are tested again before the buffer is taken.
        if (!armed_ || queue_.empty())
            return;
        double clockTime = 0.0;
        bool firstPulse = false;
        {
            std::lock_guard<std::mutex> link(clockLink_->mutex);
            MidiClock* clock = clockLink_->clock;
            if (clock == nullptr)
                return;
            const MidiClock::Decision decision = clock->Decide(*queue_.front());
            if (decision.kind != MidiClock::Decision::Kind::Due || decision.due > time_.Now())
                return;
            clock->TakeClock();
            buffer = std::move(queue_.front());
            queue_.pop_front();
            // A tempo change takes effect with the clock that carries it. A buffer without a clock
            // time above 0 keeps the present one.
            if (buffer->GetClockTime() > 0.0 && buffer->GetClockTime() != clock->GetClockTime())
                clock->SetClockTime(buffer->GetClockTime(), 0.0);
            due = decision.due;
            firstPulse = decision.firstPulse;
            interval = clock->GetClockInterval();
            ticksPerClock = clock->GetTicksPerClock();
            clockTime = clock->GetClockTime();
            const uint32_t ticks = buffer->GetTickCount();
            // A buffer shorter than a clock ends it early by the unused part: 10 of 20 ticks at an
            // even pace and an interval of 20000 give an offset of 10000, so the other 10000 are
            // cut.
            if (ticks > 0 && ticks < ticksPerClock) {
                const uint32_t end = buffer->GetStartTickIndex() + ticks;
                clock->EndClockEarly(interval - buffer->GetOffsetInClock(end, ticksPerClock, interval));
            }
        }

        bool ok = true;
        if (buffer->GetHasData()) {
            const unsigned start = buffer->GetStartTickIndex();
            tickIndex_ = start;
            ok = Guarded_("guiTick", [&] { guiTick_(start); });
            std::function<void(double, double, double)> timeCode;
            {
                std::lock_guard<std::mutex> timeCodeLock(timeCodeMutex_);
                // Copied, so that the callback runs without timeCodeMutex_ and may itself replace
                // the callback.
                timeCode = timeCode_;
            }
            if (ok && timeCode) {
                ok = Guarded_("time code", [&] {
                    timeCode(buffer->GetTimeCodeSeconds(), buffer->GetNextTimeCodeSeconds(), clockTime);
                });
            }
        }
        if (ok && firstPulse)
            ok = Guarded_("conductorIdle", [&] { conductorIdle_(); });
        // Refills before sending, so that the next buffer is ready while this one plays out. Once
        // the last buffer is taken or queued there is nothing more to fill.
        if (ok && !buffer->GetIsLastBuffer() && !QueueHoldsLast_()) {
            std::unique_ptr<MidiBuffer> next = TakeSpare_();
            ok = Guarded_("fill", [&] { fill_(*next); });
            if (ok)
                queue_.push_back(std::move(next));
            else
                spares_.push_back(std::move(next));
        }
        if (!ok) {
            // The buffer taken is not sent; it only goes back to the spares.
            StopAfterFailure_();
            spares_.push_back(std::move(buffer));
            return;
        }
    }

    // Runs without the output and buffer locks, because it waits through the clock and the player
    // must be able to seek or disarm meanwhile.
    SendEvents_(*buffer, due, interval, ticksPerClock, stop);
    FinishBuffer_(*buffer);
    std::lock_guard<std::recursive_mutex> lock(bufferLock_);
    spares_.push_back(std::move(buffer));
}

void MidiOutputWin32::SendEvents_(const MidiBuffer& buffer, int64_t due, int64_t interval, unsigned ticksPerClock,
                                  const sys::StopToken& stop)
{
    const int64_t start = buffer.GetStartTickIndex();
    // Attacca and jump buffers may hold ticks from elsewhere (the note-offs of the song
    // or passage left): those go out at the start of the clock, so that they hold back
    // none of the events after them.
    const auto timeOf = [&](uint32_t tick) {
        // With a start of 960 and 20 ticks per clock, tick 965 gets its place within the clock,
        // while 100, 960 and 980 go out at due.
        int64_t offset = 0;
        const int64_t ticks = static_cast<int64_t>(tick) - start;
        if (ticksPerClock > 0 && ticks > 0 && ticks < ticksPerClock)
            offset = buffer.GetOffsetInClock(tick, ticksPerClock, interval);
        return due + offset;
    };
    // False when playback stopped before at.
    const auto waitFor = [&](int64_t at) {
        // Parking can end early, for instance through ClockChanged, so the time and the stop
        // conditions are tested after each wake.
        while (armed_ && !stop.StopRequested() && time_.Now() < at)
            parker_->Park(at);
        return armed_ && !stop.StopRequested();
    };
    const std::vector<MidiBuffer::Click>& clicks = buffer.GetClicks();
    std::size_t nextClick = 0;
    // The clicks due before limit, in their turn among the events.
    const auto sendClicksBefore = [&](int64_t limit) {
        for (; nextClick < clicks.size(); ++nextClick) {
            const int64_t at = timeOf(clicks[nextClick].tick);
            // A click due at the same moment as an event waits until that event is sent. nextClick
            // keeps its place between calls.
            if (at >= limit)
                return true;
            if (!waitFor(at))
                return false;
            // Held only for the sending, not for the wait, so that volume and pan changes get
            // through in between.
            std::lock_guard<std::mutex> lock(sendMutex_);
            SendClick_(clicks[nextClick], at);
        }
        return true;
    };

    bool programChanged = false;
    bool playing = true;
    for (const MidiBuffer::Event& event : buffer.GetEvents()) {
        const int64_t at = timeOf(event.tick);
        playing = sendClicksBefore(at) && waitFor(at);
        if (!playing)
            break;
        {
            std::lock_guard<std::mutex> lock(sendMutex_);
            Send_(event.bytes.data(), event.size, at);
        }
        programChanged = programChanged || (event.bytes[0] & 0xF0) == kProgramChange;
    }
    // Clicks after the last event, or in a buffer without events, are sent here, since no event's
    // time limits them.
    if (playing)
        sendClicksBefore(std::numeric_limits<int64_t>::max());
    // Also done when playback stopped part way, because the programs sent so far have changed.
    // sendMutex_ must be free, as NotifyPrograms_ takes it.
    if (programChanged)
        NotifyPrograms_();
}

void MidiOutputWin32::FinishBuffer_(const MidiBuffer& buffer)
{
    std::lock_guard<std::recursive_mutex> output(*outputLock_);
    // Disarmed by someone else while sending: the stopped callback isn't called from here.
    if (!armed_)
        return;
    bool stop = buffer.GetIsLastBuffer();
    // The caesura is asked about only after the buffer's events have gone out, and not when the
    // buffer is the last, which stops playback anyway.
    if (!stop && buffer.GetHasData()) {
        if (!Guarded_("checkCaesura", [&] { stop = checkCaesura_(buffer.GetStartTickIndex()); })) {
            StopAfterFailure_();
            return;
        }
    }
    if (stop) {
        armed_ = false;
        Guarded_("stopped", [this] { stopped_(); });
    }
}

void MidiOutputWin32::ReportTempo_()
{
    // Taken under the link's lock but reported after it is released, so that listeners may use the
    // clock.
    std::vector<double> reports;
    {
        std::lock_guard<std::mutex> link(clockLink_->mutex);
        if (clockLink_->clock != nullptr)
            reports = clockLink_->clock->TakeTempoReports();
    }
    for (double tempo : reports)
        notify::callbackDispatcher.Notify(notify::names::reportActualTempo, &tempo);
}

void MidiOutputWin32::NotifyHit_()
{
    std::lock_guard<std::recursive_mutex> output(*outputLock_);
    notify::callbackDispatcher.Notify(notify::names::hit_caesura, nullptr);
}

bool MidiOutputWin32::CheckTrack_(uint16_t track)
{
    if (track < ChannelState::kChannels)
        return true;
    // insert reports true only the first time, so each bad track is logged once, however often it
    // is used. Callers hold sendMutex_, which thereby guards reportedTracks_ too.
    if (reportedTracks_.insert(track).second) {
        kit::CoutBuffer line;
        line << "MIDI output: track " << track << " is not a MIDI channel (0 to 15); nothing is sent for it"
             << kit::endl;
    }
    return false;
}

void MidiOutputWin32::Send_(const uint8_t* bytes, std::size_t size, int64_t due)
{
    // Recorded even while no sink is open, so that the channel state doesn't depend on one.
    // Callers hold sendMutex_.
    channels_->Sent(bytes, size);
    if (sink_)
        sink_->Send(bytes, size, due);
}

void MidiOutputWin32::SendClick_(const MidiBuffer::Click& click, int64_t due)
{
    // A sink with its own click channel gets the volume as a controller, so the velocity goes out
    // unscaled here.
    if (clickChannel_) {
        const uint8_t on[3] = {kNoteOn, click.key, click.velocity};
        const uint8_t off[3] = {kNoteOff, click.key, 0};
        sink_->SendClick(on, sizeof on, due);
        sink_->SendClick(off, sizeof off, due);
        return;
    }
    // Scales by the click volume, rounding to the nearest: velocity 100 at volume 64 gives 6463 /
    // 127 = 50. A volume of 0 gives 0, which must not be sent, as it would mean a note-off.
    const auto velocity = static_cast<uint8_t>((click.velocity * clickVolume_ + 63) / 127);
    if (velocity == 0)
        return;
    const uint8_t on[3] = {kNoteOn | kPercussionChannel, click.key, velocity};
    const uint8_t off[3] = {kNoteOff | kPercussionChannel, click.key, 0};
    Send_(on, sizeof on, due);
    // The note-off follows at the same due time, so no click is left sounding if playback stops.
    Send_(off, sizeof off, due);
}

void MidiOutputWin32::SendClickControl_(uint8_t controller, uint8_t value)
{
    const uint8_t bytes[3] = {kControlChange, controller, value};
    // Uses sink_ without a test: callers check clickChannel_ first, and that is true only with a
    // sink.
    sink_->SendClick(bytes, sizeof bytes, time_.Now());
}

void MidiOutputWin32::SendControl_(uint8_t channel, uint8_t controller, uint8_t value)
{
    const uint8_t bytes[3] = {static_cast<uint8_t>(kControlChange | channel), controller,
                              std::min<uint8_t>(value, 127)};
    // Data bytes have seven bits, so a value of 200 goes out as 127.
    Send_(bytes, sizeof bytes, time_.Now());
}

void MidiOutputWin32::SetTrackVolume(uint16_t track, uint8_t volume)
{
    std::lock_guard<std::mutex> lock(sendMutex_);
    if (!CheckTrack_(track))
        return;
    const auto channel = static_cast<uint8_t>(track);
    // Remembered so that ResetMidiOutput can send it again.
    channels_->RememberVolume(channel, std::min<uint8_t>(volume, 127));
    SendControl_(channel, kVolume, volume);
}

void MidiOutputWin32::SetTrackPan(uint16_t track, uint8_t pan)
{
    std::lock_guard<std::mutex> lock(sendMutex_);
    if (!CheckTrack_(track))
        return;
    const auto channel = static_cast<uint8_t>(track);
    channels_->RememberPan(channel, std::min<uint8_t>(pan, 127));
    SendControl_(channel, kPan, pan);
}

void MidiOutputWin32::SetTrackProgramId(uint16_t track, uint8_t program)
{
    SetAllTracksProgramId({{track, program}});
}

void MidiOutputWin32::SetClickVolume(uint8_t volume)
{
    std::lock_guard<std::mutex> lock(sendMutex_);
    // Kept even without a click channel, where SendClick_ scales the velocity with it.
    clickVolume_ = std::min<uint8_t>(volume, 127);
    if (clickChannel_)
        SendClickControl_(kVolume, clickVolume_);
}

void MidiOutputWin32::SetAllTracksVolume(const std::map<uint16_t, uint8_t>& volumes)
{
    // Locks anew for each track, so events of the playing thread may fall between two tracks.
    for (const auto& [track, volume] : volumes)
        SetTrackVolume(track, volume);
}

void MidiOutputWin32::SetAllTracksPan(const std::map<uint16_t, uint8_t>& pans)
{
    for (const auto& [track, pan] : pans)
        SetTrackPan(track, pan);
}

void MidiOutputWin32::SetAllTracksProgramId(const std::map<uint16_t, uint8_t>& programs)
{
    // One notification covers the whole map, and there is none if no track was a valid channel.
    bool sent = false;
    {
        std::lock_guard<std::mutex> lock(sendMutex_);
        for (const auto& [track, program] : programs) {
            if (!CheckTrack_(track))
                continue;
            const uint8_t bytes[2] = {static_cast<uint8_t>(kProgramChange | track), std::min<uint8_t>(program, 127)};
            Send_(bytes, sizeof bytes, time_.Now());
            sent = true;
        }
    }
    if (sent)
        NotifyPrograms_();
}

void MidiOutputWin32::SilenceLocked_(std::optional<uint8_t> channel)
{
    const int64_t now = time_.Now();
    // Ends each sounding note by its own note-off first, since a receiver may ignore the
    // all-notes-off controller. The caller holds sendMutex_; no channel given means all of them.
    for (const auto& [c, note] : channels_->SoundingNotes(channel)) {
        const uint8_t off[3] = {static_cast<uint8_t>(0x80 | c), note, 0};
        Send_(off, sizeof off, now);
    }
    for (uint8_t c : channels_->UsedChannels()) {
        if (channel && *channel != c)
            continue;
        // A held sustain pedal would let notes ring on after their note-offs.
        SendControl_(c, kSustain, 0);
        SendControl_(c, kAllNotesOff, 0);
    }
    // The click channel is separate from the tracks, so silencing a single track leaves it alone.
    if (!channel && clickChannel_)
        SendClickControl_(kAllSoundOff, 0);
}

void MidiOutputWin32::AllNotesOff()
{
    std::lock_guard<std::mutex> lock(sendMutex_);
    SilenceLocked_(std::nullopt);
}

void MidiOutputWin32::SendAllNotesOff(uint16_t track)
{
    std::lock_guard<std::mutex> lock(sendMutex_);
    if (CheckTrack_(track))
        SilenceLocked_(static_cast<uint8_t>(track));
}

void MidiOutputWin32::ResetMidiOutput()
{
    bool programSent = false;
    {
        std::lock_guard<std::mutex> lock(sendMutex_);
        SilenceLocked_(std::nullopt);
        // Sent before the remembered values, since a receiver may reset volume and pan as well.
        // Channels where nothing was remembered get no such message.
        for (uint8_t c : channels_->UsedChannels())
            SendControl_(c, kResetAllControllers, 0);
        for (uint8_t c = 0; c < ChannelState::kChannels; ++c) {
            if (const auto volume = channels_->Volume(c))
                SendControl_(c, kVolume, *volume);
            if (const auto pan = channels_->Pan(c))
                SendControl_(c, kPan, *pan);
            if (const auto program = channels_->Program(c)) {
                const uint8_t bytes[2] = {static_cast<uint8_t>(kProgramChange | c), *program};
                Send_(bytes, sizeof bytes, time_.Now());
                programSent = true;
            }
        }
    }
    if (programSent)
        NotifyPrograms_();
}

void MidiOutputWin32::PrepareForExit()
{
    exited_ = true;
    armed_ = false;
    parker_->Unpark();
    // Comes after disarming, so that the playing thread is already giving up its buffer.
    AllNotesOff();
}

void MidiOutputWin32::NotifyPrograms_()
{
    std::map<uint16_t, uint8_t> programs;
    {
        std::lock_guard<std::mutex> lock(sendMutex_);
        // Copied so that listeners run without sendMutex_, which isn't recursive; one that sets a
        // volume or program would otherwise block on it.
        programs = channels_->Programs();
    }
    notify::callbackDispatcher.Notify(notify::names::currentProgramIds, &programs);
}

}  // namespace vell_midi
