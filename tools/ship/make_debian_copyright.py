#!/usr/bin/python3
"""Writes the Debian package's copyright file (Debian's machine-readable
format) from LICENSE and the copyright files of the Debian packages the
package holds files from.

    /usr/bin/python3 tools/ship/make_debian_copyright.py OUTPUT LICENSE
"""

import os
import sys

from dotkiln_ship.notices import debian_copyright

if __name__ == "__main__":
    if len(sys.argv) != 3:
        raise SystemExit(__doc__)
    output, license_path = sys.argv[1], sys.argv[2]
    text = debian_copyright(license_path)
    # Written beside its place and put there when complete.
    with open(output + ".partial", "w", encoding="utf-8") as f:
        f.write(text)
    os.replace(output + ".partial", output)
