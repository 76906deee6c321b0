#!/usr/bin/env python3
"""Reads a results file with Python's configparser and prints every key as
"section|key=value", one a line, in file order. Duplicate sections or keys
are errors (strict parsing), so a file that reads differently here than in
the profile reader cannot pass unnoticed."""
import configparser
import sys


def main(path):
    parser = configparser.ConfigParser(interpolation=None, strict=True, delimiters=("=",),
                                       comment_prefixes=(";",), empty_lines_in_values=False)
    parser.optionxform = str  # keys keep their spelling
    with open(path, encoding="utf-8", newline=None) as f:
        parser.read_file(f)
    out = sys.stdout
    for section in parser.sections():
        for key, value in parser.items(section, raw=True):
            out.write(f"{section}|{key}={value}\n")


if __name__ == "__main__":
    main(sys.argv[1])
