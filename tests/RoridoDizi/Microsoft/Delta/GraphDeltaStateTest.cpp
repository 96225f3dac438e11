/*
 * Compares the delta file's own writer with Qt's JSON writer byte for byte, then reads the bytes
 * back. Each case fills a GraphDeltaState with chosen times and ids, passes it to toJson() and to
 * qtWritten(), and finally to fromJson(). The cases aim at the places where two writers easily
 * differ: number formats, escaping and the order of keys.
 */
#include "RoridoDizi/Microsoft/Delta/GraphDeltaState.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>

using orvo::core::GraphDateTimeZone;
using orvo::core::GraphDeltaState;
using orvo::core::GraphEvent;
using orvo::core::GraphSyncWindow;
using orvo::platform::Date;

namespace {

// The delta file as a QJsonDocument of the same object writes it.
QByteArray qtWritten(const GraphDeltaState& state) {
    // QJsonObject sorts its keys, so the order in which members and events are inserted here does
    // not show in the bytes. The writer under test has to arrive at the same sorted order.
    QJsonObject events;
    for (const auto& [id, event] : state.events)
        events.insert(id, event.toJson());
    const QJsonObject object{
        {QStringLiteral("version"), state.version},
        {QStringLiteral("accountKey"), state.accountKey},
        {QStringLiteral("window"), state.window.toJson()},
        {QStringLiteral("deltaLink"), state.deltaLink},
        {QStringLiteral("events"), events},
        {QStringLiteral("syncedAt"), state.syncedAt.secondsSince1970()},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

GraphEvent event(const QString& id) {
    GraphEvent event;
    event.id = id;
    // The quotes around the id force escaping in each event, so id b gives the subject Meeting
    // "b".
    event.subject = QStringLiteral("Meeting \"") + id + u'"';
    event.start =
        GraphDateTimeZone{QStringLiteral("2024-05-01T09:00:00.0000000"), QStringLiteral("UTC")};
    event.end =
        GraphDateTimeZone{QStringLiteral("2024-05-01T10:00:00.0000000"), QStringLiteral("UTC")};
    return event;
}

TEST(GraphDeltaState, WritesTheFileQtWroteAndReadsItBack) {
    struct Case {
        const char* shows;
        double start;
        double end;
        double syncedAt;
        QStringList ids;
    };
    // In the first case the ids must come out as AAMk/+, AAMk=1, AAMk=2, aamk, since the slash
    // sorts before the equals sign and capitals before small letters. A negative zero equals zero
    // as a number, so the comparison of bytes is what would reveal a different spelling. The empty
    // id checks that an empty key survives.
    const Case cases[] = {
        {"whole seconds",
         1'711'929'600,
         1'722'470'400,
         1'715'774'400,
         {QStringLiteral("AAMk=2"), QStringLiteral("AAMk=1"), QStringLiteral("aamk"),
          QStringLiteral("AAMk/+")}},
        {"fractions and a negative zero",
         -0.0,
         0.5,
         1'715'774'400.123'456,
         {QStringLiteral("b"), QStringLiteral("a")}},
        // Ids ordered by UTF-16 units: a pair's high surrogate sorts before U+FFFF.
        {"ids beyond the BMP and at its top",
         0,
         1,
         2,
         {QString(QChar(0xffff)), QString::fromUtf8("\xf0\x9f\x98\x80"), QString::fromUtf8("é"),
          QStringLiteral("z"), QString()}},
        {"no events", 0, 0, 0, {}},
    };
    for (const Case& item : cases) {
        GraphDeltaState state;
        state.accountKey = QStringLiteral("a1b2");
        state.window = GraphSyncWindow{Date::fromSecondsSince1970(item.start),
                                       Date::fromSecondsSince1970(item.end)};
        // The percent escape has to stay as it is, while the é is a character outside ASCII that
        // both writers must encode alike.
        state.deltaLink = QStringLiteral("https://graph.microsoft.com/v1.0/me/calendarView/"
                                         "delta?$deltatoken=a%2Bb&x=\u00e9");
        state.syncedAt = Date::fromSecondsSince1970(item.syncedAt);
        for (const QString& id : item.ids)
            state.events.emplace(id, event(id));

        const QByteArray bytes = state.toJson();
        // The two checks cover different errors: the first one a change of format that the reader
        // would accept just as well, the second one a value lost on the way back.
        EXPECT_EQ(bytes, qtWritten(state)) << item.shows;
        EXPECT_EQ(GraphDeltaState::fromJson(bytes), state) << item.shows;
    }
}

} // namespace
