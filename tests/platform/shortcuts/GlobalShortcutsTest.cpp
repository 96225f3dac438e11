/*
 * Runs GlobalShortcuts against an in-memory store and a backend that writes its bindings into a
 * map. The fixture owns the store and the map, and make() hands a new backend to GlobalShortcuts
 * while keeping a raw pointer through which a test can steer it. The tests follow keys from stored
 * text or a default to the map, and names from the backend back to the handler.
 */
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
    // Empty until a test sets it, so by default no real key combination is refused.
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
    // Points into the backend given to the latest GlobalShortcuts, so it is usable only while that
    // object lives.
    RecordingBackend* backend = nullptr;

    GlobalShortcuts make() {
        auto made = std::make_unique<RecordingBackend>(&bound);
        // Taken before the move below, which leaves made empty.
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
    // An absent entry means the default, but a stored empty string means the user wants no keys.
    // Text without a usable key, a number and a lone J fall back to Ctrl+Alt+A.
    const Case cases[] = {
        {"nothing stored", QVariant(), QKeySequence("Ctrl+Alt+A")},
        {"keys stored", QStringLiteral("Ctrl+Shift+K"), QKeySequence("Ctrl+Shift+K")},
        {"cleared by the user", QString(), QKeySequence()},
        {"text that names no key", QStringLiteral("Ctrl+Blah"), QKeySequence("Ctrl+Alt+A")},
        {"not text at all", QVariant(42), QKeySequence("Ctrl+Alt+A")},
        {"a key alone, written by hand", QStringLiteral("J"), QKeySequence("Ctrl+Alt+A")},
    };
    for (const Case& c : cases) {
        // A QVariant holding an empty QString is still valid, so the cleared case is written to
        // the store and not removed from it.
        if (c.stored.isValid())
            store.set(c.stored, QStringLiteral("orvo.shortcuts.openAgendaWindow"));
        else
            store.removeObject(QStringLiteral("orvo.shortcuts.openAgendaWindow"));
        GlobalShortcuts shortcuts = make();
        shortcuts.registerAll();
        EXPECT_EQ(shortcuts.keys(QStringLiteral("openAgendaWindow")), c.expected) << c.what;
        const auto found = bound.find(QStringLiteral("openAgendaWindow"));
        // A name missing from the map counts as empty keys, which is what the cleared case
        // expects.
        EXPECT_EQ(found == bound.end() ? QKeySequence() : found->second, c.expected) << c.what;
        // The map outlives each GlobalShortcuts, so a binding left here could satisfy the next
        // case by accident.
        bound.clear();
    }
}

// A global shortcut takes its keys from every program: a key alone would take the user's
// typing, so it needs Ctrl, Alt or Super, unless it is a function key.
TEST_F(GlobalShortcutsTest, OnlyKeysWithAModifierOrAFunctionKeyAreAccepted) {
    struct Case {
        const char* keys;
        bool acceptable;
    };
    // Empty keys are acceptable because they mean no shortcut. Shift does not count as a modifier,
    // so Shift+J fails while Shift+F12 passes as a function key. A sequence of two strokes such as
    // Ctrl+J, K is refused even though it starts with Ctrl.
    const Case cases[] = {
        {"", true},          {"Ctrl+J", true},       {"Alt+J", true},
        {"Meta+J", true},    {"Ctrl+Shift+J", true}, {"F5", true},
        {"Shift+F12", true}, {"J", false},           {"Shift+J", false},
        {"Space", false},    {"Return", false},      {"Ctrl+J, K", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GlobalShortcuts::isAcceptable(QKeySequence(QString::fromLatin1(c.keys))),
                  c.acceptable)
            << c.keys;

    GlobalShortcuts shortcuts = make();
    shortcuts.registerAll();
    // A refused change must leave both the reported keys and the existing binding as they were.
    EXPECT_FALSE(shortcuts.setKeys(QStringLiteral("openAgendaWindow"), QKeySequence("J")));
    EXPECT_EQ(shortcuts.keys(QStringLiteral("openAgendaWindow")), QKeySequence("Ctrl+Alt+A"));
    EXPECT_EQ(bound[QStringLiteral("openAgendaWindow")], QKeySequence("Ctrl+Alt+A"));
}

TEST_F(GlobalShortcutsTest, OnlyShortcutsWithKeysAreBoundAndRefusalsAreNamed) {
    GlobalShortcuts shortcuts = make();
    // Has to be set before registerAll, which does the binding.
    backend->heldElsewhere = QKeySequence("Ctrl+Alt+N");
    shortcuts.registerAll();
    // Of the three shortcuts, openAgendaWindow is bound, quickEntry is refused and joinNextEvent
    // has no keys to bind. Only the refusal is reported; having no keys is not one.
    EXPECT_EQ(bound.size(), 1u);
    EXPECT_EQ(shortcuts.refused(), QStringList{QStringLiteral("quickEntry")});

    EXPECT_TRUE(shortcuts.setKeys(QStringLiteral("quickEntry"), QKeySequence("Ctrl+Alt+M")));
    EXPECT_TRUE(shortcuts.refused().isEmpty());
    EXPECT_EQ(store.object(QStringLiteral("orvo.shortcuts.quickEntry")).toString(),
              QStringLiteral("Ctrl+Alt+M"));
    EXPECT_TRUE(shortcuts.setKeys(QStringLiteral("quickEntry"), QKeySequence()));
    EXPECT_EQ(bound.count(QStringLiteral("quickEntry")), 0u) << "cleared keys unbind";
    // The keys are acceptable, so it is the undeclared name that makes this fail.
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
