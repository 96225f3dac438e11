/*
 * Runs the general settings model over the fixture's store and checks what it reads, what it
 * writes and what it asks of the application. The model is given two callbacks: one asks whether
 * the agenda window is open and is answered from a flag, the other applies the taskbar policy and
 * is recorded. Choices made on the model go into the store; a value changed in the store directly
 * is picked up by a refresh or by a new model. The flag and the stored values therefore have to be
 * set before the call that reads them.
 */
#include "tests/Tivani/Settings/SettingsFixture.h"

#include "Tivani/App/AppPresence.h"
#include "Tivani/Settings/GeneralSettingsModel.h"

#include <gtest/gtest.h>

#include <vector>

using namespace orvo::app;
using orvo::platform::DateStyle;

namespace {

struct GeneralSettingsModelTest : ::testing::Test, orvo::test::SettingsFixture {
    // An agenda window that is shown or not, and the policies the application was given.
    bool agendaWindowVisible = false;
    std::vector<bool> taskbarPolicies;

    // Each call builds a new model that reads the store as it is then. The callbacks capture the
    // fixture, so a model must not outlive the test.
    std::unique_ptr<GeneralSettingsModel> makeModel() {
        GeneralSettingsActions actions;
        actions.agendaWindowVisible = [this] { return agendaWindowVisible; };
        actions.applyPolicy = [this](bool inTaskbar) { taskbarPolicies.push_back(inTaskbar); };
        return std::make_unique<GeneralSettingsModel>(model(), std::move(actions));
    }
};

TEST_F(GeneralSettingsModelTest, WithNothingStoredTheAppShowsInTheTaskbar) {
    EXPECT_TRUE(makeModel()->showInDock.value());
    store.set(false, AppPresence::showInDockKey);
    EXPECT_FALSE(makeModel()->showInDock.value());
}

TEST_F(GeneralSettingsModelTest, TheTrayAloneWaitsWhileTheAgendaWindowIsOpen) {
    auto general = makeModel();
    // With the window open, switching the taskbar off is stored at once, but the policy applied is
    // still true.
    agendaWindowVisible = true;
    general->showInDock.set(false);
    EXPECT_FALSE(AppPresence::showInDock(store));
    EXPECT_EQ(taskbarPolicies, (std::vector<bool>{true}));

    general->showInDock.set(true);
    agendaWindowVisible = false;
    general->showInDock.set(false);
    // The three entries are the switch-off with the window open, the switch-on, and the switch-off
    // with the window closed; only the last one really takes the application out of the taskbar.
    EXPECT_EQ(taskbarPolicies, (std::vector<bool>{true, true, false}));
    EXPECT_FALSE(general->showInDock.value());
}

TEST_F(GeneralSettingsModelTest, ShowingThePageReadsThePresenceAndTheLoginItemAgain) {
    auto general = makeModel();
    // The main menu's item changed it meanwhile.
    store.set(false, AppPresence::showInDockKey);
    general->refresh();
    EXPECT_FALSE(general->showInDock.value());
    // Exactly one sync in all: the refresh makes it, and building the model makes none.
    EXPECT_EQ(autoLauncher.syncs, 1);
}

TEST(GeneralSettingsModelStatic, TheDateFormatIndexFindsTheStyleOrTheCustomPosition) {
    using Option = SettingsViewModel::DateFormatOption;
    const std::vector<Option> four{{DateStyle::short_, "a"},
                                   {DateStyle::long_, "b"},
                                   {DateStyle::full, "c"},
                                   {DateStyle::none, "Custom"}};
    struct Case {
        const char* what;
        DateStyle style;
        std::vector<Option> options;
        int index;
    };
    // The result is the position of the matching style, so long_ gives 1 and none, the custom
    // entry, gives 3. An empty list or a style not in it gives 0, the first position.
    const Case cases[] = {
        {"no options", DateStyle::long_, {}, 0},
        {"a listed style", DateStyle::long_, four, 1},
        {"the custom pattern", DateStyle::none, four, 3},
        {"a style dropped for printing like short", DateStyle::medium, four, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GeneralSettingsModel::dateFormatIndex(c.style, c.options), c.index) << c.what;
}

TEST_F(GeneralSettingsModelTest, ChoosingAPositionStoresItsStyleAndIgnoresOutsiders) {
    auto general = makeModel();
    const auto& options = general->dateFormatOptions.value();
    ASSERT_GE(options.size(), 2u);
    general->setDateFormatSelection(static_cast<int>(options.size()) - 1);
    // The stored number is the style and not the position: the last entry, the custom one, is
    // stored as 0 and the first as 1.
    EXPECT_EQ(store.statusItemDateStyle.value(), 0u);
    EXPECT_EQ(general->dateFormatSelection(), static_cast<int>(options.size()) - 1);
    // Positions outside the list are dropped, not clamped: moving -1 to the first position would
    // turn the stored 0 into 1.
    general->setDateFormatSelection(99);
    general->setDateFormatSelection(-1);
    EXPECT_EQ(store.statusItemDateStyle.value(), 0u);
    general->setDateFormatSelection(0);
    EXPECT_EQ(store.statusItemDateStyle.value(), 1u);
}

TEST_F(GeneralSettingsModelTest, AStoredStyleAboveFullReadsAsFull) {
    // 9 lies beyond the highest style, so it is read as that highest one instead of becoming a
    // style that does not exist.
    store.statusItemDateStyle.set(9);
    EXPECT_EQ(makeModel()->dateStyle.value(), DateStyle::full);
}

} // namespace
