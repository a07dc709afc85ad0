#!/usr/bin/python3
"""Writes the web page's generated parts.

    make_page.py kit KIT_DIR KIT_CPP
    make_page.py page ENGINE_JS ENGINE_WASM PAGE_DIR PAGE_HTML TITLE=NOTICE_FILE...

`kit` writes the C++ source that holds the input kit's files the page's core
reads (the table, the BDF headers, the ANK fonts) and the font version the
kit's configurations give, from the build's kit in KIT_DIR: each file as the
kit's configuration names it.

`page` puts the page together: PAGE_DIR's page.html with its style sheet
(page.css), its script (page.js), the engine emscripten made (ENGINE_JS, and
its WebAssembly, ENGINE_WASM, in base64) and the notices of what it holds (each NOTICE_FILE
under its TITLE) inlined, into one HTML file that needs nothing else.
"""

import base64
import json
import os
import sys

# The page kit's members, by the configuration key under "data" that names each file.
KIT_FILES = (("shift_jis_table", "cp932Table"), ("bdf_header_12", "bdfHeader12"),
             ("bdf_header_16", "bdfHeader16"), ("ank_font_6x12", "bdfFont6x12"),
             ("ank_font_8x16", "bdfFont8x16"), ("ank_font_8x12", "bdfFont8x12"))
VERSION_FROM = "dotkiln16.json"


def read(path, mode="rb"):
    try:
        with open(path, mode) as f:
            return f.read()
    except OSError as error:
        raise SystemExit("read %s: %s" % (path, error.strerror or error))


def write(path, text):
    try:
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
    except OSError as error:
        raise SystemExit("write %s: %s" % (path, error.strerror or error))


def cpp_literal(data):
    """The bytes as adjacent C++ string literals, one a line of the file."""
    lines, part = [], []
    for byte in data:
        if byte == 0x5C or byte == 0x22:
            part.append("\\" + chr(byte))
        elif 0x20 <= byte < 0x7F and byte != 0x3F:  # "?" left out: no trigraph can form
            part.append(chr(byte))
        else:
            part.append("\\%03o" % byte)
        if byte == 0x0A:
            lines.append('"%s"' % "".join(part))
            part = []
    if part or not lines:
        lines.append('"%s"' % "".join(part))
    return "\n".join(lines)


def kit_names(config):
    """The kit's file names by member: the last step of each path the
    configuration gives (it may name the folder the kit is installed in)."""
    return [(member, config["data"][key].replace("\\", "/").rsplit("/", 1)[-1]) for member, key in KIT_FILES]


def kit_source(kit_dir):
    config = json.loads(read(os.path.join(kit_dir, VERSION_FROM)))
    version = config["batch"]["fontVersion"]
    names = kit_names(config)
    parts = ['// Written by web/make_page.py from the build\'s input kit.',
             '#include "kit_files.hpp"', '', 'namespace dotkiln {', '', 'namespace {', '']
    for index, (_, name) in enumerate(names):
        data = read(os.path.join(kit_dir, name))
        parts.append("constexpr char file_%d[] =\n%s;" % (index, cpp_literal(data)))
        parts.append("constexpr std::size_t size_%d = %d;" % (index, len(data)))
    parts += ['', '}  // namespace', '', 'CardKit page_kit() {', '  CardKit kit;']
    for index, (member, name) in enumerate(names):
        parts.append('  kit.%s = {"%s", std::string(file_%d, size_%d)};' % (member, name, index, index))
    parts += ['  kit.font_version = "%s";' % version, '  return kit;', '}', '', '}  // namespace dotkiln', '']
    return "\n".join(parts)


def script_text(text):
    """Text that can stand inside a <script> element as it is."""
    if "</script" in text.lower():
        raise SystemExit("a script of the page holds </script>, which would end its element early")
    return text


def escaped(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def notices(pairs):
    parts = []
    for pair in pairs:
        title, _, path = pair.partition("=")
        if not path:
            raise SystemExit("a notice is given as TITLE=FILE, not %r" % pair)
        parts.append("<h3>%s</h3>\n<pre>%s</pre>" % (escaped(title), escaped(read(path, "r"))))
    return "\n".join(parts)


def page_text(engine_js, engine_wasm, page_dir, notice_pairs):
    page = read(os.path.join(page_dir, "page.html"), "r")
    parts = {
        "@STYLE@": read(os.path.join(page_dir, "page.css"), "r"),
        "@ENGINE@": script_text(read(engine_js, "r")),
        "@ENGINE_WASM@": base64.b64encode(read(engine_wasm)).decode("ascii"),
        "@SCRIPT@": script_text(read(os.path.join(page_dir, "page.js"), "r")),
        "@NOTICES@": notices(notice_pairs),
    }
    for mark, text in parts.items():
        if page.count(mark) != 1:
            raise SystemExit("%s/page.html must hold %s once" % (page_dir, mark))
        page = page.replace(mark, text)
    return page


def main(argv):
    if len(argv) == 4 and argv[1] == "kit":
        write(argv[3], kit_source(argv[2]))
    elif len(argv) >= 6 and argv[1] == "page":
        write(argv[5], page_text(argv[2], argv[3], argv[4], argv[6:]))
    else:
        raise SystemExit(__doc__)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
