// The shortcuts page: its lists, the recorder's storage, a grab held elsewhere, and the page
// where the desktop binds nothing.
#include "Tivani/ClipboardProvider.h"
#include "Tivani/Main/GlobalShortcutDefinitions.h"
#include "Tivani/Settings/KeyCombo.h"
#include "Tivani/Settings/KeyboardSettingsContent.h"
#include "Tivani/Settings/KeyboardSettingsView.h"
#include "Tivani/Settings/ShortcutRecorder.h"

#include "OrvoKit/Settings/OrvoRowLabel.h"
#include "OrvoKit/Settings/OrvoRowWithControl.h"
#include "platform/shortcuts/GlobalShortcuts.h"
#include "platform/userdefaults/InMemoryUserDefaults.h"

#include <QKeySequenceEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <set>

namespace orvo::app {
namespace {

// Binds what it is given, except the keys another program holds.
class HeldKeysBackend final : public platform::ShortcutBackend {
public:
    explicit HeldKeysBackend(bool available) : available_(available) {}
    // The false return is what makes the registry list a shortcut as refused. The whole sequence
    // is compared, so only exactly Ctrl+Alt+H is turned down by default.
    bool bind(const QString&, const QKeySequence& keys) override { return keys != heldElsewhere; }
    void unbind(const QString&) override {}
    QString describe() const override { return QStringLiteral("test"); }
    bool isAvailable() const override { return available_; }
    QKeySequence heldElsewhere{QStringLiteral("Ctrl+Alt+H")};

private:
    bool available_;
};

class Clipboard final : public ClipboardProviding {
public:
    void setText(const QString& text) override { copied = text; }
    QString copied;
};

struct KeyboardPage : ::testing::Test {
    platform::InMemoryUserDefaults store;
    Clipboard clipboard;

    // Every call builds a new registry over the same store, so a second call within one test plays
    // a restart of the application. The registry refers to the fixture's store and must be gone
    // before it.
    std::unique_ptr<platform::GlobalShortcuts> shortcuts(bool available = true) {
        auto made = std::make_unique<platform::GlobalShortcuts>(
            store, std::make_unique<HeldKeysBackend>(available), globalShortcutDefinitions());
        // Done before a page is built, so the page shows the keys and refusals as they stand after
        // binding.
        made->registerAll();
        return made;
    }

