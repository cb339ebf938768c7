#!/usr/bin/python3
"""Cuts a font down to the characters the pictures can draw, under a family name of
its own, so that the program can carry the very font the build drew with.

    subsetfont.py FONT FACE FAMILY OUT TEXTFILE...

FONT is a .ttf or .ttc file and FACE the number of the face in it; FAMILY the new
family name; OUT the font file to write. Every character of the TEXTFILEs (the
pictures' data files and drawing code) is kept, and printable ASCII. The output
is the same bytes for the same input.
"""

import sys

from fontTools import subset

# The notice a changed font carries, as its licence asks (the Arphic Public License
# wants the change and its date; the Bitstream Vera licence a name of its own): the
# date is that of this way of changing it, so that the output stays the same bytes.
CHANGED = "2026-12-13"


def main(argv):
    if len(argv) < 6:
        sys.exit(__doc__)
    font_file, face, family, out = argv[1], int(argv[2]), argv[3], argv[4]
    text = "".join(chr(c) for c in range(0x20, 0x7F))
    for name in argv[5:]:
        with open(name, encoding="utf-8") as f:
            text += f.read()

    options = subset.Options()
    options.font_number = face
    options.layout_features = ["*"]
    options.name_IDs = ["*"]
    options.notdef_outline = True
    font = subset.load_font(font_file, options, dontLoadGlyphNames=True)
    font.recalcTimestamp = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=text)
    subsetter.subset(font)

    # A family of its own, so that it never stands in for the system's copy of
    # the font, which the window's own text uses.
    names = font["name"]
    style = names.getDebugName(2) or "Regular"
    original = names.getDebugName(1) or "the original font"
    for record in list(names.names):
        if record.nameID in (1, 16):
            names.setName(family, record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID in (4, 18):
            names.setName(f"{family} {style}", record.nameID, record.platformID, record.platEncID, record.langID)
        elif record.nameID == 6:
            names.setName(family.replace(" ", "") + "-" + style.replace(" ", ""), record.nameID,
                          record.platformID, record.platEncID, record.langID)
    notice = (f"Changed {CHANGED} by the build of the Brevik typing tutor from {original}: "
              f"cut down to the characters its pictures draw and renamed {family}.")
    names.setName(notice, 10, 3, 1, 0x409)
    names.setName(notice, 10, 1, 0, 0)
    font.save(out)


if __name__ == "__main__":
    main(sys.argv)
