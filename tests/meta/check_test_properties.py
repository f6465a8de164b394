#!/usr/bin/env python3
"""Every test of a build tree has a label and a time-out of its own.

ctest -L selects by label, and a test without a time-out can hang a run until the
runner's own limit. Reads what ctest itself would run (ctest --show-only=json-v1).
Usage: check_test_properties.py CTEST BUILD_DIR
"""
import json
import subprocess
import sys


def main() -> int:
    ctest, build_dir = sys.argv[1], sys.argv[2]
    listing = subprocess.run(
        [ctest, "--test-dir", build_dir, "--show-only=json-v1"],
        check=True, capture_output=True, text=True).stdout
    missing = []
    tests = json.loads(listing)["tests"]
    for test in tests:
        properties = {p["name"]: p["value"] for p in test.get("properties", [])}
        lacks = [name for name in ("LABELS", "TIMEOUT") if not properties.get(name)]
        if lacks:
            missing.append(f"{test['name']}: no {' and no '.join(lacks)}")
    for line in missing:
        print(line)
    print(f"{len(tests)} tests read, {len(missing)} without a label or a time-out")
    return 1 if missing or not tests else 0


if __name__ == "__main__":
    sys.exit(main())
