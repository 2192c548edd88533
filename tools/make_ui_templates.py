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
RED = "#E5483A"

# The type scale at the reference: titles, numbers that matter, buttons, body.
TITLE, NUMBER, BUTTON, BODY = 96, 64, 44, 36

CENTER = 4  # TextAnchor.MiddleCenter
OUT_BACK = 23  # Ease.OutBack: past the pose and back, a pop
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


# Full-screen backdrops: they fill the screen under a notch too; every other element of a window keeps
# inside the safe area.
BACKDROPS = {"Backdrop", "Dim", "bg", "Warning", "Guide"}


def safe(n):
    """The element keeps inside the screen's safe area."""
    n["components"].append({"type": "SafeAdapt"})
    return n


def window(name, script, window_info, *children):
    for child in children:
        if child["name"] not in BACKDROPS:
            safe(child)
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
        # Under the title, clear of the parked bus, which the home screen shows off.
        node("WavePill", rect((0.5, 1), (0, -660), (420, 128)), image("Atlas/UI/pill_light"), children=[
            label("Caption", "NEXT RUN", BODY, INK_SOFT, pos=(0, 28), box=(400, 50)),
        ]),
        label("txtWave", "Wave 1", NUMBER, INK, (0.5, 1), (0, -682), (480, 80)),
        # The halo the start button pulses, drawn under it.
        node("StartPulse", rect((0.5, 0), (0, 230), (624, 216)), image("Atlas/UI/btn_green", color="#2FB24C8C")),
        node("btnStart", rect((0.5, 0), (0, 230), (624, 216)), image("Atlas/UI/btn_green", raycast=True),
             button("Atlas/UI/btn_grey"), children=[label("Text", "GO", TITLE, WHITE, pos=(0, 6), box=(600, 140))]),
        square_button("btnUpgrade", "Atlas/UI/btn_orange", "Atlas/Icons/upgrade", "Upgrade", (0, 0), (190, 720)),
        square_button("btnMap", "Atlas/UI/btn_blue", "Atlas/Icons/map", "City", (1, 0), (-190, 720)),
        node("btnSetting", rect((1, 1), (-110, -270), (140, 140)), image("Atlas/Icons/gear", raycast=True),
             button(pressed=0.9)),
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
        # The leave button asks first: a run ends only on a second, deliberate tap.
        node("Confirm", rect(stretch=True), children=[
            node("Dim", rect(stretch=True), image(color="#10141CB8", raycast=True)),
            node("Card", rect((0.5, 0.5), (0, 0), (880, 640)), image("Atlas/UI/panel_frame_blue", raycast=True),
                 children=[
                label("Title", "Leave this run?", TITLE - 16, INK, pos=(0, 200), box=(800, 110)),
                label("Body", "You are paid for the waves\nyou have cleared", BODY, INK_SOFT, pos=(0, 70),
                      box=(800, 110)),
                card_button("btnStay", "Atlas/UI/btn_green", "Keep playing", (-200, -170), (380, 150)),
                card_button("btnLeave", "Atlas/UI/btn_red", "Leave", (200, -170), (340, 150)),
            ]),
        ], active=False),
    )


