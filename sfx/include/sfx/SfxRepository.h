#pragma once

#include "sfx/SfxDto.h"

#include <any>
#include <optional>
#include <string>
#include <vector>

namespace vell::audio {

// A store of a show's sound-effect instances, keyed by event id.
class SfxRepository {
public:
    virtual ~SfxRepository() = default;
    virtual void Save(sfx::SfxDto dto) = 0;
    virtual std::vector<sfx::SfxDto> Get() = 0;
    virtual std::optional<sfx::SfxDto> GetById(std::any id) = 0;
    virtual void Update(std::any id, sfx::SfxDto dto) = 0;
    virtual void Delete(std::any id) = 0;
    virtual std::string GenerateEventId() = 0;
    virtual std::string PreviewEventId() = 0;
};

} // namespace vell::audio
