/*
 * Checks spring motion at three levels: the curve computed from a spring, the animation that plays
 * it over time, and the tables that pick a spring for a rhythm or for the reduce-motion setting.
 * The curve tests sample positions and speeds directly. The animation tests push time forward by
 * hand through advance(), so no event loop or real clock is needed. The last tests touch state
 * outside the objects they build, the desktop settings and the application's desktop file name,
 * and put it in place for a limited scope.
 */
#include "OrvoKit/Motion/OrvoMotion.h"
#include "OrvoKit/Motion/OrvoRhythm.h"
#include "OrvoKit/Motion/OrvoSpringAnimation.h"
#include "OrvoKit/Motion/OrvoSpringCurve.h"

#include "tests/OrvoKit/KitTestEnvironment.h"

#include <QGuiApplication>

#include <gtest/gtest.h>

using namespace orvo::kit;

namespace {

TEST(OrvoSpringCurve, StartsAtTheStartAndSettlesOnTheTarget) {
    // The last spring has a damping fraction of 1.6, so the overdamped case runs through the same
    // checks as the named presets.
    for (const OrvoSpring& spring : {OrvoMotion::notchOpen, OrvoMotion::notchClose,
                                     OrvoMotion::peekIn, OrvoSpring{0.3, 1.6, 0}}) {
        const OrvoSpringCurve curve(spring, 0, 1);
        EXPECT_DOUBLE_EQ(curve.value(0), 0);
        EXPECT_NEAR(curve.velocity(0), 0, 1e-9);
        // Times scale with the response, so one check fits fast and slow springs: for a response
        // of 0.3 the curve is read at 3 s, and must still be unsettled at 0.015 s.
        EXPECT_NEAR(curve.value(10 * spring.response), 1, 1e-3);
        EXPECT_TRUE(curve.isSettled(10 * spring.response));
        EXPECT_FALSE(curve.isSettled(0.05 * spring.response));
    }
}

TEST(OrvoSpringCurve, UnderdampedSpringsOvershootAndCriticalOnesNever) {
    const auto peak = [](const OrvoSpring& spring) {
        const OrvoSpringCurve curve(spring, 0, 1);
        double highest = 0;
        // Takes 2001 samples, one per millisecond from 0 to 2 s. The peak starts at 0, the start
        // value, so a curve that stays below its target reports its highest sample.
        for (int step = 0; step <= 2000; ++step)
            highest = std::max(highest, curve.value(step * 0.001));
        return highest;
    };
    // A damping fraction of 0.7 overshoots by e^(-πζ/√(1-ζ²)), about 4.6 %.
    EXPECT_NEAR(peak(enterAnimation(OrvoRhythm::elastic)), 1.046, 0.001);
    // Leaving uses a damping of 1.0 even for the elastic rhythm, so it may not pass the target.
    // The 1e-9 leaves room for rounding.
    EXPECT_LE(peak(exitAnimation(OrvoRhythm::elastic)), 1.0 + 1e-9);
    EXPECT_LE(peak(OrvoSpring{0.3, 2.0, 0}), 1.0 + 1e-9);
}

TEST(OrvoSpringCurve, VelocityIsTheSlopeOfTheValue) {
    // Starts at 2 and heads down to -1, with a fourth argument of 3, so the slope is checked away
    // from the plain 0 to 1 curve.
    const OrvoSpringCurve curve(OrvoMotion::peekIn, 2, -1, 3);
    for (const double t : {0.0, 0.05, 0.2, 0.5}) {
        const double h = 1e-6;
        // A forward difference needs no sample before t, so it also works at t = 0.
        EXPECT_NEAR(curve.velocity(t), (curve.value(t + h) - curve.value(t)) / h, 1e-3) << t;
    }
}

TEST(OrvoSpringAnimation, MovesOnlyAsTheClockAdvancesAndWaitsForItsDelay) {
    OrvoSpringAnimation animation(0);
    int finished = 0;
    QObject::connect(&animation, &OrvoSpringAnimation::finished, [&] { ++finished; });
    // The delay of 0.1 holds the value at exactly 0 after the first advance of 0.09; the next
    // advance gets past it and movement begins.
    animation.animateTo(1, OrvoMotion::notchClose, 0.1);
    EXPECT_TRUE(animation.isRunning());
    animation.advance(0.09);
    EXPECT_EQ(animation.value(), 0);
    animation.advance(0.11);
    EXPECT_GT(animation.value(), 0);
    EXPECT_LT(animation.value(), 1);
    animation.advance(5);
    // Compared exactly: a spring only approaches its target, so the animation has to put the
    // target itself in place when it ends.
    EXPECT_EQ(animation.value(), 1);
    EXPECT_FALSE(animation.isRunning());
    EXPECT_EQ(finished, 1);
}

TEST(OrvoSpringAnimation, WithoutASpringJumpsAtOnce) {
    OrvoSpringAnimation animation(0);
    // Without a spring the value arrives inside animateTo, with no call to advance.
    animation.animateTo(1, std::nullopt);
    EXPECT_EQ(animation.value(), 1);
    EXPECT_FALSE(animation.isRunning());
}

TEST(OrvoSpringAnimation, ANewTargetStartsFromWhereTheValueIs) {
    OrvoSpringAnimation animation(0);
    animation.animateTo(1, OrvoMotion::notchClose);
    animation.advance(0.1);
    const double midway = animation.value();
    animation.animateTo(0, OrvoMotion::notchClose);
    // Retargeting must not move the value by itself; the tiny step after it may then change it by
    // no more than 0.05.
    EXPECT_EQ(animation.value(), midway);
    animation.advance(0.001);
    EXPECT_NEAR(animation.value(), midway, 0.05);
}

TEST(OrvoMotion, ReduceMotionDropsTheAnimation) {
    {
        // The inner block ends this scope before the next one starts, so the two desktop settings
        // do not overlap.
        orvo::test::DesktopSettingsScope desktop(true);
        EXPECT_TRUE(OrvoMotion::reduceMotion());
        EXPECT_EQ(OrvoMotion::respectingReduceMotion(OrvoMotion::step), std::nullopt);
        // resolve() follows the flag it is given, not the desktop: here the desktop reduces motion
        // and the spring is still returned, and below the reverse holds.
        EXPECT_EQ(OrvoMotion::resolve(OrvoMotion::step, false), OrvoMotion::step);
    }
    orvo::test::DesktopSettingsScope desktop(false);
    EXPECT_EQ(OrvoMotion::respectingReduceMotion(OrvoMotion::step), OrvoMotion::step);
    EXPECT_EQ(OrvoMotion::resolve(OrvoMotion::step, true), std::nullopt);
    EXPECT_EQ(OrvoMotion::stretch, 0.05);
}

TEST(OrvoRhythm, SpringsOfTheFourCharacters) {
    struct Case {
        OrvoRhythm rhythm;
        const char16_t* raw;
        double response;
        double damping;
    } cases[] = {
        {OrvoRhythm::elastic, u"elastic", 0.45, 0.7},
        {OrvoRhythm::decisive, u"decisive", 0.28, 0.82},
        {OrvoRhythm::serene, u"serene", 0.45, 1.0},
        {OrvoRhythm::crisp, u"crisp", 0.3, 1.0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fromRaw<OrvoRhythm>(c.raw), c.rhythm);
        EXPECT_EQ(springOf(c.rhythm), (OrvoRhythmSpring{c.response, c.damping}));
        EXPECT_EQ(enterAnimation(c.rhythm), (OrvoSpring{c.response, c.damping, 0}));
        // Entering and leaving share the response and differ in damping: elastic enters with 0.7
        // and leaves with 1.0.
        EXPECT_EQ(exitAnimation(c.rhythm), (OrvoSpring{c.response, 1.0, 0}));
    }
    // Raw names are matched with their case, so a capital letter gives no rhythm.
    EXPECT_EQ(fromRaw<OrvoRhythm>(u"Elastic"), std::nullopt);
}

TEST(OrvoRhythm, CurrentComesFromTheApplicationsOwnFamilyRow) {
    EXPECT_EQ(OrvoRhythmChoice::forApplication(QStringLiteral("com.mavelin.orvo.agenda")),
              OrvoRhythm::serene);
    EXPECT_EQ(OrvoRhythmChoice::forApplication(QStringLiteral("org.example.other")),
              OrvoRhythm::crisp);
    EXPECT_EQ(OrvoRhythmChoice::forApplication(std::nullopt), OrvoRhythm::crisp);
    // The desktop file name belongs to the whole process, so it is saved here and restored at the
    // end for the tests that follow.
    const QString before = QGuiApplication::desktopFileName();
    QGuiApplication::setDesktopFileName(QStringLiteral("com.mavelin.orvo.agenda"));
    EXPECT_EQ(OrvoRhythmChoice::current(), OrvoRhythm::serene);
    QGuiApplication::setDesktopFileName(before);
}

} // namespace
