// Graph's answers come from the network: the record readers must end every malformed or
// mistyped input in a JsonError, a record that reads must write back to an equal record, and
// the date reader and the mapping must take whatever texts a record holds. The delta file is
// read the same way: a state that reads writes back to an equal state, in the form Qt itself
// writes. The plain reader of delta pages reads only what the general reader reads, and the
// same way.
#include "RoridoDizi/Microsoft/Delta/GraphDeltaPage.h"
#include "RoridoDizi/Microsoft/Delta/GraphDeltaState.h"
#include "RoridoDizi/Microsoft/Graph/GraphCalendar.h"
#include "RoridoDizi/Microsoft/Graph/GraphDate.h"
#include "RoridoDizi/Microsoft/Graph/GraphError.h"
#include "RoridoDizi/Microsoft/Graph/GraphEvent.h"
#include "RoridoDizi/Microsoft/Graph/GraphOnlineMeeting.h"
#include "RoridoDizi/Microsoft/Graph/GraphPage.h"
#include "RoridoDizi/Microsoft/Graph/GraphPerson.h"
#include "RoridoDizi/Microsoft/Graph/MicrosoftCalendarMapper.h"
#include "platform/foundation/Json.h"

#include <QCoreApplication>
#include <QJsonDocument>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace orvo::core;
using orvo::platform::JsonError;

namespace {

constexpr qsizetype maxInputSize = 256 * 1024;

template <typename Record> void tryRead(const QJsonValue& value) {
    try {
        (void)Record::fromJson(value);
    } catch (const JsonError&) {
    }
}

void checkEvent(const GraphEvent& event) {
    if (!(GraphEvent::fromJson(event.toJson()) == event))
        std::abort();
    (void)GraphDate::parse(event.start);
    (void)GraphDate::parse(event.end);
    (void)event.joinURL();
    const CalendarModel calendar;
    (void)MicrosoftCalendarMapper::event(event, calendar, QStringLiteral("me@example.com"),
                                         orvo::platform::TimeZone::utc());
}

void readEvents(const QJsonValue& value) {
    try {
        const auto page = GraphPage<GraphEvent>::fromJson(value);
        for (const GraphEvent& event : page.value)
            checkEvent(event);
    } catch (const JsonError&) {
    }
    try {
        checkEvent(GraphEvent::fromJson(value));
    } catch (const JsonError&) {
    }
}

void readCalendars(const QJsonValue& value) {
    try {
        const auto page = GraphPage<GraphCalendar>::fromJson(value);
        for (const GraphCalendar& calendar : page.value) {
            (void)calendar.supportsTeams();
            (void)MicrosoftCalendarMapper::calendar(calendar, QString());
        }
    } catch (const JsonError&) {
    }
}

void readDeltaPage(const QJsonValue& value) {
    try {
        const auto page = GraphDeltaPage::fromJson(value);
        for (const GraphDeltaItem& item : page.value) {
            if (item.event)
                checkEvent(*item.event);
        }
    } catch (const JsonError&) {
    }
}

void readDeltaFile(const QByteArray& bytes) {
    try {
        const GraphDeltaState state = GraphDeltaState::fromJson(bytes);
        const QByteArray written = state.toJson();
        if (!(GraphDeltaState::fromJson(written) == state))
            std::abort();
        if (QJsonDocument::fromJson(written).toJson(QJsonDocument::Compact) != written)
            std::abort();
    } catch (const JsonError&) {
    }
}

bool samePages(const GraphDeltaPage& a, const GraphDeltaPage& b) {
    const auto sameItems = [](const GraphDeltaItem& x, const GraphDeltaItem& y) {
        return x.id == y.id && x.isRemoved == y.isRemoved && x.event == y.event;
    };
    return a.nextLink == b.nextLink && a.deltaLink == b.deltaLink &&
           std::equal(a.value.begin(), a.value.end(), b.value.begin(), b.value.end(), sameItems);
}

void readDeltaPagePlainly(const QByteArray& bytes, const QJsonValue* value) {
    const auto plain = GraphDeltaPage::readPlain(bytes);
    if (!plain)
        return;
    if (!value)
        std::abort();
    try {
        if (!samePages(*plain, GraphDeltaPage::fromJson(*value)))
            std::abort();
    } catch (const JsonError&) {
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // Qt's time-zone and URL code expect an application object.
    static QCoreApplication application(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QJsonDocument document;
    try {
        document = orvo::platform::json::parse(bytes, maxInputSize);
    } catch (const JsonError&) {
        if (bytes.size() <= maxInputSize)
            readDeltaPagePlainly(bytes, nullptr);
        return 0;
    }
    const QJsonValue value =
        document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    readDeltaPagePlainly(bytes, &value);
    readEvents(value);
    readCalendars(value);
    tryRead<GraphPage<GraphPerson>>(value);
    tryRead<GraphError>(value);
    tryRead<GraphOnlineMeeting>(value);
    readDeltaPage(value);
    readDeltaFile(bytes);
    // A date-time text straight from the input, read in a zone named by the input too.
    const QString text = QString::fromUtf8(bytes.left(64));
    (void)GraphDate::parse({text, text});
    (void)GraphDate::timeZone(text);
    return 0;
}
