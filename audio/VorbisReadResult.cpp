#include "VorbisReadResult.h"

#include "LoggedStep.h"

#include "vell_audio/OggVorbisDecodeError.h"

#include "kit/CoutBuffer.h"

#include <vorbis/codec.h>

namespace vell_audio {

bool ApplyVorbisReadResult(long result, uint64_t& written)
{
    switch (result) {
    case 0:
        return false;
    case OV_HOLE: {
        kit::CoutBuffer out;
        out << "[WARN] " << "Interruption in Vorbis data (OV_HOLE)." << kit::endl;
        return true;
    }
    case OV_EBADLINK:
        throw OggVorbisDecodeError("Invalid bit stream reading Vorbis data (OV_EBADLINK).");
    case OV_EINVAL:
        throw OggVorbisDecodeError("Corrupt header or invalid Vorbis file handle (OV_EINVAL).");
    default:
        break;
    }
    // Any other failure (a read error, an internal fault) must not be taken
    // for a byte count.
    if (result < 0)
        LoggedStep::Fail<OggVorbisDecodeError>(__FILE_NAME__, __LINE__, result, "reading Ogg Vorbis data");
    written += static_cast<uint64_t>(result);
    return true;
}

} // namespace vell_audio
