/*
 * Loads the synthesizer library at run time and keeps its functions in one table for the whole
 * process. TheLibrary holds the single result, and Open, OpenError and Fluid all read it, so
 * whichever is called first does the loading. The table is handed out only when every function
 * looked up was found.
 */
#include "FluidLibrary.h"

#include <dlfcn.h>

#include <mutex>
#include <stdexcept>

namespace vell_midi {
namespace {

// The pointer types come from fluidsynth.h at compile time, while dlsym matches names alone; the
// library version named here must therefore fit that header.
constexpr char kLibraryName[] = "libfluidsynth.so.3";

struct Opened {
    FluidLibrary functions;
    bool usable = false;
    std::string error;
};

// Function is deduced from the table's member, which gives the untyped address its type. Only the
// first missing name is kept in error.
template <typename Function>
bool Resolve(void* handle, const char* name, Function& into, std::string& error)
{
    into = reinterpret_cast<Function>(::dlsym(handle, name));
    if (into == nullptr && error.empty())
        error = std::string(kLibraryName) + " has no function " + name;
    return into != nullptr;
}

Opened OpenLibrary()
{
    Opened opened;
    // RTLD_NOW makes an unresolved function fail here rather than at its first call later;
    // RTLD_LOCAL keeps the library's symbols from serving libraries loaded afterwards.
    void* handle = ::dlopen(kLibraryName, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* reason = ::dlerror();
        opened.error = std::string("the synthesizer library ") + kLibraryName + " cannot be opened" +
                       (reason != nullptr ? std::string(": ") + reason : std::string()) +
                       " (the Debian package libfluidsynth3 provides it)";
        return opened;
    }
    FluidLibrary& f = opened.functions;
    std::string& e = opened.error;
    // The &= below does not short-circuit, so each name is looked up even after a miss. A new
    // member of FluidLibrary needs its line here, or it stays null while usable is true.
    bool all = true;
    all &= Resolve(handle, "fluid_set_log_function", f.set_log_function, e);
    all &= Resolve(handle, "fluid_is_soundfont", f.is_soundfont, e);
    all &= Resolve(handle, "fluid_free", f.free, e);
    all &= Resolve(handle, "new_fluid_settings", f.new_settings, e);
    all &= Resolve(handle, "delete_fluid_settings", f.delete_settings, e);
    all &= Resolve(handle, "fluid_settings_dupstr", f.settings_dupstr, e);
    all &= Resolve(handle, "fluid_settings_setnum", f.settings_setnum, e);
    all &= Resolve(handle, "fluid_settings_setint", f.settings_setint, e);
    all &= Resolve(handle, "new_fluid_synth", f.new_synth, e);
    all &= Resolve(handle, "delete_fluid_synth", f.delete_synth, e);
    all &= Resolve(handle, "new_fluid_defsfloader", f.new_defsfloader, e);
    all &= Resolve(handle, "fluid_sfloader_set_callbacks", f.sfloader_set_callbacks, e);
    all &= Resolve(handle, "fluid_synth_add_sfloader", f.synth_add_sfloader, e);
    all &= Resolve(handle, "fluid_synth_sfload", f.synth_sfload, e);
    all &= Resolve(handle, "fluid_synth_get_active_voice_count", f.synth_get_active_voice_count, e);
    all &= Resolve(handle, "fluid_synth_write_float", f.synth_write_float, e);
    all &= Resolve(handle, "fluid_synth_set_channel_type", f.synth_set_channel_type, e);
    all &= Resolve(handle, "fluid_synth_program_change", f.synth_program_change, e);
    all &= Resolve(handle, "fluid_synth_noteon", f.synth_noteon, e);
    all &= Resolve(handle, "fluid_synth_noteoff", f.synth_noteoff, e);
    all &= Resolve(handle, "fluid_synth_key_pressure", f.synth_key_pressure, e);
    all &= Resolve(handle, "fluid_synth_cc", f.synth_cc, e);
    all &= Resolve(handle, "fluid_synth_channel_pressure", f.synth_channel_pressure, e);
    all &= Resolve(handle, "fluid_synth_pitch_bend", f.synth_pitch_bend, e);
    opened.usable = all;
    return opened;
}

const Opened& TheLibrary()
{
    // Initialised once, with other threads waiting meanwhile; a failure is kept too, so there is
    // no second attempt.
    static const Opened opened = OpenLibrary();
    return opened;
}

}  // namespace

const FluidLibrary* FluidLibrary::Open()
{
    const Opened& opened = TheLibrary();
    return opened.usable ? &opened.functions : nullptr;
}

std::string FluidLibrary::OpenError()
{
    return TheLibrary().error;
}

const FluidLibrary& Fluid()
{
    const FluidLibrary* library = FluidLibrary::Open();
    if (library == nullptr)
        throw std::logic_error("the synthesizer library is used before it was opened: " + FluidLibrary::OpenError());
    return *library;
}

}  // namespace vell_midi
