#!/usr/bin/env python3
"""Writes a store file with a user's saved work, as the program keeps it: a My Templates list
of about MEGABYTES megabytes (designs with a few texts, a code and a picture of their own) and
ROWS data rows.

Usage: make_stored_work.py STORE_FILE MEGABYTES [ROWS]
"""
import base64
import json
import os
import sqlite3
import sys

SCHEMA = """
CREATE TABLE IF NOT EXISTS keyval (
    key TEXT PRIMARY KEY NOT NULL,
    kind TEXT NOT NULL CHECK (kind IN ('json', 'blob')),
    media_type TEXT NOT NULL DEFAULT '',
    value BLOB NOT NULL
);
CREATE TABLE IF NOT EXISTS settings (
    key TEXT PRIMARY KEY NOT NULL,
    value TEXT NOT NULL
);
PRAGMA user_version = 1;
"""


def design(index, picture):
    texts = [{"id": f"text-{index}-{i}", "type": "text", "x": 0.05, "y": 0.05 + i * 0.12, "w": 0.6, "h": 0.1,
              "staticText": f"Line {i} of design {index}", "style": {"fontSize": 9 + i, "fontWeight": "normal",
                                                                       "color": "#1f2937", "textAlign": "left"}}
             for i in range(6)]
    return {"id": f"custom-{1700000000000 + index}", "name": f"Shelf label {index}", "category": "custom",
            "width": 66.675, "height": 25.4, "background": {"color": "#ffffff"},
            "elements": texts + [
                {"id": f"code-{index}", "type": "barcode", "x": 0.66, "y": 0.5, "w": 0.3, "h": 0.4,
                 "field": "sku", "barcodeFormat": "code128", "style": {"fontSize": 7}},
                {"id": f"logo-{index}", "type": "image", "x": 0.66, "y": 0.05, "w": 0.3, "h": 0.4,
                 "src": picture, "style": {"opacity": 1}}]}


def main():
    path, megabytes = sys.argv[1], float(sys.argv[2])
    rows = int(sys.argv[3]) if len(sys.argv) > 3 else 5000
    # A picture of about 24 KB per design, as small logos are: its bytes differ per design.
    designs, size, index = [], 0, 0
    while size < megabytes * 1e6:
        picture = "data:image/png;base64," + base64.b64encode(os.urandom(18000)).decode()
        record = design(index, picture)
        size += len(json.dumps(record))
        designs.append(record)
        index += 1
    products = [{"id": f"row-{i}", "name": f"Organic whole milk 1 l {i}", "sku": str(4006381333931 + i),
                 "price": "1.29"} for i in range(rows)]
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    db = sqlite3.connect(path)
    db.executescript(SCHEMA)
    db.execute("PRAGMA journal_mode = WAL")
    for key, value in (("quillory_my_templates", designs), ("quillory_products", products)):
        db.execute("INSERT OR REPLACE INTO keyval (key, kind, media_type, value) VALUES (?, 'json', "
                   "'application/json', ?)", (key, json.dumps(value, separators=(",", ":")).encode()))
    db.commit()
    db.close()
    print(f"{len(designs)} designs ({size / 1e6:.1f} MB), {rows} rows")


if __name__ == "__main__":
    main()
