/*
 * Writes a sound effect type as text; a value that matches no case gives an error text instead of
 * an exception.
 */
#include "sfx/SfxType.h"

namespace vell::audio {

std::ostream& operator<<(std::ostream& out, const SfxType& type)
{
    switch (type) {
    case SfxType::AMBIENT:
        return out << "SFX::AMBIENT";
    case SfxType::PRIMARY:
        return out << "SFX::PRIMARY";
    case SfxType::USER_PROVIDED:
        return out << "SFX::USER_PROVIDED";
    }
    return out << "Error: Unknown SFX type";
}

} // namespace vell::audio
