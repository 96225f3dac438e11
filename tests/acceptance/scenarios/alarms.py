"""The local store's alarms: a reminder another program writes into the calendar folder, with
an alarm a minute away, is announced once at its time, and the notification's "Mark as done"
completes it in its file."""
import datetime as dt

from harness.vdir import stamp
from harness.wait import stays_true, wait_until
from scenarios import scenario
from scenarios.steps import start, tray_user

TITLE = "Call the bank"
MARK_AS_DONE = "orvo.storealarm.done"


def alarm_at(moment):
    return ["BEGIN:VALARM", "ACTION:DISPLAY", f"DESCRIPTION:{TITLE}",
            f"TRIGGER;VALUE=DATE-TIME:{stamp(moment)}", "END:VALARM"]


@scenario(timeout=300)
def reminder_alarm_rings_once_and_marks_done(desktop):
    store = tray_user(desktop)
    tasks = store.calendar("tasks", "Tasks", components="VTODO")
    start(desktop)
    wait_until(lambda: desktop.tray_items(), "the tray item", timeout=60)

    due = dt.datetime.now(dt.timezone.utc).replace(microsecond=0) + dt.timedelta(minutes=1)
    tasks.reminder(TITLE, due, extra=alarm_at(due))

    def rung():
        return [n for n in desktop.notifications() if n["summary"] == TITLE]

    shown = wait_until(rung, "the reminder's notification", timeout=150)[0]
    assert "Tasks" in shown["body"], shown
    assert MARK_AS_DONE in shown["actions"], shown
    stays_true(lambda: len(rung()) == 1, "one notification for the alarm", duration=5)

    desktop.invoke_notification_action(shown["id"], MARK_AS_DONE)
    wait_until(lambda: str(tasks.find(TITLE, "VTODO")[0].get("STATUS")) == "COMPLETED",
               "the reminder completed in its file", timeout=30)
    stays_true(lambda: len(rung()) == 1, "no second notification after the change", duration=5)
