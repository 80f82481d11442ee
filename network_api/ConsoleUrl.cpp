/*
 * Keeps user names and passwords out of printed addresses and error texts.
 */
#include "ConsoleUrl.h"

namespace vell::networking {

std::string ConsoleUrl(const QUrl& url)
{
    return url.toString(QUrl::RemoveUserInfo).toStdString();
}

std::string WithoutUserInfo(std::string text, const QUrl& url)
{
    // The text may hold either spelling, such as "u:a%20b@" or "u:a b@", so each is removed in
    // turn.
    for (const QUrl::ComponentFormattingOption spelling : {QUrl::FullyEncoded, QUrl::PrettyDecoded}) {
        const QString userInfo = url.userInfo(spelling);
        if (userInfo.isEmpty())
            continue;
        const std::string part = userInfo.toStdString() + "@";
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at))
            text.erase(at, part.size());
    }
    return text;
}

} // namespace vell::networking
