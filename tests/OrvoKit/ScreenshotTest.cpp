// Builds each screen of the kit offscreen, in the light and the dark appearance, and writes
// what it draws as PNG files into the test output folder for a person to look at.
#include "OrvoKit/About/OrvoAboutView.h"
#include "OrvoKit/Appearance/OrvoAppearanceRow.h"
#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "OrvoKit/Desktop/OrvoSymbols.h"
#include "OrvoKit/Family/OrvoSecretIcon.h"
#include "OrvoKit/Mascot/OrvitoView.h"
#include "OrvoKit/Mascot/OrvoOrvitoToggleRow.h"
#include "OrvoKit/Onboarding/OrvoOnboardingPanelController.h"
#include "OrvoKit/Onboarding/OrvoPermissionRow.h"
#include "OrvoKit/Onboarding/OrvoPillButton.h"
#include "OrvoKit/Onboarding/OrvoStepDots.h"
#include "OrvoKit/Settings/OrvoButtonStyle.h"
#include "OrvoKit/Settings/OrvoPicker.h"
#include "OrvoKit/Settings/OrvoRowWithControl.h"
#include "OrvoKit/Settings/OrvoSection.h"
#include "OrvoKit/Settings/OrvoSettingsPage.h"
#include "OrvoKit/Settings/OrvoSettingsTabsController.h"
#include "OrvoKit/Settings/OrvoSettingsWindowController.h"
#include "OrvoKit/Settings/OrvoToggleRow.h"
#include "OrvoKit/Texts/OrvoKitStrings.h"
#include "OrvoKit/Tokens/OrvoTextColoring.h"
#include "OrvoKit/Tokens/OrvoTheme.h"
#include "OrvoKit/Tokens/OrvoThemeFont.h"

#include "tests/OrvoKit/KitTestEnvironment.h"
#include "tests/OrvoKit/fakes/FakeApplicationDirectory.h"
#include "tests/OrvoKit/fakes/InMemoryPreferences.h"
#include "tests/support/Screenshot.h"

#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>

using namespace orvo::kit;
using orvo::test::FakeApplicationDirectory;
using orvo::test::InMemoryPreferences;

namespace {

// One value of the test parameter. The name ends up in both the test's name and the file names, so
// it should hold plain letters that suit either.
struct Appearance {
    const char* name;
    OrvoColorScheme scheme;
};

constexpr Appearance appearances[] = {{"light", OrvoColorScheme::light},
                                      {"dark", OrvoColorScheme::dark}};

// Paints a stand-alone application icon, so the pictures do not depend on an installed icon theme
// for it. The plate leaves 8 pixels free on each side (8 + 112 + 8 = 128), and the symbol is
// centred in it (24 + 80 + 24 = 128).
QIcon applicationIcon() {
    QPixmap pixmap(128, 128);
    // A new QPixmap starts with undefined content, so it is cleared before the rounded plate is
    // drawn; otherwise the corners could show garbage.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(OrvoTheme::accent());
    painter.drawRoundedRect(QRectF(8, 8, 112, 112), 26, 26);
    painter.drawPixmap(24, 24,
                       OrvoSymbols::pixmap(QStringLiteral("calendar"), QSize(80, 80), Qt::white));
    return QIcon(pixmap);
}

// Sends the pictures of the screen tests to the same output folder, leaving the callers to choose
// just the name.
void save(QWidget* widget, const QString& name) {
    orvo::test::saveScreenshot(widget, orvo::test::kitTestOutputDirectory(), name);
}

// Runs the screen tests once per appearance and supplies what the screens need: preferences held
// in memory, a fake list of installed applications, an environment made from both, and helpers
// that build the larger pages. The pages are built inside the test body, after SetUp has forced
// the appearance, so their colours are chosen under the right scheme.
class ScreenshotTest : public ::testing::TestWithParam<Appearance> {
protected:
    // These settings belong to the process, not to a window, so they are in place before a test
    // builds its first widget. The desktop file name also selects the rhythm of the application's
    // family.
    void SetUp() override {
        QGuiApplication::setWindowIcon(applicationIcon());
        QGuiApplication::setDesktopFileName(QStringLiteral("com.mavelin.orvo.agenda"));
        OrvoApplicationAppearance::instance().setForcedScheme(GetParam().scheme);
    }
    // Clears the icon and the desktop file name so that tests running later in the same process do
    // not inherit them.
    void TearDown() override {
        QGuiApplication::setWindowIcon(QIcon());
        QGuiApplication::setDesktopFileName(QString());
    }

