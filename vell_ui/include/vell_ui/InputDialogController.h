#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariant>

#include <functional>
#include <string>

class QQmlEngine;

namespace vell::qt {

// Asks a question in a FlatInputWindow, shown at once, and hands the typed value to the
// callback when the user accepts. A window that fails to load leaves the controller inert.
// The window is deleted with the controller. GUI thread only.
class InputDialogController : public QObject {
    Q_OBJECT

public:
    InputDialogController(const std::string& text, const std::string& title, int type, QObject* parent,
                          QQmlEngine* engine, std::function<void(std::string)> callback, bool showConfirmation);
    ~InputDialogController() override;

    // Both do nothing without a window.
    void SetConfirmationPreamble(const QString& preamble);
    void SetWindowProperty(const QString& name, const QVariant& value);

    // For owners that connect to the window's other signals; null when it failed to load.
    QObject* GetWindow() const;

public slots:
    void accepted();

private:
    QPointer<QObject> window_;
    std::function<void(std::string)> callback_;
};

} // namespace vell::qt
