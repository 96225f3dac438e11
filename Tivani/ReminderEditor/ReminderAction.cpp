/*
 * Gives each kind of reminder menu entry its text and symbol. Both are worked out on each call
 * from the kind and its own payload, with the wording of a delay left to one shared formatter.
 */
#include "Tivani/ReminderEditor/ReminderAction.h"

#include "Tivani/Controls/Icons.h"
#include "Tivani/MonthGrid/GridColor.h"
#include "Tivani/Strings/Strings.h"

#include "platform/foundation/Locale.h"
#include "platform/foundation/RelativeDateTimeFormatter.h"

#include <QGuiApplication>

#include <memory>

namespace orvo::app {

const platform::RelativeDateTimeFormatter& ReminderAction::formatter() {
    // Built on the first call and kept from then on, so the locale is asked for only once.
    static const std::unique_ptr<platform::RelativeDateTimeFormatter> shared = [] {
        auto made = std::make_unique<platform::RelativeDateTimeFormatter>(StringTable::locale());
        made->setDateTimeStyle(platform::RelativeDateTimeFormatter::DateTimeStyle::named);
        return made;
    }();
    return *shared;
}

QString ReminderAction::title() const {
    switch (kind_) {
    case Kind::complete:
        return Strings::Reminder::Options::complete();
    case Kind::remind:
        return Strings::Reminder::Options::remind(formatter().localizedString(amount_));
    case Kind::open:
        return Strings::Event::Action::open();
    }
    return {};
}

QIcon ReminderAction::icon() const {
    switch (kind_) {
    case Kind::complete:
        // The colour is resolved against the palette at the time of the call, so the icon has to
        // be asked for again after the palette changes.
        return Icons::icon(QStringLiteral("Reminder"), QStringLiteral("complete"),
                           GridColor::of(listColor_).resolved(QGuiApplication::palette()));
    case Kind::remind:
        return {};
    case Kind::open:
        return Icons::icon(QStringLiteral("Calendar"), QStringLiteral("reminders"));
    }
    return {};
}

} // namespace orvo::app
