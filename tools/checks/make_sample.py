#!/usr/bin/python3
"""Writes dotkiln's sample inputs into a directory, from free fonts only.

    /usr/bin/python3 tools/checks/make_sample.py DIR
"""

import sys

from dotkiln_checks.sample import main

if __name__ == "__main__":
    main(sys.argv)
