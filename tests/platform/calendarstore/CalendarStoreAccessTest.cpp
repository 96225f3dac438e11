/*
 * Checks how the calendar store asks for access to events and reminders, keeps the answers and
 * applies them. The fixture puts one event and one reminder on disk, so a count of one or none
 * shows whether a kind can be read. Prompts are coroutines that count their calls, which shows
 * when the user is asked and when a kept answer is used. Many tests open a second store over the
 * same folder to stand for the next start, since it has to take the answer from the consent file.
 */
#include "tests/platform/calendarstore/StoreFixture.h"

#include "platform/async/Cancelled.h"
#include "platform/calendarstore/CalendarStoreError.h"

#include <QFileInfo>

#include <functional>

#include <sys/stat.h>

using namespace orvo::platform;
using namespace orvo::platform::calendarstore;
using orvo::test::utc;

namespace {

class CalendarStoreAccess : public orvo::test::StoreFixture {
protected:
    // Writes the files but grants nothing, so each test starts with both kinds undecided.
    void SetUp() override {
        const QString calendar = makeCalendar(QStringLiteral("local"), QStringLiteral("home"));
        writeFile(calendar + QLatin1String("/a.ics"), calendarText(
            "BEGIN:VEVENT\r\nUID:a\r\nDTSTART:20260301T100000Z\r\nEND:VEVENT\r\n"));
        writeFile(calendar + QLatin1String("/b.ics"), calendarText("BEGIN:VTODO\r\nUID:b\r\nEND:VTODO\r\n"));
    }

    // The prompt counts in the fixture and not in the store, so the number goes on across several
    // stores in one test.
    CalendarStoreOptions promptingOptions(bool grantEvents, bool grantReminders) {
        auto options = this->options();
        options.accessPrompt = [this, grantEvents, grantReminders](EntityType type) -> QCoro::Task<bool> {
            ++prompts;
            co_return type == EntityType::event ? grantEvents : grantReminders;
        };
        return options;
    }

