#pragma once

#include "RoridoDizi/EventKit/EventKitSource.h"
#include "RoridoDizi/EventKit/LocalStorePrivateExtras.h"
#include "tests/RoridoDizi/CoreTestSupport.h"
#include "tests/RoridoDizi/FixedDateProvider.h"
#include "tests/platform/calendarstore/StoreFixture.h"
#include "tests/support/AsyncTestSupport.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>
#include <type_traits>

namespace orvo::test {

// The local source over a calendar store on a temporary folder, in Prague, on 15 January
// 2026. One account "personal" (the user is me@example.com) with an event calendar "home"
// and a reminder list "tasks".
class LocalSourceFixture : public StoreFixture {
protected:
    LocalSourceFixture() {
        grantAccess();
        makeAccount(QStringLiteral("personal"), {{QStringLiteral("email"), "me@example.com\n"}});
        homePath = makeCalendar(QStringLiteral("personal"), QStringLiteral("home"),
                                {{QStringLiteral("displayname"), "Home"},
                                 {QStringLiteral("color"), "#ff8800"},
                                 {QStringLiteral("components"), "VEVENT"},
                                 {QStringLiteral("availability"), "busy free tentative"}});
        tasksPath = makeCalendar(
            QStringLiteral("personal"), QStringLiteral("tasks"),
            {{QStringLiteral("displayname"), "Tasks"}, {QStringLiteral("components"), "VTODO"}});
    }

    platform::Calendar prague() const { return gregorian("Europe/Prague"); }
    platform::Date at(int year, int month, int day, int hour = 0, int minute = 0,
                      int second = 0) const {
        return wallTime(prague(), year, month, day, hour, minute, second);
    }

    // The store and the source, made at first use so that a test can lay out files first.
    core::EventKitSource& source() { return *sharedSource(); }
    const std::shared_ptr<core::EventKitSource>& sharedSource() {
        if (!source_)
            source_ = makeSource(std::make_shared<core::LocalStorePrivateExtras>(store()));
        return source_;
    }
    std::shared_ptr<core::EventKitSource>
    makeSource(std::shared_ptr<const core::EventKitPrivateExtras> extras,
               core::EventKitSource::AuthorizationStatusFunction status = {}) {
        return std::make_shared<core::EventKitSource>(store(), std::move(extras), dates,
                                                      QStringLiteral("Others"), std::move(status));
    }
    std::shared_ptr<platform::calendarstore::CalendarStore> store() {
        if (!store_) {
            auto given = options();
            if (changeDebounce)
                given.changeDebounce = *changeDebounce;
            store_ = std::shared_ptr<platform::calendarstore::CalendarStore>(
                makeStore(std::move(given)));
        }
        return store_;
    }

    // An .ics file in a calendar folder; the store is told by its watcher or at its next scan.
    void writeItem(const QString& calendarPath, const QString& name, const char* components) {
        writeFile(calendarPath + u'/' + name, calendarText(components));
    }

    template <typename T> static T await(QCoro::Task<T> task) {
        auto outcome = waitForOutcome(std::move(task));
        if (outcome.error)
            std::rethrow_exception(outcome.error);
        if constexpr (!std::is_void_v<T>)
            return std::move(*outcome.value);
    }

    std::vector<core::EventModel> eventsBetween(
        platform::Date from, platform::Date to,
        QStringList ids = {QStringLiteral("personal/home"), QStringLiteral("personal/tasks")}) {
        return await(source().events(from, to, ids));
    }

    template <typename T> static std::exception_ptr failure(QCoro::Task<T> task) {
        return waitForOutcome(std::move(task)).error;
    }

    // A test that counts the source's own signals keeps the store's notices away.
    std::optional<std::chrono::milliseconds> changeDebounce;
    std::shared_ptr<FixedDateProvider> dates = std::make_shared<FixedDateProvider>(
        gregorian("Europe/Prague").withFirstWeekday(2), utc(2026, 1, 15, 12));
    QString homePath;
    QString tasksPath;

private:
    std::shared_ptr<platform::calendarstore::CalendarStore> store_;
    std::shared_ptr<core::EventKitSource> source_;
};

} // namespace orvo::test
