#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace orvo::platform::calendarstore {

// The ids the store hands out are the path of the account folder, calendar folder and item
// file within the store, each name percent-encoded and joined by "/":
//
//     account            "work"
//     calendar           "work/Team%20Plans"
//     item (event, todo) "work/Team%20Plans/1b4e28ba.ics"
//
// So an id is never taken from anything inside a file (a UID cannot pose as another item),
// and it cannot begin with another source's prefix, since ":" is always encoded.
// Calendars that lie directly in the root, as a plain vdir lays them out, belong to the
// root's own account, whose name is "." (the root folder itself):
//
//     calendar           "./personal"
//
// Parsing accepts only the canonical encoding of names that may stand in the store: no
// empty names, no "." or "..", no hidden names, no "/" or NUL; so an id never reaches
// outside the store's root.
class StoreIdentifier {
public:
    enum class Level { account = 1, calendar = 2, item = 3 };

    // The account of the calendars that lie directly in the root.
    static QString rootAccountName() { return QStringLiteral("."); }

    static QString encodeName(const QString& name);
    static QString make(const QStringList& names);

    // The folder and file names an id stands for, or none when the id is not a canonical id
    // of that level.
    static std::optional<QStringList> parse(const QString& id, Level level);

    // A name the store lists and may create: not hidden, no separators or control bytes.
    static bool isAcceptableName(const QString& name);
};

} // namespace orvo::platform::calendarstore
