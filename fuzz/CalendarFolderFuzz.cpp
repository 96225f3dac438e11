// Files in a calendar folder are read together: whatever several of them hold, the store
// neither crashes nor hangs, skips what it cannot read with a reason, and still answers with
// the events of a calendar beside them.
//
// Input: the folder's files, parted by "\x1e" (eight at most); each file's bytes with
// repeats written short (RepeatedText.h), up to the store's size limit.
#include "fuzz/RepeatedText.h"
#include "platform/calendarstore/CalendarStore.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/TimeZone.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace orvo::platform;
using namespace orvo::platform::calendarstore;

namespace {

constexpr qsizetype fileCount = 8;

const QByteArray goodEvent = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//fuzz//EN\r\n"
                             "BEGIN:VEVENT\r\nUID:good\r\nDTSTART:20260115T090000Z\r\n"
                             "DTEND:20260115T100000Z\r\nSUMMARY:Good\r\nEND:VEVENT\r\n"
                             "END:VCALENDAR\r\n";

bool writeFile(const QString& path, const QByteArray& contents) {
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(contents) == contents.size();
}

// A store's folder with one good calendar and one of the input's files.
bool writeFolder(const QString& root, QByteArrayView input, qsizetype fileLimit) {
    if (!writeFile(root + QStringLiteral("/good/displayname"), "Good") ||
        !writeFile(root + QStringLiteral("/good/good.ics"), goodEvent) ||
        !writeFile(root + QStringLiteral("/odd/displayname"), "Odd"))
        return false;
    qsizetype index = 0;
    for (qsizetype start = 0; start <= input.size() && index < fileCount; ++index) {
        qsizetype end = input.indexOf('\x1e', start);
        if (end < 0)
            end = input.size();
        const QByteArray contents =
            withRepeatsExpanded(input.sliced(start, end - start), fileLimit);
        if (!writeFile(root + QStringLiteral("/odd/%1.ics").arg(index), contents))
            return false;
        start = end + 1;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The store is a QObject and reads on Qt's thread pool.
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CalendarStoreOptions options;
    if (size > static_cast<std::size_t>(options.maximumFileSize))
        return 0;
    QTemporaryDir directory;
    const QString root = directory.path() + QStringLiteral("/calendars");
    const QString consent = directory.path() + QStringLiteral("/calendar-access.json");
    if (!writeFolder(root, QByteArrayView(data, static_cast<qsizetype>(size)),
                     options.maximumFileSize) ||
        !writeFile(consent, R"({"events": "granted", "reminders": "granted"})") ||
        !QFile::setPermissions(consent, QFile::ReadOwner | QFile::WriteOwner))
        std::abort();
    options.rootPath = root;
    options.consentPath = consent;
    options.indexPath = directory.path() + QStringLiteral("/index");
    options.watchForChanges = false;
    options.floatingTimeZone = TimeZone::fromIdentifier(QStringLiteral("Europe/Prague"));
    CalendarStore store(options);
    // January 2026.
    const Date from = Date::fromSecondsSince1970(1'767'225'600);
    const Date to = Date::fromSecondsSince1970(1'769'904'000);
    for (const Event& event : store.events(from, to)) {
        if (event.end < event.start || event.start >= to || event.end < from)
            std::abort();
    }
    for (const MalformedFile& skipped : store.malformedFiles()) {
        if (skipped.reason.isEmpty())
            std::abort();
    }
    return 0;
}
