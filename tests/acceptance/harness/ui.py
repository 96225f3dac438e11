"""Finding and using what is on screen through the accessibility bus, as a screen reader or a
switch user does: by role and accessible name, never by a coordinate chosen in advance.

Roles are AT-SPI's role names ("push button", "check box", "text", "menu item", "frame",
"dialog", "list item", "label", ...). Keys and typed text go through the X server (xdotool),
so the program receives them as it receives a user's.
"""
import os
import re
import subprocess
import time

import pyatspi
from gi.repository import Atspi

from .wait import wait_until

PRESS_ACTIONS = ("press", "click", "activate", "toggle", "jump", "open", "showmenu")


def application(pid, timeout=30):
    """The accessible application of a running process."""
    def find():
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            try:
                if app is not None and app.get_process_id() == pid:
                    return app
            except Exception:
                continue
        return None
    return wait_until(find, f"process {pid} on the accessibility bus", timeout=timeout)


def describe(node):
    try:
        return f"[{node.getRoleName()} {node.name!r}]"
    except Exception:
        return "[gone]"


def children(node):
    try:
        count = node.childCount
    except Exception:
        return []
    found = []
    for index in range(min(count, 2000)):
        try:
            child = node.getChildAtIndex(index)
        except Exception:
            continue
        if child is not None:
            found.append(child)
    return found


def is_showing(node):
    try:
        return node.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def is_active(node):
    """Whether the window has the keyboard: keys sent now go to it."""
    try:
        return node.getState().contains(pyatspi.STATE_ACTIVE)
    except Exception:
        return False


def descendants(root, showing_only=True, limit=20000):
    """Breadth first; hidden subtrees are skipped unless asked for."""
    queue = [root]
    seen = 0
    while queue and seen < limit:
        node = queue.pop(0)
        for child in children(node):
            if showing_only and not is_showing(child):
                continue
            seen += 1
            yield child
            queue.append(child)


def matches(node, role, name):
    try:
        if role and node.getRoleName() != role:
            return False
        if name is None:
            return True
        text = node.name or ""
        if isinstance(name, re.Pattern):
            return bool(name.search(text))
        return text == name
    except Exception:
        return False


def find_all(root, role=None, name=None, showing_only=True):
    # Qt does not announce every change of its children: what was cached may be stale.
    root.clear_cache()
    return [n for n in descendants(root, showing_only) if matches(n, role, name)]


def find(root, role=None, name=None, timeout=15.0, showing_only=True):
    """The first showing element of that role and name, waiting for it to appear."""
    return wait_until(lambda: next(iter(find_all(root, role, name, showing_only)), None),
                      f"{role or 'element'} {name!r}", timeout=timeout)


def windows(app):
    return [w for w in children(app) if is_showing(w)]


def window_of(node):
    """The top-level window an element is in."""
    while node.parent is not None and node.parent.getRoleName() != "application":
        node = node.parent
    return node


def window(app, role=None, name=None, timeout=15.0):
    return wait_until(
        lambda: next((w for w in windows(app) if matches(w, role, name)), None),
        f"window {role or ''} {name!r}", timeout=timeout)


def dump(root, depth=0, out=None, showing_only=True):
    """The tree as text, for a failing scenario's log and for writing scenarios."""
    lines = out if out is not None else []
    lines.append("  " * depth + describe(root))
    for child in children(root):
        if showing_only and not is_showing(child):
            continue
        dump(child, depth + 1, lines, showing_only)
    return "\n".join(lines) if out is None else lines


def dump_application(pid):
    """Every showing element of a running program, for a failing scenario's evidence."""
    try:
        return dump(application(pid, timeout=2))
    except Exception as error:
        return f"no accessible application: {error!r}"


def press(node):
    """Does the element's default action, as a switch or a screen reader user presses it.

    The action is sent without waiting for its answer: a button that opens a menu or a modal
    dialog answers only once that closes, and the scenario goes on to use what opened.
    """
    action = node.queryAction()
    names = [action.getName(i).lower() for i in range(action.nActions)]
    wanted = next((name for name in PRESS_ACTIONS if name in names), None)
    if wanted is None:
        raise AssertionError(f"{describe(node)} has no press action (has {names})")
    _accessibility_bus().call_async(
        node.app.bus_name, node.path, "org.a11y.atspi.Action", "DoAction", "i",
        (names.index(wanted),), None, None)


_bus = None


def _accessibility_bus():
    global _bus
    if _bus is None:
        import dbus
        address = dbus.SessionBus().get_object("org.a11y.Bus", "/org/a11y/bus").GetAddress(
            dbus_interface="org.a11y.Bus")
        _bus = dbus.bus.BusConnection(str(address))
    return _bus


def text(node):
    try:
        content = node.queryText()
        return content.getText(0, -1)
    except NotImplementedError:
        return node.name


def set_text(node, value):
    node.queryEditableText().setTextContents(value)


def checked(node):
    return node.getState().contains(pyatspi.STATE_CHECKED)


def extents(node):
    box = node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    return box.x, box.y, box.width, box.height


def _xdotool(*arguments):
    subprocess.run(["xdotool", *arguments], check=True, env=os.environ)


def click(node, button=1):
    """A real pointer click in the middle of the element."""
    x, y, width, height = extents(node)
    _xdotool("mousemove", "--sync", str(x + width // 2), str(y + height // 2))
    _xdotool("click", str(button))


def focus(node):
    node.queryComponent().grabFocus()
    wait_until(lambda: node.getState().contains(pyatspi.STATE_FOCUSED),
               f"focus on {describe(node)}", timeout=5)


def type_text(value):
    _xdotool("type", "--delay", "20", value)


def key(*combos):
    for combo in combos:
        _xdotool("key", combo)
        time.sleep(0.05)  # lets the program handle one key before the next arrives


class Popups:
    """Menus and other pop-ups as they show.

    A pop-up menu is not a child of its application on the accessibility bus: a screen reader
    learns of it from the event sent as it shows, and so does a scenario. Make one before the
    click that opens the pop-up.
    """

    def __init__(self):
        self.shown = []
        self.listener = Atspi.EventListener.new(self._on_event)
        self.listener.register("object:state-changed:showing")

    def _on_event(self, event):
        if event.detail1:
            self.shown.append(event.source)

    def _pump(self):
        from gi.repository import GLib
        context = GLib.MainContext.default()
        while context.iteration(False):
            pass

    def wait(self, role="popup menu", name=None, timeout=10.0):
        def showing():
            self._pump()
            return next((node for node in reversed(self.shown)
                         if matches(node, role, name) and is_showing(node)), None)
        return wait_until(showing, f"a {role} {name or ''} to show", timeout=timeout)

    def close(self):
        self.listener.deregister("object:state-changed:showing")
