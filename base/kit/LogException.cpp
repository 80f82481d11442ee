/*
 * Forwards the text and source position to VellLogException; an exception escaping that call would
 * end the program.
 */
#include "kit/LogException.h"

#include "vell_core/VellLogException.h"

namespace kit {

void LogException(const std::string& text, const char* file, int line) noexcept
{
    VellLogException(text, file, line);
}

} // namespace kit
