#!/usr/bin/python3
"""Takes editor.png, the screenshot the AppStream metadata names (the maker's site serves it):
the window at 1440 x 900 with the "Standard" price tag, sample rows and the print settings.

    /usr/bin/python3 packaging/screenshots/make_screenshots.py [build/tagsmith]

It drives the real window under Xvfb with guidrive (shared/tools/guidrive beside the checkout,
or $GUIDRIVE_DIR), in a fresh home.
"""

import os
import sys

here = os.path.dirname(os.path.abspath(__file__))
root = os.path.dirname(os.path.dirname(here))
for folder in (os.environ.get("GUIDRIVE_DIR", ""), os.path.join(os.path.dirname(root), "shared", "tools", "guidrive")):
    if folder and os.path.isdir(folder):
        sys.path.insert(0, folder)
        break
import guidrive  # noqa: E402

program = sys.argv[1] if len(sys.argv) > 1 else os.path.join(root, "build", "tagsmith")
s = guidrive.start([program], size=(1440, 900), window="Tagsmith for Mac")
try:
    s.click(s.find(role="check box", name="Templates"), method="mouse")
    s.click(s.find(role="push button", name="Standard"))
    s.click(s.find(role="check box", name="Data Source"), method="mouse")
    s.click(s.find(role="push button", name="Open Data Manager"))
    s.click(s.find(role="push button", name="Sample"))
    s.click(s.find(role="push button", name="Close"))
    s.click(s.find(role="check box", name="Print Settings"), method="mouse")
    s.find(role="label", name="5 x 1 = 5 labels")
    s.screenshot(os.path.join(here, "editor.png"))
finally:
    s.stop()
