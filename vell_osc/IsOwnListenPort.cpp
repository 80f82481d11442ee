/*
 * Keeps the process-wide record of ports being listened on, with one mutex around every access.
 * Entries are counted, so a port added twice stays known until it is removed twice.
 */
#include "vell_osc/IsOwnListenPort.h"

#include "OwnListenPorts.h"

#include <mutex>
#include <set>

namespace vell::osc {

namespace {

std::mutex& PortsMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::multiset<uint16_t>& Ports()
{
    static std::multiset<uint16_t> ports;
    return ports;
}

} // namespace

bool IsOwnListenPort(uint16_t port)
{
    std::lock_guard<std::mutex> lock(PortsMutex());
    return Ports().count(port) != 0;
}

namespace detail {

void AddOwnListenPort(uint16_t port)
{
    std::lock_guard<std::mutex> lock(PortsMutex());
    Ports().insert(port);
}

void RemoveOwnListenPort(uint16_t port)
{
    std::lock_guard<std::mutex> lock(PortsMutex());
    // Erasing by iterator drops one entry, where erasing by value would drop every entry for the
    // port. An unknown port is ignored.
    const auto found = Ports().find(port);
    if (found != Ports().end())
        Ports().erase(found);
}

} // namespace detail

} // namespace vell::osc
