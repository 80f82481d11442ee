/*
 * Delivers injected bytes to the callbacks of connections opened on a named in-process source, on
 * the injecting thread. The mutex guards sources and listeners but is released around each
 * callback, so a callback may call back into this object. Deliveries are marked as begun and ended
 * under the mutex, which lets closing a connection take account of callbacks still running.
 */
#include "vell_midi/VirtualMidiInput.h"

#include <algorithm>
#include <stdexcept>

namespace vell_midi {

class VirtualMidiInput::Connection : public MidiInputConnection {
public:
    explicit Connection(VirtualMidiInput& input) : input_(input) {}
    // The destructor calls into the input, which must therefore outlive its connections.
    ~Connection() override { input_.Close_(this); }

private:
    VirtualMidiInput& input_;
};

void VirtualMidiInput::AddSource(const std::string& name)
{
    std::lock_guard<std::mutex> lock(mutex_);
    sources_.push_back(name);
}

void VirtualMidiInput::Inject(const std::string& sourceName, const std::vector<uint8_t>& bytes)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // With duplicate names the first source added is the one found.
    const auto source = std::find(sources_.begin(), sources_.end(), sourceName);
    if (source == sources_.end())
        throw std::out_of_range("There is no virtual MIDI source \"" + sourceName + "\".");
    const size_t index = static_cast<size_t>(source - sources_.begin());
    // A copy, because listeners_ may change whenever the lock is released for a callback.
    std::vector<Listener> listening;
    for (const Listener& listener : listeners_) {
        if (listener.source == index)
            listening.push_back(listener);
    }
    for (const Listener& listener : listening) {
        // Closed while an earlier callback of this call ran: it must not run any more.
        const bool open = std::any_of(listeners_.begin(), listeners_.end(),
                                      [&](const Listener& l) { return l.serial == listener.serial; });
        if (!open)
            continue;
        // Marked before unlocking, so that a close on another thread cannot slip in between and
        // miss this delivery.
        deliveries_.Begin(listener.connection);
        lock.unlock();
        try {
            listener.callback(bytes.data(), bytes.size());
        } catch (...) {
            // The delivery must end under the lock even on failure; the exception then skips the
            // remaining listeners.
            lock.lock();
            deliveries_.End(listener.connection);
            throw;
        }
        lock.lock();
        deliveries_.End(listener.connection);
    }
}

std::vector<MidiEndPoint> VirtualMidiInput::ListSources()
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<MidiEndPoint> list;
    // An index is a uint8_t, so sources past the 256th are not listed.
    for (size_t i = 0; i < sources_.size() && i < 256; ++i)
        list.push_back({static_cast<uint8_t>(i), sources_[i], "virtual:" + sources_[i]});
    return list;
}

std::unique_ptr<MidiInputConnection> VirtualMidiInput::Open(uint8_t index, MessageCallback callback)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (index >= sources_.size())
        throw std::out_of_range("There is no MIDI source " + std::to_string(index) + ".");
    auto connection = std::make_unique<Connection>(*this);
    // The serial tells this listener from a later one whose connection reuses the same address.
    listeners_.push_back({connection.get(), ++lastSerial_, index, std::move(callback)});
    return connection;
}

void VirtualMidiInput::Close_(const Connection* connection)
{
    std::unique_lock<std::mutex> lock(mutex_);
    // Removed before the wait, so that no new delivery to it can begin meanwhile.
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [&](const Listener& l) { return l.connection == connection; }),
                     listeners_.end());
    deliveries_.WaitForOtherThreads(lock, connection);
}

} // namespace vell_midi
