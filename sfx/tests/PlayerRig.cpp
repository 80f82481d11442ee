/*
 * Sets up one effect player with its decoded file and thread pools for a test, and waits with a
 * ten-second limit for it to finish or report progress. Signals from the player only raise
 * counters, which the waits and tests read.
 */
#include "PlayerRig.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

namespace sfx_test {

std::string EffectPath(const std::string& relative)
{
    return std::string(SFX_DATA_FOLDER) + "/vell_data/sfx/" + relative;
}

vell::audio::sfx::SfxDto::SfxDtoBuilder PlayerRig::Request(const std::string& effect)
{
    vell::audio::sfx::SfxDto::SfxDtoBuilder builder;
    builder.name(effect).effectId(effect).eventId(effect).effectPath(EffectPath("effects/" + effect + ".sfx"));
    return builder;
}

PlayerRig::PlayerRig(const vell::audio::sfx::SfxDto& request)
    : playbackPool_(std::make_shared<QThreadPool>()), stopPool_(std::make_shared<QThreadPool>()),
      file_(std::make_unique<vell::audio::EncryptedVorbisFile>(request.effectPath())),
      player_(std::make_unique<vell::audio::SfxPlayerImpl>(request, playbackPool_, stopPool_))
{
    playbackPool_->setMaxThreadCount(16);
    player_->SetFile(file_.get());
    // A direct connection counts in the emitting thread, without needing an event loop.
    QObject::connect(player_.get(), &vell::audio::SfxPlayerImpl::sfxFinished, player_.get(),
                     [this] { ++finished_; }, Qt::DirectConnection);
    QObject::connect(player_.get(), &vell::audio::SfxPlayerImpl::progress, player_.get(),
                     [this] { ++progress_; }, Qt::DirectConnection);
}

PlayerRig::~PlayerRig()
{
    // The player must have stopped before it is destroyed, and it goes before the file, to which
    // it holds a raw pointer.
    if (!player_->Done()) {
        player_->Stop(true);
        player_->WaitUntilDone();
    }
    player_.reset();
    playbackPool_->waitForDone();
}

namespace {

template <typename Condition>
bool RunUntil(Condition condition)
{
    QElapsedTimer timer;
    timer.start();
    while (!condition() && timer.elapsed() < 10000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return condition();
}

} // namespace

bool PlayerRig::WaitDone()
{
    return RunUntil([this] { return player_->Done(); });
}

bool PlayerRig::WaitProgress(int reports)
{
    // Strictly more than the given number: WaitProgress(3) needs a fourth report.
    return RunUntil([this, reports] { return progress_.load() > reports; });
}

} // namespace sfx_test
