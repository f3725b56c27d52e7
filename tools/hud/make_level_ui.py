#!/usr/bin/env python3
"""Writes the level's UI: assets/Resources/UI/Level/LevelUI.prefab (HUD, damage numbers, hit
markers, radar, touch controls, controls hint, pause panel, end screen and its notice) and the
loading scene's screen. Run from anywhere; the outputs are committed.

Reference canvas 1280 x 720 matched by height, everything anchored to an edge or the centre.
Touch targets are at least 96 reference pixels.
"""
import json
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "Resources", "UI", "Level", "LevelUI.prefab")
LOADING = os.path.join(ROOT, "assets", "Scenes", "Loading.scene")

PANEL = "#1E2631"
PANEL2 = "#28323F"
ACCENT = "#F2A33A"
GREEN = "#3FA34D"
RED = "#D6454B"
TEXT = "#EEF2F6"
DIM = "#97A3B4"
GOLD = "#FFCA3C"
GLASS = "#0D1117A0"
TOUCH = "#FFFFFF38"

ART = "@Resources/UI/Menu/Art/"
SPRITE_PANEL = ART + "Panel"
SPRITE_BUTTON = ART + "Button"
SPRITE_CIRCLE = ART + "Circle"


def icon(name):
    return ART + "Icon" + name


