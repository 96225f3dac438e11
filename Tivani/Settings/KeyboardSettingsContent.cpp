/*
 * Supplies the two lists behind the keyboard page: global shortcuts as a title with a registry
 * name, and the popover's own keys as a title with the combinations to draw. It holds texts only
 * and binds no key, so an edit here changes what the page shows and not what a key does. The page
 * walks each list from first to last, which makes the order here the order of its rows.
 */
#include "Tivani/Settings/KeyboardSettingsContent.h"

#include "Tivani/Strings/Strings.h"

#include "RoridoDizi/L10n.h"

namespace orvo::app {

// The name is an identifier and is never translated: the page gives it to a recorder or puts it
// into a command line, so "quickEntry" has to stay the same in every language.
std::vector<GlobalShortcutItem> KeyboardSettingsContent::global() {
    namespace Global = Strings::Settings::Keyboard::GlobalShortcuts;
    return {
        {core::L10n::text(QStringLiteral("Abrir janela da agenda"),
                          QStringLiteral("Open calendar window")),
         QStringLiteral("openAgendaWindow")},
        {core::L10n::text(QStringLiteral("Entrada rápida (linguagem natural)"),
                          QStringLiteral("Quick entry (natural language)")),
         QStringLiteral("quickEntry")},
        {Global::openCalendar(), QStringLiteral("showMainPopover")},
        {Strings::Event::Editor::headline(), QStringLiteral("newEvent")},
        {Strings::Reminder::Editor::headline(), QStringLiteral("newReminder")},
        {Global::openNextEvent(), QStringLiteral("showNextEventPopover")},
        {Global::openNextEventOptions(), QStringLiteral("showNextEventOptions")},
        {Global::joinNextEvent(), QStringLiteral("joinNextEvent")},
        {Global::openNextReminder(), QStringLiteral("showNextReminderPopover")},
        {Global::openNextReminderOptions(), QStringLiteral("showNextReminderOptions")},
    };
}

// Separate strings are alternatives, while spaces within one string separate its caps. The
// previous month thus has two combinations of two caps each, and "Ctrl Shift ←" is one combination
// of three. The comma in "Ctrl ," is a key with a cap of its own.
std::vector<LocalShortcutItem> KeyboardSettingsContent::local() {
    namespace Local = Strings::Settings::Keyboard::LocalShortcuts;
    // The popover reads Ctrl where the keys were first drawn with Command, and Alt for Option.
    return {
        {Local::prevDate(), {QStringLiteral("←")}},
        {Local::nextDate(), {QStringLiteral("→")}},
        {Local::prevWeek(), {QStringLiteral("↑")}},
        {Local::nextWeek(), {QStringLiteral("↓")}},
        {Local::prevMonth(), {QStringLiteral("Ctrl ←"), QStringLiteral("Ctrl ↑")}},
        {Local::nextMonth(), {QStringLiteral("Ctrl →"), QStringLiteral("Ctrl ↓")}},
        {Local::prevYear(), {QStringLiteral("Ctrl Shift ←"), QStringLiteral("Ctrl Shift ↑")}},
        {Local::nextYear(), {QStringLiteral("Ctrl Shift →"), QStringLiteral("Ctrl Shift ↓")}},
        {Local::currDate(), {QStringLiteral("Backspace")}},
        {Local::openDate(), {QStringLiteral("Enter")}},
        {Strings::Settings::Calendar::showWeekNumbers(), {QStringLiteral("Alt W")}},
        {Strings::Settings::Calendar::showDeclinedEvents(), {QStringLiteral("Alt D")}},
        {Local::pinCalendar(), {QStringLiteral("Ctrl P")}},
        {Strings::Settings::title(), {QStringLiteral("Ctrl ,")}},
        {Strings::quit(), {QStringLiteral("Ctrl Q")}},
    };
}

} // namespace orvo::app
