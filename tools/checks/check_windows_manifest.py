#!/usr/bin/python3
"""Checks the application manifest linked into dotkiln.exe.

    /usr/bin/python3 tools/checks/check_windows_manifest.py DOTKILN_EXE

The program must carry one manifest resource (type 24, id 1) that Windows
would take: well-formed XML that runs the program as the user who starts it,
declares long paths and Windows 10 and 11 among the supported versions, and
leaves the code page alone (the program uses the wide API).
"""

import sys
import xml.etree.ElementTree as ElementTree

import pefile

RT_MANIFEST = 24
ASM_V1 = "{urn:schemas-microsoft-com:asm.v1}"
ASM_V3 = "{urn:schemas-microsoft-com:asm.v3}"
COMPATIBILITY = "{urn:schemas-microsoft-com:compatibility.v1}"
SETTINGS_2016 = "{http://schemas.microsoft.com/SMI/2016/WindowsSettings}"
SETTINGS_2019 = "{http://schemas.microsoft.com/SMI/2019/WindowsSettings}"
WINDOWS_10 = "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"


def manifests(path):
    """(resource id, bytes) of every RT_MANIFEST resource."""
    pe = pefile.PE(path, fast_load=True)
    pe.parse_data_directories(directories=[pefile.DIRECTORY_ENTRY["IMAGE_DIRECTORY_ENTRY_RESOURCE"]])
    resources = getattr(pe, "DIRECTORY_ENTRY_RESOURCE", None)
    found = []
    for kind in resources.entries if resources else []:
        if kind.id != RT_MANIFEST:
            continue
        for name in kind.directory.entries:
            for language in name.directory.entries:
                data = language.data.struct
                found.append((name.id, pe.get_data(data.OffsetToData, data.Size)))
    return found


def problems_of(text):
    problems = []
    try:
        root = ElementTree.fromstring(text)
    except ElementTree.ParseError as error:
        return ["the manifest is not well-formed XML: %s" % error]
    if root.tag != ASM_V1 + "assembly":
        problems.append("the root element is %s, not assembly" % root.tag)
    levels = [e.get("level") for e in root.iter(ASM_V3 + "requestedExecutionLevel")]
    if levels != ["asInvoker"]:
        problems.append("requestedExecutionLevel is %r, not asInvoker" % levels)
    long_paths = [e.text.strip().lower() for e in root.iter(SETTINGS_2016 + "longPathAware")]
    if long_paths != ["true"]:
        problems.append("longPathAware is %r, not true" % long_paths)
    supported = {e.get("Id") for e in root.iter(COMPATIBILITY + "supportedOS")}
    if WINDOWS_10 not in supported:
        problems.append("Windows 10 and 11 (%s) are not among the supported versions" % WINDOWS_10)
    if any(True for _ in root.iter(SETTINGS_2019 + "activeCodePage")):
        problems.append("activeCodePage is set: the program uses the wide API and wants none")
    return problems


def main(argv):
    if len(argv) != 2:
        raise SystemExit(__doc__)
    found = manifests(argv[1])
    if [resource_id for resource_id, _ in found] != [1]:
        raise SystemExit("%s: %d manifest resources, ids %r; a program needs one, with id 1"
                         % (argv[1], len(found), [resource_id for resource_id, _ in found]))
    problems = problems_of(found[0][1])
    for problem in problems:
        print("%s: %s" % (argv[1], problem), file=sys.stderr)
    if problems:
        raise SystemExit(1)
    print("%s: manifest with asInvoker, longPathAware, Windows 10 and 11 supported" % argv[1])


if __name__ == "__main__":
    main(sys.argv)
