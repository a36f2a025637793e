#!/usr/bin/env python3
"""Writes resources/catalog/templates.json, the catalogue of built-in designs.

The designs are laid out here in millimetres, which is how a label designer thinks, and
written out as the fractions of the label that the program stores. The JSON file is what
the program loads and what a designer or translator reads; edit the tables below, run
this script, and commit both.

    python3 scripts/generate_catalog.py
"""

import json
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT = os.path.join(ROOT, "resources", "catalog", "templates.json")

LOGO = "/images/brand/logo-mark.svg"
SANS = "Arial"

INK = "#111827"
SOFT = "#374151"
MUTED = "#4B5563"
FAINT = "#6B7280"
RED = "#B91C1C"
WHITE = "#FFFFFF"


def frac(value):
    return round(value, 4)


class Design:
    """Collects the elements of one design, placed in millimetres."""

    def __init__(self, width, height, font=None):
        self.W = width
        self.H = height
        self.font = font
        self.elements = []

    def _box(self, ident, kind, x, y, w, h):
        return {
            "id": ident,
            "type": kind,
            "x": frac(x / self.W),
            "y": frac(y / self.H),
            "w": frac(w / self.W),
            "h": frac(h / self.H),
        }

    def text(self, ident, x, y, w, h, size, field=None, static=None, bold=False,
             align="left", color=INK, font=None, **style):
        e = self._box(ident, "text", x, y, w, h)
        if field:
            e["field"] = field
        if static is not None:
            e["staticText"] = static
        s = {"fontSize": size}
        if bold:
            s["fontWeight"] = "bold"
        s["textAlign"] = align
        s["color"] = color
        family = font or self.font
        if family:
            s["fontFamily"] = family
        s.update(style)
        e["style"] = s
        self.elements.append(e)
        return e

    def barcode(self, ident, x, y, w, h, field=None, static=None, fmt=None, **style):
        e = self._box(ident, "barcode", x, y, w, h)
        if fmt:
            e["barcodeFormat"] = fmt
        if field:
            e["field"] = field
        if static is not None:
            e["staticText"] = static
        s = {"color": "#000000", "backgroundColor": WHITE}
        s.update(style)
        e["style"] = s
        self.elements.append(e)
        return e

    def qr(self, ident, x, y, w, h, field=None, static=None, level="M", **style):
        e = self._box(ident, "qrcode", x, y, w, h)
        if field:
            e["field"] = field
        if static is not None:
            e["staticText"] = static
        s = {"color": "#000000", "backgroundColor": WHITE}
        if level:
            s["qrErrorCorrection"] = level
        s.update(style)
        e["style"] = s
        self.elements.append(e)
        return e

    def shape(self, ident, x, y, w, h, kind=None, fill=None, border=0, border_color=None,
              dash=None, orientation=None, **style):
        e = self._box(ident, "shape", x, y, w, h)
        if kind:
            e["shapeKind"] = kind
        if orientation:
            e["lineOrientation"] = orientation
        s = {}
        if fill:
            s["backgroundColor"] = fill
        if border:
            s["borderWidth"] = border
            s["borderColor"] = border_color or INK
        if dash:
            s["strokeDash"] = dash
        s.update(style)
        e["style"] = s
        self.elements.append(e)
        return e

    def hline(self, ident, x, y, w, width=0.75, color=INK, dash=None):
        # A line shape strokes through the middle of its box; the box is 1 mm tall.
        return self.shape(ident, x, y - 0.5, w, 1, kind="line", border=width,
                          border_color=color, dash=dash)

    def vline(self, ident, x, y, h, width=0.75, color=INK, dash=None):
        return self.shape(ident, x - 0.5, y, 1, h, kind="line", border=width,
                          border_color=color, dash=dash, orientation="vertical")

    def image(self, ident, x, y, w, h, src=LOGO, **style):
        e = self._box(ident, "image", x, y, w, h)
        e["src"] = src
        s = {"objectFit": "contain"}
        s.update(style)
        e["style"] = s
        self.elements.append(e)
        return e


def background(color="#ffffff", border_color="#000000", border_width=0, radius=0):
    return {"color": color, "borderColor": border_color, "borderWidth": border_width,
            "borderRadius": radius}


def custom_sheet(width, height, round_shape=False):
    paper = {"size": "Custom", "width": width, "height": height}
    if round_shape:
        paper["shape"] = "round"
    return {
        "paper": paper,
        "layout": {"type": "manual", "rows": 1, "cols": 1},
        "spacing": {"marginTop": 0, "marginRight": 0, "marginBottom": 0, "marginLeft": 0,
                    "gapX": 0, "gapY": 0},
    }


LETTER = ("Letter", 215.9, 279.4)
A4 = ("A4", 210, 297)


def sheet(paper, rows, cols, margins, gaps, round_shape=False):
    size, width, height = paper
    p = {"size": size, "width": width, "height": height}
    if round_shape:
        p["shape"] = "round"
    top, right, bottom, left = margins
    return {
        "paper": p,
        "layout": {"type": "manual", "rows": rows, "cols": cols},
        "spacing": {"marginTop": top, "marginRight": right, "marginBottom": bottom,
                    "marginLeft": left, "gapX": gaps[0], "gapY": gaps[1]},
    }


def record(ident, name, description, category, design, bg, keywords=None, layout=None,
           extra=None):
    r = {"id": ident, "name": name, "description": description, "category": category}
    if keywords:
        r["searchKeywords"] = keywords
    r["width"] = design.W
    r["height"] = design.H
    r["elements"] = design.elements
    r["background"] = bg
    if extra:
        r.update(extra)
    if layout:
        r["suggestedLayout"] = layout
    return r


# ---------------------------------------------------------------------------------------
# Table 1: individual designs
# ---------------------------------------------------------------------------------------

def address_standard():
    d = Design(66.675, 25.4)
    d.text("name", 4, 5.2, 58.675, 5, 11, field="name", static="Jane Doe", bold=True)
    d.text("address", 4, 11.2, 58.675, 4.2, 9, field="address", static="123 Main Street",
           color=SOFT)
    d.text("city", 4, 16, 58.675, 4.2, 9, field="city", static="Springfield, IL 62704",
           color=SOFT)
    return record("address-standard", "Standard Address Label",
                  "Three-line mailing address label sized for 30-up US Letter sheets.",
                  "address-labels", d, background())


def avery_l7162_address():
    d = Design(99.095, 33.902)
    d.text("name", 6, 8.4, 87.095, 5.8, 13, field="name", static="Jane Doe", bold=True)
    d.text("address", 6, 15.4, 87.095, 4.8, 10.5, field="address", static="123 Main Street",
           color=SOFT)
    d.text("city", 6, 20.8, 87.095, 4.8, 10.5, field="city", static="Springfield, IL 62704",
           color=SOFT)
    return record("avery-l7162-address", "Avery L7162 Address Label",
                  "Address label for A4 sheets of 16, matching Avery L7162.",
                  "address-labels", d, background(),
                  layout=sheet(A4, 8, 2, (12.982, 4.437, 12.802, 3.986), (3.387, 0)))


def blank():
    d = Design(60, 40)
    d.text("text-1", 3, 14, 54, 12, 12, field="name", static="Double click to bind data",
           align="center")
    return record("blank", "blank", "An empty label with one text field to start from.",
                  "standard", d, background())


def standard():
    d = Design(60, 40)
    d.elements = [
        {"id": "name", "type": "text", "x": 0.05, "y": 0.1148, "w": 0.8619, "h": 0.1582,
         "field": "name",
         "style": {"fontSize": 14, "fontWeight": "bold", "textAlign": "center",
                   "color": "#000000"}},
        {"id": "price", "type": "text", "x": 0.05, "y": 0.273, "w": 0.9, "h": 0.3,
         "field": "price",
         "style": {"fontSize": 24, "fontWeight": "bold", "textAlign": "center",
                   "color": "#000000"}},
        {"id": "sku-barcode", "type": "barcode", "x": 0.1224, "y": 0.573, "w": 0.7552,
         "h": 0.3249, "field": "sku", "style": {"color": "#000000", "textAlign": "center"}},
    ]
    return record("standard", "Standard", "Product name, price and SKU barcode.", "standard",
                  d, background(border_width=1, radius=4))


def promo_red():
    d = Design(80, 50)
    d.elements = [
        {"id": "sale-header", "type": "shape", "x": 0, "y": 0, "w": 1, "h": 0.25,
         "style": {"backgroundColor": "#ef4444"}},
        {"id": "sale-text", "type": "text", "x": 0, "y": 0, "w": 1, "h": 0.25,
         "staticText": "SALE",
         "style": {"fontSize": 16, "fontWeight": "bold", "textAlign": "center",
                   "color": "#ffffff"}},
        {"id": "name", "type": "text", "x": 0.05, "y": 0.2771, "w": 0.6, "h": 0.2,
         "field": "name",
         "style": {"fontSize": 12, "fontWeight": "bold", "textAlign": "left",
                   "color": "#000000"}},
        {"id": "price", "type": "text", "x": 0.5, "y": 0.4652, "w": 0.4368, "h": 0.2103,
         "field": "price",
         "style": {"fontSize": 24, "fontWeight": "bold", "textAlign": "right",
                   "color": "#ef4444"}},
        {"id": "expiration", "type": "text", "x": 0.05, "y": 0.5204, "w": 0.4, "h": 0.1,
         "field": "expirationDate",
         "style": {"fontSize": 8, "textAlign": "left", "color": "#666666"}},
        {"id": "origin", "type": "text", "x": 0.05, "y": 0.6373, "w": 0.4, "h": 0.1,
         "field": "origin", "style": {"fontSize": 8, "textAlign": "left", "color": "#666666"}},
        {"id": "barcode", "type": "barcode", "x": 0.05, "y": 0.75, "w": 0.5291, "h": 0.222,
         "field": "sku", "style": {"color": "#000000"}},
    ]
    return record("promo-red", "Promo Red",
                  "Sale price tag with a red banner, expiry and origin lines.", "retail", d,
                  background("#fef3c7", "#ef4444", 2, 4))


