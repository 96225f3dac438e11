// The delta sync over the fake TLS Graph server on 127.0.0.1: a first sync of a 5,000-event
// window and a delta of 500 changes to it, end to end (requests, TLS, decoding, applying,
// sorting). The server's own share is measured apart by decoding the same recorded pages
// without any request, beside what merely parsing those bytes as JSON documents costs and
// what mapping the decoded events into the agenda's models adds.

#include "RoridoDizi/Microsoft/Auth/MicrosoftAccount.h"
#include "RoridoDizi/Microsoft/Delta/GraphDeltaPage.h"
#include "RoridoDizi/Microsoft/Delta/GraphDeltaStore.h"
#include "RoridoDizi/Microsoft/Delta/GraphDeltaSync.h"
#include "RoridoDizi/Microsoft/Graph/GraphClient.h"
#include "RoridoDizi/Microsoft/Graph/GraphDate.h"
#include "RoridoDizi/Microsoft/Graph/MicrosoftCalendarMapper.h"
#include "platform/foundation/Json.h"
#include "tests/fakes/FakeGraphServer.h"
#include "tests/fakes/GraphTestCertificate.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QTemporaryDir>

#include <memory>
#include <stdexcept>

using namespace orvo::core;
using orvo::platform::Date;
using orvo::test::FakeGraphServer;
using orvo::test::RecordedRequest;
using orvo::test::ScriptedReply;

