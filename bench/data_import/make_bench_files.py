#!/usr/bin/python3
"""Writes the import benchmark's inputs into the given folder: products.csv and products.xlsx,
100,000 rows of 12 columns each (the .xlsx by openpyxl, as a spreadsheet program would)."""

import csv
import os
import random
import sys

import openpyxl

ROWS = 100_000
HEADERS = ["id", "Product Name", "SKU", "Barcode", "Price", "Quantity", "Category", "Brand",
           "Description", "Color", "Size", "Weight"]
COLORS = ["Red", "Green", "Blue", "Black", "White", "Oak", "Walnut"]
CATEGORIES = ["Kitchen", "Garden", "Office", "Toys", "Tools", "Lighting"]


def rows():
    rng = random.Random(20240101)
    for i in range(ROWS):
        yield [
            i + 1,
            f"Product {i + 1} {rng.choice(['Deluxe', 'Basic', 'Pro', 'Mini'])}",
            f"SKU-{100000 + i}",
            f"{4006381000000 + i}",
            round(rng.uniform(0.5, 500), 2),
            rng.randint(0, 100),
            rng.choice(CATEGORIES),
            f"Brand {rng.randint(1, 40)}",
            f"A sturdy item for everyday use, batch {rng.randint(1, 999)}",
            rng.choice(COLORS),
            rng.choice(["S", "M", "L", "XL"]),
            f"{rng.randint(1, 5000)} g",
        ]


def main(folder):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "products.csv"), "w", newline="", encoding="utf-8") as f:
        writer = csv.writer(f)
        writer.writerow(HEADERS)
        writer.writerows(rows())
    wb = openpyxl.Workbook(write_only=True)
    ws = wb.create_sheet("Products")
    ws.append(HEADERS)
    for row in rows():
        ws.append(row)
    wb.save(os.path.join(folder, "products.xlsx"))


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else ".")
