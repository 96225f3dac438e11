/*
 * Reads the same calendar twice, once as raw bytes and once as the parsed libical tree, and pairs
 * the two by position. The raw scan gives each text value its item number, its kind and its place
 * among that item's properties of the kind; the tree is walked with the same numbering. Where the
 * two texts differ in outer white space alone, the raw text replaces the parsed one. A pair that
 * cannot be found or does not agree leaves the tree as it is.
 */
#include "platform/calendarstore/TextValueEdges.h"

#include "platform/calendarstore/IcalLineSplitter.h"
#include "platform/calendarstore/IcalSupport.h"

#include <QList>
#include <QString>

#include <array>
#include <cstddef>
#include <map>
#include <utility>

namespace orvo::platform::calendarstore {
namespace {

struct TextKind {
    QByteArray name;
    icalproperty_kind kind;
};

const std::array<TextKind, 3> restoredKinds = {{
    {"SUMMARY", ICAL_SUMMARY_PROPERTY},
    {"LOCATION", ICAL_LOCATION_PROPERTY},
    {"DESCRIPTION", ICAL_DESCRIPTION_PROPERTY},
}};

// The content lines with their folds undone: a line break followed by a space or a tab
// continues the line before it. Joined as bytes, since a fold may split a UTF-8 sequence.
QList<QByteArray> unfoldedLines(const QByteArray& text) {
    QList<QByteArray> lines;
    for (IcalLineSplitter splitter(text); !splitter.atEnd();) {
        const QByteArrayView line = splitter.nextLine();
        // Only the one blank that marks the fold is dropped, so "SUMMARY:Pay" followed by "  rent"
        // joins to "SUMMARY:Pay rent". A blank-led first line has nothing to continue and stays a
        // line of its own.
        if (!lines.isEmpty() && (line.startsWith(' ') || line.startsWith('\t')))
            lines.back().append(line.sliced(1));
        else
            lines.append(line.toByteArray());
    }
    return lines;
}

// Where a content line's value begins: after the first colon outside a quoted parameter.
qsizetype valueStart(const QByteArray& line) {
    // In `SUMMARY;ALTREP="cid:1":Rent` the colon after `cid` lies inside quotes and is passed
    // over; the value starts at `Rent`.
    bool quoted = false;
    for (qsizetype index = 0; index < line.size(); ++index) {
        if (line.at(index) == '"')
            quoted = !quoted;
        else if (line.at(index) == ':' && !quoted)
            return index + 1;
    }
    return -1;
}

QByteArray nameOf(const QByteArray& line) {
    qsizetype end = 0;
    while (end < line.size() && line.at(end) != ';' && line.at(end) != ':')
        ++end;
    return line.left(end).trimmed().toUpper();
}

// Undoes the backslash escapes but keeps the outer blanks, which are what the caller is after.
// `Milk\, eggs\nBread` becomes "Milk, eggs", a line break and "Bread"; a lone backslash at the
// very end stays.
QString unescapedText(const QByteArray& value) {
    const QString escaped = QString::fromUtf8(value);
    QString text;
    text.reserve(escaped.size());
    for (qsizetype index = 0; index < escaped.size(); ++index) {
        const QChar character = escaped.at(index);
        if (character != u'\\' || index + 1 == escaped.size()) {
            text.append(character);
            continue;
        }
        const QChar next = escaped.at(++index);
        text.append(next == u'n' || next == u'N' ? QChar(u'\n') : next);
    }
    return text;
}

bool isItemKind(const QByteArray& name) {
    return name == "VEVENT" || name == "VTODO";
}

// A raw value of one property: which item (in file order), which kind, and which of that
// item's properties of the kind.
struct RawText {
    std::size_t item;
    icalproperty_kind kind;
    std::size_t occurrence;
    QString text;
};

std::vector<RawText> rawTexts(const QByteArray& text) {
    std::vector<RawText> found;
    int depth = 0;
    std::size_t items = 0;
    bool inItem = false;
    // Counts the properties of each kind within the current item, so it must be cleared when the
    // next item begins.
    std::map<icalproperty_kind, std::size_t> seen;
    for (const QByteArray& line : unfoldedLines(text)) {
        const QByteArray name = nameOf(line);
        const qsizetype start = valueStart(line);
        const QByteArray value = start < 0 ? QByteArray() : line.mid(start);
        if (name == "BEGIN") {
            ++depth;
            // The calendar itself is depth 1, so its events and reminders open at depth 2. An item
            // nested deeper gets no number, which would shift the pairing with the tree.
            if (depth == 2 && isItemKind(value.trimmed().toUpper())) {
                ++items;
                inItem = true;
                seen.clear();
            }
            continue;
        }
        if (name == "END") {
            // Tested before the count goes down: at depth 2 this END closes the item, while at
            // depth 3 it closes something inside it.
            if (depth == 2)
                inItem = false;
            --depth;
            continue;
        }
        // An alarm inside an event sits at depth 3, so its own DESCRIPTION is not taken for the
        // event's.
        if (!inItem || depth != 2 || start < 0)
            continue;
        for (const TextKind& kind : restoredKinds) {
            if (kind.name == name)
                found.push_back({items - 1, kind.kind, seen[kind.kind]++, unescapedText(value)});
        }
    }
    return found;
}

// Must pick the same kinds in the same order as rawTexts counts them, since an item's index here
// is its only link to the raw text.
std::vector<icalcomponent*> itemsOf(icalcomponent* calendar) {
    std::vector<icalcomponent*> items;
    for (icalcomponent* child : childrenOf(calendar, ICAL_ANY_COMPONENT)) {
        const icalcomponent_kind kind = icalcomponent_isa(child);
        if (kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VTODO_COMPONENT)
            items.push_back(child);
    }
    return items;
}

} // namespace

void restoreTextValueEdges(icalcomponent* calendar, const QByteArray& text) {
    const std::vector<icalcomponent*> items = itemsOf(calendar);
    for (const RawText& raw : rawTexts(text)) {
        if (raw.item >= items.size())
            continue;
        const std::vector<icalproperty*> properties = propertiesOf(items[raw.item], raw.kind);
        if (raw.occurrence >= properties.size())
            continue;
        icalproperty* property = properties[raw.occurrence];
        icalvalue* value = icalproperty_get_value(property);
        // A property without a value goes on and reads as empty, so a raw value of blanks alone
        // can still be restored; a value of another type is left alone.
        if (value && icalvalue_isa(value) != ICAL_TEXT_VALUE)
            continue;
        // For raw " Rent " and read "Rent" the texts differ but match once trimmed, so the raw one
        // is written. Equal texts need no write.
        const QString read = value ? fromIcal(icalvalue_get_text(value)) : QString();
        // Only what the reader trimmed is put back; a value it read otherwise stays its own.
        if (read == raw.text || read.trimmed() != raw.text.trimmed())
            continue;
        // The property takes ownership of the new value and frees the old one, so `value` must not
        // be used after this.
        icalproperty_set_value(property, icalvalue_new_text(toIcal(raw.text).constData()));
    }
}

} // namespace orvo::platform::calendarstore
