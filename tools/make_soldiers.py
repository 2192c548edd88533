#!/usr/bin/env python3
"""Writes the soldier templates assets/Prefab/Soldier/Lv 1..9.json, their materials and the soldier
animator graphs assets/Anim/Soldier/Lv 1..9.json. One model per gun type, blocky like the zombies (legs,
arms, head from boxes): its own body colour, headgear, kit, weapon shape and colour; higher models are
larger, bulkier and carry more armour. Each soldier wears a badge with its level. Each model's graph
idles, runs and fires its gun's way: the 0.5 s shooting clip carries one shot event per bullet of the
cycle, with a kick at each.
Run: python3 tools/make_soldiers.py
"""
import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets")

# model: (gun, body colour, weapon colour, weapon parts [(mesh, position, scale[, rotation])], muzzle z)
GUNS = {
    1: ("Pistol", "#6E8B3D", "#3A3F47", [("Box", [0, 0, 0.12], [0.08, 0.12, 0.26])], 0.27),
    2: ("SingleShotRifle", "#8A6A3B", "#5A3B22", [("Box", [0, 0, 0.3], [0.07, 0.09, 0.7])], 0.66),
    3: ("AutomaticRifle", "#4C5D73", "#23262B", [("Box", [0, 0, 0.26], [0.09, 0.11, 0.6]),
                                                ("Box", [0, -0.1, 0.2], [0.06, 0.16, 0.08])], 0.58),
    4: ("ShotGun", "#8C3B2E", "#6B4A2A", [("Box", [0, 0, 0.22], [0.14, 0.13, 0.5])], 0.48),
    5: ("MachineGun", "#5E6B2E", "#2B2F33", [("Box", [0, 0, 0.3], [0.12, 0.14, 0.75]),
                                            ("Box", [0, -0.12, 0.12], [0.16, 0.12, 0.16])], 0.69),
    6: ("GrenadeGun", "#3D6B5A", "#4E7A3A", [("Cylinder", [0, 0, 0.22], [0.2, 0.25, 0.2])], 0.48),
    7: ("RotaryGun", "#6B4C8C", "#8A8F96", [("Cylinder", [0, 0, 0.32], [0.22, 0.35, 0.22]),
                                           ("Box", [0, -0.05, -0.02], [0.2, 0.2, 0.2])], 0.68),
    8: ("FlameGun", "#B4542A", "#E07A1F", [("Box", [0, 0, 0.25], [0.08, 0.08, 0.55]),
                                          ("Cylinder", [0, 0.05, -0.45], [0.22, 0.25, 0.22])], 0.54),
    9: ("LaserGun", "#2E5E8C", "#3FE0FF", [("Box", [0, 0, 0.28], [0.1, 0.1, 0.62]),
                                          ("Cylinder", [0, 0, 0.6], [0.14, 0.06, 0.14], [90, 0, 0])], 0.64),
}

SKIN = "#E8B48A"
BOOTS = "#2B2A28"
BAND = "#C8322A"

# model: (bulk of the torso, headgear, back) — the silhouette of each level beyond its size and weapon.
LOOKS = {
    1: (1.0, "cap", None),
    2: (1.0, "boonie", None),
    3: (1.05, "helmet", "pack"),
    4: (1.1, "bandana", None),
    5: (1.15, "heavy", "ammo"),
    6: (1.1, "beret", "grenades"),
    7: (1.25, "goggles", "drum"),
    8: (1.2, "mask", "tanks"),
    9: (1.25, "visor", "cell"),
}
# gun: (shot events per firing cycle, recoil of each shot). A cycle deals the gun's hits per cycle
# (refdata/GunStats.h): one bullet an event, except the shotgun's event of five pellets and the flame's
# and beam's one event that lights them (they then hurt ten times a second on their own).
FIRING = {
    "Pistol": (1, 0.05), "SingleShotRifle": (1, 0.09), "AutomaticRifle": (3, 0.05), "ShotGun": (1, 0.12),
    "MachineGun": (5, 0.045), "GrenadeGun": (1, 0.1), "RotaryGun": (10, 0.025), "FlameGun": (1, 0.02),
    "LaserGun": (1, 0.03),
}
CYCLE = 0.5
# The code turns the flame and laser soldiers this far to the left of their target; their weapon turns
# back by as much, so it points at the target.
SIDE_AIM = 35


