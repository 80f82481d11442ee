/*
 * Stands in for the stored show, so that player code can be given events without a change log;
 * only Save, Get and the public list do any work.
 */
#pragma once

#include "sfx/SfxRepository.h"

#include <any>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace sfx_test {

// A show's sound-effect events kept in memory; a test changes them between reloads.
class EventList : public vell::audio::SfxRepository {
public:
    void Save(vell::audio::sfx::SfxDto dto) override { events.push_back(std::move(dto)); }
    // Returns a copy, so later changes to events show up only at the next Get.
    std::vector<vell::audio::sfx::SfxDto> Get() override { return events; }
    std::optional<vell::audio::sfx::SfxDto> GetById(std::any) override { return std::nullopt; }
    void Update(std::any, vell::audio::sfx::SfxDto) override {}
    void Delete(std::any) override {}
    std::string GenerateEventId() override { return {}; }
    std::string PreviewEventId() override { return {}; }
    std::vector<vell::audio::sfx::SfxDto> events;
};

} // namespace sfx_test
