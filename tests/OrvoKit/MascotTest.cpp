/*
 * Checks the mascot from the inside out: the mood list, the pose computed from a figure state, the
 * shapes, the live view, and the widgets that show or hide it by a stored preference. Pose tests
 * fill an OrvitoFigureState and compare numbers, without any widget. Tests of movement show the
 * view first, because a figure starts its blink loop only on screen. Where motion must be off, a
 * DesktopSettingsScope is created before the widgets.
 */
#include "OrvoKit/Mascot/OrvitoMood.h"
#include "OrvoKit/Mascot/OrvitoPose.h"
#include "OrvoKit/Mascot/OrvitoShapes.h"
#include "OrvoKit/Mascot/OrvitoView.h"
#include "OrvoKit/Mascot/OrvoOrvitoCameo.h"
#include "OrvoKit/Mascot/OrvoOrvitoPreference.h"
#include "OrvoKit/Mascot/OrvoOrvitoToggleRow.h"
#include "OrvoKit/Settings/OrvoRowLabel.h"
#include "OrvoKit/Settings/OrvoToggle.h"
#include "OrvoKit/Motion/OrvoSpringAnimation.h"
#include "OrvoKit/Tokens/OrvoTheme.h"

#include "tests/OrvoKit/KitTestEnvironment.h"
#include "tests/OrvoKit/fakes/InMemoryPreferences.h"
#include "tests/support/Screenshot.h"
#include "tests/support/TestEnvironment.h"

#include <QLabel>
#include <QVBoxLayout>

#include <gtest/gtest.h>

using namespace orvo::kit;
using M = OrvitoMood;
using orvo::test::InMemoryPreferences;

namespace {

// Builds a state with just these three fields set. Tests that need a hop, a blink, a glow or a hat
// change the returned copy before making the pose.
OrvitoFigureState at(M mood, double size = 100, double phase = 0) {
    OrvitoFigureState state;
    state.mood = mood;
    state.size = size;
    state.phase = phase;
    return state;
}

// Compares each coordinate with a small tolerance, since the points come out of floating-point
// arithmetic. The text names the body part when a check fails.
void expectPoint(QPointF actual, QPointF expected, const char* what) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9) << what;
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9) << what;
}

TEST(OrvitoMood, ElevenMoodsAndTheOnesThatLoop) {
    const auto moods = allCases<M>();
    ASSERT_EQ(moods.size(), 11u);
    EXPECT_EQ(rawValue(moods.front()), QStringLiteral("idle"));
    EXPECT_EQ(rawValue(moods.back()), QStringLiteral("waving"));
    EXPECT_EQ(fromRaw<M>(u"waving"), M::waving);
    // Raw names are matched with their exact case, so a stored "Waving" is not read as a mood.
    EXPECT_EQ(fromRaw<M>(u"Waving"), std::nullopt);
    std::vector<M> looping;
    for (const M mood : moods)
        if (loops(mood))
            looping.push_back(mood);
    // Comparing whole vectors checks both which moods loop and that allCases keeps its order.
    EXPECT_EQ(looping, (std::vector<M>{M::thinking, M::working, M::waiting, M::music, M::waving}));
}

