#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

typedef struct _fluid_hashtable_t fluid_settings_t;
typedef struct _fluid_synth_t fluid_synth_t;

namespace vell_midi {

// A synthesizer and its settings, as the load made them; synth is null when no sound font
// could be loaded, and failure then says why, naming the file. Whoever takes it deletes both.
struct LoadedSynthesizer {
    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    std::string failure;
};

// The General MIDI sound font takes seconds to load. Start runs a load on a thread of its
// own while the caller goes on with other work; the next built-in synthesizer that opens
// takes its result, waiting for what is left of the load. One not taken is freed at exit.
// A load is given abandoned, which becomes true when nobody wants its result any more
// (the program quits); the load then ends as soon as it can, with no synthesizer.
class SynthesizerPreload {
public:
    using Load = std::function<LoadedSynthesizer(const std::atomic<bool>& abandoned)>;

    // Nothing happens while an earlier load waits to be taken.
    static void Start(Load load);
    // A load started from now on waits on its thread, before it begins, until Release,
    // until it is given up or until atMost has passed: the program's window can show before
    // the load contends with it for the machine (reading and locking the font's pages). The
    // time limit needs no other thread: one that would let the load go may itself wait for
    // the font.
    static void Hold(std::chrono::milliseconds atMost);
    // Lets a held load begin; nothing when none is held.
    static void Release();
    // Gives up the last started load, taken or not: whoever waits for it has it soon.
    static void Abandon();
    // The started load's synthesizer, waiting for it; false when none was started or it was
    // taken already.
    static bool Take(LoadedSynthesizer& loaded);
    // Waits for the started load and leaves it to be taken: why it made no synthesizer;
    // empty when it made one, or when none was started.
    static std::string AwaitFailure();
    static bool Pending();
};

}  // namespace vell_midi
