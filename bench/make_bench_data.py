#!/usr/bin/env python3
"""Writes the benchmark inputs: a CSV of N product rows and the three designs.

Usage: make_bench_data.py OUT_DIR [ROWS]
The designs are written with the picture of job (c) embedded as a data address, so the
run needs no files beside them and no network.
"""
import base64
import json
import os
import struct
import sys
import zlib

FOODS = ["Organic Apples", "Sourdough Loaf", "Free-range Eggs (12)", "Whole Milk 1 L", "Cheddar 200 g",
         "Espresso Beans 500 g", "Olive Oil 750 ml", "Basmati Rice 1 kg", "Dark Chocolate 85%", "Green Tea 20 bags"]


def write_rows(path, count):
    with open(path, "w", encoding="utf-8", newline="") as out:
        out.write("name,sku,price\n")
        for i in range(count):
            out.write(f"\"{FOODS[i % len(FOODS)]} #{i + 1}\",{400000000000 + i * 7},{1 + (i * 37) % 2000 / 100:.2f}\n")


def png_bytes(width, height):
    """A small opaque RGB logo: a diagonal colour ramp with a dark frame."""
    rows = []
    for y in range(height):
        row = bytearray([0])
        for x in range(width):
            edge = x < 4 or y < 4 or x >= width - 4 or y >= height - 4
            row += bytes((40, 40, 60) if edge else ((x * 255) // width, (y * 255) // height, 160))
        rows.append(bytes(row))
    chunk = lambda kind, data: (struct.pack(">I", len(data)) + kind + data
                                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(b"".join(rows), 9)) + chunk(b"IEND", b""))


def text(element_id, field, x, y, w, h, size, weight="normal"):
    return {"id": element_id, "type": "text", "x": x, "y": y, "w": w, "h": h, "field": field,
            "staticText": field, "style": {"fontSize": size, "fontWeight": weight, "fontFamily": "Arial"}}


def design(design_id, elements):
    return {"id": design_id, "name": design_id, "category": "custom", "width": 66.675, "height": 25.4,
            "elements": elements, "background": {"color": "#ffffff"}}


def main():
    out_dir = sys.argv[1]
    rows = int(sys.argv[2]) if len(sys.argv) > 2 else 5000
    os.makedirs(out_dir, exist_ok=True)
    write_rows(os.path.join(out_dir, "rows.csv"), rows)
    logo = "data:image/png;base64," + base64.b64encode(png_bytes(240, 120)).decode()
    designs = {
        "a-text": design("bench-a-text", [text("name", "name", 0.05, 0.08, 0.9, 0.4, 11, "bold"),
                                          text("price", "price", 0.05, 0.55, 0.9, 0.35, 10)]),
        "b-code128": design("bench-b-code128", [
            text("name", "name", 0.04, 0.05, 0.92, 0.3, 10, "bold"),
            text("price", "price", 0.66, 0.45, 0.3, 0.45, 12, "bold"),
            {"id": "sku", "type": "barcode", "x": 0.04, "y": 0.4, "w": 0.58, "h": 0.55, "field": "sku",
             "barcodeFormat": "code128", "style": {"fontSize": 7}}]),
        "c-qr-picture": design("bench-c-qr-picture", [
            text("name", "name", 0.3, 0.08, 0.66, 0.4, 10, "bold"),
            {"id": "qr", "type": "qrcode", "x": 0.04, "y": 0.08, "w": 0.22, "h": 0.84, "field": "sku",
             "barcodeFormat": "qrcode", "style": {}},
            {"id": "logo", "type": "image", "x": 0.62, "y": 0.52, "w": 0.34, "h": 0.42, "src": logo,
             "style": {"objectFit": "contain"}}]),
    }
    for name, record in designs.items():
        with open(os.path.join(out_dir, name + ".json"), "w", encoding="utf-8") as out:
            json.dump(record, out, indent=1)


if __name__ == "__main__":
    main()
