/*
 * Describes one sound-effect instance as a value that players, streams and queued signals pass
 * around. Code usually collects the values in the nested builder and turns them into a request
 * with build(), though the constructor and the setters work too. Because the intervals sit behind
 * unique pointers, copying is written by hand and gives each copy its own intervals. A stream
 * keeps its request by shared pointer, so a later change through a setter can still reach it.
 */
#pragma once

#include "sfx/IntervalInterface.h"
#include "sfx/SfxType.h"

#include <QMetaType>

#include <compare>
#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace vell::audio::sfx {

// One sound-effect instance: a shipped effect or a user's audio file, with its
// output, the song intervals it is active in and how it plays. It owns its
// intervals and never shares one: every interval given to it is copied, and only
// song intervals are kept.
class SfxDto {
public:
    class SfxDtoBuilder;

    // The raw interval pointers are only copied from, so the caller still owns them. Fade times
    // have 16 bits here but 32 in CustomAudioParameters: 65535 is the largest that fits, and a
    // plain conversion of 70000 would leave 4464.
    SfxDto(std::string name, std::string outputPath, std::string effectId, std::string effectPath,
           std::vector<IntervalInterface*> activeIntervals, SfxType type, int effectIdIndex, int repeats,
           uint16_t fadeIn, uint16_t fadeOut, float volume, float reverb, float pan, const std::string& eventId);
    SfxDto(const SfxDto& other);
    // Being noexcept lets a growing std::vector move requests instead of copying all their
    // intervals.
    SfxDto(SfxDto&& other) noexcept;
    SfxDto& operator=(const SfxDto& other);
    SfxDto& operator=(SfxDto&& other) noexcept;
    ~SfxDto();

    static SfxDtoBuilder builder();

    const std::string& name() const { return name_; }
    const std::string& outputPath() const { return outputPath_; }
    const std::string& effectId() const { return effectId_; }
    const std::string& effectPath() const { return effectPath_; }
    const std::string& eventId() const { return eventId_; }
    // The reference ends with the request, and the vector being const does not protect the
    // intervals: a caller can still change one through its pointer.
    const std::vector<std::unique_ptr<IntervalInterface>>& activeIntervals() const { return activeIntervals_; }
    SfxType type() const { return type_; }
    int effectIdIndex() const { return effectIdIndex_; }
    int repeats() const { return repeats_; }
    uint16_t fadeIn() const { return fadeIn_; }
    uint16_t fadeOut() const { return fadeOut_; }
    float volume() const { return volume_; }
    float reverb() const { return reverb_; }
    float pan() const { return pan_; }

    void setName(const std::string& name) { name_ = name; }
    void setOutputPath(const std::string& outputPath) { outputPath_ = outputPath; }
    void setEffectId(const std::string& effectId) { effectId_ = effectId; }
    void setEffectPath(const std::string& effectPath) { effectPath_ = effectPath; }
    void setEventId(const std::string& eventId) { eventId_ = eventId; }
    // Changes the type alone. The rule that an ambient effect loops is applied by build(), so a
    // request switched to ambient here keeps its repeats, say 0, until setRepeats(-1).
    void setType(SfxType type) { type_ = type; }
    void setEffectIdIndex(int effectIdIndex) { effectIdIndex_ = effectIdIndex; }
    void setRepeats(int repeats) { repeats_ = repeats; }
    void setFadeIn(uint16_t fadeIn) { fadeIn_ = fadeIn; }
    void setFadeOut(uint16_t fadeOut) { fadeOut_ = fadeOut; }
    void setVolume(float volume) { volume_ = volume; }
    void setReverb(float reverb) { reverb_ = reverb; }
    // SfxPanFilter scales channel 0 by 1 - pan and every other channel by pan: 0.25 gives 0.75 and
    // 0.25.
    void setPan(float pan) { pan_ = pan; }

