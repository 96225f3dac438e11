"""Damaged and hostile files beside good ones: the good calendars show, the program stays up
and quits when asked."""
import os
import signal
import time

from harness import ui
from harness.wait import wait_until
from scenarios import scenario
from scenarios.steps import later_today, open_popover, row, start, tray_user


def write_hostile_calendar(store):
    """One calendar of files that cost a careless reader its stack, its time or its start."""
    bad = store.calendar("odd", "Odd")
    start = "DTSTART:20261217T100000Z"
    nesting = 100_000
    bad.write_file("deep.ics", ["BEGIN:VEVENT", "UID:deep", start, "SUMMARY:Deep",
                                *(["BEGIN:X-A"] * nesting), *(["END:X-A"] * nesting),
                                "END:VEVENT"])
    (bad.folder / "zone.ics").write_text(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//EN\r\nBEGIN:VTIMEZONE\r\nTZID:Busy\r\n"
        "BEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nRRULE:FREQ=SECONDLY\r\n"
        "TZOFFSETFROM:+0000\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
        "BEGIN:VEVENT\r\nUID:zone\r\nDTSTART;TZID=Busy:20261217T100000\r\nSUMMARY:Zoned\r\n"
        "END:VEVENT\r\nEND:VCALENDAR\r\n")
    bad.write_file("long.ics", ["BEGIN:VEVENT", "UID:long", start, "SUMMARY:Long",
                                "DESCRIPTION:" + "x" * (8 * 1024 * 1024), "END:VEVENT"])
    piped = store.calendar("piped", "Piped")
    (piped.folder / "displayname").unlink()
    os.mkfifo(piped.folder / "displayname")
    named = store.calendar("named", "Named")
    named.event("Latin-1 name", later_today(), file_name="caf\udce9.ics")


@scenario(expected_failure="issue 47: hostile shapes crash or hang the reader", timeout=300)
def hostile_files_beside_good_ones_leave_the_good_events_showing(desktop):
    store = tray_user(desktop)
    store.calendar("work", "Work").event("Planning", later_today())
    write_hostile_calendar(store)
    program, app = start(desktop)

    popover = open_popover(desktop, app)
    row(popover, "Planning", timeout=20)
    row(popover, "Latin-1 name", timeout=20)
    assert program.running()

    program.process.send_signal(signal.SIGTERM)
    began = time.monotonic()
    wait_until(lambda: not program.running(), "the program to quit on SIGTERM", timeout=5)
    assert time.monotonic() - began < 1.5, "quitting took longer than a second"
