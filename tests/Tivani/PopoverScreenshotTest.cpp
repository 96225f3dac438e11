// Builds the popover, its controls and pickers offscreen, in the light and the dark
// appearance, and writes what they draw as PNG files for a person to look at.
#include "Tivani/Controls/HighlightedTextInput.h"
#include "Tivani/Controls/Icons.h"
#include "Tivani/Controls/ImageButton.h"
#include "Tivani/Controls/TextInput.h"
#include "Tivani/Controls/InputBorder.h"
#include "Tivani/Controls/Label.h"
#include "Tivani/Controls/SearchSuggestionView.h"
#include "Tivani/Controls/TitleButton.h"
#include "Tivani/Pickers/FreeDayOrvitoView.h"
#include "Tivani/Pickers/MonthPickerViewController.h"
#include "Tivani/Pickers/TimeZonePicker.h"
#include "Tivani/Popover/PopoverWindow.h"

#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "OrvoKit/Tokens/OrvoTheme.h"
#include "platform/foundation/Calendar.h"
#include "platform/rx/BehaviorSubject.h"
#include "platform/rx/ImmediateScheduler.h"
#include "tests/OrvoKit/KitTestEnvironment.h"
#include "tests/OrvoKit/fakes/InMemoryPreferences.h"
#include "tests/RoridoDizi/FixedDateProvider.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace orvo::app;
using orvo::kit::OrvoApplicationAppearance;
using orvo::kit::OrvoColorScheme;
using orvo::platform::Calendar;
using orvo::platform::Date;
using orvo::platform::Locale;
using orvo::platform::TimeZone;
using orvo::platform::rx::BehaviorSubject;
using orvo::platform::rx::DisposeBag;

