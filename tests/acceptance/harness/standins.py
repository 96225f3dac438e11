"""Stand-ins for the desktop's side of the session bus, run as a process of their own.

    standins.py --log FILE [tray] [notifications] [mail]

- tray: a panel's StatusNotifierWatcher. It keeps the items that register and forgets an item
  whose name leaves the bus; a scenario then clicks an item by calling it, as a panel does.
- notifications: a notification server that records every Notify, with its actions, and can
  invoke an action back (org.orvo.test.Notifications.InvokeAction).
- mail: the desktop portal's e-mail composer; it records the mail with its attachments.

Everything received is appended to the log as one JSON object a line, so a scenario reads what
the desktop saw. "ready" is printed once every name is owned.
"""
import argparse
import json
import os
import sys

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib


class Log:
    def __init__(self, path):
        self.path = path

    def write(self, record):
        with open(self.path, "a", encoding="utf-8") as log:
            log.write(json.dumps(record, ensure_ascii=False) + "\n")


def plain(value):
    """A D-Bus value as plain JSON-friendly Python."""
    if isinstance(value, (dbus.String, dbus.ObjectPath)):
        return str(value)
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, (dbus.Byte, dbus.Int16, dbus.Int32, dbus.Int64, dbus.UInt16,
                          dbus.UInt32, dbus.UInt64)):
        return int(value)
    if isinstance(value, dbus.Double):
        return float(value)
    if isinstance(value, dbus.Dictionary):
        return {str(k): plain(v) for k, v in value.items()}
    if isinstance(value, (dbus.Array, dbus.Struct, list, tuple)):
        return [plain(v) for v in value]
    if isinstance(value, dbus.types.UnixFd):
        return "<fd>"
    return value


WATCHER = "org.kde.StatusNotifierWatcher"


class TrayWatcher(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, "/StatusNotifierWatcher")
        self.bus = bus
        self.log = log
        self.items = []
        bus.add_signal_receiver(self.name_owner_changed, "NameOwnerChanged",
                                "org.freedesktop.DBus", "org.freedesktop.DBus")

    @dbus.service.method(WATCHER, in_signature="s", out_signature="", sender_keyword="sender")
    def RegisterStatusNotifierItem(self, service, sender=None):
        # An item names its bus name, or only its object path on the caller's connection.
        item = service if not service.startswith("/") else f"{sender}{service}"
        if item not in self.items:
            self.items.append(item)
        self.log.write({"kind": "tray-item-registered", "item": item, "sender": str(sender)})
        self.StatusNotifierItemRegistered(item)

    @dbus.service.method(WATCHER, in_signature="s", out_signature="")
    def RegisterStatusNotifierHost(self, service):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemRegistered(self, item):
        pass

    @dbus.service.signal(WATCHER, signature="s")
    def StatusNotifierItemUnregistered(self, item):
        pass

    @dbus.service.signal(WATCHER, signature="")
    def StatusNotifierHostRegistered(self):
        pass

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return self.GetAll(interface)[name]

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="s", out_signature="a{sv}")
    def GetAll(self, interface):
        return {
            "RegisteredStatusNotifierItems": dbus.Array(self.items, signature="s"),
            "IsStatusNotifierHostRegistered": dbus.Boolean(True),
            "ProtocolVersion": dbus.Int32(0),
        }

    def name_owner_changed(self, name, old_owner, new_owner):
        if new_owner:
            return
        gone = [item for item in self.items
                if item.split("/")[0] in (name, old_owner)]
        for item in gone:
            self.items.remove(item)
            self.log.write({"kind": "tray-item-unregistered", "item": item})
            self.StatusNotifierItemUnregistered(item)


NOTIFICATIONS = "org.freedesktop.Notifications"
NOTIFICATIONS_CONTROL = "org.orvo.test.Notifications"


