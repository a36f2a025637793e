#!/usr/bin/env python3
"""Broken, endless and huge inputs given to `tagsmith export`: for each, the time it takes,
its peak memory, its exit status and the first line it prints. Every case should end within
30 s and under 500 MB with one message naming the cause.

    bench/hostile_inputs.py [CASE...]      (default: all; the build must exist)

The million-row export is bench/large_export.sh. Web cases are served from 127.0.0.1.
"""
import http.server
import json
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import zipfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
BUILD = os.environ.get("TAGSMITH_BUILD_DIR", os.path.join(ROOT, "build"))
TIMER = shutil.which("gtime") or "/usr/bin/time"  # GNU time: Homebrew's gnu-time on macOS
LIMIT_S = 120


class Server(http.server.BaseHTTPRequestHandler):
    deep_json = b""
    bomb = b""

    def log_message(self, *args):
        pass

    def do_GET(self):
        try:
            if self.path == "/deep.json":
                self.answer(self.deep_json, "application/json")
            elif self.path == "/bomb.csv":
                self.answer(self.bomb, "text/csv", {"Content-Encoding": "gzip"})
            elif self.path == "/endless.csv":
                self.send_response(200)
                self.send_header("Content-Type", "text/csv")
                self.send_header("Transfer-Encoding", "chunked")
                self.end_headers()
                chunk = b"name\n" + b"endless row\n" * 5000
                while True:
                    self.wfile.write(b"%x\r\n%s\r\n" % (len(chunk), chunk))
            elif self.path.startswith("/slow/"):
                # A byte every 5 s: never long without progress, never done.
                self.send_response(200)
                self.send_header("Content-Type", "image/png")
                self.send_header("Content-Length", "100000")
                self.end_headers()
                while True:
                    self.wfile.write(b"\x89")
                    self.wfile.flush()
                    time.sleep(5)
            else:
                self.send_error(404)
        except (BrokenPipeError, ConnectionResetError):
            pass

    def answer(self, body, kind, headers=None):
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(len(body)))
        for key, value in (headers or {}).items():
            self.send_header(key, value)
        self.end_headers()
        self.wfile.write(body)


