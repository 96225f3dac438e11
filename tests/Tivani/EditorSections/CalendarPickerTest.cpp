/*
 * Tests a button that opens a menu of calendars grouped by account. The fixture holds two
 * calendars with the same title, so the tests can tell selection by id from selection by title. A
 * choice travels from a menu action through calendarChosen to the host, and the picker's selection
 * changes when the host sets the id. The last part measures the width rules and draws the closed
 * buttons and the open menu into one picture for each color scheme.
 */
#include "Tivani/EditorSections/CalendarPicker.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "tests/OrvoKit/KitTestEnvironment.h"
#include "tests/support/Screenshot.h"

#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace orvo::app {
namespace {

using core::CalendarColor;
using core::CalendarModel;

// Fills in just the fields these tests use. Titles are read as UTF-8 because some have accents,
// while ids are plain Latin-1.
CalendarModel calendar(const char* id, const char* title, const CalendarColor& color,
                       const char* account) {
    CalendarModel model;
    model.id = QString::fromLatin1(id);
    model.title = QString::fromUtf8(title);
    model.colorValue = color;
    model.account.title = QString::fromUtf8(account);
    return model;
}

// Two accounts that both have a calendar titled "Trabalho".
std::vector<CalendarSection> twoAccounts() {
    const CalendarColor green = CalendarColor::named(CalendarColor::Named::systemGreen);
    const CalendarColor orange = CalendarColor::named(CalendarColor::Named::systemOrange);
    const CalendarColor blue = CalendarColor::named(CalendarColor::Named::systemBlue);
    // The menu flattens this to five actions: header 0, calendars 1 and 2, header 3, calendar 4.
    // Tests below address actions by these positions, so a calendar added here shifts them.
    return {
        {{QStringLiteral("Local"), {}},
         {calendar("home", "Pessoal", green, "Local"),
          calendar("work-local", "Trabalho", orange, "Local")}},
        {{QStringLiteral("ana@example.com"), {}},
         {calendar("ms:work", "Trabalho", blue, "ana@example.com")}},
    };
}

// A selected id, or none, with the title it should give; an empty expected string stands for no
// title.
struct TitleCase {
    const char* what;
    std::optional<QString> selected;
    const char* expected;
};

TEST(CalendarPicker, SelectedTitleComesFromTheCalendarWithThatId) {
    const TitleCase cases[] = {
        {"nothing selected", std::nullopt, ""},
        {"an id no calendar has, such as a removed one", QStringLiteral("gone"), ""},
        {"a calendar of the first account", QStringLiteral("home"), "Pessoal"},
        {"the second of two calendars with one title", QStringLiteral("ms:work"), "Trabalho"},
    };
    for (const TitleCase& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(selectedCalendarTitle(twoAccounts(), row.selected),
                  QString::fromUtf8(row.expected));
    }
    // With no sections at all, an id that would otherwise be found gives an empty title as well.
    EXPECT_EQ(selectedCalendarTitle({}, QStringLiteral("home")), QString());
}

TEST(CalendarPicker, TheMenuListsEachAccountsCalendarsUnderItsTitleAndMarksTheChosenOne) {
    CalendarPicker picker(twoAccounts(), QStringLiteral("ms:work"),
                          CalendarColor::named(CalendarColor::Named::systemBlue));
    QStringList shown;
    QStringList checked;
    for (const QAction* action : picker.calendarMenu()->actions()) {
        shown << action->text();
        if (action->isChecked())
            checked << action->text();
    }
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Local"), QStringLiteral("Pessoal"),
                                  QStringLiteral("Trabalho"), QStringLiteral("ana@example.com"),
                                  QStringLiteral("Trabalho")}));
    EXPECT_EQ(checked, QStringList{QStringLiteral("Trabalho")});
    // The checked text alone cannot tell the two calendars titled "Trabalho" apart. Position 4 is
    // the one with the id "ms:work", and the single entry in the checked list shows that position
    // 2 is not marked too.
    EXPECT_TRUE(picker.calendarMenu()->actions().at(4)->isChecked());
    EXPECT_FALSE(picker.calendarMenu()->actions().at(0)->isEnabled()) << "headers are not choices";
}

TEST(CalendarPicker, ChoosingReportsTheIdAndLeavesTheSelectionToTheHost) {
    // The id "gone" is in neither account, so the picker starts with a selection that matches no
    // menu entry.
    CalendarPicker picker(twoAccounts(), QStringLiteral("gone"),
                          CalendarColor::named(CalendarColor::Named::clear));
    QStringList chosen;
    QObject::connect(&picker, &CalendarPicker::calendarChosen,
                     [&](const QString& id) { chosen << id; });
    for (const QAction* action : picker.calendarMenu()->actions())
        EXPECT_FALSE(action->isChecked()) << "no calendar has the selected id";

    // Action 2 is the second calendar of the first account, since the account's header takes
    // position 0.
    picker.calendarMenu()->actions().at(2)->trigger();
    EXPECT_EQ(chosen, QStringList{QStringLiteral("work-local")});
    // Triggering the action reports the new id but leaves the old one selected. A host that
    // ignores the signal therefore keeps its previous calendar.
    EXPECT_EQ(picker.selectedCalendarId(), QStringLiteral("gone"));

    picker.setSelectedCalendarId(QStringLiteral("work-local")); // the host's answer
    EXPECT_EQ(picker.selectedCalendarTitle(), QStringLiteral("Trabalho"));
    EXPECT_TRUE(picker.calendarMenu()->actions().at(2)->isChecked());
}

