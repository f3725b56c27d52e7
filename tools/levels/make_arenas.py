#!/usr/bin/env python3
"""Writes the three arena scenes (assets/Scenes/Level_*.scene), the level packs
(assets/Resources/Gameplay/Level/Packs/*.asset) and the enemy kinds the packs draw from
(Resources/Gameplay/Level/Enemies/*.prefab, tuned copies of the enemy soldier template in
Resources/Gameplay/Soldiers). Deterministic: the same script gives the same files.

    tools/levels/make_arenas.py [--check]

--check compares instead of writing and fails when a file would change.
"""
import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
ASSETS = ROOT / "assets"
MATERIALS = "Resources/Gameplay/Level/Materials"
SPAWN_RULE = 25.0  # metres between every spawn point and every player spot


def r(v):
    return round(v, 3)


class Scene:
    def __init__(self):
        self.groups = {}

    def add(self, group, obj):
        self.groups.setdefault(group, []).append(obj)

    def box(self, group, name, pos, size, material, layer="Obstacle", rot=None, collider=True):
        obj = {"name": name, "layer": layer, "static": True, "position": [r(p) for p in pos],
               "scale": [r(s) for s in size],
               "components": [{"type": "MeshFilter", "primitive": "Cube"},
                              {"type": "MeshRenderer", "material": f"@{MATERIALS}/{material}"}]}
        if collider:
            obj["components"].insert(0, {"type": "BoxCollider"})
        if rot:
            obj["rotation"] = [r(a) for a in rot]
        self.add(group, obj)

    def cylinder(self, group, name, pos, radius, height, material, layer="Obstacle"):
        # Capsule-free round props: a cylinder primitive with a box collider that fits inside it.
        obj = {"name": name, "layer": layer, "static": True, "position": [r(p) for p in pos],
               "scale": [r(radius * 2), r(height / 2), r(radius * 2)],
               "components": [{"type": "BoxCollider", "size": [0.72, 2, 0.72]},
                              {"type": "MeshFilter", "primitive": "Cylinder"},
                              {"type": "MeshRenderer", "material": f"@{MATERIALS}/{material}"}]}
        self.add(group, obj)

    def prop(self, group, name, pos, yaw, size, models):
        """A prop seen as generated models and felt as one box: `size` (x, y, z) stands on `pos`.
        `models` lists (model, local position, local yaw, local scale)."""
        obj = {"name": name, "layer": "Obstacle", "static": True, "position": [r(p) for p in pos],
               "components": [{"type": "BoxCollider", "center": [0, r(size[1] / 2), 0],
                               "size": [r(v) for v in size]}],
               "children": [{"prefab": f"Models/{m}", "name": f"{m}{i}", "position": [r(v) for v in mp],
                             "rotation": [0, r(my), 0], "scale": [r(v) for v in ms]}
                            for i, (m, mp, my, ms) in enumerate(models)]}
        if yaw:
            obj["rotation"] = [0, r(yaw), 0]
        self.add(group, obj)

    def cover_around(self, name, pos, size, yaw=0):
        # Crouch spots on the four sides of a low prop, 0.6 m off its faces.
        hx, hz = size[0] / 2 + 0.6, size[2] / 2 + 0.6
        a = math.radians(yaw)
        for i, (dx, dz) in enumerate([(hx, 0), (-hx, 0), (0, hz), (0, -hz)]):
            x = pos[0] + dx * math.cos(a) + dz * math.sin(a)
            z = pos[2] - dx * math.sin(a) + dz * math.cos(a)
            self.add("CoverPoints", {"name": f"{name}_Cover{i}", "position": [r(x), 0, r(z)],
                                     "components": [{"type": "CoverPoint"}]})

    def objects(self):
        return [{"name": g, "children": objs} for g, objs in self.groups.items()]


