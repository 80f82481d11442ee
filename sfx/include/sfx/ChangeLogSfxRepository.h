#pragma once

#include "sfx/SfxRepository.h"

namespace CL {
class Editor;
class Sfx;
} // namespace CL

namespace vell::audio {

// The sound-effect events of the active change log, changed through its undoable
// editor. Ids are std::string event ids; the first event of an id, in the change
// log's order (songs in numeric order, then each song's events), is the one read,
// changed or deleted. Only the effect, name, volume, pan, reverb, fades and repeats
// come back from an event: every request read is a primary shipped effect.
class ChangeLogSfxRepository : public SfxRepository {
public:
    // The editor must outlive the repository.
    explicit ChangeLogSfxRepository(CL::Editor& editor);
    ChangeLogSfxRepository(const ChangeLogSfxRepository&) = default;
    ChangeLogSfxRepository& operator=(const ChangeLogSfxRepository&) = default;

    void Save(sfx::SfxDto dto) override;
    std::vector<sfx::SfxDto> Get() override;
    std::optional<sfx::SfxDto> GetById(std::any id) override;
    void Update(std::any id, sfx::SfxDto dto) override;
    void Delete(std::any id) override;
    std::string GenerateEventId() override;
    std::string PreviewEventId() override;

private:
    static sfx::SfxDto MapToDto(const CL::Sfx* event);
    static CL::Sfx MapToEvent(const sfx::SfxDto& dto);

    CL::Editor* editor_;
};

} // namespace vell::audio
