/*
 * Turns Qt key events into Key values and offers them to one handler before the widgets get them.
 * listen() puts a filter on the application object, and eventFilter() picks out the events for
 * widgets in the watched view's window. For a press, keyFrom() takes the innermost key from
 * baseKey() and wraps it once for each held modifier it knows. The nesting is part of a key's
 * identity, so a shortcut compared with == must be built in the same order.
 */
#include "Tivani/Windows/Keyboard.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QWidget>

#include <utility>

namespace orvo::app {

namespace {

using Key = Keyboard::Key;

bool isModifierKey(int key) {
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta ||
           key == Qt::Key_Alt || key == Qt::Key_AltGr || key == Qt::Key_CapsLock;
}

std::optional<Key> baseKey(const QKeyEvent& event) {
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return Key::enter();
    case Qt::Key_Backspace:
        return Key::backspace();
    case Qt::Key_Escape:
        return Key::escape();
    case Qt::Key_Left:
        return Key::arrow(Key::Arrow::left);
    case Qt::Key_Right:
        return Key::arrow(Key::Arrow::right);
    case Qt::Key_Down:
        return Key::arrow(Key::Arrow::down);
    case Qt::Key_Up:
        return Key::arrow(Key::Arrow::up);
    default:
        break;
    }
    // Qt names printable keys by their unshifted Latin-1 character, whatever the modifiers,
    // which is the character the key stands for here.
    if (event.key() >= Qt::Key_Space && event.key() <= Qt::Key_ydiaeresis)
        return Key::character(QChar(event.key()).toLower());
    // Letters beyond Latin-1, such as Cyrillic ones, are taken from the typed text, first
    // character only. A key without printable text, such as F1, gives none.
    const QString text = event.text().toLower();
    if (text.isEmpty() || !text.front().isPrint())
        return std::nullopt;
    return Key::character(text.front());
}

} // namespace

Key Key::arrow(Arrow direction) {
    Key key(Kind::arrow);
    key.arrow_ = direction;
    return key;
}

Key Key::character(QChar character) {
    Key key(Kind::character);
    key.character_ = character;
    return key;
}

Key Key::command(Key wrapped) {
    Key key(Kind::command);
    // A Key cannot hold another Key by value, so the inner one sits behind a pointer; copies share
    // it, which works because it is const.
    key.wrapped_ = std::make_shared<const Key>(std::move(wrapped));
    return key;
}

Key Key::option(Key wrapped) {
    Key key(Kind::option);
    key.wrapped_ = std::make_shared<const Key>(std::move(wrapped));
    return key;
}

Key Key::shift(Key wrapped) {
    Key key(Kind::shift);
    key.wrapped_ = std::make_shared<const Key>(std::move(wrapped));
    return key;
}

std::optional<Key::Arrow> Key::arrowDirection() const {
    return kind_ == Kind::arrow ? std::optional(arrow_) : std::nullopt;
}

std::optional<QChar> Key::characterValue() const {
    return kind_ == Kind::character ? std::optional(character_) : std::nullopt;
}

bool operator==(const Key& a, const Key& b) {
    if (a.kind_ != b.kind_)
        return false;
    switch (a.kind_) {
    case Key::Kind::arrow:
        return a.arrow_ == b.arrow_;
    case Key::Kind::character:
        return a.character_ == b.character_;
    case Key::Kind::command:
    case Key::Kind::option:
    case Key::Kind::shift:
        // Compares layer by layer down to the base key. The factories of these three kinds set
        // wrapped_, so there is an inner key to follow.
        return *a.wrapped_ == *b.wrapped_;
    case Key::Kind::enter:
    case Key::Kind::escape:
    case Key::Kind::backspace:
        return true;
    }
    return false;
}

std::optional<Key> Keyboard::keyFrom(const QKeyEvent& event) {
    if (event.type() != QEvent::KeyPress || isModifierKey(event.key()))
        return std::nullopt;
    std::optional<Key> key = baseKey(event);
    if (!key)
        return std::nullopt;
    // The order of these tests fixes the nesting: Ctrl+Shift+S becomes
    // command(shift(character('s'))), which does not equal shift(command(character('s'))).
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    if (modifiers.testFlag(Qt::AltModifier))
        key = Key::option(*key);
    if (modifiers.testFlag(Qt::ShiftModifier))
        key = Key::shift(*key);
    if (modifiers.testFlag(Qt::ControlModifier))
        key = Key::command(*key);
    return key;
}

void Keyboard::listen(QWidget* view, Handler handler) {
    stopListening();
    view_ = view;
    handler_ = std::move(handler);
    // Without an application object no filter is installed, and listen() has to be called again
    // once there is one.
    if (QCoreApplication::instance() != nullptr) {
        QCoreApplication::instance()->installEventFilter(this);
        installed_ = true;
    }
}

void Keyboard::stopListening() {
    if (installed_ && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeEventFilter(this);
    installed_ = false;
}

Keyboard::~Keyboard() {
    stopListening();
}

bool Keyboard::eventFilter(QObject* watched, QEvent* event) {
    const bool isKeyEvent =
        event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    if (!isKeyEvent || !handler_ || view_ == nullptr)
        return false;
    // Key events reach the window system's window first and its widget next; only the widget's
    // delivery is looked at, once.
    const auto* receiver = qobject_cast<QWidget*>(watched);
    // Comparing windows rather than widgets lets the handler see keys typed into any field of the
    // view's window, while other windows keep theirs.
    if (receiver == nullptr || receiver->window() != view_->window())
        return false;
    auto& keyEvent = *static_cast<QKeyEvent*>(event);
    const bool flagsChanged = isModifierKey(keyEvent.key());
    if (event->type() == QEvent::KeyRelease && !flagsChanged)
        return false;
    // A held modifier reports one change, not a stream of them; repeats of ordinary keys still
    // reach the handler.
    if (keyEvent.isAutoRepeat() && flagsChanged)
        return false;
    // The two answers are opposite: the handler's false means swallow, which a Qt event filter
    // expresses as true.
    return !handler_(keyEvent, keyFrom(keyEvent));
}

} // namespace orvo::app
