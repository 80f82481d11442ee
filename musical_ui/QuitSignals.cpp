#include "musical_ui/QuitSignals.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <sys/socket.h>
#include <unistd.h>

namespace vell::qt {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
// The signal that ends the process at once, however far the orderly end has come.
constexpr int kEndsAtOnce = 3;
constexpr char kLaterSignalNote[] =
    "Another quit signal: the program ends once the edits and the mix are written; a third ends it at once.\n";

// Read by the handler, so an int set before the handlers are installed and never changed
// while they are.
volatile std::sig_atomic_t g_writeFd = -1;
// Lock-free, so usable in the handler, which may run on two threads at once.
std::atomic<int> g_count{0};
std::atomic<int> g_last{0};

// Only what is safe in a handler: write, signal and raise.
void OnSignal(int signal)
{
    const int savedErrno = errno;
    const int count = g_count.fetch_add(1) + 1;
    g_last = signal;
    if (count >= kEndsAtOnce) {
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    } else {
        const unsigned char number = static_cast<unsigned char>(signal);
        [[maybe_unused]] ssize_t written = ::write(g_writeFd, &number, 1);
        if (count > 1)
            written = ::write(STDERR_FILENO, kLaterSignalNote, sizeof kLaterSignalNote - 1);
    }
    errno = savedErrno;
}

void RestoreDefaultActions()
{
    for (const int signal : kSignals)
        std::signal(signal, SIG_DFL);
}

} // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent)
{
    int fds[2];
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds) != 0)
        throw std::runtime_error(std::string("The quit signals cannot be watched: ") + std::strerror(errno));
    // A full socket drops the byte rather than block the handler; one unread byte is enough.
    ::fcntl(fds[1], F_SETFL, ::fcntl(fds[1], F_GETFL) | O_NONBLOCK);
    readFd_ = fds[0];
    g_writeFd = fds[1];
    g_count = 0;
    notifier_ = new QSocketNotifier(readFd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::Read_);

    // The handler stays in place after the first signal: a second one right behind it
    // must not kill the process before the edits and the mix are written.
    struct sigaction action = {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kSignals)
        ::sigaction(signal, &action, nullptr);
}

QuitSignals::~QuitSignals()
{
    RestoreDefaultActions();
    const int writeFd = g_writeFd;
    g_writeFd = -1;
    ::close(writeFd);
    ::close(readFd_);
}

const char* QuitSignals::Name(int signal)
{
    switch (signal) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    case SIGHUP:
        return "SIGHUP";
    default:
        return "an unknown signal";
    }
}

void QuitSignals::Ended()
{
    RestoreDefaultActions();
    if (g_count > 1)
        std::raise(g_last);
}

void QuitSignals::Read_()
{
    unsigned char number = 0;
    if (::read(readFd_, &number, 1) != 1)
        return;
    notifier_->setEnabled(false);
    emit Received(number);
}

} // namespace vell::qt
