#!/usr/bin/env python3
"""Writes the soldier templates (enemy and squads) on the generated soldier models.

    tools/make_soldier_prefabs.py        # rewrites assets/Resources/Gameplay/Soldiers/

The bone tree is read from assets/Models/Soldier.glb (SquadSoldier.glb for the squad) so the clips
and the skinned body fit it; the zone bones carry colliders and hit zones in body-part order, and
the body's parts are skinned renderers over those bones. Also writes the animator controller.
"""
import json
import pathlib
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "assets" / "Resources" / "Gameplay" / "Soldiers"

HEAD_MULT, BODY_MULT, LIMB_MULT = 2.5, 1.0, 0.75


def capsule_down(length, radius):
    return {"type": "CapsuleCollider", "center": [0, -length / 2, 0], "radius": radius, "height": length,
            "direction": 1}


ZONE_ORDER = ["Spine", "Chest", "Head", "LeftShoulder", "RightShoulder", "LeftElbow", "RightElbow", "LeftHip",
              "RightHip", "LeftKnee", "RightKnee"]


def glb_json(name):
    data = (ROOT / "assets" / "Models" / (name + ".glb")).read_bytes()
    length = struct.unpack("<I", data[12:16])[0]
    return json.loads(data[20:20 + length])


# Collider, multiplier and body-part index per zone bone, sized to the generated soldier's body.
ZONES = {
    "Spine": (0, BODY_MULT, {"type": "BoxCollider", "center": [0, 0.1, 0], "size": [0.36, 0.24, 0.22]}),
    "Chest": (1, BODY_MULT, {"type": "BoxCollider", "center": [0, 0.13, 0], "size": [0.44, 0.32, 0.26]}),
    "Head": (2, HEAD_MULT, {"type": "SphereCollider", "center": [0, 0.12, 0.01], "radius": 0.14}),
    "LeftShoulder": (3, LIMB_MULT, capsule_down(0.28, 0.06)),
    "RightShoulder": (4, LIMB_MULT, capsule_down(0.28, 0.06)),
    "LeftElbow": (5, LIMB_MULT, capsule_down(0.25, 0.05)),
    "RightElbow": (6, LIMB_MULT, capsule_down(0.25, 0.05)),
    "LeftHip": (7, LIMB_MULT, capsule_down(0.43, 0.08)),
    "RightHip": (8, LIMB_MULT, capsule_down(0.43, 0.08)),
    "LeftKnee": (9, LIMB_MULT, capsule_down(0.40, 0.065)),
    "RightKnee": (10, LIMB_MULT, capsule_down(0.40, 0.065)),
}


def model_skeleton(model):
    """The model's bone tree in the engine's frame (x mirrored), and the path of every node by name."""
    gltf = glb_json(model)
    nodes = gltf["nodes"]
    joints = [nodes[j]["name"] for j in gltf["skins"][0]["joints"]]
    parent = {}
    for i, n in enumerate(nodes):
        for c in n.get("children", []):
            parent[c] = i
    paths = {}

    def path(i):
        chain = []
        while i in parent and nodes[parent[i]]["name"] != model:
            chain.append(nodes[i]["name"])
            i = parent[i]
        chain.append(nodes[i]["name"])
        return "/".join(reversed(chain))

    for i, n in enumerate(nodes):
        if n["name"] != model:
            paths[n["name"]] = path(i)
    bodies = []
    for n in nodes:
        if "mesh" in n:
            prims = gltf["meshes"][n["mesh"]]["primitives"]
            for k, prim in enumerate(prims):
                mesh = gltf["meshes"][n["mesh"]].get("name", n["name"])
                bodies.append((n["name"] if k == 0 else n["name"] + "_" + str(k), mesh if k == 0 else mesh + "_" + str(k),
                               gltf["materials"][prim["material"]]["name"]))
    return nodes, parent, paths, joints, bodies


