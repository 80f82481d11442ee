/*
 * Parses a byte buffer into an OSC message in three steps: address, type tags, arguments. Each
 * step reports the bytes it took, and the next starts there with the remaining count, which keeps
 * the reads inside the buffer. Malformed or unsupported input throws, so no partial message is
 * returned.
 */
#include "vell_osc/ReadOscMessage.h"

#include "ReadOscString.h"

#include "vell_osc/OscFloat32.h"
#include "vell_osc/OscInt32.h"
#include "vell_osc/OscString.h"

#include <stdexcept>

namespace vell::osc {

OscMessage ReadOscMessage(const uint8_t* data, std::size_t size, std::size_t& consumed)
{
    OscMessage message;
    std::size_t addressBytes = 0;
    message.address = detail::ReadOscString(data, size, addressBytes);
    // A bundle has this text where a message has its address; without the test it would pass for a
    // message with the address "#bundle".
    if (message.address == "#bundle")
        throw std::runtime_error("OSC Bundle detected. OSC Bundles unsupported at this time.");
    // The size comparison must come first, as data[addressBytes] lies past the end when the
    // address fills the buffer. Without a comma the message has no arguments, and the remaining
    // bytes are not counted as consumed.
    if (addressBytes == size || data[addressBytes] != ',') {
        consumed = addressBytes;
        return message;
    }

    std::size_t tagBytes = 0;
    const std::vector<OscParamType> types =
        ParseTypeTags(detail::ReadOscString(data + addressBytes, size - addressBytes, tagBytes));
    // For "/a" with tags ",i" the address and the tags take 4 bytes each, so the argument starts
    // at 8 and consumed ends at 12.
    const std::size_t offset = addressBytes + tagBytes;
    std::size_t argumentBytes = 0;
    message.arguments = ReadOscArguments(types, data + offset, size - offset, argumentBytes);
    consumed = offset + argumentBytes;
    return message;
}

std::unique_ptr<OscParam> MakeOscParam(OscParamType type, const uint8_t* data, std::size_t left,
                                       std::size_t& consumed)
{
    switch (type) {
    case OscParamType::Int32:
        return std::make_unique<OscInt32>(data, left, consumed);
    case OscParamType::Float32:
        return std::make_unique<OscFloat32>(data, left, consumed);
    case OscParamType::String:
        return std::make_unique<OscString>(data, left, consumed);
    // Blob ends here too: it has a tag and a type but no reader. Skipping it is impossible, since
    // the next argument's position depends on its length.
    default:
        throw std::runtime_error("Unsupported or unknown OSC Type.");
    }
}

std::vector<OscParamType> ParseTypeTags(const std::string& tags)
{
    std::vector<OscParamType> types;
    // Also guards front(), which is undefined on an empty string.
    if (tags.empty())
        return types;
    if (tags.front() != ',')
        throw std::runtime_error("OSC Parameter lists always start with a comma. This one did not.");
    types.reserve(tags.size() - 1);
    // Starts behind the comma: ",if" gives Int32 and Float32, and "," alone gives no types.
    for (std::size_t i = 1; i < tags.size(); ++i)
        types.push_back(OscCharToType(tags[i]));
    return types;
}

std::vector<std::unique_ptr<OscParam>> ReadOscArguments(const std::vector<OscParamType>& types,
                                                        const uint8_t* data, std::size_t left,
                                                        std::size_t& consumed)
{
    std::vector<std::unique_ptr<OscParam>> arguments;
    arguments.reserve(types.size());
    std::size_t offset = 0;
    for (OscParamType type : types) {
        std::size_t bytes = 0;
        // A reader throws rather than take more than it is given, so offset never exceeds left and
        // the subtraction cannot wrap.
        arguments.push_back(MakeOscParam(type, data + offset, left - offset, bytes));
        offset += bytes;
    }
    consumed = offset;
    return arguments;
}

} // namespace vell::osc