def jewelry_tiny():
    d = Design(40, 20)
    d.text("name", 2, 2.5, 36, 6, 8, field="name", bold=True, align="center")
    d.text("price", 2, 9.5, 36, 8, 14, field="price", bold=True, align="center")
    return record("jewelry-tiny", "Jewelry Tiny", "Small tag for rings, earrings and charms.",
                  "jewelry", d, background(border_color="#D1D5DB", border_width=0.5, radius=2))


def warehouse_qr():
    d = Design(60, 60, SANS)
    d.qr("location-qr", 15, 4, 30, 30, field="location", static="A-01-03-B")
    d.barcode("sku-barcode", 5, 37, 50, 19, field="sku")
    return record("warehouse-qr", "Warehouse QR",
                  "Bin label with a location QR code and a SKU barcode.", "warehouse", d,
                  background(border_width=1, radius=2))


def layout_6x4_normal():
    d = Design(60, 40)
    d.text("name", 3, 2.5, 54, 5.5, 11, field="name", bold=True)
    d.text("description", 3, 8, 54, 3.8, 7, field="description", color=MUTED)
    d.text("price", 3, 12, 27, 10.5, 26, field="price", bold=True)
    d.text("unit", 30, 16.5, 9, 5, 9, field="unit", color=MUTED)
    d.text("origin", 40, 13, 17, 4, 7.5, field="origin", align="right", color=MUTED)
    d.text("weight", 40, 17.5, 17, 4, 7.5, field="weight", align="right", color=MUTED)
    d.barcode("barcode", 3, 24.5, 54, 13.5, field="sku")
    return record("layout-6x4-normal", "Standard 6x4",
                  "Six-line shelf tag with price, unit, origin, weight and barcode.", "standard",
                  d, background(border_width=1, radius=2))


def layout_6x4_promo_yellow():
    d = Design(60, 40)
    d.text("header", 3, 1.5, 54, 5, 9, static="SPECIAL OFFER", bold=True, align="center",
           color="#991B1B")
    d.text("name", 3, 7, 54, 5, 10, field="name", bold=True)
    d.text("price", 3, 12.5, 36, 10, 26, field="price", bold=True, color=RED)
    d.text("old-price", 3, 22.5, 24, 4, 8, field="oldPrice", color=MUTED,
           textDecoration="line-through")
    d.qr("offer-qr", 42, 12.5, 15, 15, field="url", static="https://example.com/offers")
    d.barcode("barcode", 3, 27.5, 36, 11, field="sku")
    return record("layout-6x4-promo-yellow", "Promo 6x4 Yellow",
                  "Yellow offer tag with old and new price, barcode and a QR link.", "retail", d,
                  background("#fde047", "#ca8a04", 1, 2))


def layout_foreign_normal():
    d = Design(60, 40)
    d.text("name", 3, 2, 54, 5.5, 11, field="name", bold=True)
    d.text("description", 3, 7.5, 54, 3.8, 7, field="description", color=MUTED)
    d.hline("divider", 3, 12.2, 54)
    d.text("origin-caption", 3, 13.5, 17, 3.6, 6.5, static="Country of origin", color=FAINT)
    d.text("origin", 20, 13.5, 16, 3.6, 7, field="origin", bold=True)
    d.text("weight-caption", 3, 17.5, 17, 3.6, 6.5, static="Net weight", color=FAINT)
    d.text("weight", 20, 17.5, 16, 3.6, 7, field="weight", bold=True)
    d.text("price", 36, 13, 21, 8.5, 20, field="price", bold=True, align="right")
    d.barcode("barcode", 3, 23.5, 54, 14.5, field="sku")
    return record("layout-foreign-normal", "Foreign Standard",
                  "Tag for imported goods with origin, net weight, price and barcode.",
                  "standard", d, background(border_width=1, radius=2))


def promo_two_tone(ident, name, description, band, banner, banner_color, price_color, border):
    d = Design(60, 40)
    d.shape("band", 0, 0, 60, 9, fill=band)
    d.text("banner", 0, 0, 60, 9, 14, static=banner, bold=True, align="center",
           color=banner_color)
    d.text("name", 3, 10.5, 54, 5, 10, field="name", bold=True)
    d.text("price", 3, 15.5, 36, 9.5, 24, field="price", bold=True, color=price_color)
    d.text("old-price", 40, 18.5, 17, 4, 8, field="oldPrice", align="right", color=MUTED,
           textDecoration="line-through")
    d.barcode("barcode", 8, 26, 44, 12, field="sku")
    return record(ident, name, description, "promotion", d,
                  background("#ffffff", border, 1.5, 2))


def promo_red_white():
    return promo_two_tone("promo-red-white", "Promo Red/White",
                          "Red and white sale tag with the old price struck through.",
                          "#dc2626", "SALE", WHITE, "#dc2626", "#dc2626")


def promo_yellow_white():
    return promo_two_tone("promo-yellow-white", "Promo Yellow/White",
                          "Yellow and white deal tag with the old price struck through.",
                          "#facc15", "BEST PRICE", INK, INK, "#ca8a04")


def shipping_4x6():
    d = Design(102, 152, SANS)
    d.text("from", 5, 6, 92, 14, 11, field="sender",
           static="FROM: Brand Co. | 500 Industrial Way | Austin, TX 78701", color=SOFT)
    d.hline("rule-from", 5, 24, 92, width=1.5)
    d.text("ship-to-caption", 5, 28, 92, 7, 13, static="SHIP TO:", bold=True)
    d.text("recipient", 5, 36, 92, 12, 26, field="name", static="Jane Doe", bold=True)
    d.text("address", 5, 49, 92, 26, 18, field="address",
           static="123 Main Street, Springfield, IL 62704")
    d.hline("rule-to", 5, 80, 92, width=1.5)
    d.shape("tracking-frame", 5, 86, 92, 60, border=1.5, borderRadius=2)
    d.text("tracking-caption", 9, 90, 84, 7, 13, static="TRACKING NUMBER", bold=True,
           align="center")
    d.barcode("tracking-barcode", 9, 99, 84, 43, field="trackingNumber",
              static="1Z999AA10123456784")
    return record("shipping-4x6", "Shipping Label (4x6)",
                  "4 x 6 in parcel label with sender, recipient and tracking barcode.",
                  "address-labels", d, background(border_width=1))


def product_tag():
    d = Design(50, 90)
    d.shape("hole", 22, 5, 6, 6, kind="tag-hole", fill=WHITE, border=1, border_color="#9CA3AF")
    d.text("name", 4, 16, 42, 12, 14, field="name", bold=True, align="center")
    d.text("price", 4, 30, 42, 12, 26, field="price", bold=True, align="center")
    d.qr("product-qr", 10, 50, 30, 30, field="url", static="https://example.com/product/1001")
    return record("product-tag", "Product Hang Tag",
                  "Hang tag with a punch hole, name, price and a QR code to the product page.",
                  "retail", d, background(border_color=INK, border_width=1, radius=3))


def wedding_card():
    d = Design(90, 50)
    d.shape("frame", 4, 4, 82, 42, border=0.75, border_color="#B8860B")
    d.text("guest", 8, 14, 74, 22, 28, field="guestName", static="Guest Name", align="center",
           color="#4A3B2A", font='"Great Vibes", cursive')
    return record("wedding-card", "Wedding Place Card",
                  "Place card with the guest's name in a script face inside a gold frame.",
                  "event", d, background("#fffdf7"))


def conf_badge():
    d = Design(102, 76, SANS)
    d.shape("header", 0, 0, 102, 18, fill="#1E3A8A")
    d.text("event", 4, 2, 94, 14, 16, static="TECH SUMMIT 2025", bold=True, align="center",
           color=WHITE)
    d.text("name", 6, 33, 60, 14, 24, field="name", static="Jane Doe", bold=True)
    d.text("company", 6, 49, 60, 8, 13, field="company", static="Acme Corporation",
           color=MUTED)
    d.qr("badge-qr", 70, 31, 27, 27, field="attendeeId", static="ATT-2025-0042")
    return record("conf-badge", "Conference Badge",
                  "Name badge with event header, attendee name, company and a check-in QR code.",
                  "event", d, background(border_color="#D1D5DB", border_width=1, radius=3))


def student_tag():
    d = Design(80, 50)
    d.shape("header", 0, 0, 80, 12, fill="#1D4ED8")
    d.text("school", 3, 1, 74, 10, 12, field="school", static="Maple Grove Elementary",
           bold=True, align="center", color=WHITE)
    d.text("name", 4, 15, 72, 11, 22, field="name", static="Emma Johnson", bold=True,
           align="center")
    d.text("grade", 4, 29, 34, 5.5, 10, field="grade", static="Grade 3", color=SOFT)
    d.text("teacher", 42, 29, 34, 5.5, 10, field="teacher", static="Ms. Rivera",
           align="right", color=SOFT)
    d.text("emergency", 4, 39, 72, 6, 7.5, field="emergencyContact",
           static="In case of emergency call 555-0100", align="center", color=MUTED)
    return record("student-tag", "Student Name Tag",
                  "Name tag with school, grade, teacher and an emergency contact line.",
                  "education", d, background(border_color="#1D4ED8", border_width=1, radius=3))


def library_label():
    d = Design(25, 40)
    d.text("class", 2, 8, 21, 10, 16, field="callNumber", static="FIC", bold=True,
           align="center")
    d.text("author", 2, 22, 21, 10, 16, field="authorCode", static="SMI", bold=True,
           align="center")
    return record("library-label", "Library Book Label",
                  "Spine label with the classification and the author's code.", "education", d,
                  background(border_color=INK, border_width=1, radius=1))


def pantry_label():
    d = Design(60, 60)
    d.shape("frame", 4, 4, 52, 52, kind="ellipse", fill="#FFFAF0", border=1.2,
            border_color="#6E4228")
    d.text("name", 8, 21, 44, 18, 18, field="name", static="Flour", align="center",
           color="#6E4228", font='"Lora", serif')
    return record("pantry-label", "Pantry Jar Label",
                  "Round jar label with the contents' name in an oval frame.", "organization",
                  d, background())


