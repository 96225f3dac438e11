/*
 * Drives the widget host, its timelines, drawing surfaces, menus and D-Bus links against a fake
 * clock, a temporary folder and a private bus. The host tests build a WidgetHost from the
 * fixture's options and then act as the application or the user would: renaming a snapshot into
 * place, sending a bus call, or right-clicking. Results are read back through records, entries,
 * signals or the bytes on disk. Stored records are written before the host is built, because the
 * host is expected to start with them. Effects that arrive through the event loop are awaited with
 * processEventsUntil.
 */
#include "widget/AgendaOpener.h"
#include "widget/WidgetBusAdaptors.h"
#include "widget/WidgetConfigurationDialog.h"
#include "widget/WidgetConfigurationOpener.h"
#include "widget/WidgetHost.h"
#include "widget/WidgetSurface.h"
#include "widget/WidgetTimeline.h"
#include "widget/WidgetWindow.h"

#include "RoridoDizi/Snapshot/WidgetReloadBus.h"
#include "tests/OrvoKit/AccessibleTree.h"
#include "tests/Tivani/ShownWindows.h"
#include "tests/fakes/FakeWallClock.h"
#include "tests/fakes/PrivateBus.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/widget/WidgetTestSupport.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <set>

using orvo::core::AgendaSnapshot;
using orvo::core::WidgetReloadBus;
using orvo::platform::Date;
using orvo::test::FakeWallClock;
using orvo::test::PrivateBus;
using orvo::test::processEventsUntil;
using orvo::test::utc;
using namespace orvo::widget;

namespace {

// Seconds since the Unix epoch for 2018-06-10 00:00 UTC; noon adds 43,200 and gives 1528632000.
constexpr double june10 = 1528588800;
constexpr double noon = june10 + 12 * 3600;

// Entries fall 0, 600 and 1200 seconds after the load, with a reload due at 1800, and the clock is
// walked across those times. One second before a boundary the old entry must still be current;
// exactly on it the new one is. The provider runs once for the whole span and again when
// reloadAfter is reached.
TEST(WidgetTimeline, ShowsTheLatestEntryThatHasComeAndKeepsTwoTimersAtMost) {
    FakeWallClock clock(utc(noon));
    int provided = 0;
    WidgetTimeline timeline(
        [&](Date now) {
            ++provided;
            WidgetTimeline::Entries entries;
            for (double offset : {0.0, 600.0, 1200.0})
                entries.entries.push_back({now.addingSeconds(offset), nullptr, false});
            entries.reloadAfter = now.addingSeconds(1800);
            return entries;
        },
        clock, WidgetTimeline::immediate());
    int changes = 0;
    QObject::connect(&timeline, &WidgetTimeline::entryChanged, [&] { ++changes; });
    timeline.reload();
    EXPECT_EQ(timeline.current()->date, utc(noon));
    // Two entries and a reload are still ahead here, which would take three timers if each had its
    // own.
    EXPECT_LE(clock.pendingTimers(), 2u);
    clock.advance(599);
    EXPECT_EQ(timeline.current()->date, utc(noon));
    clock.advance(1);
    EXPECT_EQ(timeline.current()->date, utc(noon + 600));
    // A sleep past two entries lands on the later one.
    clock.advance(700);
    EXPECT_EQ(timeline.current()->date, utc(noon + 1200));
    EXPECT_EQ(provided, 1);
    // The provider now receives noon + 1800 as its time, so its entry with offset 0 carries that
    // date.
    clock.set(utc(noon + 1800));
    EXPECT_EQ(provided, 2);
    EXPECT_EQ(timeline.current()->date, utc(noon + 1800));
    // One change each for the first load, the entries at 600 and 1200, and the second load at
    // 1800.
    EXPECT_EQ(changes, 4);
    EXPECT_LE(clock.pendingTimers(), 2u);
}

// Gives each test its own folder, clock and host options. Members are initialised in declaration
// order, so folder has to stay ahead of the two paths built from it. The options point back into
// the fixture, so a host made from them must be gone before the fixture is.
struct HostFixture : ::testing::Test {
    QTemporaryDir folder;
    QString recordsPath = folder.filePath(QStringLiteral("config/widgets.json"));
    QString snapshotPath = folder.filePath(QStringLiteral("group/agenda-snapshot.json"));
    FakeWallClock clock{utc(noon)};
    std::atomic<int> fallbackCalls = 0;