namespace {

constexpr int windowEvents = 5'000;
constexpr int changedEvents = 500;
constexpr int pageSize = 100;

const orvo::platform::TimeZone& utcZone() {
    static const auto zone = *orvo::platform::TimeZone::fromIdentifier(QStringLiteral("UTC"));
    return zone;
}

const MicrosoftAccount account{QStringLiteral("Ana Lima"), QStringLiteral("ana@contoso.com"),
                               QStringLiteral("tenant-1")};

QString eventId(int index) {
    // Graph ids are long base64 texts.
    return QStringLiteral("AAMkAGI2TG93AAA=%1-").arg(index, 6, 10, QLatin1Char('0')).repeated(4);
}

QJsonObject address(const QString& name) {
    return {{QStringLiteral("name"), name},
            {QStringLiteral("address"),
             QString(name.toLower().remove(u' ') + QStringLiteral("@contoso.com"))}};
}

// An event as Graph's delta query sends it, with the members a work calendar fills.
QJsonObject eventJson(int index, const QString& subject) {
    // Spread over April to July 2024, from 08:00 UTC on.
    const Date startDate = Date::fromSecondsSince1970(1'711'929'600.0 + (index % 120) * 86'400.0 +
                                                      (8 + index % 10) * 3'600.0);
    const QString start = GraphDate::format(startDate, utcZone());
    const QString end = GraphDate::format(startDate.addingSeconds(3'600), utcZone());
    const QJsonObject attendee{
        {QStringLiteral("type"), QStringLiteral("required")},
        {QStringLiteral("status"),
         QJsonObject{{QStringLiteral("response"), QStringLiteral("accepted")}}},
        {QStringLiteral("emailAddress"), address(QStringLiteral("Bruno Reis"))}};
    return {
        {QStringLiteral("id"), eventId(index)},
        {QStringLiteral("iCalUId"),
         QStringLiteral("040000008200E00074C5B7101A82E008%1").arg(index)},
        {QStringLiteral("subject"), subject},
        {QStringLiteral("bodyPreview"),
         QStringLiteral("Agenda: review the quarter, plan the next steps.")},
        {QStringLiteral("body"),
         QJsonObject{{QStringLiteral("contentType"), QStringLiteral("text")},
                     {QStringLiteral("content"), QString(400, u'x')}}},
        {QStringLiteral("start"),
         QJsonObject{{QStringLiteral("dateTime"), QString(start + QStringLiteral(".0000000"))},
                     {QStringLiteral("timeZone"), QStringLiteral("UTC")}}},
        {QStringLiteral("end"),
         QJsonObject{{QStringLiteral("dateTime"), QString(end + QStringLiteral(".0000000"))},
                     {QStringLiteral("timeZone"), QStringLiteral("UTC")}}},
        {QStringLiteral("isAllDay"), false},
        {QStringLiteral("isCancelled"), false},
        {QStringLiteral("isOrganizer"), index % 3 == 0},
        {QStringLiteral("location"),
         QJsonObject{{QStringLiteral("displayName"), QStringLiteral("Room 4.12")}}},
        {QStringLiteral("webLink"),
         QStringLiteral("https://outlook.office365.com/owa/?itemid=%1").arg(index)},
        {QStringLiteral("isOnlineMeeting"), true},
        {QStringLiteral("onlineMeeting"),
         QJsonObject{{QStringLiteral("joinUrl"),
                      QStringLiteral("https://teams.microsoft.com/l/meetup-join/%1").arg(index)}}},
        {QStringLiteral("attendees"), QJsonArray{attendee, attendee, attendee}},
        {QStringLiteral("organizer"),
         QJsonObject{{QStringLiteral("emailAddress"), address(QStringLiteral("Ana Lima"))}}},
        {QStringLiteral("responseStatus"),
         QJsonObject{{QStringLiteral("response"), QStringLiteral("organizer")}}},
        {QStringLiteral("type"), QStringLiteral("singleInstance")},
        {QStringLiteral("importance"), QStringLiteral("normal")},
        {QStringLiteral("showAs"), QStringLiteral("busy")},
        {QStringLiteral("categories"), QJsonArray{QStringLiteral("Blue category")}},
        {QStringLiteral("isReminderOn"), true},
        {QStringLiteral("reminderMinutesBeforeStart"), 15},
    };
}

// The items of one chain, cut into pages of `pageSize`, each linking to the next; the last
// carries the delta link.
std::vector<QByteArray> pages(const std::vector<QJsonObject>& items, const QString& linkBase,
                              const QString& deltaToken) {
    std::vector<QByteArray> result;
    for (std::size_t first = 0; first < items.size() || result.empty(); first += pageSize) {
        QJsonArray value;
        for (std::size_t index = first; index < std::min(items.size(), first + pageSize); ++index)
            value.append(items[index]);
        QJsonObject page{{QStringLiteral("value"), value}};
        const bool last = first + pageSize >= items.size();
        const QString link =
            last ? QString(linkBase + QStringLiteral("$deltatoken=") + deltaToken)
                 : QString(
                       linkBase +
                       QStringLiteral("$skiptoken=%1-%2").arg(deltaToken).arg(result.size() + 1));
        page.insert(last ? QStringLiteral("@odata.deltaLink") : QStringLiteral("@odata.nextLink"),
                    link);
        result.push_back(QJsonDocument(page).toJson(QJsonDocument::Compact));
    }
    return result;
}

std::vector<QJsonObject> wholeWindow() {
    std::vector<QJsonObject> items;
    for (int index = 0; index < windowEvents; ++index)
        items.push_back(eventJson(index, QStringLiteral("Meeting %1").arg(index)));
    return items;
}

// 300 changed, 100 new and 100 removed events.
std::vector<QJsonObject> changes() {
    std::vector<QJsonObject> items;
    for (int index = 0; index < 300; ++index)
        items.push_back(eventJson(index * 7, QStringLiteral("Moved meeting %1").arg(index)));
    for (int index = 0; index < 100; ++index)
        items.push_back(
            eventJson(windowEvents + index, QStringLiteral("New meeting %1").arg(index)));
    for (int index = 0; index < 100; ++index)
        items.push_back(
            QJsonObject{{QStringLiteral("id"), eventId(index * 7 + 3)},
                        {QStringLiteral("@removed"),
                         QJsonObject{{QStringLiteral("reason"), QStringLiteral("deleted")}}}});
    return items;
}

// A Graph server that serves the window, then the changes, from recorded pages.
class DeltaGraph {
public:
    DeltaGraph() {
        network.setProxy(QNetworkProxy::NoProxy);
        const QString linkBase =
            server.baseURL().toString() + QStringLiteral("/me/calendarView/delta?");
        windowPages = pages(wholeWindow(), linkBase, QStringLiteral("window"));
        changePages = pages(changes(), linkBase, QStringLiteral("changes"));
        server.respondWith([this](const RecordedRequest& request) { return answer(request); });
        GraphClientOptions options;
        options.baseURL = server.baseURL();
        options.sslConfiguration = server.clientConfiguration();
        client = std::make_shared<GraphClient>(&network, std::make_shared<StaticToken>(), options);
    }

    std::shared_ptr<GraphDeltaSync> makeSync(const QString& folder) {
        auto store = std::make_shared<GraphDeltaStore>(folder, GraphDeltaStore::primaryFileName);
        return std::make_shared<GraphDeltaSync>(
            client, std::move(store), [this] { return now; },
            orvo::platform::Calendar(orvo::platform::Calendar::Identifier::gregorian,
                                     orvo::platform::Locale(QStringLiteral("en_US")), utcZone()));
    }

    static std::size_t run(const std::shared_ptr<GraphDeltaSync>& sync) {
        const auto events = QCoro::waitFor(sync->events(account));
        return events.size();
    }

    static constexpr Date start = Date::fromSecondsSince1970(1'715'774'400); // 2024-05-15 12:00 UTC
    Date now = start;
    std::vector<QByteArray> windowPages;
    std::vector<QByteArray> changePages;

private:
    class StaticToken : public GraphTokenProviding {
    public:
        QCoro::Task<QString> accessToken(bool, QStringList) override {
            co_return QStringLiteral("token");
        }
        std::uint64_t accountGeneration() const override { return 1; }
    };

    std::optional<ScriptedReply> answer(const RecordedRequest& request) const {
        const QString skip = request.query(QStringLiteral("$skiptoken"));
        const QString delta = request.query(QStringLiteral("$deltatoken"));
        const auto reply = [](const QByteArray& body) { return ScriptedReply{200, body, {}}; };
        if (!request.query(QStringLiteral("startDateTime")).isEmpty())
            return reply(windowPages.front());
        if (delta == QStringLiteral("window"))
            return reply(changePages.front());
        const QStringList parts = skip.split(u'-');
        const auto& chain = parts.value(0) == QStringLiteral("window") ? windowPages : changePages;
        return reply(chain.at(parts.value(1).toULongLong()));
    }

    FakeGraphServer server;
    QNetworkAccessManager network;
    std::shared_ptr<GraphClient> client;
};

// Made at first use and dropped before the application object goes.
std::unique_ptr<DeltaGraph> sharedGraph;

DeltaGraph& graph() {
    if (!sharedGraph)
        sharedGraph = std::make_unique<DeltaGraph>();
    return *sharedGraph;
}

// Runs `prepare` untimed, then times one call of the sync it returns; the background write
// that follows is waited for untimed, and the sync and its folder are dropped untimed. Fails the
// run unless the whole window comes back.
template <typename Prepare> void timeOneCall(benchmark::State& state, Prepare prepare) {
    std::size_t shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto folder = std::make_unique<QTemporaryDir>();
        auto sync = prepare(folder->path());
        state.ResumeTiming();
        shown = DeltaGraph::run(sync);
        state.PauseTiming();
        QCoro::waitFor(sync->store()->backgroundWorkFinished());
        // Dropping the engine with its state and deleting its folder are no part of a call.
        sync.reset();
        folder.reset();
        state.ResumeTiming();
    }
    if (shown != windowEvents)
        state.SkipWithError("the window did not come back whole");
    state.counters["events"] = static_cast<double>(shown);
}

// From nothing to the 5,000 events of the window: 50 pages over TLS, decoded and sorted.
void firstSyncOf5000Events(benchmark::State& state) {
    timeOneCall(state, [](const QString& folder) {
        graph().now = DeltaGraph::start;
        return graph().makeSync(folder);
    });
}
BENCHMARK(firstSyncOf5000Events)->Unit(benchmark::kMillisecond)->UseRealTime();

// 500 changes to a held window of 5,000 events: 5 pages, applied to a copy of the state.
void deltaOf500Changes(benchmark::State& state) {
    timeOneCall(state, [](const QString& folder) {
        graph().now = DeltaGraph::start;
        auto sync = graph().makeSync(folder);
        DeltaGraph::run(sync);
        QCoro::waitFor(sync->store()->backgroundWorkFinished());
        graph().now = DeltaGraph::start.addingSeconds(30);
        return sync;
    });
}
BENCHMARK(deltaOf500Changes)->Unit(benchmark::kMillisecond)->UseRealTime();

// A recorded page as the Graph client decodes it: straight from the bytes when they allow it.
GraphDeltaPage decodedPage(const QByteArray& bytes) {
    if (auto plain = GraphDeltaPage::readPlain(bytes))
        return std::move(*plain);
    return GraphDeltaPage::fromJson(orvo::platform::json::parseObject(bytes));
}

// The yardstick of the two below: the 50 recorded pages of the first sync parsed as JSON
// documents, nothing more.
void parseRecordedWindowPagesAsJsonDocuments(benchmark::State& state) {
    const auto& recorded = graph().windowPages;
    for (auto _ : state) {
        qsizetype items = 0;
        for (const QByteArray& bytes : recorded)
            items += QJsonDocument::fromJson(bytes).object().value(u"value").toArray().size();
        benchmark::DoNotOptimize(items);
    }
}
BENCHMARK(parseRecordedWindowPagesAsJsonDocuments)->Unit(benchmark::kMillisecond);

// The engine's share without the server: reading the 50 recorded pages of the first sync.
void decodeRecordedWindowPages(benchmark::State& state) {
    const auto& recorded = graph().windowPages;
    for (auto _ : state) {
        std::size_t items = 0;
        for (const QByteArray& bytes : recorded)
            items += decodedPage(bytes).value.size();
        benchmark::DoNotOptimize(items);
    }
}
BENCHMARK(decodeRecordedWindowPages)->Unit(benchmark::kMillisecond);

// Reading the same pages and mapping every event into the agenda's model, as the Microsoft
// source shows them.
void decodeAndMapRecordedWindowPages(benchmark::State& state) {
    const auto& recorded = graph().windowPages;
    const QString email = account.email;
    const CalendarModel calendar = MicrosoftCalendarMapper::calendar(
        GraphCalendar{QStringLiteral("AAMkCalendar="), QStringLiteral("Calendar"), std::nullopt,
                      QStringLiteral("lightBlue"), true, true, std::nullopt, std::nullopt,
                      std::nullopt},
        email);
    std::size_t mapped = 0;
    for (auto _ : state) {
        mapped = 0;
        for (const QByteArray& bytes : recorded) {
            for (const GraphDeltaItem& item : decodedPage(bytes).value) {
                if (item.event &&
                    MicrosoftCalendarMapper::event(*item.event, calendar, email, utcZone()))
                    ++mapped;
            }
        }
        benchmark::DoNotOptimize(mapped);
    }
    if (mapped != windowEvents)
        state.SkipWithError("not every event was mapped");
}
BENCHMARK(decodeAndMapRecordedWindowPages)->Unit(benchmark::kMillisecond);

// The background write of the state of a 5,000-event window (what never runs on the main
// thread): encoding, writing, flushing and renaming.
void writeStateOf5000Events(benchmark::State& state) {
    QTemporaryDir folder;
    auto sync = graph().makeSync(folder.path());
    DeltaGraph::run(sync);
    QCoro::waitFor(sync->store()->backgroundWorkFinished());
    const auto stored = sync->store()->load();
    if (!stored) {
        state.SkipWithError("no state was written");
        return;
    }
    for (auto _ : state)
        sync->store()->save(*stored);
    state.counters["bytes"] = static_cast<double>(stored->toJson().size());
}
BENCHMARK(writeStateOf5000Events)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sharedGraph.reset();
    return 0;
}