TEST(OrvitoPose, EyesAndTintByMood) {
    // Sizes are those of a figure of size 100 at phase 0. An empty tint is an invalid QColor,
    // meaning the torso has no tint; the antenna light still has a colour then, as with idle and
    // sleeping.
    struct Case {
        M mood;
        OrvitoEyeKind eyes;
        QSizeF eyeSize;
        QColor tint;
        QColor light;
        bool hands;
    } cases[] = {
        {M::idle, OrvitoEyeKind::regular, {11.5, 20}, {}, QColor::fromRgbF(1, 1, 1, 0.55f), false},
        {M::thinking,
         OrvitoEyeKind::regular,
         {11.5, 20},
         OrvoTheme::accent(),
         OrvoTheme::accent(),
         false},
        {M::working,
         OrvitoEyeKind::regular,
         {11.5, 20},
         OrvoTheme::accent(),
         OrvoTheme::accent(),
         true},
        {M::waiting,
         OrvitoEyeKind::wide,
         {14, 25},
         OrvoTheme::orange(),
         OrvoTheme::orange(),
         false},
        {M::done,
         OrvitoEyeKind::smile,
         {17, 8},
         OrvoTheme::statusGranted(),
         OrvoTheme::statusGranted(),
         true},
        {M::happy,
         OrvitoEyeKind::smile,
         {17, 8},
         OrvoTheme::statusGranted(),
         OrvoTheme::statusGranted(),
         false},
        {M::surprised,
         OrvitoEyeKind::wide,
         {14, 25},
         OrvoTheme::orange(),
         OrvoTheme::orange(),
         false},
        {M::music,
         OrvitoEyeKind::smile,
         {17, 8},
         {},
         QColor::fromRgbF(1, 111.0f / 255, 181.0f / 255),
         true},
        {M::looking,
         OrvitoEyeKind::regular,
         {11.5, 20},
         OrvoTheme::accent(),
         OrvoTheme::accent(),
         false},
        {M::sleeping, OrvitoEyeKind::closed, {16, 4.5}, {}, QColor::fromRgbF(1, 1, 1, 0.3f), false},
        {M::waving,
         OrvitoEyeKind::regular,
         {11.5, 20},
         OrvoTheme::statusGranted(),
         OrvoTheme::statusGranted(),
         true},
    };
    for (const Case& c : cases) {
        const OrvitoPose pose = OrvitoPose::make(at(c.mood));
        const std::string name = rawValue(c.mood).toStdString();
        EXPECT_EQ(pose.eyes.kind, c.eyes) << name;
        EXPECT_NEAR(pose.eyes.size.width(), c.eyeSize.width(), 1e-9) << name;
        EXPECT_NEAR(pose.eyes.size.height(), c.eyeSize.height(), 1e-9) << name;
        EXPECT_EQ(pose.torso.tint, c.tint) << name;
        EXPECT_EQ(pose.antenna.light, c.light) << name;
        EXPECT_EQ(pose.hands.shown, c.hands) << name;
        // The badge belongs to waiting alone, so it needs no column in the table.
        EXPECT_EQ(pose.badge.shown, c.mood == M::waiting) << name;
    }
}

TEST(OrvitoPose, PartsStandWhereTheFigureIsBuilt) {
    const OrvitoPose pose = OrvitoPose::make(at(M::idle));
    // Coordinates are centred on x = 0 and y grows downwards. The torso runs from -65 to 65 across
    // and from -34 to 66 down, which puts its bottom centre, the point it turns about, at (0, 66).
    EXPECT_EQ(pose.torso.rect, QRectF(-65, -34, 130, 100));
    EXPECT_DOUBLE_EQ(pose.torso.radius, 42);
    expectPoint(pose.torso.anchor, {0, 66}, "torso turns about its bottom centre");
    // Each eye starts 12 from the middle and is 11.5 wide, so its centre lies at 12 + 5.75 = 17.75
    // on either side.
    expectPoint(pose.eyes.leftCenter, {-(12 + 5.75), -10}, "left eye");
    expectPoint(pose.eyes.rightCenter, {12 + 5.75, -10}, "right eye");
    EXPECT_DOUBLE_EQ(pose.antenna.tipDiameter, 15);
    // The tip's upper edge is at -48 - 16 = -64. Adding its radius of 7.5 puts the centre at
    // -56.5.
    expectPoint(pose.antenna.tipCenter, {0, -48 - 16 + 7.5}, "antenna tip");
    // The lower end of the stem is at -32, two units inside the torso, whose top is at -34, so no
    // gap opens between them.
    EXPECT_DOUBLE_EQ(pose.antenna.stemCenter.y() + pose.antenna.stem.height() / 2, -48 + 16);
    EXPECT_FALSE(pose.hat.shown);
    EXPECT_FALSE(pose.halo.shown);
    EXPECT_DOUBLE_EQ(pose.figureOffsetY, 0);
}

