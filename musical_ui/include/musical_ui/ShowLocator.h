#pragma once

#include <QString>

namespace vell {

// Decides which show folder the program opens; the first that applies wins:
//   1. the folder given on the command line, relative to the working directory;
//   2. [Show] folder= in the general settings of the data folder, relative to it;
//   3. the bundled demo show, copied into the data folder on the first run. An existing
//      copy is opened as it is, so the user's edits stay; the bundled show is never
//      opened or written.
class ShowLocator {
public:
    ShowLocator(QString commandLineShow, QString dataFolder, QString bundledShow);

    // An absolute folder. std::runtime_error when the demo is needed and the bundled
    // show is missing or cannot be copied.
    QString Locate() const;

private:
    QString SettingsShow_() const;
    QString DemoCopy_() const;

    QString commandLineShow_;
    QString dataFolder_;
    QString bundledShow_;
};

} // namespace vell