namespace {

// Pairs a colour scheme with the word that stands for it both in the image's file name and in the
// name of the test.
struct Appearance {
    const char* name;
    OrvoColorScheme scheme;
};

// The whole suite runs once per entry, so six tests and two entries give twelve images. A further
// entry needs a name of its own, or its images would overwrite those of another.
constexpr Appearance appearances[] = {{"light", OrvoColorScheme::light},
                                      {"dark", OrvoColorScheme::dark}};

// Noon UTC on Thursday, 15 January 2026. A fixed instant keeps the images from changing with the
// day of the run, and the dates written out by hand below, such as "Thursday, January 15", have to
// agree with it.
const Date january = Date::fromSecondsSince1970(1'768'478'400);

// googletest builds a new fixture for each test and appearance, so the members below start afresh
// every time. Being members, they also outlive the widgets that a test body creates on top of
// them.
class PopoverScreenshots : public ::testing::TestWithParam<Appearance> {
protected:
    // Runs before the test body, so the scheme is already in force when the widgets are built. The
    // appearance object is shared by the whole process and keeps the scheme until the next SetUp
    // sets its own.
    void SetUp() override {
        OrvoApplicationAppearance::instance().setForcedScheme(GetParam().scheme);
    }

    // A window of the scheme's background around `content`, grabbed and written out.
    void save(QWidget* content, const char* screen, bool onBackground = true) {
        // Owns `content` as well once the layout has taken it in, so leaving this method deletes
        // the frame and everything inside it. A caller that keeps `onBackground` must pass a
        // widget made with new and must not touch it afterwards.
        std::unique_ptr<QWidget> frame;
        QWidget* shown = content;
        if (onBackground) {
            frame = std::make_unique<QWidget>();
            frame->setAutoFillBackground(true);
            auto* layout = new QVBoxLayout(frame.get());
            layout->setContentsMargins(16, 16, 16, 16);
            layout->addWidget(content);
            shown = frame.get();
        }
        // The order matters: showing the widget and running its events settles styles and layouts,
        // adjustSize then works from final size hints, and the second round of events delivers the
        // resize. A grab before that could catch the earlier geometry.
        shown->show();
        QApplication::processEvents();
        shown->adjustSize();
        QApplication::processEvents();
        const QPixmap shot = shown->grab();
        // A failed ASSERT returns from this method alone, not from the test that called it, and it
        // compiles only because the method returns void.
        ASSERT_FALSE(shot.isNull()) << screen;
        // The screen "free-day" in the dark appearance becomes free-day-dark.png.
        const QString name =
            QString::fromLatin1(screen) + u'-' + QString::fromLatin1(GetParam().name);
        const QString path =
            orvo::test::kitTestOutputDirectory().filePath(name + QStringLiteral(".png"));
        EXPECT_TRUE(shot.save(path, "PNG")) << path.toStdString();
    }

    // Sets size and weight only. The family stays the application's default, so the typeface in
    // the images depends on the machine.
    QFont points(qreal size, bool bold = false) {
        QFont font;
        font.setPointSizeF(size);
        font.setBold(bold);
        return font;
    }

    // The button comes back without a parent. It gains an owner when the layout it is added to
    // belongs to a widget.
    QToolButton* iconButton(const char* group, const char* name) {
        auto* button =
            new ImageButton(Icons::icon(QString::fromLatin1(group), QString::fromLatin1(name)));
        button->setIconSize(QSize(18, 18));
        return button;
    }

    orvo::test::FixedDateProvider dates_{
        Calendar(Calendar::Identifier::gregorian, Locale(QStringLiteral("en_US")), TimeZone::utc()),
        january};
    BehaviorSubject<double> scaling_{1.0};
    orvo::test::InMemoryPreferences defaults_;
};

TEST_P(PopoverScreenshots, PopoverWithSampleContent) {
    auto* content = new QWidget;
    content->setFixedWidth(340);
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(14, 12, 14, 14);
    // Not attached to a widget yet, so the buttons added to it stay parentless until addLayout
    // joins it to the content's layout, which hands them to `content`.
    auto* header = new QHBoxLayout;
    auto* title = new TitleButton(scaling_.asObservable());
    title->setBaseFont(points(15, true));
    title->setText(QStringLiteral("January 2026"));
    header->addWidget(title);
    header->addStretch();
    header->addWidget(iconButton("Calendar", "prev"));
    header->addWidget(iconButton("Calendar", "reset"));
    header->addWidget(iconButton("Calendar", "next"));
    header->addWidget(iconButton("Calendar", "pinned"));
    layout->addLayout(header);
    // The tags in the last row show whether a label prints its text as it stands or takes it for
    // markup.
    const char* rows[][2] = {
        {"9:30", "Standup"}, {"12:00", "Lunch with Ana"}, {"15:00", "Design review <b>plain</b>"}};
    for (const auto& row : rows) {
        auto* line = new QHBoxLayout;
        line->addWidget(new Label(QString::fromLatin1(row[0]), points(12),
                                  orvo::kit::OrvoTheme::accent(), Qt::AlignLeft,
                                  scaling_.asObservable()));
        line->addWidget(new Label(QString::fromLatin1(row[1]), points(13), std::nullopt,
                                  Qt::AlignLeft, scaling_.asObservable()),
                        1);
        layout->addLayout(line);
    }
    PopoverWindow window(content);
    window.setBackgroundOpacity(popoverBackgroundOpacity(2, true));
    // The window lives on the stack, so it is grabbed without the frame: as the frame's child it
    // would be deleted by it, and then destroyed again at the end of the test.
    save(&window, "popover", false);
}

TEST_P(PopoverScreenshots, Controls) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new Label(QStringLiteral("Label at 13 pt"), points(13), std::nullopt,
                                Qt::AlignLeft, scaling_.asObservable()));
    // A subject of its own scales this one label and leaves the others at 1.0. It may be a local,
    // since save deletes the page before the subject goes out of scope.
    BehaviorSubject<double> larger(1.4);
    layout->addWidget(new Label(QStringLiteral("Label at 13 pt, scaled 1.4"), points(13),
                                std::nullopt, Qt::AlignLeft, larger.asObservable()));
    auto* title = new TitleButton(scaling_.asObservable());
    title->setBaseFont(points(15, true));
    title->setText(QStringLiteral("Title button"));
    layout->addWidget(title);
    auto* grid = new QGridLayout;
    int index = 0;
    for (const Icons::Entry& entry : Icons::table()) {
        auto* button = new QToolButton;
        button->setAutoRaise(true);
        button->setIcon(Icons::icon(entry.group, entry.name));
        button->setIconSize(QSize(20, 20));
        button->setToolTip(entry.group + u'.' + entry.name);
        // Ten icons to a row: index 23 lands in row 2, column 3, both counted from 0.
        grid->addWidget(button, index / 10, index % 10);
        ++index;
    }
    layout->addLayout(grid);
    auto* borders = new QHBoxLayout;
    // Draws both states side by side, the valid border first.
    for (const bool invalid : {false, true}) {
        auto* border = new InputBorder;
        border->setInvalid(invalid);
        border->setFixedSize(150, 28);
        borders->addWidget(border);
    }
    layout->addLayout(borders);
    auto* exclusion = new TextInput(QStringLiteral("Place to leave off the map"));
    exclusion->setInvalid(true);
    exclusion->field()->setText(QStringLiteral("Lisboa"));
    layout->addWidget(exclusion);
    auto* suggestion = new SearchSuggestionView(scaling_.asObservable());
    suggestion->textField()->setText(QStringLiteral("Friday, January 16, 2026"));
    layout->addWidget(suggestion, 0, Qt::AlignLeft);
    save(page, "controls");
}

