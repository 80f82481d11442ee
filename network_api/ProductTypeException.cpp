/*
 * Holds its own copy of the message, so the pointer from what() stays valid while the exception
 * object lives and is unchanged.
 */
#include "vell_networking/ProductTypeException.h"

namespace vell_download {

ProductTypeException::ProductTypeException(const std::string& text) : text(text) {}

const char* ProductTypeException::what() const noexcept
{
    return text.c_str();
}

} // namespace vell_download
