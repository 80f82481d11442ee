#pragma once

#include "qt_base/QmlController.h"

#include <memory>
#include <string>

class QQmlApplicationEngine;

namespace vell {
class AppSettings;
}

namespace vell::qt {

// Shows a message in a FlatDialogWindow at once: error, warning or information, with an
// optional "Do not show again" box whose answer is kept under a key in the general
// settings. A dialog whose key was answered is never made visible. GUI thread only.
class DialogController : public QmlController {
    Q_OBJECT

public:
    DialogController(const std::string& text, const std::string& title, int type, QObject* parent,
                     QQmlApplicationEngine* engine, std::shared_ptr<vell::AppSettings> settings, bool showCheckbox,
                     const std::string& neverShowKey, bool makeNeverShowSecret, bool largerWindow,
                     bool acknowledgeCheckbox, const std::string& okCheckboxString);
    // Always shown: no settings, no never-show box, OK enabled.
    DialogController(const std::string& text, const std::string& title, int type, QObject* parent,
                     QQmlApplicationEngine* engine);
    ~DialogController() override;

    // False only when settings and a key are present and the key was answered "do not show".
    bool ShouldShow() const;

public slots:
    void onCheckboxConfirmed();

private:
    std::shared_ptr<vell::AppSettings> settings_;
    QString neverShowKey_;
};

} // namespace vell::qt
