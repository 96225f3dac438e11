// The map black-list: what loads, what is stored when, and the expression's delayed save.
#include "Tivani/Settings/MapBlackListDialog.h"
#include "Tivani/Settings/MapBlackListViewModel.h"
#include "Tivani/Settings/SettingsWindowController.h"
#include "tests/OrvoKit/fakes/InMemoryPreferences.h"
#include "tests/Tivani/Settings/SettingsFixture.h"

#include "Tivani/Controls/TextInput.h"
#include "OrvoKit/Appearance/OrvoApplicationAppearance.h"
#include "RoridoDizi/L10n.h"

#include "Tivani/Preferences/LocalStorageProvider.h"

#include "platform/rx/TestScheduler.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <chrono>

namespace orvo::app {
namespace {

using namespace std::chrono_literals;

// Hands out predictable ids, so rows made by the model can be told apart without depending on
// random values.
class CountingIds final : public IDProviding<QUuid> {
public:
    // Counts up before building the id, so the first one is 1 followed by zeros. Starting from 0
    // would make the first id equal to the null QUuid.
    QUuid next() override { return QUuid(++count, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); }
    uint count = 0;
};

class MapBlackListTest : public testing::Test {
protected:
    // Builds the model on the first call and returns the same one afterwards. A test therefore
    // fills the store before it first calls model() or texts(), since the model starts from what
    // is stored at that moment.
    MapBlackListViewModel& model() {
        if (!model_)
            model_ = std::make_unique<MapBlackListViewModel>(store, ids, scheduler);
        return *model_;
    }
    // The row texts in screen order, blank rows included, which is why the result can differ from
    // the stored list.
    QStringList texts() {
        QStringList shown;
        for (const auto& item : model().items())
            shown.append(item.text);
        return shown;
    }

