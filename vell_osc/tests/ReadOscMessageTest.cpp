/*
 * Checks the OSC datagram reader with hand-built bytes, the typed arguments on their own, and
 * random messages serialised by liblo. Read turns either outcome, a parsed message or a
 * std::runtime_error, into one string, so a table row and a liblo message are each compared with a
 * single equality. The datagrams are joined from small helpers: Str ends its text with zero bytes
 * up to a multiple of four, while Raw adds nothing, which is how the truncated rows are made.
 */
#include "OscBytes.h"

#include "vell_osc/OscFloat32.h"
#include "vell_osc/OscInt32.h"
#include "vell_osc/OscString.h"
#include "vell_osc/ReadOscMessage.h"

#include <gtest/gtest.h>
#include <lo/lo.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

using namespace osc_test;
using vell::osc::OscParamType;

namespace {

// Exception texts are compared whole, so rewording one in the reader needs the same change here.
constexpr char kNoNul[] = "OSC string is larger than buffer during read of null terminator.";
constexpr char kInt32Short[] = "Cannot read OSC Param of type int32 in less than four bytes.";
constexpr char kFloat32Short[] = "Cannot read OSC Param of type float32 in less than four bytes.";
constexpr char kUnsupported[] = "Unsupported or unknown OSC Type.";

// "<address> | <tag>:<text> ... | <bytes consumed>", or the exception's text.
std::string Read(const Bytes& datagram)
{
    try {
        std::size_t consumed = 0;
        const vell::osc::OscMessage message = vell::osc::ReadOscMessage(datagram.data(), datagram.size(), consumed);
        // The bar goes in before the arguments, so a message without any reads as "/vell/stop | |
        // 12".
        std::string text = message.address + " |";
        for (const auto& argument : message.arguments)
            text += std::string(" ") + vell::osc::OscTypeToChar(argument->type) + ":" + argument->AsString();
        return text + " | " + std::to_string(consumed);
    } catch (const std::runtime_error& e) {
        // Only std::runtime_error becomes text; an exception of another kind leaves Read and fails
        // the test.
        return e.what();
    }
}

// The message "/vell/volume" address, padded to 16 bytes.
const Bytes kAddress = Str("/vell/volume");

// Gives back a plain text when nothing is thrown, so the caller's comparison fails and shows that
// text beside the expected message.
template <typename F>
std::string Thrown(F&& f)
{
    try {
        f();
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return "no exception";
}

} // namespace

TEST(ReadOscMessage, ReadsWellFormedBytesAndRefusesTheRestWithTheirReason)
{
    // The last number of a good result counts the bytes that belong to the message. In the int,
    // float, string row that is 16 for the address, 8 for ",ifs" with its padding, 4 for the int,
    // 4 for the float and 4 for "hi", 36 in all; the two ints after them are not counted. The row
    // with 1000 tags has data for two values and stops at the third.
    const struct {
        const char* what;
        Bytes datagram;
        std::string result;
    } rows[] = {
        {"empty", {}, kNoNul},
        {"no NUL", Raw("/vell"), kNoNul},
        {"65,000 bytes without NUL", Bytes(65000, 'a'), kNoNul},
        {"pad missing", Raw("/abc") + Bytes{0}, "The OSC string /abc is larger than buffer while zero padding."},
        {"pad not zero", Raw("/vell/stop") + Bytes{0} + Raw("X"),
         "The OSC string /vell/stop does not contain proper pad to extend the string to a multiple of 4."},
        {"bundle", Str("#bundle") + Int(0) + Int(1) + Int(16) + Str("/vell/stop") + Str(","),
         "OSC Bundle detected. OSC Bundles unsupported at this time."},
        {"no type tags", Str("/vell/stop"), "/vell/stop | | 12"},
        {"no type tags, other bytes after", Str("/vell/stop") + Str("xyz"), "/vell/stop | | 12"},
        {"int32 in 3 bytes", kAddress + Str(",i") + Bytes{0, 0, 5}, kInt32Short},
        {"float32 without data", kAddress + Str(",f"), kFloat32Short},
        {"blob", kAddress + Str(",b") + Int(4) + Raw("abcd"), kUnsupported},
        {"true", kAddress + Str(",T") + Int(4) + Raw("abcd"), kUnsupported},
        {"string without NUL", kAddress + Str(",s") + Raw("abc"), kNoNul},
        {"string without pad", kAddress + Str(",s") + Raw("abcd") + Bytes{0},
         "The OSC string abcd is larger than buffer while zero padding."},
        {"type tags without NUL", kAddress + Raw(",iii"), kNoNul},
        {"1000 tags, 8 data bytes", kAddress + Str("," + std::string(1000, 'i')) + Int(1) + Int(2), kInt32Short},
        {"int, float, string, trailing bytes",
         kAddress + Str(",ifs") + Int(5) + Float(1.5f) + Str("hi") + Int(7) + Int(8),
         "/vell/volume | i:5 f:1.500000 s:hi | 36"},
        {"comma alone", kAddress + Str(","), "/vell/volume | | 20"},
    };
    // EXPECT_EQ lets the remaining rows run after a mismatch, and the row's name tells which one
    // failed.
    for (const auto& row : rows)
        EXPECT_EQ(Read(row.datagram), row.result) << row.what;
}

TEST(ReadOscMessage, TypeTagsAndTheirCharacters)
{
    // An unknown tag such as T is no error at this stage. It becomes Unknown, and reading the
    // message refuses it later with the same text as a blob.
    EXPECT_EQ(vell::osc::ParseTypeTags(",ifsbT"),
              (std::vector<OscParamType>{OscParamType::Int32, OscParamType::Float32, OscParamType::String,
                                         OscParamType::Blob, OscParamType::Unknown}));
    // Empty text and a lone comma both stand for no arguments; other text must begin with the
    // comma.
    EXPECT_TRUE(vell::osc::ParseTypeTags("").empty());
    EXPECT_TRUE(vell::osc::ParseTypeTags(",").empty());
    EXPECT_EQ(Thrown([] { vell::osc::ParseTypeTags("ii"); }),
              "OSC Parameter lists always start with a comma. This one did not.");
    // The cast makes an enum value that has no character, to reach the exception.
    EXPECT_EQ(Thrown([] { vell::osc::OscTypeToChar(static_cast<OscParamType>(0)); }),
              "Unknown OSC Param Type has no character representation.");
    EXPECT_EQ(vell::osc::OscTypeToChar(OscParamType::Blob), 'b');
}

TEST(ReadOscMessage, ArgumentsConvertAsTheirKindAllows)
{
    // One variable serves all the constructions below. It is still 4 after the string, so a
    // constructor sets it and does not add to what it held.
    std::size_t consumed = 0;
    const Bytes seven = Int(7);
    const vell::osc::OscInt32 int7(seven.data(), seven.size(), consumed);
    EXPECT_EQ(consumed, 4u);
    // An int32 converts to a float, but a float32 does not convert to an int32, not even by
    // rounding.
    EXPECT_EQ(int7.AsFloat32(), 7.0f);
    EXPECT_EQ(int7.AsInt32(), 7);
    const Bytes minus3 = Int(-3);
    EXPECT_EQ(vell::osc::OscInt32(minus3.data(), minus3.size(), consumed).AsString(), "-3");

    const Bytes oneAndAHalf = Float(1.5f);
    const vell::osc::OscFloat32 float15(oneAndAHalf.data(), oneAndAHalf.size(), consumed);
    EXPECT_EQ(float15.AsString(), "1.500000");
    EXPECT_EQ(Thrown([&] { float15.AsInt32(); }), "Parameter does not convert to int32.");
    const Bytes huge = Float(-std::numeric_limits<float>::max());
    // The longest finite float text: a minus sign, 39 digits, the point and six decimals make 47
    // characters.
    EXPECT_EQ(vell::osc::OscFloat32(huge.data(), huge.size(), consumed).AsString().size(), 47u);
    const Bytes nan = Float(std::numeric_limits<float>::quiet_NaN());
    // NaN is unequal to itself, so EXPECT_EQ could not check it.
    EXPECT_TRUE(std::isnan(vell::osc::OscFloat32(nan.data(), nan.size(), consumed).AsFloat32()))
        << "the bits as they stand";

    const Bytes text = Str("hi");
    const vell::osc::OscString hi(text.data(), text.size(), consumed);
    EXPECT_EQ(consumed, 4u);
    EXPECT_EQ(Thrown([&] { hi.AsInt32(); }), "Parameter does not convert to int32.");
    EXPECT_EQ(Thrown([&] { hi.AsFloat32(); }), "Parameter does not convert to float32.");
}

// Messages of every shape written by liblo read back with their address and values.
TEST(ReadOscMessage, ReadsWhatLibloWrites)
{
    // The constant seed gives the same generator sequence on each run, so a failing message number
    // can be looked at again.
    std::mt19937 random(38);
    const auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    const auto word = [&](int length) {
        std::string text;
        // Printable ASCII without the space. A zero byte cannot occur, so c_str() hands liblo the
        // whole word.
        for (int i = 0; i < length; ++i)
            text += static_cast<char>(pick(0x21, 0x7E));
        return text;
    };
    for (int n = 0; n < 200; ++n) {
        // The leading slash keeps an address from being taken for "#bundle"; its length runs from
        // 1 to 21, so different amounts of padding come up.
        const std::string address = "/" + word(pick(0, 20));
        lo_message written = lo_message_new();
        std::string expected = address + " |";
        const int count = pick(0, 8);
        for (int i = 0; i < count; ++i) {
            switch (pick(0, 2)) {
            case 0: {
                // The cast uses all 32 bits, so negative values come up too.
                const auto value = static_cast<int32_t>(random());
                lo_message_add_int32(written, value);
                expected += " i:" + std::to_string(value);
                break;
            }
            case 1: {
                const float value = std::uniform_real_distribution<float>(-1e6f, 1e6f)(random);
                lo_message_add_float(written, value);
                std::size_t consumed = 0;
                const Bytes bits = Float(value);
                // The expected text comes from OscFloat32 itself, so this checks that the value
                // survives the trip; the format is checked in the test above.
                expected += " f:" + vell::osc::OscFloat32(bits.data(), bits.size(), consumed).AsString();
                break;
            }
            default: {
                const std::string value = word(pick(0, 12));
                lo_message_add_string(written, value.c_str());
                expected += " s:" + value;
                break;
            }
            }
        }
        std::size_t size = 0;
        // With a null target liblo allocates the buffer and stores its length in size. The caller
        // must release it with free, so the bytes are copied first.
        void* bytes = lo_message_serialise(written, address.c_str(), nullptr, &size);
        ASSERT_NE(bytes, nullptr);
        const Bytes datagram(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + size);
        std::free(bytes);
        lo_message_free(written);
        // The reader must consume exactly as many bytes as liblo wrote, padding included.
        EXPECT_EQ(Read(datagram), expected + " | " + std::to_string(size)) << n;
    }
}
