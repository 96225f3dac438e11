/*
 * Keeps a shared, live list of calendars and derives from it which ones are enabled and which
 * count for the next event. The store holds the opposite, the ids that are switched off, so both
 * derived lists are the current calendars minus a stored list. Toggles arrive through two subjects
 * and change only the store, whose streams then update the derived lists. Each new non-empty
 * calendar list also prunes stored ids that no longer name a calendar.
 */
#include "Tivani/Settings/CalendarListViewModel.h"

#include "Tivani/CalendarService/CalendarServiceProviding.h"
#include "Tivani/Preferences/LocalStorageProvider.h"
#include "Tivani/Settings/CalendarSettingsViewModel.h"

#include "RoridoDizi/Sources/CalendarSourceKind.h"
#include "platform/rx/Catch.h"
#include "platform/rx/CombineLatest.h"
#include "platform/rx/DistinctUntilChanged.h"
#include "platform/rx/FlatMapLatest.h"
#include "platform/rx/Map.h"
#include "platform/rx/Share.h"
#include "platform/rx/SkipNil.h"
#include "platform/rx/StartWith.h"

#include <QSet>

#include <tuple>

namespace orvo::app {
namespace rx = platform::rx;

namespace {

using CalendarList = std::vector<core::CalendarModel>;

QStringList idsOf(const CalendarList& calendars) {
    QStringList ids;
    ids.reserve(static_cast<qsizetype>(calendars.size()));
    for (const core::CalendarModel& calendar : calendars)
        ids.append(calendar.id);
    return ids;
}

// Which stored ids still name something: a current calendar, or a calendar of a source whose
// list could not be read this time (its calendars are unknown, not gone).
class LiveIds {
public:
    // The flag is fixed at construction, so one instance judges every stored list by the same
    // state.
    LiveIds(const CalendarList& calendars, bool microsoftListUnavailable)
        : microsoftListUnavailable_(microsoftListUnavailable) {
        for (const core::CalendarModel& calendar : calendars)
            ids_.insert(calendar.id);
    }

