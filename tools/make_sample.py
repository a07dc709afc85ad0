#!/usr/bin/python3
"""Writes dotkiln's sample inputs into a directory, from free fonts only.

    /usr/bin/python3 tools/make_sample.py DIR
"""

import sys

from dotkiln_tools.sample import main

if __name__ == "__main__":
    main(sys.argv)
