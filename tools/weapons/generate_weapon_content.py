#!/usr/bin/env python3
"""Writes the first-person weapon content: one prefab per weapon (primitive model, animator, clips,
clip event tables, hit-scan bullet, spread table), the weapon holder, tracer, shell, bullet holes,
muzzle flash materials, surface tables and projectiles. Deterministic: run it after changing a figure
here and commit the result.

    tools/weapons/generate_weapon_content.py
"""
import json
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "assets", "Resources", "Gameplay")
WEAPONS = os.path.join(ROOT, "Weapons")
EFFECTS = os.path.join(ROOT, "Effects")
PROJECTILES = os.path.join(ROOT, "Projectiles")


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=2)
        f.write("\n")


def res(*parts):
    return "@Resources/Gameplay/" + "/".join(parts)


def material(name, color, lit=True, transparent=False):
    write(os.path.join(WEAPONS, "Materials", name + ".asset"),
          {"type": "Material", "color": color, "lit": lit, "transparent": transparent})
    return res("Weapons", "Materials", name)


def part(name, primitive, position, scale, mat, rotation=None, children=None):
    obj = {"name": name, "layer": "Weapon", "position": position, "scale": scale,
           "components": [{"type": "MeshFilter", "primitive": primitive}, {"type": "MeshRenderer", "material": mat}]}
    if rotation:
        obj["rotation"] = rotation
    if children:
        obj["children"] = children
    return obj


def curve(keys):
    return {"keys": [{"time": t, "value": v} for t, v in keys]}


def model_track(rest_pos, rest_rot, **deltas):
    """A track on "Model" with every position and rotation channel: the rest pose plus the deltas
    given as keys, e.g. positionY=[(0, -0.25), (0.35, 0)]. Channels left out hold the rest pose, as the
    animator would otherwise read a missing channel as 0."""
    track = {"path": "Model"}
    for i, axis in enumerate("XYZ"):
        for kind, rest in (("position", rest_pos), ("rotation", rest_rot)):
            key = kind + axis
            keys = deltas.get(key, [(0, 0)])
            track[key] = curve([(t, rest[i] + v) for t, v in keys])
    return track


def clip(name, length, loop=False, tracks=None, events=None):
    data = {"type": "AnimationClip", "length": length, "loop": loop, "tracks": tracks or []}
    if events:
        data["events"] = events
    write(os.path.join(WEAPONS, "Anim", name + ".asset"), data)
    return res("Weapons", "Anim", name)


# Figures per weapon. Model sizes are metres on the weapon camera; "offset" places the model in
# front of the eye (right, down, forward).
FIREARMS = [
    # name, mode, sound, pellets, variance, model length, body colour, reload (normal, empty), queue, impulse
    dict(name="P9", mode="Single", sound="PistolShot", pellets=1, variance=0, length=0.2, color="#2B2E33",
         reload=(1.4, 1.7), impulse=2, spread=(0.4, 1.2), range=60),
    dict(name="Falcon45", mode="Single", sound="PistolShot", pellets=1, variance=0, length=0.24, color="#6B6F75",
         reload=(1.6, 1.9), impulse=3, spread=(0.5, 1.5), range=70),
    dict(name="Scorpion", mode="Free", sound="SmgShot", pellets=1, variance=0, length=0.34, color="#23272B",
         reload=(1.8, 2.1), impulse=2, spread=(1.0, 2.5), range=50),
    dict(name="ARK7", mode="Free", sound="RifleShot", pellets=1, variance=0, length=0.55, color="#4A3B2A",
         reload=(2.2, 2.6), impulse=4, spread=(0.6, 2.0), range=120),
    dict(name="Breacher12", mode="Single", sound="ShotgunShot", pellets=8, variance=4.0, length=0.6,
         color="#3A2E25", reload=(3.0, 3.0), impulse=6, spread=(0, 0), range=25, sequential=True),
    dict(name="Longbow", mode="Snipe", sound="SniperShot", pellets=1, variance=0, length=0.75, color="#2F3B2E",
         reload=(3.5, 3.8), impulse=8, spread=(0, 0.2), range=600),
]
OFFSET = [0.13, -0.13, 0.45]
# The enemies' hit zones: aim assist turns toward these only, never toward the squad member's.
ENEMY_ZONES = ["ColliderLayer", "ColliderInactiveLayer"]
# What explosions reach: enemy zones, loose props and bodies.
BLAST_LAYERS = ["Default", "ColliderLayer", "ColliderInactiveLayer", "Ragdoll", "Obstacle", "Pickup"]
TAKE_TIME = 0.35
PUT_AWAY_TIME = 0.25


