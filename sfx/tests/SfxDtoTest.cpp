/*
 * Checks the value behaviour of the sound effect request: defaults, copying, moving, comparing,
 * printing, and its song intervals, along with the defaults and moves of the custom audio
 * parameters. Most checks sit in one table of named cases that a loop runs one after another, each
 * building its own objects. Bell supplies a fully filled request, so that a test can change one
 * field and see the effect of that field alone. The last test passes requests through Qt's meta
 * type system.
 */
#include "sfx/CustomAudioParameters.h"
#include "sfx/SfxDto.h"
#include "sfx/SongInterval.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>

namespace {

using vell::audio::CustomAudioParameters;
using vell::audio::SfxType;
using vell::audio::SongInterval;
using vell::audio::sfx::SfxDto;

// Gives the text that operator<< writes, so printed forms can be compared as strings.
template <typename T>
std::string Printed(const T& value)
{
    std::ostringstream out;
    out << value;
    return out.str();
}

// Two calls give requests that are equal but share nothing. Volume and pan are exact in binary, so
// they compare and print without rounding.
SfxDto Bell()
{
    return SfxDto::builder()
        .name("Bell")
        .outputPath("main")
        .effectId("bell")
        .effectPath("x.sfx")
        .eventId("sfx.1")
        .addActiveInterval(SongInterval("1", 0, 960))
        .addActiveInterval(SongInterval("2", 10, 20))
        .effectIdIndex(3)
        .repeats(2)
        .fadeIn(100)
        .fadeOut(200)
        .volume(0.5f)
        .reverb(0.0f)
        .pan(0.25f)
        .build();
}

TEST(SfxDto, RequestTypesBehave)
{
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"builder defaults",
         [] {
             const SfxDto dto = SfxDto::builder().build();
             EXPECT_TRUE(dto.name().empty() && dto.outputPath().empty() && dto.effectId().empty() &&
                         dto.effectPath().empty() && dto.eventId().empty());
             EXPECT_TRUE(dto.activeIntervals().empty());
             EXPECT_EQ(dto.type(), SfxType::PRIMARY);
             EXPECT_EQ(dto.effectIdIndex(), 0);
             EXPECT_EQ(dto.repeats(), 0);
             EXPECT_EQ(dto.fadeIn(), 0);
             EXPECT_EQ(dto.fadeOut(), 0);
             EXPECT_EQ(dto.volume(), 1.0f);
             EXPECT_EQ(dto.reverb(), 0.0f);
             EXPECT_EQ(dto.pan(), 0.5f);
         }},
        {"ambient always loops",
         [] {
             // The -1 shows up only in the built request. The builder keeps its 3 repeats, which
             // come back once the type is PRIMARY again.
             auto builder = SfxDto::builder().repeats(3);
             EXPECT_EQ(builder.type(SfxType::AMBIENT).build().repeats(), -1);
             EXPECT_EQ(builder.type(SfxType::PRIMARY).build().repeats(), 3);
         }},
        {"intervals are owned copies, song intervals only",
         [] {
             // Adding the same interval twice stores two separate copies, and the sequence
             // interval is left out without an error. Moving the original's start to 0 afterwards
             // must not reach the copies: 5 to 20 still begins before their 10.
             SongInterval song("1", 10, 20);
             SongInterval sequence("2", 0, 5);
             sequence.type(IntervalType::SEQUENCE);
             SfxDto dto = SfxDto::builder().build();
             dto.addActiveInterval(song);
             dto.addActiveInterval(song);
             dto.addActiveInterval(sequence);
             song.start(0);
             ASSERT_EQ(dto.activeIntervals().size(), 2u);
             EXPECT_NE(dto.activeIntervals()[0].get(), dto.activeIntervals()[1].get());
             EXPECT_FALSE(dto.isActiveInterval("1", 5, 20));
             const SfxDto copy = dto;
             EXPECT_NE(copy.activeIntervals()[0].get(), dto.activeIntervals()[0].get());
         }},
        {"active interval bounds",
         [] {
             // The bounds themselves count as inside, so 10 to 20 is active and a start of 9 is
             // not. The index is compared as a whole, so \"10\" does not match \"1\", and a
             // request without intervals is active nowhere.
             const SfxDto dto = SfxDto::builder().addActiveInterval(SongInterval("1", 10, 20)).build();
             EXPECT_TRUE(dto.isActiveInterval("1", 10, 20));
             EXPECT_FALSE(dto.isActiveInterval("1", 9, 20));
             EXPECT_FALSE(dto.isActiveInterval("10", 10, 20));
             EXPECT_FALSE(SfxDto::builder().build().isActiveInterval("1", 0, 0));
         }},
        {"a sequence interval reached throws",
         [] {
             // A sequence interval cannot be added, so a song interval is added first and then
             // turned into one through the stored pointer.
             SfxDto dto = SfxDto::builder().addActiveInterval(SongInterval("1", 10, 20)).build();
             dto.activeIntervals()[0]->type(IntervalType::SEQUENCE);
             EXPECT_THROW(dto.isActiveInterval("1", 10, 20), std::runtime_error);
         }},
        {"equality ignores the event id, assignment carries it",
         [] {
             SfxDto a = Bell();
             SfxDto b = Bell();
             // Two requests that differ only in event id are equal, yet assignment must still copy
             // the id. Equality therefore cannot tell whether the assignment was complete, and the
             // id is checked by itself.
             b.setEventId("sfx.9");
             EXPECT_TRUE(a == b);
             EXPECT_EQ(a <=> b, std::partial_ordering::equivalent);
             a = b;
             EXPECT_EQ(a.eventId(), "sfx.9");
             // With all else equal the volume decides the order: 0.5 against 0.6 is less.
             b.setVolume(0.6f);
             EXPECT_EQ(a <=> b, std::partial_ordering::less);
         }},
        {"NaN volume",
         [] {
             SfxDto dto = Bell();
             // NaN equals nothing, itself included, so a request holding one is not even equal to
             // itself. The fields are otherwise those of Bell, so the comparison comes down to the
             // volume and is unordered.
             dto.setVolume(std::nanf(""));
             EXPECT_FALSE(dto == dto);
             EXPECT_EQ(dto <=> Bell(), std::partial_ordering::unordered);
         }},
        {"moved-from keeps its numbers only",
         [] {
             // The move empties the texts and the interval list of the source, while the plain
             // numbers are merely copied and stay readable.
             SfxDto source = Bell();
             const SfxDto target = std::move(source);
             EXPECT_EQ(target.name(), "Bell");
             EXPECT_TRUE(source.name().empty() && source.outputPath().empty() && source.effectId().empty() &&
                         source.effectPath().empty() && source.eventId().empty());
             EXPECT_TRUE(source.activeIntervals().empty());
             EXPECT_EQ(source.repeats(), 2);
             EXPECT_EQ(source.volume(), 0.5f);
             EXPECT_EQ(source.effectIdIndex(), 3);
         }},
        {"type texts",
         [] {
             // The casts reach the texts by number; 7 is no known type and has to print a fallback
             // text instead of failing.
             EXPECT_EQ(Printed(static_cast<SfxType>(2)), "SFX::USER_PROVIDED");
             EXPECT_EQ(Printed(static_cast<SfxType>(7)), "Error: Unknown SFX type");
         }},
        {"default custom audio parameters",
         [] {
             // The volume starts at 0 here, whereas a request starts at 1. Moving also resets the
             // source's volume to 0, whereas a moved-from request keeps its numbers.
             const CustomAudioParameters parameters;
             EXPECT_EQ(parameters.volume(), 0.0);
             EXPECT_EQ(parameters.pan(), 0.0);
             EXPECT_EQ(CustomAudioParameters::builder().build().volume(), 0.0);
             CustomAudioParameters target;
             CustomAudioParameters source = CustomAudioParameters::builder().name("n").file("f").volume(0.7).build();
             target = std::move(source);
             EXPECT_EQ(target.name(), "n");
             EXPECT_EQ(target.volume(), 0.7);
             EXPECT_TRUE(source.name().isEmpty() && source.file().isEmpty());
             EXPECT_EQ(source.volume(), 0.0);
         }},
        {"printed form",
         [] {
             // The whole text is compared, so a new field or another separator has to be carried
             // over here. The event id is not part of it.
             EXPECT_EQ(Printed(Bell()),
                       "SfxDto{'name': 'Bell', 'outputPath': 'main', 'effectId': 'bell', 'effectPath': 'x.sfx', "
                       "'activeIntervals': { 'index': '1', 'start': 0, 'end': 960 }, { 'index': '2', 'start': 10, "
                       "'end': 20 }, , 'type': SFX::PRIMARY, 'effectIdIndex': 3, 'repeats': 2, 'fadeIn': 100, "
                       "'fadeOut': 200, 'volume': 0.5, 'reverb': 0, 'pan': 0.25}");
         }},
    };
    // An ASSERT that fails inside a case returns from that lambda only, so the cases after it
    // still run; the trace names the one that failed.
    for (const auto& [name, check] : cases) {
        SCOPED_TRACE(name);
        check();
    }
}

TEST(SfxDto, TravelsThroughQtMetaTypes)
{
    // QMetaType finds the type's own comparison operators, so Bell sorts before Zed by name.
    const QMetaType type = QMetaType::fromType<SfxDto>();
    const SfxDto a = Bell();
    SfxDto b = Bell();
    b.setName("Zed");
    EXPECT_TRUE(type.equals(&a, &a));
    EXPECT_EQ(type.compare(&a, &b), QPartialOrdering::Less);
    // The variant holds its own copy. The event id is read from it directly, as comparing the two
    // requests would not notice a lost one.
    const QVariant carried = QVariant::fromValue(a);
    EXPECT_EQ(static_cast<const SfxDto*>(carried.constData())->eventId(), "sfx.1");
}

} // namespace
