"""Damaged and hostile files beside good ones: the good calendars show, the program stays up
and quits when asked."""
import base64
import hashlib
import os
import signal
import stat
import time

from harness.wait import wait_until
from scenarios import scenario
from scenarios.steps import later_today, open_popover, row, start, tray_user

START = "DTSTART:20261217T100000Z"


def deeply_nested(store):
    nesting = 100_000
    store.calendar("odd", "Odd").write_file(
        "deep.ics", ["BEGIN:VEVENT", "UID:deep", START, "SUMMARY:Deep",
                     *(["BEGIN:X-A"] * nesting), *(["END:X-A"] * nesting), "END:VEVENT"])


def zone_repeating_every_second(store):
    (store.calendar("odd", "Odd").folder / "zone.ics").write_text(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//EN\r\nBEGIN:VTIMEZONE\r\nTZID:Busy\r\n"
        "BEGIN:STANDARD\r\nDTSTART:19700101T000000\r\nRRULE:FREQ=SECONDLY\r\n"
        "TZOFFSETFROM:+0000\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n"
        "BEGIN:VEVENT\r\nUID:zone\r\nDTSTART;TZID=Busy:20261217T100000\r\nSUMMARY:Zoned\r\n"
        "END:VEVENT\r\nEND:VCALENDAR\r\n")


def named_pipe_for_a_name(store):
    piped = store.calendar("piped", "Piped")
    (piped.folder / "displayname").unlink()
    os.mkfifo(piped.folder / "displayname")


def eight_megabyte_line(store):
    store.calendar("odd", "Odd").write_file(
        "long.ics", ["BEGIN:VEVENT", "UID:long", START, "SUMMARY:Long",
                     "DESCRIPTION:" + "x" * (8 * 1024 * 1024), "END:VEVENT"])


def file_name_not_utf8(store):
    store.calendar("named", "Named").event("Latin-1 name", later_today(),
                                           file_name="caf\udce9.ics")


def preferences_as_a_named_pipe(store):
    store.home.preferences_path.unlink()
    os.mkfifo(store.home.preferences_path)


def preferences_as_a_link_to_dev_zero(store):
    store.home.preferences_path.unlink()
    store.home.preferences_path.symlink_to("/dev/zero")


def shown_alarms_as_a_named_pipe(store):
    os.mkfifo(store.root.parent / "delivered-alarms.json")


def every_shape(store):
    for write in (deeply_nested, zone_repeating_every_second, named_pipe_for_a_name,
                  eight_megabyte_line, file_name_not_utf8):
        write(store)


def deep_nesting_with_lines_ending_in_cr_alone(store):
    nesting = 80_000
    text = "\r".join(["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//x//EN", "BEGIN:VEVENT",
                      "UID:deep-cr", START, "SUMMARY:Deep", *(["BEGIN:X"] * nesting),
                      *(["END:"] * nesting), "END:VEVENT", "END:VCALENDAR"]) + "\r"
    (store.calendar("odd", "Odd").folder / "deep-cr.ics").write_bytes(text.encode())


