"""Calendar folders as a user or a synchroniser leaves them, and read back as another program.

A fixture writes plain iCalendar text (what other programs write), so a scenario shows what
the application makes of real files; what the application wrote is read with python-icalendar
(and khal where a scenario wants a second, independent reader).
"""
import datetime as dt
import json
import os
import pathlib
import subprocess
import uuid

import icalendar

STORE_FOLDER = "com.mavelin.orvo.agenda"


def stamp(moment):
    """An iCalendar UTC date-time."""
    return moment.astimezone(dt.timezone.utc).strftime("%Y%m%dT%H%M%SZ")


def local_stamp(moment):
    return moment.strftime("%Y%m%dT%H%M%S")


def day_stamp(day):
    return day.strftime("%Y%m%d")


class Calendar:
    def __init__(self, folder):
        self.folder = pathlib.Path(folder)

    def event(self, title, start, end=None, *, all_day=False, uid=None, zone=None, rule=None,
              extra=(), file_name=None):
        """Writes one event file and returns its uid.

        `start` and `end` are aware datetimes (dates for an all-day event, `end` exclusive as
        iCalendar has it). `zone` writes the times as wall times with a TZID instead of UTC.
        """
        uid = uid or f"{uuid.uuid4()}@acceptance"
        lines = ["BEGIN:VEVENT", f"UID:{uid}", f"DTSTAMP:{stamp(dt.datetime.now(dt.timezone.utc))}",
                 f"SUMMARY:{title}"]
        if all_day:
            end = end or start + dt.timedelta(days=1)
            lines += [f"DTSTART;VALUE=DATE:{day_stamp(start)}", f"DTEND;VALUE=DATE:{day_stamp(end)}"]
        elif zone:
            end = end or start + dt.timedelta(hours=1)
            lines += [f"DTSTART;TZID={zone}:{local_stamp(start)}",
                      f"DTEND;TZID={zone}:{local_stamp(end)}"]
        else:
            end = end or start + dt.timedelta(hours=1)
            lines += [f"DTSTART:{stamp(start)}", f"DTEND:{stamp(end)}"]
        if rule:
            lines.append(f"RRULE:{rule}")
        lines += list(extra) + ["END:VEVENT"]
        self.write_file(file_name or f"{uid.split('@')[0]}.ics", lines)
        return uid

    def reminder(self, title, due=None, *, uid=None, extra=()):
        uid = uid or f"{uuid.uuid4()}@acceptance"
        lines = ["BEGIN:VTODO", f"UID:{uid}", f"DTSTAMP:{stamp(dt.datetime.now(dt.timezone.utc))}",
                 f"SUMMARY:{title}"]
        if due:
            lines.append(f"DUE:{stamp(due)}")
        lines += list(extra) + ["END:VTODO"]
        self.write_file(f"{uid.split('@')[0]}.ics", lines)
        return uid

    def write_file(self, name, component_lines):
        text = "\r\n".join(["BEGIN:VCALENDAR", "VERSION:2.0", "PRODID:-//acceptance//EN",
                            *component_lines, "END:VCALENDAR"]) + "\r\n"
        (self.folder / name).write_text(text, encoding="utf-8")

    def files(self):
        return sorted(self.folder.glob("*.ics"))

    def components(self, kind="VEVENT"):
        """Every component of that kind in the calendar's files, read by python-icalendar."""
        found = []
        for path in self.files():
            parsed = icalendar.Calendar.from_ical(path.read_bytes())
            found += [c for c in parsed.walk() if c.name == kind]
        return found

    def find(self, title, kind="VEVENT"):
        return [c for c in self.components(kind) if str(c.get("SUMMARY")) == title]


class Store:
    """The application's calendar folder in a fresh home."""

    def __init__(self, home):
        self.home = home
        self.root = pathlib.Path(home.data) / STORE_FOLDER / "calendars"
        self.root.mkdir(parents=True, exist_ok=True)

    def calendar(self, name, title=None, color="#3A87ADFF", components=None):
        folder = self.root / name
        folder.mkdir(parents=True, exist_ok=True)
        (folder / "displayname").write_text(title or name, encoding="utf-8")
        (folder / "color").write_text(color, encoding="utf-8")
        if components:
            (folder / "components").write_text(components, encoding="utf-8")
        return Calendar(folder)

    def grant_access(self):
        """The answer a user gave the access question on an earlier start."""
        path = pathlib.Path(self.home.data) / STORE_FOLDER / "calendar-access.json"
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(json.dumps({"events": "granted", "reminders": "granted"}))
        os.chmod(path, 0o600)


def khal_list(home, calendar_folder, start, days=1, zone="UTC"):
    """Events khal finds in one calendar folder, as 'start end title' lines in `zone`."""
    config = pathlib.Path(home.root) / "khal.conf"
    config.write_text(
        "[calendars]\n[[acceptance]]\npath = %s\ntype = calendar\n"
        "[locale]\nlocal_timezone = %s\ndefault_timezone = %s\n"
        "timeformat = %%H:%%M\ndateformat = %%Y-%%m-%%d\n"
        "longdateformat = %%Y-%%m-%%d\ndatetimeformat = %%Y-%%m-%%d %%H:%%M\n"
        "longdatetimeformat = %%Y-%%m-%%d %%H:%%M\n" % (calendar_folder, zone, zone))
    result = subprocess.run(
        ["khal", "-c", str(config), "list", "--format", "{start} {end} {title}",
         "--day-format", "", start.strftime("%Y-%m-%d"), f"{days}d"],
        capture_output=True, text=True, timeout=60,
        env={**os.environ, "XDG_DATA_HOME": str(pathlib.Path(home.root) / "khal-data")})
    if result.returncode != 0:
        raise AssertionError(f"khal failed: {result.stderr}")
    return [line for line in result.stdout.splitlines() if line.strip()]
