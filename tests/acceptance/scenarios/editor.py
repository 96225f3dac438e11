"""Making and changing events in the editor: the file holds what the user meant."""
import datetime as dt
import zoneinfo

from harness import ui
from harness.vdir import khal_list
from harness.wait import stays_true, wait_until
from scenarios import scenario
from scenarios.steps import agenda_window, returning_user, start


def editor(app):
    return wait_until(lambda: next((w for w in ui.windows(app) if w.getRoleName() == "dialog"
                                    and ui.find_all(w, "push button", "Save")), None),
                      "the event editor")


def quick_entry(app, text):
    """Types a sentence in the agenda window's quick entry and returns the editor it opens."""
    field = ui.find(agenda_window(app), "text", "New event")
    ui.focus(field)
    ui.type_text(text)
    wait_until(lambda: ui.text(field) == text, "the typed sentence in the field")
    ui.key("Return")
    return editor(app)


@scenario(zone="Europe/Prague")
def quick_entry_saves_the_start_length_and_rule_typed(desktop):
    store = returning_user(desktop)
    work = store.calendar("work", "Work")
    program, app = start(desktop)

    # The rule repeats on tomorrow's weekday, so that tomorrow is its first day whatever the
    # day the scenario runs on.
    prague = zoneinfo.ZoneInfo("Europe/Prague")
    tomorrow = dt.datetime.now(prague).date() + dt.timedelta(days=1)
    weekday = ["Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday",
               "Sunday"][tomorrow.weekday()]
    sheet = quick_entry(app, f"Lunch with Ana tomorrow at 1pm for 90 min every {weekday}")
    ui.press(ui.find(sheet, "push button", "Save"))

    [event] = wait_until(lambda: work.find("Lunch with Ana"), "the new event's file")
    start_time = event.decoded("DTSTART")
    assert start_time == dt.datetime.combine(tomorrow, dt.time(13), prague), start_time
    tzid = event["DTSTART"].params.get("TZID")
    assert tzid in (None, "Europe/Prague"), tzid
    assert event.decoded("DTEND") - start_time == dt.timedelta(minutes=90)
    rule = event["RRULE"]
    assert rule["FREQ"] == ["WEEKLY"] and rule["BYDAY"] == [weekday[:2].upper()], rule.to_ical()
    wait_until(lambda: not any(w.getRoleName() == "dialog" for w in ui.windows(app)),
               "the editor to close")
    # Another program reads the same file the same way.
    listed = khal_list(desktop.home, work.folder, tomorrow, zone="Europe/Prague")
    assert f"{tomorrow.isoformat()} 13:00 {tomorrow.isoformat()} 14:30 Lunch with Ana" in listed, \
        listed


@scenario()
def saving_with_invitees_on_a_local_calendar_mails_the_invitation(desktop):
    store = returning_user(desktop)
    work = store.calendar("work", "Work")
    program, app = start(desktop)

    sheet = quick_entry(app, "Review tomorrow at 3pm")
    invitees = ui.find(sheet, "text", "Invitees (name or email)")
    ui.focus(invitees)
    ui.type_text("ana.souza@example.com, ")
    wait_until(lambda: ui.find_all(sheet, "push button", "Find a time"),
               "the address to be recognised")
    ui.press(ui.find(sheet, "push button", "Save"))
    question = wait_until(lambda: next((w for w in ui.windows(app)
                                        if w.getRoleName() == "dialog" and w is not sheet
                                        and ui.find_all(w, "text")), None),
                          "the question for the address replies go to")
    ui.set_text(ui.find(question, "text"), "me@example.com")
    ui.press(ui.find(question, "push button", "Continue"))

    [mail] = wait_until(lambda: desktop.records("mail"), "the invitation at the mail portal")
    assert mail["addresses"] == ["ana.souza@example.com"], mail
    assert any("METHOD:REQUEST" in attachment for attachment in mail["attachments"]), mail
    # The calendar keeps the event; the invitees hear of it by mail, as the editor says.
    wait_until(lambda: work.find("Review"), "the event's file")
    wait_until(lambda: not any(w.getRoleName() == "dialog" for w in ui.windows(app)),
               "the editor to close")
    assert "me@example.com" in desktop.home.preferences_path.read_text()