def good_event_with_a_folded_attachment(store):
    """The good event itself carries a PDF of 800 KB inline, its base64 folded as calendars
    write it (a file of 1.1 MB): it shows as "Planning" in place of the plain one."""
    work = store.calendar("work", "Work")
    for plain in work.files():
        plain.unlink()
    encoded = "ATTACH;FMTTYPE=application/pdf;ENCODING=BASE64;VALUE=BINARY;X-FILENAME=a.pdf:" + \
        base64.b64encode(b"%PDF-1.4 " * (800 * 1024 // 9)).decode()
    folded = "\r\n ".join(encoded[at:at + 74] for at in range(0, len(encoded), 74))
    work.event("Planning", later_today(), extra=[folded])


def a_million_and_a_half_short_lines(store):
    # Lines ending in LF alone keep the file (9 MB) under the store's size limit.
    text = "\n".join(["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//x//EN", "BEGIN:VEVENT",
                      "UID:short", START, "SUMMARY:Short", *(["X-A:1"] * 1_500_000),
                      "END:VEVENT", "END:VCALENDAR"]) + "\n"
    (store.calendar("odd", "Odd").folder / "short.ics").write_bytes(text.encode())


def a_hundred_and_forty_five_thousand_category_lines(store):
    # Thirty values a line, each a property of its own to libical; the file stays under 10 MiB.
    line = "CATEGORIES:" + ",".join("abcdefghijklmnopqrstuvwxyz0123")
    text = "\n".join(["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//x//EN", "BEGIN:VEVENT",
                      "UID:categories", START, "SUMMARY:Categories", *([line] * 145_000),
                      "END:VEVENT", "END:VCALENDAR"]) + "\n"
    (store.calendar("odd", "Odd").folder / "categories.ics").write_bytes(text.encode())


def six_hundred_and_fifty_five_thousand_sibling_components(store):
    text = "\n".join(["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//x//EN", "BEGIN:VEVENT",
                      "UID:siblings", START, "SUMMARY:Siblings",
                      *(["BEGIN:X", "END:X"] * 655_000), "END:VEVENT", "END:VCALENDAR"]) + "\n"
    (store.calendar("odd", "Odd").folder / "siblings.ics").write_bytes(text.encode())


def calendar_files(store):
    """The digest of every regular file in the calendar folders, by path; named pipes and
    links are passed over, never opened."""
    found = {}
    for folder, _, names in os.walk(store.root):
        for name in names:
            path = os.path.join(folder, name)
            if stat.S_ISREG(os.lstat(path).st_mode):
                with open(path, "rb") as contents:
                    found[path] = hashlib.sha256(contents.read()).hexdigest()
    return found


def the_good_events_show_and_the_program_quits(desktop, write_hostile):
    store = tray_user(desktop)
    store.calendar("work", "Work").event("Planning", later_today())
    write_hostile(store)
    written = calendar_files(store)
    program, app = start(desktop)

    row(open_popover(desktop, app), "Planning", timeout=20)
    assert program.running()

    program.process.send_signal(signal.SIGTERM)
    began = time.monotonic()
    wait_until(lambda: not program.running(), "the program to quit on SIGTERM", timeout=5)
    assert time.monotonic() - began < 1.5, "quitting took longer than a second"
    assert calendar_files(store) == written, "a calendar file was changed"


def today_utc():
    return time.strftime("%Y%m%dT000000Z", time.gmtime())


def three_hundred_zones_named_by_dates(store):
    rule = ("FREQ=YEARLY;BYMONTH=" + ",".join(map(str, range(1, 13))) + ";BYMONTHDAY="
            + ",".join(map(str, range(1, 29))) + ";BYHOUR=" + ",".join(map(str, range(19))))
    zones = "".join(
        f"BEGIN:VTIMEZONE\r\nTZID:Own-{index}\r\nBEGIN:STANDARD\r\nDTSTART:20300101T000000\r\n"
        f"RRULE:{rule}\r\nTZOFFSETFROM:+0100\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
        "END:VTIMEZONE\r\n" for index in range(300))
    dates = "".join(f"RDATE;TZID=Own-{index}:20261217T100000\r\n" for index in range(300))
    (store.calendar("odd", "Odd").folder / "zones.ics").write_text(
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//x//EN\r\n" + zones +
        "BEGIN:VEVENT\r\nUID:zones\r\nDTSTART;TZID=Own-0:20261217T100000\r\n" + dates +
        "SUMMARY:Zones\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n")


def every_second_today(store):
    store.calendar("odd", "Odd").write_file(
        "seconds.ics", ["BEGIN:VEVENT", "UID:seconds", "DTSTART:" + today_utc(),
                        "RRULE:FREQ=SECONDLY;COUNT=200000", "SUMMARY:Seconds", "END:VEVENT"])


def every_minute_without_end(store):
    store.calendar("odd", "Odd").write_file(
        "minutes.ics", ["BEGIN:VEVENT", "UID:minutes", "DTSTART:" + today_utc(),
                        "RRULE:FREQ=MINUTELY", "SUMMARY:Minutes", "END:VEVENT"])


SHAPES = [deeply_nested, zone_repeating_every_second, named_pipe_for_a_name,
          eight_megabyte_line, file_name_not_utf8, every_shape]
SHAPES += [deep_nesting_with_lines_ending_in_cr_alone, good_event_with_a_folded_attachment,
           a_million_and_a_half_short_lines, a_hundred_and_forty_five_thousand_category_lines,
           six_hundred_and_fifty_five_thousand_sibling_components]
SHAPES += [preferences_as_a_named_pipe, preferences_as_a_link_to_dev_zero,
           shown_alarms_as_a_named_pipe]
SHAPES += [three_hundred_zones_named_by_dates, every_second_today, every_minute_without_end]

for write in SHAPES:
    scenario(name=f"beside_{write.__name__}_the_good_events_show", timeout=300)(
        lambda desktop, write=write: the_good_events_show_and_the_program_quits(desktop, write))
