#!/usr/bin/env python3
"""Cuts the fonts the browser build preloads down to the characters the game can show.

The characters come from every text the game reads (the tables and window templates under assets/, all of
it, so a new text cannot be missed) and from the sources (string literals reach the screen), plus all of
printable ASCII and the typographic marks numbers and sentences use. Each font keeps the characters it has;
the run fails when a character one of the full fonts has is in no subset, so a text never loses a glyph.

Run: /usr/bin/python3 tools/subset_fonts.py REPO OUT_DIR FONT...
Each subset goes to OUT_DIR/<basename of FONT>; a collection (.ttc) keeps its first face only, the one
the game loads.
"""
import logging
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

TEXT_EXTENSIONS = {'.txt', '.json', '.cpp', '.h'}
# Digits, punctuation and the marks a translated sentence or a number may use beside ASCII.
EXTRA = '\u00a0\u00b7\u00d7\u2013\u2014\u2018\u2019\u201c\u201d\u2022\u2026\u2212\u3000\u3001\u3002\uff01\uff0c\uff1a\uff1f'


# fontTools notes each table it drops (FFTM, a timestamp); only errors matter here.
logging.getLogger('fontTools.subset').setLevel(logging.ERROR)


def collect(repo):
    chars = {chr(c) for c in range(0x20, 0x7F)} | set(EXTRA)
    for top in ('assets', 'src'):
        for folder, _, files in os.walk(os.path.join(repo, top)):
            for name in files:
                if os.path.splitext(name)[1] not in TEXT_EXTENSIONS:
                    continue
                with open(os.path.join(folder, name), encoding='utf-8') as f:
                    chars.update(c for c in f.read() if c.isprintable())
    return chars


def cut(source, target, chars):
    font = TTFont(source, fontNumber=0, lazy=False)
    have = set(chr(c) for c in font.getBestCmap())
    keep = chars & have
    options = subset.Options()
    options.hinting = False  # stb_truetype draws outlines without hints
    options.notdef_outline = True
    options.ignore_missing_unicodes = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in keep])
    subsetter.subset(font)
    font.save(target)
    return have, set(chr(c) for c in TTFont(target).getBestCmap())


def main(argv):
    if len(argv) < 4:
        print('usage: subset_fonts.py REPO OUT_DIR FONT...', file=sys.stderr)
        return 2
    repo, out_dir, fonts = argv[1], argv[2], argv[3:]
    chars = collect(repo)
    os.makedirs(out_dir, exist_ok=True)
    full, cut_union = set(), set()
    for source in fonts:
        target = os.path.join(out_dir, os.path.basename(source))
        have, kept = cut(source, target, chars)
        full |= have
        cut_union |= kept
        print(f'subset_fonts: {os.path.basename(source)}: {len(kept)} characters, '
              f'{os.path.getsize(source)} -> {os.path.getsize(target)} bytes')
    lost = sorted((chars & full) - cut_union)
    if lost:
        print('subset_fonts: characters the game shows that no subset kept: ' +
              ' '.join(f'U+{ord(c):04X}' for c in lost), file=sys.stderr)
        return 1
    shown_without_glyph = sorted(c for c in chars - full if not c.isspace())
    if shown_without_glyph:
        print('subset_fonts: characters in no font at all (drawn as boxes): ' +
              ' '.join(f'U+{ord(c):04X}' for c in shown_without_glyph[:40]))
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
