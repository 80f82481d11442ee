/*
 * Keeps the latest controller, program and pitch bend values per channel; other messages change
 * nothing.
 */
#include "vell_midi/ChaseState.h"

namespace vell_midi {

void ChaseState::Apply(const ChannelMessage& message)
{
    Channel& channel = channels_[message.Channel()];
    switch (message.StatusNibble()) {
    case 0xB0:
        channel.controllers[message.data1] = message.data2;
        break;
    case 0xC0:
        channel.program = message.data1;
        break;
    case 0xE0:
        // data1 holds the low seven bits: 0x00 and 0x40 give 8192, the centre.
        channel.bend = static_cast<uint16_t>(message.data1 | message.data2 << 7);
        break;
    default:
        break;
    }
}

} // namespace vell_midi
