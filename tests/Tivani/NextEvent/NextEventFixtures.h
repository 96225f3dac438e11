/*
 * Supplies events placed in minutes from a fixed noon, plus a fake screen and sound player, for
 * the next-event tests. A reminder is built from a meeting and then changed where it differs, so
 * both share ids, titles and colour. The screen fake lets a test push new states through its
 * subjects.
 */
#pragma once

#include "Tivani/Services/ScreenProviding.h"

#include "RoridoDizi/Events/EventModel.h"
#include "platform/foundation/Date.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/sounds/SoundProviding.h"

#include <QString>

#include <vector>

namespace orvo::test {

// Thursday 15 January 2026, 12:00 UTC.
inline const platform::Date noon = platform::Date::fromSecondsSince1970(1'768'478'400);

// Takes negative and fractional minutes: 2.1 gives 126 seconds after noon.
inline platform::Date minutesFromNoon(double minutes) {
    return noon.addingSeconds(minutes * 60);
}

inline core::EventModel meeting(const QString& id, double startMinutes, double endMinutes,
                                core::EventStatus status = core::EventStatus::accepted) {
    core::EventModel event;
    event.id = id;
    // Differs from the id on purpose: skipped occurrences are matched by this value, and a mix-up
    // of the two would show.
    event.externalId = QStringLiteral("ext-") + id;
    event.title = QStringLiteral("Meeting ") + id;
    event.start = minutesFromNoon(startMinutes);
    event.end = minutesFromNoon(endMinutes);
    event.type = core::EventType::event(status);
    event.calendar.id = QStringLiteral("work");
    event.calendar.colorValue = core::CalendarColor::srgb(0.2, 0.4, 0.8, 1);
    return event;
}

inline core::EventModel reminder(const QString& id, double dueMinutes, bool completed = false) {
    // Start and end are both the due time, so a reminder has no length. The external id and title
    // keep the form that meeting() gives them.
    core::EventModel event = meeting(id, dueMinutes, dueMinutes);
    event.type = core::EventType::reminder(completed);
    event.calendar.id = QStringLiteral("tasks");
    return event;
}

// A screen that is locked or not and has a notch or not, as the test says.
class FakeScreen final : public app::ScreenProviding {
public:
    // A behavior subject gives each new subscriber its current value, so a model learns at once
    // that the screen is unlocked; a test can set true before it builds the model.
    platform::rx::BehaviorSubject<bool> locked{false};
    platform::rx::BehaviorSubject<app::Screen> screen{app::Screen{}};

    platform::rx::Observable<bool> isLockedObservable() const override {
        return locked.asObservable();
    }
    platform::rx::Observable<app::Screen> screenObservable() const override {
        return screen.asObservable();
    }
};

// Remembers every sound it is asked to play.
class FakeSoundPlayer final : public platform::SoundProviding {
public:
    // Kept in the order of the calls; tests read its size as the number of chimes.
    std::vector<platform::SystemSound> played;
    void play(platform::SystemSound sound) override { played.push_back(sound); }
};

} // namespace orvo::test