TEST(OrvitoPose, HandsFollowTheMoodsTable) {
    // Hands rest at 67.5 to either side and at height 20; a smaller y means a raised hand. In
    // working they trade the heights 24 and 13 as the phase goes from 0 to 1. In waving the right
    // hand is raised by 34 and sweeps from -4 to +8 around its resting x, while the left one keeps
    // its place but is fully transparent.
    struct Case {
        M mood;
        double phase;
        QPointF left;
        QPointF right;
        double leftOpacity;
    } cases[] = {
        {M::done, 0, {-67.5, 20 - 32}, {67.5, 20 - 34}, 1},
        {M::working, 0, {-67.5, 24}, {67.5, 13}, 1},
        {M::working, 1, {-67.5, 13}, {67.5, 24}, 1},
        {M::waving, 0, {-67.5, 20}, {67.5 - 4, 20 - 34}, 0},
        {M::waving, 1, {-67.5, 20}, {67.5 + 8, 20 - 34}, 0},
        {M::music, 1, {-67.5, 20}, {67.5, 20}, 1},
    };
    for (const Case& c : cases) {
        const OrvitoPose pose = OrvitoPose::make(at(c.mood, 100, c.phase));
        expectPoint(pose.hands.left, c.left, "left hand");
        expectPoint(pose.hands.right, c.right, "right hand");
        EXPECT_EQ(pose.hands.leftOpacity, c.leftOpacity);
        EXPECT_DOUBLE_EQ(pose.hands.diameter, 17);
    }
}

TEST(OrvitoPose, SwingsWithThePhase) {
    // Phases 0 and 1 are the two ends of the swing, -3 and 3 degrees, so phase 0 is not the
    // upright position.
    EXPECT_DOUBLE_EQ(OrvitoPose::make(at(M::working, 100, 1)).torso.rotation, 3);
    EXPECT_DOUBLE_EQ(OrvitoPose::make(at(M::working, 100, 0)).torso.rotation, -3);
    EXPECT_DOUBLE_EQ(OrvitoPose::make(at(M::music, 100, 1)).antenna.rotation, 7);
    EXPECT_DOUBLE_EQ(OrvitoPose::make(at(M::idle, 100, 1)).torso.rotation, 0);
    EXPECT_DOUBLE_EQ(OrvitoPose::make(at(M::thinking, 100, 1)).antenna.tipScale, 1.3);
    // Looking is not a looping mood, so its antenna tip keeps its size whatever the phase, while
    // that of thinking grows to 1.3.
    EXPECT_DOUBLE_EQ(OrvitoPose::make(at(M::looking, 100, 1)).antenna.tipScale, 1.0);
    expectPoint(OrvitoPose::make(at(M::thinking, 100, 1)).eyes.rightCenter, {17.75 + 7, -10 - 5},
                "eyes look right");
    // Negative offsets lift the figure. Waiting rises by 12 at the end of its swing; thinking
    // stays on the ground and moves only its eyes and antenna.
    EXPECT_DOUBLE_EQ(OrvitoPose::make(at(M::waiting, 100, 1)).figureOffsetY, -12);
    EXPECT_DOUBLE_EQ(OrvitoPose::make(at(M::thinking, 100, 1)).figureOffsetY, 0);
}

