/*
 * Checks the directories that suggest attendees: one reads contact cards from a folder, one the
 * participants of calendar events, and one joins two such sources. The searches go through
 * answer(), which subscribes and runs the event loop until a list arrives. Card files in a
 * temporary folder, ListDirectory and FakeCalendarService supply the people, and time is a value
 * that the tests move by hand, so expiry and date ranges are checked without waiting. A source
 * that fails is expected to yield an empty list and not an error.
 */
#include "Tivani/People/LocalAttendeeDirectory.h"
#include "Tivani/People/RecentAttendeesDirectory.h"
#include "Tivani/People/SystemContactsDirectory.h"

#include "platform/contacts/ContactsStore.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "tests/RoridoDizi/FixedDateProvider.h"
#include "tests/fakes/FakeCalendarService.h"
#include "tests/support/AsyncTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace orvo::app;
using orvo::core::MeetingAttendee;
namespace rx = orvo::platform::rx;

namespace orvo::test {
namespace {

using People = std::vector<MeetingAttendee>;

MeetingAttendee person(std::optional<QString> name, const QString& email) {
    return {std::move(name), email};
}

// Waits for the one answer of a search; the directories answer on the main thread.
People answer(AttendeeDirectory& directory, const QString& query) {
    // Optional, so that an empty answer can be told from no answer yet.
    std::optional<People> found;
    auto subscription = directory.search(query, false).subscribe([&found](const People& people) {
        found = people;
    });
    // An error from the search leaves found unset, so the wait fails here. The empty list returned
    // afterwards cannot then pass unnoticed in a test that expects nobody.
    EXPECT_TRUE(processEventsUntil([&found] { return found.has_value(); }));
    return found.value_or(People());
}

// A directory that answers at once with a fixed list, or fails.
class ListDirectory final : public AttendeeDirectory {
public:
    // The query is ignored and the whole list comes back, so any filtering seen in a test was done
    // by the directory under test.
    explicit ListDirectory(People people, bool fails = false)
        : people_(std::move(people)), fails_(fails) {}
    rx::Single<People> search(const QString&, bool) override {
        // The failure travels through the Single to the subscriber and is not thrown at the
        // caller.
        if (fails_)
            return rx::Single<People>::error(std::make_exception_ptr(std::runtime_error("no")));
        return rx::Single<People>::just(people_);
    }

private:
    People people_;
    bool fails_;
};

class ContactsDirectoryTest : public ::testing::Test {
protected:
    // QFile closes when it goes out of scope, so the cards are on disk by the time this returns.
    void write(const QString& name, const QByteArray& cards) {
        QFile file(folder.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(cards);
    }

    // The body must end with a line break of its own, since END:VCARD is appended straight after
    // it.
    static QByteArray card(const QByteArray& body) {
        return "BEGIN:VCARD\r\nVERSION:3.0\r\n" + body + "END:VCARD\r\n";
    }

    QTemporaryDir folder;
    platform::Date now = platform::Date::fromSecondsSince1970(1'800'000'000);
    // The clock lambda reads now on each call, so a test passes time by assigning to that member.
    std::shared_ptr<platform::contacts::ContactsStore> store =
        std::make_shared<platform::contacts::ContactsStore>(folder.path(), [this] { return now; });
    SystemContactsDirectory directory{store};
};

TEST_F(ContactsDirectoryTest, EachAddressOfACardIsACandidateUnderItsName) {
    // The first card gives two candidates with the same name, the second address without its
    // surrounding blanks. The company name is used where the card has no FN, and a card with only
    // an address gives a person without a name. The last one matches "rit" by name but is left
    // out, as its EMAIL is not an address.
    write("people.vcf",
          card("FN:Rita Souza\r\nEMAIL:rita@work.example\r\nEMAIL: rita@home.example \r\n") +
              card("ORG:Ritual Ltd\r\nEMAIL:hello@ritual.example\r\n") +
              card("EMAIL:rita.lee@example.com\r\n") +
              card("FN:Rita No Address\r\nEMAIL:rita-at-nowhere\r\n"));

    EXPECT_EQ(answer(directory, QStringLiteral("rit")),
              (People{person(QStringLiteral("Rita Souza"), QStringLiteral("rita@work.example")),
                      person(QStringLiteral("Rita Souza"), QStringLiteral("rita@home.example")),
                      person(QStringLiteral("Ritual Ltd"), QStringLiteral("hello@ritual.example")),
                      person(std::nullopt, QStringLiteral("rita.lee@example.com"))}));
    // A query of blanks suggests nobody; it does not match everyone.
    EXPECT_TRUE(answer(directory, QStringLiteral("  ")).empty());
}

TEST_F(ContactsDirectoryTest, TheFolderIsReadAgainOnlyAfterFiveMinutes) {
    write("a.vcf", card("FN:Ana\r\nEMAIL:ana@example.com\r\n"));
    // This first search loads the folder, so it has to come before the second card is written.
    ASSERT_EQ(answer(directory, QStringLiteral("ana")).size(), 1u);
    write("b.vcf", card("FN:Anabela\r\nEMAIL:anabela@example.com\r\n"));

    // After 299 seconds the earlier list still answers and the new card is not seen; one second
    // more makes 300, and the folder is read again.
    now = now.addingSeconds(299);
    EXPECT_EQ(answer(directory, QStringLiteral("ana")).size(), 1u);
    now = now.addingSeconds(1);
    EXPECT_EQ(answer(directory, QStringLiteral("ana")).size(), 2u);
}

TEST_F(ContactsDirectoryTest, AMissingFolderSuggestsNobody) {
    // The directory shares this store, so the change reaches it although it was built earlier.
    store->setFolder(folder.filePath("missing"));
    EXPECT_TRUE(answer(directory, QStringLiteral("a")).empty());
}

TEST(LocalAttendeeDirectory, AContactWinsOverTheSameRecentParticipantAndAFailureCountsAsNobody) {
    auto contacts = std::make_shared<ListDirectory>(
        People{person(QStringLiteral("Rita Souza"), QStringLiteral("rita@example.com"))});
    auto recent = std::make_shared<ListDirectory>(
        People{person(std::nullopt, QStringLiteral("RITA@example.com")),
               person(QStringLiteral("Rita Lee"), QStringLiteral("lee@example.com"))});
    LocalAttendeeDirectory joined(contacts, recent);
    EXPECT_EQ(answer(joined, QStringLiteral("rita")),
              (People{person(QStringLiteral("Rita Souza"), QStringLiteral("rita@example.com")),
                      person(QStringLiteral("Rita Lee"), QStringLiteral("lee@example.com"))}));

    // The first source fails, yet the people of the second still arrive. The joined directory also
    // applies the query itself: ListDirectory returns both recent people, and only the one
    // matching "lee" is left.
    LocalAttendeeDirectory halfBroken(std::make_shared<ListDirectory>(People(), true), recent);
    EXPECT_EQ(answer(halfBroken, QStringLiteral("lee")),
              People{person(QStringLiteral("Rita Lee"), QStringLiteral("lee@example.com"))});
}

core::Participant participant(const QString& name, std::optional<QString> email,
                              bool isCurrentUser = false) {
    core::Participant value;
    value.name = name;
    value.email = std::move(email);
    value.isCurrentUser = isCurrentUser;
    return value;
}

// Each event gets the same id, so the ranking below shows that meetings are counted without
// relying on distinct ids.
core::EventModel meeting(const QString& calendarId, std::vector<core::Participant> participants) {
    core::EventModel event;
    event.id = QStringLiteral("event");
    event.calendar.id = calendarId;
    event.participants = std::move(participants);
    return event;
}

TEST(RecentAttendeesDirectory, RanksByMeetingsSharedThenByAddress) {
    const auto me = participant(QStringLiteral("Me"), QStringLiteral("me@example.com"), true);
    const auto bia =
        participant(QStringLiteral("bia@example.com"), QStringLiteral("bia@example.com"));
    // The same person as bia once blanks and case are set aside, this time with a proper name. The
    // other entry has its address for a name, so this one supplies both the name and the spelling
    // of the result.
    const auto biaNamed =
        participant(QStringLiteral(" Beatriz "), QStringLiteral("BIA@example.com "));
    const auto caio = participant(QStringLiteral("Caio"), QStringLiteral("caio@example.com"));
    const auto ana = participant(QStringLiteral("Ana"), QStringLiteral("ana@example.com"));
    const auto noAddress = participant(QStringLiteral("Room"), std::nullopt);
    const auto notAnAddress = participant(QStringLiteral("Desk"), QStringLiteral("desk 4"));
    const std::vector<core::EventModel> events = {
        meeting("a", {me, bia, caio, noAddress, notAnAddress}),
        meeting("a", {bia, ana}),
        meeting("a", {biaNamed, caio}),
        meeting("a", {me, bia}),
    };

    // Beatriz is in four meetings, Caio in two and Ana in one, which gives the order. The current
    // user, the participant without an address and "desk 4", which is not an address, are dropped.
    EXPECT_EQ(RecentAttendeesDirectory::attendees(events),
              (People{person(QStringLiteral("Beatriz"), QStringLiteral("BIA@example.com")),
                      person(QStringLiteral("Caio"), QStringLiteral("caio@example.com")),
                      person(QStringLiteral("Ana"), QStringLiteral("ana@example.com"))}));
}

// Both calendars hold a Rita who matches the query, but only local-1 is meant to be searched; the
// "ms:" prefix marks the other.
class RecentDirectoryTest : public ::testing::Test {
protected:
    RecentDirectoryTest() {
        core::CalendarModel local;
        local.id = QStringLiteral("local-1");
        core::CalendarModel microsoft;
        microsoft.id = QStringLiteral("ms:work");
        service->calendarList = {local, microsoft};
        service->entries = {
            meeting("local-1",
                    {participant(QStringLiteral("Rita"), QStringLiteral("rita@example.com"))}),
            meeting("ms:work", {participant(QStringLiteral("Rita Graph"),
                                            QStringLiteral("graph@example.com"))}),
        };
    }

    std::shared_ptr<FakeCalendarService> service = std::make_shared<FakeCalendarService>();
    // A fixed time zone makes the day arithmetic independent of the machine's own zone. The
    // dereference needs the identifier to be known there.
    platform::Calendar calendar = platform::Calendar(
        platform::Calendar::Identifier::gregorian, platform::Locale::current(),
        *platform::TimeZone::fromIdentifier(QStringLiteral("America/Sao_Paulo")));
    std::shared_ptr<FixedDateProvider> clock = std::make_shared<FixedDateProvider>(
        calendar, platform::Date::fromSecondsSince1970(1'800'000'000));
};

TEST_F(RecentDirectoryTest, SearchesTheSystemCalendarsFrom90DaysBackTo30Ahead) {
    RecentAttendeesDirectory directory(service, clock);

    EXPECT_EQ(answer(directory, QStringLiteral("rita")),
              People{person(QStringLiteral("Rita"), QStringLiteral("rita@example.com"))});
    ASSERT_EQ(service->eventsRequests.size(), 1u);
    const auto request = service->eventsRequests.front();
    // The request itself must name only the local calendar; the other is left out before any event
    // is read.
    EXPECT_EQ(request.calendars, QStringList{QStringLiteral("local-1")});
    EXPECT_EQ(request.from,
              *calendar.dateByAdding(platform::CalendarComponent::day, -90, clock->now()));
    EXPECT_EQ(request.to,
              *calendar.dateByAdding(platform::CalendarComponent::day, 30, clock->now()));

    // A later search reads again over the same days, wherever the clock stands.
    clock->setNow(clock->now().addingSeconds(86'400 * 10));
    (void)answer(directory, QStringLiteral("rita"));
    // A second request shows that the events were not kept from the first search. Its start is
    // unchanged although the clock moved ten days, so the range is not worked out anew for each
    // search.
    ASSERT_EQ(service->eventsRequests.size(), 2u);
    EXPECT_EQ(service->eventsRequests[1].from, request.from);
}

// The failed read must arrive as an empty list, because answer() would record a failure for an
// error. Once the fault is cleared the same directory finds the person, so the empty result was
// not remembered.
TEST_F(RecentDirectoryTest, AFailedReadSuggestsNobodyAndTheNextSearchTriesAgain) {
    RecentAttendeesDirectory directory(service, clock);
    service->eventsFailure = std::make_exception_ptr(std::runtime_error("store"));
    EXPECT_TRUE(answer(directory, QStringLiteral("rita")).empty());

    service->eventsFailure = nullptr;
    EXPECT_EQ(answer(directory, QStringLiteral("rita")).size(), 1u);
}

} // namespace
} // namespace orvo::test
