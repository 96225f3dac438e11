/*
 * Drives the calendar list model over a fake calendar service and in-memory preferences. Toggles
 * go in as stream values and must show up in the stored id lists. Those lists and the service's
 * calendars come back out as streams, which a recorder collects. The model prunes stored ids while
 * it is being built, so a test has to seed the store and the service before it first asks for the
 * model. Later changes on the service side take effect once a data change is announced.
 */
#include "Tivani/Settings/CalendarListViewModel.h"

#include "Tivani/Preferences/LocalStorageProvider.h"
#include "tests/fakes/FakeCalendarService.h"
#include "tests/fakes/FakeWorkspace.h"

#include "platform/userdefaults/InMemoryUserDefaults.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>
#include <stdexcept>

namespace orvo::app {
namespace {

namespace rx = platform::rx;

core::CalendarModel calendar(const QString& id) {
    core::CalendarModel model;
    model.id = id;
    model.title = id;
    model.account = {QStringLiteral("Home"), std::nullopt};
    return model;
}

// Counts the writes that reach the store, to see which keys a step rewrote.
class CountingDefaults final : public platform::InMemoryUserDefaults {
public:
    // The count goes up even when the value equals the stored one. A key that was never written
    // has no entry, so an empty map means no write at all.
    void set(const QVariant& value, const QString& key) override {
        ++writes[key];
        InMemoryUserDefaults::set(value, key);
    }
    QMap<QString, int> writes;
};

class CalendarListViewModelTest : public testing::Test {
protected:
    CalendarListViewModelTest() {
        // The "ms:" prefix matters to pruning: ids that carry it are spared while the service
        // reports its list as unavailable.
        service.calendarList = {calendar("a"), calendar("b"), calendar("ms:c")};
    }

    // Built on the first call and not in the fixture's constructor, so that a test can fill the
    // store and the service before pruning runs. Later calls return the same model.
    CalendarListViewModel& model() {
        if (!model_)
            model_ = std::make_unique<CalendarListViewModel>(service, workspace, store);
        return *model_;
    }

    // Members are destroyed in reverse order, so the subscription goes before the vector its
    // callback appends to.
    template <typename T> struct Recorder {
        std::vector<T> values;
        rx::Disposable subscription;
    };
    template <typename T> std::unique_ptr<Recorder<T>> record(rx::Observable<T> stream) {
        auto recorder = std::make_unique<Recorder<T>>();
        // The callback keeps a pointer to the vector. The recorder lives on the heap, so that
        // address stays valid when the unique_ptr is returned. A value sent during the
        // subscription itself is recorded too.
        recorder->subscription =
            stream.subscribe([values = &recorder->values](const T& v) { values->push_back(v); });
        return recorder;
    }

