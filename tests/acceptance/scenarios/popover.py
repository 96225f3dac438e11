"""The tray item and its popover, from the first start on."""
import datetime as dt
import time

from harness import ui
from harness.vdir import Store
from harness.wait import wait_until
from scenarios import scenario
from scenarios.steps import (at, later_today, open_popover, row, start, today, tray_item,
                             tray_user)


@scenario()
def first_run_shows_todays_events_from_the_folder(desktop):
    """A new user with calendars a synchroniser already filled: the introduction asks for
    access, the tray item appears and the popover lists today's events as the files hold them."""
    store = Store(desktop.home)
    work = store.calendar("work", "Work")
    day = today()
    work.event("Planning", at(day, 21), at(day, 21, 45))
    work.event("Release review", at(day, 22, 15), at(day, 23))
    work.event("Tomorrow's call", at(day + dt.timedelta(days=1), 21))
    program, app = start(desktop)

    ui.press(ui.find(app, "push button", "Next"))
    ui.press(ui.find(app, "push button", "Continue"))
    for _ in ("calendars", "reminders"):
        alert = ui.window(app, "alert", "Orvo Calendar")
        ui.press(ui.find(alert, "push button", "Allow"))
        wait_until(lambda: alert not in ui.windows(app), "the access question to close")
    ui.press(ui.find(app, "push button", "System tray only"))
    ui.press(ui.find(app, "push button", "Next"))
    ui.press(ui.find(app, "push button", "Get Started"))
    wait_until(lambda: not ui.find_all(app, "push button", "Get Started"),
               "the introduction to close")

    popover = open_popover(desktop, app)
    titles_in_files = {str(e["SUMMARY"]) for e in work.components()
                       if e.decoded("DTSTART").date() == day}
    assert titles_in_files == {"Planning", "Release review"}
    for title in titles_in_files:
        row(popover, title)
    assert not ui.find_all(popover, "filler", "Tomorrow's call")


@scenario(tray=False)
def tray_host_appearing_after_the_program_gets_the_item(desktop):
    """At login the panel often comes up after the programs it hosts."""
    store = tray_user(desktop)
    store.calendar("work", "Work").event("Planning", later_today())
    program, app = start(desktop)
    desktop.wait_until_up(program)
    time.sleep(3)  # the panel's delay is the story, not a check
    desktop.start_standins("tray")
    popover = open_popover(desktop, app)
    row(popover, "Planning")


@scenario(tray=False)
def without_any_tray_host_the_window_shows(desktop):
    """A desktop with no tray at all (GNOME without an extension): the user still reaches the
    calendar, although the stored choice is the tray only."""
    store = tray_user(desktop)
    store.calendar("work", "Work").event("Planning", later_today())
    program, app = start(desktop)
    window = ui.window(app, "frame", "Orvo Calendar", timeout=30)
    ui.find(window, "push button", "Planning")


@scenario()
def the_countdown_shows_in_the_tray_and_nowhere_else(desktop):
    """An event about to start gets a countdown item beside the date; its face is drawn for
    the tray only, never mapped as a small window at the top left of the screen."""
    store = tray_user(desktop, {"show_event_status_item": True})
    soon = dt.datetime.now(dt.timezone.utc).replace(second=0, microsecond=0) + dt.timedelta(
        minutes=10)
    store.calendar("work", "Work").event("Planning", soon)
    program, app = start(desktop)
    wait_until(lambda: len(desktop.tray_items()) >= 2, "the countdown's tray item", timeout=30)
    assert not ui.windows(app), [ui.describe(w) for w in ui.windows(app)]
    assert not [name for _, name in desktop.windows() if name == "Orvo Calendar"], \
        desktop.windows()


@scenario()
def a_search_that_finds_more_than_the_list_holds_says_so(desktop):
    """Forty meetings match the search: the list shows the twelve nearest and says that there
    are more, so the user does not take them for all there is."""
    store = tray_user(desktop)
    work = store.calendar("work", "Work")
    tomorrow = today() + dt.timedelta(days=1)
    for k in range(40):
        work.event(f"Retro {k + 1}", at(tomorrow, k // 2, (k % 2) * 30),
                   at(tomorrow, k // 2, (k % 2) * 30 + 20))
    program, app = start(desktop)
    popover = open_popover(desktop, app)
    ui.key("ctrl+f")
    ui.type_text("Retro")
    ui.find(popover, "filler", "12 of 40 shown", timeout=15)
    assert len([n for n in ui.find_all(popover, "filler")
                if n.name.startswith("Retro ")]) == 12


@scenario()
def the_day_shows_whole_again_after_a_search_that_found_nothing(desktop):
    """A search that finds nothing empties the list; clearing it brings the day's rows back,
    whole, not in a sliver at the bottom of a popover that stayed short."""
    store = tray_user(desktop)
    work = store.calendar("work", "Work")
    titles = ["Planning", "Design review", "Release"]
    for hour, title in zip((20, 21, 22), titles):
        work.event(title, at(today(), hour), at(today(), hour, 45))
    program, app = start(desktop)
    popover = open_popover(desktop, app)
    for title in titles:
        row(popover, title)
    ui.key("ctrl+f")
    ui.type_text("zzzz")
    wait_until(lambda: not ui.find_all(popover, "filler", "Planning"), "the list to empty")
    ui.key("ctrl+a", "BackSpace")

    def whole(title):
        x, y, width, height = ui.extents(row(popover, title))
        _, top, _, popover_height = ui.extents(popover)
        return height > 0 and y >= top and y + height <= top + popover_height

    wait_until(lambda: all(whole(title) for title in titles), "the day's rows shown whole",
               timeout=10)


@scenario()
def an_overdue_reminder_sits_under_the_day_it_was_due(desktop):
    """A reminder left undone late on the day before yesterday is listed under "2 days ago",
    though fewer than 48 hours have passed since it was due."""
    store = tray_user(desktop)
    tasks = store.calendar("tasks", "Tasks", components="VTODO")
    tasks.reminder("Water the plants", at(today() - dt.timedelta(days=2), 23, 59))
    program, app = start(desktop)

    popover = open_popover(desktop, app)
    row(popover, "Water the plants")
    ui.find(popover, "filler", "2 days ago")
    assert not ui.find_all(popover, "filler", "Yesterday")
