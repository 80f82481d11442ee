/*
 * Runs a synthesizer load on its own thread and keeps the result in one process-wide slot until it
 * is taken. The thread first waits out a hold, which Release, Abandon or the time limit ends. Take
 * empties the slot for another Start, while AwaitFailure leaves the result there. Both wait for
 * the result outside the slot's mutex, because the load's thread needs that mutex before it can
 * begin.
 */
#include "SynthesizerPreload.h"

#include "FluidLibrary.h"

#include <condition_variable>
#include <exception>
#include <future>
#include <memory>
#include <mutex>
#include <utility>

namespace vell_midi {
namespace {

struct Slot {
    std::mutex mutex;
    // Shared: the load's failure can be read while it waits to be taken.
    std::shared_future<LoadedSynthesizer> load;
    std::shared_ptr<std::atomic<bool>> abandoned;
    // Guarded by mutex: loads wait before they begin while it is set, until heldUntil.
    bool held = false;
    std::chrono::steady_clock::time_point heldUntil;
    std::condition_variable released;

    ~Slot()
    {
        if (!load.valid())
            return;
        // Nobody takes it now: the exit does not wait for the rest of the load.
        {
            // Set under the mutex, so that the load's thread cannot miss it between testing its
            // condition and falling asleep.
            std::lock_guard<std::mutex> lock(mutex);
            abandoned->store(true);
        }
        released.notify_all();
        try {
            // Once this returns, the load's thread has finished with the mutex and condition
            // variable that are about to go.
            const LoadedSynthesizer loaded = load.get();
            // The synthesizer goes first, as FluidSynth requires its settings to outlive it.
            if (loaded.synth != nullptr)
                Fluid().delete_synth(loaded.synth);
            if (loaded.settings != nullptr)
                Fluid().delete_settings(loaded.settings);
        } catch (...) {
            // Nothing was made that needs freeing.
        }
    }
};

Slot& TheSlot()
{
    static Slot slot;
    return slot;
}

}  // namespace

void SynthesizerPreload::Start(Load load)
{
    Slot& slot = TheSlot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    if (slot.load.valid())
        return;
    auto abandoned = std::make_shared<std::atomic<bool>>(false);
    slot.abandoned = abandoned;
    slot.load = std::async(std::launch::async, [load = std::move(load), abandoned, &slot] {
        {
            std::unique_lock<std::mutex> wait(slot.mutex);
            // Without a hold the condition is true at once and heldUntil does not matter.
            slot.released.wait_until(wait, slot.heldUntil, [&] { return !slot.held || abandoned->load(); });
            // Also ends a hold that ran out or was abandoned, so that a later load does not
            // inherit it.
            slot.held = false;
        }
        return load(*abandoned);
    });
}

void SynthesizerPreload::Hold(std::chrono::milliseconds atMost)
{
    Slot& slot = TheSlot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    slot.held = true;
    slot.heldUntil = std::chrono::steady_clock::now() + atMost;
}

void SynthesizerPreload::Release()
{
    Slot& slot = TheSlot();
    {
        std::lock_guard<std::mutex> lock(slot.mutex);
        if (!slot.held)
            return;
        slot.held = false;
    }
    slot.released.notify_all();
}

void SynthesizerPreload::Abandon()
{
    Slot& slot = TheSlot();
    {
        std::lock_guard<std::mutex> lock(slot.mutex);
        // Null before the first Start. It stays set after Take, so a load that someone is already
        // waiting for can still be given up.
        if (slot.abandoned)
            slot.abandoned->store(true);
    }
    slot.released.notify_all();
}

bool SynthesizerPreload::Take(LoadedSynthesizer& loaded)
{
    std::shared_future<LoadedSynthesizer> load;
    {
        Slot& slot = TheSlot();
        std::lock_guard<std::mutex> lock(slot.mutex);
        // The move leaves the slot's future invalid, which Start, Pending and another Take test,
        // so only one caller gets the pointers to delete.
        load = std::move(slot.load);
    }
    if (!load.valid())
        return false;
    // Rethrows whatever the load threw.
    loaded = load.get();
    return true;
}

std::string SynthesizerPreload::AwaitFailure()
{
    std::shared_future<LoadedSynthesizer> load;
    {
        Slot& slot = TheSlot();
        std::lock_guard<std::mutex> lock(slot.mutex);
        load = slot.load;
    }
    if (!load.valid())
        return {};
    try {
        return load.get().failure;
    } catch (const std::exception& e) {
        return std::string("the sound font cannot be loaded: ") + e.what();
    }
}

bool SynthesizerPreload::Pending()
{
    Slot& slot = TheSlot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    return slot.load.valid();
}

}  // namespace vell_midi
