/*
 * Checks that a DataVector owns a copy of its bytes and orders them as unsigned values, a shorter
 * one before a longer one that starts with it.
 */
#include "vell_core/DataVector.h"

#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

namespace {

using vell::core::DataVector;

DataVector Bytes(const std::string& text)
{
    return DataVector(text.data(), text.size());
}

TEST(DataVector, CopiesItsSourceAndStaysCopyable)
{
    char source[] = {'a', '\0', '\xff', 'z'};
    const DataVector copy(source, sizeof source);
    // Overwriting the source shows that the vector holds its own bytes.
    std::memset(source, 'x', sizeof source);

    ASSERT_EQ(copy.size(), 4u);
    // The length is passed along because the data contains a zero byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy.data()), copy.size()), std::string("a\0\xff" "z", 4));

    DataVector assigned;
    assigned = copy;
    EXPECT_EQ(std::memcmp(assigned.data(), copy.data(), copy.size()), 0);
    EXPECT_NE(assigned.data(), copy.data());

    EXPECT_EQ(DataVector().size(), 0u);
    EXPECT_EQ(DataVector(nullptr, 0).size(), 0u);
    // Null is accepted with length 0 but not with a length above it.
    EXPECT_THROW(DataVector(nullptr, 3), std::invalid_argument);
}

TEST(DataVector, OrdersBytesAsUnsignedLexicographically)
{
    EXPECT_TRUE(Bytes("ab") < Bytes("b"));
    EXPECT_TRUE(Bytes("a") < Bytes("ab"));
    EXPECT_FALSE(Bytes("ab") < Bytes("a"));
    EXPECT_FALSE(Bytes("a") < Bytes("a"));
    EXPECT_TRUE(DataVector() < Bytes("a"));
    EXPECT_FALSE(DataVector() < DataVector());
    // As signed chars, 0x80 would be negative and sort first.
    EXPECT_TRUE(Bytes("\x7f") < Bytes("\x80"));
    EXPECT_FALSE(Bytes("\x80") < Bytes("\x7f"));
}

} // namespace
