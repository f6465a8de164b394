#!/usr/bin/env python3
"""Runs clang-tidy on each source given, against a build's compilation database, and keeps
a note of each source it passed: a source whose translation unit, flags, clang-tidy and
.clang-tidy are all as they were when it last passed is not checked again. A finding is never
kept; every run checks again what failed before.

The note's key is everything clang-tidy reads: the clang-tidy version, .clang-tidy, the
compile flags, and the translation unit as the compiler preprocesses it (every header it
includes, the system's among them), with the tree's own path taken out so that another
clone of the same tree finds the same notes.

Usage: run_tidy.py BUILD_DIR JOBS SOURCE...   (paths relative to the tree's root)
The notes are kept in $XOLRC_TIDY_CACHE, else ${XDG_CACHE_HOME:-~/.cache}/xolrc-tidy.
"""

import concurrent.futures
import hashlib
import json
import os
import re
import shlex
import subprocess
import sys

NOISE = re.compile(
    r"^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$|^Suppressed [0-9]+ warnings"
    r"|^Use -header-filter|^Error while processing"
)


def cache_folder():
    explicit = os.environ.get("XOLRC_TIDY_CACHE")
    if explicit:
        return explicit
    base = os.environ.get("XDG_CACHE_HOME") or os.path.join(os.path.expanduser("~"), ".cache")
    return os.path.join(base, "xolrc-tidy")


def arguments_of(entry):
    if "arguments" in entry:
        return list(entry["arguments"])
    return shlex.split(entry["command"])


def preprocessing_command(arguments):
    """The compile command made to write the preprocessed unit, without line markers and with
    its comments (a NOLINT is one)."""
    command = []
    skip = False
    for argument in arguments:
        if skip:
            skip = False
            continue
        if argument in ("-o", "-MF", "-MT", "-MQ"):
            skip = True
            continue
        if argument in ("-c", "-MD", "-MMD"):
            continue
        command.append(argument)
    return command + ["-E", "-P", "-C", "-o", "-"]


def key_of(root, entry, fixed):
    arguments = arguments_of(entry)
    unit = subprocess.run(
        preprocessing_command(arguments), cwd=entry["directory"], capture_output=True, check=False
    )
    if unit.returncode != 0:
        return None  # not preprocessed: clang-tidy will say why
    digest = hashlib.sha256(fixed)
    own_path = root.encode()
    digest.update(" ".join(arguments).replace(root, ".").encode())
    digest.update(b"\0")
    digest.update(unit.stdout.replace(own_path, b"."))
    return digest.hexdigest()


def main():
    build_dir, jobs, sources = sys.argv[1], int(sys.argv[2]), sys.argv[3:]
    root = os.getcwd()
    entries = {}
    for entry in json.load(open(os.path.join(build_dir, "compile_commands.json"))):
        path = os.path.relpath(os.path.join(entry["directory"], entry["file"]), root)
        entries[path] = entry
    version = subprocess.run(["clang-tidy", "--version"], capture_output=True, check=True).stdout
    with open(".clang-tidy", "rb") as config:
        fixed = version + b"\0" + config.read() + b"\0"
    notes = cache_folder()
    os.makedirs(notes, exist_ok=True)

    def check(source):
        key = key_of(root, entries[source], fixed)
        note = os.path.join(notes, key) if key else None
        if note and os.path.exists(note):
            return source, True, "", True
        run = subprocess.run(
            ["clang-tidy", "-p", build_dir, "--quiet", source],
            capture_output=True,
            text=True,
            check=False,
        )
        passed = run.returncode == 0
        if passed and note:
            with open(note, "w"):
                pass
        return source, passed, run.stdout + run.stderr, False

    failed = []
    kept = 0
    with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
        for source, passed, output, from_note in pool.map(check, sources):
            kept += from_note
            if not passed:
                failed.append(source)
                lines = [line for line in output.splitlines() if not NOISE.search(line)]
                print("\n".join(lines))
    if failed:
        print("tidy: findings above (.clang-tidy says which checks run)", file=sys.stderr)
        return 1
    print(f"{len(sources)} sources pass clang-tidy ({kept} unchanged since they last passed)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