def png(name, size, alpha):
    """A white RGBA image; alpha(x, y) gives each pixel's opacity 0..255."""
    raw = b"".join(b"\x00" + b"".join(struct.pack("BBBB", 255, 255, 255, alpha(x, y)) for x in range(size))
                   for y in range(size))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
    path = os.path.join(ROOT, "..", "..", "Textures", name + ".png")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(data)


def write_textures():
    png("CrosshairBar", 4, lambda x, y: 255)
    c = 7.5
    png("CrosshairDot", 16, lambda x, y: 255 if (x - c) ** 2 + (y - c) ** 2 <= 49 else 0)


def write_surfaces():
    """Physic materials the levels put on their colliders, and the impact tables that match them."""
    surfaces = {"Concrete": "#8A8A85", "Metal": "#5A6068", "Wood": "#6B4A2B", "Sand": "#B59A6A", "Flesh": "#7A1010"}
    sounds = {"Concrete": ["Footsteps/Concrete1", "Footsteps/Concrete2"], "Metal": ["Footsteps/Metal1", "Footsteps/Metal2"],
              "Wood": ["Footsteps/Wood1", "Footsteps/Wood2"], "Sand": ["Footsteps/Dirt1", "Footsteps/Dirt2"],
              "Flesh": ["Combat/BodyHit"]}
    rows = []
    for name, color in surfaces.items():
        write(os.path.join(EFFECTS, "Surfaces", name + ".asset"),
              {"type": "PhysicMaterial", "dynamicFriction": 0.6, "staticFriction": 0.6, "bounciness": 0.05})
        write(os.path.join(WEAPONS, "Materials", "Hole" + name + ".asset"),
              {"type": "Material", "color": color, "lit": False})
        hole = {"name": "BulletHole" + name, "layer": "Default",
                "scale": [0.06, 0.06, 0.06] if name != "Flesh" else [0.09, 0.09, 0.09],
                "components": [{"type": "PoolDestroyer", "delay": 12}],
                "children": [{"name": "Mark", "position": [0, 0, 0.005], "rotation": [180, 0, 0],
                              "components": [{"type": "MeshFilter", "primitive": "Quad"},
                                             {"type": "MeshRenderer", "material": res("Weapons", "Materials", "Hole" + name)}]}]}
        write(os.path.join(EFFECTS, "BulletHole" + name + ".prefab"), hole)
        rows.append({"physicMaterial": res("Effects", "Surfaces", name), "texture": name,
                     "decals": [res("Effects", "BulletHole" + name)],
                     "sounds": ["@Audio/" + s for s in sounds[name]]})
    write(os.path.join(EFFECTS, "BulletImpacts.asset"), {"type": "DecalProperties", "properties": rows})
    scorch = {"name": "Scorch", "scale": [1.6, 1.6, 1.6], "components": [{"type": "PoolDestroyer", "delay": 15}],
              "children": [{"name": "Mark", "position": [0, 0, 0.01], "rotation": [180, 0, 0],
                            "components": [{"type": "MeshFilter", "primitive": "Quad"},
                                           {"type": "MeshRenderer", "material": material("Scorch", "#141210", lit=False)}]}]}
    write(os.path.join(EFFECTS, "Scorch.prefab"), scorch)
    write(os.path.join(EFFECTS, "ExplosionMarks.asset"), {"type": "DecalProperties", "properties": [
        {"physicMaterial": res("Effects", "Surfaces", n), "texture": n, "decals": [res("Effects", "Scorch")], "sounds": []}
        for n in surfaces]})


def write_effects():
    write(os.path.join(EFFECTS, "Tracer.prefab"), {
        "name": "Tracer", "layer": "Default",
        "components": [{"type": "WeaponShootingBullet", "_speed": 220, "_trail": "."},
                       {"type": "TrailRenderer", "material": material("Tracer", "#FFE08A", lit=False, transparent=True),
                        "time": 0.05, "startWidth": 0.02, "endWidth": 0.0, "startColor": "#FFE08AFF",
                        "endColor": "#FFE08A00", "minVertexDistance": 0.1}]})
    write(os.path.join(EFFECTS, "Shell.prefab"), {
        "name": "Shell", "layer": "Bullet", "scale": [0.012, 0.02, 0.012],
        "components": [{"type": "Rigidbody", "mass": 0.01, "maxAngularVelocity": 40},
                       {"type": "CapsuleCollider", "radius": 0.5, "height": 2},
                       {"type": "MeshFilter", "primitive": "Cylinder"},
                       {"type": "MeshRenderer", "material": material("Brass", "#C9A23A")},
                       {"type": "Shell", "_rate": 0.5, "_collisionClip": {"_clip": "@Audio/Weapons/Cock", "_volume": 0.35}}]})


