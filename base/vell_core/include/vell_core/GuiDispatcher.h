#pragma once

#include "vell_core/DeliveryTracker.h"
#include "vell_core/GuiEvent.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace notify {

class EventObserver;

// Carries the players' events to the observers of the user interface. A send runs
// on the caller's thread, which may be a timing thread: it takes only a short
// registry mutex, never held while an observer runs, and no exception of an observer
// reaches the sender.
class GuiDispatcher {
public:
    void SendPlaybackStarted();
    void SendPlaybackStopped();
    void SendPlaybackPaused();
    void SendPlaybackFading();
    // value: count, text: type.
    void SendStatusFlowControl(const std::string& type, int count);
    void SendKey(const std::string& text);
    void SendTempo(const std::string& text);
    void SendMeter(const std::string& text);
    void SendTempoScale(const std::string& text);
    void SendBarBeat(const std::string& text);
    void SendSongTitle(const std::string& text);
    void SendTransposition(int halfSteps);
    void SendPageNum(int page);
    // value: tick, text: the marker's text.
    void SendMarker(uint32_t tick, const std::string& text);
    void SendPlayhead(uint32_t tick);
    // text: the song number.
    void SendSongLoaded(const std::string& songNumber);
    void SendLearnedMIDICommand(int packedCommand);
    void SendMIDICommandCanceled(int commandId);
    // value: the output level in thousandths.
    void SendStatusVolume(int thousandths);
    void SendMidiNotification();
    void SendVampOn();
    void SendVampOff();
    void SendNoNextSong();
    void SendCaesura(uint32_t tick);
    void SendClickResolution(int resolution);
    void SendStatusTargetTempo(int bpm);
    void SendStatusActualTempo(int bpm);
    void SendStatusTempoDifference(int percent);
    // value: track × 256 + program.
    void SendProgramChange(uint16_t track, uint8_t program);
    void SendUnrecoverablePlaybackError(const std::string& text);

    // Every later send does nothing.
    void PrepareForExit();

private:
    friend class EventObserver;

    struct Observer {
        uint64_t serial;
        const EventObserver* observer;
        EventCallbackFunc callback;
        void* context;
        std::array<bool, kGuiEventKindCount> registered;
        std::array<int, kGuiEventKindCount> ids;
    };
    struct Delivery {
        uint64_t serial;
        const EventObserver* observer;
        EventCallbackFunc callback;
        void* context;
        int id;
    };

    void SetCallback_(const EventObserver* observer, EventCallbackFunc callback, void* context);
    void Register_(const EventObserver* observer, GuiEventKind kind, int id);
    // Removes the observer and waits for its deliveries on other threads.
    void Unregister_(const EventObserver* observer);

    void Send_(GuiEventKind kind, int value, const char* text);
    bool NextDelivery_(GuiEventKind kind, uint64_t after, uint64_t upTo, Delivery& delivery);
    Observer& ObserverRecord_(const EventObserver* observer);

    std::mutex mutex_;
    std::vector<Observer> observers_; // in order of their first registration
    uint64_t lastSerial_ = 0;
    DeliveryTracker deliveries_;
    std::atomic<bool> exiting_{false};
};

// The one instance is a function-local static, so it exists before its first use
// from any thread; `guiDispatcher` is a reference to it.
GuiDispatcher& GetGuiDispatcher();
inline GuiDispatcher& guiDispatcher = GetGuiDispatcher();

// At the end of the process: every later send does nothing.
void GuiDispatcherPrepareForExit();

} // namespace notify