class NotificationServer(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, "/org/freedesktop/Notifications")
        self.log = log
        self.last_id = 0

    @dbus.service.method(NOTIFICATIONS, in_signature="", out_signature="as")
    def GetCapabilities(self):
        return ["actions", "body", "persistence"]

    @dbus.service.method(NOTIFICATIONS, in_signature="", out_signature="ssss")
    def GetServerInformation(self):
        return ("acceptance-notifications", "orvo tests", "1.0", "1.2")

    @dbus.service.method(NOTIFICATIONS, in_signature="susssasa{sv}i", out_signature="u")
    def Notify(self, app_name, replaces_id, app_icon, summary, body, actions, hints, timeout):
        if replaces_id:
            notification_id = int(replaces_id)
        else:
            self.last_id += 1
            notification_id = self.last_id
        pairs = [str(a) for a in actions]
        self.log.write({
            "kind": "notification", "id": notification_id, "app": str(app_name),
            "summary": str(summary), "body": str(body),
            "actions": dict(zip(pairs[0::2], pairs[1::2])), "hints": plain(hints),
        })
        return dbus.UInt32(notification_id)

    @dbus.service.method(NOTIFICATIONS, in_signature="u", out_signature="")
    def CloseNotification(self, notification_id):
        self.log.write({"kind": "notification-closed", "id": int(notification_id)})
        self.NotificationClosed(notification_id, 3)

    @dbus.service.signal(NOTIFICATIONS, signature="uu")
    def NotificationClosed(self, notification_id, reason):
        pass

    @dbus.service.signal(NOTIFICATIONS, signature="us")
    def ActionInvoked(self, notification_id, action_key):
        pass

    @dbus.service.method(NOTIFICATIONS_CONTROL, in_signature="us", out_signature="")
    def InvokeAction(self, notification_id, action_key):
        """What a click on one of the notification's buttons sends."""
        self.ActionInvoked(notification_id, action_key)
        self.NotificationClosed(notification_id, 2)


PORTAL_PATH = "/org/freedesktop/portal/desktop"
EMAIL = "org.freedesktop.portal.Email"
REQUEST = "org.freedesktop.portal.Request"


class PortalRequest(dbus.service.Object):
    @dbus.service.signal(REQUEST, signature="ua{sv}")
    def Response(self, response, results):
        pass


class MailPortal(dbus.service.Object):
    def __init__(self, bus, log):
        super().__init__(bus, PORTAL_PATH)
        self.bus = bus
        self.log = log
        self.requests = []

    @dbus.service.method(EMAIL, in_signature="sa{sv}", out_signature="o", sender_keyword="sender")
    def ComposeEmail(self, parent_window, options, sender=None):
        attachments = []
        for fd in options.get("attachment_fds", []):
            with os.fdopen(fd.take(), "rb") as attachment:
                attachments.append(attachment.read().decode("utf-8", "replace"))
        record = {key: plain(value) for key, value in options.items()
                  if key != "attachment_fds"}
        record.update({"kind": "mail", "attachments": attachments})
        self.log.write(record)
        token = str(options.get("handle_token", f"t{len(self.requests)}"))
        path = f"/org/freedesktop/portal/desktop/request/{sender[1:].replace('.', '_')}/{token}"
        request = PortalRequest(self.bus, path)
        self.requests.append(request)
        GLib.timeout_add(50, lambda: request.Response(dbus.UInt32(0), {}) and False)
        return dbus.ObjectPath(path)

    @dbus.service.method(dbus.PROPERTIES_IFACE, in_signature="ss", out_signature="v")
    def Get(self, interface, name):
        return dbus.UInt32(3)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--log", required=True)
    parser.add_argument("services", nargs="+", choices=["tray", "notifications", "mail"])
    arguments = parser.parse_args()

    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    log = Log(arguments.log)
    keep = []
    names = {"tray": (WATCHER, TrayWatcher), "notifications": (NOTIFICATIONS, NotificationServer),
             "mail": ("org.freedesktop.portal.Desktop", MailPortal)}
    for service in arguments.services:
        name, kind = names[service]
        keep.append(kind(bus, log))
        keep.append(dbus.service.BusName(name, bus, do_not_queue=True))
    print("ready", flush=True)
    GLib.MainLoop().run()


if __name__ == "__main__":
    sys.exit(main())
