#!/usr/bin/env python3
"""sfdtool against an independent CSV reader and writer: Python's csv module.

Exports a full collection of 1000 records and finds every record in what csv.reader reads; then
imports a file that csv.writer wrote as a spreadsheet would (byte-order mark, CRLF, quoted line
breaks) and finds every field in the collection written. The record layout is spelled out here
on purpose, so that the tool is checked against a second reading of it."""
import csv
import io
import os
import random
import subprocess
import sys
import tempfile

FIELDS = [("Artist", 0, 41), ("Title", 41, 41), ("Label", 82, 26), ("Class", 108, 16),
          ("Format", 124, 16), ("Sort Name", 140, 16), ("Year", 156, 5), ("Keywords", 161, 41)]
UNDEFINED = {0x81, 0x8D, 0x8F, 0x90, 0x9D}  # no character in Windows-1252: carried as C1 controls


def decode(raw):
    return "".join(chr(b) if b in UNDEFINED else bytes([b]).decode("cp1252") for b in raw)


def encode(text):
    return bytes(ord(c) if ord(c) in UNDEFINED else c.encode("cp1252")[0] for c in text)


def make_collection(count, seed):
    rng = random.Random(seed)
    alphabet = [b for b in range(1, 256)]
    words = ["Bj\xf6rk", "Sigur R\xf3s", "Mot\xf6rhead", "caf\xe9, cr\xe8me", 'say "hi"',
             "two\r\nlines", "line\nbreak", " lead", "trail ", "\u20acuro \u0160\u0153", ""]
    records, texts = bytearray(), []
    for i in range(count):
        record, fields = bytearray(256), []
        for name, offset, width in FIELDS:
            if rng.random() < 0.3:
                raw = encode(rng.choice(words))[: width - 1]
            else:
                raw = bytes(rng.choice(alphabet) for _ in range(rng.randrange(width)))
            record[offset:offset + len(raw)] = raw
            fields.append(decode(raw))
        records += record
        texts.append(fields)
    return bytes(records), texts


def run(tool, *args):
    return subprocess.run([tool, *args], capture_output=True)


def main():
    tool = sys.argv[1]
    failures = 0
    with tempfile.TemporaryDirectory() as work:
        sfd = os.path.join(work, "full.sfd")
        data, texts = make_collection(1000, 14)
        with open(sfd, "wb") as f:
            f.write(data)
        done = run(tool, "export", sfd)
        if done.returncode != 0:
            print("export failed:", done.stderr.decode())
            return 1
        rows = list(csv.reader(io.StringIO(done.stdout.decode("utf-8"), newline="")))
        if rows[0] != [name for name, _, _ in FIELDS]:
            print("header:", rows[0])
            failures += 1
        if rows[1:] != texts:
            bad = next(i for i, (a, b) in enumerate(zip(rows[1:], texts)) if a != b) if len(rows) == 1001 else None
            print("records differ; rows read:", len(rows) - 1, "first differing record:", bad)
            failures += 1

        # A spreadsheet's CSV: columns in another order and case, synonyms, a byte-order mark.
        sheet = os.path.join(work, "sheet.csv")
        chosen = list(range(0, 1000, 5))
        with open(sheet, "w", encoding="utf-8-sig", newline="") as f:
            writer = csv.writer(f)  # the excel dialect: CRLF, quotes where needed
            writer.writerow(["YEAR", "album", "artist", "Genre", "Label", "Media", "Sort", "Notes", "Rating"])
            for t in (texts[i] for i in chosen):
                writer.writerow([t[6], t[1], t[0], t[3], t[2], t[4], t[5], t[7], "5"])
        out = os.path.join(work, "sheet.sfd")
        done = run(tool, "import", sheet, "-o", out)
        if done.returncode != 0:
            print("import failed:", done.stderr.decode()[:2000])
            return 1
        with open(out, "rb") as f:
            written = f.read()
        expected = b"".join(data[i * 256:(i + 1) * 256] for i in chosen)
        if written != expected:
            print("imported collection differs from the records written:", len(written) // 256, "records")
            failures += 1
    print("%d passed, %d failed" % (2 - failures, failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
