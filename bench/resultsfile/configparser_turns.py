#!/usr/bin/env python3
"""Python's configparser writing the same results file, one turn at a time.

  python3 configparser_turns.py PLUGIN_FILE

Reads the file the plug-in wrote and makes, for every key, the recipe that
gives its value back from numbers in the same number forms, so that Python
formats as much as the plug-in does. Then for each line "PATH" on standard
input it does the whole job once (format every value, set every section and
key, write the file to PATH) and answers with the seconds it took. Before
its first answer it checks that its file holds the same sections, keys and
values as the plug-in's, and answers "differs" if not.
"""
import configparser
import sys
import time

TIME_KEYS = {"MSTime", "LCTime"}
AREA_KEYS = {"MSArea", "LCArea"}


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


def turn(recipes, path):
    start = time.perf_counter()
    parser = configparser.ConfigParser(interpolation=None)
    parser.optionxform = str
    for section, key, form, args in recipes:
        if not parser.has_section(section):
            parser.add_section(section)
        parser.set(section, key, form % args)
    with open(path, "w", encoding="utf-8", newline="\r\n") as f:
        parser.write(f, space_around_delimiters=False)
    return time.perf_counter() - start


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    expected = items_of(sys.argv[1])
    recipes = [(section, key) + recipe(key, value) for section, key, value in expected]
    checked = False
    for line in sys.stdin:
        path = line.strip()
        seconds = turn(recipes, path)
        if not checked:
            checked = True
            if items_of(path) != expected:
                print("differs", flush=True)
                continue
        print(f"{seconds:.6f}", flush=True)


if __name__ == "__main__":
    main()
