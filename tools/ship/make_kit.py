#!/usr/bin/python3
"""Writes dotkiln's input kit (everything a run needs but the card image)
into a directory, from free sources only.

    /usr/bin/python3 tools/ship/make_kit.py DIR [--inputs-in FOLDER] [--windows]
    /usr/bin/python3 tools/ship/make_kit.py --list
"""

import sys

from dotkiln_ship.kit import main

if __name__ == "__main__":
    main(sys.argv)
