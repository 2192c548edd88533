#!/usr/bin/env python3
"""Writes the window templates under assets/ui/ from the layouts below (canvas units of the 1080 x 1920
reference; y up, anchors as fractions of the parent). Run: python3 tools/make_ui_templates.py
"""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets")

INK = "#1E2430"
INK_SOFT = "#5B6475"
WHITE = "#FFFFFF"
GOLD = "#FFC83D"

# The type scale at the reference: titles, numbers that matter, buttons, body.
TITLE, NUMBER, BUTTON, BODY = 96, 64, 44, 36

CENTER = 4  # TextAnchor.MiddleCenter
LEFT = 3    # TextAnchor.MiddleLeft


def rect(anchor=(0.5, 0.5), pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def node(name, *components, children=(), active=True):
    n = {"name": name, "layer": "UI", "components": list(components)}
    if children:
        n["children"] = list(children)
    if not active:
        n["active"] = False
    return n


def image(sprite=None, color=WHITE, raycast=False, **extra):
    c = {"type": "UiImage", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def text(value, size, color=INK, align=CENTER):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": align,
            "raycastTarget": False}


def button(disabled=None, pressed=0.95):
    """Pressed: scaled to 0.95 and darker; disabled: the grey face."""
    b = {"type": "Button", "pressedScale": pressed}
    if disabled:
        b["disabledSprite"] = disabled
    return b


def label(name, value, size, color=INK, anchor=(0.5, 0.5), pos=(0, 0), box=(600, 100), align=CENTER,
          pivot=(0.5, 0.5)):
    return node(name, rect(anchor, pos, box, pivot), text(value, size, color, align))


def info(**fields):
    c = {"type": "WindowInfo"}
    c.update(fields)
    return c


def window(name, script, window_info, *children):
    return node(name, rect(stretch=True), {"type": script}, window_info,
                children=[node("Root", rect(stretch=True), children=children)])


def badge(name="Tip"):
    return node(name, rect((1, 1), (-22, -22), (80, 80)), image("Atlas/UI/badge"),
                children=[label("Mark", "!", BUTTON, WHITE, box=(80, 80))], active=False)


def square_button(name, sprite, icon, caption, anchor, pos):
    return node(name, rect(anchor, pos, (280, 280)), image(sprite, raycast=True), button("Atlas/UI/btn_grey_square"),
                children=[
        node("Icon", rect((0.5, 0.5), (0, 34), (140, 140)), image(icon)),
        label("Label", caption, BUTTON, WHITE, pos=(0, -78), box=(260, 60)),
        badge(),
    ])


def shadowed(name, value, size, color, pos, box, depth=7):
    """A label over its own dark copy, so it reads on the bright world."""
    return node(name, rect((0.5, 1), pos, box), children=[
        label("Shadow", value, size, "#1E2430B0", pos=(depth * 0.6, -depth), box=box),
        label("Face", value, size, color, box=box),
    ])


def main_window():
    return window("Win_MainWindow", "MainWindow", info(windowType=0),
        shadowed("Title", "LANEFIRE", 150, GOLD, (0, -400), (1000, 180)),
        shadowed("Tagline", "Hold the road. Merge the squad.", BODY + 8, WHITE, (0, -520), (1000, 70), depth=4),
        node("WavePill", rect((0.5, 0), (0, 700), (420, 128)), image("Atlas/UI/pill_light"), children=[
            label("Caption", "NEXT RUN", BODY, INK_SOFT, pos=(0, 28), box=(400, 50)),
        ]),
        label("txtWave", "Wave 1", NUMBER, INK, (0.5, 0), (0, 668), (480, 80)),
        node("btnStart", rect((0.5, 0), (0, 400), (624, 216)), image("Atlas/UI/btn_green", raycast=True),
             button("Atlas/UI/btn_grey"), children=[label("Text", "GO", TITLE, WHITE, pos=(0, 6), box=(600, 140))]),
        square_button("btnUpgrade", "Atlas/UI/btn_orange", "Atlas/Icons/upgrade", "Upgrade", (0, 0), (190, 720)),
        square_button("btnMap", "Atlas/UI/btn_blue", "Atlas/Icons/map", "City", (1, 0), (-190, 720)),
    )


def counter(name, icon, x_anchor, x):
    return node(name, rect((x_anchor, 1), (x, -120), (400, 112)), image("Atlas/UI/pill_dark", color="#FFFFFFD9"),
                children=[
                    node("icon", rect((0, 0.5), (20, 0), (128, 128)), image(icon)),
                    node("Text", rect((0, 0.5), (100, 0), (100, 35), pivot=(0, 0.5)),
                         text("0", NUMBER, WHITE, LEFT)),
                ])


def top_data_window():
    return window("Win_TopDataWindow", "TopDataWindow", info(windowType=0),
        node("Currency", rect(stretch=True), children=[
            counter("Coin", "Atlas/Icons/coin", 0, 250),
            counter("Diamond", "Atlas/Icons/diamond", 1, -250),
        ]),
        node("TopWave", rect((0.5, 1), (0, -330), (660, 220)), image("Atlas/UI/panel_white"), children=[
            label("txtWave", "WAVE 1", NUMBER, INK, pos=(0, 52), box=(600, 80)),
            label("txtWave (1)", "best wave 0", BODY, INK_SOFT, pos=(0, 2), box=(600, 50)),
            node("Progress Bar BG", rect((0.5, 0.5), (-70, -58), (400, 40)), image("Atlas/UI/bar_bg"), children=[
                node("Progress Bar", rect(stretch=True),
                     image("Atlas/UI/bar_fill", imageType=1, fillMethod=0, fillAmount=0)),
                node("Image", rect((1, 0.5), (60, 0), (90, 90)), children=[
                    node("Diamond", rect(stretch=True), image("Atlas/Icons/diamond"), children=[
                        node("Diamond_Number", rect((1, 0.5), (6, 0), (120, 50), pivot=(0, 0.5)),
                             text("0", BODY + 8, INK, LEFT)),
                    ]),
                ]),
            ]),
        ], active=False),
        node("Ctrl", rect(stretch=True), children=[
            node("ButOut", rect((0, 1), (100, -300), (136, 136)), image("Atlas/UI/btn_red_round", raycast=True),
                 button(), children=[node("Icon", rect(size=(92, 92)), image("Atlas/Icons/exit"))]),
        ]),
    )


def msg_tip_window():
    return window("Win_KovaMsgTipWindow", "KovaMsgTipWindow", info(windowType=2, animTime=0.3),
        node("imgBG", rect((0.5, 0.5), (0, 160), (860, 190)), {"type": "CanvasGroup"}, image("Atlas/UI/panel_white"),
             {"type": "Animator", "controller": "Anim/MsgTip"}, children=[
                 node("Accent", rect((0, 0.5), (44, 0), (14, 110)), image("Atlas/UI/bar_fill")),
                 label("txtTitle", "", 48, INK, pos=(20, 0), box=(760, 120)),
             ]),
        node("btnClose", rect((0.5, 0.5), (400, 245), (120, 120)), image("Atlas/UI/btn_red_round", raycast=True),
             button(), children=[node("Icon", rect(size=(72, 72)), image("Atlas/Icons/close"))]),
    )


def ad_window():
    return window("Win_AdWindow", "AdWindow", info(windowType=3, openAnimType=3, animTime=0.25),
        node("bg", rect(stretch=True), image(color="#10141CF2", raycast=True)),
        node("Card", rect((0.5, 0.5), (0, 60), (900, 960)), image("Atlas/UI/panel_card"), children=[
            label("Sponsor", "ADVERT", BODY, INK_SOFT, pos=(0, 410), box=(800, 60)),
            node("Art", rect((0.5, 0.5), (0, 170), (340, 340)), image("Atlas/Icons/advert")),
            label("Title", "Watch to the end", BUTTON, INK, pos=(0, -50), box=(800, 70)),
            label("txtCountdown", "Reward in 5", NUMBER, INK, pos=(0, -150), box=(800, 90)),
            node("Progress", rect((0.5, 0.5), (0, -280), (720, 56)), image("Atlas/UI/bar_track"), children=[
                node("Fill", rect(stretch=True), image("Atlas/UI/bar_gold", imageType=1, fillMethod=0, fillAmount=0)),
            ]),
        ]),
        label("Hint", "Closing early gives no reward", BODY, "#C9D1DD", (0.5, 0), (0, 170), (900, 60)),
        node("btnClose", rect((1, 1), (-110, -130), (136, 136)), image("Atlas/UI/btn_red_round", raycast=True),
             button(), children=[node("Icon", rect(size=(84, 84)), image("Atlas/Icons/close"))]),
    )


def loading_window():
    return window("Win_LoadingWindow", "LoadingWindow", info(windowType=3),
        node("bg", rect(stretch=True), image(color=INK, raycast=True)),
        label("Title", "LANEFIRE", TITLE + 24, GOLD, pos=(0, 120), box=(1000, 160)),
        label("Loading", "Loading", BODY, "#C9D1DD", pos=(0, -20), box=(1000, 60)),
    )


def setting_window():
    return window("Win_SettingWindow", "SettingWindow",
                  info(windowType=1, openAnimType=2, closeAnimType=2, animTime=0.25, mask=True, closeOnEmpty=True,
                       color=[0, 0, 0, 0.5]),
        node("Panel", rect((0.5, 0.5), (0, 0), (880, 600)), image("Atlas/UI/panel_card", raycast=True), children=[
            label("Title", "Settings", TITLE, INK, pos=(0, 200), box=(800, 130)),
            label("Body", "Tap outside to close", BODY, INK_SOFT, pos=(0, 40), box=(800, 60)),
        ]),
    )


def map_window():
    """Over the city: the title, the close button and the hold-to-pour button that shows the diamonds."""
    return window("Win_MapWindow", "MapWindow", info(windowType=0),
        shadowed("Title", "CITY", TITLE, WHITE, (0, -150), (800, 130)),
        shadowed("Hint", "Hold to build, tap a panel to collect", BODY, WHITE, (0, -250), (1000, 60), depth=4),
        node("But_close", rect((1, 1), (-110, -150), (136, 136)), image("Atlas/UI/btn_red_round", raycast=True),
             button(), children=[node("Icon", rect(size=(84, 84)), image("Atlas/Icons/close"))]),
        node("btn_Unlock", rect((0.5, 0), (0, 260), (600, 200)), image("Atlas/UI/btn_green", raycast=True),
             {"type": "PointerEventTrigger"}, children=[
            label("Caption", "HOLD TO BUILD", BODY, WHITE, pos=(0, 50), box=(560, 60)),
            node("Icon", rect((0.5, 0.5), (-150, -24), (100, 100)), image("Atlas/Icons/diamond")),
            node("Text", rect((0.5, 0.5), (40, -24), (300, 90)), text("0", NUMBER + 8, WHITE)),
        ]),
    )


def prefabs():
    return {
        "Prefab/WindowClose": node("WindowClose", rect(stretch=True), image(color="#00000000", raycast=True),
                                   {"type": "Button"}),
        "Prefab/WindowMask": node("WindowMask", rect(stretch=True), image(color="#000000", raycast=True)),
        "Prefab/WindowChangeMask": node("WindowChangeMask", rect(stretch=True),
                                        image(color=INK, raycast=True, material="Materials/UI/Blinds")),
    }


def write(path, data):
    full = os.path.join(OUT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    windows = {"MainWindow": main_window(), "TopDataWindow": top_data_window(),
               "KovaMsgTipWindow": msg_tip_window(), "AdWindow": ad_window(), "LoadingWindow": loading_window(),
               "SettingWindow": setting_window(), "MapWindow": map_window()}
    for name, data in windows.items():
        write("ui/Win_" + name, data)
    for path, data in prefabs().items():
        write("ui/" + path, data)
    write("Materials/UI/Blinds", {"color": "#FFFFFF", "floats": {"_BlindsValue": 0}})
    write("Anim/MsgTip", {
        "parameters": [{"name": "Close", "type": "trigger"}],
        "defaultState": "Show",
        "states": [
            {"name": "Show", "length": 0.3, "curves": [
                {"path": "", "property": "scale",
                 "keys": [[0, 0.6, 0.6, 1], [0.18, 1.06, 1.06, 1], [0.3, 1, 1, 1]]},
                {"path": "", "property": "alpha", "keys": [[0, 0], [0.15, 1]]}]},
            {"name": "Close", "length": 0.4, "curves": [
                {"path": "", "property": "scale", "keys": [[0, 1, 1, 1], [0.12, 1.04, 1.04, 1], [0.4, 0.8, 0.8, 1]]},
                {"path": "", "property": "alpha", "keys": [[0, 1], [0.4, 0]]}]},
        ],
        "transitions": [{"from": "*", "to": "Close", "conditions": [{"parameter": "Close"}]}],
    })
    print("make_ui_templates: wrote %d windows" % len(windows))


if __name__ == "__main__":
    main()
