#pragma once

#include "musical_ui/CoreMetaTypes.h"
#include "controllers/osc/OscSendScheduler.h"

#include "player_core/PlayerOscCallback.h"
#include "sys/SteadyTimeSource.h"

#include <QHostAddress>
#include <QObject>

#include <cstdint>
#include <memory>

class Interface;

namespace vell {

// The program's receiver of the change log's OSC events. Events that playback reaches
// travel as a queued signal from the player's thread to the GUI thread; ExecuteEvent then
// sends one to its network destination, through a scheduler that keeps each delay.
class VellPlayerOscCallback : public QObject, public PlayerOscCallback {
    Q_OBJECT

public:
    // Events whose destination cannot be found go to this machine at defaultPort.
    explicit VellPlayerOscCallback(unsigned short defaultPort,
                                   sys::TimeSource& time = sys::SteadyTimeSource::Instance(),
                                   OscSendScheduler::SendFunction send = {});
    // Drops the messages still waiting for their time.
    ~VellPlayerOscCallback() override;

    // GUI thread. Sends only while the attached player plays. A destination the user set
    // up is honoured as it stands, but its port and address must be valid; the fallback
    // to the default port is refused when that is this program's own OSC input, which the
    // message could otherwise drive (a "/vell/stop" would stop the show).
    void ExecuteEvent(const CL::Osc& event, unsigned delay) override;
    // Any thread: only emits enqueueOscCommand with a copy.
    void EnqueueOscEvent(const CL::Osc& event, unsigned delay) override;
    void SetDefaultDestinationPort(unsigned short port) override;

    virtual void SetPlayer(std::shared_ptr<Interface> player);
    // Breaks the ownership cycle with the player interface, which holds this callback.
    virtual void ResetPlayer();
    Interface* GetPlayer() const { return player_.get(); }

signals:
    void enqueueOscCommand(CL::Osc osc, uint32_t delay);
    // A message went out; emitted on the sending thread.
    void OutgoingNotification();

private:
    std::shared_ptr<Interface> player_;
    QHostAddress defaultAddress_{QHostAddress::LocalHost};
    uint16_t defaultPort_;
    std::unique_ptr<OscSendScheduler> scheduler_;
};

} // namespace vell
