"""Sharing an event as a calendar file."""
import datetime as dt

import icalendar

from harness import ui
from harness.wait import wait_until
from scenarios import scenario
from scenarios.steps import (agenda_window, at, open_popover, returning_user, row, start, today,
                             tray_user)


def save_as(desktop, app, details):
    """Share › Save as… in a details view, then the file dialog; returns the saved file."""
    popups = ui.Popups()
    try:
        ui.press(ui.find(details, "push button", "Share"))
        menu = popups.wait("popup menu")
        ui.press(ui.find(menu, "menu item", "Save as…"))
    finally:
        popups.close()
    dialog = ui.window(app, "dialog", "Save Event")
    target = desktop.home.root / "standup.ics"
    ui.set_text(ui.find(dialog, "text", "File name:"), str(target))
    ui.press(ui.find(dialog, "push button", "Save"))
    wait_until(lambda: target.exists() and target.stat().st_size > 0, "the saved file")
    return target


def check_readable(path, title):
    parsed = icalendar.Calendar.from_ical(path.read_bytes())
    events = [c for c in parsed.walk() if c.name == "VEVENT"]
    assert [str(e["SUMMARY"]) for e in events] == [title], events


def standup(store):
    day = today()
    store.calendar("work", "Work").event("Standup", at(day, 22), at(day, 22, 30))


@scenario()
def saving_an_event_from_the_popover_details_writes_a_calendar_file(desktop):
    store = tray_user(desktop)
    standup(store)
    program, app = start(desktop)
    popover = open_popover(desktop, app)
    before = set(ui.windows(app))
    ui.click(row(popover, "Standup"))
    details = wait_until(lambda: next((w for w in ui.windows(app) if w not in before
                                       and ui.find_all(w, "push button", "Share")), None),
                         "the event's details")
    check_readable(save_as(desktop, app, details), "Standup")
    assert program.running()


@scenario()
def saving_an_event_from_the_agenda_card_writes_a_calendar_file(desktop):
    store = returning_user(desktop)
    standup(store)
    program, app = start(desktop)
    ui.press(ui.find(agenda_window(app), "push button", "Standup"))
    card = wait_until(lambda: next((w for w in ui.windows(app)
                                    if ui.find_all(w, "push button", "Edit")), None),
                      "the event's card")
    check_readable(save_as(desktop, app, card), "Standup")
    assert program.running()
