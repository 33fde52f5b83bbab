#!/usr/bin/env python3
"""Prints the text of every glyph a PDF shows, page by page (a form feed between pages).

A second reader beside poppler's pdftotext, and a plainer one: it follows the content
streams' text-showing operators and the fonts' ToUnicode maps, and takes no notice of
marked-content spans (/ActualText), as several PDF viewers do when they copy text. A glyph
drawn twice therefore reads twice here.

Only what a PDF written by Qt holds is understood: Flate streams, Type0 fonts with
two-byte codes, ToUnicode maps of bfchar and bfrange.
"""
import re
import sys
import zlib

OBJECT = re.compile(rb"(\d+)\s+0\s+obj(.*?)endobj", re.S)
REFERENCE = rb"(\d+)\s+0\s+R"


def objects(data):
    found = {}
    for match in OBJECT.finditer(data):
        found[int(match.group(1))] = match.group(2)
    return found


def dictionary(body):
    start = body.find(b"<<")
    end = body.find(b"stream")
    return body[start:end] if end >= 0 else body[start:]


def stream(body, objs):
    head = dictionary(body)
    start = body.find(b"stream")
    if start < 0:
        return b""
    start += len(b"stream")
    if body[start:start + 2] == b"\r\n":
        start += 2
    elif body[start:start + 1] in (b"\n", b"\r"):
        start += 1
    length = re.search(rb"/Length\s+" + REFERENCE, head)
    if length:
        size = int(objs[int(length.group(1))].strip())
    else:
        size = int(re.search(rb"/Length\s+(\d+)", head).group(1))
    raw = body[start:start + size]
    if b"/FlateDecode" in head:
        raw = zlib.decompress(raw)
    return raw


def unicode_map(cmap):
    mapping = {}
    hexes = lambda text: re.findall(rb"<([0-9A-Fa-f]*)>", text)
    for block in re.findall(rb"beginbfchar(.*?)endbfchar", cmap, re.S):
        values = hexes(block)
        for code, text in zip(values[0::2], values[1::2]):
            mapping[int(code, 16)] = bytes.fromhex(text.decode()).decode("utf-16-be")
    for block in re.findall(rb"beginbfrange(.*?)endbfrange", cmap, re.S):
        for line in re.findall(rb"<[0-9A-Fa-f]+>\s*<[0-9A-Fa-f]+>\s*(?:\[[^\]]*\]|<[0-9A-Fa-f]+>)", block):
            values = hexes(line)
            first, last = int(values[0], 16), int(values[1], 16)
            targets = values[2:]
            if b"[" in line:
                for offset, text in enumerate(targets):
                    mapping[first + offset] = bytes.fromhex(text.decode()).decode("utf-16-be")
            else:
                base = bytes.fromhex(targets[0].decode()).decode("utf-16-be")
                for offset in range(last - first + 1):
                    mapping[first + offset] = base[:-1] + chr(ord(base[-1]) + offset)
    return mapping


def resolve(text, objs):
    match = re.fullmatch(rb"\s*" + REFERENCE + rb"\s*", text)
    return objs[int(match.group(1))] if match else text


def page_fonts(page, objs):
    resources = re.search(rb"/Resources\s*(" + REFERENCE + rb"|<<.*)", page, re.S)
    if not resources:
        return {}
    body = resources.group(1)
    if re.match(REFERENCE, body):
        body = resolve(body, objs)
    fonts = re.search(rb"/Font\s*(" + REFERENCE + rb"|<<(.*?)>>)", body, re.S)
    if not fonts:
        return {}
    listing = fonts.group(3) if fonts.group(3) is not None else resolve(fonts.group(1), objs)
    result = {}
    for name, number in re.findall(rb"/([A-Za-z0-9_.+-]+)\s+" + REFERENCE, listing):
        font = objs[int(number)]
        to_unicode = re.search(rb"/ToUnicode\s+" + REFERENCE, font)
        result[name] = unicode_map(stream(objs[int(to_unicode.group(1))], objs)) if to_unicode else {}
    return result


TOKEN = re.compile(rb"/[^\s/\[\]<>()]+|<[0-9A-Fa-f\s]*>|\((?:\\.|[^\\)])*\)|\[|\]|[^\s/\[\]<>()]+")


def shown_text(content, fonts):
    text = []
    operands = []
    font = {}
    for token in TOKEN.findall(content):
        if token.startswith(b"/") or token.startswith(b"<") or token.startswith(b"(") or token in (b"[", b"]"):
            operands.append(token)
            continue
        if re.fullmatch(rb"[-+.0-9]+", token):
            operands.append(token)
            continue
        if token == b"Tf" and len(operands) >= 2:
            font = fonts.get(operands[-2][1:], {})
        elif token in (b"Tj", b"TJ", b"'", b'"'):
            for operand in operands:
                if operand.startswith(b"<"):
                    codes = re.sub(rb"\s", b"", operand[1:-1])
                    for i in range(0, len(codes) - 3, 4):
                        text.append(font.get(int(codes[i:i + 4], 16), "\ufffd"))
        operands = []
    return "".join(text)


def main():
    data = open(sys.argv[1], "rb").read()
    objs = objects(data)
    pages = []
    for number in sorted(objs):
        body = objs[number]
        if not re.search(rb"/Type\s*/Page[^s]", body):
            continue
        fonts = page_fonts(body, objs)
        contents = re.search(rb"/Contents\s*(\[[^\]]*\]|" + REFERENCE + rb")", body)
        text = ""
        for reference in re.findall(REFERENCE, contents.group(1)):
            text += shown_text(stream(objs[int(reference)], objs), fonts)
        pages.append(text)
    sys.stdout.write("\f".join(pages))


if __name__ == "__main__":
    main()
