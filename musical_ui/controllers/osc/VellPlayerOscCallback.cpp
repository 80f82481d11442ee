/*
 * Chooses where an OSC event from the change log goes and passes it to the scheduler with its
 * delay. EnqueueOscEvent only repeats the event as a signal; ExecuteEvent does the work: it looks
 * up the network through the player, checks the destination and schedules the text. Without a
 * player, or when the lookup throws, the destination is this machine at the default port.
 */
#include "controllers/osc/VellPlayerOscCallback.h"

#include "vell_osc/IsOwnListenPort.h"

#include "player_core/Interface.h"
#include "vell_core/NetworkPath.h"
#include "vell_core/Osc.h"

#include <exception>
#include <iostream>
#include <optional>
#include <string>

namespace vell {

VellPlayerOscCallback::VellPlayerOscCallback(unsigned short defaultPort, sys::TimeSource& time,
                                             OscSendScheduler::SendFunction send)
    : defaultPort_(defaultPort),
      scheduler_(std::make_unique<OscSendScheduler>([this] { emit OutgoingNotification(); }, time, std::move(send)))
{
    // A queued signal stores its arguments as meta types, so CL::Osc has to be registered before
    // one is delivered.
    qRegisterMetaType<CL::Osc>("CL::Osc");
}

// The scheduler goes first, while its notifications still reach a whole object.
VellPlayerOscCallback::~VellPlayerOscCallback()
{
    scheduler_.reset();
}

void VellPlayerOscCallback::ExecuteEvent(const CL::Osc& event, unsigned delay)
{
    const CL::OscProperties& properties = event.osc_properties();
    std::optional<CL::NetworkPath> destination;
    if (player_) {
        try {
            destination = player_->GetNetwork(properties.NetworkId());
        } catch (const std::exception& e) {
            std::cerr << "Unable to fully configure OSC Send command: " << e.what()
                      << ". Using default values of localhost:" << defaultPort_ << std::endl;
        }
        // Comes after the lookup, so an unknown network is reported even when the player is not
        // playing. The event is then dropped, not kept for later.
        if (!player_->GetIsPlaying())
            return;
    }

    QHostAddress address = defaultAddress_;
    uint16_t port = defaultPort_;
    if (destination) {
        // Tested before the cast to 16 bits below, which would turn 70000 into 4464.
        if (destination->Port() < 1 || destination->Port() > 65535) {
            std::cerr << "OSC message not sent: network destination " << destination->NetworkId()
                      << " has the port " << destination->Port() << ", outside 1-65535." << std::endl;
            return;
        }
        // Accepts literal IP addresses only; a host name such as "localhost" is refused, as no
        // name lookup takes place.
        if (!address.setAddress(QString::fromStdString(destination->IpAddress()))) {
            std::cerr << "OSC message not sent: network destination " << destination->NetworkId()
                      << " has the address \"" << destination->IpAddress() << "\", which is not an IP address."
                      << std::endl;
            return;
        }
        port = static_cast<uint16_t>(destination->Port());
    } else if (osc::IsOwnListenPort(defaultPort_)) {
        std::cerr << "OSC message not sent: localhost:" << defaultPort_ << " is this program's own OSC input."
                  << std::endl;
        return;
    }

    const QString text = QString::fromStdString(properties.Message());
    // Trimming serves only this test; a message with other text keeps its outer spaces when sent.
    if (text.trimmed().isEmpty())
        return;
    scheduler_->Schedule(text, address, port, delay);
}

void VellPlayerOscCallback::EnqueueOscEvent(const CL::Osc& event, unsigned delay)
{
    emit enqueueOscCommand(event, delay);
}

void VellPlayerOscCallback::SetDefaultDestinationPort(unsigned short port)
{
    // Affects later events only: messages already scheduled carry their own copy of the port.
    defaultPort_ = port;
}

void VellPlayerOscCallback::SetPlayer(std::shared_ptr<Interface> player)
{
    player_ = std::move(player);
}

void VellPlayerOscCallback::ResetPlayer()
{
    player_.reset();
}

} // namespace vell