def rect(amin=(0.5, 0.5), amax=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    amax = amax or amin
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def fill(inset=0):
    return rect((0, 0), (1, 1), (0, 0), (-2 * inset, -2 * inset))


def node(name, r, comps=(), children=(), active=True):
    n = {"name": name, "components": [r] + list(comps)}
    if children:
        n["children"] = list(children)
    if not active:
        n["active"] = False
    return n


def image(color="#FFFFFF", sprite=None, raycast=False, filled=None):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
        if sprite in (SPRITE_PANEL, SPRITE_BUTTON):
            c["imageType"] = "Sliced"
    if filled is not None:
        c["imageType"] = "Filled"
        c["fillMethod"] = "Horizontal"
        c["fillAmount"] = filled
    return c


def text(size=26, align="MiddleCenter", color=TEXT, value="", rich=False):
    t = {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
         "raycastTarget": False, "horizontalOverflow": "Overflow", "verticalOverflow": "Overflow"}
    if rich:
        t["supportRichText"] = True
    return t


def label(name, key, r, size=26, align="MiddleCenter", color=TEXT, active=True):
    return node(name, r, [text(size, align, color), {"type": "UILocalize", "key": key}], active=active)


def value(name, r, size=26, align="MiddleCenter", color=TEXT, initial="", rich=False):
    return node(name, r, [text(size, align, color, initial, rich)])


def handler(target, message, argument=None):
    h = {"target": target, "message": message}
    if argument is not None:
        h["argument"] = argument
    return h


def button(name, r, handlers, color=PANEL2, key=None, icon_name=None, size=26, active=True, children=()):
    kids = []
    if icon_name and key:
        kids.append(node("Icon", rect((0, 0.5), None, (40, 0), (44, 44)), [image(TEXT, icon(icon_name))]))
        kids.append(label("Label", key, rect((0, 0), (1, 1), (26, 0), (-64, 0)), size))
    elif icon_name:
        kids.append(node("Icon", rect((0.5, 0.5), None, (0, 0), (52, 52)), [image(TEXT, icon(icon_name))]))
    elif key:
        kids.append(label("Label", key, fill(6), size))
    kids.extend(children)
    comps = [image(color, SPRITE_BUTTON, raycast=True), {"type": "Button", "onClick": list(handlers)},
             {"type": "UISoundExt"}]
    return node(name, r, comps, kids, active)


def touch_button(name, r, virtual, key=None, icon_name=None, on_down=(), on_up=(), active=True, size=96):
    kids = []
    if icon_name:
        kids.append(node("Icon", rect((0.5, 0.5), None, (0, 0 if not key else 8), (size * 0.45, size * 0.45)),
                         [image(TEXT, icon(icon_name))]))
    if key:
        kids.append(label("Label", key, rect((0.5, 0), (0.5, 0), (0, 18 if icon_name else size / 2), (size * 1.4, 30)),
                          18 if icon_name else 22))
    tb = {"type": "TouchButton", "buttonName": virtual, "onDown": list(on_down), "onUp": list(on_up)}
    return node(name, r, [image(TOUCH, SPRITE_CIRCLE, raycast=True), tb], kids, active)


# ---------------------------------------------------------------- HUD

HUD = "HUD"


def hud():
    top = node("Top", rect((0.5, 1), None, (0, -16), (420, 64), (0.5, 1)), [image(GLASS, SPRITE_PANEL)], [
        node("KillIcon", rect((0, 0.5), None, (34, 0), (36, 36)), [image(RED, icon("Trophy"))]),
        value("Kills", rect((0, 0.5), None, (110, 0), (110, 48)), 30, initial="0/0"),
        node("TimeIcon", rect((0.5, 0.5), None, (40, 0), (34, 34)), [image(TEXT, icon("Refresh"))]),
        value("Timer", rect((1, 0.5), None, (-90, 0), (130, 48)), 30, initial="00:00"),
    ])
    health = node("Health", rect((0, 1), None, (24, -200), (300, 56), (0, 1)), [image(GLASS, SPRITE_PANEL)], [
        node("Heart", rect((0, 0.5), None, (30, 0), (34, 34)), [image(RED, icon("Plus"))]),
        value("Value", rect((0, 0.5), None, (84, 0), (70, 44)), 28, "MiddleLeft", initial="100"),
        node("Bar", rect((0, 0.5), (1, 0.5), (60, 0), (-150, 16)),
             [{"type": "Slider", "fillRect": "HUD/Health/Bar/Fill Area/Fill", "minValue": 0, "maxValue": 1,
               "value": 1, "interactable": False, "transition": "None"}], [
            node("Background", fill(), [image("#00000080", SPRITE_BUTTON)]),
            node("Fill Area", fill(), [], [node("Fill", fill(), [image(GREEN, SPRITE_BUTTON)])]),
        ]),
    ])
    squad = node("Squad", rect((0, 1), None, (24, -268), (300, 72), (0, 1)), [{"type": "UIMercenary",
        "_avatar": "HUD/Squad/Avatar", "_avatarDeath": "HUD/Squad/AvatarDeath", "_healthSlider": "HUD/Squad/Bar/Fill",
        "_damageAnim": "HUD/Squad/Avatar"}], [
        node("Avatar", rect((0, 0.5), None, (36, 0), (64, 64)),
             [image(TEXT, "@Resources/Pictures/TeamHale64"),
              {"type": "TweenColor", "enabled": False, "from": "#FF5050", "to": "#FFFFFF", "duration": 0.35}],
             active=False),
        node("AvatarDeath", rect((0, 0.5), None, (36, 0), (64, 64)), [image("#606060", "@Resources/Pictures/TeamHale64")],
             active=False),
        node("Bar", rect((0, 0.5), (1, 0.5), (40, 0), (-100, 14)), [image("#00000080", SPRITE_BUTTON)], [
            node("Fill", fill(), [image(ACCENT, None, filled=1)], active=False)]),
    ])
    weapon = node("Weapon", rect((1, 1), None, (-110, -16), (300, 104), (1, 1)), [image(GLASS, SPRITE_PANEL),
        {"type": "UIHUDWeaponDisplay", "_weaponSprite": "HUD/Weapon/Picture", "_clipText": "HUD/Weapon/Clip",
         "_trailObj": "HUD/Weapon/Trial", "_weaponName": "HUD/Weapon/Name"}], [
        node("Picture", rect((0, 0.5), None, (90, 8), (150, 70)), [image(TEXT, None)], active=False),
        value("Name", rect((0, 0), None, (90, 16), (160, 24)), 18, color=DIM),
        value("Clip", rect((1, 0.5), None, (-60, 0), (110, 50)), 22, "MiddleRight", rich=True),
        label("Trial", "hud.weapon.trial", rect((0, 1), None, (40, -14), (80, 22)), 16, color=GOLD, active=False),
    ])
    headshot = label("Headshot", "hud.headshot", rect((0.5, 0.5), None, (0, 110), (500, 70)), 46, color=GOLD,
                     active=False)
    prompt = node("PickPrompt", rect((0.5, 0.5), None, (0, 0), (220, 64)),
                  [image(GLASS, SPRITE_PANEL), {"type": "CanvasGroup"},
                   {"type": "UIHUDPickItem", "_txtAmount": "HUD/Pickups/PickPrompt/Amount", "_strAmount": "+{0}",
                    "_strFull": "prop_full", "_interval": 1.0, "_moveTo": "HUD/Weapon", "_moveTime": 0.5,
                    "_images": [{"ItemType": "Weapon", "Image": "HUD/Pickups/PickPrompt/Weapon"},
                                {"ItemType": "Ammo", "Image": "HUD/Pickups/PickPrompt/Ammo"},
                                {"ItemType": "HealthBox", "Image": "HUD/Pickups/PickPrompt/Health"},
                                {"ItemType": "SoftCurrency", "Image": "HUD/Pickups/PickPrompt/Coins"}]}], [
        node("Weapon", rect((0, 0.5), None, (36, 0), (44, 44)), [image(TEXT, icon("Package"))], active=False),
        node("Ammo", rect((0, 0.5), None, (36, 0), (44, 44)), [image(GOLD, icon("Package"))], active=False),
        node("Health", rect((0, 0.5), None, (36, 0), (44, 44)), [image(RED, icon("Plus"))], active=False),
        node("Coins", rect((0, 0.5), None, (36, 0), (44, 44)), [image(GOLD, icon("Coin"))], active=False),
        value("Amount", rect((0, 0.5), None, (130, 0), (140, 44)), 28),
    ], active=False)
    pickups = node("Pickups", rect((0.5, 0.5), None, (0, 60), (10, 10)), [
        {"type": "UIHUDManager", "_pickableSlot": "HUD/Pickups", "_pickablePrefab": "HUD/Pickups/PickPrompt"}],
        [prompt])
    return node(HUD, fill(), [{"type": "UIHUD", "_headshotObject": "HUD/Headshot", "_enemyText": "HUD/Top/Kills",
                               "_timerText": "HUD/Top/Timer", "_healthValue": "HUD/Health/Value",
                               "_healthSlider": "HUD/Health/Bar", "_weaponDisplay": "HUD/Weapon",
                               "_mercenary": "HUD/Squad"}],
                [top, health, squad, weapon, headshot, pickups])


def radar():
    blip = node("Blip", rect((0.5, 0.5), None, (0, 0), (14, 14)), [image(RED, SPRITE_CIRCLE)], active=False)
    return node("Radar", rect((0, 1), None, (100, -100), (160, 160)),
                [image("#10161EB0", SPRITE_CIRCLE), {"type": "Radar", "_radarRadius": 50, "_enemyIcon": "Radar/Blip"}], [
                    node("Ring", rect((0.5, 0.5), None, (0, 0), (80, 80)), [image("#FFFFFF22", SPRITE_CIRCLE)]),
                    node("Self", rect((0.5, 0.5), None, (0, 0), (12, 12)), [image(GREEN, SPRITE_CIRCLE)]),
                    node("Ahead", rect((0.5, 1), None, (0, -6), (6, 12)), [image("#FFFFFF80", None)]),
                    blip])


def damage():
    number = node("Number", rect((0.5, 0.5), None, (0, 0), (80, 34)),
                  [{"type": "CanvasGroup"}, text(22, "MiddleCenter", TEXT), {"type": "HUDDamageText"}], active=False)
    return node("DamageNumbers", fill(), [{"type": "HUDDamage", "_canvas": "DamageNumbers",
                                           "_textPrefab": "DamageNumbers/Number", "FadeSpeed": 100,
                                           "FloatingSpeed": 1.2, "HideDistance": 120, "MaxViewAngle": 80,
                                           "defs": [{"from": 0, "to": 2, "color": "#FFFFFF", "Size": 24},
                                                    {"from": 2, "to": 100, "color": "#FF4040", "Size": 32}]}],
                [number])


def hit_markers():
    # The chevron drawn ">" is turned a quarter so that the marker points up, away from the centre,
    # at rotation 0: turned toward a source, it points at it.
    arrow = node("Arrow", rect((0.5, 0.5), None, (0, 170), (40, 64)), [image("#E03030", ART + "IconNext")])
    arrow["rotation"] = [0, 0, 90]
    marker = node("Marker", rect((0.5, 0.5), None, (0, 0), (10, 10)), [], [arrow], active=False)
    flash = node("BloodFlash", fill(), [image("#B0101000"), {"type": "CanvasGroup", "alpha": 0},
                                        {"type": "TweenAlpha", "enabled": False, "from": 0.45, "to": 0,
                                         "duration": 0.45, "ignoreTimeScale": True}])
    return node("HitMarkers", fill(), [{"type": "HUDPlayerHitMaker", "_prefab": "HitMarkers/Marker",
                                        "_parent": "HitMarkers", "_duration": 1.5,
                                        "_bloodFlash": "HitMarkers/BloodFlash"}], [flash, marker])


# ---------------------------------------------------------------- touch layout

def touch():
    """Thumb clusters: the stick and a second fire button for the left thumb; fire with jump, sight,
    switch, crouch, reload and cancel-sight around it for the right thumb; powerups at the bottom
    centre; pause and the auto-shot toggle at the top right. Button rectangles never overlap and stay
    16 reference pixels inside the screen from 16:9 to 21:9 (tests/e2e check it)."""
    T = "Touch/Controls/"
    P = "Touch/Powerups/"
    stick = node("Stick", rect((0, 0), None, (190, 190), (300, 300)),
                 [image("#FFFFFF18", SPRITE_CIRCLE, raycast=True),
                  {"type": "TouchJoystick", "movementRange": 90, "deadZone": 0.12, "handle": T + "Stick/Knob"}], [
                     node("Base", rect((0.5, 0.5), None, (0, 0), (200, 200)), [image(TOUCH, SPRITE_CIRCLE)]),
                     node("Knob", rect((0.5, 0.5), None, (0, 0), (96, 96)), [image("#FFFFFF70", SPRITE_CIRCLE)])])
    look = node("LookPad", rect((0.35, 0), (1, 1), (0, 0), (0, 0)),
                [image("#00000000", None, raycast=True), {"type": "TouchPad", "sensitivity": 0.12}])
    powerups, hints = [], []
    for i, (pw, key) in enumerate([("Medkit", "H"), ("Grenade", "G"), ("Bomb", "B")]):
        path = P + f"Powerup{i + 1}"
        hints.append(path + "/Key")
        powerups.append(node(f"Powerup{i + 1}", rect((0.5, 0), None, (-110 + i * 110, 66), (88, 88)), [
            image(TOUCH, SPRITE_CIRCLE, raycast=True),
            {"type": "Button", "onClick": [handler(path, "OnPressed")]},
            {"type": "UIPowerupButton", "_powerupCount": path + "/Badge/Count", "_plusObject": path + "/Badge/Plus",
             "_buyPopup": "BuyPowerup", "_powerupData": f"@Resources/Powerups/{pw}"}], [
            node("Icon", rect((0.5, 0.5), None, (0, 0), (58, 58)), [image("#FFFFFF", f"@Resources/Pictures/Powerup{pw}")]),
            node("Badge", rect((1, 1), None, (-10, -10), (34, 34)), [image(ACCENT, SPRITE_CIRCLE)], [
                value("Count", fill(), 18, initial="0"),
                node("Plus", fill(6), [image(TEXT, icon("Plus"))], active=False)]),
            node("Key", rect((0, 1), None, (10, -10), (30, 30)), [image(GLASS, SPRITE_BUTTON)], [
                value("Letter", fill(), 18, initial=key)], active=False)]))
    controls = node("Controls", fill(), [], [
        look, stick,
        touch_button("FireLeft", rect((0, 0), None, (430, 330), (110, 110)), "Fire", "hud.touch.fire", size=110),
        touch_button("Fire", rect((1, 0), None, (-210, 200), (150, 150)), "Fire", "hud.touch.fire", size=150),
        touch_button("Jump", rect((1, 0), None, (-70, 100), (96, 96)), "Jump", "hud.touch.jump", "Jump"),
        touch_button("Sight", rect((1, 0), None, (-70, 250), (96, 96)), "Sight", "hud.touch.sight", "Sight"),
        touch_button("SwitchWeapon", rect((1, 0), None, (-70, 400), (96, 96)), "Switch Weapon", "hud.touch.switch",
                     "Turn"),
        touch_button("CancelSight", rect((1, 0), None, (-210, 350), (88, 88)), "Cancel Sight", "hud.touch.cancel",
                     "Exit", size=88),
        touch_button("Crouch", rect((1, 0), None, (-350, 210), (96, 96)), "Crouch", "hud.touch.crouch", "Crouch"),
        touch_button("Reload", rect((1, 0), None, (-350, 80), (96, 96)), "Reload", "hud.touch.reload", "Refresh"),
        touch_button("Pause", rect((1, 1), None, (-56, -56), (80, 80)), "Pause", None, "Options", size=80),
        node("AutoShot", rect((1, 1), None, (-64, -175), (96, 96)),
             [image(TOUCH, SPRITE_CIRCLE, raycast=True),
              {"type": "Button", "onClick": [handler("Touch", "OnAutoShotToggle")]}], [
                 label("On", "hud.touch.auto_on", rect((0.5, 0.5), None, (0, 0), (96, 40)), 20, color=GOLD),
                 label("Off", "hud.touch.auto_off", rect((0.5, 0.5), None, (0, 0), (96, 40)), 20, color=DIM)]),
        # The key that frees the mouse for these controls (and captures it again); keyboard only.
        node("CursorHint", rect((0.5, 0), None, (0, 138), (330, 34)), [image(GLASS, SPRITE_BUTTON)], [
            value("Text", fill(), 18, color=DIM)], active=False),
    ])
    hints.append(T + "CursorHint")
    return node("Touch", fill(), [{"type": "UITouchControls", "_controls": "Touch/Controls", "_powerups": "Touch/Powerups",
                                   "_keyHints": hints, "_fireButtons": [T + "Fire", T + "FireLeft"],
                                   "_autoShotOn": T + "AutoShot/On", "_autoShotOff": T + "AutoShot/Off",
                                   "_cursorHint": T + "CursorHint/Text"}],
                [controls, node("Powerups", fill(), [], powerups)])


def hint():
    hint_text = text(18)
    hint_text["horizontalOverflow"] = "Wrap"
    return node("ControlsHint", rect((0.5, 1), None, (0, -88), (440, 124), (0.5, 1)),
                [image(GLASS, SPRITE_PANEL), {"type": "UIControlsHint", "_text": "ControlsHint/Text"}],
                [node("Text", fill(12), [hint_text])])


# ---------------------------------------------------------------- pause and end screen

def pause():
    P = "Pause/Panel/"
    rows = []
    for i, (name, key) in enumerate([("Music", "Music"), ("Sound", "Sound"), ("Assist", "Assist")]):
        rows.append(button(name, rect((0.5, 1), None, (0, -120 - i * 84), (420, 72)),
                           [handler("Pause", "OnToggle", key)], children=[value("Label", fill(8), 26)]))
    slider = node("Sensitivity", rect((0.5, 1), None, (-40, -380), (340, 40)),
                  [{"type": "Slider", "fillRect": P + "Sensitivity/Fill Area/Fill",
                    "handleRect": P + "Sensitivity/Handle Area/Handle", "minValue": 0.1, "maxValue": 3, "value": 0.9,
                    "onValueChanged": [handler("Pause", "OnSliderValueChanged")]}], [
                      node("Background", fill(), [image("#00000080", SPRITE_BUTTON, raycast=True)]),
                      node("Fill Area", fill(), [], [node("Fill", fill(), [image(ACCENT, SPRITE_BUTTON)])]),
                      node("Handle Area", fill(), [], [
                          node("Handle", rect((0, 0.5), None, (0, 0), (44, 44)), [image(TEXT, SPRITE_CIRCLE, raycast=True)])]),
                  ])
    panel = node("Panel", rect((0.5, 0.5), None, (0, 0), (560, 600)), [image(PANEL, SPRITE_PANEL, raycast=True)], [
        label("Title", "hud.pause.title", rect((0.5, 1), None, (0, -50), (500, 60)), 40),
        *rows,
        slider,
        value("SensitivityValue", rect((0.5, 1), None, (200, -380), (90, 40)), 24),
        button("More", rect((1, 1), None, (-50, -50), (72, 72)), [handler("Pause", "OnOptions")], PANEL2,
               icon_name="Options"),
        button("Powerups", rect((0.5, 0), None, (0, 150), (300, 64)), [handler("Pause", "OnPowerups")], PANEL2,
               "hud.pause.powerups", "Package", 24),
        button("Resume", rect((0.5, 0), None, (-130, 60), (230, 84)), [handler("Pause", "OnResume")], GREEN,
               "hud.pause.resume", "Play"),
        button("MainMenu", rect((0.5, 0), None, (130, 60), (230, 84)), [handler("Pause", "OnMainMenu")], PANEL2,
               "hud.pause.menu", "Map"),
    ])
    return node("Pause", fill(), [image("#000000A0", None, raycast=True),
                                  {"type": "UIPause", "_sensitivitySlider": P + "Sensitivity",
                                   "_sensitivityValue": P + "SensitivityValue", "_musciText": P + "Music/Label",
                                   "_soundText": P + "Sound/Label", "_targetAssistText": P + "Assist/Label",
                                   "_optionsPopup": "Options", "_powerupsPopup": "PowerupsPopup"}],
                [panel], active=False)


def end_screen():
    E = "EndScreen/Panel/"
    rows = []
    groups = []
    for i, (name, key) in enumerate([("Kills", "hud.end.kills"), ("Headshots", "hud.end.headshots"),
                                     ("TimeLeft", "hud.end.time"), ("Coins", "hud.end.coins")]):
        rows.append(node(name, rect((0.5, 1), None, (0, -150 - i * 64), (640, 56)),
                         [image(PANEL2, SPRITE_BUTTON), {"type": "CanvasGroup", "alpha": 0}], [
                             label("Label", key, rect((0, 0.5), None, (148, 0), (240, 44)), 24, "MiddleLeft"),
                             value("Count", rect((0.5, 0.5), None, (40, 0), (140, 44)), 26),
                             value("Reward", rect((1, 0.5), None, (-108, 0), (160, 44)), 26, "MiddleRight", GOLD)]))
        groups.append(E + name)
    talent = node("Talent", rect((0.5, 1), None, (0, -410), (640, 56)),
                  [image("#3A2F1A", SPRITE_BUTTON), {"type": "CanvasGroup", "alpha": 0}], [
                      node("Icon", rect((0, 0.5), None, (40, 0), (44, 44)), [image(TEXT, None)]),
                      value("Value", rect((0, 0.5), None, (180, 0), (200, 44)), 24, "MiddleLeft"),
                      value("Bonus", rect((1, 0.5), None, (-90, 0), (160, 44)), 26, "MiddleRight", GOLD)],
                  active=False)
    total = node("Total", rect((0.5, 1), None, (0, -480), (640, 64)), [], [
        label("Label", "hud.end.total", rect((0, 0.5), None, (148, 0), (240, 50)), 30, "MiddleLeft"),
        node("Coin", rect((1, 0.5), None, (-30, 0), (40, 40)), [image(GOLD, icon("Coin"))]),
        value("Value", rect((1, 0.5), None, (-152, 0), (180, 56)), 36, "MiddleRight", GOLD)])
    # A row that centres what shows: Next only after a win (after a loss it would replay the level).
    buttons = node("Buttons", rect((0.5, 0), None, (0, 60), (900, 90)), [
        {"type": "HorizontalLayoutGroup", "spacing": 20, "childAlignment": "MiddleCenter",
         "childControlWidth": False, "childControlHeight": False, "childForceExpandWidth": False,
         "childForceExpandHeight": False}], [
        button("Home", rect((0.5, 0.5), None, (-330, 0), (200, 84)), [handler("EndScreen", "OnBack")], PANEL2,
               "hud.end.home", "Home"),
        button("Retry", rect((0.5, 0.5), None, (-110, 0), (200, 84)), [handler("EndScreen", "OnRetry")], PANEL2,
               "hud.end.retry", "Refresh"),
        button("Upgrade", rect((0.5, 0.5), None, (110, 0), (200, 84)), [handler("EndScreen", "OnUpgrade")], PANEL2,
               "hud.end.upgrade", "Shop"),
        button("Continue", rect((0.5, 0.5), None, (330, 0), (200, 84)), [handler("EndScreen", "OnContinue")], GREEN,
               "hud.end.continue", "Next"),
    ], active=False)
    double = button("Double", rect((1, 1), None, (-150, -60), (240, 80)), [handler("EndScreen", "OnDoubleClicked")],
                    ACCENT, "hud.end.double", "Video", 22, active=False)
    panel = node("Panel", rect((0.5, 0.5), None, (0, 0), (1000, 680)), [image(PANEL, SPRITE_PANEL, raycast=True)], [
        label("Won", "hud.end.won", rect((0.5, 1), None, (0, -60), (440, 70)), 48, color=GOLD, active=False),
        label("Lost", "hud.end.lost", rect((0.5, 1), None, (0, -60), (440, 70)), 48, color=RED, active=False),
        *rows, talent, total, buttons, double])
    fields = {"_panel": "EndScreen/Panel", "_tweens": groups, "_buttons": E + "Buttons", "_btnDouble": E + "Double",
              "_succeedObjs": [E + "Won", E + "Buttons/Continue"], "_failedObjs": [E + "Lost"],
              "_killedCountText": E + "Kills/Count", "_killedRewardText": E + "Kills/Reward",
              "_headshotCountText": E + "Headshots/Count", "_headshotRewardText": E + "Headshots/Reward",
              "_numberString": "hud.end.count", "_timeLeftText": E + "TimeLeft/Count",
              "_timeLeftReward": E + "TimeLeft/Reward", "_pickedCoinText": E + "Coins/Count",
              "_pickedCoinReward": E + "Coins/Reward", "_pickedString": "x{0}", "_talentGroup": E + "Talent",
              "_talentIcon": E + "Talent/Icon", "_talentVal": E + "Talent/Value", "_talentRewardVal": E + "Talent/Bonus",
              "_talentRewardFormat": "+{0}", "_totalReward": E + "Total/Value", "_unlockedPopup": "UnlockedPopup",
              "_tweeners": ["EndScreen"]}
    return node("EndScreen", fill(), [image("#000000B0", None, raycast=True), {"type": "CanvasGroup"},
                                      {"type": "TweenAlpha", "enabled": False, "from": 0, "to": 1, "duration": 0.25},
                                      dict({"type": "UIEndScreen"}, **fields)], [panel], active=False)


def unlocked_popup():
    return node("UnlockedPopup", fill(), [{"type": "UIUnlockedPopup", "_tween": "UnlockedPopup/Panel",
                                           "_txtContent": "UnlockedPopup/Panel/Text"}], [
        node("Backdrop", fill(), [image("#000000B4", None, raycast=True)]),
        node("Panel", rect((0.5, 0.5), None, (0, 0), (620, 340)),
             [image(PANEL, SPRITE_PANEL, raycast=True), {"type": "CanvasGroup"},
              {"type": "TweenScale", "enabled": False, "from": [0.85, 0.85, 1], "to": [1, 1, 1], "duration": 0.18,
               "ignoreTimeScale": True}], [
                 value("Text", rect((0.5, 1), None, (0, -110), (560, 150)), 28),
                 button("Cancel", rect((0.5, 0), None, (-140, 50), (240, 80)), [handler("UnlockedPopup", "Cancel")],
                        PANEL2, "hud.unlocked.later"),
                 button("CheckNow", rect((0.5, 0), None, (140, 50), (240, 80)), [handler("UnlockedPopup", "CheckNow")],
                        GREEN, "hud.unlocked.check")])], active=False)


def weapon_cell(path, color, selectable):
    name = path.rsplit("/", 1)[1]
    kids = [node("Picture", rect((0.5, 0.5), None, (0, 14), (150, 70)), [image(TEXT, None)]),
            value("Name", rect((0.5, 0), None, (0, 22), (170, 28)), 20),
            label("Trial", "hud.weapon.trial", rect((1, 1), None, (-36, -16), (70, 22)), 16, color=GOLD, active=False)]
    comps = [image(color, SPRITE_BUTTON, raycast=True)]
    if selectable:
        comps.append({"type": "Button", "onClick": [handler(path, "OnClicked")]})
    comps.append({"type": "UISelectWeaponItem", "_weaponSprite": path + "/Picture", "_weaponName": path + "/Name",
                  "_trailObj": path + "/Trial"})
    return node(name, rect((0, 1), None, (0, 0), (190, 130)), comps, kids, active=False)


def weapon_list(name, r, template, bg="#00000040"):
    content = node("Content", rect((0, 1), (0, 1), (0, 0), (10, 130), (0, 1)),
                   [{"type": "HorizontalLayoutGroup", "spacing": 12, "childControlWidth": False,
                     "childControlHeight": False},
                    {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}], [template])
    return node(name, r, [image(bg, SPRITE_BUTTON, raycast=True), {"type": "RectMask2D"},
                          {"type": "ScrollRect",
                           "horizontal": True, "vertical": False}], [content])


def weapon_switch():
    W = "WeaponSwitch/Panel/"
    def lst(group, name, r, template, bg="#00000040"):
        n = weapon_list(name, r, template, bg)
        for c in n["components"]:
            if c["type"] == "ScrollRect":
                c["content"] = W + group + "/" + name + "/Content"
        return n
    all_group = node("AllOwned", fill(), [], [
        lst("AllOwned", "List", rect((0.5, 0.5), None, (0, -10), (880, 150)), weapon_cell(W + "AllOwned/List/Content/Cell", PANEL2, True))])
    split = node("Split", fill(), [], [
        label("OwnedTitle", "hud.switch.owned", rect((0.5, 1), None, (0, -80), (400, 30)), 22, color=DIM),
        # Seen only while the ready list (opaque, over it) is hidden for want of a weapon.
        label("OwnedNone", "hud.switch.none", rect((0.5, 1), None, (0, -180), (860, 60)), 22),
        lst("Split", "Owned", rect((0.5, 1), None, (0, -180), (880, 150)),
            weapon_cell(W + "Split/Owned/Content/Cell", PANEL2, True), "#171D26"),
        label("LockedTitle", "hud.switch.locked", rect((0.5, 1), None, (0, -275), (400, 30)), 22, color=DIM),
        lst("Split", "Locked", rect((0.5, 1), None, (0, -375), (880, 150)),
            weapon_cell(W + "Split/Locked/Content/Cell", "#30303A", False))],
        active=False)
    panel = node("Panel", rect((0.5, 0.5), None, (0, 0), (940, 500)),
                 [image(PANEL, SPRITE_PANEL, raycast=True), {"type": "CanvasGroup"},
                  {"type": "TweenScale", "enabled": False, "from": [0.85, 0.85, 1], "to": [1, 1, 1],
                   "duration": 0.15, "ignoreTimeScale": True}], [
                     label("Title", "hud.switch.title", rect((0.5, 1), None, (0, -36), (600, 50)), 32),
                     button("Close", rect((1, 1), None, (-50, -44), (72, 72)), [handler("WeaponSwitch", "Dismiss")],
                            PANEL2, icon_name="Exit"),
                     all_group, split])
    return node("WeaponSwitch", fill(), [{"type": "UISelectWeaponPopup", "_tween": "WeaponSwitch/Panel",
        "_allOwnedGroup": W + "AllOwned", "_notAllOwnedGroup": W + "Split",
        "_allOwnedScroll": W + "AllOwned/List", "_ownedScroll": W + "Split/Owned",
        "_notOwnedScroll": W + "Split/Locked", "_weaponItemPrefab": W + "AllOwned/List/Content/Cell",
        "_weaponItemPrefabNotOwned": W + "Split/Locked/Content/Cell"}], [
        node("Backdrop", fill(), [image("#00000090", None, raycast=True),
                                  {"type": "Button", "onClick": [handler("WeaponSwitch", "Dismiss")],
                                   "transition": "None"}]),
        panel], active=False)


def toggle_row(name, key, y, path):
    return node(name, rect((0.5, 1), None, (0, y), (440, 70)), [image(PANEL2, SPRITE_BUTTON, raycast=True),
        {"type": "Toggle", "graphic": path + "/Check/Mark", "isOn": True}], [
        label("Label", key, rect((0, 0.5), None, (150, 0), (260, 50)), 26, "MiddleLeft"),
        node("Check", rect((1, 0.5), None, (-44, 0), (48, 48)), [image("#00000080", SPRITE_BUTTON)], [
            node("Mark", fill(6), [image(GREEN, ART + "IconCheck")])])])


def options_popup():
    O = "Options/Panel/"
    slider = node("Sensitivity", rect((0.5, 1), None, (0, -370), (400, 40)),
                  [{"type": "Slider", "fillRect": O + "Sensitivity/Fill Area/Fill",
                    "handleRect": O + "Sensitivity/Handle Area/Handle", "minValue": 0.1, "maxValue": 3,
                    "value": 0.9}], [
                      node("Background", fill(), [image("#00000080", SPRITE_BUTTON, raycast=True)]),
                      node("Fill Area", fill(), [], [node("Fill", fill(), [image(ACCENT, SPRITE_BUTTON)])]),
                      node("Handle Area", fill(), [], [
                          node("Handle", rect((0, 0.5), None, (0, 0), (44, 44)),
                               [image(TEXT, SPRITE_CIRCLE, raycast=True)])])])
    panel = node("Panel", rect((0.5, 0.5), None, (0, 0), (620, 640)),
                 [image(PANEL, SPRITE_PANEL, raycast=True), {"type": "CanvasGroup"},
                  {"type": "TweenScale", "enabled": False, "from": [0.85, 0.85, 1], "to": [1, 1, 1],
                   "duration": 0.15, "ignoreTimeScale": True}], [
                     label("Title", "hud.options.title", rect((0.5, 1), None, (0, -46), (500, 56)), 36),
                     toggle_row("Music", "hud.pause.music", -120, O + "Music"),
                     toggle_row("Sound", "hud.pause.sound", -200, O + "Sound"),
                     toggle_row("Assist", "hud.pause.assist", -280, O + "Assist"),
                     slider,
                     button("Home", rect((0.5, 0), None, (-215, 150), (180, 80)), [handler("Options", "OnBtnHome")],
                            PANEL2, "hud.end.home", "Home", 22),
                     button("Replay", rect((0.5, 0), None, (0, 150), (180, 80)), [handler("Options", "OnBtnReplay")],
                            PANEL2, "hud.end.retry", "Refresh", 22),
                     button("Quit", rect((0.5, 0), None, (215, 150), (180, 80)), [handler("Options", "OnBtnExit")],
                            RED, "hud.options.quit", "Exit", 22),
                     button("Continue", rect((0.5, 0), None, (0, 55), (300, 80)),
                            [handler("Options", "OnBtnContinue")], GREEN, "hud.pause.resume", "Play")])
    return node("Options", fill(), [{"type": "UIOptions", "_tween": "Options/Panel", "_togMusic": O + "Music",
                                     "_togAudio": O + "Sound", "_togAutoFire": O + "Assist",
                                     "_sensitivity": O + "Sensitivity"}], [
        node("Backdrop", fill(), [image("#000000B4", None, raycast=True)]), panel], active=False)


def buy_powerup():
    B = "BuyPowerup/Panel/"
    panel = node("Panel", rect((0.5, 0.5), None, (0, 0), (560, 420)),
                 [image(PANEL, SPRITE_PANEL, raycast=True), {"type": "CanvasGroup"},
                  {"type": "TweenScale", "enabled": False, "from": [0.85, 0.85, 1], "to": [1, 1, 1],
                   "duration": 0.15, "ignoreTimeScale": True}], [
                     value("Name", rect((0.5, 1), None, (0, -44), (500, 50)), 32),
                     node("Icon", rect((0.5, 1), None, (0, -130), (96, 96)), [image(TEXT, None)]),
                     value("Desc", rect((0.5, 1), None, (0, -215), (500, 50)), 20, color=DIM),
                     node("Pack", rect((0.5, 0), None, (-130, 60), (220, 84)), [
                         {"type": "UIStoreItemPack", "_currencyAmountLabel": B + "Pack/Buy/Amount",
                          "_currencyText": "hud.powerups.pack"},
                         {"type": "UIBuyPanel", "_softCurrencyObject": B + "Pack/Buy",
                          "_softCurrencyLabel": B + "Pack/Buy/Price", "_notEnoughtCurrencyPopup": "NotEnough",
                          "_menuNotEnough": False, "_menuThanks": False}], [
                         button("Buy", fill(), [handler("BuyPowerup", "OnBuySoftCurrency")], GREEN, children=[
                             value("Amount", rect((0, 0.5), None, (40, 0), (60, 44)), 26),
                             node("Coin", rect((0, 0.5), None, (96, 0), (36, 36)), [image(TEXT, icon("Coin"))]),
                             value("Price", rect((0, 0.5), None, (162, 0), (90, 44)), 26)])]),
                     button("Video", rect((0.5, 0), None, (130, 60), (220, 84)),
                            [handler("BuyPowerup", "OnVideoButtonClick")], ACCENT, "hud.powerup.video", "Video", 22),
                     button("Close", rect((1, 1), None, (-44, -44), (64, 64)), [handler("BuyPowerup", "Dismiss")],
                            PANEL2, icon_name="Exit")])
    return node("BuyPowerup", fill(), [{"type": "UIBuyPowerupPopup", "_tween": "BuyPowerup/Panel",
                                        "_txtName": B + "Name", "_txtDesc": B + "Desc", "_imgIcon": B + "Icon",
                                        "_storeItemPack": B + "Pack", "_videoButton": B + "Video"}], [
        node("Backdrop", fill(), [image("#000000A0", None, raycast=True)]), panel], active=False)


# ---------------------------------------------------------------- powerups popup (from the pause panel)

POWERUPS = [("Medkit", "powerup.medkit.title"), ("Grenade", "powerup.grenade.title"), ("Bomb", "powerup.bomb.title")]


def powerup_card(i, name, title_key):
    base = f"PowerupsPopup/Panel/Cards/{name}"
    pack = base + "/Pack"
    return node(name, rect((0.5, 0.5), None, (-310 + i * 310, -10), (290, 420)), [
        image(PANEL2, SPRITE_PANEL),
        {"type": "UIPowerupInfo", "_txtCount": base + "/Count", "_countString": "hud.powerups.count",
         "_txtDescription": base + "/Desc", "_icon": base + "/Icon", "_freeObj": base + "/Free",
         "_storeItemPack": pack, "_buyThanks": "Thanks", "_powerupData": f"@Resources/Powerups/{name}"}], [
        label("Title", title_key, rect((0.5, 1), None, (0, -34), (270, 40)), 26),
        node("Icon", rect((0.5, 1), None, (0, -112), (96, 96)), [image(TEXT, None)]),
        value("Count", rect((0.5, 1), None, (0, -184), (270, 34)), 22, color=GOLD),
        node("Desc", rect((0.5, 1), None, (0, -236), (260, 56)),
             [dict(text(17, "MiddleCenter", DIM), horizontalOverflow="Wrap")]),
        node("Pack", rect((0.5, 0), None, (0, 126), (260, 64)), [
            {"type": "UIStoreItemPack", "_currencyAmountLabel": pack + "/Amount", "_currencyText": "hud.powerups.pack"},
            {"type": "UIBuyPanel", "_softCurrencyObject": pack + "/Buy", "_softCurrencyLabel": pack + "/Buy/Price",
             "_notEnoughtCurrencyPopup": "NotEnough", "_buyThanks": "Thanks", "_menuNotEnough": False,
             "_menuThanks": False}], [
            value("Amount", rect((0, 0.5), None, (40, 0), (80, 50)), 26),
            button("Buy", rect((1, 0.5), None, (-90, 0), (170, 64)), [handler(pack, "BuySoftCurrency")], GREEN,
                   children=[node("Coin", rect((0, 0.5), None, (30, 0), (34, 34)), [image(TEXT, icon("Coin"))]),
                             value("Price", rect((0, 0), (1, 1), (18, 0), (-50, 0)), 24)])]),
        button("Free", rect((0.5, 0), None, (0, 50), (260, 64)), [handler(base, "OnFreeClicked")], ACCENT,
               "hud.powerups.free", "Video", 22, active=False),
    ])


def powerups_popup():
    cards = [powerup_card(i, name, key) for i, (name, key) in enumerate(POWERUPS)]
    panel = node("Panel", rect((0.5, 0.5), None, (0, 0), (980, 560)),
                 [image(PANEL, SPRITE_PANEL, raycast=True), {"type": "CanvasGroup"},
                  {"type": "TweenScale", "enabled": False, "from": [0.85, 0.85, 1], "to": [1, 1, 1],
                   "duration": 0.15, "ignoreTimeScale": True}], [
                     label("Title", "hud.powerups.title", rect((0.5, 1), None, (0, -40), (600, 50)), 34),
                     button("Close", rect((1, 1), None, (-50, -44), (72, 72)), [handler("PowerupsPopup", "Dismiss")],
                            PANEL2, icon_name="Exit"),
                     node("Cards", fill(), [], cards)])
    return node("PowerupsPopup", fill(), [{"type": "UIPopupWindow", "_tween": "PowerupsPopup/Panel"}], [
        node("Backdrop", fill(), [image("#000000A0", None, raycast=True)]), panel], active=False)


def thanks_popup():
    T = "Thanks/Panel/"
    row = node("Row", rect((0.5, 0.5), None, (0, 0), (130, 150)), [
        {"type": "UIPackItem", "_icon": T + "Others/Rows/Row/Icon", "_value": T + "Others/Rows/Row/Value",
         "_valueStr": "x{0:N0}"}], [
        node("Icon", rect((0.5, 1), None, (0, -55), (100, 100)), [image(TEXT, None)]),
        value("Value", rect((0.5, 0), None, (0, 18), (130, 34)), 26, color=GOLD)], active=False)
    panel = node("Panel", rect((0.5, 0.5), None, (0, 0), (520, 400)),
                 [image(PANEL, SPRITE_PANEL, raycast=True), {"type": "CanvasGroup"},
                  {"type": "TweenScale", "enabled": False, "from": [0.85, 0.85, 1], "to": [1, 1, 1],
                   "duration": 0.15, "ignoreTimeScale": True}], [
                     label("Title", "menu.thanks.title", rect((0.5, 1), None, (0, -44), (480, 50)), 34, color=ACCENT),
                     node("Item", fill(), [], [
                         node("Picture", rect((0.5, 0.5), None, (0, 20), (140, 140)), [image(TEXT, None)]),
                         value("Name", rect((0.5, 0), None, (0, 130), (480, 40)), 28)], active=False),
                     node("Others", fill(), [], [
                         node("Rows", rect((0.5, 0.5), None, (0, 10), (460, 160)),
                              [{"type": "HorizontalLayoutGroup", "spacing": 16, "childAlignment": "MiddleCenter",
                                "childControlWidth": False, "childControlHeight": False}], [row])], active=False),
                     button("Ok", rect((0.5, 0), None, (0, 56), (220, 80)), [handler("Thanks", "Dismiss")], GREEN,
                            "menu.ok")])
    return node("Thanks", fill(), [{"type": "UIBuyItemThanks", "_tween": "Thanks/Panel", "_weaponGroup": T + "Item",
                                    "_txtWeanpon": T + "Item/Name", "_imgWeapon": T + "Item/Picture",
                                    "_othersGroup": T + "Others", "_othersParent": T + "Others/Rows",
                                    "_othersItemPrefab": T + "Others/Rows/Row"}], [
        node("Backdrop", fill(), [image("#000000A0", None, raycast=True)]), panel], active=False)


def not_enough_popup():
    N = "NotEnough/Panel/"
    panel = node("Panel", rect((0.5, 0.5), None, (0, 0), (520, 320)),
                 [image(PANEL, SPRITE_PANEL, raycast=True), {"type": "CanvasGroup"},
                  {"type": "TweenScale", "enabled": False, "from": [0.85, 0.85, 1], "to": [1, 1, 1],
                   "duration": 0.15, "ignoreTimeScale": True}], [
                     label("Title", "menu.notenough.title", rect((0.5, 1), None, (0, -44), (480, 50)), 34,
                           color=ACCENT),
                     node("Coin", rect((0.5, 0.5), None, (0, 30), (64, 64)), [image(GOLD, icon("Coin"))]),
                     value("Message", rect((0.5, 0.5), None, (0, -30), (480, 40)), 24),
                     button("Close", rect((0.5, 0), None, (0, 50), (220, 80)), [handler("NotEnough", "Dismiss")],
                            PANEL2, "menu.close")])
    return node("NotEnough", fill(), [{"type": "UINotEnoughCurrency", "_tween": "NotEnough/Panel",
                                       "_txtMessage": N + "Message"}], [
        node("Backdrop", fill(), [image("#000000A0", None, raycast=True)]), panel], active=False)


# ---------------------------------------------------------------- end-screen offers (menu prefabs)


def end_offers(ui):
    """The video-gift and rating popups of the end chain: the menu's own prefabs, drawn over the end screen."""
    ui["children"].append({"prefab": "Resources/UI/Menu/VideoBonusPopup", "name": "VideoBonusPopup"})
    ui["children"].append({"prefab": "Resources/UI/Menu/RatePopup", "name": "RatePopup"})
    ui["children"].append({"prefab": "Resources/UI/Menu/LoadingPopup", "name": "LoadingPopup"})
    end = next(c for c in ui["children"] if c.get("name") == "EndScreen")
    screen = next(c for c in end["components"] if c["type"] == "UIEndScreen")
    screen["_videoBonusPopup"] = "VideoBonusPopup"
    screen["_raterPopup"] = "RatePopup"
    return ui


def level_ui():
    return {"name": "LevelUI", "components": [
        rect((0, 0), (1, 1), (0, 0), (0, 0)),
        {"type": "Canvas", "sortingOrder": 10},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
         "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 1}],
        "children": [
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            damage(), hit_markers(), touch(), hud(), radar(), hint(), pause(), weapon_switch(), options_popup(), buy_powerup(),
            powerups_popup(), thanks_popup(), not_enough_popup(),
            end_screen(), unlocked_popup()]}


def loading_scene():
    canvas = {"name": "Canvas", "components": [
        rect((0, 0), (1, 1), (0, 0), (0, 0)), {"type": "Canvas"},
        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize", "referenceResolution": [1280, 720],
         "screenMatchMode": "MatchWidthOrHeight", "matchWidthOrHeight": 1}],
        "children": [
            {"name": "EventSystem", "components": [{"type": "EventSystem"}]},
            node("Loading", fill(), [image("#0E1218", None, raycast=True), {"type": "Button",
                 "onClick": [handler("Canvas/Loading", "OnTap")], "transition": "None"},
                {"type": "UILoading", "_loadingSlider": "Canvas/Loading/Bar",
                 "_tips": [f"Canvas/Loading/Tips/Tip{i}" for i in range(6)],
                 "_tipsBg": [f"Canvas/Loading/Backgrounds/Bg{i}" for i in range(3)]}], [
                node("Backgrounds", fill(), [], [
                    node("Bg0", fill(), [image("#FFFFFF", "@Resources/Pictures/RegionHarborBg")], active=False),
                    node("Bg1", fill(), [image("#FFFFFF", "@Resources/Pictures/RegionRefineryBg")], active=False),
                    node("Bg2", fill(), [image("#FFFFFF", "@Resources/Pictures/RegionOutpostBg")], active=False)]),
                node("Shade", fill(), [image("#000000A0", None)]),
                label("Title", "hud.loading.title", rect((0.5, 0.5), None, (0, 80), (800, 80)), 48),
                node("Tips", rect((0.5, 0), None, (0, 190), (1000, 80)), [],
                     [label(f"Tip{i}", f"hud.tip.{i}", fill(), 24, color=DIM, active=False) for i in range(6)]),
                node("Bar", rect((0.5, 0), None, (0, 120), (800, 22)),
                     [{"type": "Slider", "fillRect": "Canvas/Loading/Bar/Fill Area/Fill", "minValue": 0,
                       "maxValue": 1, "value": 0, "interactable": False, "transition": "None"}], [
                         node("Background", fill(), [image("#00000080", SPRITE_BUTTON)]),
                         node("Fill Area", fill(), [], [node("Fill", fill(), [image(ACCENT, SPRITE_BUTTON)])])]),
            ]),
            # The maker's other apps between the title and the tips when no rectangle ad is ready.
            {"prefab": "Resources/UI/Menu/PromotionBanner", "name": "PromotionBanner",
             "overrides": {"RectTransform": {"anchoredPosition": [0, -45], "sizeDelta": [480, 150]}}}]}
    camera = {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -10],
              "components": [{"type": "Camera", "backgroundColor": "#14181E", "fieldOfView": 60},
                             {"type": "AudioListener"}]}
    return {"objects": [camera, canvas]}


def write(path, data):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        json.dump(data, f, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write(OUT, end_offers(level_ui()))
    write(LOADING, loading_scene())
