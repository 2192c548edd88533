#!/usr/bin/env python3
"""Writes the city map (assets/Prefab/Model/Map.json), its materials (assets/Materials/City/) and the
confetti of an unlock (assets/Prefab/Particle/ConfettiExplosion.json). Every building is made of
primitives: a foundation "Env" that turns gold as diamonds are poured in, a "Body" that rises out of the
ground, the camera's focus "Center" and the world-space panel "Collect coins".
Run: python3 tools/make_city.py
"""
import json
import os

OUT = os.path.join(os.path.dirname(__file__), "..", "assets")

# Where the map lies: far beside the road, under the city camera.
MAP_ORIGIN = [400, 0, 0]
CITY_CAMERA = "Main/CameraCtrl/CityCamera"
PANEL_SCALE = 0.02  # world units per canvas unit

MATERIALS = {
    "Grass": "#7CC567", "GrassDark": "#5FAE52", "Street": "#767B85", "Path": "#E9DFC6", "Kerb": "#D7D2C8",
    "Foundation": "#C9C4BA", "Water": "#5BB8E8", "Fence": "#F3EFE6", "Flower": "#F27EA9", "FlowerYellow": "#F6D44A",
    "WallCream": "#F4E7C9", "WallBrick": "#C9654C", "WallBlue": "#86AEDF", "WallMint": "#A4DCBB",
    "WallSand": "#E8C98F", "WallWhite": "#F7F7F2", "WallGrey": "#A9B1BC", "WallGlass": "#6FA9D8",
    "RoofRed": "#D4493D", "RoofBlue": "#3F70B8", "RoofGreen": "#3E8E5A", "RoofDark": "#4B505C",
    "RoofOrange": "#EE8A3A", "Window": "#4F86B8", "Door": "#6C4A2E", "Wood": "#A9753F", "Hay": "#E9C25B",
    "Metal": "#9CA5AF", "Gold": "#F2C230", "Awning": "#F5F1E8",
}


def material(name):
    return "Materials/City/" + name


def part(name, mesh, pos, scale, mat, rot=None):
    n = {"name": name, "position": list(pos), "scale": scale if isinstance(scale, (int, float)) else list(scale),
         "components": [{"type": "MeshRenderer", "mesh": mesh, "material": material(mat)}]}
    if rot:
        n["rotation"] = list(rot)
    return n


def box(name, pos, scale, mat, rot=None):
    return part(name, "Box", pos, scale, mat, rot)


def cyl(name, pos, radius, height, mat, rot=None):
    # The cylinder is 2 high and 1 across.
    return part(name, "Cylinder", pos, [radius * 2, height / 2, radius * 2], mat, rot)


def ball(name, pos, size, mat):
    return part(name, "Sphere", pos, size, mat)


def gable(name, y, width, depth, mat, pitch=0.55):
    """A pitched roof: a box turned 45 degrees, flattened by its parent, whose lower half hides in the walls
    (the caller gives a depth a little short of the walls')."""
    side = width / 1.4142
    return {"name": name, "position": [0, y, 0], "scale": [1, pitch, 1],
            "children": [box("Ridge", (0, 0, 0), (side, side, depth), mat, rot=(0, 0, 45))]}


def windows(prefix, count, y, z, width, size=0.7, mat="Window"):
    if count == 1:
        xs = [0]
    else:
        xs = [-width / 2 + width * i / (count - 1) for i in range(count)]
    return [box("%s%d" % (prefix, i), (x, y, z), (size, size, 0.1), mat) for i, x in enumerate(xs)]


def cottage():
    return [
        box("Walls", (0, 1.3, 0), (4, 2.6, 3.6), "WallCream"),
        gable("Roof", 2.6, 4.6, 3.5, "RoofRed"),
        box("Chimney", (1.1, 3.6, 0.6), (0.5, 1.4, 0.5), "WallBrick"),
        box("Door", (0, 0.7, -1.82), (0.8, 1.4, 0.1), "Door"),
        *windows("Window", 2, 1.5, -1.82, 2.4),
        box("Fence", (0, 0.3, -2.9), (4.6, 0.5, 0.12), "Fence"),
        ball("Bush", (-1.8, 0.5, -2.4), 0.9, "GrassDark"),
        ball("Bush", (1.8, 0.5, -2.4), 0.9, "GrassDark"),
    ]


