/*
 * Checks the product family from its fixed table up to the widgets that show it: which siblings
 * are installed, which level their number gives, and how that level dresses the mascot. The plain
 * tests pass literal times or a lookup lambda straight to the logic. The fixture tests go through
 * an OrvoKitEnvironment that points at fake preferences and a fake application directory. Siblings
 * are installed in the fake before a row or icon is built, and tap times are made up by the test,
 * so no result depends on how fast the machine runs.
 */
#include "OrvoKit/Family/OrvoFamily.h"
#include "OrvoKit/Family/OrvoFamilyIconButton.h"
#include "OrvoKit/Family/OrvoFamilyLevel.h"
#include "OrvoKit/Family/OrvoFamilyRow.h"
#include "OrvoKit/Family/OrvoSecretIcon.h"
#include "OrvoKit/Family/OrvoSecretTaps.h"
#include "OrvoKit/Mascot/OrvitoView.h"
#include "OrvoKit/Mascot/OrvoOrvitoPreference.h"

#include "tests/OrvoKit/KitTestEnvironment.h"
#include "tests/OrvoKit/fakes/FakeApplicationDirectory.h"
#include "tests/OrvoKit/fakes/InMemoryPreferences.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QTextDocument>

#include <gtest/gtest.h>

using namespace orvo::kit;
using namespace std::chrono_literals;
using orvo::test::FakeApplicationDirectory;
using orvo::test::InMemoryPreferences;
using Clock = OrvoSecretTaps::Clock;

namespace {

const QString agenda = QStringLiteral("com.mavelin.orvo.agenda");

// The running application names itself as the agenda for the length of a test.
class FamilyTest : public ::testing::Test {
protected:
    // The desktop file name belongs to the whole process. The old one is kept so that TearDown can
    // restore it, or later tests would run under the agenda's identity.
    void SetUp() override {
        previous_ = QGuiApplication::desktopFileName();
        QGuiApplication::setDesktopFileName(agenda);
    }
    void TearDown() override { QGuiApplication::setDesktopFileName(previous_); }

    // Walks the table in order and installs the first matches, leaving out the agenda itself and
    // products that don't run on the desktop. A count of 2 gives the first two such products; more
    // than 5 still gives five, and zero gives none.
    void installDesktopSiblings(int count) {
        int installed = 0;
        for (const OrvoFamilyApp& app : OrvoFamily::apps())
            if (installed < count && app.bundleID != agenda &&
                app.runsOn(OrvoFamilyPlatform::mac)) {
                // The made-up name, such as "Orvo velkar", is what the row test later expects as
                // the accessible name.
                applications.install(app.bundleID, QStringLiteral("Orvo ") + app.id);
                ++installed;
            }
    }

