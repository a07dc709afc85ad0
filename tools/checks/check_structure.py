#!/usr/bin/python3
"""Checks the shape of the source tree that the build alone does not hold.

    /usr/bin/python3 tools/checks/check_structure.py SRC_DIR LIBRARY...

- Layers: a file under SRC_DIR includes only headers of its own folder or of
  the folders below it: platform at the bottom; mapping and output beside
  each other on it (the writers know no font type); glyphs above both; the
  glyph pipeline (pipeline) above glyphs and the font builder; the route
  through the programs (programs) above the pipeline; cmd on top. The font
  builder (fontbuilder) stands apart: it includes nothing of dotkiln's but
  the glyph pattern. Neither the builder, the pipeline nor the web page's
  adapter (web/ beside SRC_DIR) may include the route through the programs.
  A folder of SRC_DIR the table below does not know is a problem too. A
  header-only include that climbs would build and link, so the link graph
  alone does not catch it.
- State: no LIBRARY defines a variable in writable memory (.data or .bss):
  the run passes its state down instead.
- Machine devices: no test or fuzz source (tests/ and fuzz/ beside SRC_DIR)
  names a path under /dev/ but the test support, which makes device nodes in
  a test's own folder: the tests run as root, and a fault that renamed over
  the machine's null device would replace it.
"""

import os
import re
import subprocess
import sys

# Each folder and the folders it may include from.
BELOW_PIPELINE = {"platform", "mapping", "output", "glyphs", "fontbuilder"}
LAYERS = {
    "platform": {"platform"},
    "mapping": {"platform", "mapping"},
    "output": {"platform", "output"},
    "glyphs": {"platform", "mapping", "output", "glyphs"},
    "fontbuilder": {"fontbuilder"},
    "pipeline": BELOW_PIPELINE | {"pipeline"},
    "programs": BELOW_PIPELINE | {"pipeline", "programs"},
    "cmd": BELOW_PIPELINE | {"pipeline", "programs", "cmd"},
}
# Single headers a folder may include beyond its layers: the builder's glyphs.
HEADERS = {"fontbuilder": {"output/glyph_pattern.hpp"}}
# The page's adapter, in the web page's own project beside SRC_DIR.
WEB = BELOW_PIPELINE | {"pipeline"}
PROGRAM_ROUTE = "programs"
INCLUDE = re.compile(r'^\s*#\s*include\s+"(([^"/]+)/[^"]*)"')


def include_problems(folder_path, folder, allowed, headers):
    problems = []
    for root, _, names in os.walk(folder_path):
        for name in sorted(names):
            path = os.path.join(root, name)
            with open(path, encoding="utf-8") as source:
                for number, line in enumerate(source, 1):
                    match = INCLUDE.match(line)
                    if not match or match.group(2) in allowed or match.group(1) in headers:
                        continue
                    if match.group(2) == PROGRAM_ROUTE:
                        problems.append("%s:%d: %s includes %s, of the route through the programs, which only "
                                        "cmd/ calls" % (path, number, folder, match.group(1)))
                    else:
                        problems.append("%s:%d: %s includes %s, a layer above it or beside it"
                                        % (path, number, folder, match.group(1)))
    return problems


def layer_problems(source_dir):
    problems = []
    for entry in sorted(os.listdir(source_dir)):
        folder = os.path.join(source_dir, entry)
        # A folder git left empty holds nothing to check.
        holds_files = os.path.isdir(folder) and any(names for _, _, names in os.walk(folder))
        if holds_files and entry not in LAYERS:
            problems.append("%s: a folder that tools/checks/check_structure.py does not know; give it its layer there"
                            % folder)
    for folder, allowed in LAYERS.items():
        problems += include_problems(os.path.join(source_dir, folder), folder, allowed, HEADERS.get(folder, set()))
    web = os.path.join(os.path.dirname(os.path.abspath(source_dir)), "web")
    if os.path.isdir(web):
        problems += include_problems(web, "web", WEB, set())
    return problems


# The one place tests may name /dev/ paths: the helpers that make device nodes.
DEVICE_HELPERS = os.path.join("tests", "support")
DEVICE_PATH = re.compile(r"/dev/")


def device_path_problems(source_dir):
    root = os.path.dirname(os.path.abspath(source_dir))
    problems = []
    for folder in ("tests", "fuzz"):
        for walk_root, _, names in os.walk(os.path.join(root, folder)):
            relative = os.path.relpath(walk_root, root)
            if relative == DEVICE_HELPERS or relative.startswith(DEVICE_HELPERS + os.sep):
                continue
            for name in sorted(names):
                if not name.endswith((".cpp", ".hpp", ".h", ".py", ".sh")):
                    continue
                path = os.path.join(walk_root, name)
                with open(path, encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        if DEVICE_PATH.search(line):
                            problems.append("%s:%d: names a /dev/ path; make a device node of the test's own "
                                            "with the test support's helpers" % (path, number))
    return problems


def writable_variables(library):
    table = subprocess.run(["objdump", "-t", "-C", library], check=True, stdout=subprocess.PIPE, text=True).stdout
    found = []
    for line in table.splitlines():
        fields = line.split()
        # Object symbols in .data or .bss; .data.rel.ro is read-only after loading.
        section = next((field for field in fields if field.startswith(".")), "")
        if " O " not in line or not re.match(r"\.(data|bss)(\.|$)", section) or section.startswith(".data.rel.ro"):
            continue
        name = line.split(None, 5)[-1].removeprefix(".hidden ").strip()
        # The exception-handling personality pointer of every object, and the
        # bookkeeping AddressSanitizer adds beside each global.
        if "DW.ref." in line or re.match(r"_*(odr_)?asan", name):
            continue
        found.append("%s: writable variable %s" % (os.path.basename(library), name))
    return found


def main(argv):
    if len(argv) < 2:
        raise SystemExit(__doc__)
    problems = layer_problems(argv[1]) + device_path_problems(argv[1])
    for library in argv[2:]:
        problems += writable_variables(library)
    for problem in problems:
        print(problem)
    print("layers, state and device paths: %s" % ("%d problems" % len(problems) if problems else "as they should be"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
