/*
 * Gathers the event ids found in a change log and makes up new ones that differ from them. Each
 * query walks every song again through ForEachEvent, so nothing is cached. A suggested id is not
 * reserved: two calls without adding the first event to the log give the same id.
 */
#include "EventIds.h"

#include "ForEachEvent.h"
#include "vell_core/EditNameByVellEventCode.h"
#include "vell_core/Sfx.h"

#include <cctype>
#include <set>

namespace vell_core_detail {
namespace {

std::string IdName(const std::string& editName)
{
    std::string name;
    // std::tolower is undefined for negative values, which a plain char can hold, hence the cast
    // to unsigned char.
    for (char c : editName) {
        if (c != ' ')
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

} // namespace

std::set<std::string> EventIdsInUse(const CL::ChangeLog& log)
{
    std::set<std::string> ids;
    for (const auto& [number, song] : log.GetSongLogs()) {
        ForEachEvent(song, [&ids](const cmn::VellEvent& event) {
            if (!event.EventId().empty())
                ids.insert(event.EventId());
        });
    }
    return ids;
}

bool IsEventIdInUse(const CL::ChangeLog& log, const std::string& id)
{
    return EventIdsInUse(log).count(id) != 0;
}

std::string SuggestEventId(const CL::ChangeLog& log, uint32_t tick, unsigned char code)
{
    const std::string editName = codes::EditName(code);
    if (editName.empty())
        return {};
    const std::set<std::string> used = EventIdsInUse(log);
    if (code == CL::Sfx::kCode || code == CL::Sfx::kAmbientCode) {
        // Gaps are filled: with sfx.1 and sfx.3 taken, the loop stops at sfx.2.
        for (unsigned long n = 1;; ++n) {
            std::string id = "sfx." + std::to_string(n);
            if (used.count(id) == 0)
                return id;
        }
    }
    const std::string base = IdName(editName) + "." + std::to_string(tick);
    if (used.count(base) == 0)
        return base;
    // The bare base counts as the first, so numbering starts at 2: with vamp.1920 and vamp.1920-2
    // taken, the result is vamp.1920-3.
    for (unsigned long n = 2;; ++n) {
        std::string id = base + "-" + std::to_string(n);
        if (used.count(id) == 0)
            return id;
    }
}

} // namespace vell_core_detail
