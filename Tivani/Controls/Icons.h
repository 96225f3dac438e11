#pragma once

#include <QColor>
#include <QIcon>
#include <QString>

#include <vector>

namespace orvo::app {

// The application's named icons, each one of the kit's symbols. An icon is drawn on first use
// and shared afterwards.
class Icons {
public:
    struct Entry {
        QString group;
        QString name;
        QString symbol;
    };

    Icons() = delete;

    static const std::vector<Entry>& table();
    // The symbol a named icon is drawn from; empty for a name not in the table.
    static QString symbolFor(const QString& group, const QString& name);
    // The icon in the given colour. Without one it is drawn in the application palette's text
    // colour of the moment it is painted, so that it follows a change of appearance. A symbol
    // that cannot be drawn gives an empty icon and a line in the log; nothing stops.
    static QIcon icon(const QString& group, const QString& name, const QColor& color = QColor());
    // A checkable button's icon in the palette's text colour: `offName` while off, `onName`
    // while on.
    static QIcon toggle(const QString& group, const QString& offName, const QString& onName);
};

} // namespace orvo::app
