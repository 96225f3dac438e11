"""Steps several stories share: a user who already went through the introduction, the tray
item, the popover."""
import datetime as dt
import json

from harness import ui
from harness.vdir import Store
from harness.wait import wait_until


def returning_user(desktop, preferences=None):
    """A home where the introduction was seen and calendar access granted on an earlier start."""
    store = Store(desktop.home)
    store.grant_access()
    values = {"orvo.onboarding.completed": True}
    values.update(preferences or {})
    desktop.home.preferences_path.parent.mkdir(parents=True, exist_ok=True)
    desktop.home.preferences_path.write_text(json.dumps(values))
    return store


def today(desktop):
    return dt.datetime.now(dt.timezone.utc).date()


def at(day, hour, minute=0):
    return dt.datetime(day.year, day.month, day.day, hour, minute, tzinfo=dt.timezone.utc)


def start(desktop, *arguments):
    program = desktop.launch("orvo-calendar", *arguments)
    app = ui.application(program.pid)
    return program, app


def tray_item(desktop, timeout=30):
    return wait_until(lambda: next(iter(desktop.tray_items()), None), "a tray item", timeout)


def open_popover(desktop, app):
    """Clicks the tray item as a panel does and returns the popover's window."""
    desktop.click_tray_item(tray_item(desktop))
    return wait_until(lambda: popover_window(app), "the popover", timeout=20)


def popover_window(app):
    for window in ui.windows(app):
        if ui.find_all(window, "push button", "Settings") or ui.find_all(window, "text"):
            return window
    return None