def muzzle(length):
    return {"name": "Muzzle", "layer": "Weapon", "position": [0, 0.02, length / 2 + 0.02],
            "components": [{"type": "ParticleSystem", "duration": 0.06, "looping": False, "playOnAwake": False,
                            "burstCount": 6, "emissionRate": 0, "startSpeed": 1.2, "startSize": 0.07,
                            "startColor": "#FFC861", "startLifetime": 0.06, "gravityModifier": 0, "coneAngle": 25,
                            "maxParticles": 12}]}


def firearm(w):
    name, length = w["name"], w["length"]
    body = material(name + "Body", w["color"])
    grip = material("Grip", "#1A1A1A")
    steel = material("Steel", "#9AA0A6")
    normal_reload, empty_reload = w["reload"]
    reload_len = normal_reload
    REST_POS, REST_ROT = OFFSET, [0, 0, 0]
    draw = clip(name + "Draw", TAKE_TIME, tracks=[model_track(REST_POS, REST_ROT, positionY=[(0, -0.25), (TAKE_TIME, 0)], rotationX=[(0, 35), (TAKE_TIME, 0)])])
    hide = clip(name + "Hide", PUT_AWAY_TIME, tracks=[model_track(REST_POS, REST_ROT, positionY=[(0, 0), (PUT_AWAY_TIME, -0.25)], rotationX=[(0, 0), (PUT_AWAY_TIME, 35)])])
    kick = 0.02 + 0.01 * w["impulse"]
    fire = clip(name + "Fire", 0.12, tracks=[model_track(REST_POS, REST_ROT, positionZ=[(0, 0), (0.03, -kick), (0.12, 0)], rotationX=[(0, 0), (0.03, -2 - w["impulse"]), (0.12, 0)])])
    reload = clip(name + "Reload", reload_len, tracks=[model_track(REST_POS, REST_ROT, positionY=[(0, 0), (0.2 * reload_len, -0.08), (0.8 * reload_len, -0.08), (reload_len, 0)], rotationZ=[(0, 0), (0.2 * reload_len, 25), (0.8 * reload_len, 25), (reload_len, 0)])])
    idle = clip(name + "Idle", 2.0, loop=True, tracks=[model_track(REST_POS, REST_ROT, positionY=[(0, 0), (1.0, -0.004), (2.0, 0)])])
    write(os.path.join(WEAPONS, "Anim", name + "Controller.asset"), {
        "type": "AnimatorController",
        "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Fire", "type": "Int", "defaultInt": -1},
                       {"name": "Sight", "type": "Bool"}, {"name": "Reload", "type": "Int", "defaultInt": -1},
                       {"name": "TakeOut", "type": "Trigger"}, {"name": "TakeIn", "type": "Trigger"}],
        "layers": [{"defaultState": "Draw", "states": [
            {"name": "Draw", "clip": draw}, {"name": "Idle", "clip": idle}, {"name": "Fire", "clip": fire},
            {"name": "Reload", "clip": reload}, {"name": "Hide", "clip": hide}],
            "transitions": [
                {"from": "Any", "to": "Hide", "conditions": [{"parameter": "TakeOut"}], "duration": 0.05},
                {"from": "Draw", "to": "Idle", "hasExitTime": True, "exitTime": 1, "duration": 0.05},
                {"from": "Idle", "to": "Reload", "conditions": [{"parameter": "Reload", "mode": "Greater", "threshold": -1}], "duration": 0.05},
                {"from": "Fire", "to": "Reload", "conditions": [{"parameter": "Reload", "mode": "Greater", "threshold": -1}], "duration": 0.05},
                {"from": "Idle", "to": "Fire", "conditions": [{"parameter": "Fire", "mode": "Equals", "threshold": 1}], "duration": 0.0},
                {"from": "Fire", "to": "Fire", "conditions": [{"parameter": "Fire", "mode": "Equals", "threshold": 1}], "hasExitTime": True, "exitTime": 0.7, "duration": 0.0},
                {"from": "Fire", "to": "Idle", "hasExitTime": True, "exitTime": 1, "duration": 0.05},
                {"from": "Reload", "to": "Idle", "hasExitTime": True, "exitTime": 1, "duration": 0.05}]}]})
    events = res("Weapons", "Events", name + "Events")
    write(os.path.join(WEAPONS, "Events", name + "Events.asset"), {"type": "AnimationEventProperties", "properties": [
        {"animationName": name + "Reload", "eventProperties": [
            {"animationTime": round(0.15 * reload_len, 3), "soundEffect": "@Audio/Weapons/MagOut"},
            {"animationTime": round(0.55 * reload_len, 3), "soundEffect": "@Audio/Weapons/MagIn"},
            {"animationTime": round(0.85 * reload_len, 3), "soundEffect": "@Audio/Weapons/Cock"}]},
        {"animationName": name + "Draw", "eventProperties": [
            {"animationTime": 0.1, "soundEffect": "@Audio/Weapons/Cock"}]}]})
    write(os.path.join(WEAPONS, "Bullets", name + "Bullet.asset"), {
        "type": "RayBullet", "model": name, "damage": 0, "variance": w["variance"], "numberbullet": w["pellets"],
        "decalProperties": res("Effects", "BulletImpacts")})
    lo, hi = w["spread"]
    write(os.path.join(WEAPONS, "Spread", name + "Spread.asset"), {"type": "SpreadProperties", "properties": [
        {"actionState": "Idle", "minBulletSpread": -lo, "maxBulletSpread": lo},
        {"actionState": "Attack", "minBulletSpread": -(lo + hi) / 2, "maxBulletSpread": (lo + hi) / 2},
        {"actionState": "Walk", "minBulletSpread": -hi, "maxBulletSpread": hi},
        {"actionState": "Run", "minBulletSpread": -hi * 1.5, "maxBulletSpread": hi * 1.5},
        {"actionState": "Sprint", "minBulletSpread": -hi * 2, "maxBulletSpread": hi * 2},
        {"actionState": "InAir", "minBulletSpread": -hi * 2, "maxBulletSpread": hi * 2},
        {"actionState": "Crouch", "minBulletSpread": -lo / 2, "maxBulletSpread": lo / 2},
        {"actionState": "Sight", "minBulletSpread": 0, "maxBulletSpread": 0}]})
    model = part("Model", "Cube", OFFSET, [1, 1, 1], body, children=[
        {"prefab": "@Models/" + name, "name": "Mesh", "layer": "Weapon"},
        muzzle(length),
        {"name": "ShellSpot", "layer": "Weapon", "position": [0.03, 0.05, 0.02], "rotation": [0, 90, 0]}])
    # The model is a single mesh-less pivot: drop the pivot's own mesh.
    model["components"] = []
    model["scale"] = [0.75, 0.75, 0.75]
    sequential = w.get("sequential", False)
    prefab = {
        "name": name, "tag": "Weapon", "layer": "Weapon",
        "components": [
            {"type": "Weapon", "_weapon": "@Resources/Weapons/" + name},
            {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 0},
            {"type": "Animator", "controller": res("Weapons", "Anim", name + "Controller")},
            {"type": "WeaponAnimationSystem", "takeTime": TAKE_TIME, "putAwayTime": PUT_AWAY_TIME,
             "animationEventProperties": events},
            {"type": "WeaponReloadSystem", "reloadType": "Standard" if sequential else "Realistic",
             "reloadMode": "Sequential" if sequential else "Default",
             "normalReloadTime": normal_reload, "emptyReloadTime": empty_reload,
             "startTime": 0.5 if sequential else 0, "iterationTime": 0.4 if sequential else 0},
            {"type": "Crosshair", "preset": "Shotgun" if w["pellets"] > 1 else "Default",
             "mode": "Dynamic", "verticalTexture": "@Textures/CrosshairBar", "horizontalTexture": "@Textures/CrosshairBar",
             "dotTexture": "@Textures/CrosshairDot", "hitEffectTexture": "@Textures/CrosshairBar",
             "animationStates": [{"state": "Idle", "spread": 60, "smooth": 0.2}, {"state": "Walk", "spread": 80, "smooth": 0.2},
                                 {"state": "Run", "spread": 100, "smooth": 0.2}, {"state": "Sprint", "spread": 120, "smooth": 0.2},
                                 {"state": "Attack", "spread": 90, "smooth": 0.4}, {"state": "Sight", "spread": 30, "smooth": 0.3},
                                 {"state": "Crouch", "spread": 45, "smooth": 0.2}, {"state": "InAir", "spread": 120, "smooth": 0.2}]},
            {"type": "WeaponShootingSystem", "fireMode": w["mode"], "bulletType": "RayBullet",
             "firePoint": "FirePoint", "muzzle": "Model/Muzzle",
             "rayBullet": res("Weapons", "Bullets", name + "Bullet"), "bullet": res("Effects", "Tracer"),
             "queueCount": 3, "fireImpulse": w["impulse"], "fireRange": w["range"],
             "soundProperties": {"fireSounds": ["@Audio/Weapons/" + w["sound"]], "emptySounds": ["@Audio/Weapons/EmptyClick"]},
             "fireEffects": {"muzzleFlash": "Model/Muzzle", "shellSpot": "Model/ShellSpot",
                             "shellPrefab": None if w["pellets"] > 1 else res("Effects", "Shell"),
                             "shellEjectVelocity": 1.5, "shellEjectSpin": 8, "shellScale": [0.012, 0.02, 0.012]},
             "spreadProperties": res("Weapons", "Spread", name + "Spread")},
            {"type": "FPAssassitAim", "_assistedLayer": ENEMY_ZONES},
            {"type": "FPCameraZoom", "zoomFOVValue": 25 if w["mode"] == "Snipe" else 50},
        ],
        "children": [{"name": "FirePoint", "layer": "Weapon"}, model],
    }
    write(os.path.join(WEAPONS, name + ".prefab"), prefab)
    return name


