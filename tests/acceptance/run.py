#!/usr/bin/python3
"""Runs one acceptance scenario in a desktop session of its own.

    run.py --list
    run.py --bin BUILD/bin --output BUILD/test-output/acceptance NAME

Start it inside `dbus-run-session`, so the session bus is the scenario's own. A failing
scenario leaves its logs and a picture of the screen in OUTPUT/NAME/.
"""
import argparse
import pathlib
import signal
import sys
import traceback

sys.path.insert(0, str(pathlib.Path(__file__).parent))

from scenarios import load_all  # noqa: E402


def run(scenario, bin_dir, output):
    from harness.desktop import Desktop

    desktop = Desktop(bin_dir, output, **scenario.desktop)
    failure = None

    def out_of_time(*_):
        raise TimeoutError(f"the scenario ran past {scenario.timeout:g} s")

    signal.signal(signal.SIGALRM, out_of_time)
    signal.alarm(int(scenario.timeout))
    try:
        desktop.start()
        scenario.story(desktop)
        reports = desktop.sanitizer_reports()
        if reports:
            raise AssertionError(f"sanitizer reports in the logs of {', '.join(reports)}")
    except BaseException:
        failure = traceback.format_exc()
    finally:
        signal.alarm(0)
    evidence = pathlib.Path(output) / scenario.name
    if failure:
        desktop.keep_evidence(evidence)
    try:
        desktop.close()
        if not failure:
            reports = desktop.sanitizer_reports()
            if reports:
                failure = f"sanitizer reports at exit in the logs of {', '.join(reports)}"
                desktop.keep_evidence(evidence)
    except Exception:
        failure = failure or traceback.format_exc()
    finally:
        desktop.remove_home()
    return failure, evidence


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--list", action="store_true")
    parser.add_argument("--bin")
    parser.add_argument("--output")
    parser.add_argument("name", nargs="?")
    arguments = parser.parse_args()
    scenarios = load_all()
    if arguments.list:
        print(";".join(sorted(scenarios)))
        return 0
    scenario = scenarios[arguments.name]
    failure, evidence = run(scenario, arguments.bin, arguments.output)
    if scenario.expected_failure:
        if failure:
            print(f"expected failure ({scenario.expected_failure}):\n{failure}")
            return 0
        print(f"passed, though marked as failing until mended ({scenario.expected_failure}): "
              "remove the mark")
        return 1
    if failure:
        print(failure)
        print(f"logs and a picture of the screen: {evidence}")
        return 1
    print("passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
