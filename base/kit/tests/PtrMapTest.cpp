/*
 * Checks that kit::ptr_map keeps its values at fixed addresses, iterates in key order and copies
 * values rather than pointers, and that the kit's exceptions can be caught through their standard
 * bases.
 */
#include "kit/IoError.h"
#include "kit/NotImplementedError.h"
#include "kit/NumericStringCompare.h"
#include "kit/ptr_map.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace {

struct Track {
    std::string name;
    int program = 0;
};

TEST(KitPtrMap, OwnsValuesWithStableAddressesInKeyOrder)
{
    kit::ptr_map<uint16_t, Track> tracks;
    EXPECT_TRUE(tracks.emplace(3, Track{"Bass", 33}).second);
    const Track* bass = &tracks.at(3);
    // Ids go in from 10 down to 4, so the ascending order found below comes from the map and not
    // from the insertions.
    for (uint16_t id = 10; id > 3; --id)
        tracks.emplace(id, Track{"T" + std::to_string(id), id});
    EXPECT_EQ(&tracks.at(3), bass) << "inserting moved a value";

    // A key already present keeps its value, and the returned iterator points to the old entry.
    const auto again = tracks.emplace(3, Track{"Other", 1});
    EXPECT_FALSE(again.second);
    EXPECT_EQ(again.first->second.name, "Bass");

    std::vector<uint16_t> order;
    for (const auto& [id, track] : tracks) {
        order.push_back(id);
        // The pair is made anew at each step but holds a reference to the value, so this changes
        // the map itself: 33 becomes 133.
        track.program += 100;
    }
    EXPECT_EQ(order, (std::vector<uint16_t>{3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(tracks.at(3).program, 133);

    EXPECT_EQ(tracks.size(), 8u);
    EXPECT_EQ(tracks.count(4), 1u);
    EXPECT_EQ(tracks.count(2), 0u);
    EXPECT_EQ(tracks.find(2), tracks.end());
    EXPECT_EQ((*tracks.find(4)).second.name, "T4");
    EXPECT_THROW(tracks.at(2), std::out_of_range);
}

TEST(KitPtrMap, CopyingCopiesTheValues)
{
    kit::ptr_map<std::string, Track, kit::NumericStringCompare> songs;
    songs.emplace("10", Track{"Ten", 10});
    songs.emplace("2", Track{"Two", 2});

    kit::ptr_map<std::string, Track, kit::NumericStringCompare> copy(songs);
    copy.at("2").name = "Changed";
    EXPECT_EQ(songs.at("2").name, "Two");
    EXPECT_NE(&copy.at("2"), &songs.at("2"));
    // Plain string order would put "10" first, so "2" at the front shows that the comparator came
    // along.
    EXPECT_EQ(copy.begin()->first, "2") << "the copy keeps the comparator";

    // Assignment replaces the old values with fresh copies, so the two maps still share no value.
    songs = copy;
    EXPECT_EQ(songs.at("2").name, "Changed");
    EXPECT_NE(&copy.at("2"), &songs.at("2"));

    const auto& constSongs = songs;
    // The reference is removed first because is_const looks at the outermost type, and a reference
    // itself is not const.
    static_assert(std::is_const_v<std::remove_reference_t<decltype(constSongs.begin()->second)>>);
    EXPECT_EQ(constSongs.at("10").program, 10);
}

TEST(KitErrors, KeepTheirBasesAndMessages)
{
    static_assert(std::is_base_of_v<std::logic_error, kit::NotImplementedError>);
    static_assert(std::is_base_of_v<kit::RuntimeError, kit::IoError>);
    static_assert(std::is_base_of_v<std::runtime_error, kit::RuntimeError>);
    try {
        throw kit::IoError("cannot read mixersettings");
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "cannot read mixersettings");
    }
}

} // namespace
