#pragma once

#include <QObject>

class QSocketNotifier;

namespace vell::qt {

// SIGTERM, SIGINT and SIGHUP (a shutdown, a logout, kill, Ctrl+C in a terminal) reach
// the event loop as Received: the handler only writes the signal's number into a socket
// whose other end a notifier reads. Received comes once; the orderly end it starts calls
// Ended once the edits and the mix are written. A second signal before that is noted on
// standard error and held back until Ended, which then lets it end the process; a third
// ends the process at once. After Ended every signal has its default action. One
// instance per process, on the GUI thread; its destructor restores the default actions.
class QuitSignals : public QObject {
    Q_OBJECT

public:
    explicit QuitSignals(QObject* parent = nullptr);
    ~QuitSignals() override;

    // "SIGTERM", "SIGINT" or "SIGHUP".
    static const char* Name(int signal);
    // What had to be kept is written: the default actions return, and a signal held back
    // meanwhile ends the process now.
    void Ended();

signals:
    void Received(int signal);

private slots:
    void Read_();

private:
    int readFd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace vell::qt