def simple_controller(name, states, transitions, default):
    write(os.path.join(WEAPONS, "Anim", name + "Controller.asset"), {
        "type": "AnimatorController",
        "parameters": [{"name": "Speed", "type": "Float"}, {"name": "Fire", "type": "Int", "defaultInt": -1},
                       {"name": "Sight", "type": "Bool"}, {"name": "Reload", "type": "Int", "defaultInt": -1},
                       {"name": "TakeOut", "type": "Trigger"}, {"name": "TakeIn", "type": "Trigger"}],
        "layers": [{"defaultState": default, "states": states, "transitions": transitions}]})
    return res("Weapons", "Anim", name + "Controller")


def weapon_id(name, uid, group):
    write(os.path.join(WEAPONS, "Ids", name + ".asset"), {
        "type": "WeaponID", "id": uid, "displayName": "weapon." + name.lower() + ".name",
        "description": "weapon." + name.lower() + ".description", "group": group})
    return res("Weapons", "Ids", name)


def melee(name, identity, damage, color):
    REST_POS, REST_ROT = [0.2, -0.2, 0.38], [10, -10, 0]
    blade = material(name + "Blade", "#C8CCD0")
    handle = material(name + "Handle", color)
    draw = clip(name + "Draw", TAKE_TIME, tracks=[model_track(REST_POS, REST_ROT, positionY=[(0, -0.25), (TAKE_TIME, 0)])])
    hide = clip(name + "Hide", PUT_AWAY_TIME, tracks=[model_track(REST_POS, REST_ROT, positionY=[(0, 0), (PUT_AWAY_TIME, -0.25)])])
    idle = clip(name + "Idle", 2.0, loop=True, tracks=[model_track(REST_POS, REST_ROT, positionY=[(0, 0), (1.0, -0.004), (2.0, 0)])])
    attack = clip(name + "Attack", 0.45, tracks=[model_track(REST_POS, REST_ROT, rotationY=[(0, 0), (0.12, -55), (0.3, 20), (0.45, 0)], positionZ=[(0, 0), (0.12, 0.12), (0.45, 0)])])
    controller = simple_controller(name, [
        {"name": "Draw", "clip": draw}, {"name": "Idle", "clip": idle}, {"name": "Attack", "clip": attack},
        {"name": "Hide", "clip": hide}], [
        {"from": "Any", "to": "Hide", "conditions": [{"parameter": "TakeOut"}], "duration": 0.05},
        {"from": "Draw", "to": "Idle", "hasExitTime": True, "exitTime": 1, "duration": 0.05},
        {"from": "Idle", "to": "Attack", "conditions": [{"parameter": "Fire", "mode": "Greater", "threshold": 0}], "duration": 0},
        {"from": "Attack", "to": "Idle", "hasExitTime": True, "exitTime": 1, "duration": 0.05}], "Draw")
    write(os.path.join(WEAPONS, "Events", name + "Events.asset"), {"type": "AnimationEventProperties", "properties": [
        {"animationName": name + "Attack", "eventProperties": [{"animationTime": 0.02, "soundEffect": "@Audio/Weapons/MeleeSwing"}]}]})
    model = {"name": "Model", "layer": "Weapon", "position": [0.2, -0.2, 0.38], "rotation": [10, -10, 0], "children": [
        {"prefab": "@Models/" + name, "name": "Mesh", "layer": "Weapon"}]}
    components = [identity,
                  {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 0},
                  {"type": "Animator", "controller": controller},
                  {"type": "WeaponAnimationSystem", "takeTime": TAKE_TIME, "putAwayTime": PUT_AWAY_TIME,
                   "animationEventProperties": res("Weapons", "Events", name + "Events")},
                  {"type": "WeaponMeleeSystem", "attackPoint": "AttackPoint",
                   "normalAttack": {"range": 2.2, "damage": damage, "impulse": 40, "delay": 0.5, "hitTime": 0.15},
                   "specialAttackKey": "V",
                   "specialAttack": {"range": 2.5, "damage": damage * 2, "impulse": 80, "delay": 1.0, "hitTime": 0.35},
                   "decalProperties": res("Effects", "MeleeImpacts")}]
    write(os.path.join(WEAPONS, name + ".prefab"), {"name": name, "tag": "Weapon", "layer": "Weapon",
                                                    "components": components,
                                                    "children": [{"name": "AttackPoint", "layer": "Weapon"}, model]})
    return name


