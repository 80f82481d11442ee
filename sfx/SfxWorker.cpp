#include "sfx/SfxWorker.h"

#include <QDebug>

#include <exception>

namespace vell::audio {

SfxWorker::~SfxWorker()
{
    StopAndJoin();
}

void SfxWorker::Start()
{
    const std::lock_guard guard(mutex_);
    thread_ = std::thread([this] {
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
