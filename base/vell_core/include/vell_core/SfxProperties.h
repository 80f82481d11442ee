/*
 * Collects the playback settings of one sound effect as a plain value that starts from defaults
 * and is filled in by one setter per field, in any order, since no setter reads or changes another
 * field. Values are stored as given, without range checks.
 */
#pragma once

#include <cstdint>
#include <string>

namespace CL {

// How a sound-effect event plays its effect. Kept whole so that saving a change
// log loses nothing.
class SfxProperties {
public:
    // The strings come back as references into this object, so a caller that needs the old text
    // after a setter call must copy it first.
    const std::string& effectId() const { return effectId_; }
    int effectIdIndex() const { return effectIdIndex_; }
    const std::string& name() const { return name_; }
    const std::string& outputPath() const { return outputPath_; }
    float volume() const { return volume_; }
    float pan() const { return pan_; }
    float reverb() const { return reverb_; }
    int repeats() const { return repeats_; }
    uint16_t fadeIn() const { return fadeInMs_; }
    uint16_t fadeOut() const { return fadeOutMs_; }

    void setEffectId(std::string effectId) { effectId_ = std::move(effectId); }
    void setEffectIdIndex(int index) { effectIdIndex_ = index; }
    void setName(std::string name) { name_ = std::move(name); }
    void setOutputPath(std::string outputPath) { outputPath_ = std::move(outputPath); }
    void setVolume(float volume) { volume_ = volume; }
    void setPan(float pan) { pan_ = pan; }
    void setReverb(float reverb) { reverb_ = reverb; }
    void setRepeats(int repeats) { repeats_ = repeats; }
    // Milliseconds in 16 bits reach 65535, about 65.5 seconds; a larger integer is reduced modulo
    // 65536 on conversion, so 70000 would arrive as 4464.
    void setFadeIn(uint16_t milliseconds) { fadeInMs_ = milliseconds; }
    void setFadeOut(uint16_t milliseconds) { fadeOutMs_ = milliseconds; }

    friend bool operator==(const SfxProperties& a, const SfxProperties& b);
    friend bool operator!=(const SfxProperties& a, const SfxProperties& b) { return !(a == b); }

private:
    std::string effectId_;
    int effectIdIndex_ = 0;
    std::string name_;
    std::string outputPath_;
    float volume_ = 1.0f;
    float pan_ = 0.0f;
    float reverb_ = 0.0f;
    int repeats_ = 0;
    uint16_t fadeInMs_ = 0;
    uint16_t fadeOutMs_ = 0;
};

} // namespace CL
