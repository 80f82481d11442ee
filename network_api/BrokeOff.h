#pragma once

#include <QNetworkReply>

namespace vell::networking {

// Qt's codes 1 to 99 mean the connection failed, broke off, timed out or was cancelled,
// and ProtocolFailure that what came cannot be read as HTTP; a status line that arrived
// before that does not make the reply an answer.
bool BrokeOff(QNetworkReply::NetworkError error);

} // namespace vell::networking
