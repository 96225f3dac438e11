// Builds the event details popover, its menu and map offscreen, in the light and the dark
// appearance, checks what it shows and writes the pictures for a person to look at.
#include "Tivani/EventDetails/EventDetailsViewController.h"

#include "Tivani/EventDetails/ContextMenu.h"
#include "Tivani/EventDetails/ContextMenuFactory.h"
#include "Tivani/EventDetails/MapTileProvider.h"
#include "Tivani/EventDetails/MapView.h"
#include "Tivani/EventDetails/NotesMeetingInfo.h"
#include "Tivani/Settings/BrowserPicker.h"
#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "tests/Tivani/EventDetails/EventDetailsFixture.h"
#include "tests/support/AsyncTestSupport.h"
#include "tests/support/Screenshot.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTextBrowser>
#include <QThreadPool>

#include <gtest/gtest.h>

using namespace orvo::app;
using orvo::core::Attachment;
using orvo::core::EventStatus;
using orvo::core::EventType;
using orvo::core::Participant;
using orvo::kit::OrvoApplicationAppearance;
using orvo::kit::OrvoColorScheme;
using orvo::test::EventDetailsFixture;
using orvo::test::EventMenuFixture;

namespace {

// An unset and an empty ORVO_TEST_OUTPUT_DIR count the same: both fall back to the directory
// compiled in, which is used as it is. A given directory gets the subfolder added, so /tmp/out
// becomes /tmp/out/Tivani/EventDetails.
QDir outputDirectory() {
    QString path = qEnvironmentVariable("ORVO_TEST_OUTPUT_DIR");
    path = path.isEmpty() ? QStringLiteral(ORVO_EVENT_DETAILS_TEST_OUTPUT_DIR)
                          : path + QStringLiteral("/Tivani/EventDetails");
    // mkpath also makes missing parent directories and is content if the path is already there, so
    // tests can call this in any order.
    QDir().mkpath(path);
    return QDir(path);
}

// Tiles drawn here: streets on a pale ground, so the picture shows a map without a server.
class FixtureTiles : public MapTileProviding {
public:
    // Counts the requests, so that a test can tell that the map was built from this provider.
    int asked = 0;
    QCoro::Task<std::optional<QImage>> tile(MapTile) override {
        ++asked;
        QImage image(256, 256, QImage::Format_RGB32);
        image.fill(QColor(0xF2, 0xEF, 0xE9));
        QPainter painter(&image);
        painter.setPen(QPen(Qt::white, 9));
        painter.drawLine(0, 60, 256, 90);
        painter.drawLine(120, 0, 150, 256);
        painter.setPen(QPen(QColor(0xAA, 0xD3, 0xDF), 30));
        painter.drawLine(0, 220, 256, 200);
        co_return image;
    }
};

// The last address stands in angle brackets, which HTML reads as a tag; Meeting checks that it
// does not turn up as text in the notes.
QString html() {
    return QStringLiteral(
        "<p><b>Agenda</b></p><ul><li>Numbers for Q3</li><li>Hiring plan</li></ul>"
        "<p style='color:red'>Please read the <a href='https://example.com/doc'>brief</a> first."
        "</p><img src='https://tracker.example.com/pixel.png'>\n<https://example.com/bare>");
}

orvo::core::EventModel meeting() {
    // The notes come in two parts: the HTML, then dial-in lines between two separators. Meeting
    // relies on this split and expects one text browser for each part, in this order.
    auto event =
        EventMenuFixture::event(EventType::event(EventStatus::accepted), true,
                                html() + QStringLiteral("\n") + NotesMeetingInfo::separator() +
                                    QStringLiteral("\nJoin on your phone: +351 21 000 "
                                                   "0000, ID 123 456#\n") +
                                    NotesMeetingInfo::separator());
    event.title = QStringLiteral("Quarterly planning with the finance team");
    event.url = QUrl(QStringLiteral("https://teams.microsoft.com/l/meetup-join/19%3Ameeting/0"));
    event.location = QStringLiteral("Rua Augusta 24, Lisboa");
    event.timeZone = orvo::platform::TimeZone::utc();
    // The two flags mark the organizer and the user, which is where "Ana Costa (organizer)" and
    // "Me Myself (me)" in Meeting come from. Changing a flag or a name here breaks those
    // expectations.
    event.participants = {
        {QStringLiteral("Ana Costa"), EventStatus::accepted, true, false, std::nullopt},
        {QStringLiteral("Bruno Reis"), EventStatus::declined, false, false, std::nullopt},
        {QStringLiteral("Carla Dias"), EventStatus::pending, false, false, std::nullopt},
        {QStringLiteral("Me Myself"), EventStatus::accepted, false, true, std::nullopt},
        {QStringLiteral("Duarte Lima"), EventStatus::maybe, false, false, std::nullopt},
    };
    // One attachment has a size and the other has none. Meeting has no expectation on them, so
    // they are judged by eye in the lower picture.
    event.attachments = {
        Attachment{QUrl(QStringLiteral("https://files.example.com/b.pdf")), std::nullopt,
                   QStringLiteral("Budget.pdf"), 482'133},
        Attachment{QUrl(QStringLiteral("https://files.example.com/a.key")), std::nullopt,
                   QStringLiteral("Agenda.key"), std::nullopt},
    };
    return event;
}

// Meeting only looks for a degree sign, so these temperatures can change without breaking an
// expectation; they do change the pictures.
Weather forecast() {
    Weather weather;
    weather.day = {orvo::platform::Date(), {24, {}}, {15, {}}, QStringLiteral("cloud.sun")};
    weather.hours = {{orvo::platform::Date(), {21.4, {}}, QStringLiteral("cloud.sun")}};
    return weather;
}

// Collects descendants at any depth, without root itself. The order is that of findChildren, which
// tests rely on when they index the result. The pointers still belong to the widget tree and
// dangle once the view is deleted.
template <typename T> std::vector<T*> all(QWidget* root) {
    auto found = root->findChildren<T*>();
    std::vector<T*> shown;
    for (T* widget : found) {
        // isVisible() would be false for every child of a view that is not on screen. isVisibleTo
        // asks whether the child would show if root did, so a view can be examined without being
        // shown, and explicitly hidden parts are left out.
        if (widget->isVisibleTo(root))
            shown.push_back(widget);
    }
    return shown;
}

// Matches any part of the text, case included, so "Open" is also found inside a longer caption.
// Only labels and buttons are read: text inside a QTextBrowser, such as the notes, does not count,
// which the tests for absent text depend on.
bool showsText(QWidget* root, const QString& text) {
    for (QLabel* label : all<QLabel>(root)) {
        if (label->text().contains(text))
            return true;
    }
    for (QAbstractButton* button : all<QAbstractButton>(root)) {
        if (button->text().contains(text))
            return true;
    }
    return false;
}

// The name ends up both in the test's name and in the picture's file name, so it must be unique
// and hold only characters that GoogleTest accepts there.
struct Appearance {
    const char* name;
    OrvoColorScheme scheme;
};

// Forces the scheme before the test body runs, so the widgets are built under it from the start.
// The setting lives in an object shared by the whole process.
class EventDetailsScreens : public ::testing::TestWithParam<Appearance> {
protected:
    void SetUp() override {
        OrvoApplicationAppearance::instance().setForcedScheme(GetParam().scheme);
    }
    void TearDown() override {
        // Runs after a failed ASSERT too. Without it the last forced scheme would stay on for the
        // tests that follow.
        OrvoApplicationAppearance::instance().setForcedScheme(std::nullopt);
    }
    // name("meeting") gives "meeting-light" or "meeting-dark", which keeps the two runs from
    // overwriting each other's pictures.
    QString name(const char* screen) const {
        return QString::fromLatin1(screen) + u'-' + QString::fromLatin1(GetParam().name);
    }
};

TEST_P(EventDetailsScreens, Meeting) {
    EventDetailsFixture fixture;
    // The map needs this preference, coordinates from the geocoder and tiles; NoTilesNoMap covers
    // the case where only the tiles are lacking.
    fixture.preferences.showMap.set(true);
    fixture.geocoder.answer = orvo::core::Coordinates{38.7092, -9.1366};
    fixture.weatherService.answer = forecast();
    // Declared before the owner of the view, so it is destroyed after the view that was handed its
    // address.
    FixtureTiles tiles;
    const auto model = fixture.make(meeting(), EventDetailsSource::menubar);
    auto* view = new EventDetailsViewController(model, &tiles);
    // Deletes the view on every way out, including the early return of a failed ASSERT.
    std::unique_ptr<QWidget> owner(view);
    // The map is not there right after construction, since it waits for answers that arrive
    // through the event loop. The pictures below need it, hence an ASSERT.
    ASSERT_TRUE(orvo::test::processEventsUntil([view] { return !all<MapView>(view).empty(); }));
    EXPECT_GT(tiles.asked, 0);
    EXPECT_TRUE(showsText(view, QStringLiteral("Quarterly planning")));
    EXPECT_TRUE(showsText(view, QStringLiteral("teams.microsoft.com")));
    EXPECT_TRUE(showsText(view, QStringLiteral("Ana Costa (organizer)")));
    EXPECT_TRUE(showsText(view, QStringLiteral("Me Myself (me)")));
    EXPECT_TRUE(showsText(view, QStringLiteral("Skip")));
    EXPECT_TRUE(showsText(view, QStringLiteral("Accepted")));
    EXPECT_TRUE(showsText(view, QStringLiteral("Share")));
    EXPECT_TRUE(showsText(view, QStringLiteral("°")));
    const auto texts = all<QTextBrowser>(view);
    // One browser for the notes and one for the meeting information. The ASSERT also guards the
    // indexing below.
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_TRUE(texts[0]->toPlainText().contains(QStringLiteral("Hiring plan")));
    EXPECT_FALSE(texts[0]->toPlainText().contains(QStringLiteral("example.com/bare")));
    EXPECT_TRUE(texts[1]->toPlainText().contains(QStringLiteral("ID 123 456#")));
    // The meeting information may take at most 150 pixels in height, however much text it holds.
    EXPECT_LE(texts[1]->height(), 150);
    orvo::test::saveScreenshot(view, outputDirectory(), name("meeting"));
    // The lower half, where the notes, the meeting information and the attachments are.
    for (QScrollArea* scroll : all<QScrollArea>(view))
        scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    // Saved under a name of its own, so the picture of the upper half is kept.
    orvo::test::saveScreenshot(view, outputDirectory(), name("meeting-lower"));
}

// Uses the same helpers as Meeting to check the other side: a reminder offers Open, but neither
// Skip nor Share, both of which an accepted event shows.
TEST_P(EventDetailsScreens, Reminder) {
    EventDetailsFixture fixture;
    auto reminder = EventMenuFixture::event(EventType::reminder(false), true,
                                            QStringLiteral("Bring the signed forms"));
    reminder.title = QStringLiteral("Call the accountant");
    reminder.timeZone = orvo::platform::TimeZone::utc();
    auto* view = new EventDetailsViewController(fixture.make(reminder));
    std::unique_ptr<QWidget> owner(view);
    EXPECT_TRUE(showsText(view, QStringLiteral("Open")));
    EXPECT_FALSE(showsText(view, QStringLiteral("Skip")));
    // A reminder is no event to send to anyone.
    EXPECT_FALSE(showsText(view, QStringLiteral("Share")));
    orvo::test::saveScreenshot(view, outputDirectory(), name("reminder"));
}

TEST_P(EventDetailsScreens, Menu) {
    EventMenuFixture fixture;
    auto event = EventMenuFixture::event(EventType::event(EventStatus::pending), true,
                                         QStringLiteral("https://zoom.us/j/42"));
    // The menu's actions report to a dummy observer, as nothing is chosen here. The test has no
    // expectations of its own: it builds the menu, opens it and saves the picture.
    auto menuModel = ContextMenuFactory::makeViewModel(
        event, fixture.services(), ContextMenuSource::calendar,
        orvo::platform::rx::Observer<ContextCallbackAction>::dummy());
    auto* menu = new ContextMenu(menuModel);
    std::unique_ptr<QWidget> owner(menu);
    menu->popup(QPoint(20, 20));
    orvo::test::saveScreenshot(menu, outputDirectory(), name("menu"));
    // Closed only after the picture is taken, since the menu has to be open for it.
    menu->close();
}

// Runs each of the three tests above once per appearance, six runs in all, with names that end in
// /light or /dark.
INSTANTIATE_TEST_SUITE_P(Appearances, EventDetailsScreens,
                         ::testing::Values(Appearance{"light", OrvoColorScheme::light},
                                           Appearance{"dark", OrvoColorScheme::dark}),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST(EventDetailsView, NativeMeetingLinkShowsOnlyTheJoinButton) {
    EventDetailsFixture fixture;
    fixture.workspace.installedSchemes.insert(QStringLiteral("zoommtg"));
    auto event = EventMenuFixture::event(EventType::event(EventStatus::unknown), true,
                                         QStringLiteral("https://zoom.us/j/42"));
    auto* view = new EventDetailsViewController(fixture.make(event));
    std::unique_ptr<QWidget> owner(view);
    // The address still stands in the event's notes, but showsText does not read text browsers, so
    // this looks at the link row alone.
    EXPECT_FALSE(showsText(view, QStringLiteral("zoom.us")));
    // No options button for an unknown status: the footer holds Open alone.
    EXPECT_FALSE(showsText(view, QStringLiteral("Accepted")));
}

// The browser choice sits in the link row, right of the address, and goes with the row: a
// native meeting link and no link at all show neither.
TEST(EventDetailsView, TheBrowserPickerSitsInTheLinkRowOfAWebLink) {
    // The last two fields are the condition and the expected result: whether the Zoom scheme is
    // installed, and whether the picker is shown.
    struct Case {
        const char* name;
        const char* notes;
        bool zoomInstalled;
        bool shown;
    };
    for (const Case& c : {Case{"web link", "see https://example.com/doc", false, true},
                          Case{"native meeting link", "https://zoom.us/j/42", true, false},
                          Case{"no link", "no link here", false, false}}) {
        // Made anew for each case, so a scheme installed for one does not carry over to the next.
        EventDetailsFixture fixture;
        if (c.zoomInstalled)
            fixture.workspace.installedSchemes.insert(QStringLiteral("zoommtg"));
        auto* view = new EventDetailsViewController(fixture.make(EventMenuFixture::event(
            EventType::event(EventStatus::accepted), true, QString::fromUtf8(c.notes))));
        std::unique_ptr<QWidget> owner(view);
        // Positions are compared below, and they mean nothing until the layout has placed the
        // widgets.
        orvo::test::settleLayout(view);
        const auto pickers = all<BrowserPicker>(view);
        ASSERT_EQ(pickers.size(), c.shown ? 1u : 0u) << c.name;
        if (!c.shown)
            continue;
        QLabel* address = nullptr;
        for (QLabel* label : all<QLabel>(view)) {
            if (label->text().contains(QStringLiteral("example.com/doc")))
                address = label;
        }
        ASSERT_TRUE(address) << c.name;
        // geometry() is relative to the parent widget, so the comparisons hold only while the
        // picker and the address label share one parent.
        const QRect picker = pickers[0]->geometry();
        // QRect::right() is the last pixel inside: a label at 0 that is 100 wide has right() 99,
        // so a picker that starts at 100, directly beside it, passes.
        EXPECT_GE(picker.left(), address->geometry().right()) << c.name;
        // Asks for overlapping heights and not for equal tops, as the two may differ in height. A
        // picker from 10 to 30 and an address from 14 to 26 share a line, since 10 < 26 and 14 <
        // 30.
        EXPECT_TRUE(picker.top() < address->geometry().bottom() &&
                    address->geometry().top() < picker.bottom())
            << c.name << ": not on the address's line";
        EXPECT_FALSE(pickers[0]->accessibleName().isEmpty()) << c.name << ": named for readers";
    }
}

// sendEvent delivers straight to the target and returns once it is handled, so neither keyboard
// focus nor a turn of the event loop is needed. The release follows the press as with a real key.
void press(QWidget* target, Qt::Key key) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &up);
}

// Picked from the picker's own list, a browser is kept for the calendar, and the control,
// its arrow alone while the calendar followed the default, then shows the browser's icon.
TEST(EventDetailsView, ABrowserPickedFromTheListIsKeptForTheCalendar) {
    EventDetailsFixture fixture;
    // Main is the default and Alpha is not, so finding Alpha kept below can only come from the
    // choice made in the list.
    fixture.browsers.installed = {
        {QStringLiteral("main.desktop"), QStringLiteral("Main"), QStringLiteral("main")},
        {QStringLiteral("alpha.desktop"), QStringLiteral("Alpha"), QStringLiteral("alpha")}};
    fixture.browsers.defaultId = QStringLiteral("main.desktop");
    auto* view = new EventDetailsViewController(fixture.make(EventMenuFixture::event(
        EventType::event(EventStatus::accepted), true, QStringLiteral("https://example.com/a"))));
    std::unique_ptr<QWidget> owner(view);
    orvo::test::settleLayout(view);
    const auto pickers = all<BrowserPicker>(view);
    ASSERT_EQ(pickers.size(), 1u);
    BrowserPicker* picker = pickers[0];
    // The width with the arrow alone. It is checked before the choice so that the last expectation
    // shows a change.
    EXPECT_EQ(picker->maximumWidth(), 15);

    picker->showPopup();
    // The keys go to the list's view, so it has to be open before they are sent.
    ASSERT_TRUE(orvo::test::processEventsUntil([picker] { return picker->view()->isVisible(); }));
    // Main, the separator, Alpha: the list steps over the separator.
    press(picker->view(), Qt::Key_Down);
    // Return takes the current row, Alpha after one step down, and closes the list.
    press(picker->view(), Qt::Key_Return);
    ASSERT_TRUE(orvo::test::processEventsUntil([picker] { return !picker->view()->isVisible(); }));
    // The choice is stored under the calendar's id, so this relies on the fixture's event
    // belonging to "cal-1".
    EXPECT_EQ(fixture.preferences.defaultBrowserPerCalendar.value().value(QStringLiteral("cal-1")),
              QStringLiteral("alpha.desktop"));
    EXPECT_GT(picker->maximumWidth(), 15);
}

// A long address loses its end behind an ellipsis on one line; the whole address stays in its
// tooltip and accessible name, and the buttons beside it keep their size.
TEST(EventDetailsView, ALongAddressIsCutAtItsEnd) {
    EventDetailsFixture fixture;
    // 20 characters of scheme and host, 300 letters and 4 for "/end" make 324, far more than a
    // line holds. The distinct ending tells the whole address from a cut one.
    const QString address =
        QStringLiteral("https://example.com/") + QString(300, u'a') + QStringLiteral("/end");
    auto* view = new EventDetailsViewController(fixture.make(
        EventMenuFixture::event(EventType::event(EventStatus::accepted), true, address)));
    std::unique_ptr<QWidget> owner(view);
    orvo::test::settleLayout(view);
    QLabel* shown = nullptr;
    // Searched by its beginning, as the end is what the label is expected to lose.
    for (QLabel* label : all<QLabel>(view)) {
        if (label->text().startsWith(QStringLiteral("https://example.com/aaa")))
            shown = label;
    }
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->text().endsWith(QChar(0x2026))) << shown->text().toStdString();
    // The ellipsis alone does not prove a fit: the shortened text, measured in the label's own
    // font, must also be no wider than the label.
    EXPECT_LE(shown->fontMetrics().horizontalAdvance(shown->text()), shown->width());
    EXPECT_TRUE(shown->toolTip().contains(address));
    EXPECT_EQ(shown->accessibleName(), address);
    // A long address must not take its room from the buttons: each keeps at least the width it
    // asks for.
    for (QAbstractButton* button : all<QAbstractButton>(view))
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
    const QStringList clipped = orvo::test::clippedContent(view);
    EXPECT_TRUE(clipped.isEmpty()) << clipped.join(u'\n').toStdString();
}