    // Gives null when the row holds some other control, which the test without a back end relies
    // on.
    static ShortcutRecorder* recorderOf(kit::OrvoRowWithControl* row) {
        return qobject_cast<ShortcutRecorder*>(row->control());
    }
};

TEST_F(KeyboardPage, TenGlobalRowsInOrderEachWithItsOwnRegistryName) {
    const auto global = KeyboardSettingsContent::global();
    // Asserted, not expected, because the lines below index into the list.
    ASSERT_EQ(global.size(), 10u);
    EXPECT_EQ(global.front().name, QStringLiteral("openAgendaWindow"));
    EXPECT_EQ(global[1].name, QStringLiteral("quickEntry"));
    EXPECT_EQ(global.back().name, QStringLiteral("showNextReminderOptions"));
    // Every name is one the registry knows, so every row records something.
    std::set<QString> known;
    for (const auto& definition : globalShortcutDefinitions())
        known.insert(definition.name);
    for (const auto& item : global)
        EXPECT_TRUE(known.count(item.name)) << item.name.toStdString();

    auto registry = shortcuts();
    KeyboardSettingsView page(*registry, clipboard);
    ASSERT_EQ(page.globalRows().size(), 10);
    EXPECT_EQ(page.globalRows()[0]->label()->titleLabel()->text(), global[0].title);
    EXPECT_EQ(recorderOf(page.globalRows()[0])->field()->keySequence(),
              QKeySequence(QStringLiteral("Ctrl+Alt+A")));
    // The third shortcut has no default keys, so its field starts empty, unlike the first with
    // Ctrl+Alt+A.
    EXPECT_TRUE(recorderOf(page.globalRows()[2])->field()->keySequence().isEmpty());
    EXPECT_EQ(page.notice(), nullptr);
}

TEST_F(KeyboardPage, LocalKeysAreCapsWithThisDesktopsNames) {
    struct Case {
        const char* text;
        QStringList caps;
    };
    const Case cases[] = {
        {"Ctrl Shift ←", {"Ctrl", "Shift", "←"}},
        {"Enter", {"Enter"}},
        {"Ctrl  ,", {"Ctrl", ","}}, // doubled blanks make no empty cap
    };
    for (const Case& each : cases)
        EXPECT_EQ(KeyCombo(QString::fromUtf8(each.text)).caps(), each.caps) << each.text;

    const auto local = KeyboardSettingsContent::local();
    ASSERT_EQ(local.size(), 15u);
    for (const auto& item : local)
        for (const QString& keys : item.keys)
            EXPECT_FALSE(keys.contains(QChar(0x2318)) || keys.contains(QChar(0x2325)))
                << "a Command or Option sign in " << keys.toStdString();
    EXPECT_EQ(local[4].keys.size(), 2); // previous month: two combinations side by side
}

TEST_F(KeyboardPage, ClearingADefaultStoresNoKeysAndTheDefaultNeverReturns) {
    auto registry = shortcuts();
    {
        // The page lives only in this block, so it is gone before the second registry is made and
        // cannot influence what that one reads.
        KeyboardSettingsView page(*registry, clipboard);
        recorderOf(page.globalRows()[0])->clearButton()->click();
    }
    EXPECT_EQ(store.string(QStringLiteral("orvo.shortcuts.openAgendaWindow")), QString());
    // As after a restart: a new registry over the same preferences.
    auto restarted = shortcuts();
    // The new registry shares only the store with the old one. The clearing must therefore have
    // been recorded there; otherwise the default Ctrl+Alt+A would be back.
    EXPECT_TRUE(restarted->keys(QStringLiteral("openAgendaWindow")).isEmpty());
    KeyboardSettingsView page(*restarted, clipboard);
    EXPECT_TRUE(recorderOf(page.globalRows()[0])->field()->keySequence().isEmpty());
}

TEST_F(KeyboardPage, RecordingKeepsOneChordAndKeysHeldElsewhereShowUnderTheRow) {
    auto registry = shortcuts();
    KeyboardSettingsView page(*registry, clipboard);
    kit::OrvoRowWithControl* row = page.globalRows()[3];
    QKeySequenceEdit* field = recorderOf(row)->field();

    // Two chords go in and only the first is kept, since a global shortcut is a single chord.
    // Setting the keys from code does not emit editingFinished, so the signal is sent by hand.
    field->setKeySequence(QKeySequence(QStringLiteral("Ctrl+Alt+E, Ctrl+X")));
    Q_EMIT field->editingFinished();
    EXPECT_EQ(registry->keys(QStringLiteral("newEvent")),
              QKeySequence(QStringLiteral("Ctrl+Alt+E")));
    EXPECT_TRUE(row->label()->subtitleLabel()->isHidden());

    // The chord the back end reports as held. The registry lists the shortcut as refused, and the
    // row tells the user in its subtitle, which was hidden until now.
    field->setKeySequence(QKeySequence(QStringLiteral("Ctrl+Alt+H")));
    Q_EMIT field->editingFinished();
    EXPECT_TRUE(registry->refused().contains(QStringLiteral("newEvent")));
    EXPECT_FALSE(row->label()->subtitleLabel()->isHidden());
    EXPECT_FALSE(row->label()->subtitleLabel()->text().isEmpty());

    // With no keys left there is nothing to refuse, so clearing takes the message away too.
    recorderOf(row)->clearButton()->click();
    EXPECT_TRUE(row->label()->subtitleLabel()->isHidden());
}

TEST_F(KeyboardPage, ReleasingTheFirstChordStoresItAtOnce) {
    auto registry = shortcuts();
    KeyboardSettingsView page(*registry, clipboard);
    QKeySequenceEdit* field = recorderOf(page.globalRows()[2])->field();
    // A press and release in one call. QKeySequenceEdit by itself waits about a second for a
    // further chord before it reports the end of editing; no event loop runs before the checks, so
    // the recorder has to store on the release.
    QTest::keyClick(field, Qt::Key_O, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_EQ(registry->keys(QStringLiteral("showMainPopover")),
              QKeySequence(QStringLiteral("Ctrl+Alt+O")));
    EXPECT_EQ(field->keySequence(), QKeySequence(QStringLiteral("Ctrl+Alt+O")));
}

// Typed as a user types it: a key alone is dropped with a word under the row, and the keys
// stored before stay bound.
TEST_F(KeyboardPage, AKeyWithoutCtrlAltOrSuperIsRefusedWithAWord) {
    auto registry = shortcuts();
    KeyboardSettingsView page(*registry, clipboard);
    kit::OrvoRowWithControl* row = page.globalRows()[0];
    QKeySequenceEdit* field = recorderOf(row)->field();
    // Shift alone does not count as enough: both J and Shift+J are refused. Each time the registry
    // keeps Ctrl+Alt+A, the field goes back to showing it, and the message names Ctrl as one of
    // the keys to add.
    for (const Qt::KeyboardModifiers modifiers :
         {Qt::KeyboardModifiers(Qt::NoModifier), Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
        QTest::keyClick(field, Qt::Key_J, modifiers);
        EXPECT_EQ(registry->keys(QStringLiteral("openAgendaWindow")),
                  QKeySequence(QStringLiteral("Ctrl+Alt+A")));
        EXPECT_EQ(field->keySequence(), QKeySequence(QStringLiteral("Ctrl+Alt+A")));
        EXPECT_FALSE(row->label()->subtitleLabel()->isHidden());
        EXPECT_TRUE(row->label()->subtitleLabel()->text().contains(QStringLiteral("Ctrl")));
    }
    // A function key is accepted without a modifier. Storing it also removes the message left by
    // the refused keys.
    QTest::keyClick(field, Qt::Key_F6);
    EXPECT_EQ(registry->keys(QStringLiteral("openAgendaWindow")),
              QKeySequence(QStringLiteral("F6")));
    EXPECT_TRUE(row->label()->subtitleLabel()->isHidden());
}

TEST_F(KeyboardPage, WithoutABackEndEachRowOffersItsCommandToCopy) {
    // The back end reports itself unavailable, as on a desktop where the application cannot bind
    // global keys.
    auto registry = shortcuts(false);
    KeyboardSettingsView page(*registry, clipboard);
    ASSERT_NE(page.notice(), nullptr);
    kit::OrvoRowWithControl* row = page.globalRows()[1];
    // The row holds a button in place of a recorder, so the cast gives null.
    EXPECT_EQ(recorderOf(row), nullptr);
    // The command ends in the row's registry name, so the user can bind it in the desktop's own
    // shortcut settings.
    EXPECT_EQ(row->label()->subtitleLabel()->text(),
              QStringLiteral("orvo-calendar --action quickEntry"));
    // The text copied has to equal the text shown under the row, or the user would paste a command
    // other than the one read.
    qobject_cast<QPushButton*>(row->control())->click();
    EXPECT_EQ(clipboard.copied, QStringLiteral("orvo-calendar --action quickEntry"));
}

} // namespace
} // namespace orvo::app
