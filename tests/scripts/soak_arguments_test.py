#!/usr/bin/env python3
"""scripts/soak refuses, with its usage, a call that gives it something else where it takes a preset or a number, as
one does that puts a ctest option too early; it says which argument is wrong and starts nothing."""
import pathlib
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]

# The arguments, and what the refusal must name.
MISPLACED = {
    "an option for COPIES": (["--crowded", "asan", "3", "-R", "X"], "argument 3"),
    "an option for ROUNDS": (["--crowded", "tsan", "-R", "X"], "argument 2"),
    "an option for JOBS": (["release", "2", "-R", "X"], "argument 3"),
    "no count": (["asan", "0"], "argument 2"),
    "an option for the preset": (["-R", "X"], "no preset"),
}


def main():
    failures = []
    for name, (arguments, named) in MISPLACED.items():
        run = subprocess.run([ROOT / "scripts" / "soak", *arguments], capture_output=True, text=True, timeout=60,
                             stdin=subprocess.DEVNULL)
        if run.returncode != 2 or named not in run.stderr or "Usage: scripts/soak" not in run.stderr:
            failures.append(f"{name}: status {run.returncode}, {run.stderr.strip()!r}")
    for failure in failures:
        print(failure)
    print(f"{len(MISPLACED) - len(failures)} passed, {len(failures)} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
