/*
 * Writes a sequence of BarsBeats in two forms, a binary record and a readable dump. Write puts out
 * the code byte, the entry count and then 16 bytes for each entry, so three entries take 1 + 4 +
 * 48 = 53 bytes. The text side builds its header and lines in HeaderText and DumpLines, and the
 * WriteString overloads for std::ostream and kit::CoutBuffer differ in how they end a line.
 */
#include "vell_core/TimelineSequence.h"

#include "vell_core/EditNameByVellEventCode.h"
#include "kit/CoutBuffer.h"

#include <cstdio>
#include <ostream>
#include <sstream>
#include <string>

namespace TL {
namespace {

// Shifts the bytes out one by one, so their order does not depend on the host: 0x12345678 goes out
// as 78 56 34 12.
void WriteLittleEndian32(std::ostream& out, uint32_t value)
{
    const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                           static_cast<char>((value >> 16) & 0xFF), static_cast<char>((value >> 24) & 0xFF)};
    out.write(bytes, sizeof bytes);
}

std::string HeaderText(const TimelineSequence<BarsBeats>& sequence)
{
    char code[8];
    std::snprintf(code, sizeof code, "0x%x", sequence.GetCode());
    return codes::EditName(sequence.GetCode()) + "Sequence(code=" + code +
        ", event count = " + std::to_string(sequence.Size()) + ")";
}

// The dump's lines, without their ends.
std::vector<std::string> DumpLines(const TimelineSequence<BarsBeats>& sequence, unsigned indent)
{
    std::vector<std::string> lines{std::string(indent, '\t') + HeaderText(sequence)};
    for (const BarsBeats& entry : sequence) {
        std::ostringstream line;
        // Entries sit one tab deeper than the header.
        line << std::string(indent + 1, '\t');
        entry.WriteString(line);
        lines.push_back(line.str());
    }
    return lines;
}

} // namespace

template <>
unsigned char TimelineSequence<BarsBeats>::GetCode() const
{
    return BarsBeats::evt_code;
}

template <>
void TimelineSequence<BarsBeats>::Write(std::ostream& out) const
{
    out.put(static_cast<char>(GetCode()));
    WriteLittleEndian32(out, static_cast<uint32_t>(Size()));
    for (const BarsBeats& entry : elements_) {
        WriteLittleEndian32(out, entry.tick());
        WriteLittleEndian32(out, static_cast<uint32_t>(entry.beat()));
        // Zeroed first because copy adds no terminator: a shorter bar is filled up with zero
        // bytes, and one of eight characters takes the whole field.
        char bar[8] = {};
        entry.bar_number().copy(bar, sizeof bar);
        out.write(bar, sizeof bar);
    }
}

template <>
void TimelineSequence<BarsBeats>::WriteHeader(std::ostream& out) const
{
    out << HeaderText(*this);
}

template <>
void TimelineSequence<BarsBeats>::WriteHeader(kit::CoutBuffer& out) const
{
    out << HeaderText(*this);
}

template <>
void TimelineSequence<BarsBeats>::WriteString(std::ostream& out, unsigned indent) const
{
    for (const std::string& line : DumpLines(*this, indent))
        out << line << "\n";
}

template <>
void TimelineSequence<BarsBeats>::WriteString(kit::CoutBuffer& out, unsigned indent) const
{
    for (const std::string& line : DumpLines(*this, indent))
        out << line << kit::endl;
}

} // namespace TL
