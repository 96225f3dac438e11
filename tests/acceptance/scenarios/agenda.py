"""The agenda window over a large calendar folder: every period the user asks for shows."""
import calendar
import datetime as dt
import re

from harness import ui
from harness.wait import wait_until
from scenarios import scenario
from scenarios.steps import agenda_window, returning_user, start

DAYS = 500
EVENTS_A_DAY = 10  # nine timed events and one all-day marker: 5,000 events


def fill(store, first_day):
    calendar = store.calendar("busy", "Busy")
    for offset in range(DAYS):
        day = first_day + dt.timedelta(days=offset)
        calendar.event(f"Marker {day.isoformat()}", day, all_day=True, uid=f"marker-{day}")
        for hour in range(8, 8 + EVENTS_A_DAY - 1):
            start = dt.datetime(day.year, day.month, day.day, hour, tzinfo=dt.timezone.utc)
            calendar.event(f"Meeting {hour}", start, start + dt.timedelta(minutes=45),
                           uid=f"m-{day}-{hour}")


def shown_marker(window, day):
    return ui.find_all(window, None, re.compile(rf"^Marker {day.isoformat()}\b"))


def settled(window, day, what, timeout=15):
    """The period is loaded: no busy indicator, and the day's marker shows."""
    wait_until(lambda: not ui.find_all(window, None, "Loading") and shown_marker(window, day),
               f"{what}: the marker of {day} with nothing loading", timeout=timeout)


def step(day, mode, direction):
    if mode == "Day":
        return day + dt.timedelta(days=direction)
    if mode == "Week":
        return day + dt.timedelta(weeks=direction)
    month = day.month - 1 + direction
    year, month = day.year + month // 12, month % 12 + 1
    last_day = calendar.monthrange(year, month)[1]
    return dt.date(year, month, min(day.day, last_day))


@scenario(timeout=300)
def every_period_of_a_large_folder_shows_its_events(desktop):
    today = dt.datetime.now(dt.timezone.utc).date()
    store = returning_user(desktop)
    fill(store, today - dt.timedelta(days=DAYS // 2))
    program, app = start(desktop)
    window = agenda_window(app, timeout=60)
    # The first week waits for the start's parse of the five thousand files, which takes the
    # sanitized program most of a minute on two cores; each move after it reads parsed files.
    settled(window, today, "the first week", timeout=60)

    day, mode = today, "Week"
    moves = ["Next", "Next", "Previous", "Month", "Next", "Next", "Previous", "Day", "Next",
             "Next", "Previous", "Week", "Previous", "Previous", "Today", "Month", "Previous",
             "Day", "Today", "Week"]
    for number, move in enumerate(moves, 1):
        if move in ("Day", "Week", "Month"):
            ui.press(ui.find(window, "check box", move))
            mode = move
        else:
            ui.press(ui.find(window, "push button", move))
            day = today if move == "Today" else step(day, mode, 1 if move == "Next" else -1)
        settled(window, day, f"move {number} ({move}, {mode})")