def ground_and_walls(s, half, ground_material, wall_material, wall_height=4.0):
    s.box("Ground", "Floor", (0, -0.5, 0), (half * 2 + 2, 1, half * 2 + 2), ground_material, layer="Ground")
    t = 1.0
    for name, pos, size in [
        ("WallNorth", (0, wall_height / 2, half + t / 2), (half * 2 + 2 * t, wall_height, t)),
        ("WallSouth", (0, wall_height / 2, -half - t / 2), (half * 2 + 2 * t, wall_height, t)),
        ("WallEast", (half + t / 2, wall_height / 2, 0), (t, wall_height, half * 2)),
        ("WallWest", (-half - t / 2, wall_height / 2, 0), (t, wall_height, half * 2)),
    ]:
        s.box("Walls", name, pos, size, wall_material)


def container(s, name, x, z, yaw, stack, material):
    # A 6 m container (the model lies along z; turned so its long side is along x before the yaw).
    del material
    for level in range(stack):
        s.prop("Containers", f"{name}_{level}", (x, level * 2.59, z), yaw, (6.1, 2.59, 2.5),
               [("Container", (0, 0, 0), 90, (1, 1, 1))])


def crane(s, name, x, z, material):
    # The tower crane's jib reaches out over the water (+z).
    del material
    s.prop("Cranes", name, (x, 0, z), 0, (3.0, 18.8, 3.0), [("Crane", (0, 0, 0), 0, (1, 1, 1))])


def crate(s, group, name, x, z, material="Wood", size=1.2):
    del material
    k = size / 1.02
    s.prop(group, name, (x, 0, z), 0, (size, size, size), [("Crate", (0, 0, 0), 0, (k, k, k))])
    s.cover_around(name, (x, 0, z), (size, size, size))


def barrier(s, group, name, x, z, yaw, material="Concrete", length=2.4):
    size = (length, 1.0, 0.6)
    s.box(group, name, (x, 0.5, z), size, material, rot=(0, yaw, 0))
    s.cover_around(name, (x, 0, z), size, yaw)


def ladder(s, name, x, z, yaw=0):
    # The 3 m ladder; its back (+z before the turn) against the face it climbs.
    s.add("Ladders", {"prefab": "Resources/Gameplay/Player/Ladder", "name": name,
                      "position": [r(x), 0, r(z)], "rotation": [0, r(yaw), 0]})


def markers(s, player_spots, spawn_points):
    for i, p in enumerate(player_spots):
        s.add("Spots", {"name": f"PlayerSpot{i}", "position": [r(p[0]), 0, r(p[1])], "rotation": [0, r(p[2]), 0],
                        "components": [{"type": "PlayerSpots"}]})
    for i, p in enumerate(spawn_points):
        s.add("SpawnPoints", {"name": f"Spawn{i}", "position": [r(p[0]), 0, r(p[1])], "rotation": [0, r(p[2]), 0],
                              "components": [{"type": "SpwanPoint"}]})
    for p in spawn_points:
        for q in player_spots:
            d = math.hypot(p[0] - q[0], p[1] - q[1])
            assert d >= SPAWN_RULE, f"spawn point {p} is {d:.1f} m from player spot {q}"


def level_objects(region, player_spots, spawn_points):
    return [{
        "name": "Level",
        "components": [
            {"type": "GameManager",
             "_playerSpots": [f"Spots/PlayerSpot{i}" for i in range(len(player_spots))],
             "_enemiesSpwanPosition": [f"SpawnPoints/Spawn{i}" for i in range(len(spawn_points))],
             "_packList": f"@Resources/Gameplay/Level/Packs/{region}",
             "_checkLayerMask": ["Player", "ColliderLayer", "ColliderInactiveLayer", "FriendlyColliderLayer"],
             "_endgameDelay": 2},
            {"type": "LevelNavMesh", "_walkableLayers": ["Default", "Ground", "Obstacle"]},
            {"type": "SoldierSquadLeader"},
        ],
    },
        {"prefab": "Resources/Gameplay/Player/FPPlayer", "name": "Player"},
        {"prefab": "Resources/UI/Level/LevelUI", "name": "LevelUI"},
        {"name": "KillPlane", "position": [0, -10, 0], "components": [{"type": "SoldierKillPlane"}]},
    ] + [{"prefab": "Resources/Gameplay/Level/AmmoStation", "name": f"AmmoStation{i}", "position": [x, 0, z]}
         for i, (x, z) in enumerate(AMMO_STATIONS)]


