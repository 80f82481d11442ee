#pragma once

#include <QObject>

class QSocketNotifier;

namespace vell::qt {

// SIGTERM, SIGINT and SIGHUP (a shutdown, a logout, kill, Ctrl+C in a terminal) reach
// the event loop as Received: the handler only writes the signal's number into a socket
// whose other end a notifier reads. The first signal read returns all three to their
// default action, so that a second one during the quit ends the process at once. One
// instance per process, on the GUI thread; its destructor restores the default actions.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    // "SIGTERM", "SIGINT" or "SIGHUP".
    static const char* Name(int signal);

signals:
    void Received(int signal);

private slots:
    void Read_();

private:
    int readFd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace vell::qt
