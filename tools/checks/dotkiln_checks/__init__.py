"""The checks' shared code. The package the shipped files are made with
(tools/ship/dotkiln_ship), which the checks read their expectations from, is
put on the path here, so a check needs only this package on its own path."""
import sys
from pathlib import Path

_SHIP = str(Path(__file__).resolve().parents[2] / "ship")
if _SHIP not in sys.path:
    sys.path.insert(0, _SHIP)
