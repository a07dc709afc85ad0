#!/usr/bin/python3
"""Packs dotkiln.exe, the input kit, the Windows README, LICENSE and the web
page (when given) into a zip.

    /usr/bin/python3 tools/ship/make_windows_zip.py [--page PAGE] ZIP DOTKILN_EXE README LICENSE KIT_FILE...
"""

import sys

from dotkiln_ship.windows_zip import main

if __name__ == "__main__":
    main(sys.argv)
