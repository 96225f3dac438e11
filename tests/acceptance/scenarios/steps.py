"""Steps several stories share: a user who already went through the introduction, the tray
item, the popover, an event's menu."""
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
    write_preferences(desktop, values)
    return store


def tray_user(desktop, preferences=None):
    """A returning user who keeps the application in the tray only, so no window covers the
    popover where no window manager keeps it on top."""
    return returning_user(desktop, {"orvo.showInDock": False, **(preferences or {})})


def write_preferences(desktop, values):
    desktop.home.preferences_path.parent.mkdir(parents=True, exist_ok=True)
    desktop.home.preferences_path.write_text(json.dumps(values))


def read_preferences(desktop):
    return json.loads(desktop.home.preferences_path.read_text())


def today():
    return dt.datetime.now(dt.timezone.utc).date()


def at(day, hour, minute=0):
    return dt.datetime(day.year, day.month, day.day, hour, minute, tzinfo=dt.timezone.utc)


def later_today(hours=1):
    """A whole hour later today, or the day's last hour, under way, when the day is nearly over:
    an event that has ended by the time the programs start would leave today's lists."""
    now = dt.datetime.now(dt.timezone.utc)
    hour = min(now.hour + hours, 23)
    return at(now.date(), hour)


def start(desktop, *arguments):
    program = desktop.launch("orvo-calendar", *arguments)
    app = ui.application(program.pid)
    return program, app


def agenda_window(app, timeout=20):
    return ui.window(app, "frame", "Orvo Calendar", timeout=timeout)


def tray_item(desktop, timeout=30):
    return wait_until(lambda: next(iter(desktop.tray_items()), None), "a tray item", timeout)


def open_popover(desktop, app):
    """The popover, opened with a click on the tray item as a panel does unless it shows."""
    showing = showing_popover(app)
    if showing:
        return showing
    desktop.click_tray_item(tray_item(desktop))
    return wait_until(lambda: showing_popover(app), "the popover", timeout=20)


def showing_popover(app):
    """The popover is the window with the toolbar's menu button."""
    for window in ui.windows(app):
        if any(n.name == "Open menu" or n.description == "Open menu"
               for n in ui.find_all(window, "push button")):
            return window
    return None


def row(window, title, timeout=15):
    """An event's row in a list, by its title."""
    return ui.find(window, "filler", title, timeout=timeout)


def choose_from_menu(node, item, button=3):
    """Opens an element's menu with a right click and chooses an item, as a user does."""
    popups = ui.Popups()
    try:
        ui.click(node, button)
        menu = popups.wait("popup menu")
        ui.press(ui.find(menu, "menu item", item))
    finally:
        popups.close()


def answer_alert(app, title, button, timeout=15):
    alert = ui.window(app, "alert", title, timeout=timeout)
    ui.press(ui.find(alert, "push button", button))
