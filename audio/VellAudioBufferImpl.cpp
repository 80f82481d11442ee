/*
 * Allocates one segment's staging memory, zeroed so that it holds no indeterminate bytes.
 */
#include "VellAudioBufferImpl.h"

namespace vell_audio {

VellAudioBufferImpl::VellAudioBufferImpl(uint32_t capacityBytes, uint8_t segmentIndex)
    : data_(new uint8_t[capacityBytes]()), capacityBytes_(capacityBytes), segmentIndex_(segmentIndex)
{
}

} // namespace vell_audio
