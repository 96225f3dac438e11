"""The programs as installed beside a build: the desktop widgets come up from the settings,
and an installed copy's desktop entry outlives a start of the build."""
import os
import pathlib
import signal

import dbus

from harness import ui
from harness.wait import stays_true, wait_until
from scenarios import scenario
from scenarios.settings import open_settings
from scenarios.steps import open_popover, start, tray_item, tray_user

WIDGET_BUS_NAME = "com.mavelin.orvo.agenda.widget"
GALLERY = "Orvo Calendar widgets"
SOURCE = pathlib.Path(__file__).resolve().parents[3]


def bus_name_owner_pid(name):
    daemon = dbus.Interface(
        dbus.SessionBus().get_object("org.freedesktop.DBus", "/org/freedesktop/DBus"),
        "org.freedesktop.DBus")
    if not daemon.NameHasOwner(name):
        return None
    return int(daemon.GetConnectionUnixProcessID(name))


def end_widget_program():
    """Ends a widget program the scenario did not start itself (the bus or the application
    did), as the session does at logout."""
    pid = bus_name_owner_pid(WIDGET_BUS_NAME)
    if pid:
        os.kill(pid, signal.SIGTERM)
        wait_until(lambda: not bus_name_owner_pid(WIDGET_BUS_NAME), "the widget program to end",
                   timeout=10)


def gallery_of(pid):
    return ui.window(ui.application(pid), None, GALLERY, timeout=20)


def press_show_under_desktop_widgets(desktop):
    program, app = start(desktop)
    settings = open_settings(app, open_popover(desktop, app))
    ui.press(ui.find(settings, "push button", "Show"))
    return program


@scenario()
def show_under_desktop_widgets_starts_the_widget_program_with_its_gallery(desktop):
    tray_user(desktop)
    try:
        press_show_under_desktop_widgets(desktop)
        pid = wait_until(lambda: bus_name_owner_pid(WIDGET_BUS_NAME),
                         "the widget program on the bus", timeout=20)
        gallery_of(pid)
    finally:
        end_widget_program()


@scenario()
def show_under_desktop_widgets_brings_back_the_gallery_of_running_widgets(desktop):
    tray_user(desktop)
    # A widget on the desktop, so that the program started at login shows no gallery.
    first = desktop.launch("orvo-agenda-widget")
    ui.press(ui.find_all(gallery_of(first.pid), "push button", "Add · Large")[0])
    records = desktop.home.config / "com.mavelin.orvo.agenda" / "widgets.json"
    wait_until(records.exists, "the widget kept in the widgets file")
    assert first.stop() == 0
    at_login = desktop.launch("orvo-agenda-widget", "--login")
    desktop.wait_until_up(at_login)
    widgets = ui.application(at_login.pid)
    stays_true(lambda: not any(w.name == GALLERY for w in ui.windows(widgets)),
               "no gallery at login")

    press_show_under_desktop_widgets(desktop)
    gallery_of(at_login.pid)
    assert bus_name_owner_pid(WIDGET_BUS_NAME) == at_login.pid, "a second widget program"


def installed_entry(program):
    """The application's desktop entry as `cmake --install` writes it, starting `program`."""
    template = (SOURCE / "Tivani" / "resources" / "com.mavelin.orvo.agenda.desktop").read_text(
        encoding="utf-8")
    text = template.replace("@ORVO_BUILD_NUMBER@", "1")
    return (text.replace("Exec=orvo-calendar", f"Exec={program}")
            .replace("TryExec=orvo-calendar", f"TryExec={program}")).encode("utf-8")


def an_installed_entry_survives_a_start_of_the_build(desktop, by_path):
    tray_user(desktop)
    # The installed program: elsewhere than the build, and never started here.
    installed = desktop.home.root / "installed" / "bin"
    installed.mkdir(parents=True)
    (installed / "orvo-calendar").write_text("#!/bin/sh\nexit 0\n")
    (installed / "orvo-calendar").chmod(0o755)
    entry = installed_entry("orvo-calendar" if by_path else installed / "orvo-calendar")
    entry_path = desktop.home.data / "applications" / "com.mavelin.orvo.agenda.desktop"
    entry_path.parent.mkdir(parents=True)
    entry_path.write_bytes(entry)

    path = f"{installed}:{os.environ.get('PATH', '/usr/bin:/bin')}"
    program = desktop.launch("orvo-calendar", environment={"PATH": path})
    # The tray item comes once the start-up has run its steps, the migration among them.
    tray_item(desktop)
    assert program.running()
    assert entry_path.exists(), "the installed desktop entry is gone"
    assert entry_path.read_bytes() == entry, "the installed desktop entry was changed"
    trash = desktop.home.data / "Trash" / "files"
    assert not trash.exists() or not any(trash.iterdir()), "something went to the trash"


for by_path, how in ((True, "by_name_on_the_path"), (False, "by_absolute_path")):
    scenario(name=f"an_installed_entry_starting_another_copy_{how}_survives_a_start")(
        lambda desktop, by_path=by_path: an_installed_entry_survives_a_start_of_the_build(
            desktop, by_path))
