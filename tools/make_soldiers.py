#!/usr/bin/env python3
"""Writes the soldier templates assets/Prefab/Soldier/Lv 1..9.json, their materials and the soldier
animator graphs assets/Anim/Soldier/Lv 1..9.json. One model per gun type: its own body colour, weapon
shape and colour; higher models are larger and carry more armour. Each model's graph fires its gun's
way: the 0.5 s shooting clip carries one shot event per bullet of the cycle, with a kick at each.
Run: python3 tools/make_soldiers.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..", "assets")

# model: (gun, body colour, weapon colour, weapon parts [(mesh, position, scale)], muzzle z)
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
                                          ("Capsule", [0, 0.05, -0.45], [0.22, 0.25, 0.22])], 0.54),
    9: ("LaserGun", "#2E5E8C", "#3FE0FF", [("Box", [0, 0, 0.28], [0.1, 0.1, 0.62]),
                                          ("Sphere", [0, 0, 0.6], [0.12, 0.12, 0.12])], 0.64),
}

SKIN = "#E8B48A"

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


def soldier(model):
    gun, body_colour, weapon_colour, parts, muzzle = GUNS[model]
    body = f"Materials/Soldier/Body{model}"
    weapon = f"Materials/Soldier/Gun{model}"
    size = 1.45 + 0.05 * (model - 1)
    children = [
        body_part("Body", "Capsule", body, [0, 0.55, 0], [0.42, 0.45, 0.32],
                  {"type": "CapsuleCollider", "radius": 0.5, "height": 2.0}),
        body_part("Head", "Sphere", "Materials/Soldier/Skin", [0, 1.12, 0], [0.26, 0.26, 0.26],
                  {"type": "SphereCollider", "radius": 0.5}),
        mesh("Helmet", "Sphere", body, [0, 1.2, -0.01], [0.29, 0.16, 0.29]),
    ]
    if model >= 4:
        children.append(mesh("ShoulderL", "Box", "Materials/Armor", [-0.2, 0.82, 0], [0.14, 0.08, 0.2]))
        children.append(mesh("ShoulderR", "Box", "Materials/Armor", [0.2, 0.82, 0], [0.14, 0.08, 0.2]))
    if model >= 7:
        children.append(mesh("Vest", "Box", "Materials/Armor", [0, 0.62, 0.12], [0.34, 0.32, 0.08]))
    # The rank shown on levels past the nine models.
    children.append({"name": "Rank", "position": [0, 1.55, 0], "active": False, "children": [
        mesh("Star", "Sphere", "Materials/BusGold", [0, 0, 0], [0.18, 0.18, 0.18]),
        mesh("Ring", "Cylinder", "Materials/BusGold", [0, -0.12, 0], [0.3, 0.02, 0.3]),
    ]})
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
    weapon_node = {"name": "Weapon", "position": [0.16, 0.7, 0.18], "active": False, "children":
                   [first] +
                   [mesh(f"Part{k}", kind, weapon, pos, scale) for k, (kind, pos, scale) in enumerate(parts)]}
    if gun in ("FlameGun", "LaserGun"):
        weapon_node["rotation"] = [0, SIDE_AIM, 0]
    children.append(weapon_node)
    return {"name": f"Lv {model}", "scale": [1, 1, 1], "components": [
        {"type": "Animator", "controller": f"Anim/Soldier/Lv {model}"},
        {"type": "AnimatorEventProxy"},
        {"type": "SoldierProxy", "WeaponTr": "Model/Weapon"},
    ], "children": [
        # A soft round shadow on whatever it stands on.
        {"name": "Shadow", "position": [0, 0.02, 0], "scale": [0.09 * size, 1, 0.09 * size],
         "components": [{"type": "MeshRenderer", "mesh": "Plane", "material": "Materials/Shadow"}]},
        {"name": "Model", "scale": [size, size, size], "children": children}]}


def bob(length, height, path="Model"):
    return {"path": path, "property": "position",
            "keys": [[0, 0, 0, 0], [length / 2, 0, height, 0], [length, 0, 0, 0]]}


def shoot_clip(gun):
    # Events: 0 a shot, 2 is the target dead, 1 the cycle's end (after the last shot).
    shots, kick = FIRING[gun]
    gap = 0.44 / shots
    times = [round(0.03 + k * gap, 4) for k in range(shots)]
    keys = [[0, 0, 0, 0]]
    for t in times:
        keys.append([t, 0, 0, 0])
        keys.append([round(t + gap * 0.25, 4), 0, 0, -kick])
    keys.append([CYCLE, 0, 0, 0])
    events = [{"time": t, "value": 0} for t in times] + [{"time": 0.3, "value": 2}, {"time": 0.48, "value": 1}]
    events.sort(key=lambda e: e["time"])
    return {"name": "Shoot", "length": CYCLE, "loop": True,
            "curves": [{"path": "Model", "property": "position", "keys": keys}], "events": events}


def graph(gun):
    return {
        "parameters": [
            {"name": "Idle", "type": "bool", "default": True},
            {"name": "Shoot", "type": "bool", "default": False},
            {"name": "State", "type": "int", "default": 0},
        ],
        "defaultState": "Idle",
        "states": [
            {"name": "Idle", "length": 1.6, "loop": True, "curves": [bob(1.6, 0.03)]},
            shoot_clip(gun),
            {"name": "No weapons_Run", "length": 0.4, "loop": True, "curves": [bob(0.4, 0.12)]},
            {"name": "Reloading", "length": 0.8, "loop": False, "curves": [
                {"path": "Model", "property": "rotation", "keys": [[0, 0, 0, 0], [0.4, 15, 0, 0], [0.8, 0, 0, 0]]}]},
        ],
        "transitions": [
            {"from": "No weapons_Run", "to": "Idle", "duration": 0.2,
             "conditions": [{"parameter": "Idle", "mode": "equals", "value": True}]},
            {"from": "Shoot", "to": "Idle", "duration": 0.2,
             "conditions": [{"parameter": "Shoot", "mode": "equals", "value": False}]},
            {"from": "Reloading", "to": "Shoot", "exitTime": 1.0, "duration": 0.1},
        ],
    }


def main():
    for model, (gun, body_colour, weapon_colour, _, _) in GUNS.items():
        write(f"Materials/Soldier/Body{model}.json", {"color": body_colour})
        write(f"Materials/Soldier/Gun{model}.json", {"color": weapon_colour})
        write(f"Prefab/Soldier/Lv {model}.json", soldier(model))
        write(f"Anim/Soldier/Lv {model}.json", graph(gun))
    write("Materials/Soldier/Skin.json", {"color": SKIN})


if __name__ == "__main__":
    main()
