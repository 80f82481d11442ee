/*
 * Compares two sets of sound effect properties through tuples of references, so nothing is copied
 * and the first differing member settles the answer.
 */
#include "vell_core/SfxProperties.h"

#include <tuple>

namespace CL {

bool operator==(const SfxProperties& a, const SfxProperties& b)
{
    return std::tie(a.effectId_, a.effectIdIndex_, a.name_, a.outputPath_, a.volume_, a.pan_, a.reverb_, a.repeats_,
                    a.fadeInMs_, a.fadeOutMs_) ==
        std::tie(b.effectId_, b.effectIdIndex_, b.name_, b.outputPath_, b.volume_, b.pan_, b.reverb_, b.repeats_,
                 b.fadeInMs_, b.fadeOutMs_);
}

} // namespace CL
