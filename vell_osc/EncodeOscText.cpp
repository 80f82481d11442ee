/*
 * Turns a typed line such as /a 1 2.5 "x y" into an OSC packet: address, type tags, then
 * arguments. EncodeOscText cuts the line into tokens; bare ones are typed by AppendTypedArgument
 * and quoted ones go straight to AppendStringArgument. Both add a type and its bytes together, so
 * tags and data stay in step. The tags precede the data but are known only at the end, so the
 * arguments gather in a buffer of their own.
 */
#include "vell_osc/EncodeOscText.h"

#include <cmath>
#include <cstring>

namespace vell::osc {

namespace {

std::array<uint8_t, 4> WordBytes(uint32_t bits)
{
    // Highest byte first, as OSC requires, whatever the host's byte order: 1 becomes 00 00 00 01.
    return {static_cast<uint8_t>(bits >> 24), static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 8),
            static_cast<uint8_t>(bits)};
}

template <typename Bytes>
void Append(QByteArray& out, const Bytes& bytes)
{
    out.append(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

void AppendStringArgument(const QString& token, std::vector<OscParamType>& types, QByteArray& arguments)
{
    types.push_back(OscParamType::String);
    Append(arguments, PadOscString(token.toStdString()));
}

} // namespace

QByteArray EncodeOscText(const QString& text)
{
    if (text.isEmpty())
        return {};
    // Only the first space ends the address, and quotes mean nothing before it. Without a space
    // the packet has no arguments.
    const qsizetype space = text.indexOf(QLatin1Char(' '));
    const QString address = space < 0 ? text : text.left(space);
    const QString rest = space < 0 ? QString() : text.mid(space + 1);

    QByteArray packet;
    Append(packet, PadOscString(address.toStdString()));

    std::vector<OscParamType> types;
    QByteArray arguments;
    QString token;
    bool inQuotes = false;
    bool tokenStart = true;
    for (const QChar c : rest) {
        const bool isSpace = c == QLatin1Char(' ');
        const bool isQuote = c == QLatin1Char('"');
        if (isSpace && tokenStart) {
            // Outside quotes a run of spaces separates like one.
            if (inQuotes) {
                token += c;
                tokenStart = false;
            }
        } else if (isQuote && inQuotes) {
            // A closing quote ends the argument at once and makes it a string: "12" is not turned
            // into a number, "" sends an empty string, and "a"b gives two arguments.
            AppendStringArgument(token, types, arguments);
            token.clear();
            inQuotes = false;
            tokenStart = true;
        } else if (isQuote) {
            // What the token holds already stays: ab"c d" is the one string abc d.
            inQuotes = true;
            // With tokenStart cleared, a space right after the opening quote is kept as part of
            // the string.
            tokenStart = false;
        } else if (isSpace && !inQuotes) {
            AppendTypedArgument(token, types, arguments);
            token.clear();
            tokenStart = true;
        } else {
            token += c;
            tokenStart = false;
        }
    }
    // A quote left open still sends its text as a string, unless nothing followed it.
    if (!token.isEmpty()) {
        if (inQuotes)
            AppendStringArgument(token, types, arguments);
        else
            AppendTypedArgument(token, types, arguments);
    }

    // Receivers such as liblo refuse a message without a type-tag string.
    Append(packet, PadOscString(BuildTypeTagString(types)));
    packet.append(arguments);
    return packet;
}

void AppendTypedArgument(const QString& token, std::vector<OscParamType>& types, QByteArray& arguments)
{
    bool ok = false;
    // Integers are tried first: 5 goes out as Int32 and 5.0 as Float32, while 3000000000 does not
    // fit an int and becomes a float.
    const int whole = token.toInt(&ok, 10);
    if (ok) {
        types.push_back(OscParamType::Int32);
        Append(arguments, EncodeInt32(whole));
        return;
    }
    // Infinity and NaN are no values to send: such a token stays a string.
    const float number = token.toFloat(&ok);
    if (ok && std::isfinite(number)) {
        types.push_back(OscParamType::Float32);
        Append(arguments, EncodeFloat32(number));
        return;
    }
    AppendStringArgument(token, types, arguments);
}

std::vector<uint8_t> PadOscString(const std::string& text)
{
    std::vector<uint8_t> bytes(text.begin(), text.end());
    // The zero is added before rounding up, so there is always a terminator: "abc" takes 4 bytes,
    // "abcd" takes 8.
    bytes.push_back(0);
    bytes.resize((bytes.size() + 3) / 4 * 4, 0);
    return bytes;
}

std::array<uint8_t, 4> EncodeInt32(int32_t value)
{
    return WordBytes(static_cast<uint32_t>(value));
}

std::array<uint8_t, 4> EncodeFloat32(float value)
{
    // memcpy takes the bit pattern without breaking aliasing rules; 1.0f gives 3F 80 00 00.
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return WordBytes(bits);
}

std::string BuildTypeTagString(const std::vector<OscParamType>& types)
{
    // The comma stands even when there are no arguments.
    std::string tags(1, ',');
    for (OscParamType type : types)
        tags += OscTypeToChar(type);
    return tags;
}

} // namespace vell::osc
