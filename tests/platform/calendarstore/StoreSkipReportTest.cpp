// What the store leaves out of its folders, it says in the log, with the reason, once.
#include "platform/calendarstore/StoreTree.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/capability.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace orvo::platform::calendarstore;

const QByteArray event("BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//t//EN\r\nBEGIN:VEVENT\r\nUID:a\r\n"
                       "DTSTART:20260301T100000Z\r\nSUMMARY:A\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");

// The store's messages, as its log category shows them.
class StoreLog {
public:
    StoreLog() {
        lines_.clear();
        previous_ = qInstallMessageHandler(&StoreLog::record);
    }
    ~StoreLog() { qInstallMessageHandler(previous_); }
    StoreLog(const StoreLog&) = delete;
    StoreLog& operator=(const StoreLog&) = delete;

    static QStringList linesHolding(const QString& part) { return lines_.filter(part); }

private:
    static void record(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (qstrcmp(context.category, "orvo.calendarstore") == 0)
            lines_.append(message);
    }
    static inline QStringList lines_;
    QtMessageHandler previous_ = nullptr;
};

void writeRaw(const QByteArray& path, const QByteArray& contents) {
    const int descriptor = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(descriptor, 0) << path.constData();
    ASSERT_EQ(::write(descriptor, contents.constData(), static_cast<std::size_t>(contents.size())),
              contents.size());
    ::close(descriptor);
}

// The super-user reads every folder whatever its mode; without these two capabilities the
// calling thread (and it alone) is held to the modes like anyone else.
bool dropFileAccessOverride() {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[2]{};
    if (::syscall(SYS_capget, &header, data) != 0)
        return false;
    data[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH));
    return ::syscall(SYS_capset, &header, data) == 0;
}

// Scans twice, as a second look after a change does, on a thread held to the folders' modes.
StoreCatalog scanTwice(StoreTree& tree) {
    StoreCatalog catalog;
    bool dropped = false;
    std::thread scanner([&] {
        dropped = dropFileAccessOverride();
        tree.scanAll();
        tree.markChanged(tree.root());
        tree.rescanChanged();
        for (const auto& [name, account] : tree.accounts())
            for (const auto& [calendarName, calendar] : account.calendars)
                tree.markChanged(calendar.path);
        tree.rescanChanged();
        catalog = tree.catalog();
    });
    scanner.join();
    EXPECT_TRUE(dropped);
    return catalog;
}

bool lists(const StoreCatalog& catalog, const QString& calendarId) {
    for (const StoreCalendar& calendar : catalog.calendars)
        if (calendar.id == calendarId)
            return true;
    return false;
}

TEST(StoreSkipReport, EveryFileLeftOutOfACalendarIsLoggedWithItsReasonOnce) {
    QTemporaryDir directory;
    const QByteArray root = QFile::encodeName(directory.path());
    const QByteArray calendar = root + "/home";
    ASSERT_EQ(::mkdir(calendar.constData(), 0700), 0);
    writeRaw(calendar + "/good.ics", event);
    writeRaw(root + "/elsewhere.ics", event);
    const auto removeRaw = qScopeGuard([&] { ::unlink(QByteArray(calendar + "/caf\xE9.ics").constData()); });

    const struct {
        QByteArray name;
        std::function<void(const QByteArray& path)> make;
        const char* reason;
    } cases[] = {
        {"caf\xE9.ics", [](const QByteArray& path) { writeRaw(path, event); }, "not UTF-8"},
        {"two\nlines.ics", [](const QByteArray& path) { writeRaw(path, event); }, "control character"},
        {"pipe.ics", [](const QByteArray& path) { ASSERT_EQ(::mkfifo(path.constData(), 0600), 0); }, "not a regular file"},
        {"link.ics",
         [&](const QByteArray& path) { ASSERT_EQ(::symlink(QByteArray(root + "/elsewhere.ics").constData(), path.constData()), 0); },
         "symbolic link"},
    };
    for (const auto& shape : cases)
        shape.make(calendar + '/' + shape.name);

    StoreLog log;
    StoreTree tree(directory.path(), 10 * 1024 * 1024, QString());
    const StoreCatalog catalog = scanTwice(tree);

    EXPECT_TRUE(lists(catalog, QStringLiteral("./home")));
    for (const auto& shape : cases) {
        SCOPED_TRACE(shape.reason);
        const QStringList lines = StoreLog::linesHolding(QFile::decodeName(shape.name));
        ASSERT_EQ(lines.size(), 1) << lines.join(u'|').toStdString();
        EXPECT_TRUE(lines[0].contains(QLatin1String(shape.reason))) << lines[0].toStdString();
    }
    EXPECT_TRUE(StoreLog::linesHolding(QStringLiteral("good.ics")).isEmpty());
}

