#pragma once

#include <fluidsynth.h>

#include <string>

namespace vell_midi {

// The synthesizer library's functions, from the library opened on first use rather than
// linked into the program: it brings some forty libraries of its own (sound servers, sample
// file formats, media layers) whose loading and relocation came before anything else at
// every start, about 15 ms before the window could begin. Its first use is the sound
// font's load, which waits for the window's first frame.
struct FluidLibrary {
    decltype(&::fluid_set_log_function) set_log_function = nullptr;
    decltype(&::fluid_is_soundfont) is_soundfont = nullptr;
    decltype(&::fluid_free) free = nullptr;
    decltype(&::new_fluid_settings) new_settings = nullptr;
    decltype(&::delete_fluid_settings) delete_settings = nullptr;
    decltype(&::fluid_settings_dupstr) settings_dupstr = nullptr;
    decltype(&::fluid_settings_setnum) settings_setnum = nullptr;
    decltype(&::fluid_settings_setint) settings_setint = nullptr;
    decltype(&::new_fluid_synth) new_synth = nullptr;
    decltype(&::delete_fluid_synth) delete_synth = nullptr;
    decltype(&::new_fluid_defsfloader) new_defsfloader = nullptr;
    decltype(&::fluid_sfloader_set_callbacks) sfloader_set_callbacks = nullptr;
    decltype(&::fluid_synth_add_sfloader) synth_add_sfloader = nullptr;
    decltype(&::fluid_synth_sfload) synth_sfload = nullptr;
    decltype(&::fluid_synth_get_active_voice_count) synth_get_active_voice_count = nullptr;
    decltype(&::fluid_synth_write_float) synth_write_float = nullptr;
    decltype(&::fluid_synth_set_channel_type) synth_set_channel_type = nullptr;
    decltype(&::fluid_synth_program_change) synth_program_change = nullptr;
    decltype(&::fluid_synth_noteon) synth_noteon = nullptr;
    decltype(&::fluid_synth_noteoff) synth_noteoff = nullptr;
    decltype(&::fluid_synth_key_pressure) synth_key_pressure = nullptr;
    decltype(&::fluid_synth_cc) synth_cc = nullptr;
    decltype(&::fluid_synth_channel_pressure) synth_channel_pressure = nullptr;
    decltype(&::fluid_synth_pitch_bend) synth_pitch_bend = nullptr;

    // Opens the library once, from any thread; nullptr when it cannot be opened or lacks a
    // function, and OpenError() then says why. It stays open until the process ends.
    static const FluidLibrary* Open();
    static std::string OpenError();
};

// For code that runs only once a synthesizer was made, which needed the library open.
const FluidLibrary& Fluid();

}  // namespace vell_midi
