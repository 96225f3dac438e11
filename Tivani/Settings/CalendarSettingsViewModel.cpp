/*
 * Presents three stored lists of calendar ids as yes/no options of one calendar. listed turns a
 * list into a stream of bools and lister turns a bool into a change of the list; each option
 * passes the same flag to both, or reading and writing would disagree. No option is cached here: a
 * write goes to the store, and the state is read from its stream.
 */
#include "Tivani/Settings/CalendarSettingsViewModel.h"

#include "Tivani/Preferences/LocalStorageProvider.h"

#include "platform/rx/Map.h"

namespace orvo::app {
namespace rx = platform::rx;

CalendarSettingsViewModel::CalendarSettingsViewModel(const core::CalendarModel& calendar,
                                                     WorkspaceServiceProviding& workspace,
                                                     LocalStorageProvider& localStorage,
                                                     const BrowserRegistry* browsers)
    : title_(calendar.title), calendarId_(calendar.id), workspace_(workspace),
      localStorage_(localStorage) {
    if (browsers) {
        browserPicker_ = std::make_shared<BrowserPickerViewModel>(
            calendar.id, *browsers, localStorage, BrowserPickerSource::settings);
    }
}

QStringList CalendarSettingsViewModel::updating(QStringList list, const QString& identifier,
                                                bool included) {
    // Appending to ["a"] with "a" gives ["a", "a"]; removal takes out both, so switching off once
    // is enough.
    if (included)
        list.append(identifier);
    else
        list.removeAll(identifier);
    return list;
}

rx::Observable<bool> CalendarSettingsViewModel::showNextEvent() const {
    // False because the list names the silenced calendars: an id missing from it reads as on, so a
    // calendar with nothing stored feeds the next event.
    return listed(localStorage_.silencedCalendars, false);
}
rx::Observable<bool> CalendarSettingsViewModel::showNextEventTitle() const {
    return listed(localStorage_.hiddenEventStatusItemTitleCalendars, false);
}
rx::Observable<bool> CalendarSettingsViewModel::isHolidayCalendar() const {
    return listed(localStorage_.holidayCalendars, true);
}
rx::Observer<bool> CalendarSettingsViewModel::showNextEventObserver() const {
    return lister(localStorage_.silencedCalendars, false);
}
rx::Observer<bool> CalendarSettingsViewModel::showNextEventTitleObserver() const {
    return lister(localStorage_.hiddenEventStatusItemTitleCalendars, false);
}
rx::Observer<bool> CalendarSettingsViewModel::isHolidayCalendarObserver() const {
    return lister(localStorage_.holidayCalendars, true);
}

rx::Observable<bool> CalendarSettingsViewModel::listed(const Preference<QStringList>& preference,
                                                       bool whenListed) const {
    return preference.observable() |
           rx::map([id = calendarId_, whenListed](const QStringList& list) {
               // With "a" in the silenced list and whenListed false, contains gives true, which
               // differs from false, so the option reads off.
               return list.contains(id) == whenListed;
           });
}

rx::Observer<bool> CalendarSettingsViewModel::lister(const Preference<QStringList>& preference,
                                                     bool listWhen) const {
    // The store outlives the model and every input handed out.
    const Preference<QStringList>* stored = &preference;
    return rx::Observer<bool>::make([stored, id = calendarId_, listWhen](bool value) {
        // The list is read at each write, not when the observer is made, so changes made in
        // between are kept. Switching next event on compares true with false, which removes the
        // id.
        stored->set(updating(stored->value(), id, value == listWhen));
    });
}

} // namespace orvo::app