TEST(OrvitoPose, HopLiftsAndStretchesTheBody) {
    OrvitoFigureState happy = at(M::happy);
    // A hop of 1 lifts the body by 20. Happy gets narrower and taller on the way, 0.94 by 1.07,
    // whereas surprised gets wider.
    happy.hop = 1;
    const OrvitoPose pose = OrvitoPose::make(happy);
    EXPECT_DOUBLE_EQ(pose.figureOffsetY, -20);
    EXPECT_DOUBLE_EQ(pose.torso.scale.width(), 0.94);
    EXPECT_DOUBLE_EQ(pose.torso.scale.height(), 1.07);
    OrvitoFigureState surprised = at(M::surprised);
    surprised.hop = 1;
    EXPECT_DOUBLE_EQ(OrvitoPose::make(surprised).torso.scale.width(), 1.08);
}

TEST(OrvitoPose, SmallFiguresKeepTheirFinePartsVisible) {
    const OrvitoPose tiny = OrvitoPose::make(at(M::idle, 10));
    // Scaled down from 15 at size 100, the tip would measure 1.5 here, so a lower limit of 2.5
    // applies. The closed eyes below are held at 1.0 in the same way, where scaling would give
    // 0.45.
    EXPECT_DOUBLE_EQ(tiny.antenna.tipDiameter, 2.5);
    EXPECT_DOUBLE_EQ(tiny.antenna.stem.width(), 1.0);
    EXPECT_DOUBLE_EQ(OrvitoPose::make(at(M::sleeping, 10)).eyes.size.height(), 1.0);
    EXPECT_DOUBLE_EQ(OrvitoPose::make(at(M::happy, 10)).eyes.lineWidth, 1.0);
    // The mark inside the badge appears from size 18 on, that size included. Below it the badge
    // remains, but empty.
    EXPECT_TRUE(OrvitoPose::make(at(M::waiting, 18)).badge.showsMark);
    EXPECT_FALSE(OrvitoPose::make(at(M::waiting, 17.9)).badge.showsMark);
    EXPECT_DOUBLE_EQ(OrvitoPose::make(at(M::waiting, 10)).badge.side, 5);
}

TEST(OrvitoPose, DressAndBlink) {
    // One state is changed step by step, so each later check also carries the settings made before
    // it.
    OrvitoFigureState state = at(M::idle);
    state.glow = true;
    state.hat = true;
    state.blink = 1;
    OrvitoPose pose = OrvitoPose::make(state);
    EXPECT_TRUE(pose.halo.shown);
    EXPECT_DOUBLE_EQ(pose.halo.scale, 0.92);
    EXPECT_TRUE(pose.hat.shown);
    // The hat takes the place of the antenna; the two are not shown together.
    EXPECT_FALSE(pose.antenna.shown);
    EXPECT_DOUBLE_EQ(pose.hat.rotation, 14);
    EXPECT_DOUBLE_EQ(pose.eyes.verticalScale, 0.12);
    state.reduceMotion = true;
    // With reduced motion the halo stays at full size instead of starting the phase at 0.92.
    EXPECT_DOUBLE_EQ(OrvitoPose::make(state).halo.scale, 1.0);
    state.mood = M::happy;
    // Blink is still 1 here, yet smiling eyes keep their full height: a blink squeezes only eyes
    // that can close.
    EXPECT_DOUBLE_EQ(OrvitoPose::make(state).eyes.verticalScale, 1.0);
    state.resident = true;
    EXPECT_DOUBLE_EQ(OrvitoPose::make(state).torso.glowOpacity, 0);
}

TEST(OrvitoShapes, EyeArcTouchesTheTopAndTriangleStandsOnItsBase) {
    const QRectF frame(0, 0, 20, 10);
    const QPainterPath arc = OrvitoShapes::eyeArc(frame);
    EXPECT_NEAR(arc.boundingRect().top(), 0, 1e-9);
    // The arc starts and ends in the lower corners of the frame and rises to its upper edge, so it
    // fills the given rectangle without leaving it at the top.
    EXPECT_EQ(arc.pointAtPercent(0), QPointF(0, 10));
    EXPECT_EQ(arc.pointAtPercent(1), QPointF(20, 10));
    EXPECT_EQ(OrvitoShapes::triangle(frame).boundingRect(), frame);
}

