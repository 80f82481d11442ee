/*
 * Saves and loads the mixer settings as one file in the show folder, leaving the content to
 * LoadFromStream and WriteToStream. A save first serializes everything into memory, so the bytes
 * can be compared with lastSaved_ or with the file before Write_ replaces anything. Loading and
 * saving hold mixerLock_ throughout, and stream or write failures reach the caller as
 * MixerIoError.
 */
#include "midi_app_core/Mixer.h"

#include "midi_app_core/MixerIoError.h"

#include "vell_core/CallbackDispatcher.h"
#include "vell_core/Directories.h"
#include "vell_core/WriteFileAtomically.h"

#include "kit/Path.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <sys/stat.h>

namespace {

// Whether path is a file of exactly these bytes; a file that cannot be read holds none.
bool FileHolds(const std::string& path, const std::string& bytes)
{
    std::ifstream file(path, std::ios::in | std::ios::binary);
    if (!file)
        return false;
    // One byte more than expected is requested, so that a longer file is noticed: for 10 bytes 11
    // are asked for, and a file of 12 yields a count of 11, which does not match. A file of the
    // right length ends early and sets failbit, hence the test of bad() alone.
    std::string held(bytes.size() + 1, '\0');
    file.read(held.data(), static_cast<std::streamsize>(held.size()));
    return !file.bad() && file.gcount() == static_cast<std::streamsize>(bytes.size()) &&
           held.compare(0, bytes.size(), bytes) == 0;
}

} // namespace

Mixer::Mixer() : showFolder_(directories.GetShowDirectory())
{
    notify::callbackDispatcher.AddCallback(this, notify::names::songLoaded, [this](void*) { OnSongLoaded(); });
}

Mixer::~Mixer()
{
    RemoveCallbacks_();
}

void Mixer::RemoveCallbacks_()
{
    notify::callbackDispatcher.RemoveCallbacksForTarget(this);
}

std::string Mixer::GetMixerFileName() const
{
    return kit::path::Join(showFolder_, "mixersettings");
}

void Mixer::LoadFromFile()
{
    std::lock_guard<kit::RecursiveMutex> lock(mixerLock_);
    std::ifstream stream;
    // With these bits raised as exceptions, a failed open and a read past the end both arrive in
    // the handlers below instead of going unnoticed.
    stream.exceptions(std::ios::badbit | std::ios::failbit | std::ios::eofbit);
    try {
        stream.open(GetMixerFileName(), std::ios::in | std::ios::binary);
    } catch (const std::ios_base::failure&) {
        throw MixerIoError("Unable to read from mixer settings file.");
    }
    try {
        LoadFromStream(stream);
    } catch (const std::ios_base::failure&) {
        throw MixerIoError("Error occurred while reading mixer settings from file.");
    }
}

void Mixer::SaveToFile()
{
    std::lock_guard<kit::RecursiveMutex> lock(mixerLock_);
    const std::string bytes = Serialize_();
    lastSaved_ = bytes;
    Write_(bytes);
}

void Mixer::SaveChanges()
{
    std::lock_guard<kit::RecursiveMutex> lock(mixerLock_);
    const std::string bytes = Serialize_();
    lastSaved_ = bytes;
    // An identical file is left untouched, which also covers settings that were loaded and never
    // changed.
    if (!FileHolds(GetMixerFileName(), bytes))
        Write_(bytes);
}

void Mixer::SaveToFileUnlessSaved()
{
    // SaveChanges takes the same lock again and serializes anew; this works because the mutex is
    // recursive.
    std::lock_guard<kit::RecursiveMutex> lock(mixerLock_);
    if (lastSaved_ != Serialize_())
        SaveChanges();
}

std::string Mixer::Serialize_()
{
    std::ostringstream bytes(std::ios::out | std::ios::binary);
    WriteToStream(bytes);
    return bytes.str();
}

void Mixer::Write_(const std::string& bytes)
{
    struct stat folder {};
    int reason = 0;
    // The folder is checked first so that the message can name the system's reason. An empty
    // folder name is checked as the current directory, and a plain file in the folder's place
    // gives ENOTDIR.
    if (::stat(showFolder_.empty() ? "." : showFolder_.c_str(), &folder) != 0)
        reason = errno;
    else if (!S_ISDIR(folder.st_mode))
        reason = ENOTDIR;
    if (reason != 0) {
        throw MixerIoError("Unable to write to mixer settings file. Cannot write \"" + GetMixerFileName() +
                           "\": " + std::strerror(reason));
    }
    try {
        vell::WriteFileAtomically(GetMixerFileName(), bytes);
    } catch (const std::exception& e) {
        throw MixerIoError(std::string("Error occurred while writing mixer settings to file. ") + e.what());
    }
}
