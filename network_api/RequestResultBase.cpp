/*
 * Keeps a reply's body as text and picks the words shown to the user: the local failure text, the
 * body's JSON "message" string, or the whole body.
 */
#include "vell_networking/RequestResultBase.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

namespace vell::networking {

void NetworkApiInterface::RequestResultBase::SetMessage(const std::string& body, bool success)
{
    message = body;
    // A failed reply's body is stored but not parsed here; GetDisplayMessage reads it later.
    if (success)
        ParseMessage_();
}

std::string NetworkApiInterface::RequestResultBase::GetMessageString() const
{
    return message;
}

std::string NetworkApiInterface::RequestResultBase::GetDisplayMessage() const
{
    // With code 0 the failure text, if there is one, goes before the body.
    if (code == 0 && !failure.empty())
        return failure;
    QJsonParseError error;
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray(message.data(), static_cast<qsizetype>(message.size())), &error);
    if (error.error == QJsonParseError::NoError && document.isObject()) {
        const QJsonValue text = document.object().value(QStringLiteral("message"));
        if (text.isString())
            return text.toString().toStdString();
    }
    return message;
}

} // namespace vell::networking
