#pragma once

// A show-control desk that speaks through liblo, the common OSC library on Linux, from
// inside the test process. The tests of the program's whole window send with it rather
// than with liblo's command-line sender: those tests run the player's threads, and a
// process started from a threaded program cannot be followed by the thread checker.

#include <lo/lo.h>

#include <cstdint>
#include <string>

namespace osc_test {

// Sends a message without arguments to 127.0.0.1:port; true when liblo sent the datagram.
inline bool LibloSend(uint16_t port, const std::string& address)
{
    lo_address desk = lo_address_new("127.0.0.1", std::to_string(port).c_str());
    if (desk == nullptr)
        return false;
    lo_message message = lo_message_new();
    const int sent = lo_send_message(desk, address.c_str(), message);
    lo_message_free(message);
    lo_address_free(desk);
    return sent > 0;
}

} // namespace osc_test