@scenario()
def moving_an_all_day_event_keeps_its_length(desktop):
    store = returning_user(desktop)
    work = store.calendar("work", "Work")
    day = dt.datetime.now(dt.timezone.utc).date() + dt.timedelta(days=1)
    work.event("Offsite", day, day + dt.timedelta(days=1), all_day=True)
    program, app = start(desktop)

    card = open_card(app, "Offsite")
    ui.press(ui.find(card, "push button", "Edit"))
    sheet = editor(app)
    start_date, end_date = ui.find_all(sheet, "spin button", "Date")[:2]
    assert ui.text(end_date) == ui.text(start_date), (ui.text(start_date), ui.text(end_date))
    earlier = day - dt.timedelta(days=1)
    ui.focus(start_date)
    ui.set_text(start_date, f"{earlier.month}/{earlier.day}/{earlier.year}")
    ui.key("Tab")
    ui.press(ui.find(sheet, "push button", "Save"))

    def moved():
        [event] = work.find("Offsite")
        return event if event.decoded("DTSTART") == earlier else None
    event = wait_until(moved, "the event to start a day earlier")
    assert event.decoded("DTEND") - event.decoded("DTSTART") == dt.timedelta(days=2)


def open_card(app, title):
    """Clicks an event in the agenda window's current view and returns its detail card."""
    window = agenda_window(app)
    item = ui.find(window, None, title)
    ui.click(item)
    return wait_until(lambda: next((w for w in ui.windows(app)
                                    if ui.find_all(w, "push button", "Edit")), None),
                      f"the detail card of {title}")


def editors(app):
    return [w for w in ui.windows(app)
            if w.getRoleName() == "dialog" and ui.find_all(w, "push button", "Save")]


def new_event_titled(desktop, app, text):
    """The desktop's own shortcut runs `orvo-calendar --action newEvent`; the user types a
    title into the editor it opens, which is returned."""
    assert desktop.run("orvo-calendar", "--action", "newEvent").returncode == 0
    sheet = editor(app)
    title = ui.find(sheet, "text", "Title")
    ui.focus(title)
    ui.type_text(text)
    wait_until(lambda: ui.text(title) == text, "the typed title")
    return sheet


@scenario()
def the_new_event_action_opens_the_editor_and_saving_writes_the_file(desktop):
    store = returning_user(desktop)
    work = store.calendar("work", "Work")
    program, app = start(desktop)
    agenda_window(app)

    sheet = new_event_titled(desktop, app, "Dentist")
    ui.press(ui.find(sheet, "push button", "Save"))
    wait_until(lambda: work.find("Dentist"), "the new event's file")


@scenario()
def the_new_event_action_again_brings_the_open_editor_forward(desktop):
    store = returning_user(desktop)
    store.calendar("work", "Work")
    program, app = start(desktop)
    agenda_window(app)
    new_event_titled(desktop, app, "Dentist")
    desktop.run("orvo-calendar", "--action", "newEvent")
    stays_true(lambda: len(editors(app)) == 1, "a single editor")
    assert ui.text(ui.find(editor(app), "text", "Title")) == "Dentist"


