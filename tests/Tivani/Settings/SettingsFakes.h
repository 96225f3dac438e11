/*
 * Replaces what the settings model asks of the system with objects a test controls: the login item
 * switches, the calendar and clock, and the installed applications. Each fake keeps its state in
 * memory and, where the interface has a stream, reports changes through it synchronously. The
 * helpers at the end give a calendar and a moment that do not depend on the machine.
 */
#pragma once

#include "Tivani/Dates/ObservableDateProviding.h"
#include "Tivani/Services/AutoLaunching.h"
#include "tests/fakes/FakeWorkspace.h"

#include "platform/foundation/Calendar.h"
#include "platform/rx/BehaviorRelay.h"
#include "platform/rx/PublishSubject.h"

#include <optional>

namespace orvo::test {

// Two switches that do what they are told, counting how often the system was asked.
class FakeAutoLauncher : public app::AutoLaunching {
public:
    bool isLoginItemEnabled() override { return loginItem.value(); }
    void setLoginItemEnabled(bool enabled) override { loginItem.accept(enabled); }
    bool isLaunchAgentEnabled() override { return launchAgent.value(); }
    void setLaunchAgentEnabled(bool enabled) override { launchAgent.accept(enabled); }
    void syncStatus() override { ++syncs; }
    platform::rx::Observable<bool> loginItemEnabledChanges() const override {
        return loginItem.asObservable();
    }
    platform::rx::Observable<bool> launchAgentEnabledChanges() const override {
        return launchAgent.asObservable();
    }

    // Getter, setter and stream all use the same relay, so they cannot disagree, and a new
    // subscriber gets the current state first. Being public, it also lets a test change a switch
    // without going through the setter.
    platform::rx::BehaviorRelay<bool> loginItem{false};
    platform::rx::BehaviorRelay<bool> launchAgent{false};
    int syncs = 0;
};

// A calendar and a moment that stand still until the test changes the calendar.
class FixedObservableDateProvider : public app::ObservableDateProviding {
public:
    FixedObservableDateProvider(platform::Calendar calendar, platform::Date now)
        : calendar_(std::move(calendar)), now_(now) {}
    platform::Calendar calendar() const override { return calendar_; }
    platform::Date now() const override { return now_; }
    // Carries only later changes. A subscriber that needs the present calendar has to call
    // calendar() as well.
    platform::rx::Observable<platform::Calendar> calendarUpdated() const override {
        return updates_.asObservable();
    }
    void change(platform::Calendar calendar) {
        // Stored before it is announced, so a subscriber that calls calendar() during the update
        // already sees the new one.
        calendar_ = std::move(calendar);
        updates_.onNext(calendar_);
    }

private:
    platform::Calendar calendar_;
    platform::Date now_;
    platform::rx::PublishSubject<platform::Calendar> updates_;
};

// A workspace where a handler of "cron:" links may be installed.
class CalendarAppWorkspace : public FakeWorkspace {
public:
    // Empty means that no application handles such links, which is the initial state.
    std::optional<QString> cronHandler;
    std::optional<QString> applicationFor(const QUrl& url) const override {
        return url.scheme() == QLatin1String("cron") ? cronHandler : std::nullopt;
    }
};

// The time zone is always UTC, so days do not shift with the machine's zone. The first weekday is
// applied last and overrides what the locale would give.
inline platform::Calendar calendarIn(const char* locale, int firstWeekday = 1) {
    return platform::Calendar(platform::Calendar::Identifier::gregorian,
                              platform::Locale(QString::fromLatin1(locale)),
                              platform::TimeZone::utc())
        .withFirstWeekday(firstWeekday);
}

// Thursday 15 January 2026, 12:00 UTC.
inline const platform::Date fixedNow = platform::Date::fromSecondsSince1970(1'768'478'400);

} // namespace orvo::test