def build(kind, name=None, health=100, damage=None, rate=None, spread=None):
    squad = kind == "squad"
    model = "SquadSoldier" if squad else "Soldier"
    zone_layer = "FriendlyColliderLayer" if squad else "ColliderInactiveLayer"
    nodes, parent, paths, joints, bodies = model_skeleton(model)
    objects = {}
    top = []
    for i, n in enumerate(nodes):
        if n["name"] == model or "mesh" in n:
            continue
        t = n.get("translation", [0, 0, 0])
        node = {"name": n["name"], "position": [-t[0], t[1], t[2]], "components": [], "children": []}
        if "rotation" in n:
            q = n["rotation"]
            node["rotation"] = [q[0], -q[1], -q[2], q[3]]
        if n["name"] in ZONES:
            index, mult, collider = ZONES[n["name"]]
            node["layer"] = zone_layer
            node["components"] += [collider, {"type": "SoldierHitZone", "_damageMultiplier": mult, "_owner": ".",
                                              "_bodyPartIndex": index, "_ragdollManager": "."}]
        objects[i] = node
    for i, node in objects.items():
        p = parent.get(i)
        if p in objects:
            objects[p]["children"].append(node)
        else:
            top.append(node)
    bone_paths = [paths[j] for j in joints]
    for holder, mesh, material in bodies:
        top.append({"name": holder, "components": [{
            "type": "SkinnedMeshRenderer", "mesh": "@Models/%s#%s" % (model, mesh),
            "material": "@Models/%s#%s" % (model, material), "bones": bone_paths, "rootBone": paths["Hips"]}]})
    # The rifle's look rides in the right hand; its logic sits on the chest, where the level's
    # enemy kinds find it.
    rifle_path = paths["WeaponSocket"] + "/Rifle"
    gun_path = paths["Chest"] + "/Gun"
    rifle = {"name": "Rifle", "children": [
        {"name": "Model", "prefab": "@Models/ARK7"},
        {"name": "Muzzle", "position": [0, 0.04, 0.68], "children": [
            {"name": "Flash", "scale": [0.12, 0.12, 0.2], "active": False, "components": [
                {"type": "MeshFilter", "primitive": "Sphere"},
                {"type": "MeshRenderer", "material": "@Resources/Gameplay/Soldiers/MuzzleFlash"}]}]}]}
    gun = {"name": "Gun", "components": [{
        "type": "SoldierGun", "_muzzle": rifle_path + "/Muzzle", "_flash": rifle_path + "/Muzzle/Flash",
        "_magazine": 24 if squad else 30, "_reloadTime": 2.4, "_fireRate": rate or (7 if squad else 8),
        "_burstMin": 3, "_burstMax": 5 if squad else 6, "_burstPauseMin": 0.5, "_burstPauseMax": 1.1,
        "_damage": damage or (20 if squad else 7), "_range": 60, "_baseSpread": spread or (1.2 if squad else 1.6),
        "_spreadPerMeter": 0.04 if squad else 0.06, "_spreadPerSpeed": 0.8,
        "_fireClip": "@Audio/Weapons/RifleShot", "_reloadClip": "@Audio/Weapons/MagIn",
        "_decalProperties": "@Resources/Gameplay/Effects/BulletImpacts"}]}
    next(o for o in objects.values() if o["name"] == "WeaponSocket")["children"].append(rifle)
    next(o for o in objects.values() if o["name"] == "Chest")["children"].append(gun)
    bones = [paths[z] for z in ZONE_ORDER]
    root = {
        "name": name or ("SquadSoldier" if squad else "Soldier"),
        "layer": "AI Friendly" if squad else "AI Enemy",
        "components": [
            {"type": "NavMeshAgent", "speed": 4.2, "acceleration": 12, "angularSpeed": 540, "radius": 0.4,
             "height": 1.8},
            {"type": "Combatant", "_faction": "Friendly" if squad else "Enemy", "_chest": paths["Chest"],
             "_head": paths["Head"]},
            {"type": "SoldierHealth", "_maxHealth": health},
            {"type": "SoldierAgent", "_idleBehaviour": "Search", "_aiType": "Skirmish" if squad else "Berserker",
             "_gun": gun_path, "_eye": paths["Head"], "_body": paths["Hips"],
             "_followLeader": squad, "_reactionMin": 0.3 if squad else 0.4, "_reactionMax": 0.6 if squad else 0.8},
            {"type": "Animator", "controller": "@Resources/Gameplay/Soldiers/SoldierAnimator"},
            {"type": "RadarableObject",
             "_radarableImagePrefab": "@Resources/Gameplay/Soldiers/" + ("RadarSquad" if squad else "RadarEnemy")},
            {"type": "RagdollManagerHum", "RagdollBones": bones,
             "activeColLayerName": "FriendlyColliderLayer" if squad else "ColliderLayer",
             "inactiveColLayerName": zone_layer},
        ],
        "children": top,
    }
    return root


