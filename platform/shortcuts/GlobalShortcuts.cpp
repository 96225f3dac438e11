/*
 * Turns each named shortcut into keys, from its stored text or its default, and passes them to the
 * one back-end chosen for the session. Both registerAll() and setKeys() end in bind(), which reads
 * the keys back through keys(), so the store decides what gets bound. Names the back-end turns
 * down gather in refused_, which registerAll() rebuilds from nothing and setKeys() corrects for
 * its own name.
 */
#include "platform/shortcuts/GlobalShortcuts.h"

#include "platform/shortcuts/KGlobalAccelBackend.h"
#include "platform/shortcuts/XcbKeyGrabBackend.h"
#include "platform/userdefaults/UserDefaults.h"

#include <QGuiApplication>

namespace orvo::platform {

std::unique_ptr<ShortcutBackend> GlobalShortcuts::chooseBackend(const QDBusConnection& sessionBus,
                                                                const QString& component,
                                                                const QString& friendlyName) {
    if (KGlobalAccelBackend::isServiceRunning(sessionBus))
        return std::make_unique<KGlobalAccelBackend>(sessionBus, component, friendlyName);
    // An X session whose connection cannot be had yields null here and falls through to the
    // back-end that binds nothing, so the result is never null.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        if (auto grabs = XcbKeyGrabBackend::forApplication())
            return grabs;
    return std::make_unique<NoShortcutBackend>();
}

bool GlobalShortcuts::isAcceptable(const QKeySequence& keys) {
    if (keys.isEmpty())
        return true;
    if (keys.count() != 1)
        return false;
    const QKeyCombination chord = keys[0];
    const bool functionKey = chord.key() >= Qt::Key_F1 && chord.key() <= Qt::Key_F35;
    // Shift is left out of the mask on purpose: Shift+A leaves no modifier and is refused, while
    // Shift+F5 still passes as a function key.
    const Qt::KeyboardModifiers holding =
        chord.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    return functionKey || holding != Qt::NoModifier;
}

GlobalShortcuts::GlobalShortcuts(UserDefaults& store, std::unique_ptr<ShortcutBackend> backend,
                                 std::vector<Definition> definitions)
    : store_(store), backend_(std::move(backend)), definitions_(std::move(definitions)) {}

const GlobalShortcuts::Definition* GlobalShortcuts::definition(const QString& name) const {
    for (const Definition& candidate : definitions_)
        if (candidate.name == name)
            return &candidate;
    return nullptr;
}

QKeySequence GlobalShortcuts::keys(const QString& name) const {
    const Definition* known = definition(name);
    if (known == nullptr)
        return {};
    const QVariant stored = store_.object(keyPrefix + name);
    // An absent entry has no type and a foreign value has another one; both mean the default. Only
    // an empty string means that the user wants no keys.
    if (stored.typeId() != QMetaType::QString)
        return known->defaultKeys;
    const QString text = stored.toString();
    if (text.isEmpty())
        return {};
    const QKeySequence parsed = QKeySequence::fromString(text, QKeySequence::PortableText);
    // Text the user's file holds but no key reads as, or keys no shortcut may have: the default.
    const bool unusable = parsed.isEmpty() || parsed[0].key() == Qt::Key_unknown;
    return unusable || !isAcceptable(parsed) ? known->defaultKeys : parsed;
}

void GlobalShortcuts::registerAll() {
    refused_.clear();
    for (const Definition& each : definitions_)
        bind(each.name);
}

bool GlobalShortcuts::setKeys(const QString& name, const QKeySequence& keys) {
    if (definition(name) == nullptr || !isAcceptable(keys))
        return false;
    // Stored before binding, because bind() takes the keys from the store and not from this
    // argument. Empty keys are written as empty text.
    store_.set(keys.toString(QKeySequence::PortableText), keyPrefix + name);
    // Dropped before the new attempt, so that a name refused twice is listed once.
    refused_.removeAll(name);
    return bind(name);
}

bool GlobalShortcuts::bind(const QString& name) {
    const QKeySequence wanted = keys(name);
    if (wanted.isEmpty()) {
        // Keys the name held earlier are released here, which makes clearing a shortcut take
        // effect at once.
        backend_->unbind(name);
        return true;
    }
    const bool bound = backend_->bind(name, wanted);
    if (!bound)
        refused_.append(name);
    return bound;
}

void GlobalShortcuts::setHandler(std::function<void(const QString& name)> handler) {
    backend_->onActivated = std::move(handler);
}

} // namespace orvo::platform