    // The model is given the store, the ids and the scheduler. They are declared before model_, so
    // they are built first and destroyed after it.
    LocalStorageProvider store{std::make_shared<platform::InMemoryUserDefaults>()};
    CountingIds ids;
    std::shared_ptr<platform::rx::TestScheduler> scheduler =
        std::make_shared<platform::rx::TestScheduler>();
    std::unique_ptr<MapBlackListViewModel> model_;
};

TEST_F(MapBlackListTest, BlankStoredWordsDoNotLoadAndTheRegexRowFollowsTheStoredExpression) {
    store.showMapBlacklistItems.set({"Zoom", "  ", ""});
    EXPECT_EQ(texts(), QStringList{"Zoom"});
    EXPECT_FALSE(model().isRegexVisible());

    store.showMapBlacklistRegex.set(QStringLiteral("^Room"));
    // The first model was built while no expression was stored. A second one over the same store
    // shows what opening the list again would read.
    MapBlackListViewModel second(store, ids, scheduler);
    EXPECT_TRUE(second.isRegexVisible());
    EXPECT_EQ(second.regexText(), QStringLiteral("^Room"));
}

TEST_F(MapBlackListTest, WordsAreStoredAsTypedOnSaveWithoutBlankRows) {
    store.showMapBlacklistItems.set({"Zoom"});
    // Both new rows go behind "Zoom" and start as "New Item". Adding the second one replaces the
    // selection instead of extending it, hence a single selected id.
    const QUuid first = model().newItem();
    model().newItem();
    EXPECT_EQ(model().selection().size(), 1);
    EXPECT_EQ(store.showMapBlacklistItems.value(), QStringList{"Zoom"}); // nothing yet
    model().setItemText(first, QStringLiteral("  Hall  "));
    // The front row is still "Zoom", and this clears it. The rows are now "", "  Hall  " and "New
    // Item"; saving leaves out the first and keeps the spaces around Hall.
    model().setItemText(model().items().front().id, QString());
    model().save();
    EXPECT_EQ(store.showMapBlacklistItems.value(), (QStringList{"  Hall  ", "New Item"}));
    EXPECT_EQ(texts().size(), 3); // the cleared row stays on screen
}

TEST_F(MapBlackListTest, RemovingKeepsTheOthersInOrderAndStoresAtOnce) {
    store.showMapBlacklistItems.set({"a", "b", "c", "d"});
    // A copy, so the ids of the rows stay readable after the model has removed some of them.
    const auto items = model().items();
    EXPECT_FALSE(model().canRemove());
    // Rows 0 and 2 are not neighbours, so a removal by position that forgot the shift after taking
    // out "a" would drop "d" instead of "c".
    model().setSelection({items[0].id, items[2].id});
    model().removeSelected();
    EXPECT_EQ(texts(), (QStringList{"b", "d"}));
    EXPECT_TRUE(model().selection().isEmpty());
    // No save() came before this: removal writes the list by itself, unlike adding or editing a
    // row.
    EXPECT_EQ(store.showMapBlacklistItems.value(), (QStringList{"b", "d"}));
}

TEST_F(MapBlackListTest, TheExpressionIsStored300MillisecondsAfterTheLastValidChange) {
    store.showMapBlacklistRegex.set(QStringLiteral("old"));
    // The bracket is never closed, so even after the full delay the text is only marked invalid
    // and the old expression stays stored.
    model().setRegexText(QStringLiteral("(Room"));
    scheduler->advanceBy(300ms);
    EXPECT_TRUE(model().isRegexInvalid());
    EXPECT_EQ(store.showMapBlacklistRegex.value(), QStringLiteral("old"));

    model().setRegexText(QStringLiteral("(Room)"));
    scheduler->advanceBy(200ms);
    // A second valid change after 200 ms starts the wait again. At 299 ms more, 499 ms have passed
    // since the first change and still nothing is written; the next millisecond completes 300 ms
    // since the last one.
    model().setRegexText(QStringLiteral("(Room)+"));
    scheduler->advanceBy(299ms);
    EXPECT_EQ(store.showMapBlacklistRegex.value(), QStringLiteral("old"));
    scheduler->advanceBy(1ms);
    EXPECT_FALSE(model().isRegexInvalid());
    EXPECT_EQ(store.showMapBlacklistRegex.value(), QStringLiteral("(Room)+"));

    model().setRegexText(QStringLiteral("   "));
    // The scheduler is not advanced here, so it is save() that writes. A blank expression is
    // stored as no value at all, not as three spaces.
    model().save();
    EXPECT_EQ(store.showMapBlacklistRegex.value(), std::nullopt);
}

TEST_F(MapBlackListTest, ClosingTheWindowKeepsARowStillBeingEdited) {
    store.showMapBlacklistItems.set({"Zoom"});
    // The dialog takes ownership of its model, so this test checks the outcome through the store
    // and not through model().
    MapBlackListDialog dialog(std::make_unique<MapBlackListViewModel>(store, ids, scheduler));
    dialog.show();
    EXPECT_FALSE(dialog.removeButton()->isEnabled());
    dialog.addButton()->click();
    // Adding a row opens its editor at once, as a child of the list's viewport. The text set below
    // is never confirmed with Return, so it exists only in this editor until the dialog closes.
    auto* editor = dialog.list()->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("Lobby"));
    // Even the rejecting way out has to take over the open editor's text; otherwise "New Item"
    // would be stored in place of "Lobby".
    dialog.reject();
    EXPECT_EQ(store.showMapBlacklistItems.value(), (QStringList{"Zoom", "Lobby"}));
}

// Adds a colour scheme as parameter to the same fixture, so each look starts with its own store
// and model.
class MapBlackListLooks : public MapBlackListTest,
                          public testing::WithParamInterface<kit::OrvoColorScheme> {};

TEST_P(MapBlackListLooks, WithABadExpression) {
    // The forced scheme belongs to the whole process. It is set before the dialog is built and
    // released on the last line; the checks between are all EXPECTs, so a failed one still reaches
    // that release.
    kit::OrvoApplicationAppearance::instance().setForcedScheme(GetParam());
    store.showMapBlacklistItems.set({"Microsoft Teams", "Google Meet", "Zoom"});
    store.showMapBlacklistRegex.set(QStringLiteral("^Sala"));
    MapBlackListDialog dialog(std::make_unique<MapBlackListViewModel>(store, ids, scheduler));
    // The dialog is built over a valid expression, which makes the regex row visible. The broken
    // text is then put into both the model and the field, so that the picture shows the two in
    // agreement.
    dialog.model().setRegexText(QStringLiteral("(Sala"));
    dialog.regexInput()->field()->setText(QStringLiteral("(Sala"));
    dialog.model().save();
    dialog.resize(420, 320);
    dialog.show();
    QDir directory(QStringLiteral(ORVO_SETTINGS_TEST_OUTPUT_DIR));
    // Creates the output directory itself, with its parents, because saving a picture does not
    // create directories.
    directory.mkpath(QStringLiteral("."));
    // The dark scheme in English gives map-black-list-dark-en, so the four combinations of scheme
    // and language do not overwrite each other.
    const QString name =
        QStringLiteral("map-black-list-%1-%2")
            .arg(GetParam() == kit::OrvoColorScheme::dark ? QStringLiteral("dark")
                                                          : QStringLiteral("light"),
                 core::L10n::isPortuguese() ? QStringLiteral("pt") : QStringLiteral("en"));
    EXPECT_TRUE(dialog.grab().save(directory.filePath(name + QStringLiteral(".png")), "PNG"));
    kit::OrvoApplicationAppearance::instance().setForcedScheme(std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Looks, MapBlackListLooks,
                         testing::Values(kit::OrvoColorScheme::light, kit::OrvoColorScheme::dark));

TEST(MapBlackListOpening, TheGeneralPagesButtonOpensTheWindowOverTheStoredList) {
    test::SettingsFixture settings;
    settings.store.showMapBlacklistItems.set({"Zoom"});
    test::InMemoryPreferences kitPreferences;
    SettingsWindowController window(settings.model(), kitPreferences, {});
    window.open(SettingsTab::general);
    QPushButton* opener = nullptr;
    for (auto* button : window.window()->findChildren<QPushButton*>()) {
        // Matches only the start of the label, in either language, which leaves out the ellipsis
        // at its end.
        if (button->text().startsWith(QStringLiteral("Places without map")) ||
            button->text().startsWith(QStringLiteral("Lugares sem mapa")))
            opener = button;
    }
    ASSERT_NE(opener, nullptr);
    opener->click();
    // The dialog is looked up among the window's children, so it must have been created with that
    // window as an ancestor.
    auto* dialog = window.window()->findChild<MapBlackListDialog*>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_EQ(dialog->list()->count(), 1);
    EXPECT_EQ(dialog->list()->item(0)->text(), QStringLiteral("Zoom"));
    dialog->reject();
    window.window()->close();
}

TEST(MapBlackListRegex, ValidityTable) {
    struct Case {
        const char* text;
        bool valid;
    };
    // Blank text counts as valid because it stands for having no expression. The two invalid rows
    // leave a group and a character class open.
    const Case cases[] = {
        {"", true}, {"   ", true}, {"^Sala \\d+$", true}, {"(unbalanced", false}, {"[a-", false}};
    for (const Case& c : cases)
        EXPECT_EQ(isValidRegex(QString::fromUtf8(c.text)), c.valid) << c.text;
}

} // namespace
} // namespace orvo::app
