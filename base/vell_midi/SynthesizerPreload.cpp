#include "SynthesizerPreload.h"

#include <fluidsynth.h>

#include <future>
#include <memory>
#include <mutex>
#include <utility>

namespace vell_midi {
namespace {

struct Slot {
    std::mutex mutex;
    std::future<LoadedSynthesizer> load;
    std::shared_ptr<std::atomic<bool>> abandoned;

    ~Slot()
    {
        if (!load.valid())
            return;
        // Nobody takes it now: the exit does not wait for the rest of the load.
        abandoned->store(true);
        try {
            const LoadedSynthesizer loaded = load.get();
            if (loaded.synth != nullptr)
                delete_fluid_synth(loaded.synth);
            if (loaded.settings != nullptr)
                delete_fluid_settings(loaded.settings);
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
    slot.load = std::async(std::launch::async, [load = std::move(load), abandoned] { return load(*abandoned); });
}

void SynthesizerPreload::Abandon()
{
    Slot& slot = TheSlot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    if (slot.abandoned)
        slot.abandoned->store(true);
}

bool SynthesizerPreload::Take(LoadedSynthesizer& loaded)
{
    std::future<LoadedSynthesizer> load;
    {
        Slot& slot = TheSlot();
        std::lock_guard<std::mutex> lock(slot.mutex);
        load = std::move(slot.load);
    }
    if (!load.valid())
        return false;
    loaded = load.get();
    return true;
}

bool SynthesizerPreload::Pending()
{
    Slot& slot = TheSlot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    return slot.load.valid();
}

}  // namespace vell_midi
