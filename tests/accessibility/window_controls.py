#!/usr/bin/python3
"""The window's controls, found by their names on the accessibility bus as a screen reader
finds them: the zoom level with its value, the step bar, the data manager's grid controls
(row check boxes, row menus, edit and delete, the page check box, column menus), the
empty grid's links, the pager's current page and the "Display as" buttons.

Runs the real program under Xvfb with its own D-Bus and AT-SPI buses (the shared guidrive
tool). Exits 77 (skipped) where guidrive or its packages are missing.

    window_controls.py TAGSMITH_BINARY
"""

import csv
import os
import shutil
import sys
import tempfile

SKIPPED = 77


def find_guidrive():
    here = os.path.dirname(os.path.abspath(__file__))
    candidates = [os.environ.get("TAGSMITH_GUIDRIVE", ""),
                  os.path.join(here, "..", "..", "..", "shared", "tools", "guidrive"),
                  os.path.join(here, "..", "..", "..", "..", "shared", "tools", "guidrive"),
                  "/work/shared/tools/guidrive"]
    for folder in candidates:
        if folder and os.path.isfile(os.path.join(folder, "guidrive.py")):
            return os.path.abspath(folder)
    return None


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    binary = sys.argv[1]
    folder = find_guidrive()
    if folder is None:
        print("guidrive not found: skipped")
        return SKIPPED
    for program in ("Xvfb", "xdotool", "dbus-daemon", "/usr/libexec/at-spi-bus-launcher"):
        if not shutil.which(program):
            print("%s is missing: skipped" % program)
            return SKIPPED
    sys.path.insert(0, folder)
    try:
        import gi  # noqa: F401 (the AT-SPI bindings guidrive reads the bus with)
        import guidrive
    except ImportError as missing:
        print("guidrive needs %s: skipped" % missing)
        return SKIPPED

    failures = []

    def expect(what, **query):
        try:
            return s.find(timeout=10, **query)
        except guidrive.Timeout:
            failures.append("%s: nothing with %s" % (what, query))
            return None

    env = {"LANG": "en_US.UTF-8", "LC_ALL": "en_US.UTF-8", "TZ": "UTC"}
    # The X keyboard library hands strndup a name without its closing zero, which the
    # sanitized build's strndup takes for a read past the end.
    if "ASAN_OPTIONS" in os.environ:
        env["ASAN_OPTIONS"] = os.environ["ASAN_OPTIONS"] + ":intercept_strndup=0"
    work = tempfile.mkdtemp(prefix="tagsmith-a11y-")
    rows = os.path.join(work, "rows.csv")
    with open(rows, "w", newline="", encoding="utf-8") as out:
        table = csv.writer(out)
        table.writerow(["Name", "SKU", "Image"])
        for n in range(1, 121):
            table.writerow(["Item %d" % n, "SKU-%d" % n, "item%d.png" % n])

    s = guidrive.start([binary], env=env, size=(1366, 768), window="Tagsmith", timeout=60)
    try:
        # The canvas's zoom level says its value, not only what it is.
        expect("zoom level", role="label", name_re=r"^Zoom level: \d+%$")
        for step in ("Edit Data", "Design Label", "Print Layout", "Export PDF"):
            expect("step " + step, role="push button", name=step)

        # The sidebar's tabs open with a reader's Toggle as with a click.
        s.click(s.find(role="check box", name="Templates", timeout=10))
        expect("templates tab", role="text", name="Search designs", showing=True)

        # One element chosen on the canvas: the "Display as" buttons, each named.
        s.click(s.find(role="check box", name="Design", timeout=10))
        view = s.find(role="filler", name="Label", timeout=10)
        x, y, width, height = s.extents(view)
        s.mouse_click(x + width // 2, y + height // 2)
        expect("display as", role="label", name="Display as")
        for kind in ("text", "barcode", "QR code", "image"):
            expect("display as " + kind, role="check box", name=kind)

        # The empty data manager: its links to a first row and to the sample rows.
        s.click(s.find(role="push button", name="Edit Data", timeout=10))
        expect("empty grid's first item link", role="push button", name="Create your first item")
        expect("empty grid's sample link", role="push button", name="Load Sample Data")

        # 120 rows with pictures, opened as the file manager opens them, land in the grid.
        s.stop_app()
        s.launch([binary, rows], env=env)
        s.wait_for_window("Tagsmith", timeout=60)
        expect("row check box", role="check box", name="Select row 1")
        expect("row menu", role="push button", name="Actions for row 1")
        expect("edit row", role="push button", name="Edit row 1")
        expect("delete row", role="push button", name="Delete row 1")
        expect("page check box", role="check box", name="Select all rows on this page")
        expect("column menu", role="push button", name="Actions for column Name")
        expect("picture links", role="push button", name="Batch Link Images")
        expect("row search", role="text", name="Search rows")
        expect("go to page", role="spin button", name="Go to page")
        # The pager says which page is the current one, once.
        pages = s.find_all(role="check box", name_re=r"^Page \d+ / \d+$")
        current = [node for node in pages if "checked" in s.states(node)]
        if not pages or len(current) != 1:
            failures.append("pager: %d current pages of %d" % (len(current), len(pages)))
    finally:
        s.stop()
        shutil.rmtree(work, ignore_errors=True)
    for failure in failures:
        print("FAILED", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    # The AT-SPI bindings are Debian's (python3-pyatspi), in the system's python only.
    SYSTEM_PYTHON = "/usr/bin/python3"
    if os.path.realpath(sys.executable) != os.path.realpath(SYSTEM_PYTHON) and os.path.exists(SYSTEM_PYTHON):
        os.execv(SYSTEM_PYTHON, [SYSTEM_PYTHON, os.path.abspath(__file__)] + sys.argv[1:])
    sys.exit(main())