def shop():
    stripes = [box("Stripe%d" % i, (-2.1 + i * 0.7, 2.25, -2.2), (0.35, 0.08, 1.0),
                   "RoofOrange" if i % 2 == 0 else "Awning", rot=(-25, 0, 0)) for i in range(7)]
    return [
        box("Walls", (0, 1.5, 0), (5, 3, 3.6), "WallMint"),
        box("Roof", (0, 3.1, 0), (5.4, 0.25, 4.0), "RoofDark"),
        box("Sign", (0, 3.6, -1.7), (3.2, 0.8, 0.2), "RoofOrange"),
        box("Shopfront", (-0.6, 1.1, -1.82), (2.6, 1.6, 0.1), "Window"),
        box("Door", (1.5, 0.8, -1.82), (0.9, 1.6, 0.1), "Door"),
        *stripes,
        box("Crate", (2.9, 0.35, -2.4), 0.7, "Wood"),
    ]


def farm():
    return [
        box("Barn", (-0.8, 1.5, 0), (3.8, 3, 3.6), "WallBrick"),
        gable("Roof", 3.0, 4.4, 3.5, "RoofDark"),
        box("BarnDoor", (-0.8, 1.0, -1.82), (1.6, 2.0, 0.1), "WallWhite"),
        cyl("Silo", (2.3, 2.2, 0.6), 0.9, 4.4, "Metal"),
        ball("SiloTop", (2.3, 4.4, 0.6), 1.8, "RoofRed"),
        cyl("Hay", (1.8, 0.45, -2.3), 0.45, 0.9, "Hay", rot=(0, 0, 90)),
        cyl("Hay", (2.9, 0.45, -2.0), 0.45, 0.9, "Hay", rot=(0, 0, 90)),
        box("Field", (-0.8, 0.06, -2.8), (3.6, 0.12, 1.1), "GrassDark"),
    ]


def bakery():
    tables = []
    for i, x in enumerate((-1.6, 1.6)):
        tables += [cyl("Table%d" % i, (x, 0.4, -2.5), 0.35, 0.8, "WallWhite"),
                   cyl("Pole%d" % i, (x, 1.1, -2.5), 0.05, 1.4, "Wood"),
                   cyl("Umbrella%d" % i, (x, 1.85, -2.5), 0.9, 0.12, "RoofRed" if i else "RoofBlue")]
    return [
        box("Walls", (0, 2.0, 0.3), (4.4, 4.0, 3.2), "WallBlue"),
        gable("Roof", 4.0, 4.9, 3.1, "RoofBlue"),
        box("Band", (0, 2.1, -1.32), (4.5, 0.18, 0.1), "WallWhite"),
        *windows("Upstairs", 3, 3.0, -1.32, 2.8, 0.7),
        box("Window", (-0.9, 1.0, -1.32), (1.6, 1.2, 0.1), "Window"),
        box("Door", (1.2, 0.8, -1.32), (0.8, 1.6, 0.1), "Door"),
        ball("Bun", (0, 5.1, 0.3), 0.9, "WallSand"),
        *tables,
    ]


def school():
    return [
        box("Wing", (0, 1.6, 0.4), (6.2, 3.2, 3.0), "WallSand"),
        box("WingRoof", (0, 3.3, 0.4), (6.5, 0.25, 3.3), "RoofGreen"),
        box("Tower", (0, 2.6, -0.4), (1.8, 5.2, 1.8), "WallCream"),
        box("TowerRoof", (0, 5.6, -0.4), (1.5, 1.5, 1.5), "RoofGreen", rot=(0, 45, 0)),
        cyl("Clock", (0, 4.3, -1.32), 0.5, 0.1, "WallWhite", rot=(90, 0, 0)),
        box("Door", (0, 0.8, -1.32), (1.0, 1.6, 0.1), "Door"),
        *[box("WindowR%d" % i, (x, 1.7, -1.12), (0.8, 0.8, 0.1), "Window") for i, x in enumerate((1.8, 2.6))],
        *[box("WindowL%d" % i, (x, 1.7, -1.12), (0.8, 0.8, 0.1), "Window") for i, x in enumerate((-1.8, -2.6))],
        cyl("Flagpole", (2.8, 4.6, -0.6), 0.05, 2.6, "Metal"),
        box("Flag", (3.25, 5.6, -0.6), (0.9, 0.55, 0.05), "RoofRed"),
    ]


