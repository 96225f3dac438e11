/*
 * Gives the interface texts typed functions, so a mistyped name fails to compile, while the key
 * inside is a plain string that is only checked when it is looked up. A constant accessor fills a
 * local static through StringTable::text and hands out a reference to it. A formatting one turns
 * its argument into text with StringTable::describe, lets StringTable::format place it in the
 * pattern, and returns a new string. A key missing from the table shows as an empty text and
 * raises no error.
 */
#pragma once

#include "Tivani/Strings/StringTable.h"

#include <QString>

#include <cstddef>

// The typed accessors of the table of interface texts. The name of an accessor follows from
// its key: each component but the last is a namespace in UpperCamelCase, the last one the
// function in lowerCamelCase ("access_required.open_settings" is
// Strings::AccessRequired::openSettings()); a name beginning with a digit gets a leading
// underscore and a C++ keyword a trailing one. A constant text is looked up once and kept;
// a formatting function formats afresh at every call.
namespace orvo::app::Strings {

// The constant accessors all work like this one. The static is filled at the first call, other
// threads calling at that moment wait for it, and `inline` makes every source file share the one
// object. The reference stays good until the process tears down its statics.
inline const QString& quit() {
    static const QString text = StringTable::text("quit");
    return text;
}
// The first accessor called also settles the language for the whole process, so a call from a
// static initialiser would settle it before main runs.
inline const QString& search() {
    static const QString text = StringTable::text("search");
    return text;
}
namespace AccessRequired {
// The same last word can end several keys: Settings::Tab::calendars() has an entry of its own, and
// changing one text leaves the other alone.
inline const QString& calendars() {
    static const QString text = StringTable::text("access_required.calendars");
    return text;
}
inline const QString& cancel() {
    static const QString text = StringTable::text("access_required.cancel");
    return text;
}
// Copying the result into a QString is cheap, as the copy shares the characters until one side is
// changed.
inline const QString& openSettings() {
    static const QString text = StringTable::text("access_required.open_settings");
    return text;
}
inline const QString& reminders() {
    static const QString text = StringTable::text("access_required.reminders");
    return text;
}
} // namespace AccessRequired
namespace Attachments {
namespace Open {
// Two dots in the key make two namespaces: Attachments, then Open.
inline const QString& authorize() {
    static const QString text = StringTable::text("attachments.open.authorize");
    return text;
}
inline const QString& message() {
    static const QString text = StringTable::text("attachments.open.message");
    return text;
}
} // namespace Open
} // namespace Attachments
namespace AutoUpdate {
// The text is kept even if the user's preferred languages change while the process runs; a new
// choice shows after a restart.
inline const QString& checkAutomatically() {
    static const QString text = StringTable::text("auto_update.check_automatically");
    return text;
}
inline const QString& checkForUpdates() {
    static const QString text = StringTable::text("auto_update.check_for_updates");
    return text;
}
// The overload of describe follows from the argument's type: an int 42 becomes "42", a literal is
// read as UTF-8, and a QString passes unchanged. An unsigned type such as std::size_t fits several
// overloads equally well and does not compile.
template <typename T> QString downloading(const T& argument) {
    return StringTable::format("auto_update.downloading", StringTable::describe(argument));
}
inline const QString& fetchingReleases() {
    static const QString text = StringTable::text("auto_update.fetching_releases");
    return text;
}
// The argument goes in after the pattern's percents have been handled, so a version text is shown
// exactly as given.
template <typename T> QString newVersion(const T& argument) {
    return StringTable::format("auto_update.new_version", StringTable::describe(argument));
}
} // namespace AutoUpdate
namespace Calendars {
namespace Source {
// This namespace holds the keys that begin with "calendars."; it is unrelated to the functions
// named calendars() elsewhere.
inline const QString& others() {
    static const QString text = StringTable::text("calendars.source.others");
    return text;
}
} // namespace Source
} // namespace Calendars
namespace Editor {
// Inside Event or Reminder the bare name Editor means their own nested namespace, so code there
// has to write Strings::Editor to reach this one.
inline const QString& save() {
    static const QString text = StringTable::text("editor.save");
    return text;
}
inline const QString& title() {
    static const QString text = StringTable::text("editor.title");
    return text;
}
namespace Confirm {
// The underscore belongs to the C++ name alone. The key ends in plain "continue", and an
// underscore there would find no entry and give an empty text.
inline const QString& continue_() {
    static const QString text = StringTable::text("editor.confirm.continue");
    return text;
}
inline const QString& discard() {
    static const QString text = StringTable::text("editor.confirm.discard");
    return text;
}
} // namespace Confirm
} // namespace Editor
namespace Event {
// Here "event" is only a prefix of longer keys, so there is a namespace Event and no function
// event().
inline const QString& allDay() {
    static const QString text = StringTable::text("event.all_day");
    return text;
}
namespace Action {
// An action and the state it leads to have separate entries, accept() here and Status::accepted()
// below, so each can take its own grammatical form in a translation.
inline const QString& accept() {
    static const QString text = StringTable::text("event.action.accept");
    return text;
}
inline const QString& decline() {
    static const QString text = StringTable::text("event.action.decline");
    return text;
}
// The key part "delete" appears twice in C++: as this function, which needs the underscore, and as
// the namespace Delete, which does not because its capital letter keeps it from being the keyword.
inline const QString& delete_() {
    static const QString text = StringTable::text("event.action.delete");
    return text;
}
inline const QString& join() {
    static const QString text = StringTable::text("event.action.join");
    return text;
}
// Status::maybe() is another entry with another static, even if both read the same in one
// language.
inline const QString& maybe() {
    static const QString text = StringTable::text("event.action.maybe");
    return text;
}
inline const QString& open() {
    static const QString text = StringTable::text("event.action.open");
    return text;
}
inline const QString& skip() {
    static const QString text = StringTable::text("event.action.skip");
    return text;
}
} // namespace Action
namespace Delete {
// Kept apart from AccessRequired::cancel(), so a new wording has to be made in both entries if the
// two are to agree.
inline const QString& cancel() {
    static const QString text = StringTable::text("event.delete.cancel");
    return text;
}
inline const QString& futureEvents() {
    static const QString text = StringTable::text("event.delete.future_events");
    return text;
}
inline const QString& message() {
    static const QString text = StringTable::text("event.delete.message");
    return text;
}
// Neither this nor message() looks at an event; which of the two fits is for the caller to decide.
inline const QString& singleMessage() {
    static const QString text = StringTable::text("event.delete.single_message");
    return text;
}
inline const QString& thisEvent() {
    static const QString text = StringTable::text("event.delete.this_event");
    return text;
}
// Several namespaces have a title(). If using-directives bring in two of them, a bare title() is
// ambiguous, so the namespace is best written out at the call.
inline const QString& title() {
    static const QString text = StringTable::text("event.delete.title");
    return text;
}
} // namespace Delete
namespace Details {
namespace Participant {
// Three namespaces deep, for the four parts of its key.
inline const QString& me() {
    static const QString text = StringTable::text("event.details.participant.me");
    return text;
}
inline const QString& organizer() {
    static const QString text = StringTable::text("event.details.participant.organizer");
    return text;
}
} // namespace Participant
} // namespace Details
namespace Editor {
// "event.editor.alert" is an entry and also the beginning of the keys under Alert. The lookup
// compares whole keys, so neither implies the other: this text needs its own entry, and so does
// each one below.
inline const QString& alert() {
    static const QString text = StringTable::text("event.editor.alert");
    return text;
}
inline const QString& end() {
    static const QString text = StringTable::text("event.editor.end");
    return text;
}
inline const QString& headline() {
    static const QString text = StringTable::text("event.editor.headline");
    return text;
}
inline const QString& location() {
    static const QString text = StringTable::text("event.editor.location");
    return text;
}
inline const QString& notes() {
    static const QString text = StringTable::text("event.editor.notes");
    return text;
}
// The accessors take no value: start() and end() give fixed words, and a time to go with them has
// to be formatted and placed by the caller.
inline const QString& start() {
    static const QString text = StringTable::text("event.editor.start");
    return text;
}
inline const QString& timeZone() {
    static const QString text = StringTable::text("event.editor.time_zone");
    return text;
}
// A single word stays in lower case, so the name is url() and not URL().
inline const QString& url() {
    static const QString text = StringTable::text("event.editor.url");
    return text;
}
namespace Alert {
// The number is part of the key and of the name, so another lead time, say 45 minutes, needs a new
// entry and a new function. An underscore before a digit is allowed inside a namespace; it is
// reserved only in the global one.
inline const QString& _10MinutesBefore() {
    static const QString text = StringTable::text("event.editor.alert.10_minutes_before");
    return text;
}
inline const QString& _15MinutesBefore() {
    static const QString text = StringTable::text("event.editor.alert.15_minutes_before");
    return text;
}
// The order is that of the keys as bytes, not as numbers: a digit sorts before an underscore, so
// "10_" and "15_" come before "1_day", and "30_" before "5_". The table's binary search relies on
// the same order.
inline const QString& _1DayBefore() {
    static const QString text = StringTable::text("event.editor.alert.1_day_before");
    return text;
}
inline const QString& _1HourBefore() {
    static const QString text = StringTable::text("event.editor.alert.1_hour_before");
    return text;
}
// One day and two days are whole texts of their own, so no plural has to be worked out here.
inline const QString& _2DaysBefore() {
    static const QString text = StringTable::text("event.editor.alert.2_days_before");
    return text;
}
inline const QString& _2HoursBefore() {
    static const QString text = StringTable::text("event.editor.alert.2_hours_before");
    return text;
}
inline const QString& _30MinutesBefore() {
    static const QString text = StringTable::text("event.editor.alert.30_minutes_before");
    return text;
}
inline const QString& _5MinutesBefore() {
    static const QString text = StringTable::text("event.editor.alert.5_minutes_before");
    return text;
}
inline const QString& atTime() {
    static const QString text = StringTable::text("event.editor.alert.at_time");
    return text;
}
// EventDots has a none() too. With separate entries a language with grammatical gender, such as
// Portuguese, can use a different word for each.
inline const QString& none() {
    static const QString text = StringTable::text("event.editor.alert.none");
    return text;
}
} // namespace Alert
} // namespace Editor
namespace Status {
// These are fixed words for a state. Mapping an event's state to one of them is left to the
// caller, and no default is provided here.
inline const QString& accepted() {
    static const QString text = StringTable::text("event.status.accepted");
    return text;
}
inline const QString& declined() {
    static const QString text = StringTable::text("event.status.declined");
    return text;
}
inline const QString& maybe() {
    static const QString text = StringTable::text("event.status.maybe");
    return text;
}
inline const QString& pending() {
    static const QString text = StringTable::text("event.status.pending");
    return text;
}
} // namespace Status
} // namespace Event
namespace EventList {
// "12 of 40 shown": a list that holds only some of what there is.
inline QString shownOfTotal(std::size_t shown, std::size_t total) {
    // The counts are made into text here because describe has no overload that fits std::size_t
    // without ambiguity. QString::number writes plain digits, so 1200 comes out as "1200" with no
    // separator. The numbered placeholders let a translation put the total first.
    return StringTable::format("event_list.shown_of_total", QString::number(shown),
                               QString::number(total));
}
namespace Summary {
inline const QString& agenda() {
    static const QString text = StringTable::text("event_list.summary.agenda");
    return text;
}
} // namespace Summary
} // namespace EventList
namespace Formatter {
namespace Date {
// StoreAlarms and Tooltips::Navigation have a today() as well, each with its own key.
inline const QString& today() {
    static const QString text = StringTable::text("formatter.date.today");
    return text;
}
namespace Relative {
// A bare number goes in without a unit: 5 becomes just "5". An argument that contains words, such
// as a duration, is best made with StringTable::locale(), so that it speaks the pattern's
// language.
template <typename T> QString ago(const T& argument) {
    return StringTable::format("formatter.date.relative.ago", StringTable::describe(argument));
}
template <typename T> QString in(const T& argument) {
    return StringTable::format("formatter.date.relative.in", StringTable::describe(argument));
}
// The three relative forms differ only in their key. None of them checks a sign or compares dates,
// so the caller must already know whether the moment is past or still to come.
template <typename T> QString left(const T& argument) {
    return StringTable::format("formatter.date.relative.left", StringTable::describe(argument));
}
} // namespace Relative
} // namespace Date
namespace Events {
// The number is not examined: plural(1) gives the plural pattern with a 1 in it, so a caller with
// one event has to choose singular().
template <typename T> QString plural(const T& argument) {
    return StringTable::format("formatter.events.plural", StringTable::describe(argument));
}
// Takes no count, so this text is kept after the first call, while plural() is formatted afresh
// for each number.
inline const QString& singular() {
    static const QString text = StringTable::text("formatter.events.singular");
    return text;
}
} // namespace Events
namespace Reminders {
// The pattern is looked up under a key for reminders, so this is not interchangeable with
// Events::plural(), though both are called the same way.
template <typename T> QString plural(const T& argument) {
    return StringTable::format("formatter.reminders.plural", StringTable::describe(argument));
}
inline const QString& singular() {
    static const QString text = StringTable::text("formatter.reminders.singular");
    return text;
}
} // namespace Reminders
} // namespace Formatter
namespace MapBlackList {
inline const QString& headline() {
    static const QString text = StringTable::text("map_black_list.headline");
    return text;
}
// A fixed text like the others: returning it does not add an item or change a list.
inline const QString& newItemText() {
    static const QString text = StringTable::text("map_black_list.new_item_text");
    return text;
}
} // namespace MapBlackList
namespace Reminder {
namespace Editor {
// Separate from Event::Editor::headline(), so the two editors can be titled differently.
inline const QString& headline() {
    static const QString text = StringTable::text("reminder.editor.headline");
    return text;
}
} // namespace Editor
namespace Options {
inline const QString& button() {
    static const QString text = StringTable::text("reminder.options.button");
    return text;
}
inline const QString& complete() {
    static const QString text = StringTable::text("reminder.options.complete");
    return text;
}
// A double is written with at most six significant digits: 0.5 gives "0.5", but 1234567.0 gives
// "1.23457e+06". Whole numbers are better passed as int or qint64, and an amount with its unit as
// a QString.
template <typename T> QString remind(const T& argument) {
    return StringTable::format("reminder.options.remind", StringTable::describe(argument));
}
} // namespace Options
namespace Status {
inline const QString& overdue() {
    static const QString text = StringTable::text("reminder.status.overdue");
    return text;
}
} // namespace Status
} // namespace Reminder
namespace Settings {
// "settings.calendar" is both an entry and a prefix, as are the events, menu bar and next-event
// keys below. The case of the first letter tells them apart: Settings::calendar() is the text, and
// Settings::Calendar is the namespace of the longer keys.
inline const QString& calendar() {
    static const QString text = StringTable::text("settings.calendar");
    return text;
}
inline const QString& events() {
    static const QString text = StringTable::text("settings.events");
    return text;
}
inline const QString& menuBar() {
    static const QString text = StringTable::text("settings.menu_bar");
    return text;
}
inline const QString& nextEvent() {
    static const QString text = StringTable::text("settings.next_event");
    return text;
}
inline const QString& title() {
    static const QString text = StringTable::text("settings.title");
    return text;
}
namespace Appearance {
inline const QString& accessibility() {
    static const QString text = StringTable::text("settings.appearance.accessibility");
    return text;
}
inline const QString& transparency() {
    static const QString text = StringTable::text("settings.appearance.transparency");
    return text;
}
} // namespace Appearance
namespace Calendar {
// Inside this namespace the word "calendar" is already given by the prefix, yet it stays in the
// name where the key repeats it. Shortening the name alone would break the rule that leads from
// key to name.
inline const QString& calendarAppViewMode() {
    static const QString text = StringTable::text("settings.calendar.calendar_app_view_mode");
    return text;
}
inline const QString& dateHoverOption() {
    static const QString text = StringTable::text("settings.calendar.date_hover_option");
    return text;
}
inline const QString& defaultCalendarApp() {
    static const QString text = StringTable::text("settings.calendar.default_calendar_app");
    return text;
}
// The text for the setting itself; the texts for its values are in the namespace EventDots below.
inline const QString& eventDots() {
    static const QString text = StringTable::text("settings.calendar.event_dots");
    return text;
}
inline const QString& holidayCalendar() {
    static const QString text = StringTable::text("settings.calendar.holiday_calendar");
    return text;
}
inline const QString& preferredBrowser() {
    static const QString text = StringTable::text("settings.calendar.preferred_browser");
    return text;
}
inline const QString& preserveSelectedDate() {
    static const QString text = StringTable::text("settings.calendar.preserve_selected_date");
    return text;
}
inline const QString& showDeclinedEvents() {
    static const QString text = StringTable::text("settings.calendar.show_declined_events");
    return text;
}
// The tooltip is tied to showDeclinedEvents() only by its name. Nothing pairs the two in code, so
// a caller that wants both asks for both.
inline const QString& showDeclinedEventsTooltip() {
    static const QString text = StringTable::text("settings.calendar.show_declined_events_tooltip");
    return text;
}
inline const QString& showLunarCalendar() {
    static const QString text = StringTable::text("settings.calendar.show_lunar_calendar");
    return text;
}
inline const QString& showMonthOutline() {
    static const QString text = StringTable::text("settings.calendar.show_month_outline");
    return text;
}
inline const QString& showWeekNumbers() {
    static const QString text = StringTable::text("settings.calendar.show_week_numbers");
    return text;
}
// A fixed label: it takes no number, so the count itself has to be shown by other means.
inline const QString& weekCount() {
    static const QString text = StringTable::text("settings.calendar.week_count");
    return text;
}
namespace EventDots {
inline const QString& multiple() {
    static const QString text = StringTable::text("settings.calendar.event_dots.multiple");
    return text;
}
inline const QString& none() {
    static const QString text = StringTable::text("settings.calendar.event_dots.none");
    return text;
}
// These functions return only wording. A setting's value must not be stored as this text, since it
// changes with the language.
inline const QString& singleHighlighted() {
    static const QString text =
        StringTable::text("settings.calendar.event_dots.single_highlighted");
    return text;
}
inline const QString& singleNeutral() {
    static const QString text = StringTable::text("settings.calendar.event_dots.single_neutral");
    return text;
}
} // namespace EventDots
} // namespace Calendar
namespace Events {
inline const QString& forceLocalTimeZone() {
    static const QString text = StringTable::text("settings.events.force_local_time_zone");
    return text;
}
// This one names the setting, and universal() in the nested namespace of the same words names one
// of its values.
inline const QString& naturalLanguageInput() {
    static const QString text = StringTable::text("settings.events.natural_language_input");
    return text;
}
inline const QString& showAlerts() {
    static const QString text = StringTable::text("settings.events.show_alerts");
    return text;
}
// Differs from showAllDayEvents() by the last word only; a mix-up compiles and shows the wrong
// label, since the two have the same type.
inline const QString& showAllDayDetails() {
    static const QString text = StringTable::text("settings.events.show_all_day_details");
    return text;
}
inline const QString& showAllDayEvents() {
    static const QString text = StringTable::text("settings.events.show_all_day_events");
    return text;
}
inline const QString& showEventListSummary() {
    static const QString text = StringTable::text("settings.events.show_event_list_summary");
    return text;
}
inline const QString& showFinishedEvents() {
    static const QString text = StringTable::text("settings.events.show_finished_events");
    return text;
}
inline const QString& showFutureEvents() {
    static const QString text = StringTable::text("settings.events.show_future_events");
    return text;
}
inline const QString& showMap() {
    static const QString text = StringTable::text("settings.events.show_map");
    return text;
}
inline const QString& showOverdueReminders() {
    static const QString text = StringTable::text("settings.events.show_overdue_reminders");
    return text;
}
inline const QString& showRecurrenceIndicator() {
    static const QString text = StringTable::text("settings.events.show_recurrence_indicator");
    return text;
}
namespace NaturalLanguageInput {
// The longest keys are wrapped onto a second line for width alone; the string must stay one
// unbroken key.
inline const QString& universal() {
    static const QString text =
        StringTable::text("settings.events.natural_language_input.universal");
    return text;
}
} // namespace NaturalLanguageInput
} // namespace Events
namespace Keyboard {
namespace GlobalShortcuts {
// The texts carry no key combination and bind nothing. A shortcut's keys are found and shown
// elsewhere by the caller.
inline const QString& joinNextEvent() {
    static const QString text =
        StringTable::text("settings.keyboard.global_shortcuts.join_next_event");
    return text;
}
inline const QString& openCalendar() {
    static const QString text =
        StringTable::text("settings.keyboard.global_shortcuts.open_calendar");
    return text;
}
inline const QString& openNextEvent() {
    static const QString text =
        StringTable::text("settings.keyboard.global_shortcuts.open_next_event");
    return text;
}
// The key continues that of openNextEvent(). The lookup needs the whole key to be equal, so the
// shorter one is never taken for the longer, nor the other way round.
inline const QString& openNextEventOptions() {
    static const QString text =
        StringTable::text("settings.keyboard.global_shortcuts.open_next_event_options");
    return text;
}
inline const QString& openNextReminder() {
    static const QString text =
        StringTable::text("settings.keyboard.global_shortcuts.open_next_reminder");
    return text;
}
inline const QString& openNextReminderOptions() {
    static const QString text =
        StringTable::text("settings.keyboard.global_shortcuts.open_next_reminder_options");
    return text;
}
// Global and local shortcuts each have a title(), told apart only by the namespace in front of it.
inline const QString& title() {
    static const QString text = StringTable::text("settings.keyboard.global_shortcuts.title");
    return text;
}
} // namespace GlobalShortcuts
namespace LocalShortcuts {
// The short form "curr" is the key's own, as "prev" is below. Spelling it out in the string alone
// would find no entry and leave the label empty.
inline const QString& currDate() {
    static const QString text = StringTable::text("settings.keyboard.local_shortcuts.curr_date");
    return text;
}
// Date, week, month and year come in next and prev forms, each a complete text. Nothing is put
// together from parts, so a translation is free in its word order.
inline const QString& nextDate() {
    static const QString text = StringTable::text("settings.keyboard.local_shortcuts.next_date");
    return text;
}
inline const QString& nextMonth() {
    static const QString text = StringTable::text("settings.keyboard.local_shortcuts.next_month");
    return text;
}
inline const QString& nextWeek() {
    static const QString text = StringTable::text("settings.keyboard.local_shortcuts.next_week");
    return text;
}
inline const QString& nextYear() {
    static const QString text = StringTable::text("settings.keyboard.local_shortcuts.next_year");
    return text;
}
inline const QString& openDate() {
    static const QString text = StringTable::text("settings.keyboard.local_shortcuts.open_date");
    return text;
}
inline const QString& pinCalendar() {
    static const QString text = StringTable::text("settings.keyboard.local_shortcuts.pin_calendar");
    return text;
}
// The counterpart of nextDate(), held under its own key; a change to one wording does not reach
// the other.
inline const QString& prevDate() {
    static const QString text = StringTable::text("settings.keyboard.local_shortcuts.prev_date");
    return text;
}
inline const QString& prevMonth() {
    static const QString text = StringTable::text("settings.keyboard.local_shortcuts.prev_month");
    return text;
}
inline const QString& prevWeek() {
    static const QString text = StringTable::text("settings.keyboard.local_shortcuts.prev_week");
    return text;
}
inline const QString& prevYear() {
    static const QString text = StringTable::text("settings.keyboard.local_shortcuts.prev_year");
    return text;
}
inline const QString& title() {
    static const QString text = StringTable::text("settings.keyboard.local_shortcuts.title");
    return text;
}
} // namespace LocalShortcuts
} // namespace Keyboard
namespace MenuBar {
inline const QString& autoLaunch() {
    static const QString text = StringTable::text("settings.menu_bar.auto_launch");
    return text;
}
// The setting's name, with the names of its values in the namespace Background below.
inline const QString& background() {
    static const QString text = StringTable::text("settings.menu_bar.background");
    return text;
}
inline const QString& dateFormatCustom() {
    static const QString text = StringTable::text("settings.menu_bar.date_format_custom");
    return text;
}
inline const QString& launchAgent() {
    static const QString text = StringTable::text("settings.menu_bar.launch_agent");
    return text;
}
// Another label and tooltip pair joined by name only, here with launchAgent().
inline const QString& launchAgentTooltip() {
    static const QString text = StringTable::text("settings.menu_bar.launch_agent_tooltip");
    return text;
}
inline const QString& openOnHover() {
    static const QString text = StringTable::text("settings.menu_bar.open_on_hover");
    return text;
}
inline const QString& showDate() {
    static const QString text = StringTable::text("settings.menu_bar.show_date");
    return text;
}
inline const QString& showIcon() {
    static const QString text = StringTable::text("settings.menu_bar.show_icon");
    return text;
}
inline const QString& showLunarDate() {
    static const QString text = StringTable::text("settings.menu_bar.show_lunar_date");
    return text;
}
namespace Background {
// A style added to the setting needs its text here and in the table; without the entry its name
// would appear blank.
inline const QString& opaque() {
    static const QString text = StringTable::text("settings.menu_bar.background.opaque");
    return text;
}
inline const QString& outline() {
    static const QString text = StringTable::text("settings.menu_bar.background.outline");
    return text;
}
inline const QString& transparent() {
    static const QString text = StringTable::text("settings.menu_bar.background.transparent");
    return text;
}
} // namespace Background
} // namespace MenuBar
namespace NextEvent {
inline const QString& detectNotch() {
    static const QString text = StringTable::text("settings.next_event.detect_notch");
    return text;
}
inline const QString& grabAttention() {
    static const QString text = StringTable::text("settings.next_event.grab_attention");
    return text;
}
inline const QString& ignoreMaybe() {
    static const QString text = StringTable::text("settings.next_event.ignore_maybe");
    return text;
}
inline const QString& showFullScreenAlert() {
    static const QString text = StringTable::text("settings.next_event.show_full_screen_alert");
    return text;
}
inline const QString& showNextEvent() {
    static const QString text = StringTable::text("settings.next_event.show_next_event");
    return text;
}
// Asks for a longer key than showNextEvent(), and the two are separate settings texts with
// separate statics.
inline const QString& showNextEventTitle() {
    static const QString text = StringTable::text("settings.next_event.show_next_event_title");
    return text;
}
namespace GrabAttention {
inline const QString& flashing() {
    static const QString text = StringTable::text("settings.next_event.grab_attention.flashing");
    return text;
}
inline const QString& sound() {
    static const QString text = StringTable::text("settings.next_event.grab_attention.sound");
    return text;
}
// The digit stands inside the name, so there is no leading underscore: "start_at_5min" becomes
// startAt5min.
inline const QString& startAt5min() {
    static const QString text =
        StringTable::text("settings.next_event.grab_attention.start_at_5min");
    return text;
}
} // namespace GrabAttention
} // namespace NextEvent
namespace Tab {
inline const QString& about() {
    static const QString text = StringTable::text("settings.tab.about");
    return text;
}
inline const QString& appearance() {
    static const QString text = StringTable::text("settings.tab.appearance");
    return text;
}
// One of the tab names. It can be kept short for the tab without touching
// AccessRequired::calendars().
inline const QString& calendars() {
    static const QString text = StringTable::text("settings.tab.calendars");
    return text;
}
inline const QString& general() {
    static const QString text = StringTable::text("settings.tab.general");
    return text;
}
inline const QString& keyboard() {
    static const QString text = StringTable::text("settings.tab.keyboard");
    return text;
}
} // namespace Tab
} // namespace Settings
namespace StoreAlarms {
// Unlike the Formatter groups, this one has no singular() beside it: many(1) gives the same
// pattern with a 1 in it.
template <typename T> QString many(const T& argument) {
    return StringTable::format("store_alarms.many", StringTable::describe(argument));
}
inline const QString& markAsDone() {
    static const QString text = StringTable::text("store_alarms.mark_as_done");
    return text;
}
inline const QString& open() {
    static const QString text = StringTable::text("store_alarms.open");
    return text;
}
// The 15 is fixed in the wording. Reminder::Options::remind() is the one that takes an amount.
inline const QString& remindIn15Minutes() {
    static const QString text = StringTable::text("store_alarms.remind_in_15_minutes");
    return text;
}
inline const QString& today() {
    static const QString text = StringTable::text("store_alarms.today");
    return text;
}
// Goes with today(), which has no place for a time. The time comes in ready-made: a QString
// "14:30" is shown as it is, whereas a number would appear as bare digits.
template <typename T> QString todayAt(const T& argument) {
    return StringTable::format("store_alarms.today_at", StringTable::describe(argument));
}
inline const QString& tomorrow() {
    static const QString text = StringTable::text("store_alarms.tomorrow");
    return text;
}
// The day is chosen by calling this function and not worked out from the argument, so the caller
// must have compared the dates first.
template <typename T> QString tomorrowAt(const T& argument) {
    return StringTable::format("store_alarms.tomorrow_at", StringTable::describe(argument));
}
inline const QString& yesterday() {
    static const QString text = StringTable::text("store_alarms.yesterday");
    return text;
}
// Formatted at every call and returned by value, so unlike the text of yesterday() the result is
// the caller's own to keep or change.
template <typename T> QString yesterdayAt(const T& argument) {
    return StringTable::format("store_alarms.yesterday_at", StringTable::describe(argument));
}
} // namespace StoreAlarms
namespace Tooltips {
namespace Navigation {
// LocalShortcuts::nextMonth() is a separate entry, so the tooltip and the shortcut's label can be
// worded differently.
inline const QString& nextMonth() {
    static const QString text = StringTable::text("tooltips.navigation.next_month");
    return text;
}
inline const QString& prevMonth() {
    static const QString text = StringTable::text("tooltips.navigation.prev_month");
    return text;
}
inline const QString& today() {
    static const QString text = StringTable::text("tooltips.navigation.today");
    return text;
}
} // namespace Navigation
namespace Toolbar {
// As with the other constants, the result is const: a caller that wants to append something, such
// as a shortcut, works on a copy and leaves the shared text alone.
inline const QString& create() {
    static const QString text = StringTable::text("tooltips.toolbar.create");
    return text;
}
inline const QString& invites() {
    static const QString text = StringTable::text("tooltips.toolbar.invites");
    return text;
}
inline const QString& openMenu() {
    static const QString text = StringTable::text("tooltips.toolbar.open_menu");
    return text;
}
inline const QString& openReminders() {
    static const QString text = StringTable::text("tooltips.toolbar.open_reminders");
    return text;
}
// A new accessor is added in the same way: the entry goes into the table at its sorted place, and
// the function here repeats its key exactly.
inline const QString& stayOpen() {
    static const QString text = StringTable::text("tooltips.toolbar.stay_open");
    return text;
}
} // namespace Toolbar
} // namespace Tooltips

} // namespace orvo::app::Strings
