/*
 * Creates a local account through the store and checks what the store then reads back, what is
 * written below the root folder and whether a change is announced. The fixture supplies the root,
 * the store and the access grant. Access has to be granted before createLocalAccount, which
 * otherwise throws and leaves the root empty. The id it returns is also the name of the account's
 * folder, so the tests build paths from it.
 */
#include "platform/calendarstore/LocalAccountFolder.h"

#include "platform/calendarstore/CalendarStoreError.h"
#include "tests/platform/calendarstore/StoreFixture.h"

using namespace orvo::platform::calendarstore;

namespace orvo::test {
namespace {

class LocalAccountFolderTest : public StoreFixture {
protected:
    static NewLocalAccount account() {
        NewLocalAccount value;
        value.title = QStringLiteral("On this computer");
        value.calendarTitle = QStringLiteral("Calendar");
        value.remindersTitle = QStringLiteral("Reminders");
        return value;
    }
};

TEST_F(LocalAccountFolderTest, TheStoreReadsTheNewCalendarAndListAtOnce) {
    grantAccess();
    auto store = makeStore();
    // Empty beforehand, so the calendar found below can only come from the call.
    ASSERT_TRUE(store->calendars(EntityType::event).empty());

    const QString id = store->createLocalAccount(account());

    EXPECT_EQ(id, QStringLiteral("local"));
    const auto events = store->calendars(EntityType::event);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events.front().title, QStringLiteral("Calendar"));
    EXPECT_TRUE(events.front().allowsContentModifications);
    const auto reminders = store->calendars(EntityType::reminder);
    ASSERT_EQ(reminders.size(), 1u);
    EXPECT_EQ(reminders.front().title, QStringLiteral("Reminders"));
    ASSERT_TRUE(store->defaultCalendar(EntityType::event).has_value());
    ASSERT_EQ(store->accounts().size(), 1u);
    EXPECT_EQ(store->accounts().front().title, QStringLiteral("On this computer"));
}

TEST_F(LocalAccountFolderTest, FoldersAreTheUsersAloneAndNoTemporaryFolderIsLeft) {
    grantAccess();
    auto store = makeStore();
    store->createLocalAccount(account());

    EXPECT_EQ(modeOf(root() + QStringLiteral("/local")), 0700u);
    EXPECT_EQ(modeOf(root() + QStringLiteral("/local/calendar")), 0700u);
    EXPECT_EQ(modeOf(root() + QStringLiteral("/local/calendar/displayname")), 0600u);
    // QDir::Hidden is needed because entryList otherwise leaves out names that begin with a dot,
    // and a leftover folder of that kind would go unnoticed.
    const QStringList hidden =
        QDir(root()).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_EQ(hidden, QStringList{QStringLiteral("local")});
}

TEST_F(LocalAccountFolderTest, AnExistingAccountOfThatNameIsNeverTouched) {
    grantAccess();
    makeAccount(QStringLiteral("local"), {{QStringLiteral("displayname"), "Mine"}});
    auto store = makeStore();

    const QString id = store->createLocalAccount(account());

    // "local" is taken, so the new account gets the next name with a number, and the old
    // displayname keeps its content.
    EXPECT_EQ(id, QStringLiteral("local-2"));
    EXPECT_EQ(readFile(root() + QStringLiteral("/local/displayname")), QByteArray("Mine"));
    EXPECT_TRUE(QFileInfo(root() + QStringLiteral("/local-2/reminders/components")).isFile());
}

TEST_F(LocalAccountFolderTest, WithoutAccessToEventsNothingIsWritten) {
    auto store = makeStore();
    EXPECT_THROW(store->createLocalAccount(account()), CalendarStoreError);
    EXPECT_TRUE(
        QDir(root()).entryList(QDir::Hidden | QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

TEST_F(LocalAccountFolderTest, TheChangeIsAnnounced) {
    grantAccess();
    auto store = makeStore();
    int notices = 0;
    QObject::connect(store.get(), &CalendarStore::changed, [&notices] { ++notices; });
    store->createLocalAccount(account());
    // The notice may arrive after the call has returned, so the test waits for it. More than one
    // notice is accepted.
    EXPECT_TRUE(runUntil([&] { return notices > 0; }));
}

} // namespace
} // namespace orvo::test
