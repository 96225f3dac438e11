/*
 * Gives tests an event editor's view model whose surroundings they control. EditorFixture owns the
 * fakes and passes them on in dependencies(); they are shared, so a test can change a fake's
 * answers or read its records after the model exists. make() builds the model and runs the
 * scheduler, so a different title reader has to be set before that call. The fakes answer without
 * waiting, except GatedTitleReader, which holds title reads back until the test opens them.
 */
#pragma once

#include "tests/RoridoDizi/FixedDateProvider.h"
#include "tests/fakes/FakeCalendarService.h"
#include "tests/platform/foundation/CalendarTestSupport.h"

#include "Tivani/People/AttendeeDirectory.h"
#include "Tivani/EventEditor/EventEditorViewModel.h"
#include "Tivani/EventEditor/InvitationComposer.h"
#include "Tivani/Settings/EventEditorSettings.h"

#include "RoridoDizi/Meetings/ExternalLinkOpening.h"
#include "platform/async/Cancelled.h"
#include "platform/async/Wakeup.h"
#include "platform/rx/Just.h"
#include "platform/rx/TestScheduler.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"

#include <memory>
#include <optional>
#include <vector>

namespace orvo::test {

class FakeEditorSettings final : public app::EventEditorSettings {
public:
    // Read when the observable is requested. just() then emits that single value, so a later
    // change does not reach a subscriber that already has its observable.
    bool enabled = true;
    core::EventTitleParserLanguage language = core::EventTitleParserLanguage::english;

    platform::rx::Observable<bool> naturalLanguageEventInputEnabled() const override {
        return platform::rx::just(enabled);
    }
    platform::rx::Observable<core::EventTitleParserLanguage>
    naturalLanguageEventInputLanguage() const override {
        return platform::rx::just(language);
    }
};

// Answers at once: the organizer question with `organizerAnswer` (or cancelled, as the
// system's termination cancels it, with `cancelsQuestion`), the mail with `composeResult`;
// records what it was given.
class FakeInvitationComposer final : public app::InvitationComposer {
public:
    std::optional<QString> organizerAnswer;
    bool cancelsQuestion = false;
    bool composeResult = true;
    int questions = 0;
    std::vector<app::InviteMail> composed;
    std::vector<QString> notSentNotices;

    QCoro::Task<std::optional<QString>> askOrganizerEmail() override {
        // Counted before the possible throw, so a cancelled question counts too. Inside a
        // coroutine the exception is kept in the task and surfaces where the caller awaits it, not
        // at the call.
        ++questions;
        if (cancelsQuestion)
            throw platform::Cancelled();
        co_return organizerAnswer;
    }
    QCoro::Task<bool> compose(app::InviteMail mail) override {
        // Recorded whatever composeResult says, so a mail that was not sent can still be
        // inspected.
        composed.push_back(std::move(mail));
        co_return composeResult;
    }
    // Keeps the notice and drops the mail, so tests can check the wording but not which mail it
    // was about.
    void reportNotSent(QString notice, app::InviteMail) override {
        notSentNotices.push_back(std::move(notice));
    }
};

class FakeLinkOpener final : public core::ExternalLinkOpening {
public:
    bool accepts = true;
    std::vector<QUrl> opened;
    bool openUrl(const QUrl& url) override {
        // Recorded before answering, so links that are refused appear here as well.
        opened.push_back(url);
        return accepts;
    }
};

class FakeAttendeeDirectory final : public app::AttendeeDirectory {
public:
    std::vector<core::MeetingAttendee> people;
    QStringList queries;
    platform::rx::Single<std::vector<core::MeetingAttendee>> search(const QString& query,
                                                                   bool) override {
        // The query is noted but does not filter: the answer is the whole of people, and the flag
        // is ignored.
        queries.append(query);
        return platform::rx::Single<std::vector<core::MeetingAttendee>>::just(people);
    }
};

// Title reads that wait until the test lets each one finish, in any order.
class GatedTitleReader {
public:
    // One waiting read. The title tells the test which request it belongs to, and open is the
    // handle that wakes it.
    struct Gate {
        QString title;
        platform::Wakeup::Remote open;
    };
    // Shared with the readers handed out, so the list stays valid for them even if this object
    // goes away first, and the test sees the gates they add.
    std::shared_ptr<std::vector<Gate>> gates = std::make_shared<std::vector<Gate>>();

