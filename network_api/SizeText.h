#pragma once

#include <cstdint>
#include <string>

namespace vell::networking {

// A size for a message: whole GiB or MiB in those units ("64 MiB"), any other size
// in bytes ("1409 bytes").
std::string SizeText(uint64_t bytes);

} // namespace vell::networking