def gs1_128_batch_label():
    d = Design(60, 40)
    d.elements = [
        {"id": "label-title", "type": "text", "x": 0.05, "y": 0.03, "w": 0.25, "h": 0.08,
         "staticText": "GS1-128",
         "style": {"fontSize": 6, "fontWeight": "bold", "textAlign": "left", "color": "#0F172A"}},
        {"id": "gs1-barcode", "type": "barcode", "x": 0.05, "y": 0.14, "w": 0.9, "h": 0.3,
         "barcodeFormat": "gs1-128", "field": "gs1Text",
         "staticText": "(01)09521234543213(10)LOT-A24-0615(17)260630",
         "style": {"color": "#000000", "backgroundColor": "#FFFFFF"}},
        {"id": "product-name", "type": "text", "x": 0.05, "y": 0.5, "w": 0.9, "h": 0.1,
         "field": "name", "staticText": "Organic Almond Butter",
         "style": {"fontSize": 6.5, "fontWeight": "bold", "textAlign": "center",
                   "color": "#111827"}},
        {"id": "gs1-ai", "type": "text", "x": 0.05, "y": 0.62, "w": 0.9, "h": 0.09,
         "field": "aiDisplay", "staticText": "(01)09521234543213(10)LOT-A24-0615(17)260630",
         "style": {"fontSize": 4.8, "textAlign": "center", "color": "#374151"}},
        {"id": "lot-line", "type": "text", "x": 0.05, "y": 0.74, "w": 0.9, "h": 0.08,
         "field": "lotLine", "staticText": "LOT LOT-A24-0615 | EXP 260630",
         "style": {"fontSize": 5.2, "textAlign": "center", "color": "#111827"}},
        {"id": "traceability-line", "type": "text", "x": 0.05, "y": 0.84, "w": 0.9, "h": 0.08,
         "field": "traceabilityLine", "staticText": "SER 1001 | Line 2 / Carton 04",
         "style": {"fontSize": 4.8, "textAlign": "center", "color": "#4B5563"}},
    ]
    return record("gs1-128-batch-label", "GS1-128 Batch Label",
                  "Spreadsheet-driven GS1-128 label for GTIN, lot, expiry, serial, and "
                  "traceability data.", "barcode", d,
                  background(border_color="#D1D5DB", border_width=0, radius=0),
                  layout=custom_sheet(60, 40))


def sku_label():
    d = Design(50, 25)
    d.text("name", 2.5, 1.5, 45, 4.5, 8, field="name", bold=True, align="center")
    d.barcode("barcode", 4, 6.5, 42, 13.5, field="sku")
    d.text("code", 2.5, 20.5, 45, 3.5, 7, field="productCode", align="center", color=MUTED)
    return record("sku-label", "Inventory Barcode",
                  "Stock label with the item name, a Code 128 SKU barcode and the product code.",
                  "retail", d, background())


def asset_tag():
    d = Design(50, 25, SANS)
    d.qr("asset-qr", 2.5, 2.5, 20, 20, field="assetId", static="FA-000123")
    d.text("owner", 24.5, 3, 23.5, 5, 6, static="Property of Brand Co.", bold=True)
    d.text("asset-id", 24.5, 9, 23.5, 6.5, 11, field="assetId", static="FA-000123", bold=True)
    d.text("notice", 24.5, 16.5, 23.5, 4, 6, static="Do not remove", color=RED)
    return record("asset-tag", "Fixed Asset Tag",
                  "Asset tag with owner, asset number and a QR code of the number.", "asset", d,
                  background(border_color=INK, border_width=1, radius=2))


def asset_logo_qr():
    d = Design(60, 28, SANS)
    d.image("logo", 3, 3, 10, 10)
    d.text("company", 15, 3, 19, 5, 9, field="company", static="Brand Co.", bold=True)
    d.text("caption", 15, 8.2, 19, 4, 6, static="PROPERTY TAG", bold=True, color=FAINT)
    d.text("asset-id", 3, 14.5, 31, 6.5, 12, field="assetId", static="AT-100245", bold=True)
    d.text("contact", 3, 21.5, 31, 3.5, 5, static="If found, call 555-0100", color=MUTED)
    d.qr("asset-qr", 36, 3, 21, 21, field="assetUrl",
         static="https://example.com/assets/AT-100245")
    return record("asset-logo-qr", "Logo QR Asset Tag",
                  "Asset tag with the company logo, asset number and a QR link to its record.",
                  "asset", d, background(border_color="#D1D5DB", border_width=1, radius=2),
                  layout=custom_sheet(60, 28))


def asset_equipment_location():
    d = Design(72, 48, SANS)
    d.shape("header", 0, 0, 72, 10, fill="#0F172A")
    d.text("title", 3, 0, 66, 10, 10, static="EQUIPMENT LOCATION", bold=True, color=WHITE)
    d.text("name", 3, 13, 41, 6, 11, field="name", bold=True)
    d.text("asset-id", 3, 20, 41, 5, 9, field="assetId", static="EQ-20481", color=SOFT)
    d.text("location", 3, 26, 41, 5, 9, field="location", static="Bldg A, Room 204",
           color=SOFT)
    d.text("department", 3, 32, 41, 5, 9, field="department", static="Facilities",
           color=SOFT)
    d.qr("asset-qr", 47, 13, 22, 22, field="assetUrl",
         static="https://example.com/assets/EQ-20481")
    d.shape("footer", 0, 44, 72, 4, fill="#F59E0B")
    return record("asset-equipment-location", "Equipment Location Tag",
                  "Equipment tag with asset number, location, department and a QR link.",
                  "asset", d, background(border_color="#0F172A", border_width=1, radius=2),
                  layout=custom_sheet(72, 48))


def asset_property_barcode():
    d = Design(60, 28, SANS)
    d.image("logo", 3, 2.5, 8, 8)
    d.text("owner", 13, 2.5, 44, 4.2, 7.5, static="PROPERTY OF BRAND CO.", bold=True)
    d.text("department", 13, 6.7, 44, 3.6, 6, field="department",
           static="Return to IT Department", color=MUTED)
    d.barcode("barcode", 4, 11.5, 52, 12, field="assetId", static="PT-004821")
    d.text("notice", 3, 24, 54, 3.2, 5, static="Removal of this tag is prohibited",
           align="center", color=MUTED)
    return record("asset-property-barcode", "Property Barcode Tag",
                  "Property tag with the company logo and a Code 128 asset barcode.", "asset",
                  d, background(border_color="#D1D5DB", border_width=1, radius=2),
                  layout=custom_sheet(60, 28))


def asset_do_not_remove():
    d = Design(60, 60, SANS)
    d.shape("header", 0, 0, 60, 11, fill=RED)
    d.text("warning", 2, 0, 56, 11, 13, static="DO NOT REMOVE", bold=True, align="center",
           color=WHITE)
    d.qr("asset-qr", 16, 13.5, 28, 28, field="assetUrl",
         static="https://example.com/assets/DN-7781")
    d.text("scan", 3, 42, 54, 3.6, 6.5, static="Scan to report an issue", align="center",
           color=MUTED)
    d.text("asset-id", 3, 45.8, 54, 5.4, 12, field="assetId", static="DN-7781", bold=True,
           align="center")
    d.text("owner", 3, 51.4, 54, 3.4, 6.5, static="Property of Brand Co.", align="center",
           color=SOFT)
    d.shape("footer", 0, 56.5, 60, 3.5, fill=RED)
    d.text("tamper", 0, 56.5, 60, 3.5, 6, static="Tampering voids warranty", bold=True,
           align="center", color=WHITE)
    return record("asset-do-not-remove", "Do Not Remove QR Tag",
                  "Square tamper-warning tag with a large QR code and the asset number.",
                  "asset", d, background(border_color=RED, border_width=1, radius=2),
                  layout=custom_sheet(60, 60))


def asset_slim_equipment():
    d = Design(85, 28, SANS)
    d.shape("header", 0, 0, 85, 7, fill="#1E293B")
    d.image("logo", 2.5, 1, 5, 5)
    d.text("company", 9, 0, 47, 7, 7, static="BRAND CO. EQUIPMENT", bold=True, color=WHITE)
    d.text("tag-type", 58, 0, 24.5, 7, 6, static="ASSET TAG", bold=True, align="right",
           color=WHITE)
    d.text("name", 2.5, 8.5, 38, 4, 8, field="name", bold=True)
    d.barcode("barcode", 2.5, 13, 38, 13.5, field="assetId", static="EQ-55120")
    d.vline("divider", 42, 9, 17.5, width=0.5, color="#9CA3AF")
    col = 44
    width = 17
    rows = [("id", "ASSET ID", "assetId", "EQ-55120"),
            ("serial", "SERIAL", "serial", "SN 8841-22"),
            ("location", "LOCATION", "location", "Plant 2, Bay 7")]
    top = 8.6
    for ident, caption, field, sample in rows:
        d.text(ident + "-caption", col, top, width, 2.4, 5, static=caption, bold=True,
               color=FAINT)
        d.text(ident, col, top + 2.4, width, 3.2, 7, field=field, static=sample, bold=True)
        top += 6
    d.qr("asset-qr", 64, 9, 17.5, 17.5, field="assetUrl",
         static="https://example.com/assets/EQ-55120")
    return record("asset-slim-equipment", "Slim Equipment Asset Tag",
                  "Slim equipment tag with logo, barcode, serial, location and a QR link.",
                  "asset", d, background(border_color="#1E293B", border_width=1, radius=1.5),
                  layout=custom_sheet(85, 28))


def asset_round_power_drive():
    d = Design(60, 60, SANS)
    d.image("logo", 26, 4.5, 8, 8)
    d.text("title", 12, 12.8, 36, 4, 8, static="POWER DRIVE UNIT", bold=True, align="center")
    rows = [("model", "MODEL", "model", "PDU-480"),
            ("serial", "SERIAL", "serial", "SN 20417"),
            ("input", "INPUT", "input", "400 V AC 3-phase"),
            ("power", "POWER", "power", "7.5 kW"),
            ("frequency", "FREQ.", "frequency", "50/60 Hz")]
    top = 17.6
    for ident, caption, field, sample in rows:
        d.text(ident + "-caption", 7, top, 20, 3.6, 6, static=caption, bold=True, align="right",
               color=FAINT)
        d.text(ident, 29, top, 24, 3.6, 7, field=field, static=sample, bold=True)
        top += 3.8
    d.barcode("barcode", 13, 37.5, 34, 11, field="assetId", static="PDU-20417")
    d.text("owner", 15, 49.5, 30, 3.5, 6, static="Property of Brand Co.", align="center",
           color=MUTED)
    return record("asset-round-power-drive", "Round Power Drive Unit Tag",
                  "Round rating plate for a drive unit with model, serial, ratings and barcode.",
                  "asset", d, background(border_color=INK, border_width=1.5),
                  layout=custom_sheet(60, 60, round_shape=True))


