/*
 * Lets a test hold asynchronous account work at a chosen point and decide how it ends. Sign-in and
 * the calendar list each wait on a FakeGate: the test starts the work, looks at the state in
 * between, opens the gate and runs the event loop. Results and failures are public members set by
 * the test; signIn reads them after its gate, graphCalendars before. The account sits in a relay,
 * so signing in, signing out and a test that sets it directly all reach observers the same way.
 */
#pragma once

// Stand-ins for what the accounts page's model works over: a sign-in whose browser answers
// when the test opens it, a calendar list held or failing on demand, a store that records
// drafts, and Microsoft settings in a map.
#include "Tivani/Settings/AccountCalendarSource.h"
#include "Tivani/Settings/AccountSignIn.h"
#include "Tivani/Settings/TestMeetingCreating.h"
#include "tests/fakes/FakeGate.h"

#include "RoridoDizi/Microsoft/Auth/MicrosoftAuthError.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftSettings.h"
#include "platform/rx/BehaviorRelay.h"

#include <exception>
#include <map>
#include <memory>

namespace orvo::test {

using core::GraphCalendar;
using core::MicrosoftAccount;
using core::MicrosoftAuthError;

// The account that a successful ScriptedSignIn ends with.
inline const MicrosoftAccount ana{QStringLiteral("Ana"), QStringLiteral("ana@contoso.com"), {}};
inline const MicrosoftAccount bia{QStringLiteral("Bia"), QStringLiteral("bia@contoso.com"), {}};

class MapSettings final : public core::MicrosoftSettings {
public:
    // A missing key gives nullopt, which stays distinct from a key stored with empty text.
    std::optional<QString> text(const QString& key) const override {
        const auto found = values.find(key);
        return found == values.end() ? std::nullopt : std::optional(found->second);
    }
    // Clearing a value removes its key, so an empty map means that nothing is stored.
    void setText(const QString& key, const std::optional<QString>& value) override {
        if (value)
            values[key] = *value;
        else
            values.erase(key);
    }
    std::map<QString, QString> values;
};

class ScriptedSignIn final : public app::AccountSignIn {
public:
    std::optional<MicrosoftAccount> account() const override { return current.value(); }
    QCoro::Task<MicrosoftAccount> signIn() override {
        ++signIns;
        // The coroutine keeps its own reference, so the gate it waits on stays the same one and
        // stays alive even if browser is replaced meanwhile.
        const auto gate = browser;
        co_await FakeGate::pass(gate);
        // Both are read after the wait, so a test can still set them while the sign-in is out.
        // Cancelling wins over a scripted failure.
        if (cancelled)
            throw MicrosoftAuthError::cancelled();
        if (failure)
            std::rethrow_exception(failure);
        // Observers hear of the account before the caller of signIn gets its result.
        current.accept(ana);
        co_return ana;
    }
    // The flag is set before the gate opens, so the resumed signIn finds it. Nothing here resets
    // it: a later signIn on the same object is cancelled as well.
    void cancelSignIn() override {
        cancelled = true;
        browser->open();
    }
    void signOut() override { current.accept(std::nullopt); }
    std::optional<QString> storageErrorDescription() const override { return storageError; }
    platform::rx::Observable<std::optional<MicrosoftAccount>> accountChanges() const override {
        return current.asObservable();
    }

    // Starts signed out. A test can accept an account here to begin with someone already signed
    // in.
    platform::rx::BehaviorRelay<std::optional<MicrosoftAccount>> current{std::nullopt};
    std::shared_ptr<FakeGate> browser = std::make_shared<FakeGate>();
    std::exception_ptr failure;
    std::optional<QString> storageError;
    bool cancelled = false;
    int signIns = 0;
};

class ScriptedCalendars final : public app::AccountCalendarSource {
public:
    void invalidate() override { ++invalidations; }
    QCoro::Task<std::vector<GraphCalendar>> graphCalendars() override {
        // The gate, the list and the failure are copied before the wait. A held request therefore
        // delivers what was scripted when it was made, whatever the test has changed since.
        const auto gate = answer;
        const auto list = calendars;
        const auto failing = failure;
        co_await FakeGate::pass(gate);
        if (failing)
            std::rethrow_exception(failing);
        co_return list;
    }
    std::vector<GraphCalendar> calendars;
    std::exception_ptr failure;
    // Open from the start, so lists arrive without help from the test. To hold them, put a new,
    // closed FakeGate here before the request is made.
    std::shared_ptr<FakeGate> answer = open();
    int invalidations = 0;

    static std::shared_ptr<FakeGate> open() {
        auto gate = std::make_shared<FakeGate>();
        gate->open();
        return gate;
    }
};

class RecordingStore final : public app::TestMeetingCreating {
public:
    QCoro::Task<core::MeetingResult> createEvent(core::MeetingDraft draft) override {
        // The draft is recorded whatever the scripted result, so a test can also inspect a meeting
        // that got no link.
        drafts.push_back(draft);
        // A copy: the scripted result answers every call.
        core::MeetingResult answer = result;
        co_return answer;
    }
    std::vector<core::MeetingDraft> drafts;
    core::MeetingResult result;
};

// Fields not named here keep their defaults. Both texts are read as Latin-1, so plain ASCII is the
// simple choice.
inline GraphCalendar calendar(const char* id, const char* name, bool isDefault = false) {
    GraphCalendar made;
    made.id = QString::fromLatin1(id);
    made.name = QString::fromLatin1(name);
    made.isDefaultCalendar = isDefault;
    return made;
}

} // namespace orvo::test
