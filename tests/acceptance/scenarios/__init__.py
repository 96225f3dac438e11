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


def scenario(expected_failure=None, timeout=240.0, **desktop_options):
    def register(story):
        name = story.__name__
        SCENARIOS[name] = Scenario(name, story, expected_failure, desktop_options, timeout)
        return story
    return register


def load_all():
    for path in sorted(pathlib.Path(__file__).parent.glob("*.py")):
        if path.stem != "__init__":
            importlib.import_module(f"scenarios.{path.stem}")
    return SCENARIOS