def asset_black_industrial():
    d = Design(80, 45, SANS)
    d.image("logo", 3, 3, 9, 9)
    d.text("company", 14, 3, 42, 5, 9, static="BRAND CO. INDUSTRIAL", bold=True, color=WHITE)
    d.text("subtitle", 14, 8, 42, 4, 6.5, static="Asset identification", color="#D1D5DB")
    d.qr("asset-qr", 60, 3, 17, 17, field="assetUrl",
         static="https://example.com/assets/IND-30077")
    d.text("name", 3, 13.5, 54, 5.5, 9, field="name", bold=True, color=WHITE)
    d.text("asset-caption", 3, 20.5, 36, 3, 5.5, static="ASSET NO.", bold=True,
           color="#D1D5DB")
    d.text("part-caption", 41, 20.5, 36, 3, 5.5, static="PART NO.", bold=True,
           color="#D1D5DB")
    d.barcode("asset-barcode", 3, 24, 36, 14.5, field="assetId", static="IND-30077")
    d.barcode("part-barcode", 41, 24, 36, 14.5, field="partNumber", static="PN-8812")
    d.text("footer", 3, 40, 74, 3.5, 6, static="Property of Brand Co. - do not remove",
           align="center", color="#D1D5DB")
    return record("asset-black-industrial", "Black Industrial Asset Tag",
                  "Black industrial tag with logo, two barcodes and a QR link on white fields.",
                  "asset", d, background("#111111", "#111111", 0, 2),
                  layout=custom_sheet(80, 45))


def cable_label():
    d = Design(38, 25, SANS)
    d.shape("band", 0, 0, 38, 12, fill="#FEF08A")
    d.text("cable-id", 2, 1, 34, 10, 12, field="cableId", static="PATCH-A12", bold=True,
           align="center")
    d.text("destination", 2, 14, 34, 8, 8, field="destination", static="Switch 2 | Port 24",
           align="center", color=SOFT)
    return record("cable-label", "Cable Label",
                  "Wrap-around cable label with the cable ID on a colour band.", "it", d,
                  background(border_color="#D1D5DB", border_width=0.5, radius=1))


def bakery_label():
    d = Design(60, 60)
    d.shape("frame", 3, 3, 54, 54, kind="ellipse", fill="#FFF7ED", border=1.2,
            border_color="#B45309")
    d.text("tagline", 10, 15, 40, 5, 9, static="Baked fresh today", align="center",
           color="#B45309")
    d.text("name", 8, 21.5, 44, 13, 15, field="name", bold=True, align="center",
           color="#3F2A1E")
    d.text("price", 10, 36, 40, 9, 18, field="price", bold=True, align="center",
           color="#B45309")
    return record("bakery-label", "Bakery Label",
                  "Round bakery sticker with the item name and price.", "food", d,
                  background())


def expiry_label():
    d = Design(40, 20, SANS)
    d.text("caption", 2, 2.5, 36, 5, 8, static="BEST BEFORE", bold=True, align="center",
           color=MUTED)
    d.text("date", 2, 8.5, 36, 8, 14, field="expirationDate", bold=True, align="center")
    return record("expiry-label", "Best Before",
                  "Small best-before sticker with the date in large type.", "food", d,
                  background(border_color=INK, border_width=1, radius=2))


def warning_label():
    d = Design(90, 50, SANS)
    d.text("title", 4, 8, 82, 18, 40, static="FRAGILE", bold=True, align="center", color=RED)
    d.text("subtitle", 4, 30, 82, 10, 13, static="Handle with care - this side up",
           bold=True, align="center")
    return record("warning-label", "Fragile Warning",
                  "Bold fragile warning for parcels and cartons.", "shipping", d,
                  background("#FACC15", INK, 2, 3))


def wifi_card():
    d = Design(85, 55)
    d.text("title", 5, 11, 43, 8, 16, static="Free Wi-Fi", bold=True, color="#1E3A8A")
    d.text("network", 5, 23, 43, 7, 12, field="network", static="Guest-WiFi", bold=True)
    d.text("password", 5, 32, 43, 7, 12, field="password", static="Welcome2025",
           color=SOFT)
    d.qr("wifi-qr", 51, 12.5, 30, 30, field="wifiQr",
         static="WIFI:T:WPA;S:Guest-WiFi;P:Welcome2025;;")
    return record("wifi-card", "WiFi Access Card",
                  "Card with the network name, password and a QR code that joins the network.",
                  "event", d, background(border_color="#D1D5DB", border_width=1, radius=3))


def size_sticker_round():
    d = Design(25, 25, SANS)
    d.shape("disc", 1, 1, 23, 23, kind="ellipse", fill=INK)
    d.text("size", 2, 5, 21, 15, 28, field="size", static="M", bold=True, align="center",
           color=WHITE)
    return record("size-sticker-round", "Size Sticker (Round)",
                  "Round clothing size sticker.", "retail", d, background())


def sale_tag_washer():
    d = Design(40, 40)
    d.shape("hole", 17, 3, 6, 6, kind="tag-hole", fill=WHITE, border=1, border_color="#9CA3AF")
    d.text("sale", 3, 12, 34, 8, 15, static="SALE", bold=True, align="center", color="#DC2626")
    d.text("price", 3, 22, 34, 11, 20, field="price", bold=True, align="center")
    return record("sale-tag-washer", "Sale Tag (Washer)",
                  "Square sale tag with a reinforced string hole.", "retail", d,
                  background(border_color=INK, border_width=1, radius=3))


def qc_pass_sticker():
    d = Design(40, 20, SANS)
    d.text("title", 2, 1.5, 36, 4.5, 8, static="QC INSPECTED", bold=True, align="center")
    d.shape("pass-box", 4, 7.5, 4, 4, border=0.8)
    d.text("pass", 9, 7, 10, 5, 8, static="PASS", bold=True, color="#15803D")
    d.shape("fail-box", 21, 7.5, 4, 4, border=0.8)
    d.text("fail", 26, 7, 10, 5, 8, static="FAIL", bold=True, color=RED)
    d.text("inspector", 2, 13.5, 36, 5, 6, static="By: ________  Date: ________",
           align="center", color=SOFT)
    return record("qc-pass-sticker", "QC Pass/Fail",
                  "Quality-control sticker with pass and fail boxes to tick.", "industrial", d,
                  background(border_color=INK, border_width=1, radius=1.5))


def nutrition_label_simple():
    d = Design(40, 60, SANS)
    d.text("title", 2, 1.5, 36, 5.5, 11, static="Nutrition Facts", bold=True)
    d.text("serving", 2, 7, 36, 3.5, 5.5, field="servingSize",
           static="Serving size 1 cup (240 g)")
    d.shape("thick-rule", 2, 11, 36, 1.5, fill="#000000")
    d.text("calories-caption", 2, 13.5, 22, 6, 10, static="Calories", bold=True)
    d.text("calories", 24, 13, 14, 7, 14, field="calories", static="230", bold=True,
           align="right")
    d.shape("thin-rule", 2, 21, 36, 0.4, fill="#000000")
    d.text("nutrients", 2, 22.5, 36, 14, 7, field="nutrients",
           static="Total Fat 8g | Sodium 160mg | Total Carbohydrate 37g | Dietary Fiber 4g | "
                  "Total Sugars 12g | Protein 3g")
    d.text("ingredients", 2, 38, 36, 11, 6, field="ingredients",
           static="Ingredients: wheat flour, sugar, butter, eggs, salt.", color=SOFT)
    d.text("footnote", 2, 51, 36, 7, 5,
           static="% Daily Values are based on a 2,000 calorie diet.", color=MUTED)
    return record("nutrition-label-simple", "Nutrition Facts",
                  "Compact nutrition facts panel with calories, nutrients and ingredients.",
                  "food", d, background(border_color="#000000", border_width=1))


def file_folder_label():
    d = Design(87, 17)
    d.shape("band", 0, 0, 6, 17, fill="#2563EB")
    d.text("title", 9, 2, 75, 7, 12, field="title", static="Client Records 2025", bold=True)
    d.text("subtitle", 9, 9.5, 75, 5, 8, field="subtitle", static="Accounts A - M",
           color=MUTED)
    return record("file-folder-label", "File Folder Label",
                  "File folder tab label with a colour band, title and subtitle.", "office", d,
                  background(border_color="#D1D5DB", border_width=0.5, radius=1))


def prescription_label():
    d = Design(70, 40, SANS)
    d.text("pharmacy", 3, 2, 64, 4, 7, field="pharmacy",
           static="Main Street Pharmacy | 555-0199", bold=True)
    d.text("rx-number", 3, 6.5, 30, 3.6, 7, field="rxNumber", static="Rx 1048576", color=SOFT)
    d.text("fill-date", 37, 6.5, 30, 3.6, 7, field="fillDate", static="Filled 2025-03-14",
           align="right", color=SOFT)
    d.text("patient", 3, 12, 64, 5.5, 11, field="patient", static="JANE DOE", bold=True)
    d.text("medication", 3, 18.5, 64, 4.5, 9, field="medication",
           static="Amoxicillin 500 mg capsules", bold=True)
    d.text("directions", 3, 24.5, 64, 10, 8, field="directions",
           static="Take 1 capsule by mouth three times daily until finished.")
    return record("prescription-label", "Rx Label",
                  "Pharmacy label with patient, medication and directions.", "medical", d,
                  background(border_color=INK, border_width=1, radius=1.5))


