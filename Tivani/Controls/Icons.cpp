#include "Tivani/Controls/Icons.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"

#include <QDebug>
#include <QGuiApplication>
#include <QHash>
#include <QPalette>

namespace orvo::app {

const std::vector<Icons::Entry>& Icons::table() {
    static const std::vector<Entry> entries = [] {
        const char* rows[][3] = {
            {"Calendar", "prev", "chevron.backward"},
            {"Calendar", "reset", "circle"},
            {"Calendar", "next", "chevron.forward"},
            {"Calendar", "reminders", "list.bullet"},
            {"Calendar", "calendar", "calendar"},
            {"Calendar", "settings", "ellipsis.circle"},
            {"Calendar", "pinned", "pin.fill"},
            {"Calendar", "unpinned", "pin"},
            {"Calendar", "create", "plus"},
            {"Calendar", "invitesOpen", "envelope.open"},
            {"Calendar", "invitesClosed", "envelope.badge"},
            {"CalendarSettings", "close", "xmark.circle.fill"},
            {"Settings", "general", "gear"},
            {"Settings", "calendars", "calendar.badge.plus"},
            {"Settings", "keyboard", "keyboard"},
            {"Settings", "appearance", "paintbrush"},
            {"Settings", "about", "book"},
            {"Settings", "transparencyLow", "cube.transparent.fill"},
            {"Settings", "transparencyHigh", "cube.transparent"},
            {"Event", "birthday", "gift"},
            {"Event", "attachment", "paperclip"},
            {"Event", "link", "link"},
            {"Event", "video", "video"},
            {"Event", "video_fill", "video.fill"},
            {"Event", "skip", "forward"},
            {"Event", "delete", "trash"},
            {"Event", "recurrence", "repeat"},
            {"Event", "flagged", "flag.fill"},
            {"Reminder", "incomplete", "circle"},
            {"Reminder", "complete", "circle.inset.filled"},
            {"EventStatus", "accepted", "checkmark.circle"},
            {"EventStatus", "maybe", "questionmark.circle"},
            {"EventStatus", "declined", "x.circle"},
            {"EventStatus", "pending", "questionmark.circle"},
            {"EventDetails", "optionsArrow", "chevron.down"},
            {"EventDetails", "map", "map.fill"},
            {"EventDetails", "copy", "document.on.document"},
            {"EventDetails", "copied", "checkmark"},
        };
        std::vector<Entry> result;
        for (const auto& row : rows)
            result.push_back({QString::fromLatin1(row[0]), QString::fromLatin1(row[1]),
                              QString::fromLatin1(row[2])});
        return result;
    }();
    return entries;
}

QString Icons::symbolFor(const QString& group, const QString& name) {
    for (const Entry& entry : table())
        if (entry.group == group && entry.name == name)
            return entry.symbol;
    return {};
}

QIcon Icons::icon(const QString& group, const QString& name, const QColor& color) {
    const QColor ink =
        color.isValid() ? color : QGuiApplication::palette().color(QPalette::WindowText);
    const QString key = group + u'.' + name + u'.' + ink.name(QColor::HexArgb);
    static QHash<QString, QIcon> drawn;
    if (const auto found = drawn.constFind(key); found != drawn.constEnd())
        return *found;
    const QString symbol = symbolFor(group, name);
    QIcon result = symbol.isEmpty() ? QIcon() : kit::OrvoSymbols::icon(symbol, ink);
    if (result.isNull())
        qWarning().noquote() << "Icons: no symbol for" << group + u'.' + name;
    drawn.insert(key, result);
    return result;
}

} // namespace orvo::app
