#pragma once

#include "platform/shortcuts/ShortcutBackend.h"

#include <QDBusConnection>
#include <QKeySequence>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace orvo::platform {

class UserDefaults;

// The application's named global shortcuts: their keys, stored as text under
// "orvo.shortcuts.<name>" (absent: the default; empty: none), bound through one back-end.
// Main thread only.
class GlobalShortcuts {
public:
    struct Definition {
        QString name;
        QKeySequence defaultKeys;
    };

    static inline const QString keyPrefix = QStringLiteral("orvo.shortcuts.");

    // The desktop's accelerator service when it runs, else X key grabs where the application
    // talks to an X server, else none.
    static std::unique_ptr<ShortcutBackend> chooseBackend(const QDBusConnection& sessionBus,
                                                          const QString& component,
                                                          const QString& friendlyName);

    GlobalShortcuts(UserDefaults& store, std::unique_ptr<ShortcutBackend> backend,
                    std::vector<Definition> definitions);

    // Whether keys may be a global shortcut: none, or one chord holding Ctrl, Alt or Super, or
    // a function key alone. A bare key (or Shift and a key) would be taken from every
    // program's typing, so desktops' own shortcut settings refuse it too.
    static bool isAcceptable(const QKeySequence& keys);

    // Binds every shortcut that has keys; the ones the desktop refused are in `refused()`.
    void registerAll();
    QKeySequence keys(const QString& name) const;
    // Stores and binds new keys; false when the desktop refused them (they stay stored), or
    // when they are not acceptable (nothing is stored).
    bool setKeys(const QString& name, const QKeySequence& keys);
    // Names whose keys another program holds.
    const QStringList& refused() const { return refused_; }
    const ShortcutBackend& backend() const { return *backend_; }

    // Hears the name of each shortcut used.
    void setHandler(std::function<void(const QString& name)> handler);

private:
    bool bind(const QString& name);
    const Definition* definition(const QString& name) const;

    UserDefaults& store_;
    std::unique_ptr<ShortcutBackend> backend_;
    std::vector<Definition> definitions_;
    QStringList refused_;
};

} // namespace orvo::platform
