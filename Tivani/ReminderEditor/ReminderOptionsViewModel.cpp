/*
 * Builds the menu for one reminder and turns the chosen entry into a service call. `make` decides
 * whether there is a menu, the constructor adds the entries in display order, and `onAction`
 * carries out the choice. Move entries hold an amount of time, not a date, so `targetDate` works
 * out the date when it is needed: once to decide on the day entry, and again for the chosen move.
 */
#include "Tivani/ReminderEditor/ReminderOptionsViewModel.h"

#include "Tivani/CalendarService/CalendarServiceProviding.h"
#include "Tivani/EventDetails/ContextMenuAlert.h"

namespace orvo::app {
namespace {

namespace rx = platform::rx;
using platform::CalendarComponent;
using platform::Date;
using platform::DateComponents;

// Sets a single unit. `targetDate` and `onAction` tell a day move from a minute or hour move by
// whether `day` is set.
DateComponents amountOf(CalendarComponent unit, int value) {
    DateComponents amount;
    amount.setValue(unit, value);
    return amount;
}

std::shared_ptr<ContextMenuAlerting> alertOf(const EventActionServices& services) {
    return services.alert ? services.alert : std::make_shared<ContextMenuAlert>();
}

} // namespace

// The base is initialised before the members, so `alertOf` reads `services` before it is moved
// into `services_`.
ReminderOptionsViewModel::ReminderOptionsViewModel(const core::EventModel& event,
                                                   EventActionServices services,
                                                   ContextMenuSource source,
                                                   rx::Observer<ReminderAction> callback)
    : BaseContextMenuViewModel(std::move(callback), alertOf(services)), event_(event),
      services_(std::move(services)) {
    if (source != ContextMenuSource::details)
        addItem(ReminderAction::open());
    // `make` lets a done reminder through only for the calendar source, so its menu holds just the
    // open entry added above.
    if (event_.type.reminderCompleted().value_or(false))
        return;
    addSeparator();
    addItem(ReminderAction::complete(event_.calendar.colorValue));
    addSeparator();
    addItems(ReminderAction::remind(amountOf(CalendarComponent::minute, 5)),
             ReminderAction::remind(amountOf(CalendarComponent::minute, 15)),
             ReminderAction::remind(amountOf(CalendarComponent::minute, 30)),
             ReminderAction::remind(amountOf(CalendarComponent::hour, 1)));
    addRemindInDaysItem(1);
}

std::shared_ptr<ReminderOptionsViewModel>
ReminderOptionsViewModel::make(const core::EventModel& event, EventActionServices services,
                               ContextMenuSource source, rx::Observer<ReminderAction> callback) {
    // Three cases: no value means the item is not a reminder, false means it is still to do, true
    // means it is done.
    const std::optional<bool> completed = event.type.reminderCompleted();
    if (!completed || (*completed && source != ContextMenuSource::calendar))
        return nullptr;
    // The constructor is private, so `std::make_shared` could not call it.
    return std::shared_ptr<ReminderOptionsViewModel>(
        new ReminderOptionsViewModel(event, std::move(services), source, std::move(callback)));
}

void ReminderOptionsViewModel::addRemindInDaysItem(int days) {
    const DateComponents amount = amountOf(CalendarComponent::day, days);
    const std::optional<Date> target = targetDate(amount);
    // On Monday, a reminder due Tuesday at 09:00 would land on Tuesday at 09:00 again, so the
    // entry is left out; one due Monday at 15:00 gets it.
    if (!target || services_.dateProvider->calendar().isDateInSameDay(*target, event_.start))
        return;
    addItem(ReminderAction::remind(amount));
}

std::optional<Date> ReminderOptionsViewModel::targetDate(const DateComponents& amount) const {
    const Date now = services_.dateProvider->now();
    // At 10:07:42 on Monday a 15-minute move starts from now and gives 10:22:00. A one-day move of
    // a reminder set for 09:30 starts from Monday 09:30 and gives Tuesday 09:30, even if the
    // reminder was due last week.
    const std::optional<Date> base = amount.day ? combine(now, event_.start) : now;
    if (!base)
        return std::nullopt;
    const platform::Calendar calendar = services_.dateProvider->calendar();
    const std::optional<platform::DateInterval> minute =
        calendar.dateInterval(CalendarComponent::minute, *base);
    if (!minute)
        return std::nullopt;
    return calendar.dateByAdding(amount, minute->start);
}

std::optional<Date> ReminderOptionsViewModel::combine(Date date, Date time) const {
    const platform::Calendar calendar = services_.dateProvider->calendar();
    const DateComponents clock = calendar.components(
        {CalendarComponent::hour, CalendarComponent::minute}, time, calendar.timeZone());
    if (!clock.hour || !clock.minute)
        return std::nullopt;
    return calendar.dateBySettingTime(*clock.hour, *clock.minute, 0, date,
                                      platform::MatchingPolicy::nextTime,
                                      platform::RepeatedTimePolicy::first);
}

rx::Completable ReminderOptionsViewModel::onAction(const ReminderAction& action) {
    switch (action.kind()) {
    case ReminderAction::Kind::complete:
        // Only ever marks as done, since a finished reminder gets no complete entry.
        return services_.calendarService->completeReminder(event_.id, true);
    case ReminderAction::Kind::remind: {
        // With no target date the action completes without touching the reminder.
        const std::optional<Date> target = targetDate(action.amount());
        if (!target)
            return rx::Completable::empty();
        // Only a day move keeps an all-day reminder all-day; moving it by 30 minutes or an hour
        // gives it a time of day.
        const bool staysAllDay = action.amount().day.has_value() && event_.isAllDay;
        return services_.calendarService->rescheduleReminder(event_.id, *target, staysAllDay);
    }
    case ReminderAction::Kind::open:
        // The workspace shows a reminder in the agenda window at its day.
        if (services_.openEvent)
            services_.openEvent(event_);
        return rx::Completable::empty();
    }
    return rx::Completable::empty();
}

} // namespace orvo::app