TEST(EventDetailsView, NoTilesNoMap) {
    struct NoTiles : MapTileProviding {
        // Answers at once with no image, the way a provider reports that it has no tile.
        QCoro::Task<std::optional<QImage>> tile(MapTile) override { co_return std::nullopt; }
    } tiles;
    EventDetailsFixture fixture;
    // The preference and the coordinates are set as in Meeting, so it is the lack of tiles that
    // keeps the map away.
    fixture.preferences.showMap.set(true);
    fixture.geocoder.answer = orvo::core::Coordinates{38.7, -9.1};
    auto event = meeting();
    auto* view = new EventDetailsViewController(fixture.make(event), &tiles);
    std::unique_ptr<QWidget> owner(view);
    QApplication::processEvents();
    EXPECT_TRUE(all<MapView>(view).empty());
}

// The link comes first and "Last line" last, so a test can tell that both ends arrived. The first
// line has 34 characters and each added one 52, so 384 rounds reach 20,002 and the loop stops; the
// result has 20,011.
QString longNotes() {
    QString notes = QStringLiteral("Agenda https://example.com/agenda\n");
    while (notes.size() < 20'000)
        notes += QStringLiteral("A line of the minutes that nobody reads to its end.\n");
    return notes + QStringLiteral("Last line");
}

// Long notes are made by the real worker and arrive whole, links and all, at their height.
TEST(EventDetailsView, LongNotesArriveFromTheWorker) {
    EventDetailsFixture fixture;
    auto* view = new EventDetailsViewController(fixture.make(
        EventMenuFixture::event(EventType::event(EventStatus::accepted), true, longNotes())));
    std::unique_ptr<QWidget> owner(view);
    // Waits for the text's last words and not just for a browser, since the notes are made apart
    // from the view and may come later than it does.
    const auto notesShown = [view] {
        const auto texts = all<QTextBrowser>(view);
        return texts.size() == 1 && texts[0]->toPlainText().endsWith(QStringLiteral("Last line"));
    };
    ASSERT_TRUE(orvo::test::processEventsUntil(notesShown));
    QTextBrowser* notes = all<QTextBrowser>(view).front();
    // The document is made by a worker but must belong to the view's thread by now, because a
    // widget may only use objects of its own thread.
    EXPECT_EQ(notes->document()->thread(), view->thread());
    // The plain address has to arrive as a real anchor, which the plain text alone would not show.
    EXPECT_TRUE(notes->document()->toHtml().contains(
        QStringLiteral("href=\"https://example.com/agenda\"")));
    // The browser is as tall as its whole text, so it does not scroll by itself. The cast drops
    // the fraction: a document 900.6 high asks for 900.
    EXPECT_GE(notes->height(), static_cast<int>(notes->document()->size().height()));
}

// A view closed while its notes are being made: the answer finds no browser and is dropped.
TEST(EventDetailsView, ClosedBeforeItsNotesArrive) {
    EventDetailsFixture fixture;
    auto view = std::make_unique<EventDetailsViewController>(fixture.make(
        EventMenuFixture::event(EventType::event(EventStatus::accepted), true, longNotes())));
    // Deleted before the test lets the event loop run, so an answer that comes through the loop
    // finds the view gone.
    view.reset();
    // Lets the work on the global pool finish first, so that its answer is already on its way when
    // the events are processed below.
    QThreadPool::globalInstance()->waitForDone();
    // Several turns, because handling one event can queue another.
    for (int turn = 0; turn < 5; ++turn)
        QApplication::processEvents();
    // There is no state left to examine: the test passes by getting here without a crash.
    SUCCEED();
}

} // namespace