def melee_impacts():
    rows = [{"physicMaterial": res("Effects", "Surfaces", n), "texture": n, "decals": [],
             "sounds": ["@Audio/Combat/BodyHit" if n == "Flesh" else "@Audio/Weapons/MeleeHit"]}
            for n in ["Concrete", "Metal", "Wood", "Sand", "Flesh"]]
    write(os.path.join(EFFECTS, "MeleeImpacts.asset"), {"type": "DecalProperties", "properties": rows})


def explosion_effect(color, size):
    return {"name": "Effect", "components": [{"type": "ParticleSystem", "duration": 0.6, "looping": False, "playOnAwake": False,
                                             "burstCount": 40, "emissionRate": 0, "startSpeed": 6, "startSize": size,
                                             "startColor": color, "startLifetime": 0.6, "gravityModifier": -0.2,
                                             "coneAngle": 90, "maxParticles": 60}]}


def projectiles():
    write(os.path.join(EFFECTS, "GrenadeExplosion.asset"), {"type": "ExplosionProperties", "properties": [
        {"damage": 150, "amplitude": 1.0, "impulse": 14, "upwardsModifier": 1, "minDistance": 0, "maxDistance": 2},
        {"damage": 70, "amplitude": 0.6, "impulse": 8, "upwardsModifier": 1, "minDistance": 2, "maxDistance": 4},
        {"damage": 25, "amplitude": 0.3, "impulse": 4, "upwardsModifier": 0.5, "minDistance": 4, "maxDistance": 6}]})
    write(os.path.join(EFFECTS, "Surfaces", "Bouncy.asset"),
          {"type": "PhysicMaterial", "dynamicFriction": 0.5, "staticFriction": 0.5, "bounciness": 0.45,
           "bounceCombine": "Maximum"})
    write(os.path.join(PROJECTILES, "Grenade.prefab"), {
        "name": "Grenade", "layer": "Bullet",
        "components": [{"type": "Rigidbody", "mass": 0.4, "angularDrag": 0.5},
                       {"type": "SphereCollider", "radius": 0.06, "material": res("Effects", "Surfaces", "Bouncy")},
                       {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "maxDistance": 60},
                       {"type": "Shell", "_rate": 1, "_collisionClip": {"_clip": "@Audio/Weapons/GrenadeBounce", "_volume": 0.8}},
                       {"type": "Grenade", "grenadeObject": "Body", "radius": 6, "explosionEffect": "Effect",
                        "explosionSound": "@Audio/Weapons/Explosion", "explosionLayer": BLAST_LAYERS,
                        "explosionProperties": res("Effects", "GrenadeExplosion"),
                        "decalProperties": res("Effects", "ExplosionMarks"), "delay": 3}],
        "children": [{"prefab": "@Models/Grenade", "name": "Body"}, explosion_effect("#FF9A3A", 0.6)]})
    write(os.path.join(PROJECTILES, "Rocket.prefab"), {
        "name": "Rocket", "layer": "Bullet",
        "components": [{"type": "Rigidbody", "mass": 1, "useGravity": False, "collisionDetectionMode": "ContinuousDynamic"},
                       {"type": "CapsuleCollider", "radius": 0.05, "height": 0.5, "direction": 2},
                       {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 1, "maxDistance": 80},
                       {"type": "PhysicsBullet", "bulletType": "Rocket", "bullet": "Body", "model": "Rocket",
                        "damage": 150, "delay": 6, "explosionEffect": "Effect", "explosionSound": "@Audio/Weapons/Explosion",
                        "explosionRadius": 4, "explosionPower": 12, "explosionLayer": BLAST_LAYERS,
                        "decalProperties": res("Effects", "ExplosionMarks"), "ignoreTags": ["Player", "Weapon"]}],
        "children": [part("Body", "Cylinder", [0, 0, 0], [0.1, 0.25, 0.1], material("RocketBody", "#5B6340"), rotation=[90, 0, 0]),
                     explosion_effect("#FFB04A", 0.8)]})


