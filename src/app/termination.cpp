#include "app/termination.h"

#include <QObject>

#ifndef _WIN32
#include <sys/socket.h>
#include <unistd.h>

#include <QPointer>
#include <QSocketNotifier>
#include <csignal>
#endif

namespace veltran {

#ifdef _WIN32

void HandleTerminationSignals(QObject*, std::function<void(int)>) {}

#else

namespace {

// The signal handler only writes the signal's number into a socket; the event
// loop reads it and calls the handler where anything may be done.
int g_signalSocket[2] = {-1, -1};

extern "C" void OnTerminationSignal(int signalNumber) {
    const char byte = static_cast<char>(signalNumber);
    const ssize_t written = write(g_signalSocket[0], &byte, 1);
    (void)written;
}

}  // namespace

void HandleTerminationSignals(QObject* context, std::function<void(int)> handler) {
    if (g_signalSocket[0] < 0 && socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalSocket) != 0) return;
    static QPointer<QSocketNotifier> notifier;
    delete notifier;
    notifier = new QSocketNotifier(g_signalSocket[1], QSocketNotifier::Read, context);
    QObject::connect(notifier, &QSocketNotifier::activated, context,
                     [handler = std::move(handler)] {
                         char byte = 0;
                         if (read(g_signalSocket[1], &byte, 1) == 1) handler(byte);
                     });
    for (int signalNumber : {SIGTERM, SIGHUP, SIGINT}) {
        // A signal the program was started to ignore (nohup, a background
        // job of a shell) stays ignored.
        struct sigaction current {};
        if (sigaction(signalNumber, nullptr, &current) == 0 && current.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = OnTerminationSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        sigaction(signalNumber, &action, nullptr);
    }
}

#endif

}  // namespace veltran
