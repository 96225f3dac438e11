/*
 * Checks how the application's parts are put together: the local source, the optional Microsoft
 * side and the store that reads from both. The environment is built either from a local source and
 * a sign-in, or from a ready list of sources with the Microsoft parts made beforehand. Requests go
 * to a fake Graph server, whose record shows what was sent and what was not. The tests run from no
 * sign-in, through a sign-in without an account, to a signed-in account with events from both
 * sources.
 */
#include "RoridoDizi/AgendaEnvironment.h"
#include "RoridoDizi/Store/AgendaStore.h"
#include "tests/RoridoDizi/Microsoft/Source/MicrosoftSourceFixture.h"
#include "tests/RoridoDizi/Store/StoreTestSupport.h"
#include "tests/fakes/FakeLocalSource.h"

#include <QFile>

namespace orvo::test {
namespace {

class AgendaEnvironmentWiring : public MicrosoftSourceFixture {
protected:
    // Only names the folder; a test that needs it on disk creates it first.
    QString deltaFolder() const { return QDir(root.path()).filePath(QStringLiteral("env")); }

    // The shipped settings, pointed at the fake server.
    core::GraphClientOptions fakeGraph() {
        // Starts from the shipped options and replaces only the address, the TLS configuration and
        // the sleep function, so the remaining settings are tested as they ship.
        core::GraphClientOptions options = core::AgendaEnvironment::graphOptions();
        options.baseURL = graph.server.baseURL();
        options.sslConfiguration = graph.server.clientConfiguration();
        options.sleep = graph.options().sleep;
        return options;
    }