    // Shared with the store, so a test can read the write counts while the store writes through
    // the same object.
    std::shared_ptr<CountingDefaults> defaults = std::make_shared<CountingDefaults>();
    LocalStorageProvider store{defaults};
    test::FakeCalendarService service;
    test::FakeWorkspace workspace;
    // Declared last and so destroyed first, while the service, workspace and store handed to it
    // still exist.
    std::unique_ptr<CalendarListViewModel> model_;
};

TEST_F(CalendarListViewModelTest, TogglesFlipTheStoredListsAndTheOutputsFollow) {
    auto enabled = record(model().enabledCalendars());
    auto nextEvent = record(model().nextEventCalendars());

    // The results are read right after onNext, with no event loop in between, so the write and the
    // outputs must follow synchronously.
    model().toggleCalendar().onNext("a");
    EXPECT_EQ(store.disabledCalendars.value(), QStringList{"a"});
    EXPECT_EQ(enabled->values.back(), (QStringList{"b", "ms:c"}));
    // Disabled is not silenced: the next event still lists it.
    EXPECT_EQ(nextEvent->values.back(), (QStringList{"a", "b", "ms:c"}));

    model().toggleNextEvent().onNext("b");
    EXPECT_EQ(nextEvent->values.back(), (QStringList{"a", "ms:c"}));

    model().toggleCalendar().onNext("a");
    EXPECT_TRUE(store.disabledCalendars.value().isEmpty());
    EXPECT_EQ(enabled->values.back(), (QStringList{"a", "b", "ms:c"}));
}

TEST_F(CalendarListViewModelTest, AToggleRemovesEveryEntryOfTheId) {
    store.disabledCalendars.set({"a", "b", "a"});
    // One toggle has to enable the calendar. Were only the first "a" removed, {"b", "a"} would
    // remain and the calendar would stay disabled.
    model().toggleCalendar().onNext("a");
    EXPECT_EQ(store.disabledCalendars.value(), QStringList{"b"});
}

TEST_F(CalendarListViewModelTest, PruningRemovesGoneCalendarsFromEveryPerCalendarPreference) {
    store.disabledCalendars.set({"gone", "a"});
    store.silencedCalendars.set({"b", "gone"});
    store.holidayCalendars.set({"gone"});
    store.hiddenEventStatusItemTitleCalendars.set({"gone", "ms:c"});
    store.defaultBrowserPerCalendar.set({{"gone", "firefox.desktop"}, {"a", "x.desktop"}});

    // Building the model is the whole step under test. "gone" is not among a, b and ms:c, so it
    // leaves each list, and the browser map loses the entry with that key.
    model();
    EXPECT_EQ(store.disabledCalendars.value(), QStringList{"a"});
    EXPECT_EQ(store.silencedCalendars.value(), QStringList{"b"});
    EXPECT_TRUE(store.holidayCalendars.value().isEmpty());
    EXPECT_EQ(store.hiddenEventStatusItemTitleCalendars.value(), QStringList{"ms:c"});
    EXPECT_EQ(store.defaultBrowserPerCalendar.value().keys(), QStringList{"a"});
}

TEST_F(CalendarListViewModelTest, PruningKeepsTheCalendarsOfASourceThatDidNotAnswer) {
    store.disabledCalendars.set({"ms:unknown", "gone"});
    // Neither stored id is in the list the service returns. "ms:unknown" stays because its source
    // may simply not have answered, while "gone" lacks the prefix and is still removed.
    service.calendarListUnavailable = true;
    service.calendarList = {calendar("a")};
    model();
    EXPECT_EQ(store.disabledCalendars.value(), QStringList{"ms:unknown"});
}

TEST_F(CalendarListViewModelTest, NoCalendarsPruneNothing) {
    store.disabledCalendars.set({"a"});
    service.calendarList = {};
    auto enabled = record(model().enabledCalendars());
    // Treating an empty list as "all calendars are gone" would wipe the user's choices. The output
    // still reports that nothing is enabled.
    EXPECT_EQ(store.disabledCalendars.value(), QStringList{"a"});
    ASSERT_FALSE(enabled->values.empty());
    EXPECT_TRUE(enabled->values.back().isEmpty());
}

TEST_F(CalendarListViewModelTest, ChangesThatPruneNothingWriteNothingAndEqualListsComeOnce) {
    store.disabledCalendars.set({"a"});
    // The seeding above counted as a write. The counts are cleared before the model is built, so
    // its construction is checked along with the two announcements.
    defaults->writes.clear();
    auto calendars = record(model().calendars());
    service.announceDataChange();
    service.announceDataChange();
    EXPECT_TRUE(defaults->writes.isEmpty()) << defaults->writes.keys().join(',').toStdString();
    // The single value is the one received on subscribing. The announcements bring an equal list
    // and add nothing.
    EXPECT_EQ(calendars->values.size(), 1u);
}

TEST_F(CalendarListViewModelTest, AFailedRequestKeepsTheLastListAndTheNextChangeRecovers) {
    auto calendars = record(model().calendars());
    auto enabled = record(model().enabledCalendars());
    // An error passed down the stream would end it. The failed request must therefore be dropped
    // before it reaches the outputs, or the recovery below could not happen.
    service.calendarsFailure = std::make_exception_ptr(std::runtime_error("store failed"));
    service.announceDataChange();
    EXPECT_EQ(calendars->values.size(), 1u);
    EXPECT_EQ(enabled->values.back(), (QStringList{"a", "b", "ms:c"}));

    service.calendarsFailure = nullptr;
    service.calendarList = {calendar("a")};
    service.announceDataChange();
    ASSERT_EQ(calendars->values.size(), 2u);
    EXPECT_EQ(enabled->values.back(), QStringList{"a"});
    // Still subscribed: a toggle reaches the list.
    model().toggleCalendar().onNext("a");
    // Only "a" is left in the list, so disabling it leaves no enabled calendar.
    EXPECT_TRUE(enabled->values.back().isEmpty());
}

} // namespace
} // namespace orvo::app
