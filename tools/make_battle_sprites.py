#!/usr/bin/env python3
"""Draws the nine gun icons assets/Atlas/UI/Upgrade/gun_1..9.png (one per soldier model, in its weapon
colour on a disc of its body colour), with the drawing helpers of make_ui_atlas.py.
Run: python3 tools/make_gun_icons.py
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import make_ui_atlas as ui  # noqa: E402
import make_soldiers  # noqa: E402

S = 128


def hexrgb(text):
    return tuple(int(text[k:k + 2], 16) for k in (1, 3, 5))


# Barrel length, barrel height, stock height, extra part: per model, so each gun reads apart.
SHAPES = {1: (44, 14, 30, None), 2: (96, 10, 26, None), 3: (80, 14, 30, "mag"), 4: (70, 20, 28, None),
          5: (96, 16, 30, "box"), 6: (64, 26, 28, "tube"), 7: (88, 22, 30, "barrels"), 8: (80, 12, 26, "tank"),
          9: (86, 16, 26, "orb")}


def icon(model):
    _, body, weapon, _, _ = make_soldiers.GUNS[model]
    length, height, grip, extra = SHAPES[model]
    img = ui.Image(S, S)
    img.draw(ui.circle(64, 64, 60), ui.shade(hexrgb(body), 0.7))
    img.draw(ui.circle(64, 64, 54), hexrgb(body))
    colour = hexrgb(weapon)
    x0 = 64 - length / 2
    barrel = ui.round_box(64, 56, length / 2, height / 2, 4)
    handle = ui.round_box(x0 + 16, 56 + height / 2 + grip / 2, 8, grip / 2, 4)
    shape = ui.union(barrel, handle)
    if extra == "mag":
        shape = ui.union(shape, ui.round_box(64, 56 + height / 2 + 12, 7, 14, 3))
    elif extra == "box":
        shape = ui.union(shape, ui.round_box(60, 56 + height / 2 + 10, 14, 12, 3))
    elif extra == "tube":
        shape = ui.union(shape, ui.circle(64 + length / 2, 56, height / 2 + 4))
    elif extra == "barrels":
        for dy in (-6, 0, 6):
            shape = ui.union(shape, ui.round_box(64 + length / 2 - 6, 56 + dy, 14, 2.5, 2))
    elif extra == "tank":
        shape = ui.union(shape, ui.round_box(x0 + 4, 70, 12, 22, 10))
    elif extra == "orb":
        shape = ui.union(shape, ui.circle(64 + length / 2, 56, 9))
    img.draw(ui.grow(shape, 4), ui.INK)
    img.draw(shape, colour)
    img.draw(ui.round_box(64, 56 - height / 4, length / 2 - 4, 2, 1), ui.shade(colour, 1.4), alpha=0.8)
    return img


def main():
    out = os.path.join(os.path.dirname(__file__), "..", "assets", "Atlas", "UI", "Upgrade")
    os.makedirs(out, exist_ok=True)
    for model in make_soldiers.GUNS:
        icon(model).save(os.path.join(out, "gun_%d.png" % model))


if __name__ == "__main__":
    main()