    std::shared_ptr<FakeLocalSource> local = std::make_shared<FakeLocalSource>();
};

TEST_F(AgendaEnvironmentWiring, ShippedGraphSettingsBoundEveryRequest) {
    const core::GraphClientOptions options = core::AgendaEnvironment::graphOptions();
    EXPECT_EQ(options.baseURL, QUrl(QStringLiteral("https://graph.microsoft.com/v1.0")));
    EXPECT_EQ(options.maxRetryDelaySeconds, 10);
    // A transfer time-out of zero means none at all in Qt, so the check asks for a positive value
    // and not for a certain figure.
    EXPECT_GT(options.timeout.count(), 0) << "every request has a transfer time-out";
}

TEST_F(AgendaEnvironmentWiring, WithoutASignInOnlyTheLocalSourceIsRead) {
    struct Case {
        const char* what;
        std::shared_ptr<core::CalendarSource> eventKit;
        std::vector<core::CalendarSourceKind> kinds;
    } cases[] = {
        {"local source", local, {core::CalendarSourceKind::eventKit}},
        {"no source at all", nullptr, {}},
    };
    for (const Case& c : cases) {
        // The null sign-in is what leaves the Microsoft side out; the network and the Graph
        // options are passed all the same.
        core::AgendaEnvironment environment(c.eventKit, nullptr, &graph.network, deltaFolder(), {},
                                            fakeGraph());
        EXPECT_FALSE(environment.microsoft()) << c.what;
        EXPECT_EQ(environment.eventKit(), c.eventKit) << c.what;
        EXPECT_EQ(environment.store()->sourceKinds(), c.kinds) << c.what;
        // Asks for a Microsoft calendar although no Microsoft source exists. The store must answer
        // with an empty, complete result and not with an error, or a calendar remembered from an
        // earlier sign-in would look like a failure.
        const auto fetched = waitForOutcome(environment.store()->events(
            utc(2024, 9, 2), utc(2024, 9, 9), {core::CalendarID::microsoft(QStringLiteral("c2"))}));
        ASSERT_TRUE(fetched.value) << c.what;
        EXPECT_TRUE(fetched.value->events.empty()) << c.what;
        EXPECT_TRUE(fetched.value->isComplete()) << c.what;
    }
    // Checked after both cases, so neither building the environment nor reading events contacted
    // Graph.
    EXPECT_TRUE(graph.server.requests().empty());
}

TEST_F(AgendaEnvironmentWiring, ASignInWithoutAccountStillBuildsTheMicrosoftSide) {
    QDir().mkpath(deltaFolder());
    // Left empty, since the test only asks whether the file is still there.
    const QString stale = QDir(deltaFolder()).filePath(QStringLiteral("graph-delta.json"));
    QFile file(stale);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // A sign-in object without a signed-in account. Its presence alone decides that the Microsoft
    // parts are built and that the store lists their source.
    auth = makeAuth();

    core::AgendaEnvironment environment(local, auth, &graph.network, deltaFolder(), {},
                                        fakeGraph());

    ASSERT_TRUE(environment.microsoft());
    // Safe to dereference only after the assertion above, as microsoft() is empty when there is no
    // sign-in.
    const auto& microsoft = *environment.microsoft();
    EXPECT_EQ(microsoft.auth, auth);
    EXPECT_TRUE(microsoft.graphClient && microsoft.calendarService && microsoft.meetingTimes &&
                microsoft.photoFetcher && microsoft.source);
    EXPECT_EQ(microsoft.calendarService->joinURLPollDelay(), std::chrono::milliseconds(1500));
    EXPECT_FALSE(microsoft.source->account());
    EXPECT_EQ(
        environment.store()->sourceKinds(),
        (std::vector{core::CalendarSourceKind::eventKit, core::CalendarSourceKind::microsoft}));
    // The file is not necessarily gone when the constructor returns, so events are processed until
    // it disappears.
    EXPECT_TRUE(processEventsUntil([&] { return !QFile::exists(stale); }))
        << "the delta state of an earlier account is dropped";
}

TEST_F(AgendaEnvironmentWiring, TheStoreReadsBothSourcesThroughTheEnvironment) {
    auth = makeAuth();
    // Signing in comes before the Microsoft parts are made, and the source then reports this
    // account.
    signIn(*auth, ana);
    replyCalendars({calendarJson(QStringLiteral("c1"), QStringLiteral("Work"), true),
                    calendarJson(QStringLiteral("c2"), QStringLiteral("Team"))});
    // Only c2 gets a scripted view; c1 is disabled below and is not among the calendars asked for.
    replyView(QStringLiteral("c2"),
              valuePage({titledEvent("m1", "Graph review", "2024-09-03T09:00:00.0000000",
                                     "2024-09-03T10:00:00.0000000")}));
    local->calendarList = {calendarNamed(QStringLiteral("home"), QStringLiteral("Home"))};
    local->eventList = {agendaItem(QStringLiteral("l1"), QStringLiteral("Dentist"),
                                   utc(2024, 9, 4, 8).secondsSince1970(),
                                   utc(2024, 9, 4, 9).secondsSince1970())};
    disabled = {core::CalendarID::microsoft(QStringLiteral("c1"))};

    // Made separately here because this call accepts the clock and the disabled calendars as
    // functions. Both read the fixture's members, so a test can change them afterwards.
    auto microsoft = core::AgendaEnvironment::makeMicrosoft(
        auth, &graph.network, deltaFolder(), [this] { return clock; }, [this] { return disabled; },
        fakeGraph());
    core::AgendaEnvironment environment({local, microsoft.source}, microsoft);

    // The environment was given a plain list of sources and still has to pick out the local one.
    EXPECT_EQ(environment.eventKit(), local);
    EXPECT_EQ(
        environment.store()->sourceKinds(),
        (std::vector{core::CalendarSourceKind::eventKit, core::CalendarSourceKind::microsoft}));
    EXPECT_EQ(microsoft.source->account(), ana);
    // The source reports the bare Graph id "c1", although the setting holds a CalendarID made by
    // CalendarID::microsoft.
    EXPECT_EQ(microsoft.source->disabledCalendarIds(), QSet<QString>{QStringLiteral("c1")});

    const auto calendars = waitForOutcome(environment.store()->calendars());
    ASSERT_TRUE(calendars.value);
    const auto fetched = waitForOutcome(
        environment.store()->events(utc(2024, 9, 2), utc(2024, 9, 9),
                                    {core::CalendarID::eventKit(QStringLiteral("home")),
                                     core::CalendarID::microsoft(QStringLiteral("c2"))}));
    ASSERT_TRUE(fetched.value);
    EXPECT_TRUE(fetched.value->isComplete());
    QStringList titles = titlesOf(fetched.value->events);
    // Sorted so that the check does not depend on the order in which the store merges its sources.
    titles.sort();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("Dentist"), QStringLiteral("Graph review")}));
    EXPECT_EQ(graph.server.requestsTo("GET", viewPath(QStringLiteral("c2"))).size(), 1u);
    const auto lists = graph.server.requestsTo("GET", calendarsPath);
    // One list request has to serve both calendars() and events(). The count is asserted first
    // because the next check reads the first element.
    ASSERT_EQ(lists.size(), 1u);
    EXPECT_EQ(lists[0].header("authorization"), QByteArray("Bearer access-1"))
        << "the Graph client takes its token from the sign-in";
}

} // namespace
} // namespace orvo::test
