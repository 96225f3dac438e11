"""Under a window manager, where stacking, focus and closing are the manager's."""
from harness import ui
from harness.vdir import Store
from harness.wait import wait_until
from scenarios import scenario
from scenarios.steps import (agenda_window, answer_alert, at, choose_from_menu, open_popover,
                             returning_user, row, start, today)


@scenario(window_manager=True)
def under_a_window_manager_the_popover_over_the_window_deletes_an_event(desktop):
    """The usual desktop: the calendar window is open and the popover opens over it."""
    store = returning_user(desktop)
    work = store.calendar("work", "Work")
    day = today()
    work.event("Standup", at(day, 22), at(day, 22, 30))
    program, app = start(desktop)
    agenda_window(app)
    popover = open_popover(desktop, app)

    choose_from_menu(row(popover, "Standup"), "Delete")
    answer_alert(app, "Delete Event", "Delete")
    wait_until(lambda: not work.files(), "the event's file to go")


@scenario(window_manager=True)
def closing_the_introduction_with_the_window_manager_counts_as_skipping_it(desktop):
    store = Store(desktop.home)
    store.calendar("work", "Work").event("Planning", at(today(), 22))
    program, app = start(desktop)
    introduction = ui.window_of(ui.find(app, "push button", "Skip"))
    # Under load the window manager may not have given the panel the keyboard yet.
    wait_until(lambda: ui.is_active(introduction), "the introduction to take the keyboard")
    ui.key("alt+F4")
    wait_until(lambda: not ui.is_showing(introduction), "the introduction to close")
    alert = ui.window(app, "alert", "Orvo Calendar")
    ui.press(ui.find(alert, "push button", "Allow"))
