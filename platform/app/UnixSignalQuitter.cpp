/*
 * Carries SIGINT and SIGTERM from the handler to the event loop: the handler writes to socket 0, a
 * notifier watches socket 1, and its slot begins the shared termination.
 */
#include "platform/app/UnixSignalQuitter.h"

#include "platform/app/SystemTermination.h"

#include <QSocketNotifier>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace orvo::platform {
namespace {

// At file scope because a signal handler receives no object; -1 means that no pair is open.
int signalSockets[2] = {-1, -1};

extern "C" void writeSignalByte(int signalNumber) {
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const auto written = ::write(signalSockets[0], &byte, 1);
}

} // namespace

UnixSignalQuitter::UnixSignalQuitter(QObject* parent) : QObject(parent) {
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, signalSockets) != 0)
        return;
    notifier_ = new QSocketNotifier(signalSockets[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &UnixSignalQuitter::handleSignal);

    // Installed after the sockets exist, so the handler has a descriptor to write to.
    struct sigaction action = {};
    action.sa_handler = writeSignalByte;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

UnixSignalQuitter::~UnixSignalQuitter() {
    ::signal(SIGINT, SIG_DFL);
    ::signal(SIGTERM, SIG_DFL);
    // The default actions are back by now, so a later signal does not write to a closed
    // descriptor.
    if (signalSockets[0] >= 0) {
        ::close(signalSockets[0]);
        ::close(signalSockets[1]);
        signalSockets[0] = signalSockets[1] = -1;
    }
}

void UnixSignalQuitter::handleSignal() {
    char byte = 0;
    // Takes the byte out, since unread data would make the notifier fire again; its value does not
    // matter.
    [[maybe_unused]] const auto bytesRead = ::read(signalSockets[1], &byte, 1);
    // Not QCoreApplication::quit(): that asks every window whether it may close, and an
    // editor with unsaved changes would answer with a question and keep the program open.
    SystemTermination::shared().begin();
}

} // namespace orvo::platform
