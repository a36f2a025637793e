#!/usr/bin/env python3
"""Checks the files that install Tagsmith as a desktop program, with the desktop's own tools
where they are installed (exit 77, a skip, where one is missing):

    check_packaging.py desktop-entry FILE.desktop
    check_packaging.py metainfo FILE.metainfo.xml VERSION
    check_packaging.py mime FILE.xml
    check_packaging.py manpage TAGSMITH tagsmith.1
    check_packaging.py icons ICON_DIR tagsmith.icns
    check_packaging.py info-plist Info.plist.in APP_ID VERSION
    check_packaging.py changelog changelog VERSION
"""

import os
import plistlib
import re
import shutil
import struct
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET

SKIP = 77


def need(tool):
    path = shutil.which(tool)
    if not path:
        print(f"{tool} is not installed: skipped")
        sys.exit(SKIP)
    return path


def fail(message):
    print(message)
    sys.exit(1)


def run(args, **kwargs):
    return subprocess.run(args, capture_output=True, text=True, **kwargs)


def desktop_entry(path):
    result = run([need("desktop-file-validate"), path])
    print(result.stdout + result.stderr)
    # Hints are advice; Office and Graphics are both main categories on purpose.
    problems = [line for line in (result.stdout + result.stderr).splitlines()
                if ": error:" in line or ": warning:" in line]
    if result.returncode != 0 or problems:
        fail("the desktop entry does not validate")
    text = open(path, encoding="utf-8").read()
    for line in ("Name=Tagsmith", "GenericName=Label Designer", "Categories=Office;Graphics;",
                 "MimeType=application/x-tagsmith-design;", "Exec=tagsmith %F"):
        if line not in text.splitlines():
            fail(f"the desktop entry lacks {line}")


def metainfo(path, version):
    result = run([need("appstreamcli"), "validate", "--no-net", "--pedantic", path])
    print(result.stdout + result.stderr)
    if result.returncode != 0:
        fail("the AppStream metadata does not validate")
    root = ET.parse(path).getroot()
    releases = [r.get("version") for r in root.iter("release")]
    if releases[:1] != [version]:
        fail(f"the newest release is {releases[:1]}, not {version}")
    if not list(root.iter("screenshot")):
        fail("no screenshot")


def mime(path):
    tool = need("update-mime-database")
    with tempfile.TemporaryDirectory() as data:
        os.makedirs(os.path.join(data, "mime", "packages"))
        shutil.copy(path, os.path.join(data, "mime", "packages"))
        # The folder in the search path, or the tool says it is not (on standard error).
        env = dict(os.environ, XDG_DATA_DIRS=data, XDG_DATA_HOME=data)
        result = run([tool, os.path.join(data, "mime")], env=env)
        print(result.stdout + result.stderr)
        if result.returncode != 0 or result.stderr.strip():
            fail("update-mime-database refused the file type")
        globs = open(os.path.join(data, "mime", "globs2"), encoding="utf-8").read()
        if not re.search(r"^\d+:application/x-tagsmith-design:\*\.tagsmith$", globs, re.M):
            fail("*.tagsmith does not map to application/x-tagsmith-design:\n" + globs)
        parents = open(os.path.join(data, "mime", "subclasses"), encoding="utf-8").read()
        if "application/x-tagsmith-design application/json" not in parents:
            fail("a design file is not known as JSON")


def help_text(tagsmith, *args):
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    result = run([tagsmith, *args, "--help"], env=env)
    if result.returncode != 0:
        fail(f"tagsmith {' '.join(args)} --help failed: {result.stderr}")
    return result.stdout


OPTION = re.compile(r"(?<![\w-])--?[A-Za-z][\w-]*")


def manpage(tagsmith, page):
    source = open(page, encoding="utf-8").read()
    # The page as a reader sees it, near enough: minus signs as dashes, no font changes.
    plain = re.sub(r"\\f[BIRP]", "", source).replace("\\-", "-").replace("\\e", "\\")
    overview = help_text(tagsmith)
    commands = re.search(r"^Commands:\n((?:  \S.*\n)+)", overview, re.M)
    if not commands:
        fail("tagsmith --help lists no commands")
    names = [line.split()[0] for line in commands.group(1).splitlines()]
    for option in set(OPTION.findall(overview)):
        if option not in plain:
            fail(f"the manual page lacks the option {option} of tagsmith --help")
    for name in names:
        if not re.search(rf"^\.SS {re.escape(name)}$", source, re.M):
            fail(f"the manual page has no section for the command {name}")
        for option in set(OPTION.findall(help_text(tagsmith, name))):
            if option not in plain:
                fail(f"the manual page lacks {option} of tagsmith {name}")
    groff = shutil.which("groff")
    if groff:
        result = run([groff, "-man", "-ww", "-z", "-K", "utf8", page])
        if result.stderr.strip():
            fail("groff warns about the manual page:\n" + result.stderr)
    print(f"{len(names)} commands: {', '.join(names)}")


