"""The desktop widgets and the login launcher."""
import json
import signal

from harness import ui
from harness.wait import wait_until
from scenarios import scenario
from scenarios.steps import later_today, start, tray_user

APPLICATION_BUS_NAME = "com.mavelin.orvo.agenda"


@scenario()
def the_agenda_widget_shows_the_events_of_the_snapshot(desktop):
    store = tray_user(desktop)
    store.calendar("work", "Work").event("Planning", later_today())
    program, app = start(desktop)
    snapshot = desktop.home.data / "Orvo" / "Rovore" / "agenda-snapshot.json"
    wait_until(lambda: "Planning" in snapshot.read_text(encoding="utf-8"),
               "the application's snapshot of today")
    json.loads(snapshot.read_text(encoding="utf-8"))

    widgets = desktop.launch("orvo-agenda-widget")
    gallery_app = ui.application(widgets.pid)
    gallery = ui.window(gallery_app, None, "Orvo Calendar widgets")
    ui.press(ui.find_all(gallery, "push button", "Add · Large")[0])
    wait_until(lambda: any(ui.find_all(w, None, "Planning") for w in ui.windows(gallery_app)
                           if w.name != "Orvo Calendar widgets"),
               "the new widget showing the event")


@scenario()
def without_the_application_the_widgets_follow_the_calendar_folder(desktop):
    store = tray_user(desktop)
    work = store.calendar("work", "Work")
    work.event("Planning", later_today())
    widgets = desktop.launch("orvo-agenda-widget")
    gallery_app = ui.application(widgets.pid)
    gallery = ui.window(gallery_app, None, "Orvo Calendar widgets")
    ui.press(ui.find_all(gallery, "push button", "Add · Large")[0])

    def widget_shows(title):
        return any(ui.find_all(window, None, title) for window in ui.windows(gallery_app)
                   if window.name != "Orvo Calendar widgets")

    wait_until(lambda: widget_shows("Planning"), "the widget showing the folder's event")
    work.event("Retrospective", later_today())
    wait_until(lambda: widget_shows("Retrospective"),
               "the widget showing an event written to the folder afterwards")


@scenario()
def the_launcher_has_a_killed_program_started_again(desktop):
    """The launcher runs as a service that is started again when it ends well; the scenario
    plays the service manager."""
    tray_user(desktop)
    launcher = desktop.launch("orvo-agenda-launcher")
    first = wait_until(lambda: application_pid(desktop), "the application started")
    import os
    os.kill(first, signal.SIGKILL)
    wait_until(lambda: not launcher.running(), "the launcher to end with the application")
    assert launcher.process.returncode == 0, "the launcher failed, so its service gives up"
    desktop.launch("orvo-agenda-launcher")
    second = wait_until(lambda: application_pid(desktop), "the application started again")
    assert second != first


def application_pid(desktop):
    import dbus
    bus = dbus.SessionBus()
    daemon = dbus.Interface(bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus"),
                            "org.freedesktop.DBus")
    if not daemon.NameHasOwner(APPLICATION_BUS_NAME):
        return None
    return int(daemon.GetConnectionUnixProcessID(APPLICATION_BUS_NAME))
