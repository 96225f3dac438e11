#include "platform/shortcuts/GlobalShortcuts.h"

#include "platform/userdefaults/InMemoryUserDefaults.h"

#include <gtest/gtest.h>

#include <map>

using orvo::platform::GlobalShortcuts;
using orvo::platform::ShortcutBackend;

namespace {

// Binds what it is given, except the keys the test says another program holds.
class RecordingBackend final : public ShortcutBackend {
public:
    std::map<QString, QKeySequence>* bound;
    QKeySequence heldElsewhere;
    explicit RecordingBackend(std::map<QString, QKeySequence>* into) : bound(into) {}
    bool bind(const QString& name, const QKeySequence& keys) override {
        if (keys == heldElsewhere)
            return false;
        (*bound)[name] = keys;
        return true;
    }
    void unbind(const QString& name) override { bound->erase(name); }
    QString describe() const override { return QStringLiteral("recording"); }
};

struct GlobalShortcutsTest : ::testing::Test {
    orvo::platform::InMemoryUserDefaults store;
    std::map<QString, QKeySequence> bound;
    RecordingBackend* backend = nullptr;

    GlobalShortcuts make() {
        auto made = std::make_unique<RecordingBackend>(&bound);
        backend = made.get();
        return GlobalShortcuts(store, std::move(made),
                               {{QStringLiteral("openAgendaWindow"), QKeySequence("Ctrl+Alt+A")},
                                {QStringLiteral("quickEntry"), QKeySequence("Ctrl+Alt+N")},
                                {QStringLiteral("joinNextEvent"), QKeySequence()}});
    }
};

TEST_F(GlobalShortcutsTest, StoredTextOrTheDefault) {
    struct Case {
        const char* what;
        QVariant stored;
        QKeySequence expected;
    };
    const Case cases[] = {
        {"nothing stored", QVariant(), QKeySequence("Ctrl+Alt+A")},
        {"keys stored", QStringLiteral("Ctrl+Shift+K"), QKeySequence("Ctrl+Shift+K")},
        {"cleared by the user", QString(), QKeySequence()},
        {"text that names no key", QStringLiteral("Ctrl+Blah"), QKeySequence("Ctrl+Alt+A")},
        {"not text at all", QVariant(42), QKeySequence("Ctrl+Alt+A")},
    };
    for (const Case& c : cases) {
        if (c.stored.isValid())
            store.set(c.stored, QStringLiteral("orvo.shortcuts.openAgendaWindow"));
        else
            store.removeObject(QStringLiteral("orvo.shortcuts.openAgendaWindow"));
        GlobalShortcuts shortcuts = make();
        shortcuts.registerAll();
        EXPECT_EQ(shortcuts.keys(QStringLiteral("openAgendaWindow")), c.expected) << c.what;
        const auto found = bound.find(QStringLiteral("openAgendaWindow"));
        EXPECT_EQ(found == bound.end() ? QKeySequence() : found->second, c.expected) << c.what;
        bound.clear();
    }
}

TEST_F(GlobalShortcutsTest, OnlyShortcutsWithKeysAreBoundAndRefusalsAreNamed) {
    GlobalShortcuts shortcuts = make();
    backend->heldElsewhere = QKeySequence("Ctrl+Alt+N");
    shortcuts.registerAll();
    EXPECT_EQ(bound.size(), 1u);
    EXPECT_EQ(shortcuts.refused(), QStringList{QStringLiteral("quickEntry")});

    EXPECT_TRUE(shortcuts.setKeys(QStringLiteral("quickEntry"), QKeySequence("Ctrl+Alt+M")));
    EXPECT_TRUE(shortcuts.refused().isEmpty());
    EXPECT_EQ(store.object(QStringLiteral("orvo.shortcuts.quickEntry")).toString(),
              QStringLiteral("Ctrl+Alt+M"));
    EXPECT_TRUE(shortcuts.setKeys(QStringLiteral("quickEntry"), QKeySequence()));
    EXPECT_EQ(bound.count(QStringLiteral("quickEntry")), 0u) << "cleared keys unbind";
    EXPECT_FALSE(shortcuts.setKeys(QStringLiteral("unknown"), QKeySequence("Ctrl+Alt+U")));
}

TEST_F(GlobalShortcutsTest, TheHandlerHearsNames) {
    GlobalShortcuts shortcuts = make();
    QStringList heard;
    shortcuts.setHandler([&heard](const QString& name) { heard.append(name); });
    backend->onActivated(QStringLiteral("quickEntry"));
    EXPECT_EQ(heard, QStringList{QStringLiteral("quickEntry")});
}

} // namespace