def grenade_hand(identity):
    name = "GrenadeHand"
    REST_POS, REST_ROT = [0.2, -0.22, 0.4], [0, 0, 0]
    skin = material("HandSkin", "#C89A78")
    draw = clip(name + "Draw", 0.2, tracks=[model_track(REST_POS, REST_ROT, positionY=[(0, -0.3), (0.2, 0)])])
    throw = clip(name + "Throw", 1.1, tracks=[model_track(REST_POS, REST_ROT, positionZ=[(0, 0), (0.3, -0.15), (0.55, 0.25), (1.1, 0)], rotationX=[(0, 0), (0.3, -40), (0.55, 30), (1.1, 0)])],
                 events=[{"time": 0.15, "functionName": "DoPull"}, {"time": 0.55, "functionName": "DoAttack"},
                         {"time": 1.0, "functionName": "AttackFinish"}])
    hide = clip(name + "Hide", 0.2, tracks=[model_track(REST_POS, REST_ROT, positionY=[(0, 0), (0.2, -0.3)])])
    idle = clip(name + "Idle", 1.0, loop=True)
    controller = simple_controller(name, [{"name": "Draw", "clip": draw}, {"name": "Throw", "clip": throw},
                                          {"name": "Idle", "clip": idle}, {"name": "Hide", "clip": hide}], [
        {"from": "Any", "to": "Hide", "conditions": [{"parameter": "TakeOut"}], "duration": 0.05},
        {"from": "Draw", "to": "Throw", "hasExitTime": True, "exitTime": 1, "duration": 0},
        {"from": "Throw", "to": "Idle", "hasExitTime": True, "exitTime": 1, "duration": 0.05}], "Draw")
    model = {"name": "Model", "layer": "Weapon", "position": [0.2, -0.22, 0.4], "children": [
        part("Hand", "Cube", [0, 0, 0], [0.08, 0.05, 0.1], skin),
        {"prefab": "@Models/Grenade", "name": "Grenade", "layer": "Weapon", "position": [0, 0.05, 0.03]},
        {"name": "AttackPoint", "layer": "Weapon", "position": [0, 0.05, 0.12]}]}
    write(os.path.join(WEAPONS, name + ".prefab"), {
        "name": name, "tag": "Weapon", "layer": "Weapon",
        "components": [identity, {"type": "AudioSource", "playOnAwake": False, "spatialBlend": 0},
                       {"type": "Animator", "controller": controller},
                       {"type": "WeaponAnimationSystem", "takeTime": 0.2, "putAwayTime": 0.2},
                       {"type": "ThrowGrenadeSystem", "attackPoint": "Model/AttackPoint", "firePoint": "FirePoint",
                        "grenadePrefab": res("Projectiles", "Grenade"), "impulse": 7,
                        "powerupGrenade": "@Resources/Powerups/Grenade",
                        "pullSound": {"_clip": "@Audio/Weapons/Cock", "_volume": 1},
                        "fireSound": {"_clip": "@Audio/Weapons/GrenadeThrow", "_volume": 1}}],
        "children": [{"name": "FirePoint", "layer": "Weapon", "rotation": [-12, 0, 0]}, model]})
    return name


