/*
 * Computes a window of whole calendar months around a date and carries it to and from JSON as
 * seconds since 1970. Both writers give the same two members, which fromJson reads back.
 */
#include "RoridoDizi/Microsoft/Delta/GraphSyncWindow.h"

#include "platform/foundation/Json.h"
#include "platform/foundation/JsonWriter.h"

namespace orvo::core {

using platform::CalendarComponent;
using platform::Date;

GraphSyncWindow GraphSyncWindow::around(Date date, const platform::Calendar& calendar,
                                        int monthsBefore, int monthsAfter) {
    const Date monthStart =
        calendar.startOf(CalendarComponent::month, date).value_or(calendar.startOfDay(date));
    // Counting from the month's start keeps day lengths out of the sum: 15 May with 1 month before
    // and 2 after runs from 1 April to 1 August.
    const Date start = calendar.dateByAdding(CalendarComponent::month, -monthsBefore, monthStart)
                           .value_or(monthStart);
    const Date end =
        calendar.dateByAdding(CalendarComponent::month, monthsAfter + 1, monthStart).value_or(date);
    return {start, end};
}

QJsonObject GraphSyncWindow::toJson() const {
    return {{QStringLiteral("start"), start.secondsSince1970()},
            {QStringLiteral("end"), end.secondsSince1970()}};
}

void GraphSyncWindow::write(platform::JsonWriter& writer) const {
    writer.beginObject();
    // "end" goes first because QJsonObject sorts its keys, so the bytes keep the order toJson
    // gives.
    writer.key(u"end");
    writer.value(end.secondsSince1970());
    writer.key(u"start");
    writer.value(start.secondsSince1970());
    writer.endObject();
}

GraphSyncWindow GraphSyncWindow::fromJson(const QJsonValue& value) {
    using platform::json::requiredMember;
    const QJsonObject object = platform::json::valueAs<QJsonObject>(value, u"window");
    return {Date::fromSecondsSince1970(requiredMember<double>(object, u"start")),
            Date::fromSecondsSince1970(requiredMember<double>(object, u"end"))};
}

} // namespace orvo::core
