#include "sfx/ChangeLogSfxRepository.h"

#include "vell_core/ActiveChangeLogExclusive.h"
#include "vell_core/Editor.h"
#include "vell_core/Sfx.h"

#include <iostream>
#include <stdexcept>

namespace vell::audio {
namespace {

// The first sound-effect event of the id in the change log's order, or null.
const CL::Sfx* FindFirst(const CL::ChangeLog& log, const std::string& id)
{
    for (const auto& [number, song] : log.GetSongLogs()) {
        for (const CL::Sfx& event : song.GetSfxs()) {
            if (event.EventId() == id)
                return &event;
        }
    }
    return nullptr;
}

const std::string& RequireText(const std::any& id, const char* message)
{
    const auto* text = std::any_cast<std::string>(&id);
    if (!text)
        throw std::invalid_argument(message);
    return *text;
}

} // namespace

ChangeLogSfxRepository::ChangeLogSfxRepository(CL::Editor& editor) : editor_(&editor) {}

void ChangeLogSfxRepository::Save(sfx::SfxDto dto)
{
    editor_->AddSoundEffect(MapToEvent(dto));
}

std::vector<sfx::SfxDto> ChangeLogSfxRepository::Get()
{
    CL::ActiveChangeLogExclusive access;
    const CL::ChangeLog& log = access.Get();
    size_t count = 0;
    for (const auto& [number, song] : log.GetSongLogs())
        count += song.GetSfxs().size();
    std::vector<sfx::SfxDto> dtos;
    dtos.reserve(count);
    for (const auto& [number, song] : log.GetSongLogs()) {
        for (const CL::Sfx& event : song.GetSfxs())
            dtos.push_back(MapToDto(&event));
    }
    return dtos;
}

std::optional<sfx::SfxDto> ChangeLogSfxRepository::GetById(std::any id)
{
    const std::string& text = RequireText(id, "ChangeLogSfxRepository::GetById requires a std::string for the event id");
    CL::ActiveChangeLogExclusive access;
    for (sfx::SfxDto& dto : Get()) {
        if (dto.eventId() == text)
            return std::move(dto);
    }
    return std::nullopt;
}

void ChangeLogSfxRepository::Update(std::any id, sfx::SfxDto dto)
{
    CL::ActiveChangeLogExclusive access;
    const CL::ChangeLog& log = access.Get();
    for (const auto& [number, song] : log.GetSongLogs()) {
        for (const CL::Sfx& event : song.GetSfxs()) {
            if (event.EventId() == std::any_cast<std::string>(id)) {
                editor_->EditSoundEffectSFXPropertyValues(event, MapToEvent(dto).sfx_properties());
                return;
            }
        }
    }
}

void ChangeLogSfxRepository::Delete(std::any id)
{
    const std::string& text = RequireText(id, "ChangeLogSfxRepository::Delete requires a std::string for the event id");
    CL::ActiveChangeLogExclusive access;
    if (const CL::Sfx* event = FindFirst(access.Get(), text))
        editor_->DeleteEvent(*event);
}

std::string ChangeLogSfxRepository::GenerateEventId()
{
    return "sfx." + editor_->GetNextSfxEventIdSuffix();
}

std::string ChangeLogSfxRepository::PreviewEventId()
{
    return "sfx." + editor_->PreviewNextSfxEventId();
}

sfx::SfxDto ChangeLogSfxRepository::MapToDto(const CL::Sfx* event)
{
    const CL::SfxProperties properties = event->sfx_properties();
    return sfx::SfxDto::builder()
        .name(properties.name())
        .effectId(properties.effectId())
        .effectPath(properties.effectId() + ".sfx")
        .type(SfxType::PRIMARY)
        .volume(properties.volume())
        .fadeIn(properties.fadeIn())
        .fadeOut(properties.fadeOut())
        .repeats(properties.repeats())
        .eventId(event->EventId())
        .pan(properties.pan())
        .reverb(properties.reverb())
        .build();
}

CL::Sfx ChangeLogSfxRepository::MapToEvent(const sfx::SfxDto& dto)
{
    CL::SfxProperties properties;
    properties.setEffectId(dto.effectId());
    properties.setEffectIdIndex(dto.effectIdIndex());
    properties.setName(dto.name());
    properties.setVolume(dto.volume());
    properties.setPan(dto.pan());
    properties.setReverb(dto.reverb());
    properties.setFadeIn(dto.fadeIn());
    properties.setFadeOut(dto.fadeOut());
    properties.setOutputPath(dto.outputPath());
    properties.setRepeats(dto.repeats());
    std::cout << "event id " << dto.eventId() << std::endl;
    return CL::Sfx(0, dto.eventId(), properties);
}

} // namespace vell::audio