def write(path, data):
    full = os.path.join(ROOT, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


def mesh(name, kind, material, pos, scale, extra=None):
    n = {"name": name, "position": pos, "scale": scale,
         "components": [{"type": "MeshRenderer", "mesh": kind, "material": material}]}
    if extra:
        n["components"] += extra
    return n


def body_part(name, kind, material, pos, scale, collider):
    # A ragdoll body: kinematic and switched off until the bus is destroyed.
    return mesh(name, kind, material, pos, scale, [
        {"type": "Rigidbody", "mass": 1, "isKinematic": True, "detectCollisions": False},
        collider])


def pivot(name, pos, rot, children):
    return {"name": name, "position": pos, "rotation": rot, "children": children}


def shade(colour, k):
    r, g, b = (int(colour[i:i + 2], 16) for i in (1, 3, 5))
    return "#%02X%02X%02X" % tuple(round(v * k) for v in (r, g, b))


# Headgear in the head's own units (the head is a cube of side 1).
def headgear(kind, model):
    body = f"Materials/Soldier/Body{model}"
    dark = f"Materials/Soldier/Pants{model}"
    glow = f"Materials/Soldier/Gun{model}"
    gear = {
        "cap": [mesh("Cap", "Box", body, [0, 0.45, 0], [1.08, 0.32, 1.08]),
                mesh("Brim", "Box", body, [0, 0.32, 0.72], [1.0, 0.08, 0.5])],
        "boonie": [mesh("Brim", "Cylinder", body, [0, 0.36, 0], [1.95, 0.06, 1.95]),
                   mesh("Crown", "Cylinder", body, [0, 0.58, 0], [1.1, 0.42, 1.1])],
        "helmet": [mesh("Shell", "Cylinder", body, [0, 0.52, 0], [1.32, 0.5, 1.32]),
                   mesh("Rim", "Cylinder", dark, [0, 0.3, 0], [1.46, 0.08, 1.46])],
        "bandana": [mesh("Band", "Box", "Materials/Soldier/Band", [0, 0.32, 0], [1.08, 0.3, 1.08]),
                    mesh("Knot", "Box", "Materials/Soldier/Band", [0, 0.3, -0.62], [0.32, 0.22, 0.26])],
        "heavy": [mesh("Shell", "Box", body, [0, 0.52, -0.02], [1.34, 0.62, 1.34]),
                  mesh("Visor", "Box", "Materials/Glass", [0, 0.08, 0.6], [1.1, 0.22, 0.16])],
        "beret": [mesh("Beret", "Cylinder", dark, [0.12, 0.56, 0], [1.25, 0.24, 1.2], )],
        "goggles": [mesh("Shell", "Cylinder", body, [0, 0.54, 0], [1.34, 0.48, 1.34]),
                    mesh("Goggles", "Box", "Materials/Glass", [0, 0.2, 0.58], [1.04, 0.26, 0.16])],
        "mask": [mesh("Hood", "Box", body, [0, 0.16, -0.06], [1.16, 1.16, 1.16]),
                 mesh("Mask", "Box", dark, [0, -0.12, 0.6], [0.72, 0.52, 0.22]),
                 mesh("Filter", "Cylinder", glow, [0, -0.2, 0.8], [0.4, 0.2, 0.4])],
        "visor": [mesh("Shell", "Box", body, [0, 0.12, -0.02], [1.22, 1.26, 1.22]),
                  mesh("Visor", "Box", glow, [0, 0.1, 0.62], [1.0, 0.28, 0.06]),
                  mesh("Antenna", "Cylinder", "Materials/Armor", [0.45, 1.0, -0.25], [0.08, 0.7, 0.08])],
    }[kind]
    if kind == "beret":
        gear[0]["rotation"] = [0, 0, -12]
    if kind == "mask":
        gear[2]["rotation"] = [90, 0, 0]
    return gear


# What a level carries on its back or belt, in the model's units.
def kit(kind, model):
    dark = f"Materials/Soldier/Pants{model}"
    gun = f"Materials/Soldier/Gun{model}"
    if kind == "pack":
        return [mesh("Pack", "Box", dark, [0, 0.74, -0.17], [0.26, 0.3, 0.12])]
    if kind == "ammo":
        return [mesh("AmmoBox", "Box", "Materials/Armor", [0, 0.72, -0.19], [0.32, 0.28, 0.15])]
    if kind == "grenades":
        belt = [mesh(f"Grenade{k}", "Box", gun, [x, 0.5, 0.15], [0.07, 0.09, 0.07])
                for k, x in enumerate((-0.1, 0.0, 0.1))]
        sash = mesh("Bandolier", "Box", dark, [0, 0.7, 0.125], [0.07, 0.5, 0.03])
        sash["rotation"] = [0, 0, 35]
        return belt + [sash]
    if kind == "drum":
        drum = mesh("Drum", "Cylinder", gun, [0, 0.74, -0.22], [0.3, 0.18, 0.3])
        drum["rotation"] = [0, 0, 90]
        return [drum]
    if kind == "tanks":
        return [mesh(f"Tank{k}", "Cylinder", gun, [x, 0.74, -0.2], [0.13, 0.22, 0.13])
                for k, x in enumerate((-0.08, 0.08))]
    if kind == "cell":
        return [mesh("Cell", "Box", "Materials/Armor", [0, 0.76, -0.18], [0.24, 0.34, 0.1]),
                mesh("Charge", "Box", gun, [0, 0.76, -0.235], [0.06, 0.26, 0.02])]
    return []


# Heights in the model's units: feet at 0, hips at HIP, shoulders at SHOULDER, the head's top at TOP.
HIP = 0.46
SHOULDER = 0.86
TOP = 1.16
# Arms hold the weapon at the hip: the right hand on the grip, the left one under the barrel.
AIM_R = [-65, -15, 0]
AIM_L = [-65, 45, 0]


def soldier(model):
    gun, body_colour, weapon_colour, parts, muzzle = GUNS[model]
    bulk, gear, back = LOOKS[model]
    body = f"Materials/Soldier/Body{model}"
    weapon = f"Materials/Soldier/Gun{model}"
    pants = f"Materials/Soldier/Pants{model}"
    skin = "Materials/Soldier/Skin"
    boots = "Materials/Soldier/Boots"
    # The weapon's muzzle, and with it where every bullet starts, scales with the model: keep these sizes.
    size = 1.45 + 0.05 * (model - 1)
    shoulder_x = 0.17 * bulk + 0.06

    def leg(name, x):
        return pivot(name, [x, HIP, 0], [0, 0, 0], [
            mesh("Leg", "Box", pants, [0, -0.2, 0], [0.13, 0.38, 0.15]),
            mesh("Boot", "Box", boots, [0, -0.41, 0.03], [0.14, 0.09, 0.21])])

    def arm(name, x, rot):
        return pivot(name, [x, SHOULDER, 0], rot, [
            mesh("Arm", "Box", body, [0, -0.17, 0], [0.1, 0.34, 0.11]),
            mesh("Hand", "Box", skin, [0, -0.36, 0], [0.09, 0.09, 0.09])])

    head = body_part("Head", "Box", skin, [0, 1.04, 0], [0.24, 0.24, 0.24], {"type": "BoxCollider"})
    head["children"] = headgear(gear, model)
    figure = [
        body_part("Body", "Box", body, [0, 0.68, 0], [0.34 * bulk, 0.44, 0.22 * bulk], {"type": "BoxCollider"}),
        mesh("Belt", "Box", boots, [0, 0.48, 0], [0.35 * bulk, 0.06, 0.23 * bulk]),
        head,
        arm("ArmL", -shoulder_x, AIM_L),
        arm("ArmR", shoulder_x, AIM_R),
        leg("LegL", -0.09),
        leg("LegR", 0.09),
    ] + kit(back, model)
    if model >= 4:
        figure.append(mesh("ShoulderL", "Box", "Materials/Armor", [-shoulder_x, 0.88, 0], [0.16, 0.08, 0.2]))
        figure.append(mesh("ShoulderR", "Box", "Materials/Armor", [shoulder_x, 0.88, 0], [0.16, 0.08, 0.2]))
    if model >= 7:
        figure.append(mesh("Vest", "Box", "Materials/Armor", [0, 0.7, 0.0], [0.36 * bulk, 0.3, 0.24 * bulk]))
    # The figure apart from the weapon: a merge pops the one and leaves the muzzle where it fires from.
    children = [{"name": "Figure", "children": figure}]
    # The rank shown on levels past the nine models.
    children.append({"name": "Rank", "position": [0, TOP + 0.32, 0], "active": False, "children": [
        mesh("Star", "Box", "Materials/BusGold", [0, 0, 0], [0.14, 0.14, 0.14]),
        mesh("Ring", "Cylinder", "Materials/BusGold", [0, -0.1, 0], [0.26, 0.02, 0.26]),
    ]})
    children[-1]["children"][0]["rotation"] = [45, 0, 45]
    muzzle_fx = {"type": "ParticleSystem", "playOnAwake": False, "duration": 0.08, "burstCount": 6,
                 "rateOverTime": 0, "startLifetime": 0.12, "startSpeed": 2, "startSize": 0.14,
                 "spreadAngle": 20, "maxParticles": 12, "startColor": "#FFE9A8", "endColor": "#FF8A0000"}
    if gun == "LaserGun":
        muzzle_fx.update({"startColor": "#9FF6FF", "endColor": "#3FE0FF00"})
    if gun == "FlameGun":
        # The jet reaches as far as a bullet flies, so it meets a ranged zombie at the shooting area's edge.
        muzzle_fx.update({"startLifetime": 0.7, "startSpeed": 18, "startSize": 0.3, "burstCount": 14,
                          "maxParticles": 40, "startColor": "#FFD24A", "endColor": "#E0401000"})
    # The weapon's first child fires: a beam with its muzzle flash, a flame jet, or a muzzle flash.
    if gun == "LaserGun":
        first = {"name": "Beam", "position": [0, 0, muzzle], "components": [
            {"type": "LineRenderer", "enabled": False, "width": 0.12, "color": "#7FF0FF"},
            {"type": "LaserCheck"}], "children": [{"name": "Flash", "components": [muzzle_fx]}]}
    elif gun == "FlameGun":
        first = {"name": "Muzzle", "position": [0, 0, muzzle], "components": [muzzle_fx, {"type": "FireCheck", "MaxDistance": 14}]}
    else:
        first = {"name": "Muzzle", "position": [0, 0, muzzle], "components": [muzzle_fx]}
    weapon_parts = []
    for k, (kind, pos, scale, *rot) in enumerate(parts):
        part = mesh(f"Part{k}", kind, weapon, pos, scale)
        if rot:
            part["rotation"] = rot[0]
        weapon_parts.append(part)
    weapon_node = {"name": "Weapon", "position": [0.16, 0.7, 0.18], "active": False, "children":
                   [first] + weapon_parts}
    if gun in ("FlameGun", "LaserGun"):
        weapon_node["rotation"] = [0, SIDE_AIM, 0]
    children.append(weapon_node)
    # The level badge floats above the head, unscaled by the model, tilted toward the battle camera.
    badge = {"name": "Badge", "position": [0, (TOP + 0.3) * size, 0], "rotation": [40, 0, 0], "children": [
        {"name": "Plate", "scale": [0.47, 1.45, 1], "components": [
            {"type": "SpriteRenderer", "sprite": "Atlas/UI/pill_dark", "color": [1, 1, 1, 0.92]}]},
        {"name": "Level", "position": [0, 0.01, -0.01], "components": [
            {"type": "Text3D", "text": str(model), "fontSize": 7.4, "color": [1, 0.85, 0.29, 1]}]},
    ]}
    # The level shown when a merge makes this soldier: it rises and fades high above the badge, clear of
    # the lane's own label.
    level_up = {"name": "LevelUp", "position": [0, (TOP + 1.4) * size, 0], "rotation": [40, 0, 0], "active": False,
                "components": [{"type": "Text3D", "text": "", "fontSize": 7.6, "color": [1, 1, 1, 1]}]}
    # The burst of light a merge product arrives in (a sprite, so it draws nothing from the run's random
    # sequence).
    flash = {"name": "Flash", "position": [0, 0.6 * size, 0], "rotation": [40, 0, 0], "active": False,
             "components": [{"type": "SpriteRenderer", "sprite": "Atlas/UI/flash", "color": [1, 1, 1, 0]}]}
    return {"name": f"Lv {model}", "scale": [1, 1, 1], "components": [
        {"type": "Animator", "controller": f"Anim/Soldier/Lv {model}"},
        {"type": "AnimatorEventProxy"},
        {"type": "SoldierProxy", "WeaponTr": "Model/Weapon"},
    ], "children": [
        # A soft round shadow on whatever it stands on.
        {"name": "Shadow", "position": [0, 0.02, 0], "scale": [0.09 * size, 1, 0.09 * size],
         "components": [{"type": "MeshRenderer", "mesh": "Plane", "material": "Materials/Shadow"}]},
        {"name": "Model", "scale": [size, size, size], "children": children}, badge, level_up, flash]}


def rot(path, keys):
    return {"path": path, "property": "rotation", "keys": keys}


def hold(path, angles, length):
    return rot(path, [[0] + angles, [length] + angles])


def bob(length, height, path="Model", steps=1):
    keys = []
    for k in range(steps):
        t = length * k / steps
        keys += [[round(t, 4), 0, 0, 0], [round(t + length / steps / 2, 4), 0, height, 0]]
    return {"path": path, "property": "position", "keys": keys + [[length, 0, 0, 0]]}


def idle_clip():
    # Standing at ease, weapon ready: the chest rises and the arms sway a little.
    length = 1.6
    h = length / 2
    sway = [a + 4 for a in AIM_R[:1]] + AIM_R[1:]
    return {"name": "Idle", "length": length, "loop": True, "curves": [
        bob(length, 0.03),
        rot("Model/Figure/ArmR", [[0] + AIM_R, [h] + sway, [length] + AIM_R]),
        rot("Model/Figure/ArmL", [[0] + AIM_L, [h, AIM_L[0] + 4] + AIM_L[1:], [length] + AIM_L]),
        hold("Model/Figure/LegL", [0, 0, 0], length), hold("Model/Figure/LegR", [0, 0, 0], length)]}


def run_clip():
    # Two strides a cycle; the arms swing against the legs.
    length = 0.4
    h = length / 2
    swing = 38
    return {"name": "No weapons_Run", "length": length, "loop": True, "curves": [
        bob(length, 0.1, steps=2),
        rot("Model/Figure/LegL", [[0, swing, 0, 0], [h, -swing, 0, 0], [length, swing, 0, 0]]),
        rot("Model/Figure/LegR", [[0, -swing, 0, 0], [h, swing, 0, 0], [length, -swing, 0, 0]]),
        rot("Model/Figure/ArmL", [[0, -swing, 0, 0], [h, swing * 0.8, 0, 0], [length, -swing, 0, 0]]),
        rot("Model/Figure/ArmR", [[0, swing * 0.8, 0, 0], [h, -swing, 0, 0], [length, swing * 0.8, 0, 0]])]}


def shoot_clip(gun):
    # Events: 0 a shot, 2 is the target dead, 1 the cycle's end (after the last shot).
    shots, kick = FIRING[gun]
    gap = 0.44 / shots
    times = [round(0.03 + k * gap, 4) for k in range(shots)]
    keys = [[0, 0, 0, 0]]
    arm = [[0] + AIM_R]
    for t in times:
        keys.append([t, 0, 0, 0])
        keys.append([round(t + gap * 0.25, 4), 0, 0, -kick])
        # The gun arm jerks up with each shot's recoil.
        arm.append([t] + AIM_R)
        arm.append([round(t + gap * 0.25, 4), AIM_R[0] - kick * 80] + AIM_R[1:])
    keys.append([CYCLE, 0, 0, 0])
    arm.append([CYCLE] + AIM_R)
    events = [{"time": t, "value": 0} for t in times] + [{"time": 0.3, "value": 2}, {"time": 0.48, "value": 1}]
    events.sort(key=lambda e: e["time"])
    return {"name": "Shoot", "length": CYCLE, "loop": True,
            "curves": [{"path": "Model", "property": "position", "keys": keys}, rot("Model/Figure/ArmR", arm),
                       hold("Model/Figure/ArmL", AIM_L, CYCLE), hold("Model/Figure/LegL", [0, 0, 0], CYCLE),
                       hold("Model/Figure/LegR", [0, 0, 0], CYCLE)],
            "events": events}


def graph(gun):
    return {
        "parameters": [
            {"name": "Idle", "type": "bool", "default": True},
            {"name": "Shoot", "type": "bool", "default": False},
            {"name": "State", "type": "int", "default": 0},
        ],
        "defaultState": "Idle",
        "states": [
            idle_clip(),
            shoot_clip(gun),
            run_clip(),
            # The weapon tips down and the off hand works the magazine.
            {"name": "Reloading", "length": 0.8, "loop": False, "curves": [
                {"path": "Model", "property": "rotation", "keys": [[0, 0, 0, 0], [0.4, 15, 0, 0], [0.8, 0, 0, 0]]},
                rot("Model/Figure/ArmL", [[0] + AIM_L, [0.4, -20, 10, 0], [0.8] + AIM_L]),
                hold("Model/Figure/ArmR", AIM_R, 0.8), hold("Model/Figure/LegL", [0, 0, 0], 0.8),
                hold("Model/Figure/LegR", [0, 0, 0], 0.8)]},
        ],
        "transitions": [
            {"from": "No weapons_Run", "to": "Idle", "duration": 0.2,
             "conditions": [{"parameter": "Idle", "mode": "equals", "value": True}]},
            {"from": "Shoot", "to": "Idle", "duration": 0.2,
             "conditions": [{"parameter": "Shoot", "mode": "equals", "value": False}]},
            {"from": "Reloading", "to": "Shoot", "exitTime": 1.0, "duration": 0.1},
        ],
    }


def write_flash(path, side=64):
    # A soft white disc: opaque in the middle, fading to nothing at the rim.
    rows = b""
    for y in range(side):
        rows += b"\0"
        for x in range(side):
            r = math.hypot(x + 0.5 - side / 2, y + 0.5 - side / 2) / (side / 2)
            a = max(0.0, 1.0 - r) ** 1.5
            rows += bytes([255, 255, 255, round(255 * a)])

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    with open(os.path.join(ROOT, path), "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", side, side, 8, 6, 0, 0, 0)) +
                chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def main():
    for model, (gun, body_colour, weapon_colour, _, _) in GUNS.items():
        write(f"Materials/Soldier/Body{model}.json", {"color": body_colour})
        write(f"Materials/Soldier/Gun{model}.json", {"color": weapon_colour})
        write(f"Materials/Soldier/Pants{model}.json", {"color": shade(body_colour, 0.55)})
        write(f"Prefab/Soldier/Lv {model}.json", soldier(model))
        write(f"Anim/Soldier/Lv {model}.json", graph(gun))
    write("Materials/Soldier/Skin.json", {"color": SKIN})
    write_flash("Atlas/UI/flash.png")
    write("Materials/Soldier/Boots.json", {"color": BOOTS})
    write("Materials/Soldier/Band.json", {"color": BAND})


if __name__ == "__main__":
    main()
