#!/usr/bin/env python3
"""Checks the package lists of scripts/packages/ against what the build uses.

  check_package_lists.py --lists DIR --found FILE --tools FILE

--found: "LIST<tab>ENTRY<tab>PATH" lines, each a file or folder the
configuration found, under the list that must install it
(cmake/found_files.cmake). The package that installed it (dpkg) must be one
of the packages the lists up to LIST bring in, their dependencies included,
or one every Debian system has (essential or of priority "required").

--tools: "PACKAGE<tab>WHAT<tab>PATH" lines, each a program or file the tests
use (tests/packages/CMakeLists.txt). PACKAGE must stand in a list that
scripts/test installs, and what was found must come from PACKAGE (or a
package it depends on).

Each list's packages stand in that list alone. Prints what it checked, one
line per entry, and every fault; exits with 1 when there is one, and with
77 (skipped) where there is no dpkg to ask.
"""
import argparse
import os
import re
import shutil
import subprocess
import sys

# The exit status that tells ctest the check could not be made here.
SKIPPED = 77

# The lists in the order they build on one another: scripts/run-example
# installs the first, scripts/test the first two, scripts/bench all three.
LISTS = ["build-and-run", "testing", "benchmarks"]
SCRIPT_TEST_LISTS = LISTS[:2]


def read_list(folder, name):
    path = os.path.join(folder, name + ".txt")
    with open(path, encoding="utf-8") as f:
        return [line.split()[0] for line in f if line.strip() and not line.lstrip().startswith("#")]


class Installed:
    """The installed packages, their dependencies and what they provide."""

    def __init__(self):
        fields = "\t".join(["${db:Status-Abbrev}", "${Package}", "${Essential}", "${Priority}", "${Depends}",
                            "${Pre-Depends}", "${Provides}"]) + "\n"
        listing = subprocess.run(["dpkg-query", "-W", "-f", fields], capture_output=True, text=True, check=True)
        self.depends = {}
        self.base = set()
        self.providers = {}
        for line in listing.stdout.splitlines():
            status, name, essential, priority, depends, pre_depends, provides = line.split("\t")
            if not status.startswith("ii"):
                continue
            self.depends[name] = [alternatives(group) for group in split_groups(depends + "," + pre_depends)]
            if essential == "yes" or priority == "required":
                self.base.add(name)
            for virtual in split_groups(provides):
                self.providers.setdefault(package_name(virtual), set()).add(name)

    def real(self, name):
        """The installed packages a dependency on `name` can stand for."""
        found = set(self.providers.get(name, ()))
        if name in self.depends:
            found.add(name)
        return found

    def closure(self, names):
        """The installed packages of `names` and all they depend on."""
        seen = set()
        todo = [p for name in names for p in self.real(name)]
        while todo:
            name = todo.pop()
            if name in seen:
                continue
            seen.add(name)
            for group in self.depends.get(name, ()):
                for alternative in group:
                    todo.extend(p for p in self.real(alternative) if p not in seen)
        return seen


def split_groups(field):
    return [part.strip() for part in field.split(",") if part.strip()]


def package_name(text):
    """The package of "libfoo:any (>= 1.2)"."""
    return re.split(r"[\s:(]", text.strip(), maxsplit=1)[0]


def alternatives(group):
    return [package_name(part) for part in group.split("|") if part.strip()]


def owners(path):
    """The packages that installed `path` (empty when none did)."""
    result = subprocess.run(["dpkg-query", "-S", path], capture_output=True, text=True)
    found = set()
    for line in result.stdout.splitlines():
        if line.startswith("diversion by") or ": " not in line:
            continue
        names, owned = line.rsplit(": ", 1)
        if owned != path:
            continue  # a pattern match of a longer path
        found.update(package_name(name) for name in names.split(","))
    return found


def owners_of_found(path):
    """The packages that installed `path`, and what was asked of dpkg.

    Files may be known to dpkg under the other half of a merged /usr, or be
    a link (an alternative) to a packaged file. A program found outside any
    package (a Python of the user's own, say) stands for the packaged one of
    the same name in /usr/bin, which the lists must then install."""
    names = [path]
    if os.path.isfile(path) and os.access(path, os.X_OK):
        names.append(os.path.join("/usr/bin", os.path.basename(path)))
    candidates = []
    for name in names:
        other_half = name[4:] if name.startswith("/usr/") else "/usr" + name
        candidates += [name, other_half, os.path.realpath(name)]
    for candidate in candidates:
        found = owners(candidate)
        if found:
            return found, candidate
    return set(), path


def named(packages):
    """The packages for a line of the listing: a folder many share by count."""
    if not packages:
        return "no package"
    if len(packages) > 3:
        return f"a folder of {len(packages)} packages"
    return ", ".join(sorted(packages))


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--lists", required=True)
    parser.add_argument("--found", required=True)
    parser.add_argument("--tools", required=True)
    args = parser.parse_args()
    if shutil.which("dpkg-query") is None:
        print("skipped: no dpkg-query here, so no Debian package to compare the lists with")
        return SKIPPED

    faults = []
    lists = {name: read_list(args.lists, name) for name in LISTS}
    where = {}
    for name in LISTS:
        for package in lists[name]:
            if package in where:
                faults.append(f"{package} stands in both {where[package]}.txt and {name}.txt")
            where.setdefault(package, name)

    installed = Installed()
    allowed = {}
    so_far = []
    for name in LISTS:
        so_far += lists[name]
        allowed[name] = installed.closure(so_far) | installed.base
    allowed["unplaced"] = allowed[LISTS[-1]]

    print("files the configuration found, and the packages that installed them:")
    with open(args.found, encoding="utf-8") as f:
        found = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    if not found:
        faults.append(f"{args.found} names no file: the configuration noted nothing it found")
    unplaced = 0
    for list_name, entry, path in found:
        if list_name not in allowed:
            faults.append(f"{entry}: noted under an unknown list {list_name}")
            continue
        packages, asked = owners_of_found(path)
        shown = path if asked == path else f"{path} (as {asked})"
        print(f"  {list_name:13} {entry} = {shown}: {named(packages)}")
        unplaced += list_name == "unplaced"
        if not packages:
            faults.append(f"{entry}: {path} was installed by no Debian package, so no list can install it")
        elif not packages & allowed[list_name]:
            up_to = "the lists" if list_name == "unplaced" else f"the lists up to {list_name}.txt"
            faults.append(f"{entry}: {path} comes from {', '.join(sorted(packages))}, which {up_to} do not install "
                          f"(add it, or the package that brings it, to scripts/packages/{list_name}.txt)")
    if unplaced:
        print(f"  ({unplaced} found before this build folder noted its finds: checked against all the lists; "
              "a fresh build folder places them)")

    print("programs and files the tests use, and their packages:")
    with open(args.tools, encoding="utf-8") as f:
        tools = [line.rstrip("\n").split("\t") for line in f if line.strip()]
    for package, what, path in tools:
        if where.get(package) not in SCRIPT_TEST_LISTS:
            faults.append(f"{what} of {package}: {package} stands in no list scripts/test installs "
                          f"({', '.join(name + '.txt' for name in SCRIPT_TEST_LISTS)})")
        if not path:
            print(f"  {what}: not found (package {package})")
            continue
        packages, asked = owners_of_found(path)
        print(f"  {what} = {path}: {named(packages)}")
        if not packages & installed.closure([package]):
            faults.append(f"{what}: {path} comes from {', '.join(sorted(packages)) or 'no package'}, "
                          f"not from {package} as tests/packages/CMakeLists.txt says")

    for fault in faults:
        print("FAULT: " + fault)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
