// The countdown item's face and the full-screen alert, offscreen: how they react to their
// models, and pictures of them on a light and a dark panel.
#include "Tivani/NextEvent/EventFullScreenTitle.h"
#include "Tivani/NextEvent/EventFullScreenView.h"
#include "Tivani/NextEvent/EventFullScreenWindow.h"
#include "Tivani/NextEvent/NextEventView.h"

#include "Tivani/Controls/ViewBindings.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "tests/Tivani/NextEvent/NextEventModelFixture.h"

#include <QApplication>
#include <QDialog>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QToolButton>

using namespace orvo::app;
using namespace std::chrono_literals;
namespace rx = orvo::platform::rx;
using orvo::core::EventModel;
using orvo::core::EventStatus;
using orvo::kit::OrvoApplicationAppearance;
using orvo::kit::OrvoColorScheme;
using orvo::test::meeting;

namespace {

struct NextEventViewTest : orvo::test::NextEventModelFixture {
    std::vector<std::shared_ptr<EventFullScreenViewModel>> presented;
    int closed = 0;

    NextEventView::AlertPresenter fakePresenter() {
        return [this](std::shared_ptr<EventFullScreenViewModel> alert) {
            presented.push_back(alert);
            return rx::Disposables::create([this] { ++closed; });
        };
    }
};

TEST_F(NextEventViewTest, BurstOfChangesGivesOneUpdateFiftyMillisecondsAfterTheLast) {
    calendarService.entries = {meeting(QStringLiteral("a"), 10, 40)};
    auto model = makeModel();
    NextEventView view(*model, fakePresenter(), scheduler);
    std::vector<rx::Duration> updates;
    auto watch = view.viewUpdated().subscribe(
        [&](const rx::Unit&) { updates.push_back(scheduler->clock()); });
    ASSERT_EQ(updates.size(), 1u) << "once at subscription";
    preferences.eventStatusItemLength.set(3);
    scheduler->advanceBy(20ms);
    preferences.eventStatusItemLength.set(5);
    scheduler->advanceBy(49ms);
    EXPECT_EQ(updates.size(), 1u);
    scheduler->advanceBy(1ms);
    EXPECT_EQ(updates.size(), 2u);
}

TEST_F(NextEventViewTest, NewAlertIsShownBeforeThePreviousCloses) {
    preferences.showFullScreenEvent.set(true);
    calendarService.entries = {meeting(QStringLiteral("a"), -1, 2),
                               meeting(QStringLiteral("b"), 2, 30)};
    auto model = makeModel();
    NextEventView view(*model, fakePresenter(), scheduler);
    scheduler->advanceBy(1ms);
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_EQ(closed, 0);
    advanceToMinutes(2.01);
    ASSERT_EQ(presented.size(), 2u);
    EXPECT_EQ(closed, 1);
}

// The face has no parent: were it ever shown, it would be a window of its own on the desktop.
// The tray item alone comes and goes with the event.
TEST_F(NextEventViewTest, NeverAWindowOfItsOwnAndTitleHiddenAtLengthZero) {
    preferences.eventStatusItemLength.set(0);
    calendarService.entries = {meeting(QStringLiteral("a"), 10, 40)};
    auto model = makeModel();
    NextEventView view(*model, fakePresenter(), scheduler);
    scheduler->advanceBy(1ms);
    QApplication::processEvents();
    EXPECT_FALSE(view.isVisible());
    const QImage withoutTitle = ViewBindings::asImage(&view);
    preferences.eventStatusItemLength.set(18);
    const QImage withTitle = ViewBindings::asImage(&view);
    ASSERT_FALSE(withoutTitle.isNull());
    EXPECT_LT(withoutTitle.width(), withTitle.width());
    calendarService.entries.clear();
    calendarService.announceDataChange();
    scheduler->advanceBy(1s);
    calendarService.entries = {meeting(QStringLiteral("b"), 20, 40)};
    calendarService.announceDataChange();
    scheduler->advanceBy(1s);
    QApplication::processEvents();
    EXPECT_FALSE(view.isVisible()) << "not even for the next event";
}

struct Look {
    const char* name;
    OrvoColorScheme scheme;
    QColor panel;
};

class NextEventScreenshot : public NextEventViewTest, public ::testing::WithParamInterface<Look> {};

TEST_P(NextEventScreenshot, FilledBorderedPendingRedAndUntitled) {
    const Look look = GetParam();
    OrvoApplicationAppearance::instance().setForcedScheme(look.scheme);
    struct Face {
        EventModel event;
        double secondsBefore;
        int length;
    };
    EventModel filled = meeting(QStringLiteral("filled"), 0, 0);
    filled.title = QStringLiteral("Design review with the whole team");
    EventModel bordered = meeting(QStringLiteral("bordered"), 0, 0, EventStatus::maybe);
    bordered.title = QStringLiteral("Optional sync");
    bordered.calendar.colorValue = orvo::core::CalendarColor::systemOrange;
    EventModel pending = meeting(QStringLiteral("pending"), 0, 0, EventStatus::pending);
    pending.title = QStringLiteral("Invitation: 1:1");
    pending.calendar.colorValue = orvo::core::CalendarColor::systemPurple;
    EventModel red = meeting(QStringLiteral("red"), 0, 0);
    red.title = QStringLiteral("Standup");
    red.calendar.colorValue = orvo::core::CalendarColor::systemGreen;
    const std::vector<Face> faces{{filled, 25 * 60, 18},
                                  {bordered, 3 * 3600, 18},
                                  {pending, 90, 18},
                                  {red, 24, 18},
                                  {filled, 25 * 60, 0}};
    preferences.eventStatusItemFlashing.set(true);
    std::vector<QImage> images;
    for (const Face& face : faces) {
        EventModel event = face.event;
        const auto now = dates->now();
        event.start = now.addingSeconds(face.secondsBefore);
        event.end = event.start.addingSeconds(1800);
        calendarService.entries = {event};
        preferences.eventStatusItemLength.set(face.length);
        auto model = makeModel();
        NextEventView view(*model, fakePresenter(), scheduler);
        scheduler->advanceBy(1ms);
        images.push_back(ViewBindings::asImage(&view, look.scheme));
        ASSERT_FALSE(images.back().isNull());
    }
    int width = 16;
    for (const QImage& image : images)
        width += int(image.deviceIndependentSize().width()) + 16;
    QImage sheet(QSize(width, 40), QImage::Format_ARGB32_Premultiplied);
    sheet.fill(look.panel);
    QPainter painter(&sheet);
    int x = 16;
    for (const QImage& image : images) {
        painter.drawImage(QPointF(x, 10), image);
        x += int(image.deviceIndependentSize().width()) + 16;
    }
    painter.end();
    const QString path = orvo::test::statusItemsOutputDirectory().filePath(
        QStringLiteral("next-event-%1.png").arg(QString::fromLatin1(look.name)));
    EXPECT_TRUE(sheet.save(path, "PNG")) << path.toStdString();
    OrvoApplicationAppearance::instance().setForcedScheme(OrvoColorScheme::noPreference);
}

INSTANTIATE_TEST_SUITE_P(
    NextEventView, NextEventScreenshot,
    ::testing::Values(Look{"light", OrvoColorScheme::light, QColor(0xF0, 0xF0, 0xF0)},
                      Look{"dark", OrvoColorScheme::dark, QColor(0x20, 0x20, 0x22)}),
    [](const auto& testInfo) { return std::string(testInfo.param.name); });

struct AlertViewTest : NextEventViewTest {
    std::shared_ptr<EventFullScreenViewModel> makeAlert(bool withLink) {
        EventModel event = meeting(QStringLiteral("a"), 0, 45);
        event.title = QStringLiteral("Quarterly planning with the product team");
        if (withLink)
            event.url = QUrl(QStringLiteral("https://meet.example.com/quarterly"));
        return EventFullScreenViewModel::make(event, dates, false, preferences, workspace,
                                              scheduler, [] {});
    }
};

TEST_F(AlertViewTest, ButtonsStayDisabledForTheFirstSecondAndAHalf) {
    auto alert = makeAlert(true);
    EventFullScreenView view(alert);
    view.resize(1024, 700);
    view.show();
    QApplication::processEvents();
    EXPECT_FALSE(view.primaryButton()->isEnabled());
    view.primaryButton()->click();
    EXPECT_TRUE(workspace.opened.empty());
    scheduler->advanceBy(1500ms);
    EXPECT_TRUE(view.primaryButton()->isEnabled());
    EXPECT_TRUE(view.closeButton()->isEnabled());
    view.primaryButton()->click();
    EXPECT_EQ(workspace.opened.size(), 1u);
}

// A title longer than two lines is cut at the end of its second line with an ellipsis, and
// the lines shown fit the height the title takes (it was cut through its middle, centred).
TEST_F(AlertViewTest, ALongTitleShowsTwoWholeLinesEndingInAnEllipsis) {
    const QString longTitle =
        QStringLiteral("Quarterly planning with the product team, the design team and everyone "
                       "who asked to join from the regional offices");
    for (const QString& title : {QStringLiteral("Planning"), longTitle}) {
        EventModel event = meeting(QStringLiteral("a"), 0, 45);
        event.title = title;
        EventFullScreenView view(EventFullScreenViewModel::make(event, dates, false, preferences,
                                                                workspace, scheduler, [] {}));
        view.resize(1024, 700);
        view.show();
        QApplication::processEvents();
        const QStringList lines = view.title()->shownLines();
        const QFontMetricsF metrics(view.title()->font());
        EXPECT_GE(view.title()->height() + 1, static_cast<double>(lines.size()) * metrics.lineSpacing())
            << "every shown line fits";
        if (title == longTitle) {
            ASSERT_EQ(lines.size(), 2);
            EXPECT_TRUE(lines.last().endsWith(QChar(0x2026))) << lines.last().toStdString();
            EXPECT_EQ(view.title()->toolTip(), longTitle);
        } else {
            EXPECT_EQ(lines, QStringList{title});
            EXPECT_TRUE(view.title()->toolTip().isEmpty());
        }
        EXPECT_EQ(view.title()->accessibleName(), title);
    }
}

TEST_F(AlertViewTest, PresentingAnswersAModalDialogWithCancel) {
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    QApplication::processEvents();
    auto* window = new EventFullScreenWindow(new EventFullScreenView(makeAlert(false)));
    window->present(QGuiApplication::primaryScreen());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(window->geometry(), QGuiApplication::primaryScreen()->availableGeometry());
    window->close();
    delete window;
}

TEST_F(AlertViewTest, ScreenshotsAtLevelsZeroAndFour) {
    for (const int level : {0, 4}) {
        auto alert = makeAlert(level == 0);
        alert->setTransparencyLevel(level);
        EventFullScreenView view(alert);
        view.resize(1280, 800);
        // What lies behind the backdrop: a light desktop, so its see-through level shows.
        QImage shot(view.size(), QImage::Format_ARGB32_Premultiplied);
        shot.fill(QColor(0xC8, 0xD8, 0xE8));
        view.show();
        QApplication::processEvents();
        scheduler->advanceBy(1500ms);
        QApplication::processEvents();
        view.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);
        const QString path = orvo::test::statusItemsOutputDirectory().filePath(
            QStringLiteral("alert-level-%1.png").arg(level));
        EXPECT_TRUE(shot.save(path, "PNG")) << path.toStdString();
    }
}

} // namespace
