/*
 * Exercises the clean-up after the program's rename: an old desktop entry goes to the trash,
 * enabled automatic starts are registered again, and a pending login item request is completed.
 * Most tests describe a starting state as a Situation, pass it through runRename, which builds
 * fakes around one call of runIfNeeded, and compare the RenameRun that comes back. The log test
 * also installs a message handler around that call. The helpers for comparing builds, reading an
 * entry and completing a request are called directly.
 */
#include "Tivani/App/BundleRename.h"

#include "Tivani/Services/LaunchServiceProvider.h"
#include "tests/fakes/FakeLaunchService.h"

#include "platform/userdefaults/InMemoryUserDefaults.h"

#include <gtest/gtest.h>

using orvo::app::BundleRename;
using orvo::platform::InMemoryUserDefaults;
using orvo::test::FakeLaunchService;

namespace {

// The defaults describe the plain case that ends in the trash: an entry of build 9 under the old
// program name, nothing running and no earlier attempt. A test row names only what differs, so
// changing a default here changes the meaning of many rows.
struct Situation {
    std::optional<BundleRename::EntryInfo> older =
        BundleRename::EntryInfo{QStringLiteral("9"), QStringLiteral("/opt/old/bin/orvo-rovore")};
    bool running = false;
    bool trashWorks = true;
    // Build number of an earlier attempt; empty means that the key is not written at all.
    std::optional<QString> triedBefore;
    bool loginItem = false;
    bool launchAgent = false;
};

struct RenameRun {
    BundleRename::Outcome outcome;
    QStringList trashed;
    // What the defaults hold after the run, which includes a value the situation put there
    // beforehand.
    std::optional<QString> recorded;
    QStringList loginItemCalls;
    QStringList launchAgentCalls;
};

// Runs the rename once as build 10 of /usr/bin/orvo-calendar. The environment points at locals and
// its callbacks capture by reference, which works because everything is used before this function
// returns.
RenameRun runRename(const Situation& s) {
    InMemoryUserDefaults defaults;
    if (s.triedBefore)
        defaults.set(*s.triedBefore, BundleRename::trashTriedVersionKey);
    // The test keeps its own shared pointers to the fakes so that it can read their calls after
    // the run.
    auto loginItem = std::make_shared<FakeLaunchService>(s.loginItem);
    auto launchAgent = std::make_shared<FakeLaunchService>(s.launchAgent);
    orvo::app::LaunchServiceProvider services(loginItem, launchAgent);
    RenameRun result{};
    BundleRename::Environment e;
    e.program = QStringLiteral("/usr/bin/orvo-calendar");
    e.build = QStringLiteral("10");
    e.defaults = &defaults;
    e.userEntryPath =
        QStringLiteral("/home/ana/.local/share/applications/com.mavelin.orvo.agenda.desktop");
    // The path is ignored: whichever entry is asked for, the situation's entry is the answer.
    e.entry = [&s](const QString&) { return s.older; };
    // The path is noted before the answer is given, so a failing trash still counts as one
    // attempt.
    e.trash = [&s, &result](const QString& path) {
        result.trashed << path;
        return s.trashWorks;
    };
    e.launchServices = &services;
    e.isRunning = [&s](const QString&) { return s.running; };
    result.outcome = BundleRename::runIfNeeded(e);
    result.recorded = defaults.string(BundleRename::trashTriedVersionKey);
    result.loginItemCalls = loginItem->calls;
    result.launchAgentCalls = launchAgent->calls;
    return result;
}

TEST(BundleRename, TrashesAnOlderUserEntryOncePerBuild) {
    using Outcome = BundleRename::Outcome;
    struct Case {
        const char* name;
        Situation situation;
        Outcome outcome;
        bool recorded;
    };
    // A null build gives an entry with no build, while "" gives one whose build is present but
    // empty. Both must stay, by different routes.
    const auto entry = [](const char* build, const char* program) {
        return std::optional(
            BundleRename::EntryInfo{build ? std::optional(QString::fromUtf8(build)) : std::nullopt,
                                    QString::fromUtf8(program)});
    };
    // An entry goes only if its build is older and its program's file name is exactly the old one,
    // with or without a folder. So orvo-rovore-helper stays, and so does orvo-calendar in another
    // folder even at build 9. A running program leaves no record, which allows a later attempt; a
    // failed trash does leave one, which prevents a retry by the same build. A record of 9 does
    // not stop build 10.
    const Case cases[] = {
        {"build 9 before build 10", {}, Outcome::trashed, true},
        {"the old name without a folder, as an install writes it",
         {.older = entry("9", "orvo-rovore")},
         Outcome::trashed,
         true},
        {"no entry", {.older = std::nullopt}, Outcome::nothingDone, false},
        {"a newer entry stays",
         {.older = entry("11", "/opt/old/bin/orvo-rovore")},
         Outcome::nothingDone,
         false},
        {"an entry without a build stays",
         {.older = entry(nullptr, "/opt/old/bin/orvo-rovore")},
         Outcome::nothingDone,
         false},
        {"an empty build stays",
         {.older = entry("", "/opt/old/bin/orvo-rovore")},
         Outcome::nothingDone,
         false},
        {"an entry of this very program stays",
         {.older = entry("9", "/usr/bin/orvo-calendar")},
         Outcome::nothingDone,
         false},
        {"this program installed elsewhere, same build, stays",
         {.older = entry("10", "/home/ana/.local/bin/orvo-calendar")},
         Outcome::nothingDone,
         false},
        {"this program installed elsewhere, older build, stays",
         {.older = entry("9", "/home/ana/.local/bin/orvo-calendar")},
         Outcome::nothingDone,
         false},
        {"this program by name, found anywhere on the path, stays",
         {.older = entry("9", "orvo-calendar")},
         Outcome::nothingDone,
         false},
        {"another program under the application's id stays",
         {.older = entry("9", "/usr/bin/orvo-rovore-helper")},
         Outcome::nothingDone,
         false},
        {"an unreadable entry stays",
         {.older = BundleRename::EntryInfo{}},
         Outcome::nothingDone,
         false},
        {"running: tried again later", {.running = true}, Outcome::nothingDone, false},
        {"tried with this build already",
         {.triedBefore = QStringLiteral("10")},
         Outcome::nothingDone,
         true},
        {"tried with an earlier build",
         {.triedBefore = QStringLiteral("9")},
         Outcome::trashed,
         true},
        {"the trash fails: not tried again", {.trashWorks = false}, Outcome::trashFailed, true},
    };
    for (const Case& c : cases) {
        const RenameRun result = runRename(c.situation);
        EXPECT_EQ(result.outcome, c.outcome) << c.name;
        // An empty optional is unequal to "10", so a missing record reads as false. The row tried
        // with this build already expects true because the situation stored "10" itself.
        EXPECT_EQ(result.recorded == QStringLiteral("10"), c.recorded) << c.name;
        EXPECT_EQ(result.trashed.size(), c.outcome == Outcome::nothingDone ? 0 : 1) << c.name;
    }
}

// The application's messages about the move, as its log category shows them.
class RenameLog {
public:
    // The list is shared by all instances, so it is emptied before the handler goes in; otherwise
    // lines of the previous case would be counted again. One instance at a time may exist, since a
    // second would empty the first one's lines.
    RenameLog() {
        lines_.clear();
        previous_ = qInstallMessageHandler(&RenameLog::record);
    }
    ~RenameLog() { qInstallMessageHandler(previous_); }
    // A copy would restore the previous handler a second time when destroyed.
    RenameLog(const RenameLog&) = delete;
    RenameLog& operator=(const RenameLog&) = delete;

