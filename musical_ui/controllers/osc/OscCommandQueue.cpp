/*
 * Sends OSC commands at once while the player is playing and otherwise keeps them, in order, until
 * PlayQueued. Each kept command is tagged with the song current at that time, and PlayQueued sends
 * only those that fit the song now current.
 */
#include "controllers/osc/OscCommandQueue.h"

#include "player_core/Interface.h"

#include <utility>

namespace vell::qt {

void OscCommandQueue::SetSender(Sender sender)
{
    sender_ = std::move(sender);
}

bool OscCommandQueue::HasSender() const
{
    return static_cast<bool>(sender_);
}

void OscCommandQueue::Enqueue(Interface* player, const CL::Osc& osc, uint32_t delayMs)
{
    if (player && player->GetIsPlaying()) {
        // While playing, a command without a sender is dropped, not queued.
        if (sender_)
            sender_(osc, delayMs);
        return;
    }
    entries_.push_back(Entry{osc, delayMs, player ? player->GetCurrentSongNumber() : std::string()});
}

void OscCommandQueue::PlayQueued(Interface& player)
{
    // Without a sender the entries stay queued.
    if (!sender_)
        return;
    while (!entries_.empty()) {
        const Entry entry = std::move(entries_.front());
        // Removed before sending, so a sender that calls back into the queue can't meet the same
        // entry again. Entries of other songs are discarded here too.
        entries_.erase(entries_.begin());
        if (BelongsToCurrentSong_(entry, player))
            sender_(entry.osc, entry.delayMs);
    }
}

void OscCommandQueue::Clear()
{
    entries_.clear();
}

std::size_t OscCommandQueue::Size() const
{
    return entries_.size();
}

bool OscCommandQueue::BelongsToCurrentSong_(const Entry& entry, Interface& player) const
{
    const std::string current = player.GetCurrentSongNumber();
    if (entry.songNumber == current)
        return true;
    // An empty tag means that no song was known when queuing; such a command counts for the first
    // entry of the song map.
    if (!entry.songNumber.empty())
        return false;
    const Interface::SongNames songs = player.GetSongNamesBySongNumber();
    return !songs.empty() && songs.begin()->first == current;
}

} // namespace vell::qt
