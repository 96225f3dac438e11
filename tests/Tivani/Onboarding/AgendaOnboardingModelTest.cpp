#include "Tivani/Onboarding/AgendaOnboardingModel.h"

#include "tests/OrvoKit/fakes/InMemoryPreferences.h"

#include <gtest/gtest.h>

using orvo::app::AgendaOnboardingModel;
using Step = AgendaOnboardingModel::Step;

namespace {

// A model whose calls out are written down.
struct ModelFixture {
    orvo::test::InMemoryPreferences preferences;
    int accessRequests = 0;
    QList<bool> presences;
    QList<bool> finishes;
    bool determined = false;
    std::unique_ptr<AgendaOnboardingModel> model;

    explicit ModelFixture(bool showInDock = true) {
        AgendaOnboardingModel::Calls calls;
        calls.accessAlreadyDetermined = [this] { return determined; };
        calls.accessGranted = [] { return false; };
        calls.requestAccess = [this] { ++accessRequests; };
        calls.applyPresence = [this](bool value) { presences << value; };
        calls.onFinish = [this](bool value) { finishes << value; };
        model = std::make_unique<AgendaOnboardingModel>(
            showInDock, orvo::kit::OrvoOnboardingState(preferences), std::move(calls));
    }
    bool completed() const {
        return preferences.value(orvo::kit::OrvoOnboardingState::defaultKey()).toBool();
    }
};

TEST(AgendaOnboardingModel, BackOnTheFirstStepChangesNothing) {
    ModelFixture f;
    int changes = 0;
    QObject::connect(f.model.get(), &AgendaOnboardingModel::stepChanged, [&changes] { ++changes; });
    f.model->back();
    EXPECT_EQ(f.model->step(), Step::welcome);
    EXPECT_EQ(changes, 0);
}

TEST(AgendaOnboardingModel, SkippingAtOnceStillAsksForAccessAndFinishesWithTheStoredChoice) {
    ModelFixture f(false);
    f.model->finish();
    EXPECT_EQ(f.accessRequests, 1);
    EXPECT_TRUE(f.completed());
    EXPECT_EQ(f.finishes, QList<bool>{false});
    EXPECT_TRUE(f.presences.isEmpty());
    f.model->finish();
    EXPECT_EQ(f.finishes.size(), 1);
}

TEST(AgendaOnboardingModel, AccessIsAskedForOnceWhateverTheButtons) {
    ModelFixture f;
    f.model->next();
    f.model->continueFromCalendar();
    f.model->continueFromCalendar();
    EXPECT_EQ(f.model->step(), Step::presence);
    f.model->next();
    f.model->next();
    EXPECT_EQ(f.accessRequests, 1);
    EXPECT_EQ(f.finishes, QList<bool>{true});
}

TEST(AgendaOnboardingModel, ThePresenceIsStoredOnEveryTapAndAgainAtTheEnd) {
    ModelFixture f;
    f.model->next();
    f.model->continueFromCalendar();
    int dock = 0;
    QObject::connect(f.model.get(), &AgendaOnboardingModel::showInDockChanged, [&dock] { ++dock; });
    f.model->choosePresence(true);
    EXPECT_EQ(dock, 0);
    f.model->choosePresence(false);
    f.model->next();
    ASSERT_EQ(f.model->step(), Step::done);
    f.model->getStarted();
    f.model->next();
    EXPECT_EQ(f.presences, (QList<bool>{true, false, false, false}));
    EXPECT_EQ(f.finishes, QList<bool>{false});
}

TEST(AgendaOnboardingModel, ThePermissionRowShowsOnceAccessWasAskedOrAnsweredBefore) {
    ModelFixture f;
    f.model->next();
    EXPECT_FALSE(f.model->showsPermissionRow());
    f.determined = true;
    EXPECT_TRUE(f.model->showsPermissionRow());
    f.determined = false;
    f.model->continueFromCalendar();
    EXPECT_TRUE(f.model->showsPermissionRow());
}

TEST(AgendaOnboardingModel, StepsFromRawValues) {
    EXPECT_EQ(AgendaOnboardingModel::stepFromRaw(3), Step::done);
    EXPECT_FALSE(AgendaOnboardingModel::stepFromRaw(4).has_value());
    EXPECT_FALSE(AgendaOnboardingModel::stepFromRaw(-1).has_value());
}

} // namespace
