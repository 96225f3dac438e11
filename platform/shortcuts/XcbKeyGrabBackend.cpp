/*
 * Grabs keys on the root window and reports a shortcut when its key is let go. bind() translates a
 * chord to a keycode and modifier mask, grabs it under each lock state and records it in grabs_
 * once all of those are granted. Events come from Qt through nativeEventFilter() to handleEvent(),
 * where a press matching grabs_ is noted in pressed_ and the release of that keycode calls
 * onActivated. Grabs belong to the X connection, so the destructor gives them back itself.
 */
#include "platform/shortcuts/XcbKeyGrabBackend.h"

#include <QGuiApplication>

#include <array>
#include <cstdlib>
#include <memory>

#include <xcb/xcb_keysyms.h>

namespace orvo::platform {

namespace {

// NumLock is Mod2 and CapsLock is Lock on every common layout; a grab is made under each of
// their combinations so that the key acts whatever state they are in.
constexpr uint16_t numLock = XCB_MOD_MASK_2;
constexpr uint16_t capsLock = XCB_MOD_MASK_LOCK;
// X compares a grab's modifiers exactly, so one grab would miss the other lock states. Ctrl (0x04)
// is grabbed as 0x04, 0x14, 0x06 and 0x16.
constexpr std::array<uint16_t, 4> lockVariants{0, numLock, capsLock, numLock | capsLock};

// Letters use the lower-case symbol, the one a key gives without Shift: Key_C is 'a' + 2, 'c'. F5
// is 0xffbe + 4 = 0xffc2. A key with no mapping here, F13 for instance, cannot be bound.
std::optional<xcb_keysym_t> keysymFor(Qt::Key key) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z)
        return static_cast<xcb_keysym_t>('a' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9)
        return static_cast<xcb_keysym_t>('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
        return static_cast<xcb_keysym_t>(0xffbe + (key - Qt::Key_F1));
    switch (key) {
    case Qt::Key_Space:
        return 0x20;
    case Qt::Key_Comma:
        return 0x2c;
    case Qt::Key_Period:
        return 0x2e;
    case Qt::Key_Return:
        return 0xff0d;
    case Qt::Key_Left:
        return 0xff51;
    case Qt::Key_Up:
        return 0xff52;
    case Qt::Key_Right:
        return 0xff53;
    case Qt::Key_Down:
        return 0xff54;
    default:
        return std::nullopt;
    }
}

// Ctrl+Alt gives 0x04 | 0x08 = 0x0c. Qt modifiers other than these four are dropped. handleEvent()
// masks the event's state to the same four bits, so a modifier added here must be added there too.
uint16_t modifiersFor(Qt::KeyboardModifiers modifiers) {
    uint16_t mask = 0;
    if (modifiers & Qt::ShiftModifier)
        mask |= XCB_MOD_MASK_SHIFT;
    if (modifiers & Qt::ControlModifier)
        mask |= XCB_MOD_MASK_CONTROL;
    if (modifiers & Qt::AltModifier)
        mask |= XCB_MOD_MASK_1;
    if (modifiers & Qt::MetaModifier)
        mask |= XCB_MOD_MASK_4;
    return mask;
}

} // namespace

std::unique_ptr<XcbKeyGrabBackend> XcbKeyGrabBackend::forApplication() {
    // The native interface is null when Qt runs on a platform other than X11.
    auto* x11 = qApp == nullptr ? nullptr
                                : qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr)
        return nullptr;
    xcb_connection_t* connection = x11->connection();
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    if (screen == nullptr)
        return nullptr;
    auto backend = std::make_unique<XcbKeyGrabBackend>(connection, screen->root);
    // Qt keeps a plain pointer to the filter, so the destructor must take it out again; installed_
    // tells it whether there is one to remove.
    QCoreApplication::instance()->installNativeEventFilter(backend.get());
    backend->installed_ = true;
    return backend;
}

XcbKeyGrabBackend::XcbKeyGrabBackend(xcb_connection_t* connection, xcb_window_t root)
    : connection_(connection), root_(root), symbols_(xcb_key_symbols_alloc(connection)) {}

XcbKeyGrabBackend::~XcbKeyGrabBackend() {
    // The application object may already be gone when the back-end is destroyed.
    if (installed_ && QCoreApplication::instance() != nullptr)
        QCoreApplication::instance()->removeNativeEventFilter(this);
    for (const auto& [name, grab] : grabs_)
        ungrabAllVariants(grab);
    // Ungrab requests only wait in the connection's buffer until it is flushed.
    xcb_flush(connection_);
    xcb_key_symbols_free(symbols_);
}

