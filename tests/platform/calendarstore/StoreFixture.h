#pragma once

#include "platform/calendarstore/CalendarStore.h"
#include "tests/platform/foundation/CalendarTestSupport.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/TestEnvironment.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>

#include <sys/stat.h>

namespace orvo::test {

// A calendar store on a temporary folder, with the XDG folders pointed inside it.
class StoreFixture : public ::testing::Test {
protected:
    StoreFixture()
        : environment_({{"XDG_DATA_HOME", dataHome().constData()},
                        {"XDG_CONFIG_HOME", configHome().constData()},
                        {"XDG_CACHE_HOME", cacheHome().constData()}}) {}

    QString root() const { return directory_.path() + QLatin1String("/data/com.mavelin.orvo.agenda/calendars"); }

    // An account folder with its metadata files.
    QString makeAccount(const QString& name, const std::map<QString, QByteArray>& metadata = {}) {
        const QString path = root() + u'/' + name;
        QDir().mkpath(path);
        for (const auto& [file, contents] : metadata)
            writeFile(path + u'/' + file, contents);
        return path;
    }

    // A calendar folder in an account, with its metadata files.
    QString makeCalendar(const QString& account, const QString& name,
                         const std::map<QString, QByteArray>& metadata = {}) {
        const QString path = root() + u'/' + account + u'/' + name;
        QDir().mkpath(path);
        for (const auto& [file, contents] : metadata)
            writeFile(path + u'/' + file, contents);
        return path;
    }

    static void writeFile(const QString& path, const QByteArray& contents) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        file.write(contents);
    }

    // The permission bits of a file or folder.
    static unsigned modeOf(const QString& path) {
        struct stat status {};
        if (::stat(QFile::encodeName(path).constData(), &status) != 0)
            return 0;
        return status.st_mode & 07777;
    }

    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // A VCALENDAR around the given components.
    static QByteArray calendarText(const char* components) {
        return QByteArray("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Test//Test//EN\r\n") + components +
               "END:VCALENDAR\r\n";
    }

    void grantAccess() {
        writeFile(consentPath(), R"({"events": "granted", "reminders": "granted"})");
    }

    QString consentPath() const {
        return directory_.path() + QLatin1String("/data/com.mavelin.orvo.agenda/calendar-access.json");
    }

    platform::calendarstore::CalendarStoreOptions options() const {
        platform::calendarstore::CalendarStoreOptions options;
        options.floatingTimeZone = zone("Europe/Prague");
        options.changeDebounce = std::chrono::milliseconds(10);
        options.clock = [] { return utc(2026, 1, 15, 12); };
        return options;
    }

    std::unique_ptr<platform::calendarstore::CalendarStore> makeStore() {
        return makeStore(options());
    }
    std::unique_ptr<platform::calendarstore::CalendarStore> makeStore(platform::calendarstore::CalendarStoreOptions given) {
        return std::make_unique<platform::calendarstore::CalendarStore>(std::move(given));
    }

    // Runs the event loop until the condition holds or the time is up; true when it held.
    static bool runUntil(const std::function<bool()>& condition,
                         std::chrono::milliseconds limit = std::chrono::seconds(5)) {
        return processEventsUntil(condition, limit);
    }

    // Runs the event loop for a while, for what must not happen.
    static void runFor(std::chrono::milliseconds duration) {
        runUntil([] { return false; }, duration);
    }

private:
    QByteArray dataHome() const { return (directory_.path() + QLatin1String("/data")).toUtf8(); }
    QByteArray configHome() const { return (directory_.path() + QLatin1String("/config")).toUtf8(); }
    QByteArray cacheHome() const { return (directory_.path() + QLatin1String("/cache")).toUtf8(); }

    QTemporaryDir directory_;
    ScopedEnvironment environment_;
};

} // namespace orvo::test
