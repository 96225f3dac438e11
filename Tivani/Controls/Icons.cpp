/*
 * Finds an icon's symbol by group and name in one fixed table and has the kit draw it. A valid
 * colour gives an icon in that colour; without one, and for toggles, the icon holds an engine that
 * asks the kit again at each paint. Both paths check that the kit has the symbol before an icon is
 * made.
 */
#include "Tivani/Controls/Icons.h"

#include "OrvoKit/Desktop/OrvoSymbols.h"

#include <QDebug>
#include <QGuiApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPalette>

#include <utility>

namespace orvo::app {

namespace {

// Draws a symbol in the application palette's text colour at each paint, so that a switch
// between light and dark reaches icons that were made before it. The kit keeps one set of
// pixmaps per symbol and colour, so a paint draws nothing anew.
class PaletteSymbolEngine final : public QIconEngine {
public:
    // A plain icon passes the same symbol twice, so it looks alike on and off; a toggle passes
    // two.
    PaletteSymbolEngine(QString offSymbol, QString onSymbol)
        : offSymbol_(std::move(offSymbol)), onSymbol_(std::move(onSymbol)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode,
               QIcon::State state) override {
        // The state has already chosen the symbol, so the kit's icon is asked for its Off form
        // whatever the state. The mode is passed through, which leaves the disabled and selected
        // looks to that icon.
        current(state).paint(painter, rect, Qt::AlignCenter, mode, QIcon::Off);
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return current(state).pixmap(size, mode, QIcon::Off);
    }

    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override {
        return current(state).pixmap(size, scale, mode, QIcon::Off);
    }

    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override {
        return current(state).actualSize(size, mode, QIcon::Off);
    }

    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override {
        return current(state).availableSizes(mode, QIcon::Off);
    }

    QString key() const override { return QStringLiteral("orvo.palette-symbol"); }
    // QIcon clones its engine when a shared icon is about to be changed. The copy carries just the
    // two symbol names, so it follows the palette as well.
    QIconEngine* clone() const override { return new PaletteSymbolEngine(*this); }
    // Asking for the off symbol is enough, because icon() and toggle() check their symbols before
    // they build an engine.
    bool isNull() override { return current(QIcon::Off).isNull(); }

private:
    // The colour is read on each call and not kept in a member; a stored one would freeze the icon
    // in its first appearance. It comes from the application's palette, so a palette set on a
    // single widget has no effect here.
    QIcon current(QIcon::State state) const {
        const QColor ink = QGuiApplication::palette().color(QPalette::WindowText);
        return kit::OrvoSymbols::icon(state == QIcon::On ? onSymbol_ : offSymbol_, ink);
    }

    QString offSymbol_;
    QString onSymbol_;
};

} // namespace

const std::vector<Icons::Entry>& Icons::table() {
    // Built once, on the first call; later calls return the same vector, so references to its
    // entries stay valid while the program runs.
    static const std::vector<Entry> entries = [] {
        // Each row is group, name, symbol. Names may share a symbol, as "maybe" and "pending" do,
        // but a second row with the same group and name would never be found.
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

// Both parts must match exactly, case included: "Event" with "video_fill" gives "video.fill",
// while "event" with the same name gives an empty string.
QString Icons::symbolFor(const QString& group, const QString& name) {
    for (const Entry& entry : table())
        if (entry.group == group && entry.name == name)
            return entry.symbol;
    return {};
}

QIcon Icons::icon(const QString& group, const QString& name, const QColor& color) {
    const QString symbol = symbolFor(group, name);
    // Catches both a name that the table lacks and a table row whose symbol the kit lacks. The log
    // shows the pair joined by a dot, such as Event.link.
    if (symbol.isEmpty() || !kit::OrvoSymbols::contains(symbol)) {
        qWarning().noquote() << "Icons: no symbol for" << group + u'.' + name;
        return {};
    }
    // A default QColor is invalid, which is how an omitted colour arrives here. QIcon takes
    // ownership of the engine.
    if (!color.isValid())
        return QIcon(new PaletteSymbolEngine(symbol, symbol));
    return kit::OrvoSymbols::icon(symbol, color);
}

QIcon Icons::toggle(const QString& group, const QString& offName, const QString& onName) {
    const QString off = symbolFor(group, offName);
    const QString on = symbolFor(group, onName);
    // One missing symbol refuses the whole toggle, so no button gets an icon that vanishes when it
    // is switched.
    if (!kit::OrvoSymbols::contains(off) || !kit::OrvoSymbols::contains(on)) {
        qWarning().noquote() << "Icons: no symbols for" << group + u'.' + offName << "and"
                             << onName;
        return {};
    }
    return QIcon(new PaletteSymbolEngine(off, on));
}

} // namespace orvo::app
