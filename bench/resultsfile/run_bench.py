#!/usr/bin/env python3
"""Runs the results-file benchmark in one go and prints the ratios.

  python3 run_bench.py BUILD/bin/resultsfile_bench

1. resultsfile_bench: LCMS_WRITERESULTS through the loaded plug-in (20,000
   results x 5 MW x 5 ions, 25,000 LC peaks), the floor (same bytes made
   with snprintf into one buffer, one write), and 4 times the results.
2. Python's configparser doing the same job: formatting the same values in
   the same number forms, setting the same sections and keys and writing
   the file. Its file must equal the plug-in's byte for byte.

Targets: plug-in <= 2 x floor; plug-in >= 5 x faster than configparser;
4 x the results <= 5 x the time. Exit status 1 when one is missed.
"""
import configparser
import os
import subprocess
import sys
import tempfile
import time

REPEATS = 3


def run_native(executable, path):
    out = subprocess.run([executable, path], check=True, capture_output=True, text=True).stdout
    figures = {}
    for line in out.splitlines():
        name, _, value = line.partition(" ")
        figures[name] = value
    return figures


def items_of(path):
    """The (section, key, value) of every key, in file order."""
    items = []
    section = None
    with open(path, encoding="utf-8", newline="") as f:
        for line in f.read().split("\r\n"):
            if line.startswith("["):
                section = line[1:-1]
            elif "=" in line:
                key, _, value = line.partition("=")
                items.append((section, key, value))
    return items


# The number form of each key: its value is made from numbers as the
# plug-in makes it, so that Python formats as much as the plug-in does.
TIME_KEYS = {"MSTime", "LCTime"}
AREA_KEYS = {"MSArea", "LCArea"}


def recipe(key, value):
    """(format, arguments) that give back `value` from numbers."""
    if value == "" or key in ("Version", "ReportFormat"):
        return "%s", (value,)
    if key in TIME_KEYS:
        return "%.15f", (float(value),)
    if key in AREA_KEYS:
        return "%.0f", (float(value),)
    if key.startswith("MW"):
        weight, _, charges = value.partition(",")
        low, _, high = charges.partition(":")
        return "%.15f,%d:%d", (float(weight), int(low), int(high))
    if key.startswith("Ion"):
        return "%.2f", (float(value),)
    return "%d", (int(value),)


def configparser_seconds(items, path):
    recipes = [(section, key) + recipe(key, value) for section, key, value in items]
    best = None
    for _ in range(REPEATS):
        start = time.perf_counter()
        parser = configparser.ConfigParser(interpolation=None)
        parser.optionxform = str
        for section, key, form, args in recipes:
            if not parser.has_section(section):
                parser.add_section(section)
            parser.set(section, key, form % args)
        with open(path, "w", encoding="utf-8", newline="\r\n") as f:
            parser.write(f, space_around_delimiters=False)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    return best


def same_items(a, b):
    return items_of(a) == items_of(b)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    with tempfile.TemporaryDirectory(prefix="quillet-resultsfile-bench-") as folder:
        path = os.path.join(folder, "results.ini")
        fig = run_native(sys.argv[1], path)
        items = items_of(path)
        python_file = os.path.join(folder, "python.ini")
        py = configparser_seconds(items, python_file)
        python_same = same_items(path, python_file)

    plugin = float(fig["plugin_seconds"])
    floor = float(fig["floor_seconds"])
    four = float(fig["plugin_4x_seconds"])
    same = fig.get("same_bytes_as_floor") == "1"
    to_floor = plugin / floor
    vs_python = py / plugin
    growth = four / plugin
    checks = [
        (f"plug-in / floor             = {to_floor:5.2f}  (limit <= 2)", to_floor <= 2.0),
        (f"configparser / plug-in      = {vs_python:5.2f}  (limit >= 5)", vs_python >= 5.0),
        (f"4x results: time grows by   = {growth:5.2f}  (limit <= 5)", growth <= 5.0),
        ("plug-in file == floor file, byte for byte", same),
        ("configparser wrote the same sections, keys and values", python_same),
    ]
    print(f"{fig['results']} results x 5 MW x 5 ions, {fig['lc_peaks']} LC peaks: "
          f"{len(items)} keys, {int(fig['file_bytes'])} bytes")
    print(f"LCMS_WRITERESULTS        {plugin * 1000:9.1f} ms")
    print(f"floor (snprintf, 1 write){floor * 1000:9.1f} ms")
    print(f"configparser             {py * 1000:9.1f} ms")
    print(f"LCMS_WRITERESULTS, 4x    {four * 1000:9.1f} ms")
    for text, ok in checks:
        print(f"{text}  {'OK' if ok else 'MISSED'}")
    sys.exit(0 if all(ok for _, ok in checks) else 1)


if __name__ == "__main__":
    main()
