/*
 * Turns the bytes of one calendar file into a checked item, with or without the libical tree it
 * was read from. The text is checked before libical parses it, and the tree's depth before its
 * components are read. The components are then sorted into a master and overrides, proved to be
 * one item, and adjusted to the master's zone before the bounds are worked out. Later steps rely
 * on earlier ones, so their order matters. A file that fails a check here is refused with
 * MalformedItemFile.
 */
#include "platform/calendarstore/ItemFile.h"

#include "platform/calendarstore/IcalLineSplitter.h"
#include "platform/calendarstore/IcalTextBounds.h"
#include "platform/calendarstore/IcalTextParser.h"
#include "platform/calendarstore/ParseInterruption.h"
#include "platform/calendarstore/RecurrenceExpansion.h"
#include "platform/calendarstore/TextValueEdges.h"

#include <QByteArrayView>
#include <QCryptographicHash>


namespace orvo::platform::calendarstore {
namespace {

bool isItemComponent(icalcomponent* component) {
    const icalcomponent_kind kind = icalcomponent_isa(component);
    return kind == ICAL_VEVENT_COMPONENT || kind == ICAL_VTODO_COMPONENT;
}

// libical drops what it does not know when it writes a file out again: components of
// unknown names vanish and unknown properties become X-LIC-ERROR lines. Either makes the
// file unsafe to rewrite.
int countParseErrors(icalcomponent* calendar, bool& unknownComponent) {
    // The flag is only ever raised here, so the caller must start it at false. The count includes
    // error lines that already stood in the file, which is why it means little without
    // countErrorLinesInText.
    int errors = 0;
    forEachComponent(calendar, [&](icalcomponent* component) {
        errors += static_cast<int>(propertiesOf(component, ICAL_XLICERROR_PROPERTY).size());
        const icalcomponent_kind kind = icalcomponent_isa(component);
        if (component != calendar && (kind == ICAL_X_COMPONENT || kind == ICAL_NO_COMPONENT ||
                                      kind == ICAL_XLICINVALID_COMPONENT))
            unknownComponent = true;
    });
    return errors;
}

int countErrorLinesInText(QByteArrayView text) {
    const QByteArrayView name = "X-LIC-ERROR";
    int count = 0;
    IcalLineSplitter lines(text);
    while (!lines.atEnd()) {
        const QByteArrayView line = lines.nextLine();
        // The length is tested first because first() may not ask for more bytes than the line has.
        if (line.size() >= name.size() &&
            line.first(name.size()).compare(name, Qt::CaseInsensitive) == 0)
            ++count;
    }
    return count;
}

void checkOneItem(const ItemFile& file, const std::vector<icalcomponent*>& components) {
    if (components.empty())
        throw MalformedItemFile("the file holds no event or reminder");
    const icalcomponent_kind kind = icalcomponent_isa(components.front());
    const QString uid = file.uid();
    // Masters are counted in the tree because the file's values cannot show a second one:
    // parseItemDocument keeps the first and drops the others. No master at all is accepted here,
    // as a file may hold overrides alone.
    int masters = 0;
    for (icalcomponent* component : components) {
        if (icalcomponent_isa(component) != kind)
            throw MalformedItemFile("the file holds more than one item");
        icalproperty* property = icalcomponent_get_first_property(component, ICAL_UID_PROPERTY);
        if (fromIcal(property ? icalproperty_get_uid(property) : nullptr) != uid)
            throw MalformedItemFile("the file holds more than one item");
        if (!icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY))
            ++masters;
    }
    if (masters > 1)
        throw MalformedItemFile("the file holds more than one item");
}

// A RECURRENCE-ID, EXDATE or RDATE written without a zone under a master in a zone names a
// wall time of the master's zone (several programs write them so), not a floating time: read in
// the store's floating zone, it would miss the occurrence it names.
void readPlacesInMastersZone(ItemFile& file) {
    if (!file.master || !file.master->start)
        return;
    const TimeValue& start = *file.master->start;
    // A master that is a date or is itself floating has no zone to lend, so the places stay as
    // written.
    if (start.local.isDate || start.zone.kind() == ItemZone::Kind::floating)
        return;
    // Only floating times change: a date names a whole day, and a time in UTC or a named zone
    // already says where it belongs. With a master at 09:00 in Berlin, an EXDATE of plain 09:00
    // becomes 09:00 in Berlin.
    const auto adopt = [&](TimeValue& place) {
        if (!place.local.isDate && place.zone.kind() == ItemZone::Kind::floating)
            place.zone = start.zone;
    };
    // The dereference holds because parseItemDocument puts a component among the overrides only
    // when it has a recurrence id.
    for (ItemComponent& component : file.overrides)
        adopt(*component.recurrenceId);
    for (TimeValue& exception : file.master->exceptionDates)
        adopt(exception);
    for (RecurrenceDateData& date : file.master->recurrenceDates) {
        adopt(date.start);
        // The end of a period follows its start into the zone, or the period's length would shift
        // by the zone's offset. A period given by duration has no second time to adjust.
        if (date.periodEnd)
            adopt(*date.periodEnd);
    }
}


} // namespace

