/*
 * Runs a derived class's Run() on one thread. Stopping is cooperative: RequestStop only sets a
 * flag that Run has to check, and Join waits for it to return.
 */
#include "sfx/SfxWorker.h"

#include <QDebug>

#include <exception>
#include <stdexcept>

namespace vell::audio {

SfxWorker::~SfxWorker()
{
    StopAndJoin();
}

void SfxWorker::Start()
{
    const std::lock_guard guard(mutex_);
    // A second thread would replace a joinable one, which ends the process.
    if (thread_.joinable())
        throw std::logic_error("A sound effect worker is started once");
    thread_ = std::thread([this] {
        // An exception leaving a thread's function would end the process, so it is logged here.
        try {
            Run();
        } catch (const std::exception& e) {
            qWarning().noquote() << "Sound effect worker failed:" << e.what();
        } catch (...) {
            qWarning().noquote() << "Sound effect worker failed";
        }
    });
}

void SfxWorker::RequestStop()
{
    stopRequested_ = true;
}

bool SfxWorker::Joinable()
{
    const std::lock_guard guard(mutex_);
    return thread_.joinable();
}

void SfxWorker::Join()
{
    // Held while waiting, so Start and Joinable block until the thread has ended.
    const std::lock_guard guard(mutex_);
    if (thread_.joinable())
        thread_.join();
}

void SfxWorker::StopAndJoin()
{
    RequestStop();
    Join();
}

} // namespace vell::audio