@scenario()
def saving_keeps_what_another_program_changed_while_the_editor_was_open(desktop):
    store = returning_user(desktop)
    work = store.calendar("work", "Work")
    start_time = dt.datetime.now(dt.timezone.utc).replace(hour=10, minute=0, second=0,
                                                          microsecond=0) + dt.timedelta(days=1)

    def write(location, notes):
        work.event("Review", start_time, uid="review@acceptance", file_name="review.ics",
                   extra=[f"LOCATION:{location}", f"DESCRIPTION:{notes}"])
    write("Room", "Agenda")
    program, app = start(desktop)

    card = open_card(app, "Review")
    ui.press(ui.find(card, "push button", "Edit"))
    sheet = editor(app)
    # Another program, a sync client or khal, rewrites the event while the editor is open.
    write("Hall", "Their agenda")
    title = ui.find(sheet, "text", "Title")
    ui.focus(title)
    ui.set_text(title, "Design review")
    wait_until(lambda: ui.text(title) == "Design review", "the new title in the field")
    ui.press(ui.find(sheet, "push button", "Save"))

    def saved():
        [event] = work.find("Design review") or [None]
        return event
    event = wait_until(saved, "the new title in the file")
    assert str(event["LOCATION"]) == "Hall", event.to_ical()
    assert str(event["DESCRIPTION"]) == "Their agenda", event.to_ical()
    wait_until(lambda: not editors(app), "the editor to close")


@scenario()
def return_in_the_title_saves_the_event(desktop):
    store = returning_user(desktop)
    work = store.calendar("work", "Work")
    program, app = start(desktop)
    agenda_window(app)

    new_event_titled(desktop, app, "Dentist")
    ui.key("Return")
    wait_until(lambda: work.find("Dentist"), "the new event's file")
    wait_until(lambda: not editors(app), "the editor to close")


def choose(sheet, picker, choice):
    """Opens a picker by the choice it shows, with a pointer click, and clicks another choice
    in its list, as a user does."""
    popups = ui.Popups()
    try:
        ui.click(ui.find(sheet, "combo box", picker))
        ui.click(ui.find(popups.wait("list"), "list item", choice))
    finally:
        popups.close()
    wait_until(lambda: ui.find_all(sheet, "combo box", choice), f"{choice!r} chosen")


@scenario(size=(1366, 768))
def on_a_laptop_screen_save_stays_on_screen_as_the_editor_grows(desktop):
    """Invitees, a repeat with its end and further alerts make the editor taller than the
    screen; Cancel and Save stay where the user can reach them."""
    store = returning_user(desktop)
    work = store.calendar("work", "Work")
    program, app = start(desktop)

    sheet = quick_entry(app, "Planning with ana@example.com and bo@example.com every Friday")
    wait_until(lambda: ui.find_all(sheet, "push button", "Find a time"),
               "the addresses to be recognised")
    # A first alert, which offers further ones, and an end for the repeat.
    choose(sheet, "None", "10 minutes before")
    choose(sheet, "Never", "After")
    # One press at a time, as a user sees each row arrive before pressing again: the row
    # rebuilds its buttons, and a press sent to the one it replaced reaches nothing.
    for count in range(1, 5):
        ui.press(ui.find(sheet, "push button", "+ Add alert"))
        wait_until(lambda: len(ui.find_all(sheet, "push button", "Remove alert")) == count,
                   f"further alert {count}")
    width, height = desktop.size

    def on_screen(node):
        x, y, w, h = ui.extents(node)
        return 0 <= x and x + w <= width and 0 <= y and y + h <= height

    for name in ("Cancel", "Save"):
        button = ui.find(sheet, "push button", name)
        wait_until(lambda: on_screen(button), f"{name} on the screen ({ui.extents(button)})",
                   timeout=5)
    # A pointer click, as a user reaches it.
    ui.click(ui.find(sheet, "push button", "Save"))
    question = wait_until(lambda: next((w for w in ui.windows(app)
                                        if w.getRoleName() == "dialog" and w is not sheet
                                        and ui.find_all(w, "text")), None),
                          "the question for the address replies go to")
    ui.set_text(ui.find(question, "text"), "me@example.com")
    ui.press(ui.find(question, "push button", "Continue"))
    [event] = wait_until(lambda: work.components("VEVENT"), "the new event's file")
    assert str(event["SUMMARY"]).startswith("Planning"), event["SUMMARY"]
