/*
 * Holds the settings of one sound effect as a value, with a builder that gathers them one by one.
 * Each object owns its intervals through unique_ptr, so copying clones them one at a time, while a
 * move hands the whole vector over. Whether an interval comes in by constructor, builder or
 * addActiveInterval, it passes through AppendCopy, which keeps song intervals and silently drops
 * other kinds. Comparison covers the names, paths and numbers but neither the event id nor the
 * intervals.
 */
#include "sfx/SfxDto.h"

#include "sfx/SongInterval.h"

#include <stdexcept>
#include <utility>

namespace vell::audio::sfx {
namespace {

// A copy of the interval when it is a song interval; null for any other kind.
std::unique_ptr<IntervalInterface> OwnCopy(const IntervalInterface& interval)
{
    if (interval.type() != IntervalType::SONG)
        return nullptr;
    // The type tag alone does not prove the class, so the cast is checked as well before
    // SongInterval's own accessors are used.
    const auto* song = dynamic_cast<const SongInterval*>(&interval);
    if (!song)
        return nullptr;
    return std::make_unique<SongInterval>(song->index(), song->start(), song->end());
}

void AppendCopy(std::vector<std::unique_ptr<IntervalInterface>>& intervals, const IntervalInterface& interval)
{
    if (auto copy = OwnCopy(interval))
        intervals.push_back(std::move(copy));
}

} // namespace

// The pointers in activeIntervals are only borrowed for the call: what they point at is cloned, so
// the caller still owns the objects and may destroy them afterwards. Null entries are skipped.
// repeats is stored as given; the rule for ambient effects is applied in build.
SfxDto::SfxDto(std::string name, std::string outputPath, std::string effectId, std::string effectPath,
               std::vector<IntervalInterface*> activeIntervals, SfxType type, int effectIdIndex, int repeats,
               uint16_t fadeIn, uint16_t fadeOut, float volume, float reverb, float pan, const std::string& eventId)
    : name_(std::move(name)),
      outputPath_(std::move(outputPath)),
      effectId_(std::move(effectId)),
      effectPath_(std::move(effectPath)),
      eventId_(eventId),
      type_(type),
      effectIdIndex_(effectIdIndex),
      repeats_(repeats),
      fadeIn_(fadeIn),
      fadeOut_(fadeOut),
      volume_(volume),
      reverb_(reverb),
      pan_(pan)
{
    for (const IntervalInterface* interval : activeIntervals) {
        if (interval)
            AppendCopy(activeIntervals_, *interval);
    }
}

SfxDto::SfxDto(const SfxDto& other)
    : name_(other.name_),
      outputPath_(other.outputPath_),
      effectId_(other.effectId_),
      effectPath_(other.effectPath_),
      eventId_(other.eventId_),
      type_(other.type_),
      effectIdIndex_(other.effectIdIndex_),
      repeats_(other.repeats_),
      fadeIn_(other.fadeIn_),
      fadeOut_(other.fadeOut_),
      volume_(other.volume_),
      reverb_(other.reverb_),
      pan_(other.pan_)
{
    copyIntervals_(other.activeIntervals_);
}

// std::exchange leaves the source's strings and interval list empty, where a plain move would
// leave the strings in an unspecified state. The type and the numbers stay in the source as they
// were.
SfxDto::SfxDto(SfxDto&& other) noexcept
    : name_(std::exchange(other.name_, {})),
      outputPath_(std::exchange(other.outputPath_, {})),
      effectId_(std::exchange(other.effectId_, {})),
      effectPath_(std::exchange(other.effectPath_, {})),
      eventId_(std::exchange(other.eventId_, {})),
      activeIntervals_(std::exchange(other.activeIntervals_, {})),
      type_(other.type_),
      effectIdIndex_(other.effectIdIndex_),
      repeats_(other.repeats_),
      fadeIn_(other.fadeIn_),
      fadeOut_(other.fadeOut_),
      volume_(other.volume_),
      reverb_(other.reverb_),
      pan_(other.pan_)
{
}

SfxDto& SfxDto::operator=(const SfxDto& other)
{
    // The copy is complete before anything here changes, so an exception while cloning leaves this
    // object as it was. The move assignment that then takes the copy over does not throw.
    if (this != &other)
        *this = SfxDto(other);
    return *this;
}

SfxDto& SfxDto::operator=(SfxDto&& other) noexcept
{
    if (this == &other)
        return *this;
    name_ = std::exchange(other.name_, {});
    outputPath_ = std::exchange(other.outputPath_, {});
    effectId_ = std::exchange(other.effectId_, {});
    effectPath_ = std::exchange(other.effectPath_, {});
    eventId_ = std::exchange(other.eventId_, {});
    activeIntervals_ = std::exchange(other.activeIntervals_, {});
    type_ = other.type_;
    effectIdIndex_ = other.effectIdIndex_;
    repeats_ = other.repeats_;
    fadeIn_ = other.fadeIn_;
    fadeOut_ = other.fadeOut_;
    volume_ = other.volume_;
    reverb_ = other.reverb_;
    pan_ = other.pan_;
    return *this;
}

SfxDto::~SfxDto() = default;

SfxDto::SfxDtoBuilder SfxDto::builder()
{
    return SfxDtoBuilder();
}

// Appends to what is already there, so the result matches the source only when the list starts
// empty, as it does in the copy constructor.
void SfxDto::copyIntervals_(const std::vector<std::unique_ptr<IntervalInterface>>& intervals)
{
    for (const auto& interval : intervals)
        AppendCopy(activeIntervals_, *interval);
}

void SfxDto::addActiveInterval(const IntervalInterface& interval)
{
    AppendCopy(activeIntervals_, interval);
}

// True when a single stored interval of the same song contains the whole range, both ends
// included. A stored 10 to 20 covers 10 to 20 and 12 to 18, but not 5 to 15. Intervals are not
// joined: 0 to 10 and 10 to 20 together do not cover 5 to 15. With nothing stored the answer is
// false.
bool SfxDto::isActiveInterval(const std::string& songIndex, unsigned start, unsigned end) const
{
    for (const auto& interval : activeIntervals_) {
        if (interval->type() == IntervalType::SEQUENCE)
            throw std::runtime_error("IntervalType::SEQUENCE not implemented yet");
        if (interval->type() != IntervalType::SONG)
            continue;
        const auto* song = dynamic_cast<const SongInterval*>(interval.get());
        if (song && song->index() == songIndex && song->start() <= start && song->end() >= end)
            return true;
    }
    return false;
}

// The first field that differs decides, in the order below, so the names outrank everything else.
// The ordering is partial because of the floats: when all earlier fields are equal, a NaN in
// volume, reverb or pan makes the result unordered.
std::partial_ordering operator<=>(const SfxDto& a, const SfxDto& b)
{
    if (auto c = a.name_ <=> b.name_; c != 0)
        return c;
    if (auto c = a.outputPath_ <=> b.outputPath_; c != 0)
        return c;
    if (auto c = a.effectId_ <=> b.effectId_; c != 0)
        return c;
    if (auto c = a.effectPath_ <=> b.effectPath_; c != 0)
        return c;
    if (auto c = a.type_ <=> b.type_; c != 0)
        return c;
    if (auto c = a.effectIdIndex_ <=> b.effectIdIndex_; c != 0)
        return c;
    if (auto c = a.repeats_ <=> b.repeats_; c != 0)
        return c;
    if (auto c = a.fadeIn_ <=> b.fadeIn_; c != 0)
        return c;
    if (auto c = a.fadeOut_ <=> b.fadeOut_; c != 0)
        return c;
    if (auto c = a.volume_ <=> b.volume_; c != 0)
        return c;
    if (auto c = a.reverb_ <=> b.reverb_; c != 0)
        return c;
    return a.pan_ <=> b.pan_;
}

// Relies on the ordering above, so a new field counts for equality only once operator<=> compares
// it. An object with a NaN volume is not equal even to itself, since unordered is not equivalent.
bool operator==(const SfxDto& a, const SfxDto& b)
{
    return (a <=> b) == std::partial_ordering::equivalent;
}

// The builder owns its intervals too; cloning them lets both builders be changed and built
// independently.
SfxDto::SfxDtoBuilder::SfxDtoBuilder(const SfxDtoBuilder& other)
    : name_(other.name_),
      outputPath_(other.outputPath_),
      effectId_(other.effectId_),
      effectPath_(other.effectPath_),
      eventId_(other.eventId_),
      type_(other.type_),
      effectIdIndex_(other.effectIdIndex_),
      repeats_(other.repeats_),
      fadeIn_(other.fadeIn_),
      fadeOut_(other.fadeOut_),
      volume_(other.volume_),
      reverb_(other.reverb_),
      pan_(other.pan_)
{
    for (const auto& interval : other.activeIntervals_)
        AppendCopy(activeIntervals_, *interval);
}

SfxDto::SfxDtoBuilder& SfxDto::SfxDtoBuilder::operator=(const SfxDtoBuilder& other)
{
    if (this != &other)
        *this = SfxDtoBuilder(other);
    return *this;
}

SfxDto::SfxDtoBuilder::~SfxDtoBuilder() = default;

// Like the other setters, this overwrites the earlier value and returns the builder for chaining.
// None of them checks or clamps what it is given.
SfxDto::SfxDtoBuilder& SfxDto::SfxDtoBuilder::name(const std::string& name)
{
    name_ = name;
    return *this;
}

SfxDto::SfxDtoBuilder& SfxDto::SfxDtoBuilder::outputPath(const std::string& outputPath)
{
    outputPath_ = outputPath;
    return *this;
}

SfxDto::SfxDtoBuilder& SfxDto::SfxDtoBuilder::effectId(const std::string& effectId)
{
    effectId_ = effectId;
    return *this;
}

SfxDto::SfxDtoBuilder& SfxDto::SfxDtoBuilder::effectPath(const std::string& effectPath)
{
    effectPath_ = effectPath;
    return *this;
}

SfxDto::SfxDtoBuilder& SfxDto::SfxDtoBuilder::eventId(const std::string& eventId)
{
    eventId_ = eventId;
    return *this;
}

SfxDto::SfxDtoBuilder& SfxDto::SfxDtoBuilder::type(SfxType type)
{
    type_ = type;
    return *this;
}

SfxDto::SfxDtoBuilder& SfxDto::SfxDtoBuilder::effectIdIndex(int effectIdIndex)
{
    effectIdIndex_ = effectIdIndex;
    return *this;
}

SfxDto::SfxDtoBuilder& SfxDto::SfxDtoBuilder::repeats(int repeats)
{
    repeats_ = repeats;
    return *this;
}

SfxDto::SfxDtoBuilder& SfxDto::SfxDtoBuilder::fadeIn(uint16_t fadeIn)
{
    fadeIn_ = fadeIn;
    return *this;
}

SfxDto::SfxDtoBuilder& SfxDto::SfxDtoBuilder::fadeOut(uint16_t fadeOut)
{
    fadeOut_ = fadeOut;
    return *this;
}

SfxDto::SfxDtoBuilder& SfxDto::SfxDtoBuilder::volume(float volume)
{
    volume_ = volume;
    return *this;
}

SfxDto::SfxDtoBuilder& SfxDto::SfxDtoBuilder::reverb(float reverb)
{
    reverb_ = reverb;
    return *this;
}

SfxDto::SfxDtoBuilder& SfxDto::SfxDtoBuilder::pan(float pan)
{
    pan_ = pan;
    return *this;
}

// Adds up instead of overwriting: each song interval passed in becomes one more entry, duplicates
// included.
SfxDto::SfxDtoBuilder& SfxDto::SfxDtoBuilder::addActiveInterval(const IntervalInterface& interval)
{
    AppendCopy(activeIntervals_, interval);
    return *this;
}

SfxDto SfxDto::SfxDtoBuilder::build() const
{
    // These pointers refer to the builder's own intervals, which outlive the constructor call that
    // clones them. The builder is left unchanged and can build again, and no two results share an
    // interval.
    std::vector<IntervalInterface*> intervals;
    intervals.reserve(activeIntervals_.size());
    for (const auto& interval : activeIntervals_)
        intervals.push_back(interval.get());
    // An ambient effect gets -1 whatever repeats was set to. Deciding it here makes the order of
    // the type and repeats calls irrelevant and keeps the stored number: after repeats(3), an
    // AMBIENT build gives -1, and switching the same builder to PRIMARY gives 3.
    const int repeats = type_ == SfxType::AMBIENT ? -1 : repeats_;
    return SfxDto(name_, outputPath_, effectId_, effectPath_, std::move(intervals), type_, effectIdIndex_, repeats,
                  fadeIn_, fadeOut_, volume_, reverb_, pan_, eventId_);
}

// Prints song intervals only, and leaves the event id out.
std::ostream& operator<<(std::ostream& out, const SfxDto& dto)
{
    out << "SfxDto{'name': '" << dto.name() << "'";
    out << ", 'outputPath': '" << dto.outputPath() << "'";
    out << ", 'effectId': '" << dto.effectId() << "'";
    out << ", 'effectPath': '" << dto.effectPath() << "'";
    out << ", 'activeIntervals': ";
    for (const auto& interval : dto.activeIntervals()) {
        if (interval->type() != IntervalType::SONG)
            continue;
        if (const auto* song = dynamic_cast<const SongInterval*>(interval.get()))
            out << *song << ", ";
    }
    out << ", 'type': " << dto.type();
    out << ", 'effectIdIndex': " << dto.effectIdIndex() << ", 'repeats': " << dto.repeats();
    out << ", 'fadeIn': " << dto.fadeIn() << ", 'fadeOut': " << dto.fadeOut();
    out << ", 'volume': " << dto.volume() << ", 'reverb': " << dto.reverb() << ", 'pan': " << dto.pan();
    out << "}";
    return out;
}

} // namespace vell::audio::sfx
