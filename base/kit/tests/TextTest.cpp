/*
 * Checks splitting, number-aware ordering and formatting of text. The comparator gets the closest
 * look, because std::sort and std::map rely on it being a consistent order: an inconsistent one
 * could lose entries or break the sort.
 */
#include "kit/Format.h"
#include "kit/NumericStringCompare.h"
#include "kit/Split.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>

namespace {

using Pieces = std::vector<std::string>;

TEST(KitSplit, PiecesFromLeftToRight)
{
    // An empty text still gives one empty piece, and neighbouring separators give an empty piece
    // between them. A limit of 1 returns the text unsplit.
    struct Row {
        const char* text;
        const char* separator;
        size_t maxPieces;
        Pieces pieces;
    } rows[] = {
        {"Show-Name-2.5", "-", 0, {"Show", "Name", "2.5"}},
        {"Show", "-", 0, {"Show"}},
        {"Show-", "-", 0, {"Show", ""}},
        {"-Show", "-", 0, {"", "Show"}},
        {"", "-", 0, {""}},
        {"a--b", "-", 0, {"a", "", "b"}},
        {"Show-Name-2.5", "-", 2, {"Show", "Name-2.5"}},
        {"Show-Name-2.5", "-", 1, {"Show-Name-2.5"}},
        {"a::b::c", "::", 0, {"a", "b", "c"}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(kit::Split(row.text, row.separator, row.maxPieces), row.pieces)
            << row.text << " at " << row.separator << " max " << row.maxPieces;
    EXPECT_THROW(kit::Split("abc", ""), std::invalid_argument);
}

TEST(KitNumericStringCompare, SortsNumbersByValueAndNeverMergesKeys)
{
    const Pieces keys = {"10", "2", "1", "2A", "01", "1a"};
    Pieces sorted = keys;
    std::sort(sorted.begin(), sorted.end(), kit::NumericStringCompare());
    // "01" and "1" have the same value, so byte order decides and '0' comes first. "1a" precedes
    // "2" because 1 is less than 2 before the letter is reached.
    EXPECT_EQ(sorted, (Pieces{"01", "1", "1a", "2", "2A", "10"}));

    std::map<std::string, int, kit::NumericStringCompare> songs;
    for (const auto& key : keys)
        songs.emplace(key, 0);
    EXPECT_EQ(songs.size(), keys.size());

    const kit::NumericStringCompare less;
    // These numbers have 20 and 21 digits, too many for a 64-bit integer, so the comparison cannot
    // rest on converting them to one.
    EXPECT_TRUE(less("99999999999999999999", "100000000000000000000"));
    EXPECT_FALSE(less("100000000000000000000", "99999999999999999999"));
    // Digits after the dot form a number of their own: 9 is less than 10, although 1.9 is the
    // larger decimal fraction.
    EXPECT_TRUE(less("1.9", "1.10"));
    EXPECT_TRUE(less("Song 9", "Song 10"));
}

TEST(KitNumericStringCompare, IsAStrictTotalOrder)
{
    // The set mixes equal values with different zeros ("7", "007"), an empty text, and bytes above
    // 0x7f, which would sort differently as signed char.
    const Pieces set = {"10", "2", "1", "2A", "01", "1a", "", "a", "A", "1.10", "1.9", "1.010", "007", "7",
                        "x10", "x9", "x09", "99999999999999999999", "100000000000000000000", "\xc3\xa9", "0", "00"};
    const kit::NumericStringCompare less;
    for (const auto& a : set) {
        EXPECT_FALSE(less(a, a)) << a;
        for (const auto& b : set) {
            if (a != b) {
                // For two distinct texts exactly one direction must hold; if neither did, a map
                // would take them for the same key.
                EXPECT_NE(less(a, b), less(b, a)) << a << " / " << b;
            }
            for (const auto& c : set) {
                // Trying every triple shows that the order is transitive, also where the
                // byte-order tie-break meets the comparison by value.
                if (less(a, b) && less(b, c)) {
                    EXPECT_TRUE(less(a, c)) << a << " < " << b << " < " << c;
                }
            }
        }
    }
}

TEST(KitFormat, FormatsAnyLength)
{
    EXPECT_EQ(kit::format("%d is higher than max allowable source index (255)", 300),
              "300 is higher than max allowable source index (255)");
    // Long enough to overrun a small fixed buffer, so a cut result would show up here.
    const std::string longText(5000, 'x');
    EXPECT_EQ(kit::format("<%s>", longText.c_str()), "<" + longText + ">");
    EXPECT_EQ(kit::format("%s", ""), "");
}

} // namespace
