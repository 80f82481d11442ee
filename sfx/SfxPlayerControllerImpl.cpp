#include "sfx/SfxPlayerControllerImpl.h"

#include "SfxBackendWarmUp.h"
#include "sfx/CustomAudioException.h"
#include "sfx/EncryptedVorbisFile.h"
#include "sfx/SfxException.h"
#include "sfx/SfxMetaTypes.h"
#include "sfx/SfxPlayerConnectionMediator.h"
#include "sfx/UserAudioFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDebug>
#include <QMetaObject>
#include <QThread>
#include <QUuid>

#include <algorithm>
#include <atomic>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <unordered_set>

namespace vell::audio {

namespace {

std::atomic<uint64_t> nextPlayerId{1};
constexpr int kRowCheckMs = 50;
// How long the end of an application waits for the runs it has stopped, and then for the
// sound server's answers to the closing of their streams.
constexpr int kEndWaitMs = 2000;
constexpr int kServerAnswersMs = 200;

// The process's controller, once made; never destroyed.
std::mutex controllerLock;
SfxPlayerControllerImpl* theController = nullptr;

// Post routines are called, and forgotten, at the end of each application object, so
// each one registers the end of the runs anew when it is made.
void RegisterRunsEnd()
{
    qAddPostRoutine(&EndRunsAtApplicationEnd);
}

bool EndsInSfx(const std::string& path)
{
    return path.size() >= 4 && path.compare(path.size() - 4, 4, ".sfx") == 0;
}

bool IsShipped(SfxType type)
{
    return type == SfxType::AMBIENT || type == SfxType::PRIMARY;
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(RegisterRunsEnd)

// The controller lives to the process's end, but Qt Multimedia's connection to the sound
// server goes with the process's static objects, and a sink still open then brings the
// process down inside the sound server's client library: every run is ended, and its
// sink released, while the application object ends. A sound server that does not let a
// sink go must not hold the end for ever. The maps belong to the controller's thread:
// a controller made on another thread than the application's is left to that thread.
void EndRunsAtApplicationEnd()
{
    SfxPlayerControllerImpl* controller = nullptr;
    {
        const std::lock_guard guard(controllerLock);
        controller = theController;
    }
    if (!controller || controller->thread() != QThread::currentThread())
        return;
    const auto allDone = [controller] {
        return std::all_of(controller->players_.begin(), controller->players_.end(),
                           [](const auto& player) { return player.second->Done(); }) &&
               std::all_of(controller->retiredPlayers_.begin(), controller->retiredPlayers_.end(),
                           [](const auto& player) { return player->Done(); });
    };
    if (allDone())
        return;
    controller->stop(true);
    QDeadlineTimer deadline(kEndWaitMs);
    while (!allDone() && !deadline.hasExpired())
        QThread::msleep(5);
    if (!allDone()) {
        qWarning().noquote() << "Sound effects are still playing; the program ends without them.";
        return;
    }
    // The server still answers the closing of the last streams: Qt Multimedia's
    // connection must not go while those answers arrive.
    QThread::msleep(kServerAnswersMs);
}

SfxPlayerControllerImpl& SfxPlayerControllerImpl::instance(std::unique_ptr<SfxRepository>& repository)
{
    const std::lock_guard guard(controllerLock);
    if (!theController)
        theController = new SfxPlayerControllerImpl(repository);
    return *theController;
}

uint64_t SfxPlayerControllerImpl::NewPlayerId()
{
    return nextPlayerId.fetch_add(1);
}

SfxPlayerControllerImpl::SfxPlayerControllerImpl(std::unique_ptr<SfxRepository>& repository)
    : files_(std::make_unique<std::unordered_map<std::string, std::unique_ptr<SfxFileInterface>>>()),
      playbackPool_(std::make_shared<QThreadPool>()),
      activeAudioList_(std::make_shared<vell::sfx::ActiveAudioListModel>()), repository_(std::move(repository))
{
    RegisterSfxMetaTypes();
    // Without a real-time scheduling policy Linux ignores this priority; it is kept
    // for systems that grant it.
    playbackPool_->setThreadPriority(QThread::TimeCriticalPriority);
    playbackPool_->setMaxThreadCount(16);
    connect(this, &SfxPlayerControllerImpl::sfxPlayerControllerImplCreated, &SfxPlayerConnectionMediator::instance(),
            &SfxPlayerConnectionMediator::registerSfxPlayerController);
    emit sfxPlayerControllerImplCreated(*this);
    connect(activeAudioList_.get(), &vell::sfx::ActiveAudioListModel::playTrack, this,
            [this](quint64 id) { onPlaySfx(id); });
    connect(activeAudioList_.get(), &vell::sfx::ActiveAudioListModel::stopTrack, this,
            [this](quint64 id, bool isUrgent) { onStopSfx(id, isUrgent); });
    connect(activeAudioList_.get(), &vell::sfx::ActiveAudioListModel::isPinnedChanged, this,
            [this](quint64 id, bool isPinned) { onIsPinnedChanged(id, isPinned); });
    reaper_.setInterval(50);
    connect(&reaper_, &QTimer::timeout, this, &SfxPlayerControllerImpl::reapRetired_);
    // Started now, the first effect played starts as quickly as any later one instead of
    // most of a second late. Nothing on this thread waits for it: an effect played before
    // the backends have started starts once they have.
    warmUp_ = std::make_unique<SfxBackendWarmUp>();
}

SfxPlayerControllerImpl::~SfxPlayerControllerImpl() = default;

SfxPlayerImpl& SfxPlayerControllerImpl::player_(uint64_t id) const
{
    return *players_.at(id);
}

SfxPlayerImpl& SfxPlayerControllerImpl::newPlayer_(uint64_t id, const sfx::SfxDto& sfx)
{
    const auto [entry, made_] =
        players_.try_emplace(id, std::make_unique<SfxPlayerImpl>(sfx, playbackPool_, std::make_shared<QThreadPool>()));
    if (!made_)
        throw std::logic_error("player id " + std::to_string(id) + " is taken");
    auto& made = *entry->second;
    connect(&made, &SfxPlayerImpl::sfxFinished, this, &SfxPlayerControllerImpl::onPlayerDone);
    return made;
}

void SfxPlayerControllerImpl::keepShippedFile_(const std::string& effectId, const std::string& path)
{
    if (files_->contains(effectId))
        return;
    auto file = std::make_unique<EncryptedVorbisFile>(path);
    connect(file.get(), &EncryptedVorbisFile::isReady, this, &SfxPlayerControllerImpl::onIsReady);
    files_->emplace(effectId, std::move(file));
}

// ---- per-player operations ----

float SfxPlayerControllerImpl::GetDuration(uint64_t id)
{
    return player_(id).GetDuration();
}

void SfxPlayerControllerImpl::SetOutputDevice(uint64_t id, const wchar_t* deviceId)
{
    player_(id).SetOutputDevice(deviceId);
}

void SfxPlayerControllerImpl::SetVolume(uint64_t id, float volume)
{
    player_(id).SetVolume(volume);
}

float SfxPlayerControllerImpl::Volume(uint64_t id)
{
    return player_(id).Volume();
}

void SfxPlayerControllerImpl::SetReverb(uint64_t id, float reverb)
{
    player_(id).SetReverb(reverb);
}

void SfxPlayerControllerImpl::SetPan(uint64_t id, float pan)
{
    player_(id).SetPan(pan);
}

void SfxPlayerControllerImpl::SetSfxPath(uint64_t id, const std::string& path)
{
    player_(id).SetSfxPath(path);
}

bool SfxPlayerControllerImpl::Done(uint64_t id)
{
    return player_(id).Done();
}

void SfxPlayerControllerImpl::WaitUntilDone(uint64_t id)
{
    player_(id).WaitUntilDone();
}

bool SfxPlayerControllerImpl::PlaysSameSfx(uint64_t id, const sfx::SfxDto& sfx)
{
    return player_(id).PlaysSameSfx(sfx);
}

std::optional<const sfx::SfxDto*> SfxPlayerControllerImpl::SfxData(uint64_t id)
{
    return &player_(id).SfxData();
}

std::optional<SfxPlayerInterface*> SfxPlayerControllerImpl::GetPlayer(const std::string& eventId)
{
    std::optional<SfxPlayerInterface*> found;
    for (const auto& [id, player] : players_)
        if (player->SfxData().eventId() == eventId)
            found = player.get();
    return found;
}

std::optional<SfxPlayerInterface*> SfxPlayerControllerImpl::GetPlayer(uint64_t id)
{
    return &player_(id);
}

std::shared_ptr<vell::sfx::ActiveAudioListModel> SfxPlayerControllerImpl::getActiveAudioList()
{
    return activeAudioList_;
}

void SfxPlayerControllerImpl::PreloadFile(const std::string& path)
{
    if (files_->contains(path))
        return;
    if (EndsInSfx(path)) {
        keepShippedFile_(path, path);
        return;
    }
    for (int attempt = 1;; ++attempt) {
        try {
            auto file = std::make_unique<UserAudioFile>(path);
            connect(file.get(), &UserAudioFile::isReady, this, &SfxPlayerControllerImpl::onIsReady);
            connect(file.get(), &UserAudioFile::decodingFailed, this,
                    [this, path, failed = file.get()](const QString& priority, const QString& message) {
                        dropFailedFile_(path, failed, priority, message);
                    });
            files_->emplace(path, std::move(file));
            return;
        } catch (const vell::sfx::CustomAudioException& e) {
            if (attempt == 2) {
                emit soundEffectError(QString::fromStdString(e.Priority()), QString::fromStdString(e.Message()),
                                      QString::fromUtf8(e.what()));
                return;
            }
        }
    }
}

// ---- players of proxies and of user files ----

void SfxPlayerControllerImpl::createSfxPlayer(uint64_t id, sfx::SfxDto sfx,
                                              std::shared_ptr<std::promise<void>> playerCreated)
{
    const auto fail = [&](const std::string& reason) {
        playerCreated->set_exception(std::make_exception_ptr(
            SfxException(("Cannot create sound effect player for " + sfx.effectId() + ": " + reason).c_str())));
    };
    // As for the answers: a promise that cannot be kept is reported, every other failure
    // goes into the promise.
    guarded_([&] {
        if (!playerCreated)
            throw std::future_error(std::future_errc::no_state);
        try {
            if (players_.contains(id))
                return fail("player id " + std::to_string(id) + " is taken");
            const bool fileKept = files_->contains(sfx.effectId());
            if (!fileKept) {
                // The file's path comes from the catalogue only, never from the request.
                const auto path = IsShipped(sfx.type()) ? manifest_.path(sfx.effectId()) : std::nullopt;
                if (!path)
                    return fail("no such sound effect");
                keepShippedFile_(sfx.effectId(), *path);
            }
            eventIds_.emplace(sfx.eventId(), id);
            newPlayer_(id, sfx).SetFile(files_->at(sfx.effectId()).get());
            if (fileKept)
                emit sfxIsReady(QString::fromStdString(sfx.effectId()));
            playerCreated->set_value();
        } catch (const std::future_error&) {
            throw;
        } catch (const std::exception& e) {
            fail(e.what());
        }
    });
}

SfxPlayerImpl& SfxPlayerControllerImpl::createCustomAudioPlayer(const CustomAudioParameters& parameters, uint64_t id)
{
    const std::string path = parameters.file().toStdString();
    auto sfx = sfx::SfxDto::builder()
                   .name(parameters.name().toStdString())
                   .effectPath(path)
                   .repeats(parameters.repeats())
                   .type(SfxType::USER_PROVIDED)
                   .volume(static_cast<float>(parameters.volume()))
                   .reverb(static_cast<float>(parameters.reverb()))
                   .pan(static_cast<float>(parameters.pan()))
                   .fadeIn(static_cast<uint16_t>(parameters.fadeIn()))
                   .fadeOut(static_cast<uint16_t>(parameters.fadeOut()))
                   .eventId(QUuid::createUuid().toString(QUuid::WithBraces).toStdString())
                   .build();
    PreloadFile(path);
    if (!files_->contains(path))
        throw vell::sfx::CustomAudioException(
            "error", "SFX Files Map does not contain the desired file, likely due to an issue loading the source file.");
    auto& player = newPlayer_(id, sfx);
    eventIds_[sfx.eventId()] = id;
    player.SetFile(files_->at(path).get());
    connect(&player, &SfxPlayerImpl::sfxFileRequested, this, &SfxPlayerControllerImpl::onSfxFileRequested,
            Qt::DirectConnection);
    return player;
}

// ---- reload and pruning ----

void SfxPlayerControllerImpl::onSoundEffectsChanged()
{
    QMetaObject::invokeMethod(this, &SfxPlayerControllerImpl::reload_, Qt::QueuedConnection);
}

void SfxPlayerControllerImpl::reload_()
{
    try {
        loadSfx();
        prunePlayers();
    } catch (const std::exception& e) {
        qWarning().noquote() << "Sound effects could not be reloaded:" << e.what();
    }
}

void SfxPlayerControllerImpl::loadSfx()
{
    if (!repository_)
        throw std::runtime_error("Null pointer for sfx repository");
    for (auto& sfx : repository_->Get()) {
        const std::string eventId = sfx.eventId();
        try {
            loadEvent_(std::move(sfx));
        } catch (const std::exception& e) {
            qWarning().noquote() << "Sound effect event" << QString::fromStdString(eventId)
                                 << "could not be loaded:" << e.what();
        }
    }
}

void SfxPlayerControllerImpl::loadEvent_(sfx::SfxDto sfx)
{
    const auto path = manifest_.path(sfx.effectId());
    if (!path) {
        qWarning().noquote() << QStringLiteral("Unknown sound effect %1 for event %2")
                                    .arg(QString::fromStdString(sfx.effectId()), QString::fromStdString(sfx.eventId()));
        return;
    }
    sfx.setEffectPath(*path);
    const auto entry = eventIds_.find(sfx.eventId());
    if (entry != eventIds_.end() && players_.contains(entry->second) &&
        player_(entry->second).SfxData().effectId() == sfx.effectId()) {
        keepShippedFile_(sfx.effectId(), *path);
        player_(entry->second).ReplaceSfxData(sfx);
        return;
    }
    if (IsShipped(sfx.type()))
        keepShippedFile_(sfx.effectId(), *path);
    const auto file = files_->find(sfx.effectId());
    if (file == files_->end())
        throw std::out_of_range("no decoded file for sound effect " + sfx.effectId());
    const uint64_t id = NewPlayerId();
    auto& player = newPlayer_(id, sfx);
    // An event whose effect changed leads to its new player from now on.
    eventIds_[sfx.eventId()] = id;
    player.SetFile(file->second.get());
    connect(&player, &SfxPlayerImpl::sfxFileRequested, this, &SfxPlayerControllerImpl::onSfxFileRequested,
            Qt::DirectConnection);
}

void SfxPlayerControllerImpl::prunePlayers()
{
    if (!repository_)
        throw std::runtime_error("Null pointer for sfx repository");
    std::unordered_set<std::string> effectIds;
    std::unordered_map<std::string, std::string> effectOfEvent;
    for (const auto& sfx : repository_->Get()) {
        effectIds.insert(sfx.effectId());
        effectOfEvent.emplace(sfx.eventId(), sfx.effectId());
    }
    std::unordered_map<std::string, uint64_t> kept;
    std::vector<uint64_t> marked;
    for (const auto& [id, player] : players_) {
        const auto& sfx = player->SfxData();
        const auto event = effectOfEvent.find(sfx.eventId());
        if (event != effectOfEvent.end() && event->second == sfx.effectId() && !kept.contains(sfx.eventId()))
            kept.emplace(sfx.eventId(), id);
        else
            marked.push_back(id);
    }
    for (const uint64_t id : marked) {
        dropRow_(id);
        auto player = std::move(players_.at(id));
        players_.erase(id);
        retire_(std::move(player));
    }
    std::erase_if(eventIds_, [this](const auto& entry) { return !players_.contains(entry.second); });
    for (const auto& [eventId, id] : kept)
        eventIds_[eventId] = id;
    for (auto file = files_->begin(); file != files_->end();) {
        if (EndsInSfx(file->first) && !effectIds.contains(file->first)) {
            retiredFiles_.push_back(std::move(file->second));
            file = files_->erase(file);
        } else {
            ++file;
        }
    }
    reapRetired_();
}

// Its players can play nothing: they leave with their rows, and the file leaves the
// cache, so that the next play of the path decodes it anew. The file is deleted only
// later, by the reaper: it is the sender of the signal that brought this call.
void SfxPlayerControllerImpl::dropFailedFile_(const std::string& path, const SfxFileInterface* failed,
                                              const QString& priority, const QString& message)
{
    const auto file = files_->find(path);
    if (file != files_->end() && file->second.get() == failed) {
        std::vector<uint64_t> readers;
        for (const auto& [id, player] : players_)
            if (player->File() == file->second.get())
                readers.push_back(id);
        for (const uint64_t id : readers) {
            dropRow_(id);
            auto player = std::move(players_.at(id));
            players_.erase(id);
            retire_(std::move(player));
        }
        std::erase_if(eventIds_, [this](const auto& entry) { return !players_.contains(entry.second); });
        retiredFiles_.push_back(std::move(file->second));
        files_->erase(file);
        if (!reaper_.isActive())
            reaper_.start();
    }
    emit soundEffectError(priority, message, QString::fromStdString(path));
}

// Neither a pin nor a restart keeps a row whose player is gone: nothing would end it.
void SfxPlayerControllerImpl::dropRow_(uint64_t id)
{
    activeAudioList_->setData(id, false, vell::sfx::ActiveAudioListModel::IsPinnedRole);
    activeAudioList_->resumeRemoval(id);
    activeAudioList_->removeTrack(id);
}

void SfxPlayerControllerImpl::retire_(std::unique_ptr<SfxPlayerImpl> player)
{
    disconnect(player.get(), nullptr, this, nullptr);
    if (!player->Done())
        player->Stop(true);
    retiredPlayers_.push_back(std::move(player));
}

void SfxPlayerControllerImpl::reapRetired_()
{
    std::erase_if(retiredPlayers_, [](const auto& player) { return player->Done(); });
    // A pruned file may still be read by a pruned player that has not ended yet.
    if (retiredPlayers_.empty()) {
        retiredFiles_.clear();
        reaper_.stop();
    } else if (!reaper_.isActive()) {
        reaper_.start();
    }
}

// ---- slots of the proxies ----

void SfxPlayerControllerImpl::guarded_(const std::function<void()>& request) const
{
    try {
        request();
    } catch (const std::exception& e) {
        emit const_cast<SfxPlayerControllerImpl*>(this)->soundEffectError(
            QStringLiteral("error"), QStringLiteral("Sound effect request failed"), QString::fromUtf8(e.what()));
    }
}

template <typename T, typename Answer>
void SfxPlayerControllerImpl::answer_(const std::shared_ptr<std::promise<T>>& promise, Answer answer)
{
    guarded_([&] {
        if (!promise)
            throw std::future_error(std::future_errc::no_state);
        std::exception_ptr failure;
        try {
            promise->set_value(answer());
            return;
        } catch (const std::future_error&) {
            throw;
        } catch (...) {
            failure = std::current_exception();
        }
        promise->set_exception(failure);
    });
}

void SfxPlayerControllerImpl::onGetDuration(uint64_t id, std::shared_ptr<std::promise<float>> duration)
{
    answer_(duration, [&] { return GetDuration(id); });
}

void SfxPlayerControllerImpl::onVolume(uint64_t id, std::shared_ptr<std::promise<float>> volume)
{
    answer_(volume, [&] { return Volume(id); });
}

void SfxPlayerControllerImpl::onDone(uint64_t id, std::shared_ptr<std::promise<bool>> done)
{
    answer_(done, [&] { return Done(id); });
}

void SfxPlayerControllerImpl::onPlaysSameSfx(uint64_t id, sfx::SfxDto sfx, std::shared_ptr<std::promise<bool>> same)
{
    answer_(same, [&] { return PlaysSameSfx(id, sfx); });
}

void SfxPlayerControllerImpl::onSfxData(uint64_t id, std::shared_ptr<std::promise<const sfx::SfxDto*>> sfx)
{
    answer_(sfx, [&] { return &player_(id).SfxData(); });
}

void SfxPlayerControllerImpl::onSetOutputDevice(uint64_t id, const wchar_t* deviceId)
{
    guarded_([&] { SetOutputDevice(id, deviceId); });
}

void SfxPlayerControllerImpl::onSetVolume(uint64_t id, float volume)
{
    guarded_([&] { SetVolume(id, volume); });
}

void SfxPlayerControllerImpl::onSetReverb(uint64_t id, float reverb)
{
    guarded_([&] { SetReverb(id, reverb); });
}

void SfxPlayerControllerImpl::onSetPan(uint64_t id, float pan)
{
    guarded_([&] { SetPan(id, pan); });
}

void SfxPlayerControllerImpl::onSetSfxPath(uint64_t id, std::string path)
{
    guarded_([&] { SetSfxPath(id, path); });
}

void SfxPlayerControllerImpl::onWaitUntilDone(uint64_t id)
{
    guarded_([&] { WaitUntilDone(id); });
}

void SfxPlayerControllerImpl::onReplaceSfxData(uint64_t id, sfx::SfxDto sfx)
{
    guarded_([&] { player_(id).ReplaceSfxData(sfx); });
}

void SfxPlayerControllerImpl::onPreloadCustomAudio(QString file)
{
    guarded_([&] { PreloadFile(file.toStdString()); });
}

void SfxPlayerControllerImpl::onSfxFileRequested(std::string effectId,
                                                 std::promise<const SfxFileInterface*>& sfxFile)
{
    const auto file = files_->find(effectId);
    sfxFile.set_value(file == files_->end() ? nullptr : file->second.get());
}

// A row added while its file still decoded shows no length until now.
void SfxPlayerControllerImpl::onIsReady()
{
    if (const auto* file = dynamic_cast<const SfxFileInterface*>(sender()))
        for (const auto& [id, player] : players_)
            if (player->File() == file && activeAudioList_->contains(id))
                activeAudioList_->setData(id, double(file->Duration()), vell::sfx::ActiveAudioListModel::DurationRole);
    if (const auto* file = qobject_cast<EncryptedVorbisFile*>(sender()))
        emit sfxIsReady(QString::fromStdString(file->Path()));
}

void SfxPlayerControllerImpl::onActiveRepositoryRequested(std::promise<SfxRepository*>* repository)
{
    repository->set_value(repository_.get());
}

void SfxPlayerControllerImpl::onActiveAudioListRequested(
    std::shared_ptr<std::promise<std::shared_ptr<vell::sfx::ActiveAudioListModel>>> list)
{
    answer_(list, [this] { return activeAudioList_; });
}

// ---- playing and stopping ----

void SfxPlayerControllerImpl::addRow_(uint64_t id, const QString& name, double progress)
{
    auto& player = player_(id);
    const auto& sfx = player.SfxData();
    activeAudioList_->addOrPlayTrack(id, name, QString::fromStdString(sfx.effectPath()), sfx.volume(),
                                     player.GetDuration(), progress, true, false);
}

bool SfxPlayerControllerImpl::play(uint64_t id)
{
    auto& player = player_(id);
    double start = 0.0;
    if (activeAudioList_->contains(id)) {
        if (activeAudioList_->isPlaying(id))
            restart(id);
        else if (activeAudioList_->progress(id) > std::numeric_limits<double>::epsilon())
            start = activeAudioList_->progress(id);
    }
    connect(&player, &SfxPlayerImpl::progress, this, &SfxPlayerControllerImpl::onProgress, Qt::UniqueConnection);
    if (start > 0.0)
        qInfo().noquote() << "Starting from" << start * 100.0;
    player.Play(start);
    emit playingSfx(id, QString::fromStdString(player.SfxData().eventId()));
    addRow_(id, QString::fromStdString(player.SfxData().name()), start);
    return true;
}

uint64_t SfxPlayerControllerImpl::play(const std::string& eventId)
{
    if (players_.empty() && repository_) {
        // The first play after start-up comes before any reload: load the events now.
        try {
            loadSfx();
        } catch (const std::exception& e) {
            qWarning().noquote() << "Sound effects could not be loaded:" << e.what();
        }
    }
    const uint64_t entry = eventIds_.at(eventId);
    if (activeAudioList_->contains(entry) && activeAudioList_->isPlaying(entry))
        restart(entry);
    std::vector<uint64_t> started;
    for (const auto& [id, player] : players_) {
        const auto& sfx = player->SfxData();
        if (sfx.name() != eventId && sfx.eventId() != eventId)
            continue;
        connect(player.get(), &SfxPlayerImpl::progress, this, &SfxPlayerControllerImpl::onProgress,
                Qt::UniqueConnection);
        player->Play(0.0);
        started.push_back(id);
    }
    for (const uint64_t id : started) {
        emit playingSfx(entry, QString::fromStdString(eventId));
        addRow_(id, QString::fromStdString(player_(id).SfxData().name()), 0.0);
    }
    if (!started.empty())
        return started.back();
    uint64_t number = 0;
    try {
        number = std::stoull(eventId, nullptr, 10);
    } catch (const std::invalid_argument&) {
        qDebug().noquote() << "Invalid request from OSC: cannot play sound effect player with event id"
                           << QString::fromStdString(eventId);
        return 0;
    }
    try {
        if (!play(number))
            throw std::runtime_error("Invalid sound effect id");
        return number;
    } catch (const std::runtime_error& e) {
        qDebug().noquote() << e.what();
        return 0;
    }
}

void SfxPlayerControllerImpl::play(const CustomAudioParameters& parameters)
{
    const std::string name = parameters.name().toStdString();
    const std::string file = parameters.file().toStdString();
    // One press plays once: of the idle players made for the same request, the
    // first one made starts again, however many were made while one still played.
    std::optional<uint64_t> idle;
    for (const auto& [id, player] : players_) {
        if (activeAudioList_->contains(id) && activeAudioList_->isPlaying(id))
            continue;
        const auto& sfx = player->SfxData();
        if (sfx.name() != name || sfx.effectPath() != file || sfx.repeats() != parameters.repeats() ||
            double(sfx.volume()) != parameters.volume() || double(sfx.reverb()) != parameters.reverb() ||
            double(sfx.pan()) != parameters.pan() || uint32_t{sfx.fadeIn()} != parameters.fadeIn() ||
            uint32_t{sfx.fadeOut()} != parameters.fadeOut())
            continue;
        if (!idle || id < *idle)
            idle = id;
    }
    if (idle) {
        auto& player = player_(*idle);
        connect(&player, &SfxPlayerImpl::progress, this, &SfxPlayerControllerImpl::onProgress, Qt::UniqueConnection);
        player.Play(0.0);
        activeAudioList_->addOrPlayTrack(*idle, parameters.name(), parameters.file(), parameters.volume(),
                                         player.GetDuration(), 0.0, true, false);
        emit playingSfx(*idle, QString::fromStdString(player.SfxData().eventId()));
        return;
    }
    const uint64_t id = NewPlayerId();
    auto& player = createCustomAudioPlayer(parameters, id);
    connect(&player, &SfxPlayerImpl::progress, this, &SfxPlayerControllerImpl::onProgress, Qt::UniqueConnection);
    player.Play(0.0);
    activeAudioList_->addOrPlayTrack(id, parameters.file(), parameters.file(), parameters.volume(),
                                     player.GetDuration(), 0.0, true, false);
}

// The row shows playing again once the old run has gone, unless the player has gone
// meanwhile (a reload pruned it) or has no run left (its new run ended at once): its end
// has then been seen already, and nothing would make the row stop showing playing. The
// controller holds the timer: the event loop may end before it fires.
void SfxPlayerControllerImpl::restart(uint64_t id)
{
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(10);
    connect(timer, &QTimer::timeout, timer, [this, timer, id] {
        activeAudioList_->resumeRemoval(id);
        timer->deleteLater();
        const auto player = players_.find(id);
        if (player != players_.end() && !player->second->Done())
            activeAudioList_->setData(id, true, vell::sfx::ActiveAudioListModel::IsPlayingRole);
    });
    activeAudioList_->suspendRemoval(id);
    player_(id).Restart();
    timer->start();
}

void SfxPlayerControllerImpl::stop(bool isUrgent)
{
    for (const auto& [id, player] : players_)
        player->Stop(isUrgent);
}

void SfxPlayerControllerImpl::stop()
{
    stop(false);
}

void SfxPlayerControllerImpl::stop(uint64_t id)
{
    player_(id).Stop();
}

void SfxPlayerControllerImpl::stop(const std::string& eventId)
{
    std::vector<uint64_t> matching;
    for (const auto& [id, player] : players_)
        if (player->SfxData().name() == eventId || player->SfxData().eventId() == eventId)
            matching.push_back(id);
    for (const uint64_t id : matching)
        stop(id);
    if (!matching.empty())
        return;
    uint64_t number = 0;
    try {
        number = std::stoull(eventId, nullptr, 10);
    } catch (const std::invalid_argument&) {
        qDebug().noquote() << "Invalid request from OSC: cannot stop sound effect player with id"
                           << QString::fromStdString(eventId);
        return;
    }
    stop(number);
}

void SfxPlayerControllerImpl::stop(const CustomAudioParameters& parameters)
{
    for (const auto& [id, player] : players_) {
        const auto& sfx = player->SfxData();
        if (sfx.type() == SfxType::USER_PROVIDED && sfx.name() == parameters.name().toStdString() &&
            sfx.effectPath() == parameters.file().toStdString() && sfx.repeats() == parameters.repeats() &&
            sfx.volume() == static_cast<float>(parameters.volume()) &&
            sfx.reverb() == static_cast<float>(parameters.reverb()) &&
            sfx.pan() == static_cast<float>(parameters.pan()) &&
            sfx.fadeIn() == static_cast<uint16_t>(parameters.fadeIn()) &&
            sfx.fadeOut() == static_cast<uint16_t>(parameters.fadeOut()))
            player->Stop();
    }
}

void SfxPlayerControllerImpl::FadeTo(std::string eventId, float volume, float milliseconds)
{
    player_(eventIds_.at(eventId)).FadeTo(volume, static_cast<unsigned>(milliseconds));
}

void SfxPlayerControllerImpl::SetPosition(uint64_t id, double position)
{
    const auto player = players_.find(id);
    if (player != players_.end())
        player->second->SetPosition(position);
}

// ---- list upkeep ----

void SfxPlayerControllerImpl::onPlaySfx(uint64_t id)
{
    guarded_([&] {
        if (!play(id))
            throw std::runtime_error("Failed to play sfx");
    });
}

void SfxPlayerControllerImpl::onStopSfx(uint64_t id, bool isUrgent)
{
    guarded_([&] {
        if (isUrgent)
            player_(id).Stop(true);
        else
            stop(id);
    });
}

void SfxPlayerControllerImpl::onStopSfx(uint64_t id)
{
    onStopSfx(id, false);
}

void SfxPlayerControllerImpl::onFadeRequested(uint64_t id, double volume, unsigned duration)
{
    guarded_([&] { emit player_(id).fadeRequested(static_cast<float>(volume), duration, false); });
}

void SfxPlayerControllerImpl::onPlayerDone(QString eventId)
{
    // A pruned or dropped player that ends later has no row and no entry any more. The
    // sender is only compared, never used: it may be gone already, and then the end,
    // still queued, comes without a sender and finds no entry for its event.
    const QObject* finished = sender();
    if (finished && std::none_of(players_.begin(), players_.end(),
                                 [finished](const auto& player) { return player.second.get() == finished; }))
        return;
    const auto entry = eventIds_.find(eventId.toStdString());
    if (!finished && entry == eventIds_.end())
        return;
    guarded_([&] { endRowOnceDone_(eventIds_.at(eventId.toStdString())); });
}

// An end reported while the player still has a run comes from a run that a restart
// ended (the new one plays on), or from a run that is still winding up: the row is
// looked at again shortly, and ends only once the player has no run left.
void SfxPlayerControllerImpl::endRowOnceDone_(uint64_t id)
{
    const auto player = players_.find(id);
    if (player == players_.end())
        return;
    if (!player->second->Done()) {
        if (rowChecks_.insert(id).second)
            QTimer::singleShot(kRowCheckMs, this, [this, id] {
                rowChecks_.erase(id);
                guarded_([&] { endRowOnceDone_(id); });
            });
        return;
    }
    for (int row = 0; row < activeAudioList_->rowCount(); ++row) {
        const auto index = activeAudioList_->index(row);
        if (activeAudioList_->data(index, vell::sfx::ActiveAudioListModel::IdRole).toULongLong() != id)
            continue;
        if (activeAudioList_->data(index, vell::sfx::ActiveAudioListModel::IsPinnedRole).toBool()) {
            activeAudioList_->setData(id, false, vell::sfx::ActiveAudioListModel::IsPlayingRole);
        } else {
            // A restart's hold on the row is for the end of the old run, which a player
            // with no run left is past.
            activeAudioList_->resumeRemoval(id);
            activeAudioList_->removeTrack(id);
        }
        return;
    }
}

void SfxPlayerControllerImpl::onProgress(double progress)
{
    for (const auto& [id, player] : players_)
        if (player.get() == sender()) {
            activeAudioList_->setData(id, progress, vell::sfx::ActiveAudioListModel::ProgressRole);
            return;
        }
}

void SfxPlayerControllerImpl::onIsPinnedChanged(uint64_t id, bool isPinned) const
{
    guarded_([&] {
        if (!isPinned && player_(id).Done())
            activeAudioList_->removeTrack(id);
    });
}

} // namespace vell::audio