    app::TitleReader reader() const {
        // The captured list lives in the lambda, not in the coroutine's frame, so it is used
        // before the first suspension. After the wait the code touches just request and wakeup,
        // which the frame owns.
        return [gates = gates](app::TitleReadingRequest request) -> QCoro::Task<app::TitleReading> {
            platform::Wakeup wakeup;
            gates->push_back({request.title, wakeup.remote()});
            // The title is parsed after the gate opens, so with reads "a" and "b" waiting the test
            // can open the second first and deliver the results out of order.
            co_await wakeup.wait();
            co_return app::readTitle(request);
        };
    }
};

inline app::TitleReader immediateTitleReader() {
    return [](app::TitleReadingRequest request) -> QCoro::Task<app::TitleReading> {
        co_return app::readTitle(request);
    };
}

inline core::CalendarModel editorCalendarModel(const QString& id, const QString& title,
                                               const QString& account = QStringLiteral("Local"),
                                               std::optional<QString> email = std::nullopt) {
    core::CalendarModel calendar;
    calendar.id = id;
    calendar.title = title;
    calendar.account.title = account;
    calendar.account.email = std::move(email);
    // Makes the calendar writable; a test that needs a read-only one has to clear this afterwards.
    calendar.allowsContentModifications = true;
    return calendar;
}

// One editor over fakes: the calendar service, a clock standing at `now`, the test
// scheduler, in-memory preferences, and title reads that finish at once unless a test gates
// them.
struct EditorFixture {
    // The default clock reads 14:20 on 15 December 2026 in the given calendar's own zone, so the
    // same wall time is a different instant for Prague and São Paulo.
    explicit EditorFixture(platform::Calendar calendar = gregorian("Europe/Prague"),
                           std::optional<platform::Date> at = std::nullopt)
        : dates(std::make_shared<FixedDateProvider>(
              calendar, at.value_or(wallTime(calendar, 2026, 12, 15, 14, 20)))),
          scheduler(std::make_shared<platform::rx::TestScheduler>(dates->now())) {
        service->calendarList = {
            editorCalendarModel(QStringLiteral("home"), QStringLiteral("Personal")),
            editorCalendarModel(QStringLiteral("work"), QStringLiteral("Work")),
            editorCalendarModel(QStringLiteral("ms:team"), QStringLiteral("Team"),
                                QStringLiteral("Contoso"), QStringLiteral("me@contoso.com")),
        };
        service->defaultEventCalendar = service->calendarList[0];
    }

    std::shared_ptr<FakeCalendarService> service = std::make_shared<FakeCalendarService>();
    // Must stay declared before the scheduler: members are initialised in this order, and the
    // scheduler takes its starting time from dates.
    std::shared_ptr<FixedDateProvider> dates;
    std::shared_ptr<platform::rx::TestScheduler> scheduler;
    std::shared_ptr<FakeEditorSettings> settings = std::make_shared<FakeEditorSettings>();
    std::shared_ptr<platform::InMemoryUserDefaults> preferences =
        std::make_shared<platform::InMemoryUserDefaults>();
    std::shared_ptr<FakeInvitationComposer> composer = std::make_shared<FakeInvitationComposer>();
    std::shared_ptr<FakeLinkOpener> opener = std::make_shared<FakeLinkOpener>();
    // Copied into the dependencies when make() runs, so replacing it later does not affect an
    // existing model.
    app::TitleReader reader = immediateTitleReader();
    int closes = 0;

    app::EventEditorViewModel::Dependencies dependencies() {
        app::EventEditorViewModel::Dependencies d;
        d.calendarService = service;
        d.dateProvider = dates;
        d.settings = settings;
        d.scheduler = scheduler;
        d.preferences = preferences;
        d.linkOpener = opener;
        d.invitationComposer = composer;
        d.isTeamsAppInstalled = [] { return false; };
        d.titleReader = reader;
        return d;
    }

    // A model whose calendars have arrived.
    std::unique_ptr<app::EventEditorViewModel>
    make(platform::Date start, std::optional<core::EventModel> editing = std::nullopt,
         bool allowsNaturalLanguage = true) {
        auto model = std::make_unique<app::EventEditorViewModel>(start, std::move(editing),
                                                                 dependencies(),
                                                                 allowsNaturalLanguage);
        // The callback holds a pointer to the fixture, so the fixture has to outlive the model.
        model->setOnCloseConfirmed([this] { ++closes; });
        // Runs the work queued during construction, including the delivery of the calendars. Work
        // that the model schedules later waits until the test runs the scheduler again.
        scheduler->start();
        return model;
    }
};

} // namespace orvo::test
