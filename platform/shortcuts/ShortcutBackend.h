#pragma once

#include <QKeySequence>
#include <QString>

#include <functional>

namespace orvo::platform {

// One way of hearing keys pressed anywhere on the desktop. A shortcut is known by its name;
// `onActivated` hears its name once per use (on release where the back-end can tell).
class ShortcutBackend {
public:
    virtual ~ShortcutBackend() = default;

    // Binds the name to the keys, in place of what it had; false when the desktop refused
    // them (another program holds them). Empty keys unbind.
    virtual bool bind(const QString& name, const QKeySequence& keys) = 0;
    virtual void unbind(const QString& name) = 0;
    // One line for the start-up log and the keyboard settings: which back-end this is.
    virtual QString describe() const = 0;
    // Whether shortcuts work at all; false asks the user to use the desktop's own settings.
    virtual bool isAvailable() const { return true; }

    std::function<void(const QString& name)> onActivated;
};

// Where the desktop offers no way: nothing is bound and nothing is heard.
class NoShortcutBackend final : public ShortcutBackend {
public:
    bool bind(const QString&, const QKeySequence& keys) override { return keys.isEmpty(); }
    void unbind(const QString&) override {}
    QString describe() const override {
        return QStringLiteral("Global shortcuts: none (the desktop offers no way to bind "
                              "them; use its own shortcut settings with "
                              "\"orvo-calendar --action <name>\")");
    }
    bool isAvailable() const override { return false; }
};

} // namespace orvo::platform