TEST(OrvitoView, FrameIsOneAndThreeQuarterWideByOnePointFortyTwoHigh) {
    const QSizeF frame = OrvitoView::frame(16);
    // The frame is 16 * 1.75 = 28 wide and 16 * 1.42 = 22.72 high. The widget itself has to be at
    // least that large, as the last check shows.
    EXPECT_DOUBLE_EQ(frame.width(), 28);
    EXPECT_DOUBLE_EQ(frame.height(), 22.72);
    OrvitoView view(M::idle, 16);
    EXPECT_NEAR(view.frameRect().width(), 28, 1e-9);
    EXPECT_TRUE(QRectF(view.rect()).contains(view.frameRect()));
}

TEST(OrvitoView, ReducedMotionStopsSwingingAndHoppingButNotBlinking) {
    orvo::test::DesktopSettingsScope desktop(true);
    // Waving both swings and hops when motion is on, so it shows that each of them stops. Blinking
    // goes on, and phase and hop rest at 0.
    OrvitoView view(M::waving, 40);
    view.show();
    EXPECT_FALSE(view.isPhaseAnimating());
    EXPECT_FALSE(view.isHopping());
    EXPECT_TRUE(view.isBlinking());
    EXPECT_EQ(view.figureState().phase, 0);
    EXPECT_EQ(view.figureState().hop, 0);
}

TEST(OrvitoView, MovesOnScreenWhenMotionIsWelcome) {
    // Swinging, hopping and glow are separate. Happy hops without swinging, thinking swings
    // without hopping, and idle swings only when it glows, although idle is not a looping mood.
    struct Case {
        M mood;
        bool glow;
        bool swings;
        bool hops;
    } cases[] = {
        {M::waving, false, true, true},    {M::idle, false, false, false},
        {M::idle, true, true, false},      {M::happy, false, false, true},
        {M::thinking, false, true, false}, {M::sleeping, false, false, false},
    };
    for (const Case& c : cases) {
        OrvitoView view(c.mood, 40, false, c.glow);
        view.show();
        EXPECT_EQ(view.isPhaseAnimating(), c.swings) << rawValue(c.mood).toStdString();
        EXPECT_EQ(view.isHopping(), c.hops) << rawValue(c.mood).toStdString();
    }
}

TEST(OrvitoView, EachFigureOnScreenRunsOneBlinkLoop) {
    // The counter is shared by all views of the process, so the checks compare with its value at
    // the start instead of with zero.
    const int before = OrvitoView::liveBlinkLoops();
    {
        auto first = std::make_unique<OrvitoView>(M::idle);
        OrvitoView second(M::sleeping);
        EXPECT_EQ(OrvitoView::liveBlinkLoops(), before);
        first->show();
        second.show();
        EXPECT_EQ(OrvitoView::liveBlinkLoops(), before + 2);
        // A new mood starts a hop but must reuse the running blink loop; a second loop for the
        // same figure would raise the count.
        first->setMood(M::done);
        EXPECT_EQ(OrvitoView::liveBlinkLoops(), before + 2);
        EXPECT_TRUE(first->isHopping());
        EXPECT_EQ(first->figureState().mood, M::done);
        second.hide();
        EXPECT_EQ(OrvitoView::liveBlinkLoops(), before + 1);
    }
    // The first view was still visible when the block ended, so destroying a view has to end its
    // loop just as hiding it does.
    EXPECT_EQ(OrvitoView::liveBlinkLoops(), before);
}