PICKUPS = os.path.join(ROOT, "Pickups")


def pickup(name, kind, value, body, extra=None, weapon=None):
    item = {"type": "PickableItem", "item": "Visual", "pickupType": "Auto", "objectType": kind, "value": value,
            "destroyAfterUse": True, "soundEffect": "@Audio/UI/Pickup"}
    if weapon:
        item.update({"weapon": weapon, "autoActivate": True})
    if extra:
        item.update(extra)
    write(os.path.join(PICKUPS, name + ".prefab"), {
        "name": name, "layer": "Pickup",
        "components": [{"type": "Rigidbody", "isKinematic": True, "useGravity": False},
                       {"type": "SphereCollider", "isTrigger": True, "radius": 0.8}, item],
        "children": [{"name": "Visual", "layer": "Pickup", "position": [0, 0.25, 0], "children": body}]})


def pickups():
    green = material("PickupGreen", "#3E6B35")
    red = material("PickupRed", "#B8332B")
    white = material("PickupWhite", "#E8E8E0")
    gold = material("PickupGold", "#E2B33C")
    pickup("AmmoBox", "Ammo", 30, [part("Box", "Cube", [0, 0, 0], [0.45, 0.25, 0.3], green),
                                   part("Lid", "Cube", [0, 0.14, 0], [0.47, 0.04, 0.32], material("PickupOlive", "#56633A"))])
    pickup("Medkit", "HealthBox", 35, [part("Case", "Cube", [0, 0, 0], [0.4, 0.25, 0.15], white),
                                       part("CrossH", "Cube", [0, 0, 0.08], [0.2, 0.06, 0.01], red),
                                       part("CrossV", "Cube", [0, 0, 0.08], [0.06, 0.2, 0.01], red)])
    pickup("Coins", "SoftCurrency", 10, [part("Coin", "Cylinder", [0, 0, 0], [0.3, 0.03, 0.3], gold, rotation=[90, 0, 0])])
    pickup("MedkitStation", "HealthBox", 25, [part("Case", "Cube", [0, 0, 0], [0.5, 0.3, 0.2], white),
                                              part("CrossH", "Cube", [0, 0, 0.11], [0.24, 0.07, 0.01], red),
                                              part("CrossV", "Cube", [0, 0, 0.11], [0.07, 0.24, 0.01], red)],
           extra={"destroyAfterUse": False, "isReusable": True, "reusableDelay": 20})
    for w in ["ARK7", "Breacher12", "Scorpion", "Longbow"]:
        length = next(f["length"] for f in FIREARMS if f["name"] == w)
        color = next(f["color"] for f in FIREARMS if f["name"] == w)
        pickup(w + "Pickup", "Weapon", 0, [part("Body", "Cube", [0, 0, 0], [0.06, 0.08, length], material(w + "Body", color),
                                               rotation=[0, 90, 0])],
               weapon="@Resources/Weapons/Ids/" + w)