def factory():
    teeth = [box("Tooth%d" % i, (-2.0 + i * 2.0, 3.5, 0.4), (2.0, 1.4, 3.4), "RoofDark", rot=(0, 0, 30))
             for i in range(3)]
    return [
        box("Hall", (0, 1.6, 0.4), (6.2, 3.2, 3.6), "WallBrick"),
        *teeth,
        cyl("Chimney", (-2.2, 3.6, 1.6), 0.45, 7.2, "WallGrey"),
        cyl("Chimney", (-1.0, 3.0, 1.8), 0.35, 6.0, "WallGrey"),
        cyl("Band", (-2.2, 6.6, 1.6), 0.5, 0.3, "RoofRed"),
        box("Gate", (1.5, 1.1, -1.42), (2.0, 2.2, 0.1), "Metal"),
        *windows("Window", 3, 2.2, -1.42, 2.4, 0.6),
        cyl("Tank", (2.5, 0.8, -2.6), 0.6, 1.6, "Metal"),
    ]


def tower():
    return [
        box("Lobby", (0, 1.0, 0), (4.4, 2.0, 4.0), "WallWhite"),
        box("Shaft", (0, 4.5, 0.2), (3.2, 7.0, 3.0), "WallGlass"),
        *[box("Floor%d" % i, (0, 2.5 + i * 1.4, 0.2), (3.3, 0.14, 3.1), "WallWhite") for i in range(5)],
        box("Top", (0, 8.3, 0.2), (2.2, 0.6, 2.0), "WallGrey"),
        cyl("Antenna", (0, 9.3, 0.2), 0.06, 1.8, "Metal"),
        ball("Beacon", (0, 10.2, 0.2), 0.3, "RoofRed"),
        box("Door", (0, 0.8, -2.02), (1.6, 1.5, 0.1), "Window"),
    ]


def town_hall():
    columns = [cyl("Column%d" % i, (-2.4 + i * 1.2, 1.7, -1.6), 0.22, 2.6, "WallWhite") for i in range(5)]
    return [
        box("Steps", (0, 0.2, -0.2), (6.4, 0.4, 4.6), "Kerb"),
        box("Hall", (0, 2.0, 0.5), (5.8, 3.2, 3.0), "WallCream"),
        *columns,
        box("Pediment", (0, 3.35, -1.3), (6.0, 0.5, 1.2), "WallWhite"),
        cyl("Drum", (0, 4.4, 0.5), 1.3, 1.6, "WallCream"),
        ball("Dome", (0, 5.2, 0.5), 2.5, "Gold"),
        cyl("Spire", (0, 6.9, 0.5), 0.07, 1.2, "Metal"),
        ball("Top", (0, 7.5, 0.5), 0.35, "Gold"),
        box("Door", (0, 1.2, -0.98), (1.0, 1.8, 0.1), "Door"),
    ]


# In unlock order; the panel floats above the tallest part.
BUILDINGS = [
    ("House", cottage, (-5.5, 0, -2), 5.4),
    ("Shop", shop, (5.5, 0, -1), 5.0),
    ("Farm", farm, (-6.0, 0, 7), 6.0),
    ("Bakery", bakery, (6.0, 0, 8), 6.6),
    ("School", school, (-6.0, 0, 16), 7.4),
    ("Factory", factory, (6.5, 0, 17), 8.2),
    ("Tower", tower, (-5.5, 0, 25), 11.4),
    ("TownHall", town_hall, (6.0, 0, 26), 9.0),
]


