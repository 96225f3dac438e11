"""An event's menu in the popover: what the user confirms is done to the file."""
import datetime as dt

from harness import ui
from harness.wait import wait_until
from scenarios import scenario
from scenarios.steps import (answer_alert, at, choose_from_menu, open_popover, row, start, today,
                             tray_user)


@scenario()
def deleting_an_event_from_its_menu_removes_its_file(desktop):
    store = tray_user(desktop)
    work = store.calendar("work", "Work")
    day = today()
    work.event("Standup", at(day, 22), at(day, 22, 30))
    work.event("Retro", at(day, 23), at(day, 23, 30))
    program, app = start(desktop)
    popover = open_popover(desktop, app)

    choose_from_menu(row(popover, "Standup"), "Delete")
    answer_alert(app, "Delete Event", "Delete")

    wait_until(lambda: not work.find("Standup"), "the event's file to go")
    assert [str(e["SUMMARY"]) for e in work.components()] == ["Retro"]


@scenario()
def deleting_one_occurrence_keeps_the_rest_of_the_series(desktop):
    store = tray_user(desktop)
    work = store.calendar("work", "Work")
    day = today()
    work.event("Weekly sync", at(day, 22), at(day, 22, 30), rule="FREQ=WEEKLY;COUNT=4")
    program, app = start(desktop)
    popover = open_popover(desktop, app)

    choose_from_menu(row(popover, "Weekly sync"), "Delete")
    answer_alert(app, "Delete Event", "Delete Only This Event")

    def excluded():
        series = work.find("Weekly sync")
        return series and series[0].get("EXDATE")
    wait_until(excluded, "today's occurrence to be excluded from the series")
    [series] = work.find("Weekly sync")
    excluded_days = {d.dt.date() for d in series["EXDATE"].dts}
    assert excluded_days == {day}, excluded_days
    assert "COUNT=4" in series["RRULE"].to_ical().decode()
