#!/usr/bin/env python3
"""The 5000-label job as a Python programmer would write it with ReportLab: Avery 5160 on
Letter (3 x 10), each label a bold name, a bold price and a Code 128 of the SKU with its
digits under it. Run with the system Python (Debian's python3-reportlab).

Usage: reportlab_labels.py ROWS.csv OUT.pdf
"""
import csv
import sys

from reportlab.graphics.barcode import code128
from reportlab.lib.pagesizes import letter
from reportlab.lib.units import inch, mm
from reportlab.pdfgen import canvas

LABEL_W, LABEL_H = 2.625 * inch, 1 * inch
LEFT, TOP, PITCH_X = 0.1875 * inch, 0.5 * inch, 2.75 * inch
COLS, ROWS = 3, 10


def main():
    rows_path, out_path = sys.argv[1], sys.argv[2]
    pdf = canvas.Canvas(out_path, pagesize=letter)
    with open(rows_path, newline="", encoding="utf-8") as source:
        for i, row in enumerate(csv.DictReader(source)):
            slot = i % (COLS * ROWS)
            if i and slot == 0:
                pdf.showPage()
            x = LEFT + (slot % COLS) * PITCH_X
            y = letter[1] - TOP - (slot // COLS + 1) * LABEL_H
            pdf.setFont("Helvetica-Bold", 10)
            pdf.drawString(x + 0.04 * LABEL_W, y + LABEL_H - 0.05 * LABEL_H - 10, row["name"])
            pdf.setFont("Helvetica-Bold", 12)
            pdf.drawRightString(x + 0.96 * LABEL_W, y + 0.3 * LABEL_H, row["price"])
            symbol = code128.Code128(row["sku"], barHeight=10 * mm, barWidth=0.33 * mm, humanReadable=True,
                                     quiet=False, fontSize=7)
            symbol.drawOn(pdf, x + 0.04 * LABEL_W, y + 0.08 * LABEL_H)
    pdf.save()


if __name__ == "__main__":
    main()
