/*
 * Stores each body as it came, but only one that parses as a JSON object or array reaches
 * responseJson_ and ExtractResponseJson_.
 */
#include "vell_networking/Result.h"

#include <QJsonParseError>

namespace vell::networking {

void Result::Response(const QByteArray& body)
{
    response_ = body;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !(document.isObject() || document.isArray()))
        return;
    responseJson_ = document;
    ExtractResponseJson_();
}

} // namespace vell::networking
