#include "sfx/CustomAudioParameters.h"

#include <utility>

namespace vell::audio {

CustomAudioParameters::CustomAudioParameters(QString name, QString file, QString outputPath, QString networkPatch,
                                             int repeats, uint32_t fadeIn, uint32_t fadeOut, double volume,
                                             double reverb, double pan, CustomAudioCommand command)
    : name_(std::move(name)),
      file_(std::move(file)),
      outputPath_(std::move(outputPath)),
      networkPatch_(std::move(networkPatch)),
      repeats_(repeats),
      fadeIn_(fadeIn),
      fadeOut_(fadeOut),
      volume_(volume),
      reverb_(reverb),
      pan_(pan),
      command_(command)
{
}

CustomAudioParameters::CustomAudioParameters(CustomAudioParameters&& other) noexcept
{
    swap_(other);
}

CustomAudioParameters& CustomAudioParameters::operator=(CustomAudioParameters other) noexcept
{
    swap_(other);
    return *this;
}

CustomAudioParameters::Builder CustomAudioParameters::builder()
{
    return Builder();
}

void CustomAudioParameters::swap_(CustomAudioParameters& other) noexcept
{
    name_.swap(other.name_);
    file_.swap(other.file_);
    outputPath_.swap(other.outputPath_);
    networkPatch_.swap(other.networkPatch_);
    std::swap(repeats_, other.repeats_);
    std::swap(fadeIn_, other.fadeIn_);
    std::swap(fadeOut_, other.fadeOut_);
    std::swap(volume_, other.volume_);
    std::swap(reverb_, other.reverb_);
    std::swap(pan_, other.pan_);
    std::swap(command_, other.command_);
}

CustomAudioParameters::Builder& CustomAudioParameters::Builder::name(const QString& name)
{
    values_.name_ = name;
    return *this;
}

CustomAudioParameters::Builder& CustomAudioParameters::Builder::file(const QString& file)
{
    values_.file_ = file;
    return *this;
}

CustomAudioParameters::Builder& CustomAudioParameters::Builder::outputPath(const QString& outputPath)
{
    values_.outputPath_ = outputPath;
    return *this;
}

CustomAudioParameters::Builder& CustomAudioParameters::Builder::networkPatch(const QString& networkPatch)
{
    values_.networkPatch_ = networkPatch;
    return *this;
}

CustomAudioParameters::Builder& CustomAudioParameters::Builder::repeats(int repeats)
{
    values_.repeats_ = repeats;
    return *this;
}

CustomAudioParameters::Builder& CustomAudioParameters::Builder::fadeIn(unsigned fadeIn)
{
    values_.fadeIn_ = fadeIn;
    return *this;
}

CustomAudioParameters::Builder& CustomAudioParameters::Builder::fadeOut(unsigned fadeOut)
{
    values_.fadeOut_ = fadeOut;
    return *this;
}

CustomAudioParameters::Builder& CustomAudioParameters::Builder::volume(double volume)
{
    values_.volume_ = volume;
    return *this;
}

CustomAudioParameters::Builder& CustomAudioParameters::Builder::reverb(double reverb)
{
    values_.reverb_ = reverb;
    return *this;
}

CustomAudioParameters::Builder& CustomAudioParameters::Builder::pan(double pan)
{
    values_.pan_ = pan;
    return *this;
}

CustomAudioParameters::Builder& CustomAudioParameters::Builder::command(CustomAudioCommand command)
{
    values_.command_ = command;
    return *this;
}

CustomAudioParameters CustomAudioParameters::Builder::build() const
{
    return values_;
}

} // namespace vell::audio
