/*
 * Exercises the JSON reader at the limits of its number handling and error reporting. Each test
 * feeds a table of short texts to a document and compares the value, or the exception's offset,
 * code and reason, with the row. Number rows go through a helper that wraps them in an array, and
 * the results are compared bit by bit. In the tables of faulty texts, reaching the line after the
 * construction is itself the failure.
 */
#include "vell_core/JsonDocument.h"
#include "vell_core/JsonError.h"
#include "vell_core/JsonSyntaxError.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

namespace {

// The single element of a one-element array.
double NumberIn(const std::string& number)
{
    const vell::JsonDocument document("[" + number + "]");
    return document.Root().Elements().at(0).Number();
}

// Compares representations because == takes -0.0 and 0.0 for equal, which would let a lost minus
// sign pass in rows such as "-0.0e300".
bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

TEST(JsonDocument, HostileNumbersReadAsTheNearestDouble)
{
    const std::string zeros(400, '0');
    const struct {
        std::string number;
        double value;
    } rows[] = {
        // Zero digits with an exponent.
        {"0E0200", 0.0},
        {"-0.0e300", -0.0},
        {"0." + zeros, 0.0},
        // Far below the smallest double, and just inside the subnormal ones.
        {"0." + zeros + "1", 0.0},
        {"-0." + zeros + "7", -0.0},
        {"1e-320", 1e-320},
        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
        // More significant digits than 64 bits hold, the first twenty those of 2^64 - 1.
        {"184467440737095516155", 184467440737095516155.0},
        {"18446744073709551615.5", 18446744073709551615.5},
        {"1" + std::string(299, '0') + "e8", 1e307},
        {"2.2250738585072011e-308", 2.2250738585072011e-308},
        {"0.1", 0.1},
        {"-1.5e3", -1500.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.number.substr(0, 40));
        // Starting from NaN means that a refused number also fails the comparison below, since no
        // row expects NaN.
        double value = std::nan("");
        try {
            value = NumberIn(row.number);
        } catch (const vell::JsonError& e) {
            ADD_FAILURE() << e.what();
        }
        EXPECT_TRUE(SameBits(value, row.value)) << value << " vs " << row.value;
    }
}

TEST(JsonDocument, NumbersBeyondTheDoublesAreRefusedWhereTheyStart)
{
    // The offset is that of the number's first character, its minus sign included: in "[0, -1..."
    // the characters before it take offsets 0 to 3, so 4 is expected. The third row has 301 digits
    // before the point, about 1.1e300, and only its exponent of 9 lifts it past the largest
    // double, about 1.8e308.
    const struct {
        std::string text;
        size_t offset;
    } rows[] = {
        {"[1e309]", 1},
        {"[0, -1" + std::string(300, '0') + "e100]", 4},
        {"{\"a\": 1" + std::string(300, '1') + ".5e9}", 6},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text.substr(0, 20));
        try {
            const vell::JsonDocument document(row.text, "f.json");
            ADD_FAILURE() << "read";
        } catch (const vell::JsonSyntaxError& e) {
            EXPECT_EQ(e.Offset(), row.offset);
            EXPECT_EQ(e.Reason(), "Number too big to be stored in double.");
            EXPECT_EQ(std::string(e.what()),
                      "f.json: offset " + std::to_string(row.offset) + ": not valid JSON: " + e.Reason());
        }
    }
}

TEST(JsonDocument, WholeNumbersKeepTheirKindAtTheEdgesOfTheirWidths)
{
    const vell::JsonDocument document(
        "[18446744073709551615, -9223372036854775808, 4294967296, -0, 18446744073709551616, -9223372036854775809, 1.0]");
    const auto elements = document.Root().Elements();
    EXPECT_EQ(elements[0].IntegerBits(), std::numeric_limits<uint64_t>::max());
    EXPECT_EQ(elements[1].Integer(std::numeric_limits<int64_t>::min(), 0), std::numeric_limits<int64_t>::min());
    // The two arguments are the bounds a value must lie within; 4294967296 is 2^32, one more than
    // 32 bits hold.
    EXPECT_EQ(elements[2].Integer(0, int64_t{1} << 40), int64_t{1} << 32);
    EXPECT_EQ(elements[3].Integer(0, 0), 0);
    // Beyond 64 bits and anything with a fraction is a number, no whole one.
    for (size_t i : {4u, 5u, 6u}) {
        SCOPED_TRACE(i);
        EXPECT_THROW(elements[i].IntegerBits(), vell::JsonError);
    }
    // Read as doubles, both neighbours of the 64-bit range round to a power of two: the expected
    // literal -9223372036854775809.0 is itself -2^63.
    EXPECT_EQ(elements[4].Number(), 18446744073709551616.0);
    EXPECT_EQ(elements[5].Number(), -9223372036854775809.0);
    EXPECT_EQ(elements[6].Number(), 1.0);
}

TEST(JsonDocument, SyntaxErrorsKeepTheirOffsets)
{
    // The offset points at the character that cannot continue the text. In "[0e1e151]" the number
    // 0e1 is complete at offset 3, so the second e at 4 is the fault.
    const struct {
        const char* text;
        size_t offset;
    } rows[] = {
        {"[0e1e151]", 4},
        {"[1.]", 3},
        {"[-]", 2},
        {"{\"a\" 1}", 5},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        try {
            const vell::JsonDocument document(row.text);
            ADD_FAILURE() << "read";
        } catch (const vell::JsonSyntaxError& e) {
            EXPECT_EQ(e.Offset(), row.offset) << e.what();
        }
    }
}

TEST(JsonDocument, SyntaxErrorsCarryTheParsersCodeWithItsText)
{
    const struct {
        const char* text;
        int code;
        const char* reason;
    } rows[] = {
        {"", 1, "The document is empty."},
        {"[1.]", 14, "Miss fraction part in number."},
        {"[1e309]", 13, "Number too big to be stored in double."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        try {
            const vell::JsonDocument document(row.text);
            ADD_FAILURE() << "read";
        } catch (const vell::JsonSyntaxError& e) {
            EXPECT_EQ(e.Code(), row.code);
            EXPECT_EQ(e.Reason(), row.reason);
        }
    }
}

} // namespace