def place_card_tent():
    d = Design(90, 50)
    d.text("guest", 5, 15, 80, 18, 22, field="guestName", static="Guest Name", align="center",
           color="#1F2937", font='"Libre Baskerville", serif')
    d.hline("flourish", 30, 34, 30, width=0.5, color="#B8860B")
    d.text("table", 5, 35, 80, 9, 11, field="tableNo", static="Table 1", align="center",
           color=MUTED)
    return record("place-card-tent", "Place Card (Tent)",
                  "Folded tent place card with the guest's name and table.", "event", d,
                  background())


def concert_ticket_stub():
    d = Design(140, 50, SANS)
    d.text("event", 6, 4, 94, 10, 20, field="event", static="The Midnight Echoes", bold=True)
    d.text("venue", 6, 15, 94, 5.5, 10, field="venue",
           static="Riverside Arena | Sat, Jun 14, 2025 | 8:00 PM", color=SOFT)
    d.text("seat", 6, 21.5, 94, 6, 11, field="seat", static="Section B | Row 12 | Seat 7",
           bold=True)
    d.barcode("ticket-barcode", 6, 30, 60, 16, field="ticketId", static="TKT-0001928")
    d.vline("perforation", 105, 3, 44, width=1, color="#9CA3AF", dash="dashed")
    d.text("admit", 108, 14, 29, 8, 12, static="ADMIT ONE", bold=True, align="center")
    d.text("stub-id", 108, 25, 29, 5, 8, field="ticketId", static="TKT-0001928",
           align="center", color=SOFT)
    return record("concert-ticket-stub", "Concert Ticket",
                  "Concert ticket with event, venue, seat, barcode and a tear-off stub.",
                  "ticket", d, background(border_color=INK, border_width=1, radius=3))


def movie_ticket_vintage():
    serif = '"Cinzel", serif'
    d = Design(100, 50, serif)
    d.shape("inner-frame", 3, 3, 94, 44, border=1, border_color="#7C2D12", dash="dashed",
            borderRadius=2)
    d.text("admit", 6, 6, 88, 9, 18, static="ADMIT ONE", bold=True, align="center",
           color="#7C2D12")
    d.text("film", 6, 16, 88, 7.5, 14, field="film", static="The Silent Star", bold=True,
           align="center", color="#3F2A1E")
    d.text("showtime", 6, 24.5, 88, 5, 10, field="showtime", static="Screen 3 | 7:30 PM",
           align="center", color="#3F2A1E")
    d.text("seat", 6, 30.5, 88, 5, 10, field="seat", static="Row F | Seat 12", align="center",
           color="#3F2A1E")
    d.text("ticket-number", 6, 38, 88, 4.5, 8, field="ticketId", static="No. 004217",
           align="center", color="#7C2D12")
    return record("movie-ticket-vintage", "Movie Ticket (Vintage)",
                  "Vintage cinema ticket with film, showtime and seat.", "ticket", d,
                  background("#FEF3C7", "#7C2D12", 2, 3))


def thermal_shipping_4x6():
    d = Design(101.6, 152.4, SANS)
    d.text("from", 5, 6, 91.6, 14, 11, field="sender",
           static="FROM: Brand Co. | 500 Industrial Way | Austin, TX 78701")
    d.text("ship-to-caption", 5, 26, 91.6, 7, 14, static="SHIP TO:", bold=True)
    d.text("recipient", 5, 34, 91.6, 34, 24, field="recipient",
           static="Jane Doe, 123 Main Street, Springfield, IL 62704", bold=True)
    d.hline("rule", 5, 74, 91.6, width=2)
    d.text("tracking-caption", 5, 82, 91.6, 7, 14, static="TRACKING NUMBER", bold=True,
           align="center")
    d.barcode("tracking-barcode", 6, 92, 89.6, 50, field="trackingNumber",
              static="1Z999AA10123456784")
    return record("thermal-shipping-4x6", "Thermal Shipping 4\"x6\"",
                  "4 x 6 in thermal shipping label with sender, recipient and tracking barcode.",
                  "thermal", d, background(),
                  keywords=["4x6", "thermal", "shipping", "Zebra", "Rollo"],
                  layout=custom_sheet(101.6, 152.4))


def dymo_address_30252():
    d = Design(89, 28)
    d.text("name", 4, 5, 81, 6, 12, field="name", static="Jane Doe", bold=True)
    d.text("address", 4, 12, 81, 10, 10, field="address",
           static="123 Main Street, Springfield, IL 62704", color=SOFT)
    return record("dymo-address-30252", "Dymo Address 30252",
                  "Address label for Dymo LabelWriter 30252 rolls.", "thermal", d, background(),
                  keywords=["30252", "Dymo", "LabelWriter", "address"],
                  layout=custom_sheet(89, 28))


def brother_shipping_dk1202():
    d = Design(100, 62, SANS)
    d.text("name", 5, 4, 90, 7, 14, field="name", static="Jane Doe", bold=True)
    d.text("address", 5, 11.5, 90, 11, 11, field="address",
           static="123 Main Street, Springfield, IL 62704")
    d.hline("rule", 5, 25, 90, width=1)
    d.barcode("tracking-barcode", 10, 29, 80, 29, field="trackingNumber",
              static="1Z999AA10123456784")
    return record("brother-shipping-dk1202", "Brother Shipping DK-1202",
                  "Shipping label for Brother DK-1202 rolls with a tracking barcode.", "thermal",
                  d, background(), keywords=["DK-1202", "Brother", "QL", "shipping"],
                  layout=custom_sheet(100, 62))


def thermal_retail_57x32():
    d = Design(57.15, 31.75, SANS)
    d.text("name", 3, 2, 51.15, 5, 9, field="name", bold=True, align="center")
    d.text("price", 3, 7, 51.15, 8, 18, field="price", bold=True, align="center")
    d.barcode("barcode", 5, 16, 47.15, 14, field="sku")
    return record("thermal-retail-57x32", "Retail Tag 2.25\"x1.25\"",
                  "2.25 x 1.25 in thermal retail tag with name, price and barcode.", "thermal",
                  d, background(), keywords=["2.25x1.25", "thermal", "retail", "price tag"],
                  layout=custom_sheet(57.15, 31.75))


def fba_clean():
    d = Design(50.8, 25.4, SANS)
    d.barcode("fnsku-barcode", 3, 1.5, 44.8, 10, field="fnsku", static="X001ABC123",
              showText=False)
    d.text("fnsku", 3, 11.5, 44.8, 3.5, 7, field="fnsku", static="X001ABC123",
           align="center")
    d.text("title", 3, 15, 44.8, 3.5, 6.5, field="name")
    d.text("variant", 3, 18.8, 30, 3.2, 6, field="variant", static="Blue / Large",
           color=MUTED)
    d.text("condition", 33, 18.8, 14.8, 3.2, 6.5, field="condition", static="New",
           bold=True, align="right")
    return record("fba-fnsku-clean-2x1", "FBA FNSKU Item Label",
                  "2 x 1 in FNSKU item label with title, variant and condition.", "FBA", d,
                  background(), keywords=["FBA", "FNSKU", "Amazon", "2x1"])


def fba_expiry():
    d = Design(50.8, 25.4, SANS)
    d.barcode("fnsku-barcode", 3, 1.5, 44.8, 9.5, field="fnsku", static="X001ABC123",
              showText=False)
    d.text("fnsku", 3, 11, 44.8, 3.3, 7, field="fnsku", static="X001ABC123", align="center")
    d.text("title", 3, 14.4, 44.8, 3.3, 6.5, field="name")
    d.text("expiry-caption", 3, 18.2, 9, 3.6, 6.5, static="EXP:", bold=True)
    d.text("expiry", 12, 18.2, 22, 3.6, 7, field="expirationDate", bold=True)
    d.text("condition", 34, 18.2, 13.8, 3.6, 6.5, field="condition", static="New", bold=True,
           align="right")
    return record("fba-fnsku-expiry-2x1", "FBA FNSKU + Expiry Label",
                  "2 x 1 in FNSKU label with an expiry date for dated goods.", "FBA", d,
                  background(), keywords=["FBA", "FNSKU", "expiration", "2x1"])


def fba_warning():
    d = Design(57.15, 31.75, SANS)
    d.barcode("fnsku-barcode", 3, 1.5, 51.15, 9.5, field="fnsku", static="X001ABC123",
              showText=False)
    d.text("fnsku", 3, 11, 51.15, 3.3, 7, field="fnsku", static="X001ABC123", align="center")
    d.text("title", 3, 14.4, 51.15, 3.3, 6.5, field="name")
    d.text("variant", 3, 17.8, 38, 3.1, 6, field="variant", static="Blue / Large",
           color=MUTED)
    d.text("condition", 41, 17.8, 13.15, 3.1, 6.5, field="condition", static="New",
           bold=True, align="right")
    d.text("warning-title", 3, 21.2, 51.15, 2.8, 5.5, static="SUFFOCATION WARNING",
           bold=True)
    d.text("warning", 3, 24, 51.15, 6.5, 4.6,
           static="Keep plastic bags away from babies and children. Do not use in cribs, "
                  "beds, carriages or playpens.")
    return record("fba-fnsku-warning-2-25x1-25", "FBA FNSKU + Warning Label",
                  "2.25 x 1.25 in FNSKU label with the poly-bag suffocation warning.", "FBA", d,
                  background(), keywords=["FBA", "FNSKU", "suffocation warning", "2.25x1.25"])


def form_fill(ident, name, description, keywords, boxes, guide_y):
    d = Design(210, 297, SANS)
    d.hline("guide", 12, guide_y, 186, width=0.5, color="#E5E7EB", dash="dotted")
    for i, (field, static, x, y, w, h) in enumerate(boxes):
        d.shape(f"box-{i + 1}", x, y, w, h, border=0.5, border_color="#D1D5DB", dash="dashed")
        d.text(field, x + 3, y + 2, w - 6, h - 4, 10, field=field, static=static)
    return record(ident, name, description, "forms", d, background(), keywords=keywords)


def acord_25():
    return form_fill("acord-25", "ACORD 25 Certificate Fill",
                     "Prints the insured and the certificate holder into the boxes of a "
                     "pre-printed ACORD 25 certificate.",
                     ["ACORD 25", "certificate of insurance", "COI"],
                     [("insured", "Brand Co. | 500 Industrial Way | Austin, TX 78701",
                       12, 52, 95, 30),
                      ("certificateHolder",
                       "City of Springfield | 800 E Monroe St | Springfield, IL 62701",
                       12, 245, 95, 35)], 18)


