#pragma once

#include "controllers/lists/DualRoleItem.h"

#include <QString>

namespace vell {

// One OSC network destination as a list row: the first text is its name, the second
// its address, port and mode ("127.0.0.1:8001, UDP").
class NetworkItem : public DualRoleItem {
public:
    QString first() const override;
    QString second() const override;

    int port = 8001;
    QString name = QStringLiteral("Network Destination");
    QString ipAddress = QStringLiteral("127.0.0.1");
    QString networkId;
    // "udp" or "tcp".
    QString mode = QStringLiteral("udp");
};

} // namespace vell
