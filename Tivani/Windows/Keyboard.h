#pragma once

#include <QChar>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>

class QKeyEvent;
class QWidget;

namespace orvo::app {

// Listens to the keys typed while one window of the application is active and hands each one,
// as a small value, to a handler that may swallow it. Ctrl plays the Command key and Alt the
// Option key.
class Keyboard : public QObject {
    Q_OBJECT

public:
    // A key with the modifiers that wrap it, from the inside out: Option, then Shift, then
    // Command.
    class Key {
    public:
        enum class Arrow { left, right, down, up };
        enum class Kind { arrow, character, command, option, shift, enter, escape, backspace };

        static Key arrow(Arrow direction);
        static Key character(QChar character);
        static Key command(Key key);
        static Key option(Key key);
        static Key shift(Key key);
        static Key enter() { return Key(Kind::enter); }
        static Key escape() { return Key(Kind::escape); }
        static Key backspace() { return Key(Kind::backspace); }

        Kind kind() const { return kind_; }
        std::optional<Arrow> arrowDirection() const;
        std::optional<QChar> characterValue() const;
        // The key a modifier wraps; none for the others.
        const Key* wrapped() const { return wrapped_.get(); }

        friend bool operator==(const Key& a, const Key& b);

    private:
        explicit Key(Kind kind) : kind_(kind) {}

        Kind kind_;
        Arrow arrow_ = Arrow::left;
        QChar character_;
        std::shared_ptr<const Key> wrapped_;
    };

    // Answers whether the event goes on to its widget (false swallows it). Presses and releases
    // of modifier keys arrive with no key, so the handler can follow the modifier state.
    using Handler = std::function<bool(QKeyEvent& event, const std::optional<Key>& key)>;

    // The key a key press stands for; none for other events and for bare modifier keys.
    static std::optional<Key> keyFrom(const QKeyEvent& event);

    // Listens to the window of `view` from now on, in place of what it listened to before.
    void listen(QWidget* view, Handler handler);
    void stopListening();
    ~Keyboard() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> view_;
    Handler handler_;
    bool installed_ = false;
};

} // namespace orvo::app