def cms_1500():
    return form_fill("cms-1500", "CMS-1500 Claim Form Fill",
                     "Prints the patient's name and the insured's ID into a pre-printed CMS-1500 "
                     "claim form.", ["CMS-1500", "HCFA", "claim form"],
                     [("patientName", "DOE, JANE A", 10, 40, 95, 14),
                      ("insuredId", "XYZ123456789", 110, 28, 90, 14)], 18)


SDS_STATIC = "https://example.com/sds/acetone"


def ghs_6873():
    d = Design(95.25, 50.8, SANS)
    d.text("product", 3.5, 3, 58, 7, 14, field="product_identifier", static="Acetone",
           bold=True)
    d.text("signal-word", 3.5, 10, 40, 5.5, 12, field="signal_word", static="DANGER",
           bold=True, color=RED)
    for i, (x, code) in enumerate([(63, "GHS02"), (77.5, "GHS07")]):
        d.shape(f"pictogram-{i + 1}", x, 2.5, 13, 13, kind="diamond", fill=WHITE, border=2,
                border_color="#DC2626")
        d.text(f"pictogram-{i + 1}-code", x + 2.5, 7, 8, 4, 5.5, field=f"pictogram_{i + 1}",
               static=code, bold=True, align="center")
    d.text("hazard", 3.5, 16.5, 67.5, 9, 7, field="hazard_statement",
           static="Causes serious eye irritation.")
    d.text("precaution", 3.5, 26, 67.5, 9, 6.5, field="precautionary_statement",
           static="Wear eye protection.", color=SOFT)
    d.qr("sds-qr", 74.5, 18.5, 17, 17, field="sds_url", static=SDS_STATIC)
    d.text("sds-caption", 72.5, 36, 21, 3, 5.5, static="Scan for SDS", align="center",
           color=MUTED)
    d.hline("rule", 3.5, 40.5, 88.25, width=0.5, color="#9CA3AF")
    d.text("supplier", 3.5, 42, 88.25, 5, 7, field="supplier",
           static="Supplier name | phone", color=SOFT)
    return record("ghs-avery-6873-hazard-label", "GHS Hazard Label - Avery 6873",
                  "GHS chemical label with product, signal word, pictograms, statements, supplier "
                  "and an SDS QR code, for 2 x 3.75 in sheets of 8.", "ghs", d,
                  background(border_color="#DC2626", border_width=1, radius=3.175),
                  keywords=["6873", "GHS", "hazard", "chemical", "SDS"],
                  layout=sheet(LETTER, 4, 2, (28.575, 9.525, 28.575, 9.525), (6.35, 6.35)))


def ghs_5163():
    d = Design(101.6, 50.8, SANS)
    d.text("product", 3.5, 3, 60, 7, 14, field="product_identifier", static="Acetone",
           bold=True)
    d.text("signal-word", 3.5, 10, 40, 5.5, 12, field="signal_word", static="DANGER",
           bold=True, color=RED)
    d.shape("pictogram", 66, 2.5, 14, 14, kind="diamond", fill=WHITE, border=2,
            border_color="#DC2626")
    d.text("pictogram-code", 68.5, 7.5, 9, 4, 5.5, field="pictogram_1", static="GHS02",
           bold=True, align="center")
    d.qr("sds-qr", 83, 2.5, 15, 15, field="sds_url", static=SDS_STATIC)
    d.text("hazard", 3.5, 18.5, 94.6, 9, 7.5, field="hazard_statement",
           static="Causes serious eye irritation.")
    d.text("precaution", 3.5, 28, 94.6, 9, 7, field="precautionary_statement",
           static="Wear eye protection.", color=SOFT)
    d.hline("rule", 3.5, 40, 94.6, width=0.5, color="#9CA3AF")
    d.text("supplier", 3.5, 41.5, 94.6, 5.5, 7.5, field="supplier",
           static="Supplier name | phone", color=SOFT)
    return record("ghs-secondary-container-5163", "GHS Secondary Container Label",
                  "Workplace secondary-container label with GHS fields and an SDS QR code, for "
                  "2 x 4 in sheets of 10.", "ghs", d,
                  background(border_color="#DC2626", border_width=1, radius=3.175),
                  keywords=["5163", "GHS", "secondary container", "workplace label"],
                  layout=sheet(LETTER, 5, 2, (12.7, 3.81, 12.7, 4.127), (4.763, 0)))


def ghs_compact():
    d = Design(60, 40, SANS)
    d.text("product", 2.5, 2, 30, 6, 12, field="product_identifier", static="Acetone",
           bold=True)
    d.text("signal-word", 2.5, 8, 30, 4.5, 9, field="signal_word", static="DANGER", bold=True,
           color=RED)
    d.shape("pictogram", 33.5, 2.5, 9, 9, kind="diamond", fill=WHITE, border=1.5,
            border_color="#DC2626")
    d.qr("sds-qr", 45, 2.5, 12.5, 12.5, field="sds_url", static=SDS_STATIC)
    d.text("hazard", 2.5, 15.5, 55, 7.5, 6.5, field="hazard_statement",
           static="Causes serious eye irritation.")
    d.text("precaution", 2.5, 23.5, 55, 7.5, 6, field="precautionary_statement",
           static="Wear eye protection.", color=SOFT)
    d.hline("rule", 2.5, 32, 55, width=0.5, color="#9CA3AF")
    d.text("supplier", 2.5, 33.5, 55, 4, 6.5, field="supplier", static="Supplier name | phone",
           color=SOFT)
    return record("ghs-lab-bottle-compact", "Compact GHS Lab Bottle Label",
                  "Small GHS label for lab bottles with an SDS QR code.", "ghs", d,
                  background(border_color="#DC2626", border_width=1, radius=2),
                  keywords=["GHS", "lab bottle", "chemical", "SDS"])


INDIVIDUAL = [
    address_standard, avery_l7162_address, blank, standard, promo_red, jewelry_tiny,
    warehouse_qr, layout_6x4_normal, layout_6x4_promo_yellow, layout_foreign_normal,
    promo_red_white, promo_yellow_white, shipping_4x6, product_tag, wedding_card, conf_badge,
    student_tag, library_label, pantry_label, gs1_128_batch_label, sku_label, asset_tag,
    asset_logo_qr, asset_equipment_location, asset_property_barcode, asset_do_not_remove,
    asset_slim_equipment, asset_round_power_drive, asset_black_industrial, cable_label,
    bakery_label, expiry_label, warning_label, wifi_card, size_sticker_round, sale_tag_washer,
    qc_pass_sticker, nutrition_label_simple, file_folder_label, prescription_label,
    place_card_tent, concert_ticket_stub, movie_ticket_vintage, thermal_shipping_4x6,
    dymo_address_30252, brother_shipping_dk1202, thermal_retail_57x32, fba_clean, fba_expiry,
    fba_warning, acord_25, cms_1500,
]
GHS = [ghs_6873, ghs_5163, ghs_compact]

# ---------------------------------------------------------------------------------------
# Table 2: barcode sample labels
# ---------------------------------------------------------------------------------------

VCARD = "BEGIN:VCARD\nVERSION:3.0\nN:Doe;Jane\nFN:Jane Doe\nTEL:+18005551234\nEND:VCARD"

