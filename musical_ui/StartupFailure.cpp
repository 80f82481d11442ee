#include "musical_ui/StartupFailure.h"

#include "musical_ui/ErrorLogFile.h"

#include <QCoreApplication>

#include <iostream>

namespace vell::qt {

std::string FailStartup(const std::exception& error, const std::string& dataFolder,
                        const std::string& applicationName, const std::string& versionText)
{
    const ErrorLogFile log(dataFolder, applicationName, versionText);
    log.ReplaceWithException(error);
    std::cerr << "Start-up failed: " << error.what() << "\n";
    QCoreApplication::exit(1);
    return log.Path();
}

} // namespace vell::qt
