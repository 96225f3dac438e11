#pragma once

#include "platform/shortcuts/ShortcutBackend.h"

#include <QAbstractNativeEventFilter>
#include <QString>

#include <map>
#include <memory>
#include <optional>

#include <xcb/xcb.h>

struct _XCBKeySymbols;

namespace orvo::platform {

// Shortcuts as key grabs on the X root window (X11, or XWayland for X clients): each key is
// grabbed with and without NumLock and CapsLock, and acts when it is released. A key another
// client grabbed already is refused.
class XcbKeyGrabBackend final : public ShortcutBackend, public QAbstractNativeEventFilter {
public:
    // Over the X connection of the running application; none when it has none.
    static std::unique_ptr<XcbKeyGrabBackend> forApplication();

    // The connection must outlive the back-end; its events come in through handleEvent().
    XcbKeyGrabBackend(xcb_connection_t* connection, xcb_window_t root);
    ~XcbKeyGrabBackend() override;
    XcbKeyGrabBackend(const XcbKeyGrabBackend&) = delete;
    XcbKeyGrabBackend& operator=(const XcbKeyGrabBackend&) = delete;

    bool bind(const QString& name, const QKeySequence& keys) override;
    void unbind(const QString& name) override;
    QString describe() const override;

    // True when the event was a grabbed key's, which nobody else should see.
    bool handleEvent(const xcb_generic_event_t* event);

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;

    struct Grab {
        xcb_keycode_t keycode = 0;
        uint16_t modifiers = 0;
    };
    // The key and modifiers a key combination grabs; none for keys without an X key symbol.
    std::optional<Grab> grabFor(QKeyCombination combination) const;

private:
    bool grabAllVariants(const Grab& grab);
    void ungrabAllVariants(const Grab& grab);

    xcb_connection_t* connection_;
    xcb_window_t root_;
    _XCBKeySymbols* symbols_;
    std::map<QString, Grab> grabs_;
    // Keys whose grabbed press came and whose release has not, with the shortcut they began.
    std::map<xcb_keycode_t, QString> pressed_;
    bool installed_ = false;
};

} // namespace orvo::platform
