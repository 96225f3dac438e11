"""The scenarios, each a short story a user lives through, registered by name."""
import importlib
import pathlib
from dataclasses import dataclass, field


@dataclass
class Scenario:
    name: str
    story: object
    # The open fault that makes it fail today; it then passes only by failing, so that the
    # mend flips it.
    expected_failure: str | None = None
    desktop: dict = field(default_factory=dict)
    timeout: float = 240.0


SCENARIOS = {}


def scenario(expected_failure=None, timeout=240.0, name=None, **desktop_options):
    """Registers a story under its function's name, or `name` for a row of a table."""
    def register(story):
        nonlocal name
        name = name or story.__name__
        SCENARIOS[name] = Scenario(name, story, expected_failure, desktop_options, timeout)
        return story
    return register


def load_all():
    for path in sorted(pathlib.Path(__file__).parent.glob("*.py")):
        if path.stem != "__init__":
            importlib.import_module(f"scenarios.{path.stem}")
    return SCENARIOS