TEST(OrvoOrvitoPreference, OnlyAStoredBooleanOverridesTheDefault) {
    InMemoryPreferences preferences;
    // The last two cases hold values that QVariant would convert to false. The expected answer is
    // still the default of true, so the stored type has to be checked before the value is read.
    struct Case {
        const char* name;
        QVariant stored;
        bool fallback;
        bool expected;
    } cases[] = {
        {"absent, default on", QVariant(), true, true},
        {"absent, default off", QVariant(), false, false},
        {"stored off", QVariant(false), true, false},
        {"stored on", QVariant(true), false, true},
        {"a string", QVariant(QStringLiteral("false")), true, true},
        {"a number", QVariant(0), true, true},
    };
    for (const Case& c : cases) {
        // An invalid QVariant stands for a missing key. The store is shared by the cases, so the
        // key must be removed or the value of an earlier case would still be found.
        if (c.stored.isValid())
            preferences.setValue(OrvoOrvitoPreference::defaultsKey(), c.stored);
        else
            preferences.remove(OrvoOrvitoPreference::defaultsKey());
        EXPECT_EQ(OrvoOrvitoPreference::isVisible(preferences, c.fallback), c.expected) << c.name;
    }
}

TEST(OrvoOrvitoToggleRow, FlippingStoresAndEveryCameoFollows) {
    // Without motion the cameo follows at once; its transition is checked below.
    orvo::test::DesktopSettingsScope desktop(true);
    InMemoryPreferences preferences;
    QWidget window;
    auto* row = new OrvoOrvitoToggleRow(preferences, true, &window);
    auto* cameo = new OrvoOrvitoCameo(M::sleeping, 16, true, preferences, &window);
    window.show();
    EXPECT_TRUE(row->isOn());
    EXPECT_TRUE(cameo->isVisible());
    // The click has to travel through the store: the toggle writes the preference, and the cameo
    // reacts to that change without knowing the row.
    row->toggle()->click();
    EXPECT_EQ(preferences.value(OrvoOrvitoPreference::defaultsKey()), QVariant(false));
    EXPECT_FALSE(cameo->isVisible());
    // Writing the preference directly moves the toggle as well, so the row listens to the store
    // and doesn't rely on its own clicks alone.
    preferences.setValue(OrvoOrvitoPreference::defaultsKey(), true);
    EXPECT_TRUE(row->isOn());
    EXPECT_TRUE(cameo->isVisible());
    EXPECT_EQ(cameo->figure()->mood(), M::sleeping);
}

TEST(OrvoOrvitoCameo, FadesAndGrowsInAndShrinksAwayBeforeGivingBackItsRoom) {
    InMemoryPreferences preferences;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* cameo = new OrvoOrvitoCameo(M::sleeping, 16, true, preferences);
    column->addWidget(cameo);
    window.show();
    // Presence goes from 0, gone, to 1, fully there. The test moves it on by hand with advance()
    // and doesn't wait for real frames.
    OrvoSpringAnimation* presence = cameo->figure()->presence();

    preferences.setValue(OrvoOrvitoPreference::defaultsKey(), false);
    EXPECT_TRUE(presence->isRunning());
    presence->advance(0.05);
    EXPECT_GT(presence->value(), 0);
    EXPECT_LT(presence->value(), 1);
    EXPECT_TRUE(cameo->isVisible()) << "still leaving";
    // A long step lets the spring settle on exactly 0. Only then is the cameo hidden and its place
    // in the layout given up.
    presence->advance(3);
    EXPECT_EQ(presence->value(), 0);
    EXPECT_FALSE(cameo->isVisible());

    preferences.setValue(OrvoOrvitoPreference::defaultsKey(), true);
    // Coming back runs in the opposite order: the cameo takes its place first, then the figure
    // grows from almost nothing. Showing it after the growth would make the animation invisible.
    EXPECT_TRUE(cameo->isVisible()) << "the room is there before the figure grows into it";
    EXPECT_TRUE(presence->isRunning());
    EXPECT_LT(presence->value(), 0.01);
    presence->advance(3);
    EXPECT_EQ(presence->value(), 1);
    EXPECT_TRUE(cameo->figure()->isVisible());
}

