/*
 * Turns inotify events into the changed signal. Folders added by watch() are kept by watch number,
 * and when events wait, the notifier has the event loop call readEvents(), which finds the folder
 * by that number and reports the path. If inotify cannot be started, the object stays idle:
 * watch() returns at once and no signal comes.
 */
#include "platform/calendarstore/FolderWatcher.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSocketNotifier>

#include <cerrno>
#include <cstring>
#include <sys/inotify.h>
#include <unistd.h>

namespace orvo::platform::calendarstore {
namespace {

Q_LOGGING_CATEGORY(watcherLog, "orvo.calendarstore")

constexpr std::uint32_t watchedEvents = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_MOVED_FROM |
                                        IN_MOVED_TO | IN_ATTRIB | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

FolderWatcher::FolderWatcher(QObject* parent) : QObject(parent) {
    // Non-blocking mode is required, since readEvents reads until nothing is left and would
    // otherwise hang its thread on the last read.
    descriptor_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (descriptor_ < 0) {
        qCWarning(watcherLog) << "cannot watch the calendar folders:" << std::strerror(errno);
        return;
    }
    notifier_ = new QSocketNotifier(descriptor_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, [this] { readEvents(); });
}

FolderWatcher::~FolderWatcher() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

void FolderWatcher::watch(const QStringList& folders) {
    if (descriptor_ < 0)
        return;
    for (const QString& folder : folders) {
        if (watched_.contains(folder))
            continue;
        // IN_ONLYDIR among the events makes this fail for a path that is not a folder.
        const int watch = ::inotify_add_watch(descriptor_, QFile::encodeName(folder).constData(), watchedEvents);
        if (watch < 0)
            continue;
        // The same folder under two names (a link) shares one watch; the last name reports.
        folders_.insert(watch, folder);
        watched_.insert(folder);
    }
}

void FolderWatcher::readEvents() {
    alignas(inotify_event) char buffer[16 * 1024];
    for (;;) {
        const ssize_t length = ::read(descriptor_, buffer, sizeof buffer);
        // An empty queue ends the loop here, with read returning -1.
        if (length <= 0)
            return;
        for (ssize_t at = 0; at + static_cast<ssize_t>(sizeof(inotify_event)) <= length;) {
            inotify_event event;
            std::memcpy(&event, buffer + at, sizeof event);
            const char* name = buffer + at + sizeof(inotify_event);
            // Records vary in length: a 16-byte header with a 16-byte padded name moves on by 32.
            // This happens before any continue below, so a dropped event cannot stall the loop.
            at += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
            // A number with no entry gives an empty string, and its event is dropped.
            const QString folder = folders_.value(event.wd);
            if (folder.isEmpty())
                continue;
            if (event.mask & IN_IGNORED) {
                // The folder went: it may be watched again once it is back.
                folders_.remove(event.wd);
                watched_.remove(folder);
                Q_EMIT changed(folder);
                continue;
            }
            // Events about the folder itself carry no name, so the folder's own path is reported.
            const QString path = event.len > 0 && name[0] != '\0'
                                     ? folder + u'/' + QFile::decodeName(name)
                                     : folder;
            Q_EMIT changed(path);
        }
    }
}

} // namespace orvo::platform::calendarstore