    void addActiveInterval(const IntervalInterface& interval);
    // Whether a song interval of songIndex holds the whole stretch start..end; a
    // SEQUENCE interval reached before a match throws std::runtime_error.
    bool isActiveInterval(const std::string& songIndex, unsigned start, unsigned end) const;

    // Event id and intervals take no part; a NaN volume, reverb or pan that decides
    // makes the result unordered.
    friend std::partial_ordering operator<=>(const SfxDto& a, const SfxDto& b);
    // Declared separately because a hand-written <=> supplies only the relational operators, not
    // ==.
    friend bool operator==(const SfxDto& a, const SfxDto& b);

private:
    // IntervalInterface has no way to clone itself, so copying has to know the concrete kind; a
    // new kind of interval needs support here to be kept.
    void copyIntervals_(const std::vector<std::unique_ptr<IntervalInterface>>& intervals);

    std::string name_;
    std::string outputPath_;
    std::string effectId_;
    std::string effectPath_;
    std::string eventId_;
    std::vector<std::unique_ptr<IntervalInterface>> activeIntervals_;
    // From here on the fields have no initial value, so every constructor has to set them.
    SfxType type_;
    int effectIdIndex_;
    int repeats_;
    uint16_t fadeIn_;
    uint16_t fadeOut_;
    float volume_;
    float reverb_;
    float pan_;
};

// Holds its own set of the request's fields with usable defaults, so a field added to SfxDto has
// to be added here too. build() is const and cannot give its intervals away, which lets one
// builder make several requests.
class SfxDto::SfxDtoBuilder {
public:
    SfxDtoBuilder() = default;
    // Written out because the unique pointers to the intervals rule out a default copy.
    SfxDtoBuilder(const SfxDtoBuilder& other);
    SfxDtoBuilder(SfxDtoBuilder&&) noexcept = default;
    SfxDtoBuilder& operator=(const SfxDtoBuilder& other);
    SfxDtoBuilder& operator=(SfxDtoBuilder&&) noexcept = default;
    ~SfxDtoBuilder();

    SfxDtoBuilder& name(const std::string& name);
    SfxDtoBuilder& outputPath(const std::string& outputPath);
    SfxDtoBuilder& effectId(const std::string& effectId);
    SfxDtoBuilder& effectPath(const std::string& effectPath);
    SfxDtoBuilder& eventId(const std::string& eventId);
    SfxDtoBuilder& type(SfxType type);
    SfxDtoBuilder& effectIdIndex(int effectIdIndex);
    SfxDtoBuilder& repeats(int repeats);
    SfxDtoBuilder& fadeIn(uint16_t fadeIn);
    SfxDtoBuilder& fadeOut(uint16_t fadeOut);
    SfxDtoBuilder& volume(float volume);
    SfxDtoBuilder& reverb(float reverb);
    SfxDtoBuilder& pan(float pan);
    SfxDtoBuilder& addActiveInterval(const IntervalInterface& interval);

    // An ambient effect always loops: its repeats become -1.
    SfxDto build() const;

private:
    std::string name_;
    std::string outputPath_;
    std::string effectId_;
    std::string effectPath_;
    std::string eventId_;
    std::vector<std::unique_ptr<IntervalInterface>> activeIntervals_;
    SfxType type_ = SfxType::PRIMARY;
    int effectIdIndex_ = 0;
    int repeats_ = 0;
    uint16_t fadeIn_ = 0;
    uint16_t fadeOut_ = 0;
    float volume_ = 1.0f;
    float reverb_ = 0.0f;
    // The middle, so both sides weigh the same; with full volume and no reverb an untouched
    // builder is audible, unlike a default CustomAudioParameters.
    float pan_ = 0.5f;
};

std::ostream& operator<<(std::ostream& out, const SfxDto& dto);

} // namespace vell::audio::sfx

// Lets queued signals such as createSfxPlayer carry a request. The macro specialises a template of
// the global namespace, so it has to stand outside the namespace and use the full name.
Q_DECLARE_METATYPE(vell::audio::sfx::SfxDto)
