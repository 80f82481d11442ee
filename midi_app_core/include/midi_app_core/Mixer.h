#pragma once

#include "kit/RecursiveMutex.h"

#include <iosfwd>
#include <optional>
#include <string>

// A show's mixer: its settings live in the file "mixersettings" of the show folder, and
// a subclass sends them to the player whenever a song has been loaded (topic
// songLoaded). The subclass removes this object's callbacks first thing in its
// destructor, before its members go.
//
// The show folder is the one open when the mixer is made: a mixer released after the
// next show has opened still saves into its own show.
class Mixer {
public:
    Mixer();
    virtual ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    virtual void ResetToDefaultSettings() = 0;

protected:
    // Reads the whole file. MixerIoError "Unable to read from mixer settings file."
    // when it cannot be opened, "Error occurred while reading mixer settings from
    // file." when it ends early; MixerInvalidFileError from the readers as they throw it.
    void LoadFromFile();
    // Serializes in memory, then replaces the file atomically, so a failed save leaves
    // the old file as it was. std::length_error for a text of 256 bytes or more;
    // MixerIoError "Unable to write to mixer settings file." when the show folder is no
    // folder, "Error occurred while writing mixer settings to file." when the write fails,
    // each followed by the file's name and the system's reason.
    void SaveToFile();
    // SaveToFile, only where the mix differs from what the show folder holds: nothing
    // when the file has these bytes already.
    void SaveChanges();
    // SaveChanges, unless the mix is the one last given to a save: its caller has
    // already learnt how that save went, and a second failure would only repeat it.
    void SaveToFileUnlessSaved();
    std::string GetMixerFileName() const;

    virtual void LoadFromStream(std::istream& stream) = 0;
    virtual void WriteToStream(std::ostream& stream) = 0;
    virtual void OnSongLoaded() = 0;

    // Guards the settings; never held while calling into the player.
    kit::RecursiveMutex& GetMixerLock() { return mixerLock_; }
    void RemoveCallbacks_();

private:
    std::string Serialize_();
    void Write_(const std::string& bytes);

    kit::RecursiveMutex mixerLock_;
    const std::string showFolder_;
    // The bytes of the last save, whether it succeeded or not.
    std::optional<std::string> lastSaved_;
};
