"""One user's desktop session for a scenario: a fresh home, a virtual screen, the session and
accessibility buses, the stand-ins for the panel's tray, the notification server and the mail
portal, and optionally a window manager. Programs started in it log to files that a failing
scenario keeps.

The runner is itself started inside `dbus-run-session`, so the session bus is private to the
scenario; everything here is a child process that `close()` ends.
"""
import os
import pathlib
import shutil
import signal
import subprocess
import tempfile
import time

import dbus

from . import screenshot
from .wait import wait_until

SANITIZER_REPORTS = ("ERROR: AddressSanitizer", "ERROR: LeakSanitizer", "runtime error:",
                     "AddressSanitizer:DEADLYSIGNAL")


class Home:
    """XDG folders in a temporary folder, so nothing of the machine's user is read or changed."""

    def __init__(self, root):
        self.root = pathlib.Path(root)
        self.config = self.root / "config"
        self.data = self.root / "data"
        self.cache = self.root / "cache"
        self.runtime = self.root / "runtime"
        for folder in (self.config, self.data, self.cache, self.runtime):
            folder.mkdir(mode=0o700, parents=True, exist_ok=True)

    def environment(self):
        return {"HOME": str(self.root), "XDG_CONFIG_HOME": str(self.config),
                "XDG_DATA_HOME": str(self.data), "XDG_CACHE_HOME": str(self.cache),
                "XDG_RUNTIME_DIR": str(self.runtime)}

    @property
    def preferences_path(self):
        return self.config / "com.mavelin.orvo.agenda" / "preferences.json"


class Program:
    def __init__(self, name, process, log_path):
        self.name = name
        self.process = process
        self.log_path = log_path

    @property
    def pid(self):
        return self.process.pid

    def running(self):
        return self.process.poll() is None

    def log(self):
        return self.log_path.read_text(encoding="utf-8", errors="replace")

    def stop(self, timeout=10.0):
        """Ends the program as the session does at logout, and returns its exit code."""
        if self.running():
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
                raise AssertionError(f"{self.name} did not end within {timeout:g} s of SIGTERM")
        return self.process.returncode