def png_size(data):
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        fail("not a PNG")
    return struct.unpack(">II", data[16:24])


# The .icns element types that hold PNG data and the size each must hold.
ICNS_SIZES = {b"icp4": 16, b"icp5": 32, b"icp6": 64, b"ic07": 128, b"ic08": 256, b"ic09": 512,
              b"ic10": 1024, b"ic11": 32, b"ic12": 64, b"ic13": 256, b"ic14": 512}


def icons(folder, icns):
    sizes = sorted(int(d.split("x")[0]) for d in os.listdir(folder))
    if sizes != [16, 22, 24, 32, 48, 64, 128, 256, 512]:
        fail(f"the icon sizes are {sizes}")
    for size in sizes:
        with open(os.path.join(folder, f"{size}x{size}", "apps", "com.tagoria.tagsmith.png"), "rb") as f:
            if png_size(f.read(32)) != (size, size):
                fail(f"the {size} px icon has another size")
    data = open(icns, "rb").read()
    if data[:4] != b"icns" or struct.unpack(">I", data[4:8])[0] != len(data):
        fail("the .icns header does not match the file")
    seen = {}
    at = 8
    while at < len(data):
        kind, length = data[at:at + 4], struct.unpack(">I", data[at + 4:at + 8])[0]
        if length < 8 or at + length > len(data):
            fail(f"the .icns element {kind} runs past the file")
        seen[kind] = png_size(data[at + 8:at + 8 + 32])
        at += length
    for kind, size in ICNS_SIZES.items():
        if seen.get(kind) != (size, size):
            fail(f"the .icns element {kind.decode()} holds {seen.get(kind)}, not {size} px")


def info_plist(template, app_id, version):
    values = {"TAGSMITH_BUNDLE_EXECUTABLE": "Tagsmith", "TAGSMITH_APP_ID": app_id,
              "PROJECT_VERSION": version, "TAGSMITH_COPYRIGHT_YEAR": "2026",
              "TAGSMITH_MAKER": "Tagoria", "TAGSMITH_MACOS_MINIMUM": "13.0"}
    text = open(template, encoding="utf-8").read()
    text = re.sub(r"@(\w+)@", lambda m: values[m.group(1)], text)
    plist = plistlib.loads(text.encode("utf-8"))
    expect = {"CFBundleIdentifier": app_id, "CFBundleShortVersionString": version,
              "CFBundleExecutable": "Tagsmith", "CFBundleIconFile": "tagsmith.icns",
              "NSHighResolutionCapable": True, "CFBundlePackageType": "APPL"}
    for key, value in expect.items():
        if plist.get(key) != value:
            fail(f"Info.plist: {key} is {plist.get(key)!r}, not {value!r}")
    declared = plist["UTExportedTypeDeclarations"][0]
    if declared["UTTypeTagSpecification"]["public.filename-extension"] != ["tagsmith"]:
        fail("Info.plist does not declare the .tagsmith extension")
    document = plist["CFBundleDocumentTypes"][0]
    if document["LSItemContentTypes"] != [declared["UTTypeIdentifier"]]:
        fail("the document type is not the declared file type")


def changelog(path, version):
    first = open(path, encoding="utf-8").readline()
    found = re.match(r"tagsmith \(([^)]+)\)", first)
    if not found or found.group(1) != version:
        fail(f"packaging/linux/changelog starts with {first.strip()!r}: add an entry for {version}")


CHECKS = {"desktop-entry": desktop_entry, "metainfo": metainfo, "mime": mime, "manpage": manpage,
          "icons": icons, "info-plist": info_plist, "changelog": changelog}

if __name__ == "__main__":
    CHECKS[sys.argv[1]](*sys.argv[2:])
