#pragma once

#include <QMetaObject>

class QObject;

namespace vell::qt {

// Connects a signal of sender to a slot or signal of receiver, both given by their
// signatures ("accepted()", "jumpToBar(QString)"), the way controllers reach QML objects.
// A signature that either side lacks is reported on standard error and yields an invalid
// connection; nothing throws.
QMetaObject::Connection ConnectBySignature(QObject* sender, const char* signal, QObject* receiver, const char* method,
                                           Qt::ConnectionType type = Qt::AutoConnection);

} // namespace vell::qt
