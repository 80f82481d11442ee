/*
 * Parses the bytes of one MIDI input connection and hands each channel message to the handler.
 * Every connection's callback carries a generation number, and Deliver_ drops messages whose
 * number is no longer current. Handlers run without mutex_, so deliveries_ tracks them, and a
 * change of handler or connection waits for those on other threads. A handler may reconnect or
 * disconnect from within.
 */
#include "vell_midi/MidiMessageDispatcher.h"

#include "vell_core/VellLogException.h"

#include <exception>

namespace vell_midi {
namespace {

// The dispatchers whose handler runs on this thread, innermost last.
thread_local std::vector<const MidiMessageDispatcher*> handlersRunning;

} // namespace

MidiMessageDispatcher::MidiMessageDispatcher() : backend_(GetMidiInputBackend()) {}

MidiMessageDispatcher::~MidiMessageDispatcher()
{
    Disconnect();
}

void MidiMessageDispatcher::SetMessageHandler(MessageHandler handler)
{
    std::unique_lock<std::mutex> lock(mutex_);
    handler_ = handler ? std::make_shared<const MessageHandler>(std::move(handler)) : nullptr;
    // Once this returns, no other thread still runs the old handler. The calling thread's own
    // delivery is left out, since waiting for itself would never end.
    deliveries_.WaitForOtherThreads(lock, this);
}

bool MidiMessageDispatcher::GetIsConnected() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return connection_ != nullptr;
}

uint8_t MidiMessageDispatcher::GetPortIndex() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return portIndex_;
}

void MidiMessageDispatcher::ConnectByIndex(uint8_t index)
{
    uint64_t generation = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        generation = ++lastGeneration_;
    }
    // Opened outside the lock: the backend may deliver at once, and such a delivery
    // is dropped until the new connection is in place.
    std::unique_ptr<MidiInputConnection> opened = backend_->Open(
        index, [this, generation](const uint8_t* bytes, size_t size) { Deliver_(generation, bytes, size); });
    // If Open throws, this point isn't reached and the old connection stays in use.
    std::unique_lock<std::mutex> lock(mutex_);
    std::unique_ptr<MidiInputConnection> previous = std::move(connection_);
    connection_ = std::move(opened);
    // From here on messages of the previous connection are dropped.
    generation_ = generation;
    portIndex_ = index;
    deliveries_.WaitForOtherThreads(lock, this);
    Retire_(std::move(previous), lock);
}

void MidiMessageDispatcher::Disconnect()
{
    std::unique_lock<std::mutex> lock(mutex_);
    std::unique_ptr<MidiInputConnection> previous = std::move(connection_);
    generation_ = 0;
    deliveries_.WaitForOtherThreads(lock, this);
    Retire_(std::move(previous), lock);
}

void MidiMessageDispatcher::Retire_(std::unique_ptr<MidiInputConnection> connection,
                                    std::unique_lock<std::mutex>& lock)
{
    if (connection)
        retired_.push_back(std::move(connection));
    // Closing here would wait for the very callback this handler runs in. The connection stays in
    // retired_ until a later connect or disconnect from outside a handler.
    if (InHandlerOnThisThread_())
        return;
    std::vector<std::unique_ptr<MidiInputConnection>> closing;
    // Swapped out under the lock, so that no two threads close the same connection.
    closing.swap(retired_);
    // Closing waits for the connection's callback, which may be waiting for this lock.
    lock.unlock();
    closing.clear();
    lock.lock();
}

bool MidiMessageDispatcher::InHandlerOnThisThread_() const
{
    for (const MidiMessageDispatcher* running : handlersRunning) {
        if (running == this)
            return true;
    }
    return false;
}

void MidiMessageDispatcher::Deliver_(uint64_t generation, const uint8_t* bytes, size_t size)
{
    for (const ChannelMessage& message : ParseChannelMessages(bytes, size)) {
        std::unique_lock<std::mutex> lock(mutex_);
        // Tested for each message, because the handler may have changed the connection during the
        // one before.
        if (generation != generation_ || !handler_)
            return;
        // This copy keeps the handler alive if it is replaced while it runs.
        const std::shared_ptr<const MessageHandler> handler = handler_;
        deliveries_.Begin(this);
        handlersRunning.push_back(this);
        lock.unlock();
        try {
            (*handler)(message);
        } catch (const std::exception& e) {
            // Logged instead of passed on, so that the backend's callback isn't unwound and the
            // bookkeeping below still runs.
            VellLogException(e.what(), __FILE__, __LINE__);
        } catch (...) {
            VellLogException("Unknown exception.", __FILE__, __LINE__);
        }
        lock.lock();
        handlersRunning.pop_back();
        deliveries_.End(this);
    }
}

} // namespace vell_midi