    // Joins the screen and the appearance, as in "settings-general-light", so the two runs do not
    // overwrite one another's files.
    QString named(const char* screen) const {
        return QString::fromLatin1(screen) + u'-' + QString::fromLatin1(GetParam().name);
    }

    // Fills the fake directory with three other applications of the family. Tests call it before
    // building a pane, so the applications are present from the start. The colours are plain RGB
    // numbers, which QColor takes as fully opaque.
    void installSiblings() {
        applications.install(QStringLiteral("com.mavelin.orvo"), QStringLiteral("Orvo"),
                             QColor(0x1F6BD1));
        applications.install(QStringLiteral("com.mavelin.orvo.velkar"), QStringLiteral("Velkar"),
                             QColor(0xFF9F0A));
        applications.install(QStringLiteral("com.mavelin.orvo.pausa"), QStringLiteral("Pausa"),
                             QColor(0x30D158));
    }

    // Builds a settings page with two sections that show the different kinds of rows side by side.
    // The page is returned without a parent, so whoever receives it must take it over.
    QWidget* generalPage() {
        auto* page = new OrvoSettingsPage;
        auto* appearance = new OrvoSection(QStringLiteral("Appearance"));
        appearance->addRow(new OrvoAppearanceRow(preferences));
        appearance->addRow(new OrvoOrvitoToggleRow(preferences, true));
        page->addBlock(appearance);

        auto* calendar = new OrvoSection(QStringLiteral("Calendar"),
                                         QStringLiteral("Week numbers follow the first weekday."));
        calendar->addRow(
            new OrvoToggleRow(QStringLiteral("Show week numbers"), std::nullopt, true));
        // The picker pairs values with captions and is given the value 2, so it opens on Monday;
        // the number is the option's value, not its position.
        calendar->addRow(new OrvoRowWithControl(
            QStringLiteral("First day of the week"),
            QStringLiteral("Used by the month grid and the agenda."),
            new OrvoPicker({{1, QStringLiteral("Sunday")}, {2, QStringLiteral("Monday")}}, 2)));
        // Three buttons share one row so that the small, the normal and the disabled look can be
        // compared in a single picture. The container has no margins of its own, leaving the
        // spacing to the row around it, and the stretch at the end takes up the spare width.
        auto* buttons = new QWidget;
        auto* buttonRow = new QHBoxLayout(buttons);
        buttonRow->setContentsMargins(0, 0, 0, 0);
        auto* reset = new QPushButton(QStringLiteral("Reset"));
        OrvoButtonStyle::setControlSize(reset, OrvoControlSize::small);
        auto* disabled = new QPushButton(QStringLiteral("Disabled"));
        disabled->setEnabled(false);
        buttonRow->addWidget(reset);
        buttonRow->addWidget(new QPushButton(
            OrvoKitStrings::text(OrvoKitText::reviewIntroduction, OrvoLanguageChoice::current())));
        buttonRow->addWidget(disabled);
        buttonRow->addStretch(1);
        calendar->addRow(
            new OrvoRowWithControl(QStringLiteral("Introduction"), std::nullopt, buttons));
        page->addBlock(calendar);
        return page;
    }

    // Builds the about screen from fixed texts, so the picture does not change with the build. The
    // default callback does nothing, which suits a test that takes pictures and presses no button.
    QWidget* aboutPane(std::function<void()> onCheck = [] {}) {
        auto* pane = new QWidget;
        auto* layout = new QVBoxLayout(pane);
        layout->setContentsMargins(16, 16, 16, 16);
        const OrvoAboutInfo info{
            QStringLiteral("Orvo Calendar"), QStringLiteral("Your days, one click away."),
            QStringLiteral("0.1.0"),         QStringLiteral("agenda"),
            QStringLiteral("Tinyplan"),      QStringLiteral("2012"),
            QStringLiteral("Jane Doe")};
        // An additional row handed to the view, so the picture also shows the screen with
        // something below its usual content.
        auto* extra = new OrvoToggleRow(QStringLiteral("Check automatically"), std::nullopt, true);
        layout->addWidget(new OrvoAboutView(info, OrvoLanguage::en, environment, std::move(onCheck),
                                            true, extra));
        return pane;
    }