    bool contains(const QString& id) const {
        if (ids_.contains(id))
            return true;
        // An id missing from the list still counts as live when the Microsoft list is unavailable
        // and the id belongs to that source; ids of other sources get no such grace.
        return microsoftListUnavailable_ &&
               core::CalendarID::fromAppId(id).source == core::CalendarSourceKind::microsoft;
    }

private:
    QSet<QString> ids_;
    bool microsoftListUnavailable_;
};

// Writes the list back only when something was removed: pruning runs on every new calendar
// list, and a write that changes nothing would still rewrite the preferences file.
void pruneList(const Preference<QStringList>& preference, const LiveIds& live) {
    const QStringList stored = preference.value();
    QStringList kept;
    for (const QString& id : stored) {
        if (live.contains(id))
            kept.append(id);
    }
    // Filtering can only drop entries, so equal sizes mean equal content, and the order of what
    // remains is unchanged.
    if (kept.size() != stored.size())
        preference.set(kept);
}

// Same rule as pruneList(), applied to the keys, which are calendar ids; the values are carried
// over unexamined.
void pruneMap(const Preference<StringDictionary>& preference, const LiveIds& live) {
    const StringDictionary stored = preference.value();
    StringDictionary kept;
    for (auto entry = stored.cbegin(); entry != stored.cend(); ++entry) {
        if (live.contains(entry.key()))
            kept.insert(entry.key(), entry.value());
    }
    if (kept.size() != stored.size())
        preference.set(kept);
}

} // namespace

CalendarListViewModel::CalendarListViewModel(CalendarServiceProviding& calendarService,
                                             WorkspaceServiceProviding& workspace,
                                             LocalStorageProvider& localStorage,
                                             const BrowserRegistry* browsers)
    : calendarService_(calendarService), workspace_(workspace), localStorage_(localStorage),
      browsers_(browsers) {
    // The stream captures the service pointer rather than this model, so the service must outlive
    // every subscriber.
    CalendarServiceProviding* service = &calendarService_;
    // The initial unit triggers the first load without waiting for a change. When changes come
    // quickly, flatMapLatest drops the answer of the older request, so a late reply cannot replace
    // a newer list. Repeated equal lists are suppressed, and sharing lets the subscribers use one
    // request and get the latest list on joining.
    calendars_ = calendarService_.changeObservable() | rx::startWith(rx::Unit{}) |
                 rx::flatMapLatest([service](const rx::Unit&) {
                     // One failed request must not end the list: the screens keep the last
                     // one and the next change asks again.
                     return service->calendars().asObservable() |
                            rx::map([](const CalendarList& calendars) {
                                // The optional gives a failure a value of its own: it becomes an
                                // empty optional, which skipNil() drops, whereas a successful but
                                // empty list still passes.
                                return std::optional<CalendarList>(calendars);
                            }) |
                            rx::catchAndReturn(std::optional<CalendarList>());
                 }) |
                 rx::skipNil() | rx::distinctUntilChanged() | rx::share(rx::ShareReplay::latest);

    disposeBag_.insert(calendars_.subscribe([this](const CalendarList& calendars) {
        // With an empty list nearly every stored id would look dead, and one such answer would
        // erase the user's choices.
        if (!calendars.empty())
            prune(calendars);
    }));
    disposeBag_.insert(
        toggleCalendar_.asObservable().subscribe([this](const QString& id) { toggle(id, false); }));
    disposeBag_.insert(
        toggleNextEvent_.asObservable().subscribe([this](const QString& id) { toggle(id, true); }));
}

rx::Observable<bool> CalendarListViewModel::showNextEvent() const {
    return localStorage_.showEventStatusItem.observable();
}

rx::Observable<QStringList> CalendarListViewModel::enabledCalendars() {
    // Built on the first call and kept, so later callers share one stream instead of each
    // filtering the list again.
    if (!enabledCalendars_)
        enabledCalendars_ = idsNotIn(localStorage_.disabledCalendars.observable());
    return *enabledCalendars_;
}

rx::Observable<QStringList> CalendarListViewModel::nextEventCalendars() {
    if (!nextEventCalendars_)
        nextEventCalendars_ = idsNotIn(localStorage_.silencedCalendars.observable());
    return *nextEventCalendars_;
}

rx::Observable<QStringList> CalendarListViewModel::idsNotIn(rx::Observable<QStringList> stored) {
    // Nothing is emitted until both the stored ids and a first calendar list have arrived; after
    // that a change of either recomputes the result.
    return rx::combineLatest(stored, calendars_ | rx::map(idsOf)) |
           rx::map([](const std::tuple<QStringList, QStringList>& latest) {
               const auto& [excluded, ids] = latest;
               // With calendars a, b, c and b excluded the result is a, c, in calendar order. A
               // calendar the store has never seen is in no excluded list, so it starts out
               // included.
               const QSet<QString> left(excluded.cbegin(), excluded.cend());
               QStringList kept;
               for (const QString& id : ids) {
                   if (!left.contains(id))
                       kept.append(id);
               }
               return kept;
           }) |
           rx::share(rx::ShareReplay::latest);
}

std::unique_ptr<CalendarSettingsViewModel>
CalendarListViewModel::calendarSettingsViewModel(const core::CalendarModel& calendar) const {
    // Each call makes a new model owned by the caller, which is handed the same workspace and
    // store as this one.
    return std::make_unique<CalendarSettingsViewModel>(calendar, workspace_, localStorage_,
                                                       browsers_);
}

void CalendarListViewModel::toggle(const QString& id, bool nextEvent) {
    const Preference<QStringList>& preference =
        nextEvent ? localStorage_.silencedCalendars : localStorage_.disabledCalendars;
    QStringList list = preference.value();
    // Being in the list means off, so adding an id switches the calendar off and removing it
    // switches it on. removeAll() also clears duplicates: toggling b in a, b, b leaves a, where
    // removing one copy would leave b off.
    if (list.contains(id))
        list.removeAll(id);
    else
        list.append(id);
    preference.set(list);
}

void CalendarListViewModel::prune(const CalendarList& calendars) {
    // One set of live ids serves all the preferences below. A new preference keyed by calendar id
    // needs its own line here, or its entries for removed calendars stay stored.
    const LiveIds live(calendars, calendarService_.isCalendarListUnavailable());
    pruneList(localStorage_.disabledCalendars, live);
    pruneList(localStorage_.silencedCalendars, live);
    pruneList(localStorage_.holidayCalendars, live);
    pruneList(localStorage_.hiddenEventStatusItemTitleCalendars, live);
    pruneMap(localStorage_.defaultBrowserPerCalendar, live);
}

} // namespace orvo::app