def sun(s, rot, intensity=1.1, color="#FFF1D8"):
    s.add("Lights", {"name": "Sun", "rotation": list(rot),
                     "components": [{"type": "Light", "color": color, "intensity": intensity}]})


def harbor():
    s = Scene()
    half = 40
    ground_and_walls(s, half, "Concrete", "Metal")
    # Quay edge along the north wall, the water beyond the wall.
    s.box("Quay", "QuayEdge", (0, 0.15, half - 2), (half * 2, 0.3, 1.5), "Rust")
    for i, x in enumerate(range(-32, 33, 16)):
        s.cylinder("Quay", f"Bollard{i}", (x, 0.5, half - 3.5), 0.35, 1.0, "Metal")
    colors = ["ContainerRed", "ContainerBlue", "ContainerGreen", "ContainerOrange"]
    rows = [(-16, [(-28, 0, 1), (-14, 0, 2), (4, 0, 1), (20, 0, 2)]),
            (0, [(-22, 90, 1), (-6, 0, 1), (12, 0, 2), (30, 90, 1)]),
            (14, [(-30, 0, 2), (-12, 0, 1), (6, 90, 1), (24, 0, 1)]),
            (26, [(-18, 0, 1), (0, 0, 2), (18, 0, 1)])]
    n = 0
    for z, cells in rows:
        for x, yaw, stack in cells:
            container(s, f"Container{n}", x, z, yaw, stack, colors[n % len(colors)])
            n += 1
    for i, (x, z, yaw) in enumerate([(-10, -12, 0), (12, -10, 90), (-26, 6, 0), (26, 18, 0), (8, 4, 0),
                                      (-16, 30, 90)]):
        barrier(s, "Barriers", f"Barrier{i}", x, z, yaw)
    ladder(s, "ContainerLadder", 4, -17.25)  # onto the single container at (4, -16)
    crane(s, "CraneWest", -26, 32, "CraneYellow")
    crane(s, "CraneEast", 26, 32, "CraneYellow")
    for i, (x, z) in enumerate([(-8, -26), (8, -24), (-20, -8), (22, -6), (0, 8), (-4, 20), (14, 22), (-28, 24)]):
        crate(s, "Crates", f"Crate{i}", x, z)
    sun(s, (50, -30, 0))
    player_spots = [(-6, -34, 0), (6, -34, 0), (0, -30, 0)]
    spawn_points = [(-32, 32, 180), (-8, 34, 180), (10, 34, 180), (34, 30, 200), (-34, 8, 120), (34, 6, 240)]
    markers(s, player_spots, spawn_points)
    return level_objects("Harbor", player_spots, spawn_points) + s.objects()