BARCODE_SAMPLES = [
    ("barcode-retail-bipad", "BIPAD Magazine Barcode", "retail", 60, 32, "upca", "012345000058"),
    ("barcode-retail-ean13", "EAN-13 Retail Barcode", "retail", 60, 32, "ean13", "9520123456788"),
    ("barcode-retail-ean8", "EAN-8 Retail Barcode", "retail", 60, 32, "ean8", "95200002"),
    ("barcode-retail-gs1-128-coupon", "GS1-128 Coupon Barcode", "retail", 70, 32, "gs1-128",
     "(01)09521234543213(10)ABC123"),
    ("barcode-retail-isbn", "ISBN Book Barcode", "retail", 70, 32, "isbn",
     "978-1-56581-231-4 90000"),
    ("barcode-retail-ismn", "ISMN Music Barcode", "retail", 70, 32, "ismn", "979-0-2605-3211-3"),
    ("barcode-retail-issn", "ISSN Periodical Barcode", "retail", 70, 32, "issn",
     "0311-175X 00 17"),
    ("barcode-retail-upca", "UPC-A Retail Barcode", "retail", 60, 32, "upca", "012345000058"),
    ("barcode-retail-upce", "UPC-E Retail Barcode", "retail", 60, 32, "upce", "01234565"),
    ("barcode-books-isbn", "ISBN / Bookland EAN", "books-periodicals", 70, 32, "isbn",
     "978-1-56581-231-4 90000"),
    ("barcode-books-ismn", "ISMN Music Publication", "books-periodicals", 70, 32, "ismn",
     "979-0-2605-3211-3"),
    ("barcode-books-issn", "ISSN Serial Publication", "books-periodicals", 70, 32, "issn",
     "0311-175X 00 17"),
    ("barcode-online-ean13", "EAN-13 Online Selling", "selling-online", 60, 32, "ean13",
     "9520123456788"),
    ("barcode-online-upca", "UPC-A Online Selling", "selling-online", 60, 32, "upca",
     "012345000058"),
    ("barcode-inventory-codabar", "Codabar Inventory Barcode", "inventory", 60, 32,
     "rationalizedCodabar", "A123456A"),
    ("barcode-inventory-code128", "Code 128 Inventory Barcode", "inventory", 60, 32, "code128",
     "SKU-1001"),
    ("barcode-inventory-code39", "Code 39 Asset Barcode", "inventory", 60, 32, "code39",
     "ASSET1001"),
    ("barcode-inventory-code93", "Code 93 Inventory Barcode", "inventory", 60, 32, "code93",
     "INV1001"),
    ("barcode-inventory-gs1-128", "GS1-128 Inventory Barcode", "inventory", 70, 32, "gs1-128",
     "(01)09521234543213(10)ABC123"),
    ("barcode-inventory-interleaved-2-of-5", "Interleaved 2 of 5 Inventory", "inventory", 60,
     32, "interleaved2of5", "2401234567"),
    ("barcode-inventory-itf14", "ITF-14 Carton Barcode", "inventory", 60, 32, "itf14",
     "09521234543213"),
    ("barcode-inventory-sscc18", "SSCC-18 Logistics Barcode", "inventory", 75, 32, "sscc18",
     "(00) 0 9528765 432101234 6"),
    ("barcode-shipping-codabar", "Codabar Shipping Barcode", "shipping-logistics", 60, 32,
     "rationalizedCodabar", "A123456A"),
    ("barcode-shipping-code128", "Code 128 Shipping Barcode", "shipping-logistics", 60, 32,
     "code128", "SKU-1001"),
    ("barcode-shipping-code39", "Code 39 Shipping Barcode", "shipping-logistics", 60, 32,
     "code39", "ASSET1001"),
    ("barcode-shipping-code93", "Code 93 Shipping Barcode", "shipping-logistics", 60, 32,
     "code93", "INV1001"),
    ("barcode-shipping-gs1-128", "GS1-128 Shipping Barcode", "shipping-logistics", 70, 32,
     "gs1-128", "(01)09521234543213(10)ABC123"),
    ("barcode-shipping-itf14", "ITF-14 Shipping Barcode", "shipping-logistics", 60, 32, "itf14",
     "09521234543213"),
    ("barcode-shipping-sscc18", "SSCC-18 Pallet Barcode", "shipping-logistics", 75, 32,
     "sscc18", "(00) 0 9528765 432101234 6"),
    ("barcode-qr-standard", "QR Code Label", "qr-codes", 50, 35, "qrcode",
     "https://example.com/product/1001"),
    ("barcode-qr-app-store", "QR Code App Store", "qr-codes", 50, 35, "qrcode",
     "https://apps.example.com/app/example"),
    ("barcode-qr-telephone", "QR Code Telephone", "qr-codes", 50, 35, "qrcode",
     "tel:+18005551234"),
    ("barcode-qr-url", "QR Code URL", "qr-codes", 50, 35, "qrcode",
     "https://example.com/support/1001"),
    ("barcode-qr-vcard", "QR Code vCard", "qr-codes", 50, 35, "qrcode", VCARD),
    ("barcode-coupons-databar-expanded", "GS1 DataBar Expanded", "coupons-databar", 75, 32,
     "databarexpanded", "(01)09521234543213(3103)000123"),
    ("barcode-coupons-databar-expanded-stacked", "GS1 DataBar Expanded Stacked",
     "coupons-databar", 75, 38, "databarexpandedstacked", "(01)09521234543213(3103)000123"),
    ("barcode-coupons-databar-limited", "GS1 DataBar Limited", "coupons-databar", 60, 32,
     "databarlimited", "(01)09521234543213"),
    ("barcode-coupons-databar-omni", "GS1 DataBar Omnidirectional", "coupons-databar", 60, 32,
     "databaromni", "(01)09521234543213"),
    ("barcode-coupons-databar-stacked", "GS1 DataBar Stacked", "coupons-databar", 60, 38,
     "databarstacked", "(01)09521234543213"),
    ("barcode-coupons-databar-stacked-omni", "GS1 DataBar Stacked Omnidirectional",
     "coupons-databar", 60, 38, "databarstackedomni", "(01)24012345678905"),
    ("barcode-coupons-databar-truncated", "GS1 DataBar Truncated", "coupons-databar", 60, 32,
     "databartruncated", "(01)09521234543213"),
    ("barcode-specialty-upca-ndc", "UPC-A National Drug Code", "specialty", 60, 32, "upca",
     "012345000058"),
]

FORMAT_NAMES = {
    "upca": "UPC-A", "ean13": "EAN-13", "ean8": "EAN-8", "gs1-128": "GS1-128", "isbn": "ISBN",
    "ismn": "ISMN", "issn": "ISSN", "upce": "UPC-E", "rationalizedCodabar": "Codabar",
    "code128": "Code 128", "code39": "Code 39", "code93": "Code 93",
    "interleaved2of5": "Interleaved 2 of 5", "itf14": "ITF-14", "sscc18": "SSCC-18",
    "qrcode": "QR Code", "databarexpanded": "GS1 DataBar Expanded",
    "databarexpandedstacked": "GS1 DataBar Expanded Stacked",
    "databarlimited": "GS1 DataBar Limited", "databaromni": "GS1 DataBar Omnidirectional",
    "databarstacked": "GS1 DataBar Stacked",
    "databarstackedomni": "GS1 DataBar Stacked Omnidirectional",
    "databartruncated": "GS1 DataBar Truncated",
}


def barcode_sample(ident, name, category, width, height, fmt, sample):
    d = Design(width, height)
    if fmt == "qrcode":
        d.elements = [
            {"id": "qr", "type": "qrcode", "x": 0.08, "y": 0.18, "w": 0.36, "h": 0.58,
             "barcodeFormat": "qrcode", "field": "qrValue", "staticText": sample,
             "style": {"color": "#000000", "backgroundColor": "#FFFFFF",
                       "qrErrorCorrection": "M"}},
            {"id": "title", "type": "text", "x": 0.5, "y": 0.18, "w": 0.42, "h": 0.2,
             "staticText": name,
             "style": {"fontSize": 6.2, "fontWeight": "bold", "textAlign": "left",
                       "color": "#111827"}},
            {"id": "caption", "type": "text", "x": 0.5, "y": 0.45, "w": 0.42, "h": 0.13,
             "staticText": "QR Code",
             "style": {"fontSize": 5.2, "textAlign": "left", "color": "#4B5563"}},
        ]
    else:
        d.elements = [
            {"id": "title", "type": "text", "x": 0.06, "y": 0.08, "w": 0.88, "h": 0.16,
             "staticText": name,
             "style": {"fontSize": 6.5, "fontWeight": "bold", "textAlign": "center",
                       "color": "#111827"}},
            {"id": "barcode", "type": "barcode", "x": 0.08, "y": 0.31, "w": 0.84, "h": 0.4,
             "barcodeFormat": fmt, "field": "barcodeValue", "staticText": sample,
             "style": {"color": "#000000", "backgroundColor": "#FFFFFF", "showText": True}},
            {"id": "caption", "type": "text", "x": 0.08, "y": 0.77, "w": 0.84, "h": 0.12,
             "staticText": fmt.upper(),
             "style": {"fontSize": 5.2, "textAlign": "center", "color": "#4B5563"}},
        ]
    description = f"{FORMAT_NAMES[fmt]} sample label that prints the value of each row."
    return record(ident, name, description, category, d,
                  background(border_color="#D1D5DB", border_width=1, radius=1),
                  layout=custom_sheet(width, height))


# ---------------------------------------------------------------------------------------
# Table 3: Avery-compatible sheet labels
# ---------------------------------------------------------------------------------------

