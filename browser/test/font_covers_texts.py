#!/usr/bin/python3
"""Every letter any text of the browser's content can show is in its cut-down font: a word or a
language added to the table with a letter outside the font would show as an empty box.
  font_covers_texts.py CONTENT_DIR      (the browser build's content/, hd/ below it)"""
import pathlib
import sys
import xml.etree.ElementTree as ET

from fontTools.ttLib import TTFont


def texts(root):
    for f in sorted(root.rglob("*.xml")):
        for element in ET.parse(f).iter():
            for value in list(element.attrib.values()) + [element.text or ""]:
                yield f.relative_to(root), value


def main():
    root = pathlib.Path(sys.argv[1]) / "hd"
    fonts = sorted(root.rglob("*.ttf"))
    if not fonts:
        sys.exit(f"font_covers_texts: no font under {root}")
    for font in fonts:
        letters = set(TTFont(font).getBestCmap())
        missing = {}
        for name, value in texts(root):
            for c in value:
                if c.isprintable() and not c.isspace() and ord(c) not in letters:
                    missing.setdefault(c, name)
        for c, name in sorted(missing.items()):
            print(f"font_covers_texts: {font.name} has no U+{ord(c):04X} '{c}' ({name} uses it)")
        if missing:
            sys.exit(1)
        print(f"font_covers_texts: {font.name} has every letter of the texts ({len(letters)} letters)")


main()
