"""Waiting for something a user would see, with a deadline.

A scenario never sleeps as a check: it names the condition it waits for, and a failure says
which condition did not come and what was seen last.
"""
import time


class Timeout(AssertionError):
    pass


def wait_until(condition, what, timeout=20.0, interval=0.1):
    """Calls `condition` until it returns something true, and returns that.

    `condition` may raise while the thing is not there yet (a window not built, a file not
    written); the last error is part of the failure message.
    """
    deadline = time.monotonic() + timeout
    last_error = None
    while True:
        try:
            result = condition()
            if result:
                return result
            last_error = None
        except Exception as error:  # the condition is not met yet; keep the reason
            last_error = error
        if time.monotonic() >= deadline:
            reason = f" (last: {last_error!r})" if last_error else ""
            raise Timeout(f"waited {timeout:g} s for {what}{reason}")
        time.sleep(interval)


def stays_true(condition, what, duration=2.0, interval=0.1):
    """Checks that `condition` holds for the whole `duration` (a thing that must not happen)."""
    deadline = time.monotonic() + duration
    while time.monotonic() < deadline:
        if not condition():
            raise AssertionError(f"{what} stopped holding")
        time.sleep(interval)