def controller(model):
    """Legs from speed and crouch, the upper body aiming, firing or reloading over them."""
    def clip(c):
        return "@Models/%s#%s" % (model, c)

    def tree(parameter, children):
        return {"type": "Simple1D", "blendParameter": parameter,
                "children": [{"clip": clip(c), "threshold": t} for c, t in children]}

    def when(parameter, mode="If"):
        return {"parameter": parameter, "mode": mode}

    return {
        "type": "AnimatorController",
        "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Direction", "type": "Float"},
                       {"name": "Crouch", "type": "Bool"}, {"name": "Aim", "type": "Bool"},
                       {"name": "Fire", "type": "Bool"}, {"name": "Reload", "type": "Bool"}],
        "layers": [
            {"name": "Base Layer", "defaultState": "Move", "states": [
                {"name": "Move", "blendTree": tree("Speed", [("Idle", 0), ("Walk", 1.8), ("Run", 4.2)])},
                {"name": "CrouchMove", "blendTree": tree("Speed", [("Crouch", 0), ("CrouchWalk", 1.4)])},
                {"name": "Die", "clip": clip("Die")},
                {"name": "GetUpBack", "clip": clip("GetUpBack")},
                {"name": "GetUpFront", "clip": clip("GetUpFront")}],
             "transitions": [
                {"from": "Move", "to": "CrouchMove", "conditions": [when("Crouch")], "duration": 0.2},
                {"from": "CrouchMove", "to": "Move", "conditions": [when("Crouch", "IfNot")], "duration": 0.2},
                {"from": "GetUpBack", "to": "Move", "hasExitTime": True, "exitTime": 1, "duration": 0.2},
                {"from": "GetUpFront", "to": "Move", "hasExitTime": True, "exitTime": 1, "duration": 0.2}]},
            {"name": "Upper", "defaultState": "Aim", "mask": ["Hips/Spine"], "states": [
                {"name": "Aim", "clip": clip("Aim")},
                {"name": "Fire", "clip": clip("Fire")},
                {"name": "Reload", "clip": clip("Reload")}],
             "transitions": [
                {"from": "Aim", "to": "Fire", "conditions": [when("Fire")], "duration": 0.05},
                {"from": "Fire", "to": "Aim", "conditions": [when("Fire", "IfNot")], "duration": 0.1},
                {"from": "Any", "to": "Reload", "conditions": [when("Reload")], "duration": 0.1},
                {"from": "Reload", "to": "Aim", "conditions": [when("Reload", "IfNot")], "duration": 0.15}]},
        ],
    }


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
    write(OUT / "SoldierAnimator.asset", controller("Soldier"))
    mats = {"MuzzleFlash": ("#FFD866", False)}
    # Their dots on the HUD's radar.
    for name, color in (("RadarEnemy", "#E0402E"), ("RadarSquad", "#3C8CE0")):
        write(OUT / (name + ".prefab"), {"name": name, "components": [
            {"type": "RectTransform", "sizeDelta": [10, 10]},
            {"type": "Image", "color": color, "raycastTarget": False, "sprite": "@Resources/UI/Menu/Art/Circle"}]})
    for name, (color, lit) in mats.items():
        write(OUT / (name + ".asset"), {"type": "Material", "color": color, "lit": lit})


if __name__ == "__main__":
    main()
