"""A termination from the system (SIGTERM, as at a logout) ends the program within a second,
whatever is open, and writes or stores nothing the user did not choose."""
import datetime as dt
import signal
import time

from harness import ui
from harness.wait import wait_until
from scenarios import scenario
from scenarios.editor import quick_entry
from scenarios.steps import returning_user, start


def files_of(folder):
    return {path: path.read_bytes() for path in sorted(folder.rglob("*")) if path.is_file()}


def terminate_within_a_second(program):
    program.process.send_signal(signal.SIGTERM)
    began = time.monotonic()
    wait_until(lambda: not program.running(), "the program to end on SIGTERM", timeout=5)
    took = time.monotonic() - began
    assert took < 1.5, f"ending took {took:.1f} s"


@scenario()
def sigterm_with_an_unsaved_change_in_the_editor_ends_the_program_and_writes_nothing(desktop):
    store = returning_user(desktop)
    work = store.calendar("work", "Work")
    day = dt.datetime.now(dt.timezone.utc).date() + dt.timedelta(days=1)
    work.event("Offsite", day, day + dt.timedelta(days=1), all_day=True)
    program, app = start(desktop)

    sheet = quick_entry(app, "Lunch with Ana tomorrow at 1pm")
    assert ui.find_all(sheet, "push button", "Save")
    before = files_of(store.root)

    terminate_within_a_second(program)
    # The change was dropped: nothing under the calendars changed, nothing was added.
    assert files_of(store.root) == before


@scenario()
def sigterm_while_asked_for_the_reply_address_sends_and_stores_nothing(desktop):
    store = returning_user(desktop)
    store.calendar("work", "Work")
    program, app = start(desktop)

    sheet = quick_entry(app, "Review tomorrow at 3pm")
    invitees = ui.find(sheet, "text", "Invitees (name or email)")
    ui.focus(invitees)
    ui.type_text("ana.souza@example.com, ")
    wait_until(lambda: ui.find_all(sheet, "push button", "Find a time"),
               "the address to be recognised")
    ui.press(ui.find(sheet, "push button", "Save"))
    wait_until(lambda: next((w for w in ui.windows(app)
                             if w.getRoleName() == "dialog" and w is not sheet
                             and ui.find_all(w, "text")), None),
               "the question for the address replies go to")

    terminate_within_a_second(program)
    # The quit was no Skip: no invitation went out or was written, and the question was not
    # marked as asked, so it comes again.
    assert desktop.records("mail") == []
    assert not list(desktop.home.root.rglob("invite*.ics"))
    preferences = desktop.home.preferences_path.read_text()
    assert "orvo.invite.emailAsked" not in preferences, preferences
    assert "orvo.invite.email" not in preferences, preferences
