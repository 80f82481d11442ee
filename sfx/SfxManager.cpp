/*
 * Keeps the effect players under integer ids, next to the primary and ambient lists of known
 * effects that decide which descriptions may get a player. The constructor fills both lists from
 * the catalogue; AddPlayer then turns a description into a player and returns the id that Play,
 * Stop and SetPlayerOutputPath take. Those calls ignore an unknown id, while GetSfxDto throws on
 * one. SetAmbient remembers one ambient player as the current one and switches from it to the
 * next.
 */
#include "sfx/SfxManager.h"

#include "sfx/SfxPlayer.h"

#include "SfxCatalogueFile.h"

#include "vell_core/JsonDocument.h"

#include <algorithm>
#include <iostream>
#include <limits>
#include <stdexcept>
#include <vector>

namespace vell::audio {
namespace {

constexpr size_t kNotFound = std::numeric_limits<size_t>::max();
constexpr int kAmbientFadeMs = 1000;

} // namespace

SfxManager::SfxManager()
{
    // A failed load is reported on standard output and the manager is still created, with lists
    // that may be empty or partly filled. Primary goes first, so when it fails the ambient list is
    // not tried here.
    try {
        loadList_(SfxType::PRIMARY);
        loadList_(SfxType::AMBIENT);
    } catch (const std::exception& e) {
        std::cout << "The Population of SFX Manager has failed: " << e.what() << "\n";
    }
}

SfxManager::~SfxManager()
{
    // Each player ends its fade worker before anything else goes.
    players_.clear();
}

int SfxManager::AddPath(const AudioPath& path)
{
    const int id = pathManager_.AddPath(path);
    const std::string name = path.Name();
    pathIdsByName_[vell::core::DataVector(name.data(), name.size())] = id;
    return id;
}

int SfxManager::GetPathIdType(const vell::core::DataVector& name)
{
    return pathIdsByName_[name];
}

const AudioPathManager& SfxManager::GetPathManager() const
{
    return pathManager_;
}

int SfxManager::AddPlayer(std::unique_ptr<SfxPlayerInterface> player)
{
    auto managed = std::make_unique<ManagedSfxPlayer>(std::move(player));
    // The counter advances only after the player is stored, so an insertion that throws uses up no
    // id.
    const int id = nextPlayerId_;
    players_.emplace(id, std::move(managed));
    ++nextPlayerId_;
    return id;
}

// A description that an existing player already plays returns that player's id instead of creating
// a second one. The result is -1 when the effect id is not in the list for its type.
int SfxManager::AddPlayer(sfx::SfxDto sfx)
{
    for (const auto& [id, player] : players_)
        if (player->PlaysSameSfx(sfx))
            return id;
    const sfx::SfxVector& list = sfx.type() == SfxType::PRIMARY ? sfxList_ : ambientList_;
    if (list.Find(sfx.effectId().c_str()) == kNotFound)
        return -1;
    return AddPlayer(std::unique_ptr<SfxPlayerInterface>(sfx::GetSfxPlayer(sfx)));
}

void SfxManager::ForEachPlayer(const std::function<void(int)>& function)
{
    for (const auto& [id, player] : players_)
        function(id);
}

// Unlike the constructor, this getter and the ambient one let a load's exceptions through to the
// caller.
sfx::SfxVector& SfxManager::GetSfxList()
{
    if (!catalogueLoaded_)
        loadList_(SfxType::PRIMARY);
    return sfxList_;
}

sfx::SfxVector& SfxManager::GetAmbientList()
{
    if (ambientList_.Count() == 0)
        loadList_(SfxType::AMBIENT);
    return ambientList_;
}

const sfx::SfxDto& SfxManager::GetSfxDto(int id) const
{
    return players_.at(id)->SfxData();
}

ManagedSfxPlayer* SfxManager::player_(int id) const
{
    const auto found = players_.find(id);
    return found == players_.end() ? nullptr : found->second.get();
}

void SfxManager::Play(int id, int fadeMs)
{
    if (auto* player = player_(id))
        player->Play(fadeMs);
}

void SfxManager::Stop(int id, int)
{
    if (auto* player = player_(id))
        player->Stop();
}

void SfxManager::SetPlayerOutputPath(int id, int pathId)
{
    auto* player = player_(id);
    if (!player)
        return;
    const wchar_t* deviceId = nullptr;
    // The device is looked up before the player is touched, so a path id that the lookup rejects
    // leaves the player's output as it was.
    try {
        deviceId = pathManager_.GetDeviceIdFromPathId(pathId);
    } catch (const std::runtime_error&) {
        return;
    }
    player->SetOutputDevice(deviceId);
}

// Naming the current ambient player again does not restart it. With player 3 current,
// SetAmbient(5) stops 3, records 5 and plays it with a fade of 1000 ms.
void SfxManager::SetAmbient(int id)
{
    if (ambientActive_) {
        if (id == ambientPlayerId_)
            return;
        Stop(ambientPlayerId_, kAmbientFadeMs);
        ambientPlayerId_ = id;
        Play(id, kAmbientFadeMs);
        return;
    }
    Play(id, kAmbientFadeMs);
    ambientActive_ = true;
    ambientPlayerId_ = id;
}

void SfxManager::StopAmbient()
{
    if (ambientActive_)
        Stop(ambientPlayerId_, kAmbientFadeMs);
}

void SfxManager::StopAllEffects()
{
    for (const auto& [id, player] : players_)
        player->Stop();
}

void SfxManager::stopEffectsOf_(SfxType type)
{
    for (const auto& [id, player] : players_)
        if (player->SfxData().type() == type)
            player->Stop();
}

void SfxManager::StopAmbientEffects()
{
    stopEffectsOf_(SfxType::AMBIENT);
}

void SfxManager::StopPrimaryEffects()
{
    stopEffectsOf_(SfxType::PRIMARY);
}

void SfxManager::WaitForAllToComplete()
{
    for (const auto& [id, player] : players_)
        player->WaitUntilDone();
}

// The same catalogue file as the controller's, read without checking that the files
// are installed. A load starts from an empty list, so that a retry after a failure
// does not list an effect twice.
void SfxManager::loadList_(SfxType type)
{
    const bool ambient = type != SfxType::PRIMARY;
    const char* arrayName = ambient ? "ambient" : "sfx";
    const char* countName = ambient ? "ambientCount" : "count";
    sfx::SfxVector& list = ambient ? ambientList_ : sfxList_;

    const std::string folder = vell::sfx::SfxCatalogueFile::Folder();
    const std::unique_ptr<vell::JsonDocument> document = vell::sfx::SfxCatalogueFile::Load(folder);
    if (!document) {
        // Having no manifest counts as a finished load, so GetSfxList does not look for the file
        // again on every call.
        catalogueLoaded_ = true;
        return;
    }
    list.Clear();
    const vell::JsonValue root = document->Root();
    const vell::JsonValue metadata = vell::sfx::SfxCatalogueFile::Metadata(root);
    const int64_t count = vell::sfx::SfxCatalogueFile::Count(metadata, countName);
    // A missing array is read as no entries for now and reported only after the version check, so
    // an unsupported version is the error that gets named first.
    const std::vector<vell::JsonValue> entries =
        root.Has(arrayName) ? root.Member(arrayName).Elements() : std::vector<vell::JsonValue>();
    // The count only sizes the list, so a wrong one must not allocate more than the
    // entries need.
    list.Resize(std::min<size_t>(static_cast<size_t>(count), entries.size()));
    vell::sfx::SfxCatalogueFile::RequireSupportedVersion(metadata);
    if (!root.Has(arrayName))
        throw std::runtime_error("No sound effects available");

    for (const vell::JsonValue& entry : entries) {
        std::string path = folder + "/" + entry.Member("path").String();
        // Only the ambient list turns the catalogue's backslashes into slashes.
        if (ambient)
            std::replace(path.begin(), path.end(), '\\', '/');
        list.Add(entry.Member("id").String().c_str());
        // The path goes to the last entry, the one just added, so nothing may be added between
        // these two calls.
        list.SetPath(list.Count() - 1, path.c_str());
    }
    catalogueLoaded_ = true;
}

} // namespace vell::audio