class Desktop:
    def __init__(self, bin_dir, output_dir, *, size=(1366, 768), tray=True, notifications=True,
                 mail=True, window_manager=False, language="en_US.UTF-8", zone="UTC"):
        self.bin_dir = pathlib.Path(bin_dir)
        self.output_dir = pathlib.Path(output_dir)
        self.size = size
        self.options = {"tray": tray, "notifications": notifications, "mail": mail,
                        "window_manager": window_manager}
        self.language = language
        self.zone = zone
        self.temporary = tempfile.mkdtemp(prefix="orvo-acceptance-")
        self.home = Home(pathlib.Path(self.temporary) / "home")
        self.log_dir = pathlib.Path(self.temporary) / "logs"
        self.log_dir.mkdir()
        self.desktop_log = self.log_dir / "desktop.jsonl"
        self.desktop_log.touch()
        self.programs = []
        self.helpers = []
        self.display = None

    # --- the session ---

    def start(self):
        if "DBUS_SESSION_BUS_ADDRESS" not in os.environ:
            raise RuntimeError("run scenarios inside dbus-run-session")
        self._start_screen()
        self._enable_accessibility()
        services = [name for name in ("tray", "notifications", "mail") if self.options[name]]
        if services:
            self.start_standins(*services)
        if self.options["window_manager"]:
            self.helpers.append(self._spawn("openbox", ["openbox", "--sm-disable"]))
            wait_until(self._window_manager_running, "the window manager", timeout=10)
        return self

    def _start_screen(self):
        self.framebuffer_dir = pathlib.Path(self.temporary) / "screen"
        self.framebuffer_dir.mkdir()
        read_end, write_end = os.pipe()
        width, height = self.size
        xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", f"{width}x{height}x24",
             "-fbdir", str(self.framebuffer_dir), "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=subprocess.DEVNULL,
            stderr=open(self.log_dir / "xvfb.log", "w"))
        os.close(write_end)
        with os.fdopen(read_end) as display_number:
            number = display_number.readline().strip()
        if not number:
            raise RuntimeError("Xvfb did not start")
        self.helpers.append(xvfb)
        self.display = f":{number}"
        os.environ["DISPLAY"] = self.display
        # xdotool changes the server's keyboard map the first time it sends a key there. A
        # window manager reloads its key bindings on that change, and a key sent meanwhile
        # passes them by (Alt+F4 reached the window instead of the manager): the change is made
        # now, before anything listens.
        subprocess.run(["xdotool", "key", "shift"], check=True, env=os.environ)

    def _enable_accessibility(self):
        # What a screen reader does when it starts: it asks for the accessibility bus (which
        # starts its launcher) and turns accessibility on for every toolkit.
        bus = dbus.SessionBus()
        # Services the bus starts get the session's display and runtime folder, as a session
        # manager gives them; the accessibility bus puts its socket there, apart from other
        # scenarios running beside this one.
        daemon = bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus")
        daemon.UpdateActivationEnvironment(
            {"DISPLAY": self.display, "XDG_RUNTIME_DIR": str(self.home.runtime)},
            dbus_interface="org.freedesktop.DBus")
        launcher = bus.get_object("org.a11y.Bus", "/org/a11y/bus")
        launcher.GetAddress(dbus_interface="org.a11y.Bus")
        launcher.Set("org.a11y.Status", "IsEnabled", dbus.Boolean(True),
                     dbus_interface=dbus.PROPERTIES_IFACE)
        # Programs the bus starts by name later (the widget program, where a service file names
        # it) run in the scenario's home and screen, as the programs a scenario starts do.
        daemon.UpdateActivationEnvironment(self.environment(),
                                           dbus_interface="org.freedesktop.DBus")

    def _window_manager_running(self):
        result = subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"],
                                capture_output=True, text=True, env=self.environment())
        return "window id" in result.stdout

    def start_standins(self, *services):
        """Starts stand-ins for the desktop's services; a late panel is started this way."""
        standins = pathlib.Path(__file__).with_name("standins.py")
        process = subprocess.Popen(
            ["/usr/bin/python3", str(standins), "--log", str(self.desktop_log), *services],
            stdout=subprocess.PIPE, stderr=open(self.log_dir / "standins.log", "a"), text=True)
        if process.stdout.readline().strip() != "ready":
            raise RuntimeError(f"the stand-ins for {services} did not start")
        self.helpers.append(process)
        return process

    def environment(self, extra=None):
        environment = dict(os.environ)
        environment.update(self.home.environment())
        environment.update({
            "DISPLAY": self.display or "", "QT_QPA_PLATFORM": "xcb", "LANG": self.language,
            "LC_ALL": "", "LANGUAGE": "", "TZ": self.zone,
            # Qt reads the accessibility switch once at start; the bus says it too.
            "QT_LINUX_ACCESSIBILITY_ALWAYS_ON": "1",
            "ASAN_OPTIONS": "detect_leaks=0:abort_on_error=1:strict_init_order=1",
            "UBSAN_OPTIONS": "print_stacktrace=1:halt_on_error=1",
        })
        environment.update(extra or {})
        return environment

    def _spawn(self, name, arguments, extra_environment=None):
        log = open(self.log_dir / f"{name}.log", "a")
        return subprocess.Popen(arguments, stdout=log, stderr=subprocess.STDOUT,
                                env=self.environment(extra_environment), cwd=self.home.root)

    def launch(self, program="orvo-calendar", *arguments, environment=None):
        path = self.bin_dir / program
        count = sum(1 for p in self.programs if p.name.startswith(program))
        name = program if count == 0 else f"{program}-{count + 1}"
        process = self._spawn(name, [str(path), *arguments], environment)
        started = Program(name, process, self.log_dir / f"{name}.log")
        self.programs.append(started)
        return started

    def bus_names(self, program):
        """The well-known names a running program owns on the session bus."""
        bus = dbus.SessionBus()
        daemon = dbus.Interface(bus.get_object("org.freedesktop.DBus", "/org/freedesktop/DBus"),
                                "org.freedesktop.DBus")
        names = []
        for name in daemon.ListNames():
            if name.startswith(":"):
                continue
            try:
                if daemon.GetConnectionUnixProcessID(name) == program.pid:
                    names.append(str(name))
            except dbus.DBusException:
                continue
        return names

    def wait_until_up(self, program, timeout=30):
        """Waits for the program to take its names on the bus: it is then past its start."""
        return wait_until(lambda: self.bus_names(program), f"{program.name} on the bus", timeout)

    def run(self, program, *arguments, timeout=30):
        """Runs a program to its end (a second start handing over a link, an --action)."""
        result = subprocess.run([str(self.bin_dir / program), *arguments], capture_output=True,
                                text=True, timeout=timeout, env=self.environment(),
                                cwd=self.home.root)
        with open(self.log_dir / f"{program}-runs.log", "a") as log:
            log.write(f"$ {program} {' '.join(arguments)} -> {result.returncode}\n")
            log.write(result.stdout + result.stderr)
        return result

    # --- what the desktop saw ---

    def records(self, kind=None):
        import json
        lines = self.desktop_log.read_text(encoding="utf-8").splitlines()
        records = [json.loads(line) for line in lines if line.strip()]
        return [r for r in records if kind is None or r["kind"] == kind]

    def notifications(self):
        return self.records("notification")

    def invoke_notification_action(self, notification_id, action_key):
        server = dbus.SessionBus().get_object("org.freedesktop.Notifications",
                                              "/org/freedesktop/Notifications")
        server.InvokeAction(dbus.UInt32(notification_id), action_key,
                            dbus_interface="org.orvo.test.Notifications")

    def tray_items(self):
        return [r["item"] for r in self.records("tray-item-registered")
                if r["item"] not in {u["item"] for u in self.records("tray-item-unregistered")}]

    def click_tray_item(self, item, x=1300, y=10, button="Activate"):
        """What a panel sends on a click: Activate (left), ContextMenu (right)."""
        service, _, path = item.partition("/")
        proxy = dbus.SessionBus().get_object(service, "/" + (path or "StatusNotifierItem"))
        getattr(proxy, button)(dbus.Int32(x), dbus.Int32(y),
                               dbus_interface="org.kde.StatusNotifierItem")

    def windows(self):
        """Top-level X windows that are mapped, as (id, title)."""
        result = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", ""],
                                capture_output=True, text=True, env=self.environment())
        windows = []
        for window in result.stdout.split():
            name = subprocess.run(["xdotool", "getwindowname", window], capture_output=True,
                                  text=True, env=self.environment()).stdout.strip()
            windows.append((window, name))
        return windows

    def screenshot(self, path):
        screenshot.save_png(self.framebuffer_dir / "Xvfb_screen0", path)

    # --- the end ---

    def sanitizer_reports(self):
        reports = []
        for program in self.programs:
            log = program.log()
            if any(marker in log for marker in SANITIZER_REPORTS):
                reports.append(program.name)
        return reports

    def keep_evidence(self, destination):
        """Copies the logs, and a picture of the screen, to where the build keeps test output."""
        destination = pathlib.Path(destination)
        if destination.exists():
            shutil.rmtree(destination)
        shutil.copytree(self.log_dir, destination)
        try:
            self.screenshot(destination / "screen.png")
        except Exception as error:
            (destination / "screen-error.txt").write_text(repr(error))
        from . import ui
        for program in self.programs:
            if program.running():
                tree = ui.dump_application(program.pid)
                (destination / f"{program.name}.accessibility.txt").write_text(tree)

    def close(self):
        for program in reversed(self.programs):
            try:
                program.stop(timeout=10)
            except AssertionError:
                pass
        for helper in reversed(self.helpers):
            if helper.poll() is None:
                helper.terminate()
                try:
                    helper.wait(5)
                except subprocess.TimeoutExpired:
                    helper.kill()

    def remove_home(self):
        shutil.rmtree(self.temporary, ignore_errors=True)
