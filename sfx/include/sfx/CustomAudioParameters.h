/*
 * Bundles what a caller wants done with a user's audio file into one value that can be copied,
 * moved and changed later. A request starts from the defaults, from the full constructor or from
 * builder(), whose chained calls fill a request of their own that build() returns as a copy.
 * Getters and setters mostly share a name and are told apart by their argument. The setters store
 * what they get without checking it.
 */
#pragma once

#include "sfx/CustomAudioCommand.h"

#include <QString>

#include <cstdint>

namespace vell::audio {

// A request to play or stop a user's audio file. A default request is silent and
// hard left (volume 0, pan 0): callers set every value they mean.
class CustomAudioParameters {
public:
    class Builder;

    CustomAudioParameters() = default;
    // Four strings and then three doubles stand side by side, so swapped arguments still compile;
    // the builder names each value.
    CustomAudioParameters(QString name, QString file, QString outputPath, QString networkPatch, int repeats,
                          uint32_t fadeIn, uint32_t fadeOut, double volume, double reverb, double pan,
                          CustomAudioCommand command);
    // Has to be declared: the move constructor would otherwise delete it, and assignment by value
    // needs it to copy its argument.
    CustomAudioParameters(const CustomAudioParameters&) = default;
    CustomAudioParameters(CustomAudioParameters&& other) noexcept;
    // Exchanges every value with the argument, so a moved argument is left empty.
    CustomAudioParameters& operator=(CustomAudioParameters other) noexcept;
    ~CustomAudioParameters() = default;

    static Builder builder();

    QString name() const { return name_; }
    QString file() const { return file_; }
    QString outputPath() const { return outputPath_; }
    QString networkPatch() const { return networkPatch_; }
    int repeats() const { return repeats_; }
    uint32_t fadeIn() const { return fadeIn_; }
    uint32_t fadeOut() const { return fadeOut_; }
    double volume() const { return volume_; }
    double reverb() const { return reverb_; }
    double pan() const { return pan_; }
    CustomAudioCommand command() const { return command_; }

    void file(const QString& file) { file_ = file; }
    void outputPath(const QString& outputPath) { outputPath_ = outputPath; }
    void networkPatch(const QString& networkPatch) { networkPatch_ = networkPatch; }
    void repeats(int repeats) { repeats_ = repeats; }
    void fadeIn(unsigned fadeIn) { fadeIn_ = fadeIn; }
    void fadeOut(unsigned fadeOut) { fadeOut_ = fadeOut; }
    void volume(double volume) { volume_ = volume; }
    void reverb(double reverb) { reverb_ = reverb; }
    void pan(double pan) { pan_ = pan; }
    void commandIndex(CustomAudioCommand command) { command_ = command; }

private:
    void swap_(CustomAudioParameters& other) noexcept;

    // Has no setter, unlike the other values.
    QString name_;
    QString file_;
    QString outputPath_;
    QString networkPatch_;
    int repeats_ = 0;
    uint32_t fadeIn_ = 0;
    uint32_t fadeOut_ = 0;
    double volume_ = 0.0;
    double reverb_ = 0.0;
    double pan_ = 0.0;
    // Value-initialised to 0, which is Play, so a default request asks to play, with an empty file
    // name.
    CustomAudioCommand command_ = CustomAudioCommand{};
};

class CustomAudioParameters::Builder {
public:
    Builder& name(const QString& name);
    Builder& file(const QString& file);
    Builder& outputPath(const QString& outputPath);
    Builder& networkPatch(const QString& networkPatch);
    Builder& repeats(int repeats);
    Builder& fadeIn(unsigned fadeIn);
    Builder& fadeOut(unsigned fadeOut);
    Builder& volume(double volume);
    Builder& reverb(double reverb);
    Builder& pan(double pan);
    Builder& command(CustomAudioCommand command);
    CustomAudioParameters build() const;

private:
    // Lets builder() reach the private constructor, so outside code gets its first Builder there.
    friend class CustomAudioParameters;
    Builder() = default;

    CustomAudioParameters values_;
};

} // namespace vell::audio