def gzip_bomb(size):
    """`size` bytes of CSV rows packed as gzip (about a thousandth of that)."""
    packer = zlib.compressobj(9, zlib.DEFLATED, 31)
    block = b"name\n" + b"bomb row\n" * ((64 << 20) // 9)
    parts = [packer.compress(block) for _ in range(size // len(block))]
    return b"".join(parts) + packer.flush()


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)
    return path


def design(folder, name, record):
    return write(os.path.join(folder, name), json.dumps(record).encode())


def repeated(path, head, piece, count, tail=b"\n"):
    with open(path, "wb") as f:
        f.write(head)
        block = piece * 100_000
        for _ in range(count // 100_000):
            f.write(block)
        f.write(piece * (count % 100_000))
        f.write(tail)
    return path


def one_cell_xlsx(path, size):
    """A workbook whose one cell unpacks to `size` bytes (a few megabytes packed)."""
    head = (b'<?xml version="1.0"?><worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main">'
            b'<sheetData><row r="1"><c r="A1" t="inlineStr"><is><t>name</t></is></c></row>'
            b'<row r="2"><c r="A2" t="inlineStr"><is><t>')
    tail = b"</t></is></c></row></sheetData></worksheet>"
    with zipfile.ZipFile(path, "w", zipfile.ZIP_DEFLATED) as z:
        z.writestr("[Content_Types].xml", b'<?xml version="1.0"?><Types xmlns="http://schemas.openxmlformats.org/'
                   b'package/2006/content-types"/>')
        z.writestr("xl/workbook.xml", b'<?xml version="1.0"?><workbook xmlns:r="r"><sheets><sheet name="S" '
                   b'sheetId="1" r:id="rId1"/></sheets></workbook>')
        z.writestr("xl/_rels/workbook.xml.rels", b'<?xml version="1.0"?><Relationships><Relationship Id="rId1" '
                   b'Type="worksheet" Target="worksheets/sheet1.xml"/></Relationships>')
        with z.open("xl/worksheets/sheet1.xml", "w", force_zip64=True) as sheet:
            sheet.write(head)
            block = b"a" * (64 << 20)
            for _ in range(size // len(block)):
                sheet.write(block)
            sheet.write(tail)
    return path


def cases(folder, web):
    text_element = {"id": "t", "type": "text", "x": 0.05, "y": 0.05, "w": 0.9, "h": 0.9,
                    "field": "name", "style": {"fontSize": 10}}
    zero_csv, zero_png = os.path.join(folder, "zero.csv"), os.path.join(folder, "zero.png")
    os.symlink("/dev/zero", zero_csv)
    os.symlink("/dev/zero", zero_png)
    fifo = os.path.join(folder, "fifo.csv")
    os.mkfifo(fifo)
    slow = os.path.join(folder, "slow.csv")
    write(slow, b"name,picture\n" + b"".join(b"row %d,%s/slow/%d.png\n" % (i, web.encode(), i) for i in range(60)))
    picture = {"id": "p", "type": "image", "x": 0, "y": 0, "w": 1, "h": 1, "field": "picture"}
    return {
        "deep design": lambda: ["--template", write(os.path.join(folder, "deep.json"),
                                                    b'{"id":"deep","elements":' + b"[" * 50_000 + b"]" * 50_000 + b"}")],
        "deep web JSON": lambda: ["--data", web + "/deep.json"],
        "gzip bomb over HTTP": lambda: ["--data", web + "/bomb.csv"],
        "data /dev/zero": lambda: ["--data", zero_csv],
        "data FIFO": lambda: ["--data", fifo],
        "picture /dev/zero": lambda: ["--template", design(folder, "zero-picture.json", {
            "id": "z", "width": 60, "height": 40,
            "elements": [{"id": "p", "type": "image", "x": 0, "y": 0, "w": 1, "h": 1, "src": "file://" + zero_png}]})],
        "endless chunked web": lambda: ["--data", web + "/endless.csv"],
        "100 M values in a row": lambda: ["--data", repeated(os.path.join(folder, "wide.csv"), b"name\n", b"a,", 100_000_000)],
        "one 200 MB value": lambda: ["--data", repeated(os.path.join(folder, "long.csv"), b"name\n", b"a", 200_000_000)],
        "xlsx one 3 GB cell": lambda: ["--data", one_cell_xlsx(os.path.join(folder, "cell.xlsx"), 3 << 30)],
        "xls sheets without size": lambda: ["--data", os.path.join(ROOT, "tests", "fixtures", "fuzz",
                                                                  "xls-sheets-without-size-lose-their-grids.xls")],
        "10 MB cell": lambda: ["--data", repeated(os.path.join(folder, "cell.csv"), b'name\n"', b"word ", 2_000_000, b'"\n')],
        "30 MB design text": lambda: ["--template", design(folder, "text.json", {
            "id": "t", "width": 60, "height": 40,
            "elements": [dict(text_element, field=None, staticText="word " * 6_000_000)]})],
        "60 slow pictures": lambda: ["--data", slow, "--template", design(folder, "picture.json", {
            "id": "p", "width": 60, "height": 40, "elements": [picture]})],
        "UTF-16 without BOM": lambda: ["--data", write(os.path.join(folder, "utf16.csv"),
                                                       "name\nAlpha\nBeta\n".encode("utf-16-le"))],
        "--single 1.79e308 mm": lambda: ["--single", "--template", design(folder, "wide.json", {
            "id": "w", "width": 1.79e308, "height": 40, "elements": [text_element]})],
    }


def run(arguments, folder):
    usage = os.path.join(folder, "usage")
    out = os.path.join(folder, "out.pdf")
    command = [TIMER, "-f", "%e %M", "-o", usage, os.path.join(BUILD, "tagsmith"), "export", *arguments, "-o", out]
    env = dict(os.environ, QT_QPA_PLATFORM="offscreen")
    try:
        done = subprocess.run(command, capture_output=True, text=True, errors="replace", timeout=LIMIT_S, env=env)
    except subprocess.TimeoutExpired:
        return f"still running after {LIMIT_S} s", ""
    seconds, kb = open(usage).read().split()[-2:]
    # The command's own lines; a log line (named by its category, "tagsmith.import: ...") only
    # where the command says nothing else.
    lines = [line for line in (done.stderr + done.stdout).splitlines() if line.strip()]
    own = [line for line in lines if not line.startswith("tagsmith.")]
    said = own if any(not line.startswith("Wrote ") for line in own) else lines
    left = "a PDF written" if os.path.exists(out) else "no file"
    if os.path.exists(out):
        os.remove(out)
    return f"{float(seconds):6.1f} s {int(kb) / 1024:7.0f} MB  exit {done.returncode}, {left}", said[:3]


def main():
    folder = tempfile.mkdtemp()
    try:
        Server.deep_json = b'[{"name": "a", "deep": ' + b"[" * 1_000_000 + b"]" * 1_000_000 + b"}]"
        Server.bomb = gzip_bomb(1 << 30)
        server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Server)
        server.daemon_threads = True
        threading.Thread(target=server.serve_forever, daemon=True).start()
        table = cases(folder, f"http://127.0.0.1:{server.server_address[1]}")
        for name in sys.argv[1:] or table:
            figures, said = run(table[name](), folder)
            print(f"{name:24} {figures}", *(f"{'':24} {line[:160]}" for line in said), sep="\n", flush=True)
    finally:
        shutil.rmtree(folder)


if __name__ == "__main__":
    main()
