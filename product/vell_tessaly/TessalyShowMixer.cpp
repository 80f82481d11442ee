/*
 * Stores a copy of the mix in another folder, under the base name of the mixer's own file.
 */
#include "vell_tessaly/TessalyShowMixer.h"

#include "vell_core/WriteFileAtomically.h"

#include "kit/Path.h"

#include <mutex>
#include <sstream>

std::string TessalyShowMixer::SaveCopy(const std::string& folder)
{
    std::ostringstream bytes(std::ios::out | std::ios::binary);
    {
        // The lock covers only the serialising into memory, not the disk write.
        const std::lock_guard<kit::RecursiveMutex> lock(GetMixerLock());
        WriteToStream(bytes);
    }
    const std::string path = kit::path::Join(folder, kit::path::basename(GetMixerFileName()));
    vell::WriteFileAtomically(path, bytes.str());
    return path;
}
