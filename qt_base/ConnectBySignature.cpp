/*
 * Connects a signal to a method, both named by text and looked up at run time in the objects'
 * metaobjects. A null object or a failed lookup prints a line and returns an empty connection,
 * which tests false.
 */
#include "qt_base/ConnectBySignature.h"

#include <QMetaMethod>
#include <QObject>

#include <iostream>

namespace vell::qt {

QMetaObject::Connection ConnectBySignature(QObject* sender, const char* signal, QObject* receiver, const char* method,
                                           Qt::ConnectionType type)
{
    if (!sender || !receiver) {
        std::cerr << "Cannot connect " << signal << " to " << method << ": no object\n";
        return {};
    }
    const QMetaObject* senderMeta = sender->metaObject();
    // The lookup compares text, so signatures are normalised first: "changed(const QString &)"
    // becomes "changed(QString)".
    const int signalIndex = senderMeta->indexOfSignal(QMetaObject::normalizedSignature(signal).constData());
    const QMetaObject* receiverMeta = receiver->metaObject();
    const int methodIndex = receiverMeta->indexOfMethod(QMetaObject::normalizedSignature(method).constData());
    if (signalIndex < 0 || methodIndex < 0) {
        std::cerr << "Cannot connect " << senderMeta->className() << "::" << signal << " to "
                  << receiverMeta->className() << "::" << method << "\n";
        return {};
    }
    return QObject::connect(sender, senderMeta->method(signalIndex), receiver, receiverMeta->method(methodIndex),
                            type);
}

} // namespace vell::qt