TEST(CalendarPicker, KeepsItsNaturalWidthUpTo180) {
    auto sections = twoAccounts();
    CalendarPicker picker(sections, QStringLiteral("home"),
                          CalendarColor::named(CalendarColor::Named::systemGreen));
    const int shortWidth = picker.sizeHint().width();
    EXPECT_LT(shortWidth, CalendarPicker::greatestWidth);

    // Replaces the title of the selected calendar "home", because the button's width follows the
    // title it shows. Eighty wide letters go well past the limit.
    sections[0].calendars[0].title = QString(80, u'W');
    picker.setCalendarSections(sections);
    // Equality proves that the width is capped at the limit, and also that setCalendarSections
    // makes the size hint follow the new title.
    EXPECT_EQ(picker.sizeHint().width(), CalendarPicker::greatestWidth);
    EXPECT_EQ(picker.sizePolicy().horizontalPolicy(), QSizePolicy::Fixed) << "never stretches";
}

TEST(CalendarPicker, ItsNaturalWidthShowsAShortTitleWhole) {
    for (const char* title : {"Família", "Pessoal", "Calendário", "Trabalho", "iii", "W"}) {
        SCOPED_TRACE(title);
        auto sections = twoAccounts();
        sections[0].calendars[0].title = QString::fromUtf8(title);
        CalendarPicker picker(sections, QStringLiteral("home"),
                              CalendarColor::named(CalendarColor::Named::systemGreen));
        picker.resize(picker.sizeHint());
        // What paintEvent leaves for the title: the width less the margins and the dot.
        const int room = picker.width() - 10 - 8 - 5 - 10;
        // elidedText returns the text unchanged when it fits and puts an ellipsis in it when it
        // does not. The fixed parts add up to 33 pixels, so a title 50 pixels wide needs a size
        // hint of at least 83. The numbers must follow paintEvent if its layout changes.
        EXPECT_EQ(
            picker.fontMetrics().elidedText(picker.selectedCalendarTitle(), Qt::ElideRight, room),
            QString::fromUtf8(title));
    }
}

// The name becomes part of the test's name and of the picture's file name, so it must stay within
// what both allow: letters, digits and underscores.
struct Appearance {
    const char* name;
    kit::OrvoColorScheme scheme;
};

class CalendarPickerScreenshot : public ::testing::TestWithParam<Appearance> {};

// The closed pickers (chosen, long title, nothing chosen, disabled) beside the open menu.
TEST_P(CalendarPickerScreenshot, ButtonsAndMenu) {
    // The scheme is set on the application-wide instance before any widget exists, so the pickers
    // are built and painted under it. It stays in force after this test.
    kit::OrvoApplicationAppearance::instance().setForcedScheme(GetParam().scheme);
    auto sections = twoAccounts();
    sections[1].calendars.push_back(
        calendar("ms:long", "Planejamento trimestral da equipe inteira",
                 CalendarColor::named(CalendarColor::Named::systemPurple), "ana@example.com"));
    QWidget form;
    form.setAutoFillBackground(true);
    auto* column = new QVBoxLayout(&form);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(10);
    // The layout belongs to the form, so each added picker becomes the form's child and is deleted
    // with it.
    column->addWidget(new CalendarPicker(sections, QStringLiteral("home"),
                                         CalendarColor::named(CalendarColor::Named::systemGreen)));
    column->addWidget(new CalendarPicker(sections, QStringLiteral("ms:long"),
                                         CalendarColor::named(CalendarColor::Named::systemPurple)));
    column->addWidget(
        new CalendarPicker({}, std::nullopt, CalendarColor::named(CalendarColor::Named::clear)));
    auto* disabled = new CalendarPicker(sections, QStringLiteral("ms:work"),
                                        CalendarColor::named(CalendarColor::Named::systemBlue));
    disabled->setEnabled(false);
    column->addWidget(disabled);
    column->addStretch();
    // findChild returns the first match in child order, which is the picker for "home" because it
    // was added first. Adding another picker before it would photograph a different menu.
    auto* picker = form.findChild<CalendarPicker*>();
    test::settleLayout(&form);
    // popup() returns at once, where exec() would block the test until the menu closed. The menu
    // opens at the form's right edge.
    picker->calendarMenu()->popup(form.mapToGlobal(QPoint(form.width(), 0)));
    test::settleLayout(picker->calendarMenu());

    const QPixmap buttons = form.grab();
    const QPixmap menu = picker->calendarMenu()->grab();
    // The menu is drawn 8 pixels to the right of the form, and the other 8 of the 16 remain as a
    // margin. A form 200 wide and a menu 150 wide give an image of 366, with the menu in columns
    // 208 to 357.
    QImage shot(buttons.width() + menu.width() + 16, std::max(buttons.height(), menu.height()),
                QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined pixels, and the two grabs do not cover it all: the gap, the
    // margin and the space below the shorter one show this fill.
    shot.fill(form.palette().color(QPalette::Window));
    QPainter painter(&shot);
    painter.drawPixmap(0, 0, buttons);
    painter.drawPixmap(buttons.width() + 8, 0, menu);
    // Painting is finished before the image is read for saving.
    painter.end();
    picker->calendarMenu()->hide();
    const QString path = test::kitTestOutputDirectory().filePath(
        QStringLiteral("calendar-picker-") + QLatin1String(GetParam().name) +
        QStringLiteral(".png"));
    EXPECT_TRUE(shot.save(path, "PNG")) << path.toStdString();
}

// The last argument names the cases after the scheme, so they end in "light" and "dark" instead of
// 0 and 1.
INSTANTIATE_TEST_SUITE_P(Appearances, CalendarPickerScreenshot,
                         ::testing::Values(Appearance{"light", kit::OrvoColorScheme::light},
                                           Appearance{"dark", kit::OrvoColorScheme::dark}),
                         [](const auto& param) { return std::string(param.param.name); });

} // namespace
} // namespace orvo::app
