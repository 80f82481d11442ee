#include "SynthesizerPreload.h"

#include <fluidsynth.h>

#include <future>
#include <mutex>
#include <utility>

namespace vell_midi {
namespace {

struct Slot {
    std::mutex mutex;
    std::future<LoadedSynthesizer> load;

    ~Slot()
    {
        if (!load.valid())
            return;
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

void SynthesizerPreload::Start(std::function<LoadedSynthesizer()> load)
{
    Slot& slot = TheSlot();
    std::lock_guard<std::mutex> lock(slot.mutex);
    if (!slot.load.valid())
        slot.load = std::async(std::launch::async, std::move(load));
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