    // Declared ahead of the environment, which stores the addresses of both objects. Members are
    // destroyed in reverse order, so the environment goes before what it points to.
    InMemoryPreferences preferences;
    FakeApplicationDirectory applications;
    // The function that receives a URL does nothing, so no browser can be started from a test.
    OrvoKitEnvironment environment{&preferences, &applications, [](const QUrl&) {}};
    // Asks for reduced motion for as long as the fixture lives, so that a picture shows a screen
    // at rest and not somewhere along an animation.
    orvo::test::DesktopSettingsScope stillMotion{true};
};

TEST_P(ScreenshotTest, SettingsWindow) {
    // Comes before the controller is built, as the about pane is made from a builder at a later
    // moment.
    installSiblings();
    // A pane carries a builder instead of a finished page. Two of the builders capture the
    // fixture, so the controller must not outlive it; as a local of the test it does not.
    std::vector<OrvoSettingsPane> panes{
        {QStringLiteral("general"), QStringLiteral("General"), QStringLiteral("gearshape"),
         QSize(560, 420), [this] { return generalPage(); }},
        {QStringLiteral("calendars"), QStringLiteral("Calendars"), QStringLiteral("calendar"),
         QSize(560, 300), [] { return new OrvoSettingsPage; }},
        {QStringLiteral("about"), QStringLiteral("About"), QStringLiteral("info.circle"),
         QSize(560, 520), [this] { return aboutPane(); }},
    };
    // The memory of the last pane reads from preferences that are still empty, so the window opens
    // on its first pane, the one saved as settings-general.
    OrvoSettingsWindowController controller(QStringLiteral("Orvo Calendar"), std::move(panes),
                                            OrvoPaneMemory(preferences));
    controller.show();
    save(controller.window(), named("settings-general"));
    // The same window is used for the second picture, so this also goes through the switch from
    // one pane to another.
    controller.tabs()->select(QStringLiteral("about"));
    save(controller.window(), named("settings-about"));
}

TEST_P(ScreenshotTest, OnboardingPanel) {
    OrvoOnboardingPanelController controller;
    // The builder returns its content without a parent, and the panel takes it over. Colours and
    // fonts come from the theme, so the picture follows the kit's own tokens.
    controller.show(QSize(520, 300), [] {
        auto* content = new QWidget;
        auto* column = new QVBoxLayout(content);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(12);
        auto* title = new QLabel(QStringLiteral("Your calendar, in the top bar"));
        // Without this QLabel guesses the format from the text, and a caption that looks like
        // markup would be drawn as rich text.
        title->setTextFormat(Qt::PlainText);
        title->setFont(OrvoThemeFont::title());
        OrvoTextColoring::apply(title, OrvoTheme::textPrimary());
        column->addWidget(title);
        auto* instruction =
            new QLabel(QStringLiteral("Let Orvo read your calendars to show your day."));
        instruction->setTextFormat(Qt::PlainText);
        instruction->setFont(OrvoThemeFont::instruction());
        OrvoTextColoring::apply(instruction, OrvoTheme::textSecondary());
        column->addWidget(instruction);
        // One row is not granted and the next one is, so both states of the button appear in the
        // same picture.
        auto* calendars =
            new OrvoPermissionRow(QStringLiteral("Calendars"),
                                  QStringLiteral("Events of every account on this computer."),
                                  false, OrvoLanguage::en, [] {});
        column->addWidget(calendars);
        auto* reminders = new OrvoPermissionRow(
            QStringLiteral("Reminders"), QStringLiteral("Your open reminders beside the events."),
            true, OrvoLanguage::en, [] {});
        column->addWidget(reminders);
        auto* footer = new QHBoxLayout;
        // Four steps with the second one current. The stretch after the dots keeps them at the
        // left edge and moves the buttons to the right.
        footer->addWidget(new OrvoStepDots(4, 1));
        footer->addStretch(1);
        footer->addWidget(new OrvoPillButton(
            OrvoKitStrings::text(OrvoKitText::back, OrvoLanguage::en), false, {}));
        footer->addWidget(new OrvoPillButton(
            OrvoKitStrings::text(OrvoKitText::next, OrvoLanguage::en), true, {}));
        column->addSpacing(6);
        column->addLayout(footer);
        return content;
    });
    save(controller.panel(), named("onboarding"));
}

TEST_P(ScreenshotTest, AboutPanel) {
    installSiblings();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    // Kept in a variable because the icon is searched for within it after the first picture.
    QWidget* pane = aboutPane();
    layout->addWidget(pane);
    window.resize(520, 560);
    // The window is shown before saving, and the pane is by then in its layout, so it is drawn at
    // the window's size.
    window.show();
    save(&window, named("about"));
    auto* icon = pane->findChild<OrvoSecretIcon*>();
    // An assertion that ends the test, since the next line would otherwise call through a null
    // pointer.
    ASSERT_NE(icon, nullptr);
    // Switches the icon over in the window already on screen, so the two pictures differ in the
    // celebration and nothing else is rebuilt.
    icon->setCelebrating(true);
    save(&window, named("about-celebrating"));
}

TEST_P(ScreenshotTest, MascotMoods) {
    QWidget window;
    auto* grid = new QGridLayout(&window);
    grid->setContentsMargins(16, 16, 16, 16);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(4);
    // Counts the views added so far and does not wrap; the lambda derives the grid position from
    // it.
    int column = 0;
    const auto add = [&](OrvitoView* view, const QString& caption) {
        // Six views fit side by side, and a line of them takes two grid rows, one for the views
        // and one for the captions. The seventh view has column = 6, so it lands in row 2 * (6 /
        // 6) = 2, column 0, with its caption in row 3.
        const int row = 2 * (column / 6);
        grid->addWidget(view, row, column % 6, Qt::AlignCenter);
        auto* label = new QLabel(caption);
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignHCenter);
        grid->addWidget(label, row + 1, column % 6, Qt::AlignHCenter | Qt::AlignTop);
        ++column;
    };
    // Goes through the enumeration itself, so a newly added mood gets its place in the picture
    // without a change here.
    for (const OrvitoMood mood : allCases<OrvitoMood>())
        add(new OrvitoView(mood, 48), rawValue(mood));
    // The last three are variations beyond the plain moods: a glow with a hat, a much smaller size
    // and a glow alone. They continue the same count, so they follow directly after the last mood.
    add(new OrvitoView(OrvitoMood::done, 48, false, true, true), QStringLiteral("done, glow, hat"));
    add(new OrvitoView(OrvitoMood::sleeping, 16), QStringLiteral("sleeping, 16"));
    add(new OrvitoView(OrvitoMood::happy, 48, false, true, false), QStringLiteral("happy, glow"));
    window.show();
    save(&window, named("mascot-moods"));
}

