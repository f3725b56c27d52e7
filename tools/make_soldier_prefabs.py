#!/usr/bin/env python3
"""Writes the soldier templates (enemy and squad) built from primitives on the humanoid bones.

    tools/make_soldier_prefabs.py        # rewrites assets/Resources/Gameplay/Soldiers/*.prefab

The bones carry the hit zones in body-part order; the visuals hang under each bone as "Mesh".
"""
import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "assets" / "Resources" / "Gameplay" / "Soldiers"

# name, parent path, local position, zone (multiplier, collider), visual (primitive, position, scale)
HEAD_MULT, BODY_MULT, LIMB_MULT = 2.5, 1.0, 0.75


def capsule_down(length, radius):
    return {"type": "CapsuleCollider", "center": [0, -length / 2, 0], "radius": radius, "height": length,
            "direction": 1}


def limb_mesh(length, width):
    return ("Capsule", [0, -length / 2, 0], [width, length / 2, width])


# Bones in hierarchy order; zone index follows body-part order.
BONES = [
    ("Hips", "", [0, 0.98, 0], None, None),
    ("Spine", "Hips", [0, 0.12, 0], (0, BODY_MULT, {"type": "BoxCollider", "center": [0, 0.12, 0],
                                                     "size": [0.36, 0.26, 0.22]}),
     ("Cube", [0, 0.12, 0], [0.34, 0.26, 0.2])),
    ("Chest", "Hips/Spine", [0, 0.25, 0], (1, BODY_MULT, {"type": "BoxCollider", "center": [0, 0.1, 0],
                                                          "size": [0.44, 0.32, 0.26]}),
     ("Cube", [0, 0.1, 0], [0.42, 0.32, 0.24])),
    ("Neck", "Hips/Spine/Chest", [0, 0.26, 0], None, ("Cylinder", [0, 0.04, 0], [0.1, 0.05, 0.1])),
    ("Head", "Hips/Spine/Chest/Neck", [0, 0.1, 0], (2, HEAD_MULT, {"type": "SphereCollider", "center": [0, 0.08, 0],
                                                                   "radius": 0.13}),
     ("Sphere", [0, 0.08, 0], [0.24, 0.26, 0.25])),
]
for side, x in (("Left", -1), ("Right", 1)):
    BONES += [
        (side + "Shoulder", "Hips/Spine/Chest", [0.3 * x, 0.2, 0],
         (3 if x < 0 else 4, LIMB_MULT, capsule_down(0.3, 0.06)), limb_mesh(0.3, 0.11)),
        (side + "Elbow", "Hips/Spine/Chest/" + side + "Shoulder", [0, -0.3, 0],
         (5 if x < 0 else 6, LIMB_MULT, capsule_down(0.28, 0.05)), limb_mesh(0.28, 0.09)),
        (side + "Hand", "Hips/Spine/Chest/" + side + "Shoulder/" + side + "Elbow", [0, -0.28, 0], None,
         ("Cube", [0, -0.04, 0], [0.07, 0.09, 0.05])),
    ]
for side, x in (("Left", -1), ("Right", 1)):
    BONES += [
        (side + "Hip", "Hips", [0.11 * x, -0.04, 0], (7 if x < 0 else 8, LIMB_MULT, capsule_down(0.46, 0.08)),
         limb_mesh(0.46, 0.15)),
        (side + "Knee", "Hips/" + side + "Hip", [0, -0.46, 0], (9 if x < 0 else 10, LIMB_MULT,
                                                              capsule_down(0.44, 0.065)),
         limb_mesh(0.44, 0.12)),
        (side + "Foot", "Hips/" + side + "Hip/" + side + "Knee", [0, -0.44, 0], None,
         ("Cube", [0, -0.02, 0.05], [0.1, 0.06, 0.24])),
    ]

ZONE_ORDER = ["Spine", "Chest", "Head", "LeftShoulder", "RightShoulder", "LeftElbow", "RightElbow", "LeftHip",
              "RightHip", "LeftKnee", "RightKnee"]


def path_of(name):
    for bone in BONES:
        if bone[0] == name:
            return (bone[1] + "/" + name) if bone[1] else name
    raise KeyError(name)


def material(color):
    return {"type": "MeshRenderer", "material": color}