    FakeApplicationDirectory applications;
    InMemoryPreferences preferences;
    // Holds plain pointers to the two fakes above. They are declared first so that they are
    // destroyed last and the pointers stay valid throughout.
    OrvoKitEnvironment environment{&preferences, &applications, {}};

private:
    QString previous_;
};

TEST(OrvoFamily, TableOfSevenProductsWithTheAgendaFourth) {
    const auto& apps = OrvoFamily::apps();
    // Stops the test on a wrong size, because the fixed index 3 below would otherwise read past
    // the end of a shorter table.
    ASSERT_EQ(apps.size(), 7u);
    // The first product's id is the bare prefix; the others add a dot and their short id to it. An
    // entry that breaks this pattern fails the loop below.
    EXPECT_EQ(apps.front().bundleID, OrvoFamily::bundleIdPrefix());
    for (std::size_t i = 1; i < apps.size(); ++i)
        EXPECT_EQ(apps[i].bundleID, OrvoFamily::bundleIdPrefix() + u'.' + apps[i].id);
    EXPECT_EQ(apps[3], (OrvoFamilyApp{QStringLiteral("agenda"),
                                      agenda,
                                      std::nullopt,
                                      {OrvoFamilyPlatform::mac, OrvoFamilyPlatform::iphone},
                                      OrvoRhythm::serene}));
    const auto count = [&](auto predicate) {
        return std::count_if(apps.begin(), apps.end(), predicate);
    };
    EXPECT_EQ(count([](const auto& app) { return app.runsOn(OrvoFamilyPlatform::mac); }), 6);
    EXPECT_EQ(count([](const auto& app) { return app.platforms.size() == 2; }), 2);
    EXPECT_EQ(count([](const auto& app) { return app.iphoneBundleID.has_value(); }), 1);
    // Six products run on the desktop and the agenda is one of them, so at most 6 - 1 = 5 siblings
    // can be installed.
    EXPECT_EQ(OrvoFamilyLevels::macSiblingsMax(), 5);
    EXPECT_EQ(OrvoFamily::app(agenda)->id, QStringLiteral("agenda"));
    EXPECT_EQ(OrvoFamily::app(std::nullopt), std::nullopt);
    EXPECT_EQ(OrvoFamily::app(QStringLiteral("org.example")), std::nullopt);
}

TEST(OrvoFamily, SiblingsAreTheOtherInstalledDesktopProductsInTableOrder) {
    QStringList asked;
    // Answers as if every product were installed and notes each id it is asked for, so the test
    // can see which lookups were made as well as the result.
    const auto locate = [&](const QString& id) -> std::optional<OrvoDesktopEntry> {
        asked << id;
        OrvoDesktopEntry entry;
        entry.fileUrl =
            QUrl::fromLocalFile(QStringLiteral("/apps/") + id + QStringLiteral(".desktop"));
        return entry;
    };
    const auto siblings = OrvoFamily::siblings(agenda, locate);
    ASSERT_EQ(siblings.size(), 5u);
    EXPECT_EQ(siblings.front().id(), QStringLiteral("orvo"));
    // The running product is left out before the lookup, not filtered from its results.
    EXPECT_FALSE(asked.contains(agenda));
    for (const OrvoFamilySibling& sibling : siblings)
        EXPECT_TRUE(sibling.app.runsOn(OrvoFamilyPlatform::mac));
    // The entry above has only a file URL and no name, so the sibling is called by its bundle id,
    // which for the first product is the prefix alone.
    EXPECT_EQ(siblings.front().name(), OrvoFamily::bundleIdPrefix());
    // With no current product nothing is left out, so all six desktop products count as siblings.
    EXPECT_EQ(OrvoFamily::siblings(std::nullopt, locate).size(), 6u);
    EXPECT_TRUE(OrvoFamily::siblings(agenda, [](const QString&) {
                    return std::optional<OrvoDesktopEntry>();
                }).empty());
}

TEST(OrvoFamilyLevel, DressesTheMascotByHowManySiblingsAreInstalled) {
    // The cases sit on both sides of each threshold: up to 0 is alone, 1 and 2 together, 3 and 4
    // glowing, 5 and more complete. Counts outside the possible range, such as -1 and 9, fall into
    // the nearest level.
    struct Case {
        int siblings;
        OrvoFamilyLevel level;
        OrvitoMood mood;
        bool glow;
        bool hat;
    } cases[] = {
        {-1, OrvoFamilyLevel::alone, OrvitoMood::idle, false, false},
        {0, OrvoFamilyLevel::alone, OrvitoMood::idle, false, false},
        {1, OrvoFamilyLevel::together, OrvitoMood::happy, false, false},
        {2, OrvoFamilyLevel::together, OrvitoMood::happy, false, false},
        {3, OrvoFamilyLevel::glowing, OrvitoMood::happy, true, false},
        {4, OrvoFamilyLevel::glowing, OrvitoMood::happy, true, false},
        {5, OrvoFamilyLevel::complete, OrvitoMood::done, true, true},
        {9, OrvoFamilyLevel::complete, OrvitoMood::done, true, true},
    };
    for (const Case& c : cases) {
        const OrvoFamilyLevel level = OrvoFamilyLevels::fromSiblings(c.siblings);
        EXPECT_EQ(level, c.level) << c.siblings;
        EXPECT_EQ(moodOf(level), c.mood) << c.siblings;
        EXPECT_EQ(hasGlow(level), c.glow) << c.siblings;
        EXPECT_EQ(hasHat(level), c.hat) << c.siblings;
    }
}

TEST(OrvoSecretTaps, FiveQuickTapsCompleteTheSecret) {
    const Clock::time_point start{};
    // Each tap time is paired with the answer expected for that tap. From 300 to 1301 ms the gap
    // is 1001 ms, so the tap at 1301 counts as the first of a new run and the one at 1700 as its
    // fifth. The limit applies between neighbouring taps, not to the whole run, so five taps
    // spread over 4000 ms still complete. Completing clears the count, which is why ten taps
    // complete at the fifth and the tenth.
    struct Case {
        const char* name;
        std::vector<std::chrono::milliseconds> times;
        std::vector<bool> completes;
    } cases[] = {
        {"five quick taps", {0ms, 200ms, 400ms, 600ms, 800ms}, {false, false, false, false, true}},
        {"a slow fifth tap starts over",
         {0ms, 100ms, 200ms, 300ms, 1301ms, 1400ms, 1500ms, 1600ms, 1700ms},
         {false, false, false, false, false, false, false, false, true}},
        {"a gap of exactly a second still counts",
         {0ms, 1000ms, 2000ms, 3000ms, 4000ms},
         {false, false, false, false, true}},
        {"ten quick taps complete twice",
         {0ms, 10ms, 20ms, 30ms, 40ms, 50ms, 60ms, 70ms, 80ms, 90ms},
         {false, false, false, false, true, false, false, false, false, true}},
    };
    for (const Case& c : cases) {
        // A new counter for each case keeps taps left over from the one before out of the count.
        OrvoSecretTaps taps;
        std::vector<bool> completes;
        for (const auto time : c.times)
            completes.push_back(taps.tap(start + time));
        EXPECT_EQ(completes, c.completes) << c.name;
    }
}

TEST_F(FamilyTest, RowShowsNothingWithoutSiblings) {
    OrvoFamilyRow row(20, environment);
    row.show();
    EXPECT_TRUE(row.siblings().empty());
    // An index without a button gives null, so callers have to check before using the result.
    EXPECT_EQ(row.iconButton(0), nullptr);
}

TEST_F(FamilyTest, RowOpensTheClickedSiblingAndNamesIt) {
    installDesktopSiblings(2);
    OrvoFamilyRow row(20, environment);
    row.show();
    ASSERT_EQ(row.siblings().size(), 2u);
    // Buttons follow table order, so index 1 is the second product installed above.
    OrvoFamilyIconButton* second = row.iconButton(1);
    EXPECT_EQ(second->accessibleName(), QStringLiteral("Orvo velkar"));
    second->click();
    // The sibling is opened by its bundle id, not by the name shown to the user.
    EXPECT_EQ(applications.opened, QStringList{QStringLiteral("com.mavelin.orvo.velkar")});
    EXPECT_EQ(second->size(), QSize(20, 20));
    EXPECT_TRUE(second->isVisible());
}

TEST_F(FamilyTest, NamesFromDesktopEntriesShowAsWritten) {
    applications.install(QStringLiteral("com.mavelin.orvo.velkar"), QStringLiteral("<b>Velkar</b> & <img src=x>"));
    OrvoFamilyRow row(20, environment);
    row.show();
    ASSERT_NE(row.iconButton(0), nullptr);
    // Qt renders a tool tip as rich text when it looks like markup. Parsing it the same way and
    // reading back the plain text shows what the user would see: the name with its tags as literal
    // characters. The accessible name is plain text, so it must not carry any escaping.
    QTextDocument shown;
    shown.setHtml(row.iconButton(0)->toolTip());
    EXPECT_EQ(shown.toPlainText(), QStringLiteral("<b>Velkar</b> & <img src=x>"));
    EXPECT_EQ(row.iconButton(0)->accessibleName(), QStringLiteral("<b>Velkar</b> & <img src=x>"));
}

TEST_F(FamilyTest, GreetingDotsAnimateInTurnOrAppearAtOnceUnderReducedMotion) {
    installDesktopSiblings(3);
    {
        OrvoFamilyRow row(20, environment);
        row.show();
        row.setCelebrating(true);
        for (int i = 0; i < 3; ++i)
            EXPECT_TRUE(row.iconButton(i)->isGreetingAnimating()) << i;
        // All three dots are already marked as animating, but the third still waits for its turn
        // at 0.
        EXPECT_EQ(row.iconButton(2)->greetingPresence(), 0);
    }
    // Reduced motion is switched on before the second row is built. From there presence jumps
    // straight to 1 or back to 0 with no steps between.
    orvo::test::DesktopSettingsScope desktop(true);
    OrvoFamilyRow row(20, environment);
    row.show();
    row.setCelebrating(true);
    EXPECT_EQ(row.iconButton(2)->greetingPresence(), 1);
    row.setCelebrating(false);
    EXPECT_EQ(row.iconButton(0)->greetingPresence(), 0);
}

TEST_F(FamilyTest, SecretIconDressesTheMascotForTheFamilyLevel) {
    struct Case {
        int siblings;
        OrvitoMood mood;
        OrvoFamilyLevel level;
    } cases[] = {
        {0, OrvitoMood::idle, OrvoFamilyLevel::alone},
        {3, OrvitoMood::happy, OrvoFamilyLevel::glowing},
        {5, OrvitoMood::done, OrvoFamilyLevel::complete},
    };
    for (const Case& c : cases) {
        // The directory is shared by all cases of the test, so it is emptied first; the number of
        // siblings then doesn't depend on the order of the cases.
        applications.uninstallAll();
        installDesktopSiblings(c.siblings);
        OrvoSecretIcon icon(QIcon(), 64, environment);
        icon.show();
        EXPECT_EQ(icon.level(), c.level) << c.siblings;
        EXPECT_EQ(icon.mascot()->mood(), c.mood) << c.siblings;
        EXPECT_TRUE(icon.mascot()->isVisible());
        EXPECT_EQ(icon.mascot()->figureState().hat, c.level == OrvoFamilyLevel::complete);
    }
}

TEST_F(FamilyTest, FiveTapsCelebrateForAWhileEvenWithTheMascotSwitchedOff) {
    preferences.setValue(OrvoOrvitoPreference::defaultsKey(), false);
    OrvoSecretIcon icon(QIcon(), 64, environment);
    // With a duration of zero the celebration ends on the next pass of the event loop. It can
    // still be seen right after the fifth tap and is over after one processEvents().
    icon.setCelebrationDuration(0ms);
    icon.show();
    EXPECT_FALSE(icon.mascot()->isVisible());
    std::vector<bool> changes;
    QObject::connect(&icon, &OrvoSecretIcon::celebratingChanged,
                     [&](bool on) { changes.push_back(on); });
    const Clock::time_point start{};
    for (int i = 0; i < 5; ++i)
        icon.tap(start + i * 100ms, Qt::NoModifier);
    EXPECT_TRUE(icon.isCelebrating());
    EXPECT_TRUE(icon.mascot()->isVisible());
    // No sibling is installed, which alone would mean idle, so the happy mood comes from the
    // celebration.
    EXPECT_EQ(icon.mascot()->mood(), OrvitoMood::happy);
    QCoreApplication::processEvents();
    EXPECT_FALSE(icon.isCelebrating());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(FamilyTest, AltOnTheFifthTapRunsTheAlternativeOnlyWhenThereIsOne) {
    int alternatives = 0;
    OrvoSecretIcon withAlternative(QIcon(), 64, environment, [&] { ++alternatives; });
    OrvoSecretIcon without(QIcon(), 64, environment);
    const Clock::time_point start{};
    for (int i = 0; i < 5; ++i) {
        withAlternative.tap(start + i * 100ms, Qt::AltModifier);
        without.tap(start + i * 100ms, Qt::AltModifier);
    }
    // Only the fifth tap runs the callback, and it takes the place of the celebration. Without a
    // callback, Alt changes nothing and the icon celebrates as usual.
    EXPECT_EQ(alternatives, 1);
    EXPECT_FALSE(withAlternative.isCelebrating());
    EXPECT_TRUE(without.isCelebrating());
}

TEST_F(FamilyTest, ClicksCountOnlyOnTheIconSquare) {
    OrvoSecretIcon icon(QIcon(), 64, environment);
    Clock::time_point now{};
    // Each reading moves the clock on by 100 ms, well inside the one second allowed between taps,
    // however long the real clicks take.
    icon.setClock([&] { return now += 100ms; });
    icon.show();
    // Sends only a press, with no release, so the press itself must be what counts as a tap.
    const auto click = [&](QPoint at) {
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), icon.mapToGlobal(QPointF(at)),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&icon, &press);
    };
    // The top right corner belongs to the widget but lies outside iconRect(), so five presses
    // there must not add up to a celebration.
    for (int i = 0; i < 5; ++i)
        click(QPoint(icon.width() - 1, 1));
    EXPECT_FALSE(icon.isCelebrating());
    for (int i = 0; i < 5; ++i)
        click(icon.iconRect().center());
    EXPECT_TRUE(icon.isCelebrating());
}

} // namespace