    int prompts = 0;
};

TEST_F(CalendarStoreAccess, NothingIsReadOrWrittenUntilTheUserDecides) {
    auto store = makeStore();
    EXPECT_EQ(store->authorizationStatus(EntityType::event), AuthorizationStatus::notDetermined);
    EXPECT_EQ(store->authorizationStatus(EntityType::reminder), AuthorizationStatus::notDetermined);
    EXPECT_TRUE(store->accounts().empty());
    EXPECT_TRUE(store->calendars(EntityType::event).empty());
    EXPECT_TRUE(store->events(utc(2026, 1, 1), utc(2027, 1, 1)).empty());
    EXPECT_TRUE(store->incompleteReminders(std::nullopt, std::nullopt).empty());
    EXPECT_FALSE(store->defaultCalendar(EntityType::event));
    Event event;
    event.calendarId = QStringLiteral("local/home");
    // A calendar, a start and an end are filled in, so the refusal is about access and not about
    // an incomplete event.
    event.start = event.end = utc(2026, 3, 1);
    try {
        store->saveEvent(event);
        // Reached only if saveEvent returns; an exception of another type leaves the test and
        // fails it too.
        ADD_FAILURE() << "saved without access";
    } catch (const CalendarStoreError& error) {
        EXPECT_EQ(error.kind(), CalendarStoreError::Kind::accessDenied);
    }
}

TEST_F(CalendarStoreAccess, TheUsersAnswerIsAskedOnceAndKeptPerKind) {
    auto store = makeStore(promptingOptions(true, false));
    // The first request for each kind asks once, which makes two prompts. The repeated requests
    // return the kept answers, the refusal included, so the count is still 2 afterwards.
    EXPECT_EQ(QCoro::waitFor(store->requestAccess(EntityType::event)), AuthorizationStatus::fullAccess);
    EXPECT_EQ(QCoro::waitFor(store->requestAccess(EntityType::reminder)), AuthorizationStatus::denied);
    EXPECT_EQ(QCoro::waitFor(store->requestAccess(EntityType::event)), AuthorizationStatus::fullAccess);
    EXPECT_EQ(QCoro::waitFor(store->requestAccess(EntityType::reminder)), AuthorizationStatus::denied);
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(store->events(utc(2026, 1, 1), utc(2027, 1, 1)).size(), 1u);
    EXPECT_TRUE(store->incompleteReminders(std::nullopt, std::nullopt).empty());

    // Kept for the next run, in a file only the user can read.
    auto later = makeStore();
    // The new store has no granting prompt passed to it and is never asked for access, so its
    // status comes from what the first one kept.
    EXPECT_EQ(later->authorizationStatus(EntityType::event), AuthorizationStatus::fullAccess);
    EXPECT_EQ(later->authorizationStatus(EntityType::reminder), AuthorizationStatus::denied);
    EXPECT_EQ(modeOf(consentPath()), 0600u);
}

TEST_F(CalendarStoreAccess, ARefusalIsAskedAgainOnlyOnAnExplicitRequest) {
    bool grant = false;
    auto options = this->options();
    // Holds grant by reference, so the same prompt can change its answer later in the test. After
    // grant turns true, a request that still returns denied shows that the prompt was not called.
    options.accessPrompt = [this, &grant](EntityType) -> QCoro::Task<bool> {
        ++prompts;
        co_return grant;
    };
    auto store = makeStore(options);
    EXPECT_EQ(QCoro::waitFor(store->requestAccess(EntityType::reminder)),
              AuthorizationStatus::denied);
    grant = true;
    EXPECT_EQ(QCoro::waitFor(store->requestAccess(EntityType::reminder)),
              AuthorizationStatus::denied);
    EXPECT_EQ(prompts, 1) << "an ordinary request keeps the refusal";

    EXPECT_EQ(QCoro::waitFor(store->requestAccessAgain(EntityType::reminder)),
              AuthorizationStatus::fullAccess);
    EXPECT_EQ(prompts, 2);
    EXPECT_EQ(store->incompleteReminders(std::nullopt, std::nullopt).size(), 1u);
    EXPECT_EQ(QCoro::waitFor(store->requestAccessAgain(EntityType::reminder)),
              AuthorizationStatus::fullAccess);
    EXPECT_EQ(prompts, 2) << "granted access is not asked again";
    // A fresh store confirms that the new answer has replaced the refusal on disk as well.
    EXPECT_EQ(makeStore()->authorizationStatus(EntityType::reminder),
              AuthorizationStatus::fullAccess);
}

TEST_F(CalendarStoreAccess, WithoutAnAnswerAccessStaysUndecided) {
    struct Case {
        const char* what;
        QByteArray consent;
    } cases[] = {
        {"no prompt and no file", {}},
        {"a file that is not JSON", "granted"},
        {"a decision the store does not know", R"({"events": "maybe"})"},
    };
    for (const auto& c : cases) {
        // Removes what the previous case wrote; the first case has empty content and so runs with
        // no file at all.
        QFile::remove(consentPath());
        if (!c.consent.isEmpty())
            writeFile(consentPath(), c.consent);
        auto store = makeStore();
        EXPECT_EQ(QCoro::waitFor(store->requestAccess(EntityType::event)), AuthorizationStatus::notDetermined)
            << c.what;
        EXPECT_TRUE(store->calendars(EntityType::event).empty()) << c.what;
    }
}

// The question ended unanswered (the program is ending while it is open): no refusal is kept
// that nobody gave, and it is asked again at the next start.
TEST_F(CalendarStoreAccess, AQuestionCancelledUnansweredKeepsNothing) {
    auto options = this->options();
    options.accessPrompt = [this](EntityType) -> QCoro::Task<bool> {
        ++prompts;
        // The co_return below is never reached, but it makes the lambda a coroutine. The exception
        // is therefore kept in the task and thrown where the task is awaited, not out of the call
        // to the prompt.
        throw Cancelled();
        co_return false;
    };
    auto store = makeStore(options);
    const auto asked = orvo::test::waitForOutcome(store->requestAccess(EntityType::event));
    EXPECT_FALSE(asked.error) << "the cancellation went on to the reader";
    EXPECT_EQ(asked.value, AuthorizationStatus::notDetermined);
    EXPECT_EQ(prompts, 1);
    EXPECT_FALSE(QFileInfo::exists(consentPath()));
    // Ends the first store before the second opens, as a restart of the program would.
    store.reset();
    EXPECT_EQ(orvo::test::waitForOutcome(makeStore(options)->requestAccess(EntityType::event)).value,
              AuthorizationStatus::notDetermined);
    EXPECT_EQ(prompts, 2) << "the next start asks again";
}

// A damaged answers file would refuse every answer at every start; it is set aside as the
// preferences are, and the answer starts a new file.
TEST_F(CalendarStoreAccess, AnAnswersFileThatCannotBeReadIsSetAsideAndTheAnswerKept) {
    struct Case {
        const char* what;
        std::function<void(const QString&)> make;
        bool keptAsFolder;
    } cases[] = {
        {"over four kilobytes",
         [](const QString& path) {
             // 5000 padding bytes take the file past 4096. It is otherwise valid JSON with a
             // refusal in it, so the fullAccess expected below also shows that its content was not
             // used.
             writeFile(path,
                       R"({"events": "denied", "padding": ")" + QByteArray(5000, 'x') + R"("})");
         },
         false},
        {"not JSON", [](const QString& path) { writeFile(path, "granted"); }, false},
        {"a folder of that name",
         [](const QString& path) { writeFile(path + QLatin1String("/inside"), "x"); }, true},
        {"a named pipe",
         [](const QString& path) {
             // The pipe is made directly, so its parent folder has to exist first. Opening a pipe
             // to read normally blocks until something opens it to write, so a store that opened
             // it like a plain file would hang here. The assertion ends only this lambda, not the
             // test.
             QDir().mkpath(QFileInfo(path).absolutePath());
             ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
         },
         false},
    };
    const QString aside = consentPath() + QLatin1String(".invalid");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A case can leave a folder, a file or a pipe under either name, so both kinds of removal
        // are tried on each; the one that does not fit does nothing.
        QDir(consentPath()).removeRecursively();
        QFile::remove(consentPath());
        QDir(aside).removeRecursively();
        QFile::remove(aside);
        c.make(consentPath());
        const QFileInfo damaged(consentPath());
        // Taken before the store opens, because afterwards the path names the new file. A folder
        // or a pipe gets -1, which skips the size comparison at the end.
        const qint64 damagedSize = damaged.isFile() ? damaged.size() : -1;

        auto store = makeStore(promptingOptions(true, false));
        const auto answered = orvo::test::waitForOutcome(store->requestAccess(EntityType::event));
        ASSERT_FALSE(answered.error) << "the answer was lost";
        EXPECT_EQ(answered.value, AuthorizationStatus::fullAccess);
        EXPECT_EQ(makeStore()->authorizationStatus(EntityType::event),
                  AuthorizationStatus::fullAccess)
            << "the answer lasts to the next start";
        // The new answers go into a regular file even where a folder or a pipe stood before.
        EXPECT_TRUE(QFileInfo(consentPath()).isFile());
        EXPECT_EQ(modeOf(consentPath()), 0600u);
        const QFileInfo kept(aside);
        EXPECT_TRUE(kept.exists()) << "the old file stays beside the new one";
        EXPECT_EQ(kept.isDir(), c.keptAsFolder);
        if (damagedSize >= 0) {
            // An equal size shows that the old file was moved whole and not cut short or written
            // anew.
            EXPECT_EQ(kept.size(), damagedSize);
        }
    }
}

} // namespace