// Runs the four screen tests for both appearances, eight runs in total. The lambda replaces the
// default numbering, so a run ends in "/light" or "/dark" instead of an index.
INSTANTIATE_TEST_SUITE_P(Appearances, ScreenshotTest, ::testing::ValuesIn(appearances),
                         [](const auto& instance) { return std::string(instance.param.name); });

} // namespace

namespace {

// The check every screenshot goes through must itself see what a person would see cut.
TEST(ClippedContent, FindsTextThatDoesNotFitAndChildrenBeyondTheirParent) {
    // A case builds its content into an empty window and states how many clipped pieces should be
    // found there.
    struct Case {
        const char* name;
        std::function<void(QWidget&)> build;
        int expected;
    };
    const Case cases[] = {
        {"a label given its room",
         [](QWidget& window) {
             // The layout gives the label the room it asks for, so nothing is reported. This
             // guards against a check that complains about sound screens.
             auto* column = new QVBoxLayout(&window);
             column->addWidget(new QLabel(QStringLiteral("Calendars")));
         },
         0},
        {"a label narrower than its text",
         [](QWidget& window) {
             auto* label = new QLabel(QStringLiteral("Events of every account"), &window);
             // A width of 40 pixels is set by hand, with no layout to correct it, so the text
             // cannot fit.
             label->setGeometry(0, 0, 40, 30);
         },
         1},
        {"a text cut with an ellipsis",
         [](QWidget& window) {
             auto* column = new QVBoxLayout(&window);
             // The label has enough room for this text, yet it must be reported: the ellipsis
             // shows that something was cut before the label received it.
             column->addWidget(new QLabel(QStringLiteral("Events of every acc…")));
         },
         1},
        {"a child reaching past its parent's edge",
         [](QWidget& window) {
             auto* child = new QWidget(&window);
             // The window is 200 wide, so the child runs from 190 to 210 and reaches 10 pixels
             // past the edge.
             child->setGeometry(window.width() - 10, 0, 20, 20);
         },
         1},
        {"a hidden child past the edge",
         [](QWidget& window) {
             auto* child = new QWidget(&window);
             child->setGeometry(window.width() - 10, 0, 20, 20);
             // Placed exactly like the child in the case above, so being hidden is the one
             // difference, and a person would not see it cut.
             child->hide();
         },
         0},
    };
    for (const Case& c : cases) {
        QWidget window;
        // The size is set before build runs, because two of the cases place their child relative
        // to the window's width.
        window.resize(200, 100);
        c.build(window);
        // Lets the layouts assign their sizes first; measured earlier, a label in a column might
        // not have its final room yet.
        orvo::test::settleLayout(&window);
        EXPECT_EQ(orvo::test::clippedContent(&window).size(), c.expected) << c.name;
    }
}

} // namespace