QString ItemFile::uid() const {
    if (master)
        return master->uid;
    return overrides.empty() ? QString() : overrides.front().uid;
}

icalcomponent* ItemDocument::masterComponent() const {
    // This picks the first component without a RECURRENCE-ID, as the parse does for file.master,
    // so tree and values mean the same component. The result is null when the file holds only
    // overrides.
    for (icalcomponent* component : itemComponents())
        if (!icalcomponent_get_first_property(component, ICAL_RECURRENCEID_PROPERTY))
            return component;
    return nullptr;
}

// Only direct children of the calendar count, in the order libical lists them; time zones and
// other components are passed over but stay in the tree.
std::vector<icalcomponent*> ItemDocument::itemComponents() const {
    std::vector<icalcomponent*> components;
    for (icalcomponent* child : childrenOf(calendar.get(), ICAL_ANY_COMPONENT))
        if (isItemComponent(child))
            components.push_back(child);
    return components;
}

QByteArray revisionOf(const QByteArray& contents) {
    return QCryptographicHash::hash(contents, QCryptographicHash::Sha256).toHex();
}

ItemDocument parseItemDocument(const QByteArray& contents, const std::optional<WallBounds>& knownBounds) {
    configureLibical();
    // A zero byte has to be refused here: parseIcalText takes it for the end of the text, and
    // whatever follows would be lost without notice.
    if (contents.contains('\0'))
        throw MalformedItemFile("the file is not text");
    // Text in another encoding would come back changed from a rewrite.
    if (!contents.isValidUtf8())
        throw MalformedItemFile("the file is not UTF-8 text");
    // Some programs begin their UTF-8 files with a byte-order mark, which is no part of the
    // calendar's text.
    const QByteArray byteOrderMark("\xEF\xBB\xBF");
    const QByteArray text =
        contents.startsWith(byteOrderMark) ? contents.mid(byteOrderMark.size()) : contents;
    checkTextBounds(text);
    ItemDocument document;
    document.calendar.reset(parseIcalText(text));
    // An interrupted parse ends as if the text were over and can leave a partial tree, so this
    // check comes before anything looks at the result.
    ParseInterruption::check();
    if (!document.calendar)
        throw MalformedItemFile("the file is not iCalendar");
    // libical's own walks over its tree (writing, copying) recurse: a tree deeper than the
    // text showed goes no further.
    if (componentDepth(document.calendar.get()) > componentDepthLimit)
        throw MalformedItemFile("the file nests components deeper than a calendar does");
    // Text with several top-level components comes back from libical under a root of another kind,
    // so this refuses two calendars in one file as well as a lone event.
    if (icalcomponent_isa(document.calendar.get()) != ICAL_VCALENDAR_COMPONENT)
        throw MalformedItemFile("the file does not hold exactly one calendar");
    restoreTextValueEdges(document.calendar.get(), text);

    ItemFile& file = document.file;
    // The hash is taken over the contents as given, byte-order mark included, so that it equals
    // revisionOf for the same bytes.
    file.revision = revisionOf(contents);
    const std::vector<icalcomponent*> components = document.itemComponents();
    ZoneTable zones(document.calendar.get());
    try {
        for (icalcomponent* component : components) {
            ParseInterruption::check();
            ItemComponent item = readComponent(component, zones);
            // A second component without a recurrence id is dropped at this point, and
            // checkOneItem then refuses the file for it.
            if (item.recurrenceId)
                file.overrides.push_back(std::move(item));
            else if (!file.master)
                file.master = std::move(item);
        }
    } catch (const std::runtime_error& error) {
        throw MalformedItemFile(error.what());
    }
    // This must come before primary(), which takes the first override when there is no master and
    // so needs at least one component.
    checkOneItem(file, components);
    file.kind = file.primary().kind;
    readPlacesInMastersZone(file);
    // An event may stand on its overrides alone, but makeReminder reads the master without testing
    // for it.
    if (file.kind == ItemComponent::Kind::reminder && !file.master)
        throw MalformedItemFile("a reminder without its main component");

    bool unknownComponent = false;
    const int errors = countParseErrors(document.calendar.get(), unknownComponent);
    // Error lines already in the text are not held against the file: two in the text and two in
    // the tree leave it rewritable, while a third in the tree means that libical failed to keep
    // something.
    file.safeToRewrite = !unknownComponent && errors <= countErrorLinesInText(text);
    file.bounds = knownBounds ? *knownBounds : wallBoundsOf(file);
    return document;
}

ItemFile parseItemFile(const QByteArray& contents, const std::optional<WallBounds>& knownBounds) {
    // The item is moved out of a temporary document, whose libical tree is freed when the
    // statement ends.
    return std::move(parseItemDocument(contents, knownBounds).file);
}

} // namespace orvo::platform::calendarstore
