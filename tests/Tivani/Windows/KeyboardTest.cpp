/*
 * Checks how key events become nested key values and how a listener on one window receives them.
 * The first test runs a table of constructed events through keyFrom and compares each result with
 * a key or with none. The others share a fixture of two line edits: listen() attaches a recording
 * handler to the first, send() delivers an event synchronously, and the handler appends what it
 * was given to seen_. The handler's return value decides whether the event goes on to the widget.
 */
#include "Tivani/Windows/Keyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <optional>
#include <vector>

using orvo::app::Keyboard;
using Key = orvo::app::Keyboard::Key;

namespace {

struct KeyCase {
    const char* what;
    QEvent::Type type;
    int qtKey;
    Qt::KeyboardModifiers modifiers;
    QString text;
    // Empty when the event stands for no key, as with F5, a bare Shift or a key release.
    std::optional<Key> expected;
};

// Neither the key code nor the text is enough alone. Ctrl-F carries the control character 0x06 as
// text yet must give 'f', while the Cyrillic row has an unknown key code and can only get its
// letter from the text.
TEST(KeyboardKey, KeysAndModifiersBecomeNestedKeys) {
    const auto left = Key::arrow(Key::Arrow::left);
    const KeyCase cases[] = {
        {"Return", QEvent::KeyPress, Qt::Key_Return, {}, "\r", Key::enter()},
        {"keypad Enter", QEvent::KeyPress, Qt::Key_Enter, {}, "\r", Key::enter()},
        {"Backspace", QEvent::KeyPress, Qt::Key_Backspace, {}, "\b", Key::backspace()},
        {"Escape", QEvent::KeyPress, Qt::Key_Escape, {}, "", Key::escape()},
        {"left", QEvent::KeyPress, Qt::Key_Left, {}, "", left},
        {"up", QEvent::KeyPress, Qt::Key_Up, {}, "", Key::arrow(Key::Arrow::up)},
        {"a letter", QEvent::KeyPress, Qt::Key_T, {}, "t", Key::character(u't')},
        {"Shift-A keeps Shift and lower-cases", QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, "A",
         Key::shift(Key::character(u'a'))},
        {"Ctrl is Command", QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier, "\x06",
         Key::command(Key::character(u'f'))},
        {"Ctrl-Shift-F: Command outside Shift", QEvent::KeyPress, Qt::Key_F,
         Qt::ControlModifier | Qt::ShiftModifier, "",
         Key::command(Key::shift(Key::character(u'f')))},
        {"Ctrl-Alt-Left: Command outside Option", QEvent::KeyPress, Qt::Key_Left,
         Qt::ControlModifier | Qt::AltModifier, "", Key::command(Key::option(left))},
        {"Meta is not represented", QEvent::KeyPress, Qt::Key_G, Qt::MetaModifier, "g",
         Key::character(u'g')},
        {"a character beyond Latin-1",
         QEvent::KeyPress,
         Qt::Key_unknown,
         {},
         QStringLiteral("Ж"),
         Key::character(u'ж')},
        {"a key with no character", QEvent::KeyPress, Qt::Key_F5, {}, "", std::nullopt},
        {"a bare modifier", QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, "", std::nullopt},
        {"a release", QEvent::KeyRelease, Qt::Key_T, {}, "t", std::nullopt},
    };
    for (const KeyCase& c : cases) {
        const QKeyEvent event(c.type, c.qtKey, c.modifiers, c.text);
        EXPECT_EQ(Keyboard::keyFrom(event), c.expected) << c.what;
    }
}

class KeyboardListening : public ::testing::Test {
protected:
    void SetUp() override {
        popover_.show();
        other_.show();
    }

    // The event carries no text, so a line edit has nothing to insert from it.
    void send(QWidget& to, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = {}) {
        QKeyEvent event(type, key, modifiers);
        QApplication::sendEvent(&to, &event);
    }

    void listen(bool passOn = true) {
        keyboard_.listen(&popover_, [this, passOn](QKeyEvent&, const std::optional<Key>& key) {
            seen_.push_back(key);
            return passOn;
        });
    }

    QLineEdit popover_;
    QLineEdit other_;
    // Declared after the line edits, so it is destroyed before the widget it listens to.
    Keyboard keyboard_;
    std::vector<std::optional<Key>> seen_;
};

TEST_F(KeyboardListening, SeesOnlyItsOwnWindowAndNoKeyReleases) {
    listen();
    send(other_, QEvent::KeyPress, Qt::Key_Left);
    send(popover_, QEvent::KeyPress, Qt::Key_Right);
    send(popover_, QEvent::KeyRelease, Qt::Key_Right);
    // Three events were sent and one is seen: the first went to the other window and the last is
    // an ordinary release.
    ASSERT_EQ(seen_.size(), 1U);
    EXPECT_EQ(seen_[0], Key::arrow(Key::Arrow::right));
}

TEST_F(KeyboardListening, ModifierChangesArriveWithoutAKey) {
    listen();
    send(popover_, QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
    // Unlike the release of an ordinary key, that of a modifier does reach the handler, with no
    // key.
    send(popover_, QEvent::KeyRelease, Qt::Key_Alt);
    EXPECT_EQ(seen_, (std::vector<std::optional<Key>>{std::nullopt, std::nullopt}));
}

TEST_F(KeyboardListening, ListeningTwiceHearsEachKeyOnce) {
    listen();
    // The second call replaces the first handler; if both stayed, one Escape would be recorded
    // twice.
    listen();
    send(popover_, QEvent::KeyPress, Qt::Key_Escape);
    EXPECT_EQ(seen_.size(), 1U);
}

TEST_F(KeyboardListening, TheHandlerCanSwallowAKey) {
    listen(false);
    send(popover_, QEvent::KeyPress, Qt::Key_X, Qt::NoModifier);
    // This event carries the text "x", so an empty field afterwards shows that the handler stopped
    // it.
    QKeyEvent typed(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
    QApplication::sendEvent(&popover_, &typed);
    EXPECT_TRUE(popover_.text().isEmpty());

    keyboard_.stopListening();
    // The same event now gets through, which proves it was able to type all along.
    QApplication::sendEvent(&popover_, &typed);
    EXPECT_EQ(popover_.text(), QStringLiteral("x"));
}

} // namespace