def toast_window():
    return window("Win_ToastWindow", "ToastWindow", info(windowType=2, animTime=0.3),
        node("imgBG", rect((0.5, 0.5), (0, 160), (860, 190)), {"type": "CanvasGroup"}, image("Atlas/UI/panel_white"),
             {"type": "Animator", "controller": "Anim/Toast"}, children=[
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


def toggle_row(name, caption, y):
    """A switch: its caption on the left, a button on the right that reads ON or OFF."""
    return node(name, rect((0.5, 0.5), (0, y), (760, 130)), children=[
        label("Caption", caption, BUTTON + 8, INK, anchor=(0, 0.5), pos=(0, 0), box=(420, 100), align=LEFT,
              pivot=(0, 0.5)),
        node("btnToggle", rect((1, 0.5), (-130, 0), (260, 120)), image("Atlas/UI/btn_green", raycast=True),
             button(), children=[label("Text", "ON", BUTTON + 4, WHITE, pos=(0, 4), box=(240, 90))]),
    ])


def setting_window():
    return window("Win_SettingWindow", "SettingWindow",
                  info(windowType=1, openAnimType=2, closeAnimType=2, animTime=0.3, inEaseType=OUT_BACK, mask=True,
                       closeOnEmpty=True,
                       color=[0, 0, 0, 0.5]),
        node("Panel", rect((0.5, 0.5), (0, 0), (880, 820)), image("Atlas/UI/panel_card", raycast=True), children=[
            label("Title", "Settings", TITLE, INK, pos=(0, 300), box=(800, 130)),
            toggle_row("Music", "Music", 140),
            toggle_row("Sound", "Sounds", 0),
            toggle_row("Vibrate", "Vibration", -140),
            label("Body", "Tap outside to close", BODY, INK_SOFT, pos=(0, -300), box=(800, 60)),
        ]),
    )


def card_button(name, sprite, caption, pos, size=(420, 150), icon=None):
    children = [label("Text", caption, BUTTON, WHITE, pos=(30 if icon else 0, 4), box=(size[0] - 40, 90))]
    if icon:
        children.insert(0, node("Icon", rect((0, 0.5), (70, 4), (84, 84)), image(icon)))
    return node(name, rect((0.5, 0.5), pos, size), image(sprite, raycast=True), button("Atlas/UI/btn_grey"),
                children=children)


def ribbon(caption, color, text_color, y, width=660):
    """The coloured band across a card's top edge that carries its title."""
    return node("Ribbon", rect((0.5, 0.5), (0, y), (width, 140)), image("Atlas/UI/btn_grey", color=color), children=[
        label("Text", caption, NUMBER + 8, text_color, pos=(0, 6), box=(width - 40, 110)),
    ])


def countdown(pos, size=200):
    """A ring that empties with the time left, the seconds in its middle."""
    return node("Countdown", rect((0.5, 0.5), pos, (size, size)), children=[
        node("Track", rect(stretch=True), image("Atlas/UI/ring", color="#1E243026")),
        node("Ring", rect(stretch=True), image("Atlas/UI/ring", color=GOLD, imageType=1, fillMethod=2, fillAmount=1)),
        label("Text", "9", NUMBER + 16, INK, box=(size, size)),
    ])


def game_over_window():
    """Two full-screen panels that slide: the revive offer and the settlement (both hidden until shown)."""
    revive = node("GameOverPanel", rect(stretch=True), children=[
        node("Card", rect((0.5, 0.5), (0, 0), (900, 1160)), image("Atlas/UI/panel_frame_red", raycast=True), children=[
            ribbon("BUS DESTROYED", RED, WHITE, 560, 720),
            node("Art", rect((0.5, 0.5), (0, 290), (260, 260)), image("Atlas/UI/Upgrade/Bus")),
            countdown((0, 40)),
            label("Body", "Watch an advert to repair the bus\nand keep this run going", BODY, INK_SOFT,
                  pos=(0, -120), box=(820, 120)),
        ]),
        node("Sorting", rect((0.5, 0.5), (0, -300), (900, 400)), children=[
            card_button("btnAd", "Atlas/UI/btn_green", "Revive", (0, 50), (560, 180), "Atlas/Icons/advert"),
            card_button("btnReset", "Atlas/UI/btn_grey", "No thanks", (0, -130), (420, 130)),
        ]),
    ], active=False)
    settle = node("SettlementPanel", rect(stretch=True), children=[
        node("Card", rect((0.5, 0.5), (0, 0), (900, 1160)), image("Atlas/UI/panel_frame_gold", raycast=True),
             children=[ribbon("RUN OVER", GOLD, INK, 560)]),
        label("txtTitle", "Wave Reached\n<size=100>1</size>", NUMBER, INK, pos=(0, 360), box=(860, 260)),
        node("RewardPill", rect((0.5, 0.5), (0, 120), (520, 150)), image("Atlas/UI/pill_light", color="#3FD8F240"),
             children=[
            node("icon", rect((0, 0.5), (90, 0), (120, 120)), image("Atlas/Icons/diamond")),
        ]),
        node("txtReward", rect((0.5, 0.5), (50, 120), (360, 110)), text("+0", NUMBER + 16, INK)),
        node("txtNewRecord", rect((0.5, 0.5), (0, -60), (460, 110)), image("Atlas/UI/bar_gold"), children=[
            label("Text", "NEW RECORD!", BUTTON, INK, pos=(0, 2), box=(440, 90)),
        ], active=False),
        node("Sorting", rect((0.5, 0.5), (0, -300), (900, 400)), children=[
            card_button("btnAd", "Atlas/UI/btn_green", "Collect x2", (0, 50), (560, 180), "Atlas/Icons/advert"),
            card_button("btnCollect", "Atlas/UI/btn_blue", "Collect", (0, -130), (420, 130)),
        ]),
    ], active=False)
    return window("Win_GameOverWindow", "GameOverWindow", info(windowType=1),
                  node("Dim", rect(stretch=True), image(color="#10141CB8", raycast=True)), revive, settle)


def meshes_only(n):
    """A copy of a model node with its mesh renderers only, or None when nothing below it draws. Parts the
    model keeps hidden until the game shows them (the lanes' selection overlays) stay out."""
    if n.get("active") is False:
        return None
    comps = [c for c in n.get("components", []) if c.get("type") == "MeshRenderer"]
    children = [c for c in (meshes_only(ch) for ch in n.get("children", [])) if c]
    if not comps and not children:
        return None
    out = {k: n[k] for k in ("name", "position", "rotation", "scale") if k in n}
    out["layer"] = "UI"
    out["components"] = comps
    if children:
        out["children"] = children
    return out


def bus_models():
    """The bus of each step, from the battle's own models: the drawn parts of their "Car" node."""
    models = []
    step = 1
    while True:
        path = os.path.join(OUT, "Prefab", "Model", "Car_%d.json" % step)
        if not os.path.exists(path):
            return models
        with open(path, encoding="utf-8") as f:
            car = next(c for c in json.load(f)["children"] if c["name"] == "Car")
        body = meshes_only(car)
        body["name"] = "Body"
        body["position"] = [0, -1.8, 0]
        # The spin turns about the parent's forward axis, which points up the screen: stand the bus on it.
        models.append(node("Car_%d" % step, children=[body], active=step == 1) | {"rotation": [90, 0, 0]})
        step += 1


def mesh(name, shape, material, pos, scale, rotation=None):
    n = node(name, {"type": "MeshRenderer", "mesh": shape, "material": "Materials/" + material})
    n["position"], n["scale"] = list(pos), list(scale)
    if rotation:
        n["rotation"] = list(rotation)
    return n


GUNS = [  # barrel length, body length, body material, barrel material, extra
    (1.0, 1.4, "Armor", "Tyre", None), (2.6, 2.0, "Crate", "Tyre", "scope"), (2.4, 2.4, "Armor", "Rail", "mag"),
    (2.2, 2.2, "Trunk", "Rail", "pump"), (2.8, 2.8, "Armor", "Tyre", "drum"), (1.6, 2.4, "Missile", "Armor", "tube"),
    (2.6, 2.6, "Rail", "Tyre", "barrels"), (2.0, 2.6, "TailLamp", "Armor", "tank"), (2.8, 2.4, "Glass", "Shield", "lens"),
]


def gun_model(i, shape):
    barrel, body, body_mat, barrel_mat, extra = shape
    parts = [
        mesh("Body", "Box", body_mat, (0, 0, 0), (0.6, 0.7, body)),
        mesh("Barrel", "Cylinder", barrel_mat, (0, 0.12, body / 2 + barrel / 2), (0.28, barrel / 2, 0.28), (90, 0, 0)),
        mesh("Grip", "Box", "Tyre", (0, -0.75, -body / 4), (0.4, 1.0, 0.45), (-15, 0, 0)),
    ]
    extras = {
        "scope": [mesh("Scope", "Cylinder", "Glass", (0, 0.6, 0), (0.3, 0.5, 0.3), (90, 0, 0))],
        "mag": [mesh("Mag", "Box", "Tyre", (0, -0.8, body / 4), (0.35, 0.9, 0.5), (15, 0, 0))],
        "pump": [mesh("Pump", "Box", "Trunk", (0, -0.15, body / 2 + 0.6), (0.5, 0.35, 1.0))],
        "drum": [mesh("Drum", "Cylinder", "Rail", (0, -0.7, 0.3), (0.9, 0.3, 0.9), (0, 0, 90))],
        "tube": [mesh("Tube", "Cylinder", "MissileTip", (0, 0.2, body / 2 + barrel / 2), (0.6, barrel / 2, 0.6),
                      (90, 0, 0))],
        "barrels": [mesh("Barrel%d" % k, "Cylinder", "Tyre", (0.22 * (k % 2 * 2 - 1), 0.12 + 0.2 * (k // 2 * 2 - 1),
                                                              body / 2 + barrel / 2), (0.14, barrel / 2, 0.14),
                         (90, 0, 0)) for k in range(4)],
        "tank": [mesh("Tank", "Capsule", "Missile", (0, -0.2, -body / 2 - 0.2), (0.7, 0.6, 0.7))],
        "lens": [mesh("Lens", "Sphere", "HeadLamp", (0, 0.12, body / 2 + barrel), (0.45, 0.45, 0.45))],
    }
    return node("gun_%d" % (i + 1), children=parts + extras.get(extra, []), active=i == 0)


def money_model():
    stacks = []
    for k, (x, z, h) in enumerate([(0, 0, 5), (1.3, 0.4, 3), (-1.2, 0.5, 4), (0.3, -1.2, 2), (-0.6, 1.3, 2)]):
        for level in range(h):
            stacks.append(mesh("Coin%d_%d" % (k, level), "Cylinder", "BusGold", (x, 0.32 * level, z), (1.1, 0.15, 1.1)))
    return stacks


def upgrade_card():
    return node("Upgrade Project", rect((0.5, 1), (0, 0), (960, 190), pivot=(0.5, 1)), image("Atlas/UI/panel_white"),
                children=[
        node("btnSelect", rect(stretch=True), image(color="#00000000", raycast=True), button(pressed=1.0)),
        node("icon", rect((0, 0.5), (100, 0), (140, 140)), image("Atlas/UI/Upgrade/StartingGold")),
        node("Tittle", rect((0, 0.5), (200, 34), (420, 70), pivot=(0, 0.5)), children=[
            node("Text", rect(stretch=True), text("Starting Gold", BUTTON, INK, LEFT)),
        ]),
        node("txtStrength", rect((0, 0.5), (256, -38), (300, 60), pivot=(0, 0.5)), text("0", BUTTON, INK_SOFT, LEFT),
             children=[node("Image", rect((0, 0.5), (-30, 0), (56, 56)), image("Atlas/UI/coin_47"))]),
        node("But_upgrade", rect((1, 0.5), (-160, 0), (280, 140)), image("Atlas/UI/btn_green", raycast=True),
             button("Atlas/UI/btn_grey"), children=[
            # The not-enough face goes under the price, which stays readable on it.
            node("No_Money", rect(stretch=True), image("Atlas/UI/btn_grey"), active=False),
            node("Icon", rect((0, 0.5), (52, 4), (64, 64)), image("Atlas/Icons/diamond")),
            node("Text", rect((0, 0.5), (92, 4), (170, 80), pivot=(0, 0.5)), text("0", BUTTON, WHITE, LEFT)),
        ]),
        node("Mask", rect(stretch=True), image("Atlas/UI/panel_white", color="#1E2430B0"), children=[
            # In the strength's row, clear of the title and the price.
            label("Text", "Merge soldiers to unlock", 32, WHITE, anchor=(0, 0.5), pos=(200, -38), box=(440, 60),
                  align=LEFT, pivot=(0, 0.5)),
        ], active=False),
    ], active=False)


def upgrade_window():
    # From the card panel ("BG", 1080 tall from the bottom) up to the diamond counter, whatever the screen's
    # height or insets: 640 tall at the reference.
    exhibit = node("Exhibit", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                               "anchoredPosition": [0, 440], "sizeDelta": [0, -1280]},
                   image(color="#00000000", raycast=True),
                   {"type": "PointerEventTrigger"}, children=[
        node("Stage", rect((0.5, 0.5), (0, -250), (620, 120)), image("Atlas/UI/pill_dark", color="#FFFFFF30")),
        node("MoneyParent", rect((0.5, 0.5), (0, -60), (10, 10)), children=[
            node("Money", children=money_model()) | {"scale": [90, 90, 90], "rotation": [0, 0, 0]},
        ]) | {"rotation": [-20, 0, 0]},
        # The preview resets a model parent to angle 0 and spins the bus about its forward axis, so the
        # holder above it tilts that axis to point up the screen (and 25 degrees towards the viewer).
        node("CarParent", rect((0.5, 0.5), (0, -40), (10, 10)), children=[
            node("Car", children=bus_models()) | {"scale": [38, 38, 38]},
        ]) | {"rotation": [-115, 0, 0]},
        node("GunParent", rect((0.5, 0.5), (0, 0), (10, 10)), children=[
            node("Gun", children=[gun_model(i, g) for i, g in enumerate(GUNS)]) | {"scale": [110, 110, 110]},
        ]) | {"rotation": [-20, 0, 0]},
        node("Image (2)", rect((0.5, 0), (0, 20), (700, 110)), image("Atlas/UI/pill_light"), children=[
            label("txtLv", "Level.1", BUTTON, INK, (0, 0.5), (40, 0), (280, 80), LEFT, pivot=(0, 0.5)),
            node("Attr", rect((0.5, 0.5), (60, 0), (70, 70)), image("Atlas/UI/coin_47"), children=[
                node("Text", rect((1, 0.5), (16, 0), (260, 80), pivot=(0, 0.5)), text("0", BUTTON, INK, LEFT)),
            ]),
        ]),
    ])
    diamond = node("Currency", rect(stretch=True), children=[
        node("Diamond", rect((1, 1), (-250, -120), (400, 112)), image("Atlas/UI/pill_dark", color="#FFFFFFD9"),
             children=[
            node("icon", rect((0, 0.5), (20, 0), (128, 128)), image("Atlas/Icons/diamond")),
            node("Text", rect((0, 0.5), (100, 0), (100, 35), pivot=(0, 0.5)), text("0", NUMBER, WHITE, LEFT)),
            node("add", rect((1, 0.5), (-30, 0), (76, 76)), image("Atlas/UI/btn_green", raycast=True), button(),
                 children=[label("Plus", "+", BUTTON, WHITE, box=(76, 76))]),
        ]),
    ])
    bg = node("BG", rect((0.5, 0), (0, 0), (1080, 1080), pivot=(0.5, 0)), image("Atlas/UI/panel_card", raycast=True),
              children=[
        label("Title", "UPGRADES", NUMBER, INK, (0.5, 1), (0, -70), (800, 90)),
        node("But_close", rect((1, 1), (-90, -70), (120, 120)), image("Atlas/UI/btn_red_round", raycast=True), button(),
             children=[node("Icon", rect(size=(72, 72)), image("Atlas/Icons/close"))]),
        node("Image", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [-60, -180],
                       "anchoredPosition": [0, -60]},
             image(color="#00000000", raycast=True), {"type": "RectMask"}, {"type": "ScrollRect", "content": "Root/BG/Image/Sorting"},
             children=[
            node("Sorting", {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                             "sizeDelta": [0, 0], "anchoredPosition": [0, 0]},
                 {"type": "VerticalLayoutGroup", "spacing": 18, "padding": 10}, children=[upgrade_card()]),
        ]),
    ])
    particle = node("Level_up 1", rect((0.5, 0), (0, 1400), (10, 10)),
                    {"type": "ParticleSystem", "playOnAwake": False, "looping": False, "duration": 0.6,
                     "startLifetime": 0.8, "startSpeed": 600, "startSize": 40, "startColor": [1, 0.85, 0.3, 1],
                     "endColor": [1, 1, 1, 0], "spreadAngle": 180, "rateOverTime": 0, "burstCount": 30,
                     "maxParticles": 60, "gravityModifier": 0})
    return window("Win_UpgradeWindow", "UpgradeWindow", info(windowType=1),
                  node("Backdrop", rect(stretch=True), image(color="#2A3A52", raycast=True)),
                  exhibit, bg, diamond, particle)


def prop_button(name, icon, y):
    return node(name, rect((0, 0), (110, y), (176, 176)), image("Atlas/UI/btn_orange", raycast=True), button(),
                children=[
        node("Icon", rect((0.5, 0.5), (0, 14), (104, 104)), image(icon)),
        node("Progress Bar BG", rect((0.5, 0), (0, -12), (150, 24)), children=[
            node("Progress Bar", rect(stretch=True), image("Atlas/UI/bar_gold", imageType=1, fillMethod=0,
                                                           fillAmount=1), active=False),
        ]),
        node("ButMoney", rect((0.5, 0), (0, -26), (170, 58)), image("Atlas/UI/pill_dark"), children=[
            node("Coin", rect((0, 0.5), (26, 0), (46, 46)), image("Atlas/Icons/coin")),
            node("Text", rect((0, 0.5), (54, 0), (110, 50), pivot=(0, 0.5)), text("0", BUTTON, WHITE, LEFT)),
            node("NoMoney", rect(stretch=True), image("Atlas/UI/pill_dark", color="#E5483A99"), active=False),
        ]),
        node("ButAD", rect((1, 1), (-14, -14), (70, 70)), image("Atlas/Icons/advert"), active=False),
    ])


def frame_edge(name, anchor_min, anchor_max, size):
    return node(name, {"type": "RectTransform", "anchorMin": list(anchor_min), "anchorMax": list(anchor_max),
                       "pivot": [0.5, 0.5], "sizeDelta": list(size)}, image(color=GOLD))


def battle_window():
    edge = 10
    return window("Win_BattleWindow", "BattleWindow", info(windowType=0),
        node("Warning", rect(stretch=True), {"type": "CanvasGroup", "alpha": 0, "blocksRaycasts": False},
             image("Atlas/UI/panel_white", color="#E5483A"), {"type": "Animator", "controller": "Anim/BattleWarning"}),
        node("Bottom", rect(stretch=True), children=[
            node("btnAdd", rect((0.5, 0), (-150, 150), (460, 200)), image("Atlas/UI/btn_green", raycast=True),
                 button(), children=[
                node("Icon", rect((0, 0.5), (90, 12), (120, 120)), image("Atlas/Icons/gun")),
                label("Label", "SOLDIER", BODY, WHITE, (0.5, 0.5), (60, 40), (280, 56)),
                node("Coin", rect((0.5, 0.5), (-30, -30), (56, 56)), image("Atlas/Icons/coin")),
                node("txtCost", rect((0.5, 0.5), (6, -30), (220, 70), pivot=(0, 0.5)),
                     text("25", NUMBER, WHITE, LEFT)),
                node("NoMoney", rect(stretch=True), image("Atlas/UI/btn_grey", color="#FFFFFFC0"), active=False),
            ]),
            node("btnAd", rect((0.5, 0), (250, 150), (300, 200)), image("Atlas/UI/btn_blue", raycast=True),
                 button(), children=[
                node("icon_Gun", rect((0.5, 0.5), (0, 14), (124, 124)), image("Atlas/UI/Upgrade/gun_1")),
                node("Advert", rect((0.5, 0), (0, 34), (170, 50)), image("Atlas/UI/pill_dark"), children=[
                    node("Icon", rect((0, 0.5), (32, 0), (44, 44)), image("Atlas/Icons/advert")),
                    label("Text", "FREE", BODY - 4, WHITE, (0.5, 0.5), (18, 0), (110, 46)),
                ]),
            ]),
            node("Skill Bar", rect(stretch=True), children=[
                prop_button("SlowDown", "Atlas/Icons/clock", 1010),
                prop_button("Invincible", "Atlas/Icons/shield", 780),
                prop_button("Missile", "Atlas/Icons/missile", 550),
            ]),
        ]),
        # The wave's beats over the road, under the tutorial's backdrop.
        node("Banner", rect((0.5, 0.5), (0, 330), (960, 420)), children=[
            node("Plate", rect((0.5, 0.5), (0, 60), (900, 250)), image("Atlas/UI/pill_light", color="#1E2430D9")),
            label("Title", "WAVE 1", TITLE - 8, WHITE, pos=(0, 92), box=(880, 130)),
            label("Sub", "GET READY", BUTTON, GOLD, pos=(0, 4), box=(880, 70)),
            # The seconds on a dark plate, so they read over the white dashes.
            node("CountDisc", rect((0.5, 0.5), (0, -150), (320, 210)), image("Atlas/UI/pill_light", color="#1E2430C0"),
                 children=[label("Count", "3", TITLE + 32, WHITE, pos=(0, 4), box=(320, 200))]),
        ], active=False),
        node("Guide", rect(stretch=True), children=[
            node("imgBg", rect(stretch=True), image(color="#000000")),
            node("imgMask", rect((0.5, 0.5), (0, 0), (118, 430)), children=[
                frame_edge("Top", (0, 1), (1, 1), (edge * 2, edge)),
                frame_edge("Bottom", (0, 0), (1, 0), (edge * 2, edge)),
                frame_edge("Left", (0, 0), (0, 1), (edge, 0)),
                frame_edge("Right", (1, 0), (1, 1), (edge, 0)),
            ]),
            # The guide itself fills the screen; its hint keeps clear of a notch like the top bar above it.
            safe(node("HintBack", rect((0.5, 1), (0, -560), (700, 120)), image("Atlas/UI/pill_dark"))),
            safe(label("txtGuide", "Tap To Select", NUMBER, WHITE, (0.5, 1), (0, -560), (700, 110))),
            node("Guide_Click", rect((0.5, 0.5), (0, 0), (150, 150), pivot=(0.41, 0.875)),
                 image("Atlas/Icons/finger"), {"type": "Animator", "controller": "Anim/GuideFinger"}),
        ], active=False),
    )


def map_window():
    """Over the city: a header with the balance, the title, the hint and the close button (the buildings'
    panels pass under it), and the hold-to-build button with what the next building still costs."""
    header = node("Header", {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                             "sizeDelta": [0, 290], "anchoredPosition": [0, 0]}, children=[
        # Reaches far above the header, so that it also covers the strip under a notch.
        node("Band", {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [40, 600],
                      "anchoredPosition": [0, 300]}, image("Atlas/UI/panel_white", color="#FFFFFFF0", raycast=True)),
        label("Title", "CITY", TITLE, INK, (0.5, 1), (0, -90), (400, 120)),
        label("Hint", "Hold to build, tap a panel to collect", BODY, INK_SOFT, (0.5, 1), (0, -205), (1000, 60)),
    ])
    return window("Win_MapWindow", "MapWindow", info(windowType=0),
        header,
        node("Currency", rect(stretch=True), children=[
            node("Diamond", rect((0, 1), (235, -90), (330, 112)), image("Atlas/UI/pill_dark", color="#FFFFFFD9"),
                 children=[
                node("icon", rect((0, 0.5), (20, 0), (128, 128)), image("Atlas/Icons/diamond")),
                node("Text", rect((0, 0.5), (100, 0), (210, 80), pivot=(0, 0.5)), text("0", NUMBER, WHITE, LEFT)),
            ]),
        ]),
        node("But_close", rect((1, 1), (-100, -90), (136, 136)), image("Atlas/UI/btn_red_round", raycast=True),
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
               "ToastWindow": toast_window(), "AdWindow": ad_window(), "LoadingWindow": loading_window(),
               "SettingWindow": setting_window(), "GameOverWindow": game_over_window(),
               "UpgradeWindow": upgrade_window(), "BattleWindow": battle_window(), "MapWindow": map_window()}
    for name, data in windows.items():
        write("ui/Win_" + name, data)
    for path, data in prefabs().items():
        write("ui/" + path, data)
    write("Materials/UI/Blinds", {"color": "#FFFFFF", "floats": {"_BlindsValue": 0}})
    write("Anim/Toast", {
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
    write("Anim/BattleWarning", {
        "parameters": [{"name": "hurt", "type": "trigger"}],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "length": 0.1, "loop": True, "curves": [{"path": "", "property": "alpha", "keys": [[0, 0]]}]},
            {"name": "Hurt", "length": 0.45, "curves": [
                {"path": "", "property": "alpha", "keys": [[0, 0], [0.08, 0.35], [0.45, 0]]}]},
        ],
        "transitions": [{"from": "*", "to": "Hurt", "conditions": [{"parameter": "hurt"}]},
                        {"from": "Hurt", "to": "Idle", "exitTime": 1.0}],
    })
    write("Anim/GuideFinger", {
        "parameters": [],
        "defaultState": "Tap",
        "states": [{"name": "Tap", "length": 0.9, "loop": True, "curves": [
            {"path": "", "property": "scale", "keys": [[0, 1, 1, 1], [0.3, 0.86, 0.86, 1], [0.45, 0.86, 0.86, 1],
                                                        [0.9, 1, 1, 1]]}]}],
        "transitions": [],
    })
    print("make_ui_templates: wrote %d windows" % len(windows))


if __name__ == "__main__":
    main()
