/*
 * Provides the fakes an event menu acts through, so a test can script the surroundings and read
 * back what the menu did. services() bundles pointers to the fixture's own members, so alerts,
 * deletion questions, status changes and opened events land in lists the test can inspect. A test
 * sets the scripted values first, then triggers a menu item, then checks those lists.
 */
#pragma once

#include "Tivani/EventDetails/ContextMenuAlert.h"
#include "Tivani/EventDetails/EventActionServices.h"
#include "Tivani/EventDetails/EventDeletionConfirmation.h"
#include "tests/RoridoDizi/FixedDateProvider.h"
#include "tests/Tivani/EventDetails/LinkWorkspace.h"
#include "tests/fakes/FakeCalendarService.h"

#include <memory>
#include <optional>
#include <vector>

namespace orvo::test {

// Answers every deletion question with a scripted choice and records what was asked.
class ScriptedDeletionConfirmation : public app::EventDeletionConfirming {
public:
    // None plays a user who cancels. The value is read when the question arrives, so it may still
    // be set after services() was called.
    std::optional<core::EventDeletionScope> choice;
    std::vector<bool> askedRecurring;

    void
    confirmDeletion(bool isRecurring,
                    std::function<void(std::optional<core::EventDeletionScope>)> answer) override {
        // The question goes on record before the answer runs, and the answer runs inside this
        // call, so no event loop is needed.
        askedRecurring.push_back(isRecurring);
        answer(choice);
    }
};

// Records the failure texts a menu would show.
class RecordingAlert : public app::ContextMenuAlerting {
public:
    std::vector<app::ContextMenuFailureText> shown;
    void showFailure(std::exception_ptr error) override {
        shown.push_back(app::ContextMenuFailureText::of(error));
    }
};

// An event at 10:00–11:00 on 2026-03-02 (UTC), and the services a menu acts through, with the
// clock at 10:30.
struct EventMenuFixture {
    static constexpr double start = 1'772'445'600; // 2026-03-02 10:00 UTC

    // 1800 seconds after the start puts the clock halfway through the hour-long event, so the
    // event counts as running.
    std::shared_ptr<FixedDateProvider> dates = std::make_shared<FixedDateProvider>(
        platform::Calendar(), platform::Date::fromSecondsSince1970(start + 1800));
    FakeCalendarService calendarService;
    LinkWorkspace workspace;
    std::shared_ptr<RecordingAlert> alert = std::make_shared<RecordingAlert>();
    std::shared_ptr<ScriptedDeletionConfirmation> confirmation =
        std::make_shared<ScriptedDeletionConfirmation>();
    std::vector<core::EventModel> openedEvents;

    // The result holds raw pointers to calendarService and workspace and a callback that captures
    // this, so the fixture must outlive any menu built from it and stay where it is in memory.
    // Repeated calls share the same recorders.
    app::EventActionServices services() {
        app::EventActionServices result;
        result.dateProvider = dates;
        result.calendarService = &calendarService;
        result.workspace = &workspace;
        result.openEvent = [this](const core::EventModel& event) { openedEvents.push_back(event); };
        result.alert = alert;
        result.deletionConfirmation = confirmation;
        return result;
    }

    // Recurrence is not set here; a test that needs a repeating event sets hasRecurrenceRules on
    // the returned copy.
    static core::EventModel event(core::EventType type, bool writable = true,
                                  std::optional<QString> notes = std::nullopt) {
        core::EventModel model;
        model.id = QStringLiteral("event-1");
        model.title = QStringLiteral("Planning");
        model.start = platform::Date::fromSecondsSince1970(start);
        model.end = platform::Date::fromSecondsSince1970(start + 3600);
        model.type = type;
        model.notes = std::move(notes);
        model.calendar.id = QStringLiteral("cal-1");
        model.calendar.title = QStringLiteral("Work");
        model.calendar.allowsContentModifications = writable;
        return model;
    }
};

} // namespace orvo::test
