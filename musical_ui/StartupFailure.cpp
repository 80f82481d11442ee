/*
 * Deals with an exception at start-up: writes it to the error log, prints it to stderr, ends the
 * event loop with code 1 and returns a sentence with the log's place or the reason it could not be
 * written.
 */
#include "musical_ui/StartupFailure.h"

#include "musical_ui/ErrorLogFile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QString>

#include <iostream>

namespace vell::qt {

std::string FailStartup(const std::exception& error, const std::string& dataFolder,
                        const std::string& applicationName, const std::string& versionText)
{
    const ErrorLogFile log(dataFolder, applicationName, versionText);
    const std::string writeProblem = log.ReplaceWithException(error);
    std::cerr << "Start-up failed: " << error.what() << "\n";
    // This only tells a running event loop to end; the function goes on and builds its text.
    QCoreApplication::exit(1);
    if (!writeProblem.empty())
        return "The error log could not be written: " + writeProblem + ".";
    return "The error log is in " + QFileInfo(QString::fromStdString(log.Path())).absoluteFilePath().toStdString() +
           ".";
}

} // namespace vell::qt