TEST(StoreSkipReport, ACalendarFolderThatCannotBeReadIsLeftOutAndLoggedOnce) {
    const struct {
        const char* name;
        mode_t mode;
    } cases[] = {
        {"neither read nor search", 0},
        {"read without search", 0400},
        {"search without read", 0100},
    };
    for (const auto& shape : cases) {
        SCOPED_TRACE(shape.name);
        QTemporaryDir directory;
        const QString good = directory.filePath(QStringLiteral("good"));
        const QString locked = directory.filePath(QStringLiteral("locked"));
        ASSERT_TRUE(QDir().mkpath(good) && QDir().mkpath(locked));
        writeRaw(QFile::encodeName(good + QStringLiteral("/a.ics")), event);
        writeRaw(QFile::encodeName(locked + QStringLiteral("/a.ics")), event);
        ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), shape.mode), 0);
        const auto unlock = qScopeGuard([&] { ::chmod(QFile::encodeName(locked).constData(), 0700); });

        StoreLog log;
        StoreTree tree(directory.path(), 10 * 1024 * 1024, QString());
        const StoreCatalog catalog = scanTwice(tree);

        EXPECT_TRUE(lists(catalog, QStringLiteral("./good")));
        EXPECT_FALSE(lists(catalog, QStringLiteral("./locked")));
        const QStringList lines = StoreLog::linesHolding(locked);
        ASSERT_EQ(lines.size(), 1) << lines.join(u'|').toStdString();
        EXPECT_TRUE(lines[0].contains(QLatin1String("cannot be read"))) << lines[0].toStdString();
        EXPECT_TRUE(lines[0].contains(QLatin1String("Permission denied"))) << lines[0].toStdString();
    }
}

// A calendar the store holds whose folder can no longer be read goes as one that could never
// be read: left out and logged once, by its own rescan and by the root's; once it can be read
// again, the root's next look takes it in.
TEST(StoreSkipReport, AHeldCalendarThatCanNoLongerBeReadIsLeftOutUntilItCanBe) {
    QTemporaryDir directory;
    const QString home = directory.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkpath(home));
    writeRaw(QFile::encodeName(home + QStringLiteral("/a.ics")), event);
    const auto unlock = qScopeGuard([&] { ::chmod(QFile::encodeName(home).constData(), 0700); });

    StoreLog log;
    StoreTree tree(directory.path(), 10 * 1024 * 1024, QString());
    std::vector<bool> listed;
    bool dropped = false;
    std::thread scanner([&] {
        dropped = dropFileAccessOverride();
        const auto look = [&](const QString& path) {
            tree.markChanged(path);
            tree.rescanChanged();
            listed.push_back(lists(tree.catalog(), QStringLiteral("./home")));
        };
        tree.scanAll();
        listed.push_back(lists(tree.catalog(), QStringLiteral("./home")));
        ::chmod(QFile::encodeName(home).constData(), 0);
        look(home);
        look(tree.root());
        ::chmod(QFile::encodeName(home).constData(), 0700);
        look(tree.root());
    });
    scanner.join();
    ASSERT_TRUE(dropped);

    EXPECT_EQ(listed, (std::vector<bool>{true, false, false, true}));
    const QStringList lines = StoreLog::linesHolding(home);
    ASSERT_EQ(lines.size(), 1) << lines.join(u'|').toStdString();
    EXPECT_TRUE(lines[0].contains(QLatin1String("Permission denied"))) << lines[0].toStdString();
}

} // namespace
