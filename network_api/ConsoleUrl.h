#pragma once

#include <QUrl>

#include <string>

namespace vell::networking {

// The address as console lines show it: without a user name or password.
std::string ConsoleUrl(const QUrl& url);

// text without the user name and password of url in any spelling: Qt's error texts
// name the address whole.
std::string WithoutUserInfo(std::string text, const QUrl& url);

} // namespace vell::networking
