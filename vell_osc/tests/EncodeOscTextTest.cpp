/*
 * Checks the text encoder against bytes written by hand, the project's own reader, and liblo. One
 * table pairs a text with its exact packet; the other pairs a text with a readable form: the
 * address, a space, then the tag and value of each argument. RoundTrip and LibloRead both produce
 * that form, one through ReadOscMessage and one through liblo, so their results compare directly
 * with each other and with the table.
 */
#include "OscBytes.h"

#include "vell_osc/EncodeOscText.h"
#include "vell_osc/ReadOscMessage.h"

#include <gtest/gtest.h>
#include <lo/lo.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

using namespace osc_test;

namespace {

// The arguments of the encoded text as the reader gives them back: "<tag>:<text>" each.
std::string RoundTrip(const QString& text)
{
    const Bytes packet = FromPacket(vell::osc::EncodeOscText(text));
    std::size_t consumed = 0;
    const vell::osc::OscMessage message = vell::osc::ReadOscMessage(packet.data(), packet.size(), consumed);
    // The reader ignores bytes after a message, so surplus output of the encoder would show only
    // in this count.
    EXPECT_EQ(consumed, packet.size()) << text.toStdString();
    std::string arguments;
    for (const auto& argument : message.arguments) {
        if (!arguments.empty())
            arguments += ' ';
        arguments += std::string(1, vell::osc::OscTypeToChar(argument->type)) + ":" + argument->AsString();
    }
    // The space stands even without arguments: "/t   " gives "/t ", and " /t", whose address is
    // empty, gives " s:/t".
    return message.address + " " + arguments;
}

// The same text as RoundTrip gives, from what liblo reads of the packet.
std::string LibloRead(const Bytes& packet)
{
    // lo_message_deserialise takes a pointer to non-const data, so it gets a copy to work on.
    std::vector<uint8_t> bytes = packet;
    int result = -1;
    lo_message message = lo_message_deserialise(bytes.data(), bytes.size(), &result);
    if (!message)
        return "liblo refused the packet: " + std::to_string(result);
    std::string text = std::string(lo_get_path(bytes.data(), static_cast<ssize_t>(bytes.size()))) + " ";
    const char* types = lo_message_get_types(message);
    // liblo's arguments point into its copy of the packet, aligned to 4 bytes only: the
    // values are copied out, not read through its union.
    lo_arg** argv = lo_message_get_argv(message);
    for (int i = 0; i < lo_message_get_argc(message); ++i) {
        if (i > 0)
            text += ' ';
        text += std::string(1, types[i]) + ":";
        if (types[i] == 'i') {
            int32_t value = 0;
            std::memcpy(&value, argv[i], sizeof value);
            text += std::to_string(value);
        } else if (types[i] == 'f') {
            float value = 0;
            std::memcpy(&value, argv[i], sizeof value);
            char number[64];
            std::snprintf(number, sizeof number, "%f", static_cast<double>(value));
            text += number;
        } else if (types[i] == 's') {
            text += reinterpret_cast<const char*>(argv[i]);
        }
    }
    // The argument pointers belong to the message, so the text has to be complete before it is
    // freed.
    lo_message_free(message);
    return text;
}

struct ExactRow {
    const char* text;
    Bytes packet;
};

// -6 is the big-endian two's complement word FF FF FF FA, and 2.5 the IEEE word 40 20 00 00. An
// empty string argument still takes four NUL bytes, while an empty text gives an empty packet.
const ExactRow kExactRows[] = {
    // The type-tag string is written even without arguments.
    {"/vell/stop", Raw("/vell/stop") + Bytes{0, 0} + Bytes{0x2C, 0, 0, 0}},
    {"/vell/volume -6", Str("/vell/volume") + Bytes{0x2C, 0x69, 0, 0} + Bytes{0xFF, 0xFF, 0xFF, 0xFA}},
    {"/x \"\" 2.5", Raw("/x") + Bytes{0, 0} + Bytes{0x2C, 0x73, 0x66, 0} + Bytes{0, 0, 0, 0} +
                        Bytes{0x40, 0x20, 0, 0}},
    {"", {}},
};

struct TokenRow {
    const char* text;
    const char* read;
};

// A whole number beyond int32, such as 3000000000, becomes a float, and quotes keep 12 a string. A
// quote opened inside a token continues it (5"x" gives 5x), but the closing quote ends it ("ab"cd
// gives ab and cd).
const TokenRow kTokenRows[] = {
    {"/t 12 -12 1.5 1e3 abc", "/t i:12 i:-12 f:1.500000 f:1000.000000 s:abc"},
    {"/t 3000000000", "/t f:3000000000.000000"},
    {"/t \"12\"", "/t s:12"},
    {"/t inf -inf nan", "/t s:inf s:-inf s:nan"},
    {"/t a  b", "/t s:a s:b"},
    {"/t \"a  b\"", "/t s:a  b"},
    {"/t \"abc", "/t s:abc"},
    {"/t 5\"x\"", "/t s:5x"},
    {"/t \"ab\"cd", "/t s:ab s:cd"},
    {"/t ab\"c d\"", "/t s:abc d"},
    {"/t \"\" 7", "/t s: i:7"},
    {"/t   ", "/t "},
    {"/t \"Ünïcode\"", "/t s:Ünïcode"},
    {" /t", " s:/t"},
};

} // namespace

TEST(EncodeOscText, WritesTheBytesOfEachMessageWithItsTypeTags)
{
    for (const auto& row : kExactRows)
        EXPECT_EQ(FromPacket(vell::osc::EncodeOscText(QString::fromUtf8(row.text))), row.packet) << row.text;
    // The address takes 10 characters and 2 NULs, the empty type-tag string 4 bytes.
    EXPECT_EQ(vell::osc::EncodeOscText(QStringLiteral("/vell/stop")).size(), 16);
}

TEST(EncodeOscText, TokensBecomeArgumentsOfTheirKind)
{
    for (const auto& row : kTokenRows)
        EXPECT_EQ(RoundTrip(QString::fromUtf8(row.text)), row.read) << row.text;
}

TEST(EncodeOscText, LibloReadsEveryPacketAsWeDo)
{
    for (const auto& row : kExactRows) {
        if (row.packet.empty())
            continue;
        // liblo reads the hand-written bytes here, not the encoder's, which checks the table as
        // well.
        EXPECT_EQ(LibloRead(row.packet), RoundTrip(QString::fromUtf8(row.text))) << row.text;
    }
    for (const auto& row : kTokenRows)
        EXPECT_EQ(LibloRead(FromPacket(vell::osc::EncodeOscText(QString::fromUtf8(row.text)))), row.read) << row.text;
}
