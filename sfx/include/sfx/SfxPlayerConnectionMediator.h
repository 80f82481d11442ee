#pragma once

#include "sfx/SfxDto.h"
#include "sfx/SfxRepository.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <future>
#include <memory>

namespace vell::audio {

class SfxPlayerControllerImpl;
class SfxPlayerProxy;

// The process-wide broker between the player proxies, outside listeners and the
// one controller: it wires each new proxy to the controller, passes general
// requests on to the controller and the controller's notices on to listeners.
class SfxPlayerConnectionMediator : public QObject {
    Q_OBJECT
public:
    // Made by the first call, on that thread, and never destroyed.
    static SfxPlayerConnectionMediator& instance();

signals:
    void createSfxPlayer(uint64_t id, vell::audio::sfx::SfxDto sfx,
                         std::shared_ptr<std::promise<void>> playerCreated);
    void soundEffectsChanged();
    void onSfxIsReady(QString effectId);
    void activeSfxRepositoryRequested(std::promise<vell::audio::SfxRepository*>* repository);
    void preloadCustomAudio(QString file);
    void soundEffectError(QString priority, QString message, QString what);
    void fadeRequested(uint64_t id, double volume, unsigned duration);
    void playingSfx(uint64_t id, QString eventId);
    void setPosition(uint64_t id, double position);

public slots:
    bool registerSfxPlayerController(vell::audio::SfxPlayerControllerImpl& controller);
    // Without a live controller the promise carries "No sound effect player
    // controller registered" and the result is false.
    bool registerSfxPlayerProxy(vell::audio::SfxPlayerProxy* proxy, uint64_t id, vell::audio::sfx::SfxDto sfx,
                                std::shared_ptr<std::promise<void>> playerCreated);
    void onSoundEffectsChanged();
    void onActiveSfxRepositoryRequested(std::promise<vell::audio::SfxRepository*>* repository);
    void onFadeRequested(uint64_t id, double volume, unsigned duration);
    void onPlayingSfx(uint64_t id, QString eventId);
    void onSetPosition(uint64_t id, double position);

private:
    explicit SfxPlayerConnectionMediator(QObject* parent = nullptr);

    QPointer<SfxPlayerControllerImpl> controller_;
};

} // namespace vell::audio