TEST_F(CalendarStoreAccess, AllowAndRevokeFromTheSettingsAreKeptAndAnnounced) {
    // The prompt would refuse both kinds, so full access below can come only from setAccess.
    auto store = makeStore(promptingOptions(false, false));
    int notices = 0;
    QObject::connect(store.get(), &CalendarStore::changed, [&notices] { ++notices; });

    store->setAccess(EntityType::event, true);
    EXPECT_EQ(store->authorizationStatus(EntityType::event), AuthorizationStatus::fullAccess);
    // A decision about events leaves reminders undecided.
    EXPECT_EQ(store->authorizationStatus(EntityType::reminder), AuthorizationStatus::notDetermined);
    EXPECT_EQ(store->events(utc(2026, 1, 1), utc(2027, 1, 1)).size(), 1u);
    // The new access applies as soon as setAccess returns, as the lines above show; the notice is
    // waited for, so it may come later through the event loop.
    EXPECT_TRUE(runUntil([&] { return notices == 1; }));

    store->setAccess(EntityType::event, false);
    EXPECT_EQ(store->authorizationStatus(EntityType::event), AuthorizationStatus::denied);
    EXPECT_TRUE(store->events(utc(2026, 1, 1), utc(2027, 1, 1)).empty());
    // The count goes from 1 to 2, so revoking is announced just as allowing was.
    EXPECT_TRUE(runUntil([&] { return notices == 2; }));
    // No prompt: the decision was the user's own.
    EXPECT_EQ(prompts, 0);
    EXPECT_EQ(makeStore()->authorizationStatus(EntityType::event), AuthorizationStatus::denied);
}