def powerup_manager():
    ids = []
    for name in ["Medkit", "Grenade", "Bomb"]:
        with open(os.path.join(ROOT, "..", "Powerups", name + ".asset"), encoding="utf-8") as f:
            ids.append(json.load(f)["_uniqueId"])
    write(os.path.join(WEAPONS, "PowerupManager.prefab"),
          {"name": "PowerupManager", "components": [{"type": "PowerupManager", "_powerupIds": ids}]})


def holder(names):
    powerup_manager()
    write(os.path.join(WEAPONS, "WeaponHolder.prefab"), {
        "name": "WeaponHolder", "layer": "Weapon",
        "components": [{"type": "SimpleInventoryMobile", "_FPCamera": "."},
                       {"type": "PowerupManagerLink", "_managerPrefab": res("Weapons", "PowerupManager")}],
        "children": [{"prefab": "Resources/Gameplay/Weapons/" + n, "name": n, "active": False} for n in names]})


def main():
    write_textures()
    write_surfaces()
    write_effects()
    melee_impacts()
    projectiles()
    names = [firearm(w) for w in FIREARMS]
    names.append(melee("Tanto", {"type": "Weapon", "_weapon": "@Resources/Weapons/Tanto"}, 45, "#3B2A1E"))
    knife = weapon_id("Knife", "6F1C2A9E4B7D4E0F8A3C5B1D2E9F7A64", "Melee")
    names.append(melee("Knife", {"type": "WeaponIdentifier", "weapon": knife}, 35, "#202020"))
    hand = weapon_id("GrenadeHand", "C4E8A1B2D3F54A6B9C7D8E0F1A2B3C4D", "Throw")
    names.append(grenade_hand({"type": "WeaponIdentifier", "weapon": hand}))
    holder(names)
    pickups()


if __name__ == "__main__":
    main()
