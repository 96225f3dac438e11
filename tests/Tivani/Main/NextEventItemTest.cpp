#include "Tivani/Main/NextEventItem.h"

#include "Tivani/NextEvent/NextEventViewModel.h"
#include "Tivani/StatusItems/StatusItemPreferredPosition.h"

#include "platform/rx/Just.h"
#include "platform/statusitems/StatusItem.h"
#include "tests/Tivani/NextEvent/NextEventModelFixture.h"

#include <gtest/gtest.h>

using namespace orvo::app;
using orvo::test::meeting;

namespace {

// A tray item that only remembers what it was told.
class RecordingStatusItem final : public orvo::platform::StatusItem {
public:
    QImage image;
    bool visible = false;
    std::vector<bool> visibility;
    void setImage(const QImage& value) override { image = value; }
    void setToolTip(const QString&) override {}
    void setVisible(bool value) override {
        visible = value;
        visibility.push_back(value);
    }
    bool isVisible() const override { return visible; }
};

struct NextEventItemTest : orvo::test::NextEventModelFixture {
    RecordingStatusItem item;

    NextEventItem::Services services() {
        NextEventItem::Services result;
        result.preferences = &preferences;
        result.sounds = &sounds;
        result.settings = &settings;
        result.nextEventCalendars = calendars.asObservable();
        result.dateProvider = dates;
        result.calendarService = &calendarService;
        result.workspace = &workspace;
        result.screenProvider = &screen;
        result.textScaling = orvo::platform::rx::just(1.0);
        result.scheduler = scheduler;
        return result;
    }
};

TEST_F(NextEventItemTest, ShowsTheItemOnlyWhileThereIsAnEvent) {
    calendarService.entries = {meeting(QStringLiteral("a"), 1, 2)};
    NextEventItem next(NextEventType::event, item, services(), detailsShown);
    advanceToMinutes(0.5);
    EXPECT_TRUE(item.visible);
    EXPECT_FALSE(item.image.isNull()) << "the item shows the view's drawing";
    advanceToMinutes(2.1);
    EXPECT_FALSE(item.visible);
    EXPECT_EQ(item.visibility, (std::vector<bool>{true, false}));
}

TEST_F(NextEventItemTest, NoEventLeavesTheItemHiddenWhereItWas) {
    const QString name = NextEventViewModel::itemName(NextEventType::reminder);
    defaults->set(250, savedStatusItemPositionKey(name));
    defaults->set(0, statusItemPositionKey(name));
    NextEventItem next(NextEventType::reminder, item, services(), detailsShown);
    advanceToMinutes(1);
    EXPECT_FALSE(item.visible);
    EXPECT_EQ(item.visibility, std::vector<bool>{false});
    EXPECT_EQ(defaults->integer(statusItemPositionKey(name)), 0);
}

TEST_F(NextEventItemTest, ShowingTheItemPutsItBackAtItsSavedPlace) {
    const QString name = NextEventViewModel::itemName(NextEventType::event);
    defaults->set(250, savedStatusItemPositionKey(name));
    defaults->set(0, statusItemPositionKey(name));
    calendarService.entries = {meeting(QStringLiteral("a"), 1, 2)};
    NextEventItem next(NextEventType::event, item, services(), detailsShown);
    advanceToMinutes(0.5);
    ASSERT_TRUE(item.visible);
    EXPECT_EQ(defaults->integer(statusItemPositionKey(name)), 250);
}

} // namespace