    static const QStringList& lines() { return lines_; }

private:
    // Messages of other categories are dropped, not passed on to the previous handler, for as long
    // as the object lives.
    static void record(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (qstrcmp(context.category, "com.mavelin.orvo.agenda.bundleRename") == 0)
            lines_.append(message);
    }
    // Static because Qt takes a plain function pointer as message handler, which cannot carry an
    // object.
    static inline QStringList lines_;
    QtMessageHandler previous_ = nullptr;
};

TEST(BundleRename, WhatIsMovedIsNamedInTheLog) {
    struct Case {
        const char* name;
        Situation situation;
        bool logged;
    };
    const Case cases[] = {
        {"trashed", {}, true},
        {"the trash fails", {.trashWorks = false}, true},
        {"this program's own entry",
         {.older = BundleRename::EntryInfo{QStringLiteral("10"),
                                           QStringLiteral("/home/ana/.local/bin/orvo-calendar")}},
         false},
    };
    for (const Case& c : cases) {
        // Lives for one round of the loop, so each case starts with no lines and ends with the
        // earlier handler back in place.
        const RenameLog log;
        runRename(c.situation);
        const QString entryPath =
            QStringLiteral("/home/ana/.local/share/applications/com.mavelin.orvo.agenda.desktop");
        // One line has to hold both the entry's path and the program it started; two lines with
        // one each would not do.
        const bool named =
            RenameLog::lines().size() == 1 && RenameLog::lines().front().contains(entryPath) &&
            RenameLog::lines().front().contains(QStringLiteral("/opt/old/bin/orvo-rovore"));
        EXPECT_EQ(named, c.logged) << c.name << ": " << RenameLog::lines().join(u'|').toStdString();
        // The check above also passes for a silent case if some other message was logged, so
        // silence is tested separately.
        EXPECT_EQ(RenameLog::lines().isEmpty(), !c.logged) << c.name;
    }
}

TEST(BundleRename, OnlyTheEnabledStartsAreRegisteredAgain) {
    const RenameRun result = runRename({.loginItem = true, .launchAgent = false});
    // The order counts: the enabled login item is taken out first and then put back. The launch
    // agent starts disabled and must not be touched, or the rename would switch on a start that
    // was off.
    EXPECT_EQ(result.loginItemCalls,
              (QStringList{QStringLiteral("unregister"), QStringLiteral("register")}));
    EXPECT_TRUE(result.launchAgentCalls.isEmpty());
}

TEST(BundleRename, BuildNumbersCompareAsNumbers) {
    EXPECT_TRUE(BundleRename::isOlderOrSame(QStringLiteral("9"), QStringLiteral("10")));
    EXPECT_TRUE(BundleRename::isOlderOrSame(QStringLiteral("10"), QStringLiteral("10")));
    // Compared as text, "10" would sort before "9" and this would be true.
    EXPECT_FALSE(BundleRename::isOlderOrSame(QStringLiteral("10"), QStringLiteral("9")));
    // A missing or empty build is never taken as older, which keeps entries of unknown age.
    EXPECT_FALSE(BundleRename::isOlderOrSame(std::nullopt, QStringLiteral("9")));
    EXPECT_FALSE(BundleRename::isOlderOrSame(QString(), QStringLiteral("9")));
}

// The quotes keep the space inside the path and are then removed, and the %u argument is left out.
// Keys in the later action group must not win, so the build is 7 and not 99.
TEST(BundleRename, ReadsTheEntrysBuildAndProgram) {
    const auto info = BundleRename::readEntry(
        "[Desktop Entry]\nName=Orvo\nExec=\"/home/ana/Orvo Old/orvo-calendar\" %u\nX-Orvo-Build=7\n"
        "[Desktop Action new]\nExec=/bin/false\nX-Orvo-Build=99\n");
    EXPECT_EQ(info.program, QStringLiteral("/home/ana/Orvo Old/orvo-calendar"));
    EXPECT_EQ(info.build, QStringLiteral("7"));
}

TEST(BundleRename, APendingLoginItemRequestIsConsumedOnce) {
    struct Case {
        const char* name;
        QVariant stored;
        bool keyRemains;
        QStringList calls;
    };
    // A stored boolean is used up either way, but only true registers the login item. A string is
    // no request: it stays in place and causes no call.
    const Case cases[] = {
        {"true", true, false, {QStringLiteral("register")}},
        {"false", false, false, {}},
        {"a string", QStringLiteral("yes"), true, {}},
        {"nothing", QVariant(), false, {}},
    };
    for (const Case& c : cases) {
        InMemoryUserDefaults defaults;
        if (c.stored.isValid())
            defaults.set(c.stored, BundleRename::loginItemKey);
        auto loginItem = std::make_shared<FakeLaunchService>(false);
        orvo::app::LaunchServiceProvider services(loginItem, std::make_shared<FakeLaunchService>());
        BundleRename::completeIfNeeded(defaults, services);
        EXPECT_EQ(defaults.object(BundleRename::loginItemKey).isValid(), c.keyRemains) << c.name;
        EXPECT_EQ(loginItem->calls, c.calls) << c.name;
    }
}

} // namespace
