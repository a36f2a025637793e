#!/usr/bin/env python3
"""A small HTTP server on 127.0.0.1 for the web-address and Google Sheets import tests.
Prints "PORT <n>" once listening; serves until its standard input closes."""

import gzip
import json
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit

RSS = b"""<?xml version="1.0"?><rss version="2.0" xmlns:media="http://search.yahoo.com/mrss/"><channel>
<item><title>Lamp</title><media:content url="https://shop.example/lamp.jpg"/></item>
<item><title>Chair</title></item></channel></rss>"""

SIGN_IN = b"""<!DOCTYPE html><html lang="en"><head><title>Sign in - Google Accounts</title></head>
<body><form action="/signin"><input type="email" name="identifier"></form></body></html>"""

# The numbers of data_test_support.h's kNumberTexts, as a JSON feed writes them.
NUMBERS = [100000, 1000000, 20000000, 0.5, 9.99, 45292, 4006381333931, -250000, 0.000001, 1.5e-7, 1e21, 123456.789]

ERROR_PAGE = b"""\n  <!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 4.01//EN"><HTML><body>Oops</body></HTML>"""

# Rows from the web naming pictures: on the web (kept), on this computer (left out).
PICTURE_ROWS = (b"name,picture\nWeb,https://shop.example/a.png\nInline,data:image/png;base64,iVBORw0KGgo=\n"
                b"File,file:///etc/hostname\nPath,/etc/passwd\nNone,\n")

# A CSV packed as gzip, and a gzip bomb: 4 MB of rows in a few kilobytes.
PACKED = gzip.compress(b"name,price\nApple,1\nPear,2\n")
BOMB = gzip.compress(b"name\n" + b"endless row\n" * ((4 << 20) // 12))

# path -> (status, content type or None, body, extra headers)
ROUTES = {
    "/sign-in.csv": (200, "text/html; charset=utf-8", SIGN_IN, {}),
    "/error-page.json": (200, "application/json", ERROR_PAGE, {}),
    "/page.xml": (200, "application/xhtml+xml", b"<html><body><p>a</p><p>b</p></body></html>", {}),
    "/pictures.csv": (200, "text/csv", PICTURE_ROWS, {}),
    "/packed.csv": (200, "text/csv", PACKED, {"Content-Encoding": "gzip"}),
    "/bomb.csv": (200, "text/csv", BOMB, {"Content-Encoding": "gzip"}),
    "/products.csv": (200, "text/csv", b"Product Name,UPC,Retail Price\nApple,0001,1.50\nPear,0002,2\n", {}),
    "/list.json": (200, "application/json",
                   b'[{"name":"Apple","price":1.5,"tags":["a","b"],"stock":null,"big":12345678901234567},'
                   b'{"name":"Pear","price":2,"only_later":"x"}]', {}),
    "/numbers.json": (200, "application/json",
                      json.dumps([{"name": f"n{i}", "price": n} for i, n in enumerate(NUMBERS)]).encode(), {}),
    "/object.json": (200, "application/json", b'{"name":"Apple"}', {}),
    "/empty.json": (200, "application/json", b"[]", {}),
    "/bad.json": (200, "application/json", b"{oops", {}),
    "/feed": (200, "application/rss+xml; charset=utf-8", RSS, {}),
    "/leading-angle": (200, "text/plain", b"  \n<rows><row><a>1</a></row><row><a>2</a></row></rows>", {}),
    "/data.json": (200, "application/json", b'[{"a":1}]', {}),
    "/plain.json": (200, "text/plain", b'[{"a":1}]', {}),
    "/unknown": (200, "text/plain", b"hello", {}),
    "/no-type": (200, None, b"name\nApple\n", {}),
    "/missing.csv": (404, "text/html", b"<h1>Not Found</h1>", {}),
    "/redirect.csv": (302, None, b"", {"Location": "/products.csv"}),
    "/loop": (302, None, b"", {"Location": "/loop"}),
    "/huge.csv": (200, "text/csv", b"name\n" + b"x" * (2 << 20), {}),
    "/spreadsheets/d/Sheet_ok-1/export": (200, "text/csv", b"name,price\nApple,1\nPear,2\n", {}),
    "/spreadsheets/d/private/export": (302, None, b"", {"Location": "/ServiceLogin?continue=x"}),
    "/ServiceLogin": (200, "text/html; charset=utf-8", SIGN_IN, {}),
    "/spreadsheets/d/empty/export": (200, "text/csv", b"name,price\n", {}),
    "/spreadsheets/d/gone/export": (404, "text/html", b"<h1>Not Found</h1>", {}),
}

requests = []


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def do_GET(self):
        url = urlsplit(self.path)
        requests.append(self.path)
        if url.path == "/last-request":
            body = (requests[-2] if len(requests) > 1 else "").encode()
            return self.reply(200, "text/plain", body, {})
        if url.path == "/slow.csv":
            time.sleep(int(url.query.partition("ms=")[2] or 3000) / 1000)
            return self.reply(200, "text/csv", b"name\nLate\n", {})
        if url.path == "/huge-stream.csv":
            # No length given: the size cap must notice while the bytes arrive.
            self.send_response(200)
            self.send_header("Content-Type", "text/csv")
            self.send_header("Connection", "close")
            self.end_headers()
            try:
                self.wfile.write(b"name\n")
                for _ in range(64):
                    self.wfile.write(b"y" * 65536)
            except (BrokenPipeError, ConnectionResetError):
                pass
            self.close_connection = True
            return
        if url.path.startswith("/spreadsheets/") and url.query != "format=csv":
            return self.reply(400, "text/plain", b"bad export request", {})
        route = ROUTES.get(url.path)
        if route is None:
            return self.reply(404, "text/plain", b"no such page", {})
        self.reply(*route)

    def reply(self, status, content_type, body, headers):
        self.send_response(status)
        if content_type:
            self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body)))
        for key, value in headers.items():
            self.send_header(key, value)
        self.end_headers()
        try:
            self.wfile.write(body)
        except (BrokenPipeError, ConnectionResetError):
            pass


def main():
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    threading.Thread(target=server.serve_forever, daemon=True).start()
    sys.stdout.write(f"PORT {server.server_address[1]}\n")
    sys.stdout.flush()
    sys.stdin.read()
    server.shutdown()


if __name__ == "__main__":
    main()