def refinery():
    s = Scene()
    half = 42
    ground_and_walls(s, half, "Asphalt", "Metal")
    tanks = [(-24, 20, 6, 10), (-8, 24, 5, 9), (22, 20, 7, 12), (28, -4, 5, 8), (-28, -2, 4, 7)]
    for i, (x, z, radius, height) in enumerate(tanks):
        k = 2 * radius / 5.1
        s.prop("Tanks", f"Tank{i}", (x, 0, z), 0, (1.44 * radius, height, 1.44 * radius),
               [("Tank", (0, 0, 0), 0, (k, height / 6.12, k))])
    # Pipe racks: long horizontal pipes on legs, low enough to crouch behind at their ends.
    for i, (x, z, length, yaw) in enumerate([(0, 6, 40, 0), (-6, -14, 28, 0), (12, -4, 18, 90)]):
        count = int(length // 4)
        s.prop("Pipes", f"PipeRack{i}", (x, 0, z), yaw, (length, 2.0, 1.0),
               [("Pipe", (-length / 2 + 2 + 4 * k, 0, 0), 90, (1.6, 1.8, 1.0)) for k in range(count)])
    # Catwalk deck over the central rack, reached by the ladder.
    s.box("Catwalks", "CatwalkDeck", (0, 2.8, 6), (14, 0.2, 2.4), "Metal")
    ladder(s, "CatwalkLadder", 5, 4.75)
    for i, (x, z) in enumerate([(-14, -24), (16, -26), (-2, -8), (20, 8), (-18, 8), (6, 30)]):
        crate(s, "Crates", f"Crate{i}", x, z)
    for i, (x, z) in enumerate([(-10, -28), (10, -30), (-22, -20), (26, -18)]):
        s.prop("Barrels", f"Barrel{i}", (x, 0, z), 0, (0.58, 1.2, 0.58), [("Barrel", (0, 0, 0), 0, (1.33, 1.35, 1.38))])
    for i, (x, z, yaw) in enumerate([(-16, -6, 0), (14, 14, 0), (-30, 20, 90), (30, -14, 90), (4, -20, 0)]):
        barrier(s, "Barriers", f"Barrier{i}", x, z, yaw)
    sun(s, (45, 20, 0), 1.0, "#FFE7C4")
    player_spots = [(-6, -36, 0), (6, -36, 0), (0, -32, 0)]
    spawn_points = [(-34, 34, 150), (0, 36, 180), (34, 34, 210), (-36, 10, 110), (36, 12, 250)]
    markers(s, player_spots, spawn_points)
    return level_objects("Refinery", player_spots, spawn_points) + s.objects()


def outpost():
    s = Scene()
    half = 40
    ground_and_walls(s, half, "Sand", "Plank", wall_height=3.0)
    for i, (x, z, yaw) in enumerate([(-16, -18, 0), (14, -16, 0), (-4, -4, 90), (20, 4, 90), (-22, 6, 0),
                                      (6, 14, 0), (-10, 22, 90), (24, 26, 0)]):
        s.prop("Sandbags", f"Sandbags{i}", (x, 0, z), yaw, (4.0, 1.1, 0.9),
               [("Sandbags", (dx, 0, 0), 0, (1.0, 1.96, 2.65)) for dx in (-1, 1)])
        s.cover_around(f"Sandbags{i}", (x, 0, z), (4.0, 1.1, 0.9), yaw)
    for i, (x, z, yaw) in enumerate([(-26, -30, 0), (26, -28, 0), (-28, 28, 90), (12, 30, 0)]):
        s.prop("Huts", f"Hut{i}", (x, 0, z), yaw, (6.0, 3.0, 4.0), [("Hut", (0, 0, 0), 0, (1.33, 1.0, 0.87))])
    # The watchtower: four legs and a platform under the ladder's top, open on the ladder's side, and
    # a roof on posts.
    tx, tz = 0, 10
    for i, (dx, dz) in enumerate([(-1.5, -1.5), (1.5, -1.5), (-1.5, 1.5), (1.5, 1.5)]):
        s.box("Watchtower", f"TowerLeg{i}", (tx + dx, 1.4, tz + dz), (0.3, 2.8, 0.3), "Wood")
        s.box("Watchtower", f"TowerPost{i}", (tx + dx, 4.0, tz + dz), (0.15, 2.2, 0.15), "Wood")
    s.box("Watchtower", "TowerPlatform", (tx, 2.8, tz), (3.6, 0.2, 3.6), "Plank")
    s.box("Watchtower", "TowerRoof", (tx, 5.15, tz), (4.2, 0.2, 4.2), "Wood", collider=False)
    for i, (dx, dz, sx, sz) in enumerate([(0, 1.75, 3.6, 0.1), (1.75, 0, 0.1, 3.6), (-1.75, 0, 0.1, 3.6)]):
        s.box("Watchtower", f"TowerRail{i}", (tx + dx, 3.4, tz + dz), (sx, 1.0, sz), "Wood")
    ladder(s, "TowerLadder", tx, tz - 1.85)
    for i, (x, z) in enumerate([(-8, -24), (10, -26), (-30, -6), (30, -8), (-2, 28)]):
        crate(s, "Crates", f"Crate{i}", x, z)
    sun(s, (55, -60, 0), 1.2, "#FFF4E0")
    player_spots = [(-6, -34, 0), (6, -34, 0), (0, -30, 0)]
    spawn_points = [(-32, 34, 160), (0, 34, 180), (32, 34, 200), (-34, 4, 100), (34, 2, 260)]
    markers(s, player_spots, spawn_points)
    return level_objects("Outpost", player_spots, spawn_points) + s.objects()


def materials():
    return {
        "Concrete": "#8A8A86", "Asphalt": "#4A4C50", "Sand": "#A8946C", "Metal": "#7C848C", "Rust": "#8A5A3C",
        "Wood": "#8C6A44", "Plank": "#A07C52", "Sandbag": "#A89468", "TankWhite": "#D8D8D2",
        "BarrelBlue": "#2E5C9A", "CraneYellow": "#D8A822", "ContainerRed": "#A8362E", "ContainerBlue": "#2F5E8E",
        "ContainerGreen": "#3C7A46", "ContainerOrange": "#C8702C",
    }


SOLDIERS = ASSETS / "Resources/Gameplay/Soldiers"
GUN = "Hips/Spine/Chest/Gun"

# Enemy kinds: (agent fields, gun fields). Recruits react late and spray; veterans take cover and aim.
ENEMIES = {
    "Recruit": ({"_aiType": "Skirmish", "_reactionMin": 0.6, "_reactionMax": 0.9},
                {"_damage": 5, "_baseSpread": 2.4, "_spreadPerMeter": 0.08, "_burstPauseMin": 0.7,
                 "_burstPauseMax": 1.3}),
    "Rifleman": ({"_aiType": "Berserker"}, {"_damage": 6, "_burstPauseMin": 0.7, "_burstPauseMax": 1.3}),
    "Veteran": ({"_aiType": "Tactical", "_reactionMin": 0.35, "_reactionMax": 0.6},
                {"_damage": 6, "_baseSpread": 1.2, "_spreadPerMeter": 0.045}),
    "Gunner": ({"_aiType": "Skirmish", "_reactionMin": 0.45, "_reactionMax": 0.8},
               {"_damage": 4, "_fireRate": 9, "_magazine": 45, "_reloadTime": 3.2, "_burstMin": 6,
                "_burstMax": 10}),
}
# What each kind may leave behind: (chance in percent, [(pick-up, weight)]).
PICKUPS = "@Resources/Gameplay/Pickups"
DROPS = {
    "Recruit": (40, [("AmmoBox", 5), ("Medkit", 3), ("Coins", 4)]),
    "Rifleman": (45, [("AmmoBox", 5), ("Medkit", 3), ("Coins", 4), ("ARK7Pickup", 1)]),
    "Veteran": (55, [("AmmoBox", 4), ("Medkit", 4), ("Coins", 5), ("LongbowPickup", 1)]),
    "Gunner": (55, [("AmmoBox", 6), ("Medkit", 3), ("Coins", 4), ("ScorpionPickup", 1)]),
}
# Levels (first, last) and the kinds their pack draws from.
# A pack draws its kinds evenly, so a kind joins as one of several before it makes up a larger share.
TIERS = [((1, 8), ["Recruit"]), ((9, 12), ["Recruit", "Recruit", "Rifleman"]),
         ((13, 16), ["Recruit", "Recruit", "Recruit", "Rifleman", "Rifleman"]),
         ((17, 20), ["Recruit", "Recruit", "Rifleman", "Rifleman", "Veteran"]),
         ((21, 24), ["Recruit", "Rifleman", "Rifleman", "Veteran"]),
         ((25, 32), ["Recruit", "Rifleman", "Rifleman", "Veteran", "Gunner"]),
         ((33, 40), ["Recruit", "Recruit", "Rifleman", "Rifleman", "Rifleman", "Veteran", "Gunner"])]
# Two ammunition boxes that come back, in the corners behind the players' spots of every arena.
AMMO_STATIONS = [(-14, -36), (14, -36)]
AMMO_STATION_ROUNDS = 45
AMMO_STATION_DELAY = 3  # s; a box holds one magazine of the gun in hand
SQUAD = ["Hale", "Quinn", "Rook"]  # the squad templates, Resources/Gameplay/Soldiers/Squad<Name>


def find_object(root, path):
    node = root
    for name in path.split("/"):
        node = next(c for c in node.get("children", []) if c["name"] == name)
    return node


def component(obj, type_name):
    return next(c for c in obj["components"] if c["type"] == type_name)


def tuned(template, name, agent=None, gun=None, health=None):
    prefab = json.loads((SOLDIERS / f"{template}.prefab").read_text())
    prefab["name"] = name
    component(prefab, "SoldierAgent").update(agent or {})
    component(find_object(prefab, GUN), "SoldierGun").update(gun or {})
    if health is not None:
        component(prefab, "SoldierHealth")["_maxHealth"] = health
    return prefab


def soldier_prefabs():
    files = {}
    for name, (agent, gun) in ENEMIES.items():
        prefab = tuned("Soldier", name, agent, gun)
        rate, rows = DROPS[name]
        # Pick-ups do not fall: drop them at knee height rather than over the soldier's head.
        prefab["components"].append({"type": "EnemyComponent", "dropRate": rate, "dropOffset": [0, 0.5, 0],
                                     "dropItems": [{"_rate": w, "_item": f"{PICKUPS}/{item}"} for item, w in rows]})
        files[f"Enemies/{name}.prefab"] = prefab
    return files


def ammo_station():
    # The ammunition box that comes back: later levels ask for more rounds than the soldiers leave.
    prefab = json.loads((ROOT / "assets" / PICKUPS[1:] / "AmmoBox.prefab").read_text())
    prefab["name"] = "AmmoStation"
    component(prefab, "PickableItem").update({"value": AMMO_STATION_ROUNDS, "destroyAfterUse": False,
                                              "isReusable": True, "reusableDelay": AMMO_STATION_DELAY})
    return prefab


def packs(region):
    # One row per level: (level - 1, level]. Three soldiers at once everywhere (two let the squad member
    # win the first levels for a player who does nothing); the waves come sooner level by level, and
    # the kinds mix in one by one (TIERS).
    rows = []
    for level in range(1, 41):
        max_alive = 3
        interval = round(4.0 - 1.0 * (level - 1) / 39, 2)
        kinds = next(k for (first, last), k in TIERS if first <= level <= last)
        rows.append({"_minLvl": level - 1, "_maxLvl": level,
                     "_spawnPacks": [f"@Resources/Gameplay/Level/Enemies/{k}" for k in kinds],
                     "_teamSpawnPacks": [f"@Resources/Gameplay/Soldiers/Squad{m}" for m in SQUAD],
                     "_maxAliveEnemies": max_alive, "_spawnInterval": interval})
    return {"type": "EnemySpawnPackList", "_region": region, "_packs": rows}


def dump(value):
    return json.dumps(value, indent=1) + "\n"


def main():
    check = "--check" in sys.argv[1:]
    files = {
        ASSETS / "Scenes/Level_Harbor.scene": dump({"objects": harbor()}),
        ASSETS / "Scenes/Level_Refinery.scene": dump({"objects": refinery()}),
        ASSETS / "Scenes/Level_Outpost.scene": dump({"objects": outpost()}),
    }
    for name, color in materials().items():
        files[ASSETS / MATERIALS / f"{name}.asset"] = dump({"type": "Material", "color": color})
    files[ASSETS / "Resources/Gameplay/Level/AmmoStation.prefab"] = dump(ammo_station())
    for rel, prefab in soldier_prefabs().items():
        files[ASSETS / "Resources/Gameplay/Level" / rel] = dump(prefab)
    for region in ["Harbor", "Refinery", "Outpost"]:
        files[ASSETS / f"Resources/Gameplay/Level/Packs/{region}.asset"] = dump(packs(region))
    stale = []
    for path, text in files.items():
        if check:
            if not path.exists() or path.read_text() != text:
                stale.append(path)
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        if not path.exists() or path.read_text() != text:
            path.write_text(text)
    if stale:
        print("out of date:", *[str(p.relative_to(ROOT)) for p in stale], sep="\n  ")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