TEST(OrvoOrvitoCameo, FollowsAtOnceWhenTheDesktopAsksForLessMotion) {
    orvo::test::DesktopSettingsScope desktop(true);
    InMemoryPreferences preferences;
    QWidget window;
    auto* column = new QVBoxLayout(&window);
    auto* cameo = new OrvoOrvitoCameo(M::sleeping, 16, true, preferences);
    column->addWidget(cameo);
    window.show();
    preferences.setValue(OrvoOrvitoPreference::defaultsKey(), false);
    // The spring is not started at all, so the cameo is hidden as soon as the preference has been
    // written.
    EXPECT_FALSE(cameo->figure()->presence()->isRunning());
    EXPECT_FALSE(cameo->isVisible());
}

TEST(OrvitoView, TakesOnlyItsFrameInALayoutAndOverhangsIt) {
    // Layout sizes are the frame rounded to whole pixels: size 16 gives 28 by 22.72, which becomes
    // 28 by 23, and size 48 gives 84 by 68.16, which becomes 84 by 68.
    struct Case {
        double size;
        QSize frame;
    } cases[] = {{16, {28, 23}}, {48, {84, 68}}, {100, {175, 142}}};
    for (const Case& c : cases) {
        // Runs each size bare and inside a cameo, since the wrapper must not alter the room taken
        // or cut off the figure.
        for (const bool inCameo : {false, true}) {
            InMemoryPreferences preferences;
            QWidget window;
            auto* column = new QVBoxLayout(&window);
            column->setContentsMargins(50, 50, 50, 50);
            OrvitoView* view = nullptr;
            if (inCameo) {
                auto* cameo = new OrvoOrvitoCameo(M::idle, c.size, true, preferences);
                column->addWidget(cameo);
                view = cameo->figure();
            } else {
                view = new OrvitoView(M::idle, c.size);
                column->addWidget(view);
            }
            const std::string what = std::to_string(c.size) + (inCameo ? " in a cameo" : "");
            // Margins of 50 on each side add 100 to both directions, so anything beyond that in
            // the hint would be room the view asks for outside its frame.
            EXPECT_EQ(window.sizeHint(), c.frame + QSize(100, 100)) << what;
            window.resize(window.sizeHint());
            orvo::test::settleLayout(&window);
            const QRectF frame = view->frameRect().translated(view->mapTo(&window, QPoint()));
            // Widgets sit on whole pixels while the frame may not, so its edge can be off by up to
            // half a pixel.
            EXPECT_NEAR(frame.left(), 50, 0.501) << what;
            EXPECT_NEAR(frame.top(), 50, 0.501) << what;
            EXPECT_NEAR(frame.width(), OrvitoView::frame(c.size).width(), 1e-9) << what;
            // The view is as large as its canvas, not its frame, and so reaches out over the
            // margins. The next check makes sure none of that is clipped.
            EXPECT_EQ(view->size(), OrvitoView::canvasSize(c.size)) << what;
            EXPECT_EQ(orvo::test::clippedContent(&window), QStringList()) << what;
        }
    }
}

TEST(OrvoOrvitoToggleRow, ReadsInTheKitLanguage) {
    // LANGUAGE, LC_ALL and LC_MESSAGES take precedence over LANG, so they are cleared to let LANG
    // alone choose Spanish. The row is built afterwards because its texts are expected in that
    // language from the start.
    orvo::test::ScopedEnvironment environment{{"LANGUAGE", nullptr},
                                              {"LC_ALL", nullptr},
                                              {"LC_MESSAGES", nullptr},
                                              {"LANG", "es_ES.UTF-8"}};
    InMemoryPreferences preferences;
    OrvoOrvitoToggleRow row(preferences, true);
    EXPECT_EQ(row.label()->titleLabel()->text(), QStringLiteral("Mostrar a Orvito"));
    EXPECT_EQ(
        row.label()->subtitleLabel()->text(),
        QStringLiteral(
            "La mascota de la familia Orvo aparece en las pausas, nunca en medio del trabajo."));
}

} // namespace