def build(kind, name=None, health=100, damage=None, rate=None, spread=None):
    squad = kind == "squad"
    zone_layer = "FriendlyColliderLayer" if squad else "ColliderInactiveLayer"
    cloth = "@Resources/Gameplay/Soldiers/SquadCloth" if squad else "@Resources/Gameplay/Soldiers/EnemyCloth"
    skin = "@Resources/Gameplay/Soldiers/Skin"
    nodes = {}
    top = []
    for name, parent, pos, zone, mesh in BONES:
        node = {"name": name, "position": pos, "components": [], "children": []}
        if zone:
            index, mult, collider = zone
            node["layer"] = zone_layer
            node["components"] += [collider, {"type": "SoldierHitZone", "_damageMultiplier": mult, "_owner": ".",
                                              "_bodyPartIndex": index, "_ragdollManager": "."}]
        if mesh:
            prim, mpos, mscale = mesh
            look = skin if name in ("Head", "LeftHand", "RightHand") else cloth
            node["children"].append({"name": "Mesh", "position": mpos, "scale": mscale, "components": [
                {"type": "MeshFilter", "primitive": prim}, {"type": "MeshRenderer", "material": look}]})
        nodes[name] = node
        if parent:
            nodes[parent.split("/")[-1]]["children"].append(node)
        else:
            top.append(node)
    # The rifle rides on the chest, pointing forward.
    gun = {"name": "Gun", "position": [0.14, 0.06, 0.3], "components": [], "children": [
        {"name": "Mesh", "scale": [0.06, 0.09, 0.62], "components": [
            {"type": "MeshFilter", "primitive": "Cube"},
            {"type": "MeshRenderer", "material": "@Resources/Gameplay/Soldiers/Gunmetal"}]},
        {"name": "Muzzle", "position": [0, 0.01, 0.34], "children": [
            {"name": "Flash", "scale": [0.14, 0.14, 0.22], "active": False, "components": [
                {"type": "MeshFilter", "primitive": "Sphere"},
                {"type": "MeshRenderer", "material": "@Resources/Gameplay/Soldiers/MuzzleFlash"}]}]}]}
    gun["components"].append({
        "type": "SoldierGun", "_muzzle": "Hips/Spine/Chest/Gun/Muzzle", "_flash": "Hips/Spine/Chest/Gun/Muzzle/Flash",
        "_magazine": 24 if squad else 30, "_reloadTime": 2.4, "_fireRate": rate or (7 if squad else 8),
        "_burstMin": 3, "_burstMax": 5 if squad else 6, "_burstPauseMin": 0.5, "_burstPauseMax": 1.1,
        "_damage": damage or (20 if squad else 7), "_range": 60, "_baseSpread": spread or (1.2 if squad else 1.6),
        "_spreadPerMeter": 0.04 if squad else 0.06, "_spreadPerSpeed": 0.8,
        "_fireClip": "@Audio/Weapons/RifleShot", "_reloadClip": "@Audio/Weapons/MagIn", "_decalProperties": "@Resources/Gameplay/Effects/BulletImpacts"})
    nodes["Chest"]["children"].append(gun)
    bones = [path_of(z) for z in ZONE_ORDER]
    root = {
        "name": name or ("SquadSoldier" if squad else "Soldier"),
        "layer": "AI Friendly" if squad else "AI Enemy",
        "components": [
            {"type": "NavMeshAgent", "speed": 4.2, "acceleration": 12, "angularSpeed": 540, "radius": 0.4,
             "height": 1.8},
            {"type": "Combatant", "_faction": "Friendly" if squad else "Enemy", "_chest": path_of("Chest"),
             "_head": path_of("Head")},
            {"type": "SoldierHealth", "_maxHealth": health},
            {"type": "SoldierAgent", "_idleBehaviour": "Search", "_aiType": "Skirmish" if squad else "Berserker",
             "_gun": path_of("Chest") + "/Gun", "_eye": path_of("Head"), "_body": "Hips",
             "_followLeader": squad, "_reactionMin": 0.3 if squad else 0.4, "_reactionMax": 0.6 if squad else 0.8},
            {"type": "Animator"},
            {"type": "RadarableObject",
             "_radarableImagePrefab": "@Resources/Gameplay/Soldiers/" + ("RadarSquad" if squad else "RadarEnemy")},
            {"type": "RagdollManagerHum", "RagdollBones": bones,
             "activeColLayerName": "FriendlyColliderLayer" if squad else "ColliderLayer",
             "inactiveColLayerName": zone_layer},
        ],
        "children": top,
    }
    return root


def write(path, data):
    path.write_text(json.dumps(data, indent=1) + "\n")


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    write(OUT / "Soldier.prefab", build("enemy"))
    write(OUT / "SquadSoldier.prefab", build("squad"))
    # One per squad member of the store, matching the figures its card shows: rounds a second grow
    # with the fire rate, the spread narrows with the accuracy.
    for member in ("Rook", "Hale", "Quinn"):
        params = json.loads((ROOT / "assets" / "Resources" / "Team" / (member + ".asset")).read_text())["_teamParams"]
        write(OUT / ("Squad" + member + ".prefab"),
              build("squad", "Squad" + member, params["_health"], params["_damage"], params["_fireRate"] * 1.5,
                    round(7.0 / params["_accuracy"], 2)))
    mats = {"EnemyCloth": ("#5A5F3A", True), "SquadCloth": ("#3A4F6A", True), "Skin": ("#C89B7B", True),
            "Gunmetal": ("#2A2A2E", True), "MuzzleFlash": ("#FFD866", False)}
    # Their dots on the HUD's radar.
    for name, color in (("RadarEnemy", "#E0402E"), ("RadarSquad", "#3C8CE0")):
        write(OUT / (name + ".prefab"), {"name": name, "components": [
            {"type": "RectTransform", "sizeDelta": [10, 10]},
            {"type": "Image", "color": color, "raycastTarget": False, "sprite": "@Resources/UI/Menu/Art/Circle"}]})
    for name, (color, lit) in mats.items():
        write(OUT / (name + ".asset"), {"type": "Material", "color": color, "lit": lit})


if __name__ == "__main__":
    main()
