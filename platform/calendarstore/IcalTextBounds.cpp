#include "platform/calendarstore/IcalTextBounds.h"

#include "platform/calendarstore/IcalLineSplitter.h"
#include "platform/calendarstore/ItemFile.h"
#include "platform/calendarstore/ParseInterruption.h"

#include <QByteArray>

#include <libical/ical.h>

#include <cstdint>

namespace orvo::platform::calendarstore {
namespace {

// Far above what calendar programs write into one item's file (a series with a few thousand
// overrides, zones with their whole history, long lists of dates, an inline attachment of
// megabytes), and low enough that a file at the bounds is read in a fraction of a second.
constexpr std::int64_t componentLimit = 20'000;
constexpr std::int64_t propertyLimit = 100'000;
constexpr std::int64_t parameterLimit = 200'000;
// Bytes looked at in libical's searches for the colon after a property's parameters.
constexpr std::int64_t parameterScanLimit = std::int64_t(1) << 29;

bool isContinuation(QByteArrayView line) {
    return !line.isEmpty() && (line.front() == ' ' || line.front() == '\t');
}

// The name of a content line as libical takes it: everything before the first ':' or ';'.
QByteArrayView nameOf(QByteArrayView line) {
    qsizetype end = 0;
    while (end < line.size() && line.at(end) != ':' && line.at(end) != ';')
        ++end;
    return line.first(end);
}

bool isNamed(QByteArrayView name, QByteArrayView wanted) {
    return name.compare(wanted, Qt::CaseInsensitive) == 0;
}

// Whether libical splits the property's value at commas, building one property for each
// part. Names it does not know are taken as split, which never counts too little.
bool isSplitAtCommas(QByteArrayView name) {
    if (name.size() >= 2 && isNamed(name.first(2), "X-"))
        return true;
    const QByteArray terminated = name.toByteArray();
    const icalproperty_kind kind = icalproperty_string_to_kind(terminated.constData());
    switch (kind) {
    case ICAL_NO_PROPERTY:
    case ICAL_X_PROPERTY:
    case ICAL_CATEGORIES_PROPERTY:
    case ICAL_RESOURCES_PROPERTY:
    case ICAL_FREEBUSY_PROPERTY:
    case ICAL_RDATE_PROPERTY:
    case ICAL_EXDATE_PROPERTY:
        return true;
    default:
        return false;
    }
}

// What libical builds and scans for one property's line.
struct PropertyCost {
    std::int64_t properties = 1;
    std::int64_t parameters = 0;
    std::int64_t parameterScan = 0;
};

PropertyCost costOf(QByteArrayView line, QByteArrayView name) {
    PropertyCost cost;
    // The parameters end at the first colon outside quotes. libical looks for it afresh from
    // each parameter, and from there its idea of what is quoted may differ: where a quote
    // comes before the colon, each look is taken to run to the end of the line.
    bool quoted = false;
    bool sawQuote = false;
    qsizetype at = name.size();
    std::int64_t parameters = 0;
    for (; at < line.size(); ++at) {
        const char c = line.at(at);
        if (c == '"') {
            quoted = !quoted;
            sawQuote = true;
        } else if (!quoted && c == ';') {
            ++parameters;
        } else if (!quoted && c == ':') {
            break;
        }
    }
    const qsizetype valueStart = at;
    if (isSplitAtCommas(name)) {
        for (at = valueStart + 1; at < line.size(); ++at)
            if (line.at(at) == ',' && line.at(at - 1) != '\\')
                ++cost.properties;
    }
    cost.parameters = parameters * cost.properties;
    cost.parameterScan = parameters * (sawQuote ? line.size() : valueStart);
    return cost;
}

class TextCounts {
public:
    void take(QByteArrayView line) {
        const QByteArrayView name = nameOf(line);
        if (isNamed(name, "BEGIN") && name.size() < line.size()) {
            if (++depth_ > componentDepthLimit)
                throw MalformedItemFile("the file nests components deeper than a calendar does");
            if (++components_ > componentLimit)
                throw MalformedItemFile("the file holds more components than a calendar item has");
        } else if (isNamed(name, "END") && name.size() < line.size()) {
            if (depth_ > 0)
                --depth_;
        } else if (!line.isEmpty()) {
            const PropertyCost cost = costOf(line, name);
            properties_ += cost.properties;
            parameters_ += cost.parameters;
            parameterScan_ += cost.parameterScan;
            if (properties_ > propertyLimit)
                throw MalformedItemFile("the file holds more properties than a calendar item has");
            if (parameters_ > parameterLimit || parameterScan_ > parameterScanLimit)
                throw MalformedItemFile("the file holds more parameters than a calendar item has");
        }
    }

private:
    // An END closes the innermost component whatever it names, as libical's parser does, so
    // the depth here is the depth of its tree.
    int depth_ = 0;
    std::int64_t components_ = 0;
    std::int64_t properties_ = 0;
    std::int64_t parameters_ = 0;
    std::int64_t parameterScan_ = 0;
};

} // namespace

// Calendar programs fold their lines at 75 bytes. A line unfolded past a megabyte is not one
// they write, and libical takes seconds over a line of many megabytes on a busy machine: a
// quit would wait for it.
constexpr qsizetype physicalLineLimit = qsizetype(1) << 20;

void checkTextBounds(QByteArrayView text) {
    TextCounts counts;
    IcalLineSplitter lines(text);
    // A line continued by the lines after it that start with a space or a tab; copied only
    // when it is continued.
    QByteArrayView line;
    QByteArray unfolded;
    bool isFolded = false;
    const auto takeLine = [&] {
        counts.take(isFolded ? QByteArrayView(unfolded) : line);
        isFolded = false;
    };
    bool haveLine = false;
    while (!lines.atEnd()) {
        ParseInterruption::check();
        const QByteArrayView next = lines.nextLine();
        if (next.size() > physicalLineLimit)
            throw MalformedItemFile("the file holds a line longer than a calendar writes");
        if (haveLine && isContinuation(next)) {
            if (!isFolded) {
                unfolded = line.toByteArray();
                isFolded = true;
            }
            unfolded.append(next.sliced(1));
            continue;
        }
        if (haveLine)
            takeLine();
        line = next;
        haveLine = true;
    }
    if (haveLine)
        takeLine();
}

} // namespace orvo::platform::calendarstore