def image(sprite=None, color="#FFFFFF", raycast=False, **extra):
    c = {"type": "UiImage", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def rect(pos=(0, 0), size=(100, 100), stretch=False):
    if stretch:
        return {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}
    return {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "anchoredPosition": list(pos),
            "sizeDelta": list(size)}


def text(value, size, color):
    return {"type": "Text", "text": value, "fontSize": size, "color": color, "alignment": 4, "raycastTarget": False}


def ui(name, *components, children=(), active=True):
    n = {"name": name, "components": list(components)}
    if children:
        n["children"] = list(children)
    if not active:
        n["active"] = False
    return n


def panel(height):
    """The world-space panel: funding while locked, income and the collect button once unlocked."""
    lock = ui("lock", rect(stretch=True), children=[
        ui("Bg", rect(stretch=True), image("Atlas/UI/pill_dark", color="#FFFFFFE6")),
        ui("Track", rect((0, -26), (250, 30)), image("Atlas/UI/bar_track")),
        ui("imgFill", rect((0, -26), (250, 30)), image("Atlas/UI/bar_gold", imageType=1, fillMethod=0, fillAmount=0)),
        ui("Icon", rect((-80, 22), (54, 54)), image("Atlas/Icons/diamond")),
        ui("txtCost", rect((22, 22), (170, 56)), text("0", 44, "#FFFFFF")),
    ])
    unlock = ui("unlock", rect(stretch=True), image("Atlas/UI/pill_light", raycast=True), {"type": "Button"},
                children=[
        ui("Track", rect((0, -26), (250, 30)), image("Atlas/UI/bar_track")),
        ui("imgFill", rect((0, -26), (250, 30)), image("Atlas/UI/bar_fill", imageType=1, fillMethod=0, fillAmount=0)),
        ui("Icon", rect((-80, 22), (54, 54)), image("Atlas/Icons/diamond")),
        ui("txtCost", rect((22, 22), (170, 56)), text("0", 44, "#1E2430")),
    ], active=False)
    canvas = {"name": "Canvas", "rotation": [50, 0, 0], "scale": PANEL_SCALE,
              "components": [{"type": "Canvas", "renderMode": 1, "eventCamera": CITY_CAMERA},
                             rect(size=(300, 130)), {"type": "GraphicRaycaster"}],
              "children": [lock, unlock]}
    return {"name": "Collect coins", "position": [0, height, -1.0], "children": [canvas]}


def site():
    """The building site's posts and tape, shown until the building unlocks."""
    posts = [box("Post%d" % i, (x, 0.5, z), (0.2, 1.0, 0.2), "RoofOrange")
             for i, (x, z) in enumerate(((-3.4, -3.0), (3.4, -3.0), (3.4, 3.0), (-3.4, 3.0)))]
    tape = [box("TapeFront", (0, 0.8, -3.0), (6.8, 0.12, 0.06), "Awning"),
            box("TapeBack", (0, 0.8, 3.0), (6.8, 0.12, 0.06), "Awning"),
            box("TapeLeft", (-3.4, 0.8, 0), (0.06, 0.12, 6.0), "Awning"),
            box("TapeRight", (3.4, 0.8, 0), (0.06, 0.12, 6.0), "Awning")]
    sign = [cyl("SignPole", (-2.6, 0.7, -3.3), 0.05, 1.4, "Wood"),
            box("SignBoard", (-2.6, 1.3, -3.32), (1.1, 0.7, 0.06), "FlowerYellow")]
    return {"name": "Site", "children": posts + tape + sign}


def building(index, name, maker, pos, panel_height):
    return {"name": "Build_%d_%s" % (index, name), "position": list(pos), "children": [
        {"name": "Env", "position": [0, 0.1, 0], "scale": [7.2, 0.2, 6.4],
         "components": [{"type": "MeshRenderer", "mesh": "Box", "material": material("Foundation"),
                         "secondMaterial": material("Rise")}]},
        {"name": "Body", "children": maker()},
        site(),
        {"name": "Center", "position": [0, 2, 0]},
        panel(panel_height),
    ]}


def tree(name, pos, scale=1.0, autumn=False):
    n = {"template": "Prefab/Scenery/AutumnTree" if autumn else "Prefab/Scenery/Tree", "name": name,
         "position": list(pos)}
    if scale != 1.0:
        n["scale"] = scale
    return n


def grounds():
    parts = [
        part("Lawn", "Plane", (0, 0, 18), (11, 1, 16), "Grass"),
        # From beyond the near edge of every view up to the fountain.
        box("Avenue", (0, 0.02, 2), (3.2, 0.04, 66), "Street"),
        box("KerbL", (-1.75, 0.06, 2), (0.3, 0.12, 66), "Kerb"),
        box("KerbR", (1.75, 0.06, 2), (0.3, 0.12, 66), "Kerb"),
    ]
    for i, z in enumerate((-19, -10, -1, 8, 17, 26)):
        parts.append(box("Lane%d" % i, (0, 0.05, z + 1.5), (0.25, 0.02, 1.6), "Path"))
        if z > -5:
            parts.append(box("WalkL%d" % i, (-2.6, 0.03, z - 3.2), (1.4, 0.04, 0.9), "Path"))
            parts.append(box("WalkR%d" % i, (2.6, 0.03, z - 3.2), (1.4, 0.04, 0.9), "Path"))
    parts += [
        cyl("Pond", (-13, 0.03, 12), 3.0, 0.06, "Water"),
        cyl("PondEdge", (-13, 0.02, 12), 3.4, 0.04, "Path"),
        cyl("Fountain", (0, 0.3, 36), 1.6, 0.6, "Kerb"),
        cyl("FountainWater", (0, 0.62, 36), 1.3, 0.06, "Water"),
        cyl("Spout", (0, 1.1, 36), 0.2, 1.2, "WallWhite"),
    ]
    for i, (x, z) in enumerate(((-12, 3), (12, 4), (12.5, 21), (-12.5, 22), (-13, 31), (13, 32), (-2.6, 33), (2.6, 33))):
        parts.append(ball("Flowers%d" % i, (x, 0.25, z), 0.8, "Flower" if i % 2 else "FlowerYellow"))
    trees = []
    spots = [(-11, -7), (-3, -8), (3, -8), (11, -7), (-12, 9), (-11.5, 16), (12, 12), (11.5, 27), (-11, 27),
             (-9, 36), (9, 36), (-14, 40), (14, 40), (0, 44), (-5, 42), (5, 42), (15, -2), (-15, -1), (16, 18),
             (-8, 50), (7, 52), (-16, 56), (17, 55), (0, 60), (-10, 64), (11, 66), (-20, 46), (21, 44), (-3, 54),
             (-6, -14), (6, -15), (-13, -16), (14, -13), (-4, -22), (5, -24)]
    for i, (x, z) in enumerate(spots):
        trees.append(tree("Tree%d" % i, (x, 0, z), 0.8 + 0.1 * (i % 3), autumn=(i % 4 == 3)))
    return {"name": "Grounds", "children": parts + trees}


def city_map():
    return {"//": "The city beside the road, seen by the city camera. Building k of Build is record k.",
            "name": "Map", "position": MAP_ORIGIN, "children": [
                grounds(),
                {"name": "Build", "children": [building(i, *b) for i, b in enumerate(BUILDINGS)]},
            ]}


def confetti():
    """The burst over a building that has just unlocked: the camera director plays the root's system."""
    return {"//": "Shot upward from the panel of the building that has just unlocked.", "name": "ConfettiExplosion",
            "rotation": [-90, 0, 0], "components": [
                {"type": "ParticleSystem", "playOnAwake": False, "duration": 1.2, "looping": False, "burstCount": 70,
                 "rateOverTime": 0, "maxParticles": 90, "startLifetime": 1.6, "startSpeed": 10, "startSize": 0.4,
                 "startColor": "#FFD54AFF", "endColor": "#FF5E8A00", "gravityModifier": 0.7, "spreadAngle": 45,
                 "worldSpace": True}]}


def write(path, data):
    full = os.path.join(OUT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def main():
    for name, color in MATERIALS.items():
        write("Materials/City/" + name, {"color": color})
    write("Materials/City/Rise", {"color": "#F6D77AC0", "floats": {"_YRange": 0}})
    write("Prefab/Model/Map", city_map())
    write("Prefab/Particle/ConfettiExplosion", confetti())
    print("make_city: wrote the map with %d buildings" % len(BUILDINGS))


if __name__ == "__main__":
    main()
