"""A setting changed on its page: the popover follows it, and so does the next start."""
import re

from harness import ui
from harness.wait import wait_until
from scenarios import scenario
from scenarios.steps import later_today, open_popover, row, start, tray_user

SUMMARY = re.compile(r"^\S.*: \d+$")


def open_settings(app, popover):
    popups = ui.Popups()
    try:
        menu_button = next(n for n in ui.find_all(popover, "push button")
                           if "Open menu" in (n.name, n.description))
        ui.press(menu_button)
        ui.press(ui.find(popups.wait("popup menu"), "menu item", "Settings…"))
    finally:
        popups.close()
    return ui.window(app, None, "General")


@scenario()
def a_setting_changed_on_its_page_shows_in_the_popover_and_survives_a_restart(desktop):
    store = tray_user(desktop)
    store.calendar("work", "Work").event("Planning", later_today())
    program, app = start(desktop)
    popover = open_popover(desktop, app)
    row(popover, "Planning")
    assert ui.find_all(popover, "label", SUMMARY), "the event list's summary"

    settings = open_settings(app, popover)
    switch = ui.find(settings, "check box", "Show event list summary")
    assert ui.checked(switch)
    ui.press(switch)
    wait_until(lambda: not ui.checked(switch), "the switch to turn off")

    popover = open_popover(desktop, app)
    wait_until(lambda: not ui.find_all(popover, "label", SUMMARY), "the summary to go")

    assert program.stop() == 0
    program, app = start(desktop)
    popover = open_popover(desktop, app)
    row(popover, "Planning")
    assert not ui.find_all(popover, "label", SUMMARY), "the summary is back after a restart"