TEST_P(PopoverScreenshots, MonthPicker) {
    // The provider's date and the month shown are the same fixed day, so the image does not follow
    // the real clock.
    auto* picker = new MonthPickerViewController(dates_, scaling_.asObservable());
    picker->update(january);
    save(picker, "month-picker");
}

TEST_P(PopoverScreenshots, TimeZonePicker) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* picker = new TimeZonePicker(january, Locale(QStringLiteral("en_US")));
    picker->setSelectedIdentifier(QStringLiteral("Europe/Paris"));
    layout->addWidget(picker);
    // The first entries of the list the pop-up shows.
    auto* list = new QListWidget;
    // Takes every fortieth entry below row 400, at most ten of them (0, 40, up to 360), so the
    // sample reaches well down the long list.
    for (int row = 0; row < picker->count() && row < 400; row += 40)
        list->addItem(picker->itemText(row));
    list->setFixedHeight(200);
    layout->addWidget(list);
    save(page, "time-zone-picker");
}

TEST_P(PopoverScreenshots, HighlightedTitle) {
    auto* page = new QWidget;
    page->setFixedWidth(440);
    auto* layout = new QVBoxLayout(page);
    for (const bool invalid : {false, true}) {
        auto* input = new HighlightedTextInput(QStringLiteral("Title"), 14, true);
        input->field()->setText(QStringLiteral("Lunch with Ana tomorrow at 1pm #Work"));
        // Each range is a start, a length and a colour, counted in the text set just above: 15 and
        // 8 cover "tomorrow", 24 and 6 "at 1pm", 31 and 5 "#Work". Changing the text means
        // counting again.
        input->field()->setHighlights({{15, 8, QColor(10, 132, 255)},
                                       {24, 6, QColor(255, 149, 0)},
                                       {31, 5, QColor(175, 82, 222)}});
        input->setInvalid(invalid);
        layout->addWidget(input);
    }
    // Gets no text, so the image also shows the input while it is empty.
    auto* bare = new HighlightedTextInput(QStringLiteral("Title"), 14, false);
    layout->addWidget(bare);
    save(page, "highlighted-title");
}

TEST_P(PopoverScreenshots, FreeDay) {
    // The subjects hold their current values, so the view learns on subscribing that the day is
    // empty and no search is running. They and the bag outlive the page, which save deletes.
    BehaviorSubject<bool> empty(true);
    BehaviorSubject<bool> searching(false);
    DisposeBag bag;
    auto* page = new QWidget;
    page->setFixedWidth(300);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new Label(QStringLiteral("Thursday, January 15"), points(13, true),
                                std::nullopt, Qt::AlignLeft, scaling_.asObservable()));
    // The immediate scheduler runs work on the calling stack, so no scheduled update is still
    // waiting when the image is taken.
    layout->addWidget(FreeDayOrvito::makeView(empty.asObservable(), searching.asObservable(), bag,
                                              defaults_,
                                              orvo::platform::rx::ImmediateScheduler::instance()));
    save(page, "free-day");
}

// The generator makes test names end in "light" or "dark" instead of an index. googletest accepts
// only unique names of letters, digits and underscores here.
INSTANTIATE_TEST_SUITE_P(Appearances, PopoverScreenshots, ::testing::ValuesIn(appearances),
                         [](const auto& appearance) { return std::string(appearance.param.name); });

} // namespace
