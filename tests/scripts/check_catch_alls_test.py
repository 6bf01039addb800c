#!/usr/bin/env python3
"""scripts/check-catch-alls passes the sources as they stand, and fails once a catch-all that swallows is planted
among them, in any of the shapes below."""
import pathlib
import shutil
import subprocess
import sys
import tempfile

ROOT = pathlib.Path(__file__).resolve().parents[2]

LETS_GO_ON = {
    "throws on": "void f() { try { g(); } catch (...) { undo(); throw; } }",
    "helper first": 'void f() try { g(); } catch (...) {\n    platform::thread_end::rethrowIfEnding();\n    log("}");\n}',
    "in a macro": "#define F() \\\n    try { g(); } catch (...) { \\\n        ::platform::thread_end::rethrowIfEnding(); \\\n    }",
}
SWALLOWS = {
    "empty": "void f() { try { g(); } catch (...) {} }",
    "a throw in a text": 'void f() { try { g(); } catch (...) { log("throw;"); } }',
    "a throw in a comment": "void f() { try { g(); } catch (...) { /* throw; */ } }",
    "helper later": "void f() { try { g(); } catch (...) { log(); platform::thread_end::rethrowIfEnding(); } }",
    "a throw after it": "void f() { try { g(); } catch (...) { if (x) { h(); } } throw; }",
    "no blank": "void f() { try { g(); } catch(...){ h(); } }",
}


def passes(sources):
    check = ROOT / "scripts" / "check-catch-alls"
    return subprocess.run([sys.executable, check, sources], capture_output=True).returncode == 0


def main():
    failures = [] if passes(ROOT / "src") else ["the sources as they stand"]
    with tempfile.TemporaryDirectory() as scratch:
        sources = pathlib.Path(scratch) / "src"
        shutil.copytree(ROOT / "src", sources)
        planted = sources / "utils" / "planted.cpp"
        for expected, cases in ((True, LETS_GO_ON), (False, SWALLOWS)):
            for name, code in cases.items():
                planted.write_text(code + "\n")
                if passes(sources) != expected:
                    failures.append(f"{name}: {code!r} should {'pass' if expected else 'fail'}")
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