# id part, name, label w, h, paper, rows, cols, margins (t, r, b, l), gaps (x, y), radius,
# fonts (title, detail), round, compatible parts
AVERY = [
    ("5160", "Avery 5160 Compatible Address Labels", 66.675, 25.4, LETTER, 10, 3,
     (12.7, 3.968, 12.7, 3.969), (3.969, 0), 1.588, (10, 8), False,
     ["5160", "5260", "5520", "5960", "8160", "8460", "18160"]),
    ("5302", "Avery 5302 Compatible Tent Cards", 88.9, 101.6, LETTER, 2, 2,
     (31.75, 12.7, 31.75, 12.7), (12.7, 12.7), 2, (18, 12), False, ["5302", "tent card"]),
    ("5161", "Avery 5161 Compatible Address Labels", 101.6, 25.4, LETTER, 10, 2,
     (12.7, 3.968, 12.7, 3.969), (4.763, 0), 1.588, (10, 8), False,
     ["5161", "5261", "5961", "8161"]),
    ("5162", "Avery 5162 Compatible Address Labels", 101.6, 33.867, LETTER, 7, 2,
     (21.167, 3.968, 21.164, 3.969), (4.763, 0), 1.588, (10, 8), False,
     ["5162", "5262", "5962", "8162", "8462"]),
    ("5163", "Avery 5163 Compatible Shipping Labels", 101.6, 50.8, LETTER, 5, 2,
     (12.7, 3.81, 12.7, 4.127), (4.763, 0), 3.175, (10, 8), False,
     ["5163", "5263", "5963", "8163", "8463"]),
    ("6873", "Avery 6873 Compatible GHS / Shipping Labels", 95.25, 50.8, LETTER, 4, 2,
     (28.575, 9.525, 28.575, 9.525), (6.35, 6.35), 3.175, (10, 10), False,
     ["6873", "GHS", "shipping"]),
    ("5164", "Avery 5164 Compatible Shipping Labels", 101.6, 84.667, LETTER, 3, 2,
     (12.7, 3.968, 12.699, 3.969), (4.763, 0), 3.175, (10, 8), False,
     ["5164", "5264", "8164", "8464"]),
    ("5167", "Avery 5167 Compatible Return Address Labels", 44.45, 12.7, LETTER, 20, 4,
     (12.7, 7.145, 12.7, 7.144), (7.937, 0), 1.588, (7, 6), False,
     ["5167", "5267", "6467", "8167", "8667"]),
    ("5168", "Avery 5168 Compatible Shipping Labels", 88.9, 127, LETTER, 2, 2,
     (12.7, 12.7, 12.7, 12.7), (12.7, 0), 1.588, (10, 8), False, ["5168", "8168"]),
    ("5193", "Avery 5193 Compatible Round Labels", 41.276, 41.276, LETTER, 6, 4,
     (13.945, 10.561, 13.944, 10.559), (9.892, 0.771), 2, (7, 6), True,
     ["5193", "round", "1.625 in"]),
    ("5194", "Avery 5194 Compatible Round Labels", 63.5, 63.5, LETTER, 4, 3,
     (10.795, 7.366, 13.462, 5.334), (6.35, 0.381), 2, (10, 8), True,
     ["5194", "round", "2.5 in"]),
    ("5195", "Avery 5195 Compatible Return Address Labels", 44.45, 16.916, LETTER, 15, 4,
     (13.487, 9.145, 12.173, 7.544), (7.137, 0), 1.6, (7, 6), False, ["5195", "8195", "5155"]),
    ("5197", "Avery 5197 Compatible Address Labels", 101.6, 38.1, LETTER, 6, 2,
     (25.4, 4.763, 25.4, 4.762), (3.175, 0), 1.588, (10, 8), False, ["5197"]),
    ("5366", "Avery 5366 Compatible Filing Labels", 87.313, 16.933, LETTER, 15, 2,
     (12.7, 13.493, 12.705, 13.494), (14.287, 0), 1.588, (7, 6), False,
     ["5366", "5066", "5166", "5266", "8366"]),
    ("5395", "Avery 5395 Compatible Name Badge Labels", 85.725, 59.267, LETTER, 4, 2,
     (14.817, 17.462, 14.816, 17.463), (9.525, 4.233), 4.762, (10, 8), False, ["5395", "8395"]),
    ("7160", "Avery 7160 Compatible Mailing Labels", 63.994, 38.1, A4, 7, 3,
     (15.487, 6.447, 14.813, 7.479), (2.046, 0), 1.764, (10, 8), False,
     ["7160", "L7160", "J8160"]),
    ("7161", "Avery 7161 Compatible Mailing Labels", 63.571, 46.778, A4, 6, 3,
     (8.114, 7.153, 8.393, 7.408), (2.363, -0.035), 2.469, (10, 8), False,
     ["7161", "L7161", "J8161"]),
    ("7162", "Avery 7162 Compatible Mailing Labels", 99.095, 33.902, A4, 8, 2,
     (12.982, 4.437, 12.802, 3.986), (3.387, 0), 1.764, (10, 8), False,
     ["7162", "L7162", "J8162"]),
    ("7163", "Avery 7163 Compatible Mailing Labels", 99.095, 38.1, A4, 7, 2,
     (15.169, 4.543, 15.131, 3.351), (3.916, 0), 1.764, (10, 8), False,
     ["7163", "L7163", "J8163"]),
    ("7164", "Avery 7164 Compatible Address Labels", 63.5, 71.98, A4, 4, 3,
     (3.528, 7.152, 5.552, 7.352), (2.498, 0), 2.999, (10, 8), False, ["7164", "L7164"]),
    ("7165", "Avery 7165 Compatible Address Labels", 99.06, 67.73, A4, 4, 2,
     (13.04, 4.63, 13.04, 4.67), (2.58, 0), 2, (10, 8), False, ["7165", "L7165", "J8165"]),
    ("7169", "Avery 7169 Compatible Shipping Labels", 99.095, 138.994, A4, 2, 2,
     (7.056, 4.402, 11.956, 5.009), (2.399, 0), 2.117, (10, 8), False,
     ["7169", "L7169", "J8169"]),
    ("8195", "Avery 8195 Compatible Return Address Labels", 44.45, 16.916, LETTER, 15, 4,
     (13.487, 9.145, 12.173, 7.544), (7.137, 0), 1.6, (7, 6), False, ["8195", "5195"]),
    ("8651", "Avery 8651 Compatible Mini Address Labels", 38.1, 21.198, A4, 13, 5,
     (10.901, 4.797, 10.525, 4.699), (2.501, 0), 1.764, (7, 6), False,
     ["8651", "L7651", "J8651"]),
    ("38931", "Avery 38931 Compatible Rectangular Labels", 70, 25, A4, 11, 3,
     (10, 0, 12, 0), (0, 0), 2, (10, 8), False, ["38931"]),
    ("l4770", "Avery L4770 Compatible Mini Labels", 45.7, 25.4, A4, 10, 4,
     (22, 8.8, 21, 10), (2.8, 0), 1.5, (7, 6), False, ["L4770"]),
    ("l4785", "Avery L4785 Compatible Name Badge Labels", 80, 50, A4, 5, 2,
     (13, 17, 14, 18), (15, 5), 4, (10, 8), False, ["L4785", "name badge"]),
    ("22807", "Avery 22807 Compatible Round Labels", 50.8, 50.8, LETTER, 4, 3,
     (14.288, 20.636, 23.812, 7.938), (17.463, 12.7), 2, (10, 8), True,
     ["22807", "round", "2 in"]),
    ("22830", "Avery 22830 Compatible Scallop Round Labels", 57.15, 57.15, LETTER, 3, 3,
     (28.575, 13.493, 41.275, 10.319), (10.319, 19.05), 2, (10, 8), True,
     ["22830", "scallop", "round"]),
    ("94066", "Avery 94066 Compatible Round Labels", 25.4, 25.4, LETTER, 9, 7,
     (12.7, 7.938, 12.7, 7.938), (3.704, 3.175), 2, (7, 6), True, ["94066", "round", "1 in"]),
    ("94089", "Avery 94089 Compatible Round Labels", 50.8, 50.8, LETTER, 5, 4,
     (12.7, 6.35, 12.7, 6.35), (0, 0), 2, (10, 8), True, ["94089", "round", "2 in"]),
    ("94091", "Avery 94091 Compatible Round Labels", 38.1, 38.1, LETTER, 6, 5,
     (12.7, 4.762, 22.225, 7.938), (3.175, 3.175), 2, (7, 6), True,
     ["94091", "round", "1.5 in"]),
    ("94500", "Avery 94500 Compatible Round Labels", 25.4, 25.4, LETTER, 8, 6,
     (15.875, 15.875, 15.875, 15.875), (6.35, 6.35), 2, (7, 6), True,
     ["94500", "round", "1 in"]),
]


def number_text(v):
    return ("%.3f" % v).rstrip("0").rstrip(".")


def avery_description(part, name, width, height, paper, rows, cols, keywords):
    paper_name = "US Letter" if paper is LETTER else "A4"
    parts = [k for k in keywords if any(ch.isdigit() for ch in k) and " " not in k]
    label = "Avery " + part.upper()
    text = (f"{number_text(width)} x {number_text(height)} mm, {paper_name}, "
            f"{rows * cols} per sheet.")
    others = [p for p in parts if p.upper() != part.upper()]
    if others:
        text += " Same layout as " + label + ", " + ", ".join(others[:-1]) + \
            (" and " if len(others) > 1 else "") + others[-1] + "."
    else:
        text += " Same layout as " + label + "."
    return text


def avery_label(entry):
    (part, name, width, height, paper, rows, cols, margins, gaps, radius, fonts, round_shape,
     keywords) = entry
    ident = f"avery-{part}-compatible"
    title_size, detail_size = fonts
    d = Design(width, height)
    if part == "5302":
        d.elements = [
            {"id": "title", "type": "text", "x": 0.08, "y": 0.28, "w": 0.84, "h": 0.16,
             "field": "name", "staticText": "Table card title",
             "style": {"fontSize": title_size, "fontWeight": "bold", "textAlign": "center",
                       "color": "#111827"}},
            {"id": "detail", "type": "text", "x": 0.12, "y": 0.48, "w": 0.76, "h": 0.14,
             "field": "description", "staticText": "Details or price",
             "style": {"fontSize": detail_size, "textAlign": "center", "color": "#374151"}},
        ]
    elif part == "6873":
        d.text("title", 4, 4, 58, 7, title_size, field="name", static="GHS label title",
               bold=True)
        d.text("signal-word", 4, 12, 58, 6, title_size, field="signal_word", static="Danger",
               bold=True, color="#b91c1c")
        d.text("detail", 4, 19, 58, 27, detail_size, field="description",
               static="Hazard and precautionary statements", color="#374151",
               verticalAlign="top")
        d.qr("sds-qr", 66, 13, 25, 25, field="sku", static="https://example.com/sds/sample")
    else:
        small = detail_size == 6
        d.elements = [
            {"id": "title", "type": "text", "x": 0.07, "y": 0.12, "w": 0.86, "h": 0.22,
             "field": "name", "staticText": "Label title",
             "style": {"fontSize": title_size, "fontWeight": "bold", "textAlign": "center",
                       "color": "#111827"}},
            {"id": "detail", "type": "text", "x": 0.08, "y": 0.42, "w": 0.84,
             "h": 0.44 if small else 0.22, "field": "description",
             "staticText": "Details or address line",
             "style": {"fontSize": detail_size, "textAlign": "center", "color": "#374151"}},
        ]
    description = avery_description(part, name, width, height, paper, rows, cols, keywords)
    return record(ident, name, description, "avery", d,
                  background(border_color="#111827", border_width=1, radius=radius),
                  keywords=keywords,
                  layout=sheet(paper, rows, cols, margins, gaps, round_shape))


# ---------------------------------------------------------------------------------------
# Output
# ---------------------------------------------------------------------------------------

def catalogue():
    result = [make() for make in INDIVIDUAL]
    result += [barcode_sample(*row) for row in BARCODE_SAMPLES]
    for entry in AVERY:
        result.append(avery_label(entry))
        if entry[0] == "5163":
            result += [make() for make in GHS]
    return result


def dump_compact(value, indent=0):
    """Pretty JSON where each element and each small record stays on one line."""
    pad = "  " * indent
    if isinstance(value, dict):
        inline = json.dumps(value, ensure_ascii=False)
        is_element = "type" in value and "x" in value
        if is_element or len(inline) + len(pad) <= 120:
            return inline
        items = [f'{pad}  {json.dumps(k)}: {dump_compact(v, indent + 1).lstrip()}'
                 for k, v in value.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(value, list):
        inline = json.dumps(value, ensure_ascii=False)
        if len(inline) + len(pad) <= 100 or not value or not isinstance(value[0], dict):
            return inline
        items = [pad + "  " + dump_compact(v, indent + 1).lstrip() for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return json.dumps(value, ensure_ascii=False)


def main():
    templates = catalogue()
    ids = [t["id"] for t in templates]
    if len(ids) != 130 or len(set(ids)) != 130:
        sys.exit(f"expected 130 unique designs, got {len(ids)} ({len(set(ids))} unique)")
    document = {"version": 1, "templates": templates}
    with open(OUT, "w", encoding="utf-8") as out:
        out.write(dump_compact(document) + "\n")
    print(f"wrote {len(templates)} designs to {os.path.relpath(OUT, ROOT)}")


if __name__ == "__main__":
    main()