    // Creates just the group folder, where tests write snapshots directly. The config folder is
    // left out: WidgetRecords::write has to manage without it, and tests that write raw bytes
    // there create it first.
    void SetUp() override { QDir().mkpath(folder.filePath(QStringLiteral("group"))); }

    WidgetHostOptions options() {
        WidgetHostOptions made;
        made.recordsPath = recordsPath;
        made.snapshotPath = snapshotPath;
        // Gives no snapshot, so without a snapshot file an entry's snapshot stays null. The count
        // lets a test see that a load took place.
        made.fallback = [this](Date, const std::optional<AgendaSnapshot>&,
                               const orvo::platform::Calendar&) {
            ++fallbackCalls;
            return std::optional<AgendaSnapshot>{};
        };
        made.clock = &clock;
        // Tests read entries right after building a host, so loading must not be left to a later
        // turn of the event loop.
        made.runner = WidgetTimeline::immediate();
        made.calendar = [] { return orvo::test::calendarIn("UTC"); };
        made.showWindows = false;
        return made;
    }

    // Without ids the configuration keeps its defaults, so two such records of one kind have equal
    // configurations.
    static WidgetRecord record(const char* id, WidgetKind kind, QStringList ids = {}) {
        WidgetRecord made;
        made.id = QString::fromLatin1(id);
        made.kind = kind;
        if (!ids.isEmpty())
            made.configuration.ids = ids;
        return made;
    }
};

// Widgets a and b match, c differs by its calendar id and d by its kind, so four widgets need
// three timelines. Removing c, the sole user of its timeline, drops that timeline and leaves a, b
// and d in the stored file.
TEST_F(HostFixture, WidgetsOfEqualKindAndConfigurationShareATimeline) {
    WidgetRecords::write(
        recordsPath, {record("a", WidgetKind::agenda), record("b", WidgetKind::agenda),
                      record("c", WidgetKind::agenda, {"X"}), record("d", WidgetKind::reminders)});
    WidgetHost host(options());
    EXPECT_EQ(host.timelineCount(), 3u);
    host.remove(QStringLiteral("c"));
    EXPECT_EQ(host.timelineCount(), 2u);
    EXPECT_EQ(WidgetRecords::read(recordsPath)->size(), 3u);
}

// Widgets never moved all stand at the default place; each new one lands where none stands,
// whatever the others' places, so no widget hides another.
TEST_F(HostFixture, ANewWidgetLandsWhereNoOtherStands) {
    const QPoint home = WidgetWindow::defaultPosition(QString());
    WidgetRecord moved = record("moved", WidgetKind::agenda);
    // Takes the spot 24 by 24 pixels from the default place. A search that counted just the
    // never-moved widgets would put the third case's first new widget there, on top of this one.
    moved.position = home + QPoint(24, 24);
    struct Case {
        const char* what;
        std::vector<WidgetRecord> stored;
    } cases[] = {
        {"none yet", {}},
        {"one never moved", {record("still", WidgetKind::agenda)}},
        {"one moved onto the next step, then one never moved",
         {moved, record("still", WidgetKind::reminders)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WidgetRecords::write(recordsPath, c.stored);
        WidgetHost host(options());
        // Each addition has to avoid the stored widgets and the earlier additions; the cases end
        // with 4, 5 and 6 distinct places.
        for (int i = 0; i < 4; ++i)
            ASSERT_FALSE(host.add(WidgetKind::agenda, WidgetFamily::medium).isEmpty());
        std::set<std::pair<int, int>> places;
        for (const WidgetRecord& each : host.records()) {
            // A record without a position stands at its screen's default place, which therefore
            // counts as taken. The insert reports false in second when the same coordinates are
            // already in the set.
            const QPoint at = each.position.value_or(WidgetWindow::defaultPosition(each.screen));
            EXPECT_TRUE(places.insert({at.x(), at.y()}).second)
                << each.id.toStdString() << " stands on another at " << at.x() << "," << at.y();
        }
    }
}

// A damaged file would swallow every widget added after it; it is set aside as the
// preferences are, with its bytes, and a new file keeps the widgets from now on.
TEST_F(HostFixture, ADamagedWidgetsFileIsSetAsideAndNewWidgetsAreKept) {
    struct Case {
        const char* what;
        std::function<void(const QString&)> make;
        bool keptAsFolder;
    } cases[] = {
        {"not JSON",
         [](const QString& path) { ASSERT_TRUE(orvo::test::writeBytes(path, "{ not widgets")); },
         false},
        {"over the size limit",
         [](const QString& path) {
             // The text is valid JSON with an empty widget list, so its size is the one reason to
             // refuse it: the padding alone reaches maxFileSize and the text around it goes past.
             ASSERT_TRUE(orvo::test::writeBytes(
                 path, R"({"widgets": [], "padding": ")" +
                           QByteArray(WidgetRecords::maxFileSize, 'x') + R"("})"));
         },
         false},
        {"a folder of that name",
         [](const QString& path) {
             QDir().mkpath(path);
             ASSERT_TRUE(orvo::test::writeBytes(path + QStringLiteral("/inside"), "x"));
         },
         true},
    };
    const QString aside = recordsPath + QStringLiteral(".invalid");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The previous case may have left either name as a file or as a folder, so both are
        // cleared in both forms. A leftover .invalid could block the move or pass for this case's
        // result.
        QDir(recordsPath).removeRecursively();
        QFile::remove(recordsPath);
        QFile::remove(aside);
        QDir(aside).removeRecursively();
        QDir().mkpath(QFileInfo(recordsPath).absolutePath());
        c.make(recordsPath);
        // Read before the host is built, because building it moves the file away.
        const QByteArray damaged = orvo::test::fileBytes(recordsPath);
        std::vector<bool> keptAtLogin;
        WidgetHostOptions made = options();
        made.keepAtLogin = [&](bool wanted) { keptAtLogin.push_back(wanted); };
        WidgetHost host(std::move(made));
        EXPECT_TRUE(host.recordsReadable());
        const QString id = host.add(WidgetKind::agenda, WidgetFamily::small);

        const auto stored = WidgetRecords::read(recordsPath);
        ASSERT_TRUE(stored);
        ASSERT_EQ(stored->size(), 1u);
        EXPECT_EQ(stored->front().id, id);
        EXPECT_EQ(QFileInfo(aside).isDir(), c.keptAsFolder);
        if (!c.keptAsFolder) {
            EXPECT_EQ(orvo::test::fileBytes(aside), damaged);
        }
        // Building a host without widgets asks for no login entry, and adding the first widget
        // asks for one.
        EXPECT_EQ(keptAtLogin, (std::vector{false, true}));
    }
}

// A file that cannot even be moved aside is never written over.
TEST_F(HostFixture, AnUnreadableWidgetsFileThatCannotBeSetAsideIsNeverWrittenOver) {
    const QByteArray garbage = "{ not widgets";
    QDir().mkpath(QFileInfo(recordsPath).absolutePath());
    ASSERT_TRUE(orvo::test::writeBytes(recordsPath, garbage));
    // An older folder of that name is never removed, so the file has nowhere to go.
    QDir().mkpath(recordsPath + QStringLiteral(".invalid"));
    ASSERT_TRUE(orvo::test::writeBytes(recordsPath + QStringLiteral(".invalid/inside"), "x"));
    bool keptAtLogin = false;
    WidgetHostOptions made = options();
    made.keepAtLogin = [&](bool wanted) { keptAtLogin = wanted; };
    WidgetHost host(std::move(made));
    EXPECT_FALSE(host.recordsReadable());
    // Adding still returns an id although nothing can be stored, so the host accepts the widget
    // while the file keeps its bytes.
    EXPECT_FALSE(host.add(WidgetKind::agenda, WidgetFamily::small).isEmpty());
    EXPECT_EQ(orvo::test::fileBytes(recordsPath), garbage);
    EXPECT_FALSE(keptAtLogin);
}

TEST_F(HostFixture, TheLoginEntryFollowsWhetherAnyWidgetExists) {
    std::vector<bool> asked;
    WidgetHostOptions made = options();
    made.keepAtLogin = [&](bool wanted) { asked.push_back(wanted); };
    WidgetHost host(std::move(made));
    const QString id = host.add(WidgetKind::reminders, WidgetFamily::large);
    host.remove(id);
    // The requests come in this order: false for the empty host, true for the first widget, false
    // once the last one is removed.
    EXPECT_EQ(asked, (std::vector{false, true, false}));
}

TEST_F(HostFixture, ARenameInTheGroupFolderReloadsEveryTimeline) {
    WidgetRecords::write(recordsPath, {record("a", WidgetKind::agenda)});
    WidgetHost host(options());
    EXPECT_FALSE(host.entryOf(QStringLiteral("a"))->snapshot);
    // Connected after the host is built, so its first load is not counted.
    int reloads = 0;
    QObject::connect(&host, &WidgetHost::reloaded, [&] { ++reloads; });
    // The application writes under a temporary name and renames it into place.
    const QString temporary = folder.filePath(QStringLiteral("group/.agenda-snapshot.json.tmp"));
    const AgendaSnapshot written(utc(noon),
                                 {orvo::test::snapshotEvent("e", "Lunch", noon + 60, noon + 120)},
                                 std::nullopt, std::nullopt);
    ASSERT_TRUE(orvo::test::writeBytes(temporary, written.encoded()));
    // QFile::rename refuses an existing target, and none exists yet. No events are processed
    // between the write and the rename, so any notice of the folder change is handled with the
    // finished file already in place.
    ASSERT_TRUE(QFile::rename(temporary, snapshotPath));
    ASSERT_TRUE(processEventsUntil([&] { return reloads > 0; }));
    ASSERT_TRUE(host.entryOf(QStringLiteral("a"))->snapshot);
    EXPECT_EQ(host.entryOf(QStringLiteral("a"))->snapshot->events.size(), 1u);
}

TEST_F(HostFixture, StoredCalendarsThatAreGoneMeanAllCalendars) {
    // The snapshot lists one calendar, A, and its one event is assigned to it below. The id
    // "deleted" matches no listed calendar, so that widget shows every event, while the filter on
    // "A" still applies and matches.
    AgendaSnapshot written(utc(noon),
                           {orvo::test::snapshotEvent("e", "Lunch", noon + 60, noon + 120)},
                           std::vector{orvo::test::calendarInfo("A", "Work")}, std::nullopt);
    written.events[0].calendarID = QStringLiteral("A");
    ASSERT_TRUE(orvo::test::writeBytes(snapshotPath, written.encoded()));
    WidgetRecords::write(recordsPath, {record("gone", WidgetKind::agenda, {"deleted"}),
                                       record("kept", WidgetKind::agenda, {"A"})});
    WidgetHost host(options());
    EXPECT_EQ(host.entryOf(QStringLiteral("gone"))->snapshot->events.size(), 1u);
    EXPECT_EQ(host.entryOf(QStringLiteral("kept"))->snapshot->events.size(), 1u);
}

struct OnPrivateBus : HostFixture {
    PrivateBus bus;
    // This override replaces the base SetUp, so it calls it first to get the group folder.
    // Skipping here also keeps the test body from running, so the tests need no bus checks of
    // their own.
    void SetUp() override {
        HostFixture::SetUp();
        if (!bus.isRunning())
            GTEST_SKIP() << "no dbus-daemon";
    }
};

TEST_F(OnPrivateBus, TheApplicationsReloadCallReachesEveryTimeline) {
    WidgetRecords::write(recordsPath, {record("a", WidgetKind::agenda)});
    WidgetHost host(options());
    QDBusConnection service = bus.connect(QStringLiteral("widget"));
    QObject busObject;
    // The adaptor is a child of busObject, which deletes it. Its callback refers to host, which is
    // declared earlier and so outlives both.
    new WidgetCenterAdaptor(&busObject, [&host] { host.scheduleReload(); });
    ASSERT_TRUE(service.registerObject(WidgetReloadBus::path, &busObject));
    // The object is registered before the name, so a caller that finds the service also finds the
    // object behind it.
    ASSERT_TRUE(service.registerService(WidgetReloadBus::service));
    // Building the host may already have called the fallback, so the test waits for a rise above
    // this count.
    const int before = fallbackCalls;
    QDBusMessage call = QDBusMessage::createMethodCall(
        WidgetReloadBus::service, WidgetReloadBus::path, WidgetReloadBus::interface,
        WidgetReloadBus::reloadAllTimelines);
    // With auto-start off, the bus does not try to launch a service for this call. The send does
    // not wait for an answer, so the effect is awaited in the event loop.
    call.setAutoStartService(false);
    ASSERT_TRUE(bus.connect(QStringLiteral("application")).send(call));
    ASSERT_TRUE(processEventsUntil([&] { return fallbackCalls > before; }));
}

TEST_F(OnPrivateBus, AClickOpensTheAgendaInTheRunningApplicationOrStartsIt) {
    QDBusConnection widget = bus.connect(QStringLiteral("widget-side"));
    QStringList started;
    // The launcher only records what it is given, so no process starts. While nobody owns the
    // application's name on the private bus, openAgenda turns to this launcher with the program
    // and the agenda address.
    const AgendaOpener opener(widget, QStringLiteral("/opt/orvo/bin/orvo-calendar"),
                              [&](const QString& program, const QStringList& arguments) {
                                  started << program << arguments;
                                  return true;
                              });
    EXPECT_TRUE(opener.openAgenda());
    EXPECT_EQ(started, (QStringList{"/opt/orvo/bin/orvo-calendar", "orvoagenda://agenda"}));

    QDBusConnection application = bus.connect(QStringLiteral("application-side"));
    QObject appObject;
    // The application's interface, as far as this call goes: Open arrives as an activation.
    bool reached = false;
    new WidgetApplicationAdaptor(&appObject, [&] { reached = true; });
    ASSERT_TRUE(application.registerObject(AgendaOpener::applicationPath, &appObject));
    ASSERT_TRUE(application.registerService(AgendaOpener::applicationService));
    // Cleared so that the last check proves the launcher was not used once the application is on
    // the bus.
    started.clear();
    EXPECT_TRUE(opener.openAgenda());
    EXPECT_TRUE(processEventsUntil([&] { return reached; }));
    EXPECT_TRUE(started.isEmpty());
}

// The point (50, 50) lies outside the link, which covers x 10 to 160 and y 120 to 150; (50, 130)
// lies inside it. The third gesture moves 40 pixels each way, beyond Qt's default drag distance of
// 10, so it asks for a move and its release opens nothing.
TEST(WidgetSurface, AClickOpensTheAgendaALinkItsAddressAndADragNeither) {
    WidgetSurface surface;
    WidgetDrawing drawing;
    drawing.size = QSizeF(170, 170);
    drawing.links.push_back(
        {QRectF(10, 120, 150, 30), QUrl(QStringLiteral("https://meet.example/j")), "Join"});
    surface.setDrawing(drawing);
    int agenda = 0;
    int moves = 0;
    QList<QUrl> links;
    QObject::connect(&surface, &WidgetSurface::agendaRequested, [&] { ++agenda; });
    QObject::connect(&surface, &WidgetSurface::linkActivated,
                     [&](const QUrl& url) { links << url; });
    QObject::connect(&surface, &WidgetSurface::moveRequested, [&] { ++moves; });
    // The buttons argument is the state after the event: left held for a press or a move, none for
    // a release. The event is delivered before sendEvent returns, so the surface need not be
    // shown.
    const auto press = [&](QPointF at, QEvent::Type type, Qt::MouseButtons buttons) {
        QMouseEvent event(type, at, surface.mapToGlobal(at), Qt::LeftButton, buttons,
                          Qt::NoModifier);
        QApplication::sendEvent(&surface, &event);
    };
    press({50, 50}, QEvent::MouseButtonPress, Qt::LeftButton);
    press({50, 50}, QEvent::MouseButtonRelease, Qt::NoButton);
    press({50, 130}, QEvent::MouseButtonPress, Qt::LeftButton);
    press({50, 130}, QEvent::MouseButtonRelease, Qt::NoButton);
    press({50, 50}, QEvent::MouseButtonPress, Qt::LeftButton);
    press({90, 90}, QEvent::MouseMove, Qt::LeftButton);
    press({90, 90}, QEvent::MouseButtonRelease, Qt::NoButton);
    EXPECT_EQ(agenda, 1);
    EXPECT_EQ(links, QList<QUrl>{QUrl(QStringLiteral("https://meet.example/j"))});
    EXPECT_EQ(moves, 1);
}

TEST(WidgetSurface, ReadersFindItsRowsAndLinksAndPressThemAsClicks) {
    using orvo::test::AccessibleText;
    WidgetSurface surface;
    WidgetDrawing drawing;
    drawing.size = QSizeF(170, 170);
    // The row ends at x 130 and the link starts at 135, so the two do not overlap.
    drawing.rows.push_back(
        {QRectF(10, 40, 120, 30), QStringLiteral("Standup"), QStringLiteral("9:00 \u2013 10:00")});
    drawing.links.push_back({QRectF(135, 45, 22, 18),
                             QUrl(QStringLiteral("https://meet.example/j")),
                             QStringLiteral("Join meeting")});
    surface.setDrawing(drawing);
    surface.show();
    int agenda = 0;
    QList<QUrl> links;
    QObject::connect(&surface, &WidgetSurface::agendaRequested, [&] { ++agenda; });
    QObject::connect(&surface, &WidgetSurface::linkActivated,
                     [&](const QUrl& url) { links << url; });
    EXPECT_EQ(
        orvo::test::accessibleTexts(&surface, {QAccessible::Button, QAccessible::Link}),
        (std::vector<AccessibleText>{
            {QAccessible::Button, QStringLiteral("Standup"), QStringLiteral("9:00 \u2013 10:00")},
            {QAccessible::Link, QStringLiteral("Join meeting"), QString()},
        }));
    QAccessibleInterface* row =
        orvo::test::findAccessible(&surface, QAccessible::Button, QStringLiteral("Standup"));
    ASSERT_NE(row, nullptr);
    // Accessible rectangles are in screen coordinates, so the row's place in the drawing is mapped
    // to global first.
    EXPECT_EQ(row->rect(), QRect(surface.mapToGlobal(QPoint(10, 40)), QSize(120, 30)));
    EXPECT_TRUE(orvo::test::pressAccessible(row));
    EXPECT_EQ(agenda, 1);
    EXPECT_TRUE(links.isEmpty());
    EXPECT_TRUE(orvo::test::pressAccessible(
        orvo::test::findAccessible(&surface, QAccessible::Link, QStringLiteral("Join meeting"))));
    EXPECT_EQ(links, QList<QUrl>{QUrl(QStringLiteral("https://meet.example/j"))});
    EXPECT_EQ(agenda, 1);

    // A new entry's drawing replaces the items.
    drawing.rows.front().name = QStringLiteral("Lunch");
    surface.setDrawing(drawing);
    // Items are looked up afresh by name, since row was obtained for the previous drawing.
    EXPECT_EQ(orvo::test::findAccessible(&surface, QAccessible::Button, QStringLiteral("Standup")),
              nullptr);
    EXPECT_NE(orvo::test::findAccessible(&surface, QAccessible::Button, QStringLiteral("Lunch")),
              nullptr);
}

// Clicks the entry of an open menu as the pointer does: press and release over it.
void choose(QMenu& menu, const QString& title) {
    QAction* chosen = nullptr;
    for (QAction* action : menu.actions()) {
        // Texts are compared whole, so the title must match exactly, down to the single ellipsis
        // character in "Edit widget…".
        if (action->text() == title)
            chosen = action;
    }
    ASSERT_NE(chosen, nullptr) << title.toStdString();
    const QPointF inside = menu.actionGeometry(chosen).center();
    const QPointF global = menu.mapToGlobal(inside);
    QMouseEvent press(QEvent::MouseButtonPress, inside, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, inside, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(&menu, &press);
    QApplication::sendEvent(&menu, &release);
}

// A shown widget, its real menu and its real configuration dialog, and whether the window
// ever went while the right-click that opened its menu was still being handled.
struct WidgetMenuFixture : HostFixture {
    std::unique_ptr<WidgetHost> host;
    // Becomes null by itself when the window is destroyed, which is how the tests see that it has
    // gone.
    QPointer<WidgetWindow> window;
    bool rightClickHandled = false;
    bool goneUnderItsRightClick = false;

    void SetUp() override {
        HostFixture::SetUp();
        WidgetRecords::write(recordsPath, {record("a", WidgetKind::agenda)});
        WidgetHostOptions made = options();
        made.showWindows = true;
        host = std::make_unique<WidgetHost>(std::move(made));
        // The host is also the context object, so the connection ends with it.
        QObject::connect(host.get(), &WidgetHost::editRequested, host.get(),
                         [this](const QString& id) { WidgetConfigurationOpener::open(*host, id); });
        window = host->window(QStringLiteral("a"));
        ASSERT_NE(window, nullptr);
        // This connection has no context object and writes to the fixture, so the window has to be
        // destroyed while the fixture still exists.
        QObject::connect(window, &QObject::destroyed,
                         [this] { goneUnderItsRightClick = !rightClickHandled; });
    }

    // Closes whatever a failed test left open before the host goes, since the opener was handed a
    // reference to that host. Windows released with deleteLater are then destroyed by delivering
    // their DeferredDelete events, while the flags they write to are still there.
    void TearDown() override {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        if (auto* dialog = orvo::test::shownWindow<WidgetConfigurationDialog>())
            dialog->reject();
        host.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Right-clicks the widget and chooses `entry` in the menu that opens.
    void chooseInMenu(const QString& entry) {
        // Armed before the click is sent, because the menu may run its own event loop inside
        // sendEvent and would then wait for a choice that never comes.
        orvo::test::answerWhenShown<QMenu>([entry](QMenu& menu) {
            choose(menu, entry);
            return true;
        });
        const QPoint at(20, 20);
        QContextMenuEvent click(QContextMenuEvent::Mouse, at, window->surface()->mapToGlobal(at));
        QApplication::sendEvent(window->surface(), &click);
        rightClickHandled = true;
    }
};

TEST_F(WidgetMenuFixture, RemovedFromItsMenuTheWidgetGoesOnlyOnceTheRightClickIsHandled) {
    chooseInMenu(QStringLiteral("Remove widget"));
    // Calling processEvents repeatedly outside a running event loop does not deliver
    // DeferredDelete events, so each turn sends them explicitly. Without that, a window released
    // with deleteLater would stay and the wait would run out.
    EXPECT_TRUE(processEventsUntil([this] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull();
    }));
    EXPECT_FALSE(goneUnderItsRightClick);
    EXPECT_TRUE(host->records().empty());
}

TEST_F(WidgetMenuFixture, TheConfigurationChosenInTheDialogReachesTheWidget) {
    orvo::test::answerWhenShown<WidgetConfigurationDialog>([](WidgetConfigurationDialog& dialog) {
        // Flips the box whatever its state, so the test does not depend on the default.
        dialog.allDay()->setChecked(!dialog.allDay()->isChecked());
        dialog.accept();
        return true;
    });
    const bool allDayBefore = host->records().front().configuration.allDayEvents;
    chooseInMenu(QStringLiteral("Edit widget…"));
    EXPECT_TRUE(processEventsUntil(
        [&] { return host->records().front().configuration.allDayEvents != allDayBefore; }));
}

// The widget goes while its configuration is open (as the user may remove it elsewhere): the
// window goes once nothing of it runs, and the answer brings no widget back.
TEST_F(WidgetMenuFixture, AWidgetRemovedWhileItsConfigurationIsOpenGoesAndStaysGone) {
    orvo::test::answerWhenShown<WidgetConfigurationDialog>(
        [this](WidgetConfigurationDialog& dialog) {
            // Answers in two steps. While the window exists, the widget is removed and false asks
            // to be called again; once the window is gone, the dialog is accepted and true ends
            // the exchange. Accepting in the first step would never test an answer that arrives
            // after the removal.
            if (!window.isNull()) {
                host->remove(QStringLiteral("a"));
                return false;
            }
            dialog.accept();
            return true;
        });
    chooseInMenu(QStringLiteral("Edit widget…"));
    EXPECT_TRUE(processEventsUntil([this] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return window.isNull() && orvo::test::shownWindow<WidgetConfigurationDialog>() == nullptr;
    }));
    EXPECT_FALSE(goneUnderItsRightClick);
    EXPECT_TRUE(host->records().empty());
}

TEST(WidgetWindow, PlacesWithinTheScreensFreeArea) {
    const QRect free = QGuiApplication::primaryScreen()->availableGeometry();
    const QSize size(360, 170);
    struct Case {
        const char* name;
        std::optional<QPoint> position;
        QPoint expected;
    };
    // QRect::right() is left + width - 1, hence the + 1 that sets the widget flush with the edge.
    // In a free area 1920 wide starting at 0, right() is 1919 and x becomes 1919 - 360 + 1 = 1560,
    // so the widget ends exactly at 1920.
    const Case cases[] = {
        {"no place yet", std::nullopt, free.topLeft() + QPoint(40, 40)},
        {"inside", free.topLeft() + QPoint(10, 20), free.topLeft() + QPoint(10, 20)},
        {"past the right and bottom edges", free.bottomRight() + QPoint(500, 500),
         QPoint(free.right() - size.width() + 1, free.bottom() - size.height() + 1)},
        {"before the left and top edges", free.topLeft() - QPoint(900, 900), free.topLeft()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WidgetRecord record;
        // No screen has this name, so placement has to fall back to the primary screen, whose free
        // area the expected points are built from.
        record.screen = QStringLiteral("a screen that is gone");
        record.position = c.position;
        EXPECT_EQ(WidgetWindow::placement(record, size), c.expected);
    }
}

} // namespace