std::optional<XcbKeyGrabBackend::Grab>
XcbKeyGrabBackend::grabFor(QKeyCombination combination) const {
    const std::optional<xcb_keysym_t> keysym = keysymFor(combination.key());
    if (!keysym)
        return std::nullopt;
    // The library allocates this list with malloc and ends it with XCB_NO_SYMBOL, so a list
    // starting with that value means no key on the present layout gives the symbol. Of several
    // keycodes the first is taken.
    std::unique_ptr<xcb_keycode_t, decltype(&std::free)> keycodes(
        xcb_key_symbols_get_keycode(symbols_, *keysym), &std::free);
    if (!keycodes || keycodes.get()[0] == XCB_NO_SYMBOL)
        return std::nullopt;
    return Grab{keycodes.get()[0], modifiersFor(combination.keyboardModifiers())};
}

bool XcbKeyGrabBackend::bind(const QString& name, const QKeySequence& keys) {
    // The old grab goes first, so a bind that fails leaves the name without keys, not with its
    // former ones.
    unbind(name);
    if (keys.isEmpty())
        return true;
    // A global shortcut is one key combination; later ones of a sequence are not heard.
    const std::optional<Grab> grab = grabFor(keys[0]);
    if (!grab || !grabAllVariants(*grab))
        return false;
    grabs_[name] = *grab;
    return true;
}

void XcbKeyGrabBackend::unbind(const QString& name) {
    const auto found = grabs_.find(name);
    if (found == grabs_.end())
        return;
    ungrabAllVariants(found->second);
    // Without this, a key held down during the unbind would still activate the name on its
    // release.
    pressed_.erase(found->second.keycode);
    grabs_.erase(found);
    xcb_flush(connection_);
}

bool XcbKeyGrabBackend::grabAllVariants(const Grab& grab) {
    std::array<xcb_void_cookie_t, lockVariants.size()> cookies{};
    // Not reported to our own windows even when one has the focus: always to the root.
    for (std::size_t index = 0; index < lockVariants.size(); ++index)
        cookies[index] = xcb_grab_key_checked(
            connection_, 0, root_, static_cast<uint16_t>(grab.modifiers | lockVariants[index]),
            grab.keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
    // All four requests are sent before the first reply is awaited, which saves waiting for the
    // server once per variant. The loop goes on after an error, since each error found has to be
    // freed.
    bool granted = true;
    for (const xcb_void_cookie_t cookie : cookies) {
        // Another client's grab of the same key answers with an access error.
        if (xcb_generic_error_t* error = xcb_request_check(connection_, cookie)) {
            granted = false;
            std::free(error);
        }
    }
    // A partial success is undone: if another client holds just the NumLock variant, the other
    // three must not stay taken from the desktop.
    if (!granted)
        ungrabAllVariants(grab);
    xcb_flush(connection_);
    return granted;
}

void XcbKeyGrabBackend::ungrabAllVariants(const Grab& grab) {
    for (const uint16_t variant : lockVariants)
        xcb_ungrab_key(connection_, grab.keycode, root_,
                       static_cast<uint16_t>(grab.modifiers | variant));
}

QString XcbKeyGrabBackend::describe() const {
    return QStringLiteral("Global shortcuts: key grabs on the X root window");
}

bool XcbKeyGrabBackend::handleEvent(const xcb_generic_event_t* event) {
    // The top bit marks events sent by another client; without it 0x82 reads as 2, a key press.
    const uint8_t type = event->response_type & 0x7f;
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE)
        return false;
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    // Keys typed into the application's own windows carry another window here and go on to Qt.
    if (key->event != root_)
        return false;
    if (type == XCB_KEY_RELEASE) {
        // The modifiers may be let go first: the key's own release ends the shortcut.
        const auto pending = pressed_.find(key->detail);
        if (pending == pressed_.end())
            return false;
        // Copied because erasing destroys the stored string. The entry is gone before the handler
        // runs, so the handler may bind or unbind shortcuts.
        const QString name = pending->second;
        pressed_.erase(pending);
        if (onActivated)
            onActivated(name);
        return true;
    }
    // Lock and mouse button bits are removed before comparing: Ctrl+Alt with NumLock arrives as
    // 0x1c and becomes 0x0c, the mask that was recorded.
    const uint16_t held = static_cast<uint16_t>(key->state & ~(numLock | capsLock)) &
                          (XCB_MOD_MASK_SHIFT | XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 |
                           XCB_MOD_MASK_4);
    for (const auto& [name, grab] : grabs_) {
        if (grab.keycode == key->detail && grab.modifiers == held) {
            pressed_[key->detail] = name;
            return true;
        }
    }
    return false;
}

bool XcbKeyGrabBackend::nativeEventFilter(const QByteArray& eventType, void* message,
                                          qintptr*) {
    // The pointer may be cast only under this event type. Returning true from here keeps the event
    // from Qt.
    if (eventType != "xcb_generic_event_t" || message == nullptr)
        return false;
    return handleEvent(static_cast<const xcb_generic_event_t*>(message));
}

} // namespace orvo::platform
