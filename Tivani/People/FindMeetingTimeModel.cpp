/*
 * Runs the availability search and turns each outcome into one State for the popover. search()
 * either refuses at once or sets the loading state and starts runSearch(), a detached coroutine
 * that waits for the finder and publishes its result or error. Two things guard a late answer: a
 * QPointer to the model, and the search number, which must still be the latest. State changes go
 * through setState(), which signals only real ones.
 */
#include "Tivani/People/FindMeetingTimeModel.h"

#include "RoridoDizi/L10n.h"
#include "RoridoDizi/Microsoft/Auth/MicrosoftAuthError.h"
#include "RoridoDizi/Microsoft/Graph/GraphClientError.h"
#include "RoridoDizi/Microsoft/MeetingTimes/GraphMeetingTimesService.h"
#include "RoridoDizi/Microsoft/MeetingTimes/MeetingTimeFinding.h"

#include <QPointer>

namespace orvo::app {

using core::L10n;

namespace {

QString couldNotLookUp() {
    return L10n::text(QStringLiteral("Não foi possível buscar horários agora."),
                      QStringLiteral("Couldn't look up times right now."));
}

// Runs detached: QCoro frees the frame when it ends. Writes nothing once a newer search began
// or the model is gone.
QCoro::Task<void> runSearch(QPointer<FindMeetingTimeModel> model,
                            std::shared_ptr<core::MeetingTimeFinding> finder,
                            core::MeetingTimeSearch search, std::function<bool()> isCurrent,
                            std::function<void(FindMeetingTimeModel::State)> publish) {
    // Both outcomes are kept until after the try block, so one check below covers success and
    // failure, and an exception thrown while publishing is not taken for a failed search.
    std::optional<core::MeetingTimeResult> result;
    std::exception_ptr error;
    try {
        QCoro::Task<core::MeetingTimeResult> finding = finder->findTimes(std::move(search));
        result.emplace(co_await std::move(finding));
    } catch (...) {
        error = std::current_exception();
    }
    // Checked only after the wait, when the model may have been destroyed or another search begun.
    if (!model || !isCurrent())
        co_return;
    using State = FindMeetingTimeModel::State;
    // An error goes first because result is empty then and must not be dereferenced. A result
    // without suggestions gives its reason, or the unknown one if it has none.
    if (error)
        publish(State::failed(FindMeetingTimeModel::message(error)));
    else if (const auto* suggestions = result->suggestionList())
        publish(State::loaded(*suggestions));
    else
        publish(State::empty(
            core::message(result->emptyReason().value_or(core::MeetingTimeEmptyReason::unknown))));
}

} // namespace

// Without a clock function the current time is used; the clock is read at each search, not here.
FindMeetingTimeModel::FindMeetingTimeModel(std::shared_ptr<core::MeetingTimeFinding> finder,
                                           std::function<platform::Date()> now, QObject* parent)
    : QObject(parent), finder_(std::move(finder)),
      now_(now ? std::move(now) : std::function<platform::Date()>(&platform::Date::now)) {}

void FindMeetingTimeModel::search(std::vector<core::MeetingAttendee> attendees,
                                  platform::Date start, platform::Date end,
                                  const platform::Calendar& calendar) {
    // Raised before the checks, so a refused search also cancels the running one: if search 1 is
    // waiting and the invitees are cleared, the number becomes 2 and the late answer of 1 is
    // discarded instead of replacing the refusal.
    const quint64 id = ++currentSearch_; // whatever runs now is dropped
    // A refusal says why: an idle state would leave the popover waiting for nothing.
    if (attendees.empty())
        return setState(
            State::refused(L10n::text(QStringLiteral("Adicione convidados para buscar um horário."),
                                      QStringLiteral("Add invitees to find a time."))));
    // An end equal to the start is refused too, so the duration below is positive.
    if (!(end > start))
        return setState(
            State::refused(L10n::text(QStringLiteral("O término precisa ser depois do início."),
                                      QStringLiteral("The end must be after the start."))));
    if (!finder_)
        return setState(State::refused(L10n::text(
            QStringLiteral("Buscar um horário precisa de uma conta Microsoft 365 conectada."),
            QStringLiteral("Finding a time needs a signed-in Microsoft 365 account."))));
    const auto window =
        core::GraphMeetingTimesService::searchWindow(start, now_(), calendar, businessDays);
    core::MeetingTimeSearch request;
    request.attendees = std::move(attendees);
    // The slot length is that of the event itself: 10:00 to 10:30 asks for 1800 seconds.
    request.duration = end.secondsSince(start);
    request.windowStart = window.start;
    request.windowEnd = window.end;
    // Must come before runSearch(): a QCoro task starts running when called, so a finder that
    // answers without suspending publishes inside that call, and setting the loading state
    // afterwards would hide its result.
    setState(State::loading());
    QPointer<FindMeetingTimeModel> self(this);
    // The coroutine gets its own share of the finder, which therefore stays alive until the search
    // ends even if the model goes first.
    runSearch(
        self, finder_, std::move(request),
        [self, id] { return self && self->currentSearch_ == id; },
        [self](State state) {
            if (self)
                self->setState(std::move(state));
        });
}

// Rethrows the stored exception to sort it by type. The pointer must not be null, as rethrowing a
// null one is undefined; runSearch() calls this only with an error in hand.
QString FindMeetingTimeModel::message(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const core::MicrosoftAuthError& auth) {
        using Kind = core::MicrosoftAuthError::Kind;
        if (auth.kind() == Kind::consentRequired)
            return L10n::text(QStringLiteral("A empresa exige aprovação do administrador para ler "
                                             "a disponibilidade dos convidados."),
                              QStringLiteral("Your organization requires admin approval to read "
                                             "invitees' availability."));
        if (auth.kind() == Kind::cancelled)
            return L10n::text(
                QStringLiteral("Para ver a disponibilidade dos convidados, o Orvo "
                               "Calendar precisa da permissão Calendars.Read.Shared."),
                QStringLiteral("To see invitees' availability, Orvo Calendar needs "
                               "the Calendars.Read.Shared permission."));
        return auth.errorDescription();
    } catch (const core::GraphClientError& graph) {
        // Only an HTTP answer of 403 means the availability was withheld; a 500, for instance,
        // falls through to the general text.
        if (graph.kind() == core::GraphClientError::Kind::http && graph.status() == 403)
            return L10n::text(
                QStringLiteral("O Microsoft 365 não liberou a disponibilidade dos convidados."),
                QStringLiteral("Microsoft 365 didn't share the invitees' availability."));
        return couldNotLookUp();
    } catch (...) {
        // Transport, decoding and anything else the finder met: one text for all.
        return couldNotLookUp();
    }
}

void FindMeetingTimeModel::setState(State state) {
    // An equal state is swallowed: a second search started while the first still loads sends no
    // signal, and the popover is not rebuilt.
    if (state == state_)
        return;
    // Stored before the signal, because listeners read the new value through state().
    state_ = std::move(state);
    Q_EMIT stateChanged();
}

} // namespace orvo::app
