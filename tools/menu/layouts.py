#!/usr/bin/env python3
"""Writes the menu's layouts: window, popup and cell prefabs under assets/Resources/UI/Menu/ and the
menu scene. Run from anywhere; the outputs are committed.

Reference canvas 1280 x 720 matched by height: a wider screen (a tall phone held sideways) only
widens the middle, so everything is anchored to an edge or the centre.
"""
import json
import os

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))
OUT = os.path.join(ROOT, "assets", "Resources", "UI", "Menu")
SCENE = os.path.join(ROOT, "assets", "Scenes", "Menu.scene")

BG = "#12161C"
PANEL = "#1E2631"
PANEL2 = "#28323F"
ACCENT = "#F2A33A"
GREEN = "#3FA34D"
BLUE = "#2F7FD1"
RED = "#D6454B"
TEXT = "#EEF2F6"
DIM = "#97A3B4"
DARK = "#0B0E12"
GOLD = "#FFD05A"

SPRITE_PANEL = "@Resources/UI/Menu/Art/Panel"
SPRITE_BUTTON = "@Resources/UI/Menu/Art/Button"
SPRITE_CIRCLE = "@Resources/UI/Menu/Art/Circle"


def icon(name):
    return "@Resources/UI/Menu/Art/Icon" + name


# ---------------------------------------------------------------- building blocks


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


def image(color="#FFFFFF", sprite=None, sliced=True, raycast=False, filled=None, preserve=False):
    c = {"type": "Image", "color": color, "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
        if sliced and sprite in (SPRITE_PANEL, SPRITE_BUTTON):
            c["imageType"] = "Sliced"
    if filled is not None:
        c["imageType"] = "Filled"
        c["fillMethod"] = "Horizontal"
        c["fillAmount"] = filled
    if preserve:
        c["preserveAspect"] = True
    return c


def text(size=26, align="MiddleCenter", color=TEXT, value=""):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": color,
            "raycastTarget": False, "horizontalOverflow": "Wrap", "verticalOverflow": "Truncate"}


def label(name, key, r, size=26, align="MiddleCenter", color=TEXT):
    """A text of the localisation table."""
    return node(name, r, [text(size, align, color), {"type": "UILocalize", "key": key}])


def value(name, r, size=26, align="MiddleCenter", color=TEXT):
    """A text the code writes."""
    return node(name, r, [text(size, align, color)])


def handler(target, message, argument=None):
    h = {"target": target, "message": message}
    if argument is not None:
        h["argument"] = argument
    return h


def button(name, r, handlers, color=PANEL2, key=None, icon_name=None, size=26, children=(), sprite=SPRITE_BUTTON,
           active=True, label_color=TEXT):
    kids = []
    if icon_name and key:
        kids.append(node("Icon", rect((0, 0.5), (0, 0.5), (44, 0), (52, 52)), [image(TEXT, icon(icon_name))]))
        kids.append(label("Label", key, rect((0, 0), (1, 1), (30, 0), (-76, 0)), size, color=label_color))
    elif icon_name:
        kids.append(node("Icon", rect((0.5, 0.5), None, (0, 0), (56, 56)), [image(TEXT, icon(icon_name))]))
    elif key:
        kids.append(label("Label", key, fill(8), size, color=label_color))
    kids.extend(children)
    comps = [image(color, sprite, raycast=True),
             {"type": "Button", "onClick": list(handlers)},
             {"type": "UISoundExt"}]
    return node(name, r, comps, kids, active)


def fade_in(duration=0.2):
    return [{"type": "CanvasGroup"},
            {"type": "TweenAlpha", "enabled": False, "from": 0, "to": 1, "duration": duration}]


def window(name, cls, fields, children, tween=True, active=False):
    comps = [fill()]
    f = dict(fields)
    if tween:
        comps += fade_in()
        f["_tweeners"] = ["."]
    comps.append(dict({"type": cls}, **f))
    return {"name": name, "active": active, "components": comps, "children": children}


def popup(name, cls, fields, panel_size, children, dim=True):
    """A dialog: a dimmed backdrop that swallows taps and a centred panel that scales in."""
    f = dict(fields)
    f["_tween"] = "Panel"
    kids = []
    if dim:
        kids.append(node("Backdrop", fill(), [image("#000000B4", raycast=True)]))
    kids.append(node("Panel", rect((0.5, 0.5), None, (0, 0), panel_size),
                     [image(PANEL, SPRITE_PANEL, raycast=True), {"type": "CanvasGroup"},
                      {"type": "TweenScale", "enabled": False, "from": [0.85, 0.85, 1], "to": [1, 1, 1],
                       "duration": 0.18}], children))
    return {"name": name, "active": False, "components": [fill(), dict({"type": cls}, **f)], "children": kids}


def title_bar(key, back_target, back_message="OnBack"):
    """A screen's title under the top bar with a back button on the left."""
    return node("Header", rect((0, 1), (1, 1), (0, -104), (0, 64), (0.5, 1)), [], [
        button("Back", rect((0, 0.5), (0, 0.5), (70, 0), (104, 64)), [handler(back_target, back_message)],
               icon_name="Back"),
        label("Title", key, rect((0, 0), (1, 1), (0, 0), (-300, 0)), 34, color=TEXT),
    ])


def write(name, data):
    path = os.path.join(OUT, name + ".prefab")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, indent=1, ensure_ascii=False)
        f.write("\n")


# ---------------------------------------------------------------- windows


def top_bar():
    return window("TopBar", "UITopBar", {
        "_softCurrencyText": "Bar/Coins/Amount",
        "_homeObj": "Bar/Home",
        "_exitGameObj": "Bar/Exit",
    }, [node("Bar", rect((0, 1), (1, 1), (0, 0), (0, 96), (0.5, 1)), [image("#0D1117E6", raycast=True)], [
        button("Profile", rect((0, 0.5), (0, 0.5), (60, 0), (88, 80)), [handler(".", "OnPlayerInfo")],
               icon_name="Profile"),
        button("Home", rect((0, 0.5), (0, 0.5), (160, 0), (88, 80)), [handler(".", "OnHome")], icon_name="Home"),
        button("Exit", rect((0, 0.5), (0, 0.5), (160, 0), (88, 80)), [handler(".", "OnExit")], icon_name="Exit",
               active=False),
        # The whole pill opens the coin store: its plus alone is small for a thumb.
        node("Coins", rect((0.5, 0.5), None, (40, 0), (300, 64)), [
            image(PANEL2, SPRITE_BUTTON, raycast=True), {"type": "Button", "onClick": [handler(".", "OnCoinPlus")]},
            {"type": "UISoundExt"}], [
            node("Icon", rect((0, 0.5), (0, 0.5), (36, 0), (52, 52)), [image("#FFFFFF", icon("Coin"))]),
            node("Amount", rect((0, 0), (1, 1), (4, 0), (-140, 0)),
                 [text(32, "MiddleCenter", GOLD), {"type": "UIAnimatedNumericalText"}]),
            button("Plus", rect((1, 0.5), (1, 0.5), (-34, 0), (60, 56)), [handler(".", "OnCoinPlus")],
                   color=GREEN, icon_name="Plus"),
        ]),
        button("Package", rect((1, 0.5), (1, 0.5), (-360, 0), (88, 80)), [handler(".", "OnPackage")],
               icon_name="Package", children=[
                   node("RedDot", rect((1, 1), (1, 1), (-12, -12), (22, 22)), [image(RED, SPRITE_CIRCLE)])]),
        button("Talents", rect((1, 0.5), (1, 0.5), (-260, 0), (88, 80)), [handler(".", "OnTalent")],
               icon_name="Talents"),
        button("Ranking", rect((1, 0.5), (1, 0.5), (-160, 0), (88, 80)), [handler(".", "OnRanking")],
               icon_name="Ranking"),
        button("Options", rect((1, 0.5), (1, 0.5), (-60, 0), (88, 80)), [handler(".", "OnOption")],
               icon_name="Options"),
    ])], tween=False)


def top_bar_fix(d):
    d["children"][0]["children"][4]["components"].append({"type": "UIPackageButton", "_redDot": "Bar/Package/RedDot"})
    return d


def home():
    big = (300, 210)
    return window("HomeWindow", "UIHomeWindow", {}, [
        label("Title", "menu.home.title", rect((0.5, 1), (0.5, 1), (0, -150), (800, 70)), 52, color=ACCENT),
        button("Campaign", rect((0.5, 0.5), None, (-170, 10), (320, 300)), [handler(".", "OnMap")], color=ACCENT,
               children=[
                   node("Icon", rect((0.5, 0.5), None, (0, 40), (110, 110)), [image(DARK, icon("Map"))]),
                   label("Label", "menu.home.campaign", rect((0, 0), (1, 0), (0, 60), (0, 60)), 36, color=DARK),
               ]),
        button("Weapons", rect((0.5, 0.5), None, (170, 90), big[0:1] + (140,)), [handler(".", "OnShop")],
               key="menu.home.weapons", icon_name="Shop", size=30),
        button("Team", rect((0.5, 0.5), None, (170, -70), big[0:1] + (140,)), [handler(".", "OnTeam")],
               key="menu.home.team", icon_name="Team", size=30),
        button("TalentsBig", rect((0.5, 0.5), None, (-170, -230), (320, 100)), [handler(".", "OnTalent")],
               key="menu.home.talents", icon_name="Talents", size=28),
        button("RankingBig", rect((0.5, 0.5), None, (170, -230), (300, 100)), [handler(".", "OnRanking")],
               key="menu.home.ranking", icon_name="Ranking", size=28),
        node("Daily", rect((0, 0.5), (0, 0.5), (120, 10), (180, 200)), [
            image(PANEL2, SPRITE_PANEL, raycast=True), {"type": "Button", "onClick": [handler("Daily", "OnClicked")]},
            {"type": "UISoundExt"},
            {"type": "UIDailyPin", "_lockedObject": "Daily/Locked", "_prizeArrivedObject": "Daily/Ready",
             "_timeObject": "Daily/Time", "_remianTimer": "Daily/Time/Text", "_button": "Daily"}], [
            node("Icon", rect((0.5, 1), (0.5, 1), (0, -60), (80, 80)), [image("#FFFFFF", icon("Calendar"))]),
            label("Label", "menu.daily.pin", rect((0.5, 0), (0.5, 0), (0, 70), (170, 32)), 22),
            node("Ready", rect((0.5, 0), (0.5, 0), (0, 30), (170, 34)), [image(GREEN, SPRITE_BUTTON)], [
                label("Text", "menu.daily.ready", fill(), 20)], active=False),
            node("Time", rect((0.5, 0), (0.5, 0), (0, 30), (170, 34)), [], [value("Text", fill(), 18, color=DIM)],
                 active=False),
            node("Locked", fill(), [image("#0B0E12B0", SPRITE_PANEL)], [
                node("Lock", rect((0.5, 0.5), None, (0, 30), (56, 56)), [image(TEXT, icon("Lock"))])], active=False),
        ]),
    ])


def map_window():
    card = node("CardTemplate", rect((0, 0.5), None, (0, 0), (300, 420)), [
        image(PANEL, SPRITE_PANEL, raycast=True), {"type": "CanvasGroup"},
        {"type": "Button", "onClick": [handler("Strip/CardTemplate", "OnClicked")]}, {"type": "UISoundExt"},
        {"type": "UIMapCell", "_thumbnail": "Strip/CardTemplate/Thumbnail",
         "_regionNumberText": "Strip/CardTemplate/Number", "_regionTitleText": "Strip/CardTemplate/Title",
         "_lockedObjects": ["Strip/CardTemplate/Locked", "Strip/CardTemplate/LockShade"], "_unlockedObjects": ["Strip/CardTemplate/Unlocked"],
         "_videoUnlockObj": "Strip/CardTemplate/Locked/Video", "_lockedText": "Strip/CardTemplate/Locked/Text",
         "_progressSlider": "Strip/CardTemplate/Unlocked/Bar/Fill",
         "_progressValue": "Strip/CardTemplate/Unlocked/Value", "_canvasGroup": "Strip/CardTemplate"}], [
        node("Thumbnail", rect((0.5, 1), (0.5, 1), (0, -100), (276, 180)), [image("#FFFFFF")]),
        value("Number", rect((0.5, 1), (0.5, 1), (0, -214), (276, 34)), 22, color=DIM),
        node("Title", rect((0.5, 1), (0.5, 1), (0, -252), (276, 44)),
             [dict(text(28), resizeTextForBestFit=True, resizeTextMinSize=16, resizeTextMaxSize=28)]),
        node("LockShade", rect((0.5, 1), (0.5, 1), (0, -100), (276, 180)), [image("#0B0E12A0")], [
            node("Lock", rect((0.5, 0.5), None, (0, 0), (72, 72)), [image(TEXT, icon("Lock"))])]),
        node("Unlocked", rect((0.5, 0), (0.5, 0), (0, 80), (276, 120)), [], [
            node("Bar", rect((0.5, 0.5), None, (0, 10), (240, 22)), [image(DARK, SPRITE_BUTTON)], [
                node("Fill", fill(3), [image(GREEN, filled=0.0)])]),
            value("Value", rect((0.5, 0.5), None, (0, -30), (240, 36)), 26, color=GREEN),
        ]),
        node("Locked", rect((0.5, 0), (0.5, 0), (0, 80), (276, 140)), [], [
            value("Text", rect((0.5, 0), (0.5, 0), (0, 40), (270, 80)), 22, color=DIM),
            button("Video", rect((0.5, 0), (0.5, 0), (0, 40), (240, 72)),
                   [handler("Strip/CardTemplate", "OnVideoUnlockClicked")], color=BLUE, key="menu.map.videounlock",
                   icon_name="Video", size=22, active=False),
        ]),
    ], active=False)
    level = node("LevelTemplate", rect((0.5, 1), (0.5, 1), (0, 0), (240, 76)), [
        image(PANEL2, SPRITE_BUTTON, raycast=True), {"type": "CanvasGroup"},
        {"type": "Button", "onClick": [handler("Strip/LevelList/Scroll/Content/LevelTemplate", "OnClicked")]},
        {"type": "UISoundExt"},
        {"type": "LayoutElement", "preferredHeight": 76, "preferredWidth": 240},
        {"type": "UIMapLevelCell", "_levelText": "Strip/LevelList/Scroll/Content/LevelTemplate/Text",
         "_currentGroup": "Strip/LevelList/Scroll/Content/LevelTemplate/Current",
         "_completedGroup": "Strip/LevelList/Scroll/Content/LevelTemplate/Done",
         "_lockedGroup": "Strip/LevelList/Scroll/Content/LevelTemplate/Locked",
         "_canvasGroup": "Strip/LevelList/Scroll/Content/LevelTemplate",
         "_button": "Strip/LevelList/Scroll/Content/LevelTemplate", "_mapDragable": "Strip/LevelList/Scroll",
         "_pulseScale": 1.1}], [  # within the list's spacing: a larger mark would cover the next level
        node("Current", fill(), [image(ACCENT, SPRITE_BUTTON)], [
            node("Play", rect((1, 0.5), (1, 0.5), (-34, 0), (40, 40)), [image(DARK, icon("Play"))])]),
        node("Done", rect((1, 0.5), (1, 0.5), (-34, 0), (40, 40)), [image(GREEN, icon("Check"))]),
        node("Locked", rect((1, 0.5), (1, 0.5), (-34, 0), (36, 36)), [image(DIM, icon("Lock"))]),
        value("Text", rect((0, 0), (1, 1), (-20, 0), (-60, 0)), 30),
    ], active=False)
    level_list = node("LevelList", rect((0, 0.5), None, (0, 0), (280, 420)), [
        image(PANEL, SPRITE_PANEL),
        {"type": "UIMapLevelList", "_parent": "Strip/LevelList/Scroll/Content", "_cellPrefab":
         "Strip/LevelList/Scroll/Content/LevelTemplate", "_scrollRect": "Strip/LevelList/Scroll",
         "_maskTransform": "Strip/LevelList/Scroll", "_scrollTransform": "Strip/LevelList/Scroll",
         "_content": "Strip/LevelList/Scroll/Content", "_mapDragable": "Strip/LevelList/Scroll"}], [
        node("Scroll", fill(12), [image("#00000001", raycast=True), {"type": "RectMask2D"},
                                  {"type": "ScrollRect", "content": "Strip/LevelList/Scroll/Content",
                                   "horizontal": False, "vertical": True, "movementType": "Clamped"},
                                  {"type": "UIMapDragable", "_levelsScroll": "Strip/LevelList/Scroll",
                                   "_mapScrollView": "Strip"}], [
            node("Content", rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), [
                {"type": "VerticalLayoutGroup", "spacing": 10, "childControlWidth": True,
                 "childControlHeight": True, "childForceExpandWidth": True, "childForceExpandHeight": False,
                 "padding": {"left": 0, "right": 0, "top": 4, "bottom": 4}},
                {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}], [level])]),
    ], active=False)
    return window("MapWindow", "UIMapWindow", {"_mapScrollView": "Strip"}, [
        node("Background", fill(), [image("#FFFFFF")], active=False),
        node("Shade", fill(), [image("#0B0E1299")]),
        title_bar("menu.map.title", "."),
        node("Strip", rect((0, 0.5), (1, 0.5), (0, -30), (0, 440)), [
            image("#00000001", raycast=True), {"type": "RectMask2D"},
            {"type": "UIMapScrollView", "_parentRect": "Strip", "_cellPrefab": "Strip/CardTemplate",
             "_levelList": "Strip/LevelList", "_mapBgRenderer": "Background", "_btnStartGame": "Start",
             "_spacing": 24, "_padding": 60}], [card, level_list]),
        button("Start", rect((0.5, 0), (0.5, 0), (0, 60), (320, 88)), [handler("Strip", "TryStartGame")],
               color=ACCENT, key="menu.map.play", icon_name="Play", size=34, active=False, label_color=DARK),
        weapon_try_button("WeaponTry"),
    ])


def stat_bar(name, y, key, param, less=False, fmt=""):
    base = "Panels/Info/Stats/" + name
    f = {"type": "UIWeaponInfoSlider", "_paramType": param, "_slider": base + "/Bar/Fill", "_value": base + "/Value",
         "_lessIsBetter": less}
    if fmt:
        f["_valueString"] = fmt
    return node(name, rect((0, 1), (1, 1), (0, y), (0, 38), (0.5, 1)), [f], [
        label("Label", key, rect((0, 0.5), (0, 0.5), (90, 0), (170, 40)), 22, "MiddleLeft", DIM),
        node("Bar", rect((0, 0.5), (1, 0.5), (50, 0), (-300, 16)), [image(DARK, SPRITE_BUTTON)], [
            node("Fill", fill(2), [image(ACCENT, filled=0.0)])]),
        value("Value", rect((1, 0.5), (1, 0.5), (-50, 0), (90, 40)), 22, "MiddleRight"),
    ])


def mod_line(name, y):
    base = "Panels/Info/Mods/" + name
    return node(name, rect((0, 1), (1, 1), (0, y), (0, 30), (0.5, 1)), [
        {"type": "UIWeaponInfoModItem", "_modTitleText": base + "/Title", "_modValueText": base + "/Value",
         "_modValueString": "+0;-0"}], [
        value("Title", rect((0, 0.5), (1, 0.5), (-60, 0), (-140, 34)), 22, "MiddleLeft"),
        value("Value", rect((1, 0.5), (1, 0.5), (-60, 0), (110, 34)), 22, "MiddleRight"),
    ], active=False)


def buy_panel(path, fields=None):
    f = {"type": "UIBuyPanel", "_softCurrencyObject": path + "/Soft", "_softCurrencyLabel": path + "/Soft/Price"}
    f.update(fields or {})
    return f


def shop_window():
    card = node("CardTemplate", rect((0, 0.5), None, (0, 0), (140, 140)), [
        image("#00000001", raycast=True), {"type": "CanvasGroup"},
        {"type": "Button", "onClick": [handler("Strip/CardTemplate", "OnClicked")]}, {"type": "UISoundExt"},
        {"type": "UIWeaponCell", "_weaponSprite": "Strip/CardTemplate/Picture", "_bgNormal": "Strip/CardTemplate/Normal",
         "_bgSpecial": "Strip/CardTemplate/Special", "_bgRare": "Strip/CardTemplate/Rare",
         "_lockedObj": "Strip/CardTemplate/Locked", "_selectedMask": "Strip/CardTemplate/Selected",
         "_currentMask": "Strip/CardTemplate/Current", "_canvasGroup": "Strip/CardTemplate"}], [
        node("Normal", fill(), [image(PANEL2, SPRITE_PANEL)]),
        node("Special", fill(), [image("#2E4A6B", SPRITE_PANEL)]),
        node("Rare", fill(), [image("#5B3A6E", SPRITE_PANEL)]),
        node("Picture", fill(10), [image("#FFFFFF")]),
        node("Locked", rect((1, 1), (1, 1), (-24, -24), (32, 32)), [image(DIM, icon("Lock"))]),
        node("Current", rect((0, 1), (0, 1), (24, -24), (32, 32)), [image(GREEN, icon("Check"))]),
        node("Selected", fill(-4), [image(ACCENT + "00", SPRITE_PANEL)], [
            node("Rim", rect((0, 0), (1, 0), (0, 3), (0, 6)), [image(ACCENT)])], active=False),
    ], active=False)
    info = node("Info", rect((1, 0), (1, 0), (-270, 445), (500, 350)), [
        image(PANEL, SPRITE_PANEL),
        {"type": "UIWeaponInfo", "_titleText": "Panels/Info/Title", "_catagory": "Panels/Info/Category",
         "_weaponParams": ["Panels/Info/Stats/" + n for n in ("Damage", "FireRate", "Range", "Clip", "Reload")],
         "_modItems": ["Panels/Info/Mods/Mod0", "Panels/Info/Mods/Mod1"]}], [
        node("Title", rect((0, 1), (1, 1), (0, -12), (-40, 46), (0.5, 1)), [dict(text(34, "MiddleLeft"),
                                                                               resizeTextForBestFit=True,
                                                                               resizeTextMinSize=20)]),
        node("Category", rect((0, 1), (1, 1), (0, -58), (-40, 28), (0.5, 1)),
             [{"type": "UIWeaponInfoCatagory", "_catagoryText": "Panels/Info/Category/Text"}], [
                 value("Text", fill(), 22, "MiddleLeft", ACCENT)]),
        node("Stats", rect((0, 1), (1, 1), (0, -92), (-20, 190), (0.5, 1)), [], [
            stat_bar("Damage", 0, "menu.weapon.damage", "Damage"),
            stat_bar("FireRate", -38, "menu.weapon.firerate", "FireRate", fmt="{0:0.#}/s"),
            stat_bar("Range", -76, "menu.weapon.range", "Range", fmt="{0:0} m"),
            stat_bar("Clip", -114, "menu.weapon.clip", "ClipSize"),
            stat_bar("Reload", -152, "menu.weapon.reload", "ReloadTime", less=True, fmt="{0:0.0} s"),
        ]),
        node("Mods", rect((0, 0), (1, 0), (0, 66), (-20, 60), (0.5, 1)), [], [mod_line("Mod0", 0),
                                                                          mod_line("Mod1", -30)]),
    ])
    return window("ShopWindow", "UIShopWindow", {"_panels": ["Panels"], "_panelShowLable": "Toggle/Hide",
                                                  "_panelHideLable": "Toggle/Show"}, [
        title_bar("menu.weapons.title", "."),
        node("Preview", rect((0, 0), (0, 0), (300, 420), (480, 320)), [
            image("#00000001", raycast=True),
            {"type": "UIWeaponTurnTable", "_table": "Preview/Table", "_thumbnail": "Preview/Picture"}], [
            node("Glow", rect((0.5, 0.5), None, (0, -10), (440, 280)), [image("#1E2631", SPRITE_CIRCLE)]),
            node("Picture", rect((0.5, 0.5), None, (0, 0), (260, 260)), [image("#FFFFFF", preserve=True)]),
            node("Table", rect((0.5, 0.5), None, (0, 0), (10, 10)), []),
            button("TurnLeft", rect((0, 0), (0, 0), (44, 40), (72, 64)), [handler("Preview", "OnLeftTurn")],
                   icon_name="Back"),
            button("TurnRight", rect((1, 0), (1, 0), (-44, 40), (72, 64)), [handler("Preview", "OnRightTurn")],
                   icon_name="Next"),
        ]),
        node("Panels", fill(), [], [info]),
        button("Toggle", rect((0, 1), (0, 1), (230, -136), (160, 56)), [handler(".", "TogglePanel")], children=[
            label("Hide", "menu.weapons.hideinfo", fill(4), 22), label("Show", "menu.weapons.showinfo", fill(4), 22)]),
        node("Actions", rect((1, 0), (1, 0), (-270, 220), (500, 80)), [], [
            node("Buy", fill(), [buy_panel("Actions/Buy")], [
                button("Soft", fill(), [handler("Actions/Buy", "BuySoftCurrency")], color=GREEN, children=[
                    node("Coin", rect((0, 0.5), (0, 0.5), (50, 0), (48, 48)), [image("#FFFFFF", icon("Coin"))]),
                    label("Label", "menu.buy.buy", rect((0, 0), (0.5, 1), (60, 0), (-60, 0)), 30, "MiddleLeft"),
                    value("Price", rect((0.5, 0), (1, 1), (-20, 0), (-40, 0)), 32, "MiddleRight", "#FFFFFF")]),
            ]),
            button("Equip", fill(), [handler("Strip", "Equip")], color=ACCENT, key="menu.weapons.equip", size=32,
                   label_color=DARK),
            node("Equipped", fill(), [image(PANEL2, SPRITE_BUTTON)], [
                node("Icon", rect((0, 0.5), (0, 0.5), (50, 0), (44, 44)), [image(GREEN, icon("Check"))]),
                label("Label", "menu.weapons.equipped", fill(8), 30, color=GREEN)]),
        ]),
        node("Strip", rect((0, 0), (1, 0), (0, 90), (-200, 160)), [
            image("#00000001", raycast=True), {"type": "RectMask2D"},
            {"type": "UIWeaponScrollView", "_parentRect": "Strip", "_prefabRect": "Strip/CardTemplate",
             "_prefab": "Strip/CardTemplate", "_spacing": 14, "_nextWeaponBtn": "Next", "_prevWeaponBtn": "Prev",
             "_weaponInfo": "Panels/Info", "_weaponTurnTable": "Preview", "_buyPanel": "Actions/Buy",
             "_equipped": "Actions/Equipped", "_equip": "Actions/Equip"}], [card]),
        button("Prev", rect((0, 0), (0, 0), (50, 90), (80, 120)), [handler("Strip", "OnScrollButton", 154.0)],
               icon_name="Back"),
        button("Next", rect((1, 0), (1, 0), (-50, 90), (80, 120)), [handler("Strip", "OnScrollButton", -154.0)],
               icon_name="Next"),
    ])


def thanks_popup():
    base = "Panel/"
    return popup("ThanksPopup", "UIBuyItemThanks", {
        "_weaponGroup": base + "Weapon", "_txtWeanpon": base + "Weapon/Name", "_imgWeapon": base + "Weapon/Picture",
        "_teamGroup": base + "Team", "_txtTeam": base + "Team/Name", "_imgTeam": base + "Team/Picture",
        "_othersGroup": base + "Others", "_othersParent": base + "Others/Rows",
        "_othersItemPrefab": base + "Others/Rows/RowTemplate", "_equipButton": base + "Equip"}, (560, 440), [
        label("Title", "menu.thanks.title", rect((0.5, 1), (0.5, 1), (0, -44), (500, 56)), 38, color=ACCENT),
        node("Weapon", fill(), [], [
            node("Picture", rect((0.5, 0.5), None, (0, 45), (190, 190)), [image("#FFFFFF", preserve=True)]),
            value("Name", rect((0.5, 0), (0.5, 0), (0, 130), (500, 44)), 30)], active=False),
        node("Team", fill(), [], [
            node("Picture", rect((0.5, 0.5), None, (0, 45), (190, 190)), [image("#FFFFFF")]),
            value("Name", rect((0.5, 0), (0.5, 0), (0, 130), (500, 44)), 30)], active=False),
        node("Others", fill(), [], [
            node("Rows", rect((0.5, 0.5), None, (0, 20), (500, 180)),
                 [{"type": "HorizontalLayoutGroup", "spacing": 16, "childAlignment": "MiddleCenter",
                   "childControlWidth": False, "childControlHeight": False}], [
                node("RowTemplate", rect((0.5, 0.5), None, (0, 0), (130, 160)), [
                    {"type": "UIPackItem", "_icon": "Panel/Others/Rows/RowTemplate/Icon",
                     "_value": "Panel/Others/Rows/RowTemplate/Value", "_valueStr": "x{0:N0}"}], [
                    node("Icon", rect((0.5, 1), (0.5, 1), (0, -60), (120, 120)), [image("#FFFFFF")]),
                    value("Value", rect((0.5, 0), (0.5, 0), (0, 18), (130, 36)), 28, color=GOLD)], active=False)])],
             active=False),
        button("Ok", rect((0.5, 0), (0.5, 0), (-120, 60), (200, 80)), [handler(".", "Dismiss")], key="menu.ok",
               color=PANEL2),
        button("Equip", rect((0.5, 0), (0.5, 0), (120, 60), (200, 80)), [handler(".", "OnEquip")],
               key="menu.weapons.equip", color=ACCENT, label_color=DARK),
    ])


def not_enough_popup():
    return popup("NotEnoughPopup", "UINotEnoughCurrency", {"_txtMessage": "Panel/Message"}, (560, 360), [
        label("Title", "menu.notenough.title", rect((0.5, 1), (0.5, 1), (0, -48), (500, 56)), 38, color=ACCENT),
        node("Coin", rect((0.5, 0.5), None, (0, 50), (90, 90)), [image("#FFFFFF", icon("Coin"))]),
        value("Message", rect((0.5, 0.5), None, (0, -30), (500, 60)), 28),
        button("Close", rect((0.5, 0), (0.5, 0), (-120, 60), (200, 80)), [handler(".", "Dismiss")],
               key="menu.close"),
        button("Earn", rect((0.5, 0), (0.5, 0), (120, 60), (200, 80)), [handler(".", "OnEarn")],
               key="menu.notenough.earn", color=GREEN),
    ])


def talents_window():
    cell = "Grid/CellTemplate"
    tmpl = node("CellTemplate", rect((0, 1), (0, 1), (0, 0), (200, 150)), [
        image(PANEL2, SPRITE_PANEL, raycast=True), {"type": "Button", "onClick": [handler(cell, "OnClick")]},
        {"type": "UISoundExt"},
        {"type": "UITalentItem", "_lockedObj": cell + "/Locked", "_unlockedObj": cell + "/Unlocked",
         "_txtTitle": cell + "/Unlocked/Title", "_icon": cell + "/Unlocked/Icon", "_txtLv": cell + "/Unlocked/Level"}], [
        node("Unlocked", fill(), [], [
            node("Icon", rect((0.5, 1), (0.5, 1), (0, -50), (76, 76)), [image("#FFFFFF")]),
            value("Title", rect((0.5, 0), (0.5, 0), (0, 44), (190, 30)), 20),
            value("Level", rect((0.5, 0), (0.5, 0), (0, 16), (190, 26)), 20, color=ACCENT)]),
        node("Locked", fill(), [], [
            node("Lock", rect((0.5, 0.5), None, (0, 10), (56, 56)), [image(DIM, icon("Lock"))]),
            label("Text", "menu.talents.notowned", rect((0.5, 0), (0.5, 0), (0, 24), (190, 30)), 18, color=DIM)]),
    ], active=False)
    info = "Info/Bubble/"
    return window("TalentsWindow", "UITalentsWindow", {
        "_txtCombatLevel": "Summary/Combat/Value", "_txtUpgradedTimes": "Summary/Upgrades",
        "_upgradeButton": "Upgrade", "_maxedGroup": "Maxed", "_buypanel": "Upgrade", "_selectedImage": "Highlight",
        "_parents": "Grid", "_talentItemPrefab": "Grid/CellTemplate", "_talentInfoPopup": "Info",
        "_audioNum": "@Audio/UI/Click", "_audioUpgraded": "@Audio/UI/PopupOpen"}, [
        title_bar("menu.talents.title", "."),
        node("Grid", rect((0.5, 0.5), None, (-150, -40), (660, 330)), [
            {"type": "GridLayoutGroup", "cellSize": [200, 150], "spacing": [16, 16], "constraint": "FixedColumnCount",
             "constraintCount": 3}], [tmpl]),
        node("Highlight", rect((0.5, 0.5), None, (0, 0), (212, 162)), [image(ACCENT, SPRITE_PANEL)], active=False),
        node("Summary", rect((1, 0.5), (1, 0.5), (-220, 90), (340, 150)), [image(PANEL, SPRITE_PANEL)], [
            node("Combat", rect((0.5, 1), (0.5, 1), (0, -40), (320, 50)), [], [
                label("Label", "menu.talents.combatlevel", rect((0, 0.5), (0, 0.5), (100, 0), (200, 40)), 24,
                      "MiddleLeft", DIM),
                value("Value", rect((1, 0.5), (1, 0.5), (-60, 0), (120, 44)), 34, "MiddleRight", ACCENT)]),
            value("Upgrades", rect((0.5, 0), (0.5, 0), (0, 36), (320, 40)), 22, color=DIM)]),
        node("Upgrade", rect((1, 0.5), (1, 0.5), (-220, -60), (340, 100)), [
            buy_panel("Upgrade", {"_menuThanks": False})], [
            button("Soft", fill(), [handler(".", "OnBuyUpgrade")], color=GREEN, children=[
                label("Label", "menu.talents.upgrade", rect((0.5, 1), (0.5, 1), (0, -30), (300, 40)), 30),
                node("Coin", rect((0.5, 0), (0.5, 0), (-50, 28), (36, 36)), [image("#FFFFFF", icon("Coin"))]),
                value("Price", rect((0.5, 0), (0.5, 0), (44, 28), (140, 36)), 28, "MiddleLeft", "#FFFFFF")])]),
        node("Maxed", rect((1, 0.5), (1, 0.5), (-220, -60), (340, 100)), [image(PANEL2, SPRITE_BUTTON)], [
            label("Label", "menu.talents.allmaxed", fill(8), 28, color=GREEN)], active=False),
        {"name": "Info", "active": False, "components": [
            fill(), {"type": "UITalentInfoPopup", "_tween": "Info/Bubble", "_container": "Info/Bubble",
                     "_bgRect": "Info/Bubble", "_canvasRect": "Info", "_offset": [0, 150], "_topInset": 104,
                     "_lockedObj": info + "Locked", "_unlockedObj": info + "Unlocked", "_txtTitle": info + "Title",
                     "_txtDescription": info + "Description", "_txtCurrentLevel": info + "Unlocked/Now/Level",
                     "_txtNextLevel": info + "Unlocked/Next/Level",
                     "_currentLevelPropertyTitle": info + "Unlocked/Property",
                     "_currentLevelPropertyValue": info + "Unlocked/Now/Value",
                     "_currentLevelCombatValue": info + "Unlocked/Now/Combat",
                     "_nextLevelPropertyValue": info + "Unlocked/Next/Value",
                     "_nextLevelCombatValue": info + "Unlocked/Next/Combat"}], "children": [
            button("Close", fill(), [handler("Info", "Dismiss")], color="#00000066", sprite=None),
            node("Bubble", rect((0.5, 0.5), None, (0, 0), (420, 250)), [
                image("#101821FF", SPRITE_PANEL, raycast=True), {"type": "CanvasGroup"},
                {"type": "TweenAlpha", "enabled": False, "from": 0, "to": 1, "duration": 0.15}], [
                value("Title", rect((0.5, 1), (0.5, 1), (0, -28), (390, 40)), 28, color=ACCENT),
                value("Description", rect((0.5, 1), (0.5, 1), (0, -66), (390, 36)), 20, color=DIM),
                node("Unlocked", fill(), [], [
                    value("Property", rect((0.5, 1), (0.5, 1), (0, -104), (390, 30)), 22),
                    node("Now", rect((0.25, 0), (0.25, 0), (0, 70), (190, 110)), [], [
                        value("Level", rect((0.5, 1), (0.5, 1), (0, -16), (190, 30)), 20, color=DIM),
                        value("Value", rect((0.5, 0.5), None, (0, 0), (190, 32)), 26),
                        value("Combat", rect((0.5, 0), (0.5, 0), (0, 16), (190, 30)), 20, color=DIM)]),
                    node("Next", rect((0.75, 0), (0.75, 0), (0, 70), (190, 110)), [], [
                        value("Level", rect((0.5, 1), (0.5, 1), (0, -16), (190, 30)), 20, color=DIM),
                        value("Value", rect((0.5, 0.5), None, (0, 0), (190, 32)), 26, color=GREEN),
                        value("Combat", rect((0.5, 0), (0.5, 0), (0, 16), (190, 30)), 20, color=DIM)])]),
                node("Locked", fill(), [], [
                    label("Text", "menu.talents.notowned", rect((0.5, 0.5), None, (0, -40), (390, 40)), 24, color=DIM)]),
            ])]},
    ])


def talent_upgraded_popup():
    return popup("TalentUpgradedPopup", "UITalentUpgradedPopup", {
        "_txtTitle": "Panel/Title", "_txtDesc": "Panel/Description", "_txtPropName": "Panel/Property",
        "_icon": "Panel/Icon", "_txtLevelFrom": "Panel/Level/From", "_txtLevelTo": "Panel/Level/To",
        "_txtValFrom": "Panel/Value/From", "_txtValTo": "Panel/Value/To",
        "_txtCombatLevelFrom": "Panel/Combat/From", "_txtCombatLevelTo": "Panel/Combat/To"}, (560, 520), [
        label("Header", "menu.talents.upgraded", rect((0.5, 1), (0.5, 1), (0, -40), (500, 50)), 36, color=ACCENT),
        node("Icon", rect((0.5, 1), (0.5, 1), (0, -130), (110, 110)), [image("#FFFFFF")]),
        value("Title", rect((0.5, 1), (0.5, 1), (0, -210), (500, 40)), 30),
        value("Description", rect((0.5, 1), (0.5, 1), (0, -244), (500, 30)), 20, color=DIM),
        value("Property", rect((0.5, 1), (0.5, 1), (0, -280), (500, 30)), 22),
    ] + [node(row, rect((0.5, 1), (0.5, 1), (0, y), (420, 34)), [], [
        label("Label", key, rect((0, 0.5), (0, 0.5), (70, 0), (140, 34)), 20, "MiddleLeft", DIM),
        value("From", rect((0.5, 0.5), None, (0, 0), (120, 34)), 24),
        node("Arrow", rect((0.5, 0.5), None, (70, 0), (24, 24)), [image(DIM, icon("Next"))]),
        value("To", rect((1, 0.5), (1, 0.5), (-60, 0), (120, 34)), 24, color=GREEN)])
        for row, y, key in (("Level", -318, "menu.talents.levelrow"), ("Value", -352, "menu.talents.valuerow"),
                            ("Combat", -386, "menu.talents.combatrow"))] + [
        button("Ok", rect((0.5, 0), (0.5, 0), (0, 44), (220, 72)), [handler(".", "Dismiss")], key="menu.ok",
               color=ACCENT, label_color=DARK)])


def video_bonus_popup():
    return _with_target(popup("VideoBonusPopup", "UIVideoBonusPopup", {
        "_imgIcon": "Panel/Icon", "_txtCount": "Panel/Count", "_animatedTo": "Target"}, (520, 420), [
        label("Title", "menu.videobonus.title", rect((0.5, 1), (0.5, 1), (0, -44), (480, 50)), 36, color=ACCENT),
        node("Gift", rect((0.5, 0.5), None, (0, 40), (180, 180)), [image(GREEN + "40", SPRITE_CIRCLE)]),
        node("Icon", rect((0.5, 0.5), None, (0, 40), (130, 130)), [image("#FFFFFF")]),
        value("Count", rect((0.5, 0.5), None, (0, -70), (200, 44)), 34, color=GOLD),
        button("Close", rect((0.5, 0), (0.5, 0), (-120, 56), (200, 80)), [handler(".", "OnClose")], key="menu.close"),
        button("Watch", rect((0.5, 0), (0.5, 0), (120, 56), (220, 80)), [handler(".", "OnWatchVideo")],
               key="menu.videobonus.watch", icon_name="Video", color=GREEN),
    ]))


def _with_target(p):
    # Where the gift's icons fly: the balance in the top bar's corner.
    p["children"].append(node("Target", rect((0.5, 1), (0.5, 1), (0, -48), (10, 10)), []))
    return p


def weapon_try_button(path):
    return node("WeaponTry", rect((0.5, 0), (0.5, 0), (330, 60), (280, 88)), [
        {"type": "UIWeaponTryButton", "_obj": path + "/Button", "_videoGroup": path + "/Button/Video",
         "_rewardedGroup": path + "/Button/Rewarded", "_weaponIcon": path + "/Button/Rewarded/Icon",
         "_weaponTitle": path + "/Button/Rewarded/Name"}], [
        button("Button", fill(), [handler(path, "OnButtonClicked")], color=BLUE, children=[
            node("Video", fill(), [], [
                node("Icon", rect((0, 0.5), (0, 0.5), (40, 0), (44, 44)), [image("#FFFFFF", icon("Video"))]),
                label("Label", "menu.weapontry.offer", rect((0, 0), (1, 1), (30, 0), (-80, 0)), 22)]),
            node("Rewarded", fill(), [], [
                node("Icon", rect((0, 0.5), (0, 0.5), (50, 0), (76, 76)), [image("#FFFFFF")]),
                value("Name", rect((0, 0), (1, 1), (40, 12), (-100, -24)), 22),
                label("Label", "menu.weapontry.lent", rect((0, 0), (1, 0), (40, 16), (-100, 24)), 16, color=GOLD)],
                 active=False)])])


def team_bar(name, y, key, param):
    base = "Info/Stats/" + name
    return node(name, rect((0, 1), (1, 1), (0, y), (0, 40), (0.5, 1)), [
        {"type": "UITeamInfoSlider", "_paramType": param, "_slider": base + "/Bar/Fill", "_value": base + "/Value"}], [
        label("Label", key, rect((0, 0.5), (0, 0.5), (80, 0), (150, 36)), 22, "MiddleLeft", DIM),
        node("Bar", rect((0, 0.5), (1, 0.5), (40, 0), (-260, 16)), [image(DARK, SPRITE_BUTTON)], [
            node("Fill", fill(2), [image(GREEN, filled=0.0)])]),
        value("Value", rect((1, 0.5), (1, 0.5), (-40, 0), (70, 36)), 22, "MiddleRight")])


def team_window():
    c = "List/Content/CellTemplate"
    cell = node("CellTemplate", rect((0.5, 1), (0.5, 1), (0, 0), (300, 110)), [
        image(PANEL2, SPRITE_PANEL, raycast=True), {"type": "CanvasGroup"},
        {"type": "LayoutElement", "preferredHeight": 110, "preferredWidth": 300},
        {"type": "Button", "onClick": [handler(c, "OnClicked")]}, {"type": "UISoundExt"},
        {"type": "UITeamScrollCell", "_avater": c + "/Avatar", "_name": c + "/Name", "_equippedGroup": c + "/Equipped",
         "_priceGroup": c + "/Price", "_softPriceGroup": c + "/Price/Soft", "_softPriceText": c + "/Price/Soft/Value",
         "_selectedFlag": c + "/Selected", "_canvasGroup": c}], [
        node("Selected", fill(-3), [image(ACCENT, SPRITE_PANEL)], active=False),
        node("Back", fill(3), [image(PANEL2, SPRITE_PANEL)]),
        node("Avatar", rect((0, 0.5), (0, 0.5), (56, 0), (88, 88)), [image("#FFFFFF")]),
        node("Name", rect((0, 1), (1, 1), (56, -32), (-130, 40)),
             [dict(text(24, "MiddleLeft"), resizeTextForBestFit=True, resizeTextMinSize=14, resizeTextMaxSize=24)]),
        node("Equipped", rect((0, 0), (1, 0), (56, 30), (-130, 32)), [], [
            label("Label", "menu.weapons.equipped", fill(), 20, "MiddleLeft", GREEN)]),
        node("Price", rect((0, 0), (1, 0), (56, 30), (-130, 32)), [], [
            node("Soft", fill(), [], [
                node("Coin", rect((0, 0.5), (0, 0.5), (14, 0), (26, 26)), [image("#FFFFFF", icon("Coin"))]),
                value("Value", rect((0, 0), (1, 0), (20, 0), (-40, 32), (0.5, 0)), 22, "MiddleLeft", GOLD)])]),
    ], active=False)
    return window("TeamWindow", "UITeamWindow", {
        "_content": "List/Content", "_teamCellPrefab": c, "_teamInfo": "Info", "_turnTable": "Preview/Table",
        "_portrait": "Preview/Portrait", "_buyButton": "Actions/Buy", "_equipButton": "Actions/Equip",
        "_buyPanel": "Actions/Buy"}, [
        title_bar("menu.team.title", "."),
        # List, model and stats hold to the middle (as laid out at 1280 wide): a wider screen does not part them.
        node("List", rect((0.5, 0.5), None, (-440, -50), (320, 420)), [image(PANEL, SPRITE_PANEL)], [
            node("Content", rect((0, 1), (1, 1), (0, -10), (-20, 0), (0.5, 1)), [
                {"type": "VerticalLayoutGroup", "spacing": 12, "childControlWidth": True, "childControlHeight": True,
                 "childForceExpandWidth": True, "childForceExpandHeight": False},
                {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}], [cell])]),
        node("Preview", rect((0.5, 0.5), None, (20, 30), (300, 320)), [], [
            node("Glow", rect((0.5, 0.5), None, (0, 0), (300, 300)), [image("#1E2631", SPRITE_CIRCLE)]),
            node("Portrait", rect((0.5, 0.5), None, (0, 0), (230, 230)), [image("#FFFFFF")]),
            node("Table", rect((0.5, 0.5), None, (0, 0), (10, 10)), [])]),
        node("Info", rect((0.5, 0.5), None, (410, 30), (400, 280)), [
            image(PANEL, SPRITE_PANEL),
            {"type": "UITeamInfo", "_titleText": "Info/Title",
             "_teamSliders": ["Info/Stats/" + n for n in ("Health", "Damage", "FireRate", "Accuracy")]}], [
            node("Title", rect((0, 1), (1, 1), (0, -16), (-40, 44), (0.5, 1)),
                 [dict(text(30, "MiddleLeft"), resizeTextForBestFit=True, resizeTextMinSize=18)]),
            node("Stats", rect((0, 1), (1, 1), (0, -80), (-20, 180), (0.5, 1)), [], [
                team_bar("Health", 0, "menu.team.health", "Health"),
                team_bar("Damage", -44, "menu.team.damage", "Damage"),
                team_bar("FireRate", -88, "menu.team.firerate", "FireRate"),
                team_bar("Accuracy", -132, "menu.team.accuracy", "Accuracy")])]),
        node("Actions", rect((0.5, 0), (0.5, 0), (410, 120), (400, 88)), [], [
            button("Equip", fill(), [handler(".", "OnEquip")], color=ACCENT, key="menu.weapons.equip", size=32,
                   label_color=DARK, active=False),
            node("Buy", fill(), [buy_panel("Actions/Buy")], [
                button("Soft", fill(), [handler("Actions/Buy", "BuySoftCurrency")], color=GREEN, children=[
                    node("Coin", rect((0, 0.5), (0, 0.5), (50, 0), (48, 48)), [image("#FFFFFF", icon("Coin"))]),
                    label("Label", "menu.team.hire", rect((0, 0), (0.5, 1), (60, 0), (-60, 0)), 30, "MiddleLeft"),
                    value("Price", rect((0.5, 0), (1, 1), (-20, 0), (-40, 0)), 32, "MiddleRight", "#FFFFFF")])],
                 active=False)]),
    ])


def option_row(name, y, toggle):
    return button(name, rect((0.5, 1), (0.5, 1), (0, y), (460, 72)), [handler(".", "OnToggle", toggle)],
                  children=[value("Text", fill(12), 28)])


def option_window():
    return window("OptionWindow", "UIOptionWindow", {
        "_sensitivitySlider": "Panel/Sensitivity/Slider", "_sensitivityValue": "Panel/Sensitivity/Value",
        "_musciText": "Panel/Music/Text", "_soundText": "Panel/Sound/Text", "_targetAssistText": "Panel/Assist/Text",
        "_version": "Panel/Version"}, [
        title_bar("menu.options.title", "."),
        node("Panel", rect((0.5, 0.5), None, (0, -50), (560, 470)), [image(PANEL, SPRITE_PANEL)], [
            option_row("Music", -60, "Music"), option_row("Sound", -144, "Sound"),
            option_row("Assist", -228, "Assist"),
            node("Sensitivity", rect((0.5, 1), (0.5, 1), (0, -310), (460, 60)), [], [
                label("Label", "menu.options.sensitivity", rect((0, 0.5), (0, 0.5), (80, 0), (160, 40)), 24,
                      "MiddleLeft", DIM),
                node("Slider", rect((0, 0.5), (1, 0.5), (40, 0), (-260, 40)), [
                    image("#00000001", raycast=True),
                    {"type": "Slider", "fillRect": "Panel/Sensitivity/Slider/Track/Fill",
                     "handleRect": "Panel/Sensitivity/Slider/Handle", "minValue": 0.1, "maxValue": 2, "value": 0.9,
                     "onValueChanged": [handler(".", "OnSliderValueChanged")]}], [
                    node("Track", rect((0, 0.5), (1, 0.5), (0, 0), (0, 12)), [image(DARK, SPRITE_BUTTON)], [
                        node("Fill", fill(), [image(ACCENT, SPRITE_BUTTON)])]),
                    node("Handle", rect((0, 0.5), (0, 0.5), (0, 0), (36, 36)), [image(TEXT, SPRITE_CIRCLE)])]),
                value("Value", rect((1, 0.5), (1, 0.5), (-40, 0), (80, 40)), 24, "MiddleRight")]),
            button("Privacy", rect((0.5, 0), (0.5, 0), (-115, 56), (220, 64)), [handler(".", "OnPrivacyPolicy")],
                   key="menu.options.privacy", size=22),
            button("Report", rect((0.5, 0), (0.5, 0), (115, 56), (220, 64)), [handler(".", "OnReportIssue")],
                   key="menu.options.report", size=22),
            node("Version", rect((0.5, 0), (0.5, 0), (0, 12), (300, 24)),
                 [text(16, "MiddleCenter", DIM)]),
        ]),
    ])


def exit_popup():
    return popup("ExitGamePopup", "UIExitGamePopup", {"_groupWithoutAds": "Panel/Plain", "_groupWithAds": "Panel/Ads"},
                 (520, 320), [
        label("Title", "menu.exit.title", rect((0.5, 1), (0.5, 1), (0, -50), (480, 50)), 36, color=ACCENT),
        node("Plain", fill(), [], [label("Text", "menu.exit.question", rect((0.5, 0.5), None, (0, 20), (460, 80)), 28)]),
        node("Ads", rect((0.5, 0.5), None, (0, 15), (440, 130)), [], active=False),
        button("Stay", rect((0.5, 0), (0.5, 0), (-120, 56), (200, 80)), [handler(".", "Dismiss")], key="menu.exit.stay",
               color=GREEN),
        button("Quit", rect((0.5, 0), (0.5, 0), (120, 56), (200, 80)), [handler(".", "OnExitGame")],
               key="menu.exit.quit", color=RED),
    ])


def pack_cell(name, pack, picture, key):
    base = "Scroll/Content/" + name
    return node(name, rect((0, 0.5), (0, 0.5), (0, 0), (260, 380)), [
        image(PANEL, SPRITE_PANEL), {"type": "LayoutElement", "preferredWidth": 260, "preferredHeight": 380},
        {"type": "UIStoreItemPack", "_data": pack, "_offLabelObject": base + "/Off", "_offLabel": base + "/Off/Ref",
         "_offSalePercent": base + "/Off/Percent"},
        buy_panel(base)], [
        label("Title", key, rect((0.5, 1), (0.5, 1), (0, -36), (240, 44)), 26),
        node("Picture", rect((0.5, 1), (0.5, 1), (0, -150), (150, 150)), [image("#FFFFFF", picture)]),
        node("Off", rect((0.5, 0), (0.5, 0), (0, 130), (240, 30)), [], [
            value("Ref", rect((0, 0.5), (0.5, 0.5), (0, 0), (0, 30)), 20, color=DIM),
            value("Percent", rect((0.5, 0.5), (1, 0.5), (0, 0), (0, 30)), 20, color=GREEN)], active=False),
        button("Soft", rect((0.5, 0), (0.5, 0), (0, 56), (220, 76)), [handler(base, "BuySoftCurrency")], color=GREEN,
               children=[
                   node("Coin", rect((0, 0.5), (0, 0.5), (36, 0), (40, 40)), [image("#FFFFFF", icon("Coin"))]),
                   value("Price", rect((0, 0), (1, 1), (20, 0), (-60, 0)), 30, color="#FFFFFF")])])


def pack_store_window():
    free = "Scroll/Content/FreeCoins"
    return window("PackStoreWindow", "UIPackStoreWindow", {"_scroll": "Scroll"}, [
        title_bar("menu.store.title", "."),
        node("Scroll", rect((0, 0.5), (1, 0.5), (0, -40), (-80, 420)), [
            image("#00000001", raycast=True), {"type": "RectMask2D"},
            {"type": "ScrollRect", "content": "Scroll/Content", "horizontal": True, "vertical": False,
             "movementType": "Clamped"}], [
            node("Content", rect((0, 0), (0, 1), (0, 0), (0, 0), (0, 0.5)), [
                {"type": "HorizontalLayoutGroup", "spacing": 24, "childAlignment": "MiddleLeft",
                 "childControlWidth": True, "childControlHeight": False, "childForceExpandWidth": False,
                 "childForceExpandHeight": False, "padding": {"left": 30, "right": 30, "top": 0, "bottom": 0}},
                {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}], [
                pack_cell("Medkits", "@Resources/Store/MedkitPack", "@Resources/Pictures/PowerupMedkit",
                          "pack.medkit.title"),
                pack_cell("Grenades", "@Resources/Store/GrenadePack", "@Resources/Pictures/PowerupGrenade",
                          "pack.grenade.title"),
                pack_cell("Bombs", "@Resources/Store/BombPack", "@Resources/Pictures/PowerupBomb", "pack.bomb.title"),
                node("FreeCoins", rect((0, 0.5), (0, 0.5), (0, 0), (260, 380)), [
                    image(PANEL, SPRITE_PANEL), {"type": "LayoutElement", "preferredWidth": 260, "preferredHeight": 380},
                    {"type": "UIFreeCoin", "_avilableObject": free + "/Watch", "_unaviliableObject": free + "/Wait",
                     "_button": free + "/Watch", "_itemData": "@Resources/Store/FreeCoins"}], [
                    label("Title", "pack.freecoins.title", rect((0.5, 1), (0.5, 1), (0, -36), (240, 44)), 26),
                    node("Picture", rect((0.5, 1), (0.5, 1), (0, -150), (150, 150)),
                         [image("#FFFFFF", "@Resources/Pictures/Coins")]),
                    button("Watch", rect((0.5, 0), (0.5, 0), (0, 56), (220, 76)), [handler(free, "OnButtonClick")],
                           color=BLUE, key="menu.store.watch", icon_name="Video", size=24),
                    label("Wait", "menu.store.novideo", rect((0.5, 0), (0.5, 0), (0, 56), (220, 76)), 20, color=DIM)]),
            ])])])


def daily_card(i, weapon_day=False):
    base = "Cards/Day%d" % i
    x = -420 + (i - 1) * 140 if not weapon_day else 0
    comps = [image(PANEL2, SPRITE_PANEL),
             {"type": "UIDailyBonusCard", "_txtTitle": base + "/Title", "_receivedObject": base + "/Received",
              "_currentObject": base + "/Current", "_button": base + "/Collect", "_iconSprite": base + "/Picture",
              "_txtAmountOrName": base + "/Amount"}]
    return node("Day%d" % i, rect((0.5, 0.5), None, ((i - 4) * 150, 0), (136, 250)), comps, [
        node("Current", fill(-4), [image(ACCENT, SPRITE_PANEL)], active=False),
        node("Back", fill(3), [image(PANEL2, SPRITE_PANEL)]),
        value("Title", rect((0.5, 1), (0.5, 1), (0, -24), (130, 34)), 20),
        # Bottom up, apart: Collect 8-64 (a thumb's size), the amount or weapon name 67-93, the picture
        # 100-184 (of 250).
        node("Picture", rect((0.5, 0.5), None, (0, 17), (84, 84)),
             [image("#FFFFFF", icon("Gift") if not weapon_day else "@Resources/Pictures/WeaponLongbow",
                    preserve=True)]),
        node("Amount", rect((0.5, 0), (0.5, 0), (0, 80), (130, 26)),
             [dict(text(18, color=GOLD), resizeTextForBestFit=True, resizeTextMinSize=12, resizeTextMaxSize=18)]),
        button("Collect", rect((0.5, 0), (0.5, 0), (0, 36), (120, 56)), [handler(".", "OnCollect")],
               key="menu.daily.collect", size=22, color=GREEN),
        node("Received", fill(), [image("#0B0E12B0", SPRITE_PANEL)], [
            node("Check", rect((0.5, 0.5), None, (0, 0), (72, 72)), [image(GREEN, icon("Check"))])], active=False),
    ])


def daily_window():
    return window("DailyBonusWindow", "UIDailyBonus", {"_cards": ["Cards/Day%d" % i for i in range(1, 8)]}, [
        title_bar("menu.daily.title", "."),
        node("Cards", rect((0.5, 0.5), None, (0, -40), (1060, 270)), [], [daily_card(i, i == 7) for i in range(1, 8)]),
        label("Hint", "menu.daily.hint", rect((0.5, 0), (0.5, 0), (0, 90), (900, 40)), 24, color=DIM),
    ])


# ---------------------------------------------------------------- promotion and rating


def rate_star(n):
    """A star button named by its number; the lit star shows over the dim one."""
    return node(str(n), rect((0.5, 0.5), None, ((n - 3) * 92, 0), (88, 88)), [
        image("#00000001", raycast=True), {"type": "Button", "onClick": [handler(".", "OnStarClicked", str(n))]},
        {"type": "UISoundExt"}], [
        node("Dim", fill(4), [image("#3A4452", icon("Star"))]),
        node("Lit", fill(4), [image(GOLD, icon("Star"))], active=False)])


def rate_popup():
    stars = ["Panel/Rate/Stars/%d/Lit" % n for n in range(1, 6)]
    p = popup("RatePopup", "UIRatePopup", {"_stars": stars, "_rateGroup": "Panel/Rate", "_reportGroup": "Panel/Report"},
              (600, 420), [
        node("Rate", fill(), [], [
            label("Title", "menu.rate.title", rect((0.5, 1), (0.5, 1), (0, -50), (560, 50)), 36, color=ACCENT),
            label("Question", "menu.rate.question", rect((0.5, 1), (0.5, 1), (0, -108), (540, 40)), 24, color=DIM),
            node("Stars", rect((0.5, 0.5), None, (0, 10), (470, 96)), [], [rate_star(n) for n in range(1, 6)]),
            button("Later", rect((0.5, 0), (0.5, 0), (-130, 56), (220, 80)), [handler(".", "Dismiss")],
                   key="menu.rate.later"),
            button("Rate", rect((0.5, 0), (0.5, 0), (130, 56), (220, 80)), [handler(".", "OnRateClicked")],
                   key="menu.rate.rate", color=ACCENT, label_color=DARK)]),
        node("Report", fill(), [], [
            label("Title", "menu.rate.thanks", rect((0.5, 1), (0.5, 1), (0, -50), (560, 50)), 36, color=ACCENT),
            label("Text", "menu.rate.report", rect((0.5, 0.5), None, (0, 30), (520, 120)), 26),
            button("Close", rect((0.5, 0), (0.5, 0), (-130, 56), (220, 80)), [handler(".", "Dismiss")],
                   key="menu.close"),
            button("Feedback", rect((0.5, 0), (0.5, 0), (130, 56), (220, 80)), [handler(".", "ReportProblem")],
                   key="menu.rate.feedback", color=GREEN)], active=False)])
    return p


def splash_ad_popup():
    """The popup between screens: the rectangle ad or the promotion banner fill its middle."""
    return popup("SplashAdPopup", "UISplashAdPopupWindow", {}, (700, 480), [
        label("Title", "menu.promo.sponsored", rect((0.5, 1), (0.5, 1), (0, -28), (400, 30)), 20, color=DIM),
        button("Close", rect((0.5, 0), (0.5, 0), (0, 46), (220, 72)), [handler(".", "Close")], key="menu.close")])


def promotion_banner():
    """The promotion picture: an always-active holder (so it follows the manifest) with a hidden group."""
    return {"name": "PromotionBanner", "components": [
        rect((0.5, 0.5), None, (0, 20), (640, 330)),
        {"type": "UICrosspromotionRectBanner", "_group": "Group", "_texture": "Group/Picture"}], "children": [
        node("Group", fill(), [], [
            node("Picture", rect((0.5, 0.5), None, (0, 0), (640, 330)), [
                image("#FFFFFF", raycast=True), {"type": "Button", "onClick": [handler(".", "OnClicked")]}])],
             active=False)]}


def promotion_home(d):
    """The home screen's corner for the maker's other apps: the rotating icon over a more-games button."""
    d["children"].append(node("MoreGames", rect((1, 0.5), (1, 0.5), (-110, -40), (160, 260)), [], [
        node("Promo", rect((0.5, 1), (0.5, 1), (0, -64), (128, 128)), [
            {"type": "UICrosspromotionIcon", "_group": "MoreGames/Promo/Group", "_icon": "MoreGames/Promo/Group/Icon",
             "_interval": 10}], [
            node("Group", fill(), [image(PANEL2, SPRITE_PANEL, raycast=True),
                                   {"type": "Button", "onClick": [handler("MoreGames/Promo", "OnClicked")]},
                                   {"type": "UISoundExt"}], [
                node("Icon", fill(8), [{"type": "RawImage", "color": "#FFFFFF", "raycastTarget": False}])],
                 active=False)]),
        button("More", rect((0.5, 0), (0.5, 0), (0, 44), (160, 88)), [handler("MoreGames/More", "OnMoreClicked")],
               key="menu.promo.more", size=22, children=[]),
    ]))
    d["children"][-1]["children"][1]["components"].append({"type": "UIMoreGame"})
    return d


def promotion_options(d):
    """A store button for the maker's other game beside the options."""
    d["children"].append(
        node("OtherGame", rect((1, 0), (1, 0), (-190, 110), (300, 88)), [
            image(BLUE, SPRITE_BUTTON, raycast=True),
            {"type": "Button", "onClick": [handler("OtherGame", "OnPlayClicked")]}, {"type": "UISoundExt"},
            {"type": "UICrosspromotion"}], [label("Label", "menu.promo.othergame", fill(8), 22)]))
    return d


def loading_popup():
    """The wait cover the application raises (the store's review flow): it swallows every tap."""
    panel = node("Panel", fill(), [image("#000000B4", raycast=True)], [
        node("Box", rect((0.5, 0.5), None, (0, 0), (360, 200)), [image(PANEL, SPRITE_PANEL)], [
            node("Spinner", rect((0.5, 0.5), None, (0, 30), (72, 72)), [image(ACCENT, icon("Refresh"))]),
            label("Label", "menu.loading.wait", rect((0, 0), (1, 0), (0, 44), (-40, 44), (0.5, 0.5)), 26),
        ]),
    ], active=False)
    return {"name": "LoadingPopup", "components": [fill(),
                                                   {"type": "UILoadingPopup", "_panel": "Panel",
                                                    "_spinner": "Panel/Box/Spinner"}],
            "children": [panel]}


def write_promotion():
    write("RatePopup", rate_popup())
    write("LoadingPopup", loading_popup())
    write("SplashAdPopup", splash_ad_popup())
    write("PromotionBanner", promotion_banner())


# ---------------------------------------------------------------- 3D previews

PREVIEW_LAYER = 25  # "Preview" in Settings/Layers.json: only the stages' cameras see it


def preview_stage():
    """Where a preview model turns: a camera looking at the table's side with two lights of its own, and
    a sun from behind the camera. Placed far below the menu. (The scene's ambient is left alone: a
    level keeps whatever the last scene set.)"""
    return {"name": "PreviewStage", "components": [], "children": [
        {"name": "Camera", "position": [3, 0.35, 0], "rotation": [6, -90, 0], "components": [
            {"type": "Camera", "fieldOfView": 30, "backgroundColor": "#00000000", "clearFlags": "SolidColor"}],
         "children": [
             {"name": "Key", "position": [0.8, 0.9, 0.2], "components": [
                 {"type": "Light", "lightType": "Point", "color": "#FFFFFF", "intensity": 1.6, "range": 14}]},
             {"name": "Rim", "position": [-0.9, 0.4, 5.5], "components": [
                 {"type": "Light", "lightType": "Point", "color": "#CFE0FF", "intensity": 0.8, "range": 10}]}]},
        {"name": "Sun", "rotation": [35, -60, 0], "components": [
            {"type": "Light", "color": "#FFF4E2", "intensity": 1.5}]},
        {"name": "Table", "components": []}]}


def preview_model(name, size, stage_at, **fields):
    """A raw image filling its parent that shows a stage's camera."""
    f = {"_image": name, "_stage": "@Resources/UI/Menu/PreviewStage", "_stagePosition": list(stage_at),
         "_textureWidth": size[0], "_textureHeight": size[1]}
    f.update(fields)
    return node("Model", fill(), [{"type": "RawImage", "color": "#FFFFFF", "raycastTarget": False},
                                  dict({"type": "UIModelPreview"}, **f)])


def _child(d, name):
    return next(c for c in d["children"] if c["name"] == name)


def _light_backdrop(preview, name):
    # Dark guns and uniforms read against a lighter disc than the panels'.
    disc = _child(preview, name)
    next(c for c in disc["components"] if c["type"] == "Image")["color"] = "#56626F"


def preview_weapons(d):
    """The weapons screen's turntable shows the weapon's model over its picture."""
    preview = _child(d, "Preview")
    kids = preview["children"]
    at = next(i for i, c in enumerate(kids) if c["name"] == "Picture") + 1
    # Gun finishes are near black: the stage's lights are turned up so their shapes read.
    kids.insert(at, preview_model("Preview/Model", (720, 480), (0, -500, 0), _spinSpeed=18, _lightScale=1.6))
    _light_backdrop(preview, "Glow")
    turn = next(c for c in preview["components"] if c["type"] == "UIWeaponTurnTable")
    turn["_preview"] = "Preview/Model"
    turn["_sensitivity"] = 300  # degrees for a drag across the whole screen
    return d


def preview_team(d):
    """The squad screen shows the member's model, idling, over its portrait."""
    preview = _child(d, "Preview")
    kids = preview["children"]
    at = next(i for i, c in enumerate(kids) if c["name"] == "Portrait") + 1
    kids.insert(at, preview_model("Preview/Model", (450, 480), (1000, -500, 0), _spinSpeed=15, _fill=1.0, _modelYaw=90,
                                  _animator="@Resources/Gameplay/Soldiers/SoldierAnimator",
                                  # The rifle on the hand's socket as in the level's squad prefabs: the
                                  # idle pose holds it, and without it the arms reach out at nothing.
                                  _heldModel="@Models/ARK7", _holdBone="WeaponSocket"))
    _light_backdrop(preview, "Glow")
    win = next(c for c in d["components"] if c["type"] == "UITeamWindow")
    win["_preview"] = "Preview/Model"
    return d


def preview_camera_mask(scene_data):
    cam = next(o for o in scene_data["objects"] if o["name"] == "Main Camera")
    cam["components"][0]["cullingMask"] = ~(1 << PREVIEW_LAYER)
    return scene_data
# ---------------------------------------------------------------- statistics, profile, small widgets

ROW_COLORS = ("#5A4A1E", "#3E4650", "#4E3524", PANEL2)  # rows 1, 2, 3 and the rest


def rank_row(name, base, mine=False):
    """One leaderboard row: place (medal or number), flag, avatar, name, value."""
    b = base + "/" + name
    medal = lambda n, col: node(n, rect((0, 0.5), (0, 0.5), (44, 0), (44, 44)), [image(col, icon("Trophy"))],
                                active=False)
    badge = lambda n, col: node(n, rect((0, 0.5), (0, 0.5), (44, 0), (52, 40)), [image(col, SPRITE_BUTTON)],
                                active=False)
    comps = [image(ROW_COLORS[3], SPRITE_BUTTON),
             {"type": "UIStatisicRankItem", "_bg": b, "_bgColor1": ROW_COLORS[0], "_bgColor2": ROW_COLORS[1],
              "_bgColor3": ROW_COLORS[2], "_bgColor4": ROW_COLORS[3], "_myObject": b + "/Mine",
              "_rankIcons": [b + "/Gold", b + "/Silver", b + "/Bronze", b + "/Top10", b + "/Others"],
              "_rankText": b + "/Place", "_countryFlag": b + "/Flag", "_avatar": b + "/Avatar", "_name": b + "/Name",
              "_pointValue": b + "/Value"}]
    if not mine:
        comps.append({"type": "LayoutElement", "preferredHeight": 52})
    return node(name, rect((0.5, 1), (0.5, 1), (0, 0), (0, 52)), comps, [
        node("Mine", fill(), [image(ACCENT, SPRITE_BUTTON)], [node("Inner", fill(3), [image("#2B2A22", SPRITE_BUTTON)])],
             active=False),
        medal("Gold", GOLD), medal("Silver", "#C9D1DA"), medal("Bronze", "#D08A4E"),
        badge("Top10", ACCENT + "60"), badge("Others", "#0B0E1280"),
        value("Place", rect((0, 0.5), (0, 0.5), (44, 0), (60, 40)), 24),
        node("Flag", rect((0, 0.5), (0, 0.5), (110, 0), (42, 28)), [image("#FFFFFF")]),
        node("Avatar", rect((0, 0.5), (0, 0.5), (164, 0), (48, 48)), [image("#FFFFFF")]),
        node("Name", rect((0, 0), (1, 1), (12, 0), (-375, 0)),
             [dict(text(24, "MiddleLeft"), resizeTextForBestFit=True, resizeTextMinSize=16, resizeTextMaxSize=24)]),
        value("Value", rect((1, 0.5), (1, 0.5), (-90, 0), (150, 40)), 26, "MiddleRight", GOLD),
    ], active=mine)


def stat_tab(name, y, item):
    b = "Tabs/" + name
    return node(name, rect((0.5, 1), (0.5, 1), (0, y), (250, 72)), [
        image(PANEL2, SPRITE_BUTTON, raycast=True),
        {"type": "Toggle", "isOn": False, "graphic": b + "/On", "group": "Tabs"},
        {"type": "UISoundExt"},
        {"type": "UIStatisticItem", "_data": item, "_toggle": b},
        {"type": "UIItemToggle", "_toggle": b, "_label": b + "/Label", "_data": item}], [
        node("On", fill(), [image(ACCENT, SPRITE_BUTTON)]),
        value("Label", fill(10), 24),
    ])


def statistic_window():
    content = "Table/Scroll/Content"
    kills = "@Resources/Statistics/Kills"
    return window("StatisticWindow", "UIStatisticWindow", {
        "_statisticItems": ["Tabs/Kills", "Tabs/Headshots", "Tabs/TalentScore"],
        "_tableGo": "Table/Scroll", "_loadingGo": "Table/Loading", "_emptyGo": "Table/Empty",
        "_scroll": "Table/Scroll", "_rankItemPrefab": content + "/RowTemplate", "_myRankItem": "Table/MyRow"}, [
        title_bar("menu.stats.title", "."),
        node("Tabs", rect((0, 0.5), (0, 0.5), (180, -45), (280, 440)), [
            image(PANEL, SPRITE_PANEL), {"type": "ToggleGroup", "allowSwitchOff": False}], [
            stat_tab("Kills", -56, kills),
            stat_tab("Headshots", -140, "@Resources/Statistics/Headshots"),
            stat_tab("TalentScore", -224, "@Resources/Statistics/TalentScore"),
            node("Mine", rect((0.5, 0), (0.5, 0), (0, 90), (250, 130)), [image(DARK + "80", SPRITE_PANEL)], [
                label("RankLabel", "menu.stats.yourrank", rect((0, 1), (1, 1), (0, -26), (-24, 30), (0.5, 1)), 20,
                      "MiddleLeft", DIM),
                node("Rank", rect((1, 1), (1, 1), (-14, -26), (110, 30), (1, 1)),
                     [text(24, "MiddleRight", ACCENT),
                      {"type": "UIStatisticItemDataRank", "_item": kills, "_txtValue": "Tabs/Mine/Rank"}]),
                label("KillsLabel", "menu.stats.yourkills", rect((0, 1), (1, 1), (0, -72), (-24, 30), (0.5, 1)), 20,
                      "MiddleLeft", DIM),
                node("Kills", rect((1, 1), (1, 1), (-14, -72), (110, 30), (1, 1)),
                     [text(24, "MiddleRight", GOLD),
                      {"type": "UIStatisticItemDataValue", "_item": kills, "_txtValue": "Tabs/Mine/Kills"}]),
            ]),
        ]),
        node("Table", rect((0, 0.5), (1, 0.5), (150, -45), (-380, 440)), [image(PANEL, SPRITE_PANEL)], [
            node("Columns", rect((0, 1), (1, 1), (0, -38), (-24, 40)), [], [
                label("Place", "menu.stats.place", rect((0, 0.5), (0, 0.5), (44, 0), (90, 36)), 18, color=DIM),
                label("Player", "menu.stats.player", rect((0, 0.5), (0, 0.5), (300, 0), (200, 36)), 18, "MiddleLeft",
                      DIM),
                label("Score", "menu.stats.score", rect((1, 0.5), (1, 0.5), (-190, 0), (150, 36)), 18, "MiddleRight",
                      DIM),
                button("Refresh", rect((1, 0.5), (1, 0.5), (-46, -4), (88, 64)), [handler(".", "OnRefresh")],
                       icon_name="Refresh")]),
            node("Scroll", rect((0, 0), (1, 1), (0, 11), (-24, -146)), [
                image("#00000001", raycast=True), {"type": "RectMask2D"},
                {"type": "ScrollRect", "content": content, "horizontal": False, "vertical": True,
                 "movementType": "Clamped"}], [
                node("Content", rect((0, 1), (1, 1), (0, 0), (0, 0), (0.5, 1)), [
                    {"type": "VerticalLayoutGroup", "spacing": 6, "childControlWidth": True, "childControlHeight": True,
                     "childForceExpandWidth": True, "childForceExpandHeight": False,
                     "padding": {"left": 0, "right": 0, "top": 4, "bottom": 4}},
                    {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}], [
                    rank_row("RowTemplate", content)])], active=False),
            node("Loading", rect((0.5, 0.5), None, (0, 40), (400, 60)), [], [
                label("Text", "menu.stats.loading", fill(), 28, color=DIM)], active=False),
            node("Empty", rect((0.5, 0.5), None, (0, 40), (600, 100)), [], [
                label("Text", "menu.stats.empty", fill(), 26, color=DIM)], active=False),
            node("MyRow", rect((0, 0), (1, 0), (0, 46), (-24, 60)), [], [], active=True),
        ]),
    ])


def statistic_window_fix(d):
    # The own row is a row like the others, pinned under the table.
    table = [c for c in d["children"] if c["name"] == "Table"][0]
    mine = rank_row("MyRow", "Table", mine=True)
    mine["components"][0] = rect((0, 0), (1, 0), (0, 44), (-24, 56))
    table["children"] = [mine if c["name"] == "MyRow" else c for c in table["children"]]
    return d


def weapon_item(name, base, owned):
    b = base + "/" + name
    kids = [node("Picture", rect((0.5, 1), (0.5, 1), (0, -38), (150, 64)), [image("#FFFFFF", preserve=True)]),
            node("Name", rect((0.5, 0), (0.5, 0), (0, 16), (160, 28)),
                 [dict(text(20), resizeTextForBestFit=True, resizeTextMinSize=14, resizeTextMaxSize=20)]),
            node("Trial", rect((1, 1), (1, 1), (-22, -18), (28, 28)), [image(BLUE, icon("Video"))], active=False)]
    if not owned:
        kids.append(node("Shade", fill(), [image("#0B0E12A0", SPRITE_PANEL)], [
            node("Lock", rect((1, 1), (1, 1), (-22, -20), (28, 28)), [image(DIM, icon("Lock"))])]))
    return node(name, rect((0, 1), (0, 1), (0, 0), (170, 104)), [
        image(PANEL2 if owned else "#1A2029", SPRITE_PANEL),
        {"type": "UISelectWeaponItem", "_weaponSprite": b + "/Picture", "_weaponName": b + "/Name",
         "_trailObj": b + "/Trial"}], kids, active=False)


def player_info_window():
    grid = "Weapons/Grid"
    return window("PlayerInfoWindow", "UIPlayerInfoWindow", {
        "_txtId": "Card/Id/Value", "_inputName": "Card/Name/Field", "_txtNameLenght": "Card/Name/Length",
        "_imgAvater": "Card/Avatar/Picture", "_copiedObject": "Card/Id/Copied"}, [
        title_bar("menu.profile.title", "."),
        # Both panels hold to the middle (as laid out at 1280 wide), so a wider screen does not part them.
        node("Card", rect((0.5, 0.5), None, (-350, -45), (500, 440)), [
            image(PANEL, SPRITE_PANEL), {"type": "UIPlayInfo", "_flag": "Card/Avatar/Flag"}], [
            node("Avatar", rect((0.5, 1), (0.5, 1), (0, -100), (150, 150)), [image(DARK, SPRITE_PANEL)], [
                node("Picture", fill(6), [image("#FFFFFF")]),
                node("Flag", rect((1, 0), (1, 0), (-4, 10), (48, 32)), [image("#FFFFFF")]),
                button("Change", rect((1, 1), (1, 1), (40, -14), (80, 80)), [handler(".", "OnChangeAvatar")],
                       color=ACCENT, icon_name="Edit"),
            ]),
            node("Name", rect((0.5, 1), (0.5, 1), (0, -250), (440, 110)), [], [
                label("Label", "menu.profile.name", rect((0, 1), (0, 1), (0, 0), (300, 32), (0, 1)), 22, "MiddleLeft",
                      DIM),
                value("Length", rect((1, 1), (1, 1), (0, 0), (120, 32), (1, 1)), 20, "MiddleRight", DIM),
                node("Field", rect((0, 0), (1, 0), (0, 6), (0, 64), (0.5, 0)), [
                    image(DARK, SPRITE_BUTTON, raycast=True),
                    {"type": "InputField", "characterLimit": 20, "textComponent": "Card/Name/Field/Text",
                     "placeholder": "Card/Name/Field/Placeholder",
                     "onEndEdit": [handler(".", "OnEndEditorName")]}], [
                    node("Text", fill(12), [dict(text(28, "MiddleLeft"), horizontalOverflow="Overflow")]),
                    label("Placeholder", "menu.profile.placeholder", fill(12), 26, "MiddleLeft", DIM + "80"),
                ]),
            ]),
            node("Id", rect((0.5, 0), (0.5, 0), (0, 70), (440, 100)), [], [
                label("Label", "menu.profile.id", rect((0, 1), (0, 1), (0, 0), (300, 32), (0, 1)), 22, "MiddleLeft",
                      DIM),
                node("Value", rect((0, 0), (1, 0), (0, 12), (-100, 50), (0, 0)),
                     [dict(text(22, "MiddleLeft"), resizeTextForBestFit=True, resizeTextMinSize=12,
                           resizeTextMaxSize=22)]),
                button("Copy", rect((1, 0), (1, 0), (-44, 36), (88, 72)), [handler(".", "OnCopyClicked")],
                       icon_name="Copy"),
                node("Copied", rect((1, 1), (1, 1), (0, 0), (200, 32), (1, 1)), [], [
                    label("Text", "menu.profile.copied", fill(), 20, "MiddleRight", GREEN)], active=False),
            ]),
        ]),
        node("Weapons", rect((0.5, 0.5), None, (310, -45), (600, 440)), [image(PANEL, SPRITE_PANEL)], [
            label("Title", "menu.profile.weapons", rect((0.5, 1), (0.5, 1), (0, -34), (560, 40)), 26, color=ACCENT),
            node("Grid", rect((0, 0), (1, 1), (0, -30), (-40, -90)), [
                {"type": "GridLayoutGroup", "cellSize": [170, 104], "spacing": [14, 12],
                 "constraint": "FixedColumnCount", "constraintCount": 3},
                {"type": "UIPlayerInfoWeapons", "_content": grid, "_ownedItemPrefab": "Templates/Owned",
                 "_notOwendItemPrefab": "Templates/NotOwned"}], []),
        ]),
        node("Templates", rect((0.5, 0.5), None, (0, 0), (0, 0)), [], [
            weapon_item("Owned", "Templates", True), weapon_item("NotOwned", "Templates", False)], active=False),
    ])


def avatar_popup():
    cell = "Panel/Grid/CellTemplate"
    return popup("AvatarPopup", "UISelectedAvatarPopup", {"_avatarItemPrefab": cell}, (560, 420), [
        label("Title", "menu.profile.chooseavatar", rect((0.5, 1), (0.5, 1), (0, -44), (500, 50)), 34, color=ACCENT),
        node("Grid", rect((0.5, 0.5), None, (0, 10), (500, 150)), [
            {"type": "HorizontalLayoutGroup", "spacing": 20, "childAlignment": "MiddleCenter",
             "childControlWidth": False, "childControlHeight": False}], [
            node("CellTemplate", rect((0.5, 0.5), None, (0, 0), (104, 104)), [
                image(DARK, SPRITE_PANEL, raycast=True), {"type": "Button", "onClick": [handler(cell, "OnButtonClick")]},
                {"type": "UISoundExt"},
                {"type": "UIAvatarItem", "_avatarImage": cell + "/Picture", "_selectedObject": cell + "/Selected"}], [
                node("Selected", fill(-6), [image(ACCENT, SPRITE_PANEL)], active=False),
                node("Back", fill(), [image(DARK, SPRITE_PANEL)]),
                node("Picture", fill(5), [image("#FFFFFF")]),
            ], active=False)]),
        button("Close", rect((0.5, 0), (0.5, 0), (-120, 56), (200, 80)), [handler(".", "Dismiss")], key="menu.close"),
        button("Confirm", rect((0.5, 0), (0.5, 0), (120, 56), (200, 80)), [handler(".", "OnConfirm")],
               key="menu.profile.confirm", color=GREEN),
    ])


def find(d, path):
    n = d
    for part in path.split("/"):
        n = [c for c in n.get("children", []) if c.get("name") == part][0]
    return n


def home_widgets(d):
    """The campaign button shows the selected region's progress and pictures; a badge with the player."""
    camp = find(d, "Campaign")
    b = "Campaign/Pin"
    camp["children"] = [
        node("Pin", fill(), [{"type": "UIHomeCompainPin", "_progressSlider": b + "/Bar/Fill",
                              "_progressValue": b + "/Value", "_thumbnail1": b + "/Pictures/One",
                              "_thumbnail2": b + "/Pictures/Two", "_fadeDuration": 2, "_duration": 5}], [
            node("Pictures", rect((0.5, 1), (0.5, 1), (0, -92), (296, 168)), [image(DARK), {"type": "RectMask2D"}], [
                node("One", fill(), [image("#FFFFFF")], active=False),
                node("Two", fill(), [image("#FFFFFF")], active=False)]),
            node("Bar", rect((0.5, 0), (0.5, 0), (0, 96), (200, 18)), [image(DARK, SPRITE_BUTTON)], [
                node("Fill", fill(3), [image(GREEN, filled=0.0)])]),
            value("Value", rect((0.5, 0), (0.5, 0), (122, 96), (80, 28)), 22, "MiddleLeft", DARK)]),
        label("Label", "menu.home.campaign", rect((0, 0), (1, 0), (0, 46), (0, 56)), 36, color=DARK),
    ]
    find(d, "Campaign/Pin/Bar")["components"][0] = rect((0.5, 0), (0.5, 0), (-30, 96), (200, 18))
    d["children"].append(node("Badge", rect((1, 1), (1, 1), (-30, -112), (340, 60), (1, 1)), [
        image(PANEL2 + "D0", SPRITE_BUTTON, raycast=True), {"type": "Button", "onClick": [handler(".", "OnPlayerInfo")]},
        {"type": "UISoundExt"},
        {"type": "UIPlayInfo", "_txtName": "Badge/Name", "_imgAvater": "Badge/Avatar", "_flag": "Badge/Flag"}], [
        node("Avatar", rect((0, 0.5), (0, 0.5), (34, 0), (52, 52)), [image("#FFFFFF")]),
        node("Name", rect((0, 0), (1, 1), (0, 0), (-136, 0)),
             [dict(text(24, "MiddleLeft"), resizeTextForBestFit=True, resizeTextMinSize=14, resizeTextMaxSize=24)]),
        node("Flag", rect((1, 0.5), (1, 0.5), (-34, 0), (42, 28)), [image("#FFFFFF")])]))
    return d


def shop_widgets(d):
    """Equip and equipped fade in as a weapon comes up; the buy button does when it is offered."""
    for path in ("Actions/Equip", "Actions/Equipped"):
        n = find(d, path)
        n["components"] += [{"type": "CanvasGroup"}, {"type": "UIFlashingEffect", "_canvasGroup": path,
                                                      "_duration": 0.5, "_delayMin": 0, "_delayMax": 0.3}]
    # On the panel rather than its button: the panel redraws the button on every balance change.
    buy = find(d, "Actions/Buy")
    buy["components"] += [{"type": "CanvasGroup"}, {"type": "UIFlashingEffect", "_canvasGroup": "Actions/Buy",
                                                    "_duration": 0.5, "_delayMin": 0, "_delayMax": 0.3}]
    return d


def not_enough_widgets(d):
    """The balance, counting as coins come in while the question is open."""
    panel = find(d, "Panel")
    panel["components"][0]["sizeDelta"] = [560, 400]
    find(d, "Panel/Coin")["components"][0]["anchoredPosition"] = [0, 64]
    find(d, "Panel/Message")["components"][0]["anchoredPosition"] = [0, -14]
    panel["children"].insert(2, node("Balance", rect((0.5, 0.5), None, (0, -62), (500, 34)), [], [
        label("Label", "menu.notenough.balance", rect((0, 0.5), (0.5, 0.5), (0, 0), (0, 34), (1, 0.5)), 22,
              "MiddleRight", DIM),
        node("Amount", rect((0.5, 0.5), (1, 0.5), (10, 0), (-10, 34), (0, 0.5)),
             [text(24, "MiddleLeft", GOLD), {"type": "UIAnimatedNumericalText"},
              {"type": "UICurrencyItemDataText", "_currency": "@Resources/Items/Coins",
               "_text": "Panel/Balance/Amount"}])]))
    return d


def scene_widgets(s):
    """A soft vertical gradient on the menu's background, and the frame-rate readout (off by default)."""
    canvas = [o for o in s["objects"] if o.get("name") == "Canvas"][0]
    bg = [c for c in canvas["children"] if c["name"] == "Background"][0]
    bg["components"].append({"type": "Gradient", "_gradientType": "Vertical", "_blendMode": "Multiply",
                             "_effectGradient": {"colorKeys": [{"color": "#6E7884", "time": 0},
                                                               {"color": "#FFFFFF", "time": 1}],
                                                 "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 1, "time": 1}]}})
    s["objects"].append({"name": "FPSCounter", "active": False, "components": [{"type": "FPSCounter"}]})
    return s


def statistics_and_profile(windows, popups, screens):
    write("StatisticWindow", statistic_window_fix(statistic_window()))
    write("PlayerInfoWindow", player_info_window())
    write("AvatarPopup", avatar_popup())
    windows[-1:-1] = ["StatisticWindow", "PlayerInfoWindow"]  # under the bar
    popups.append("AvatarPopup")
    screens += [("LeadBoard", ["StatisticWindow", "TopBar"]), ("PlayerInfo", ["PlayerInfoWindow", "TopBar"])]


def scene(windows, popups, screens):
    canvas_children = [
        node("Background", fill(), [image(BG)]),
        {"name": "Windows",
         "components": [fill(),
                        {"type": "UIWindowManager",
                         "_windows": ["Canvas/Windows/" + w for w in windows],
                         "_popupWindows": ["Canvas/Popups/" + p for p in popups]},
                        {"type": "UIControl",
                         "_defaultScreen": "Canvas/Screens/Home",
                         "_screens": ["Canvas/Screens/" + s for s, _ in screens],
                         "_windowManager": "Canvas/Windows"}],
         "children": [prefab_instance(w) for w in windows]},
        {"name": "Popups", "components": [fill()], "children": [prefab_instance(p) for p in popups]},
        {"name": "Screens", "components": [fill()],
         "children": [{"name": s, "components": [
             {"type": "UIScreen", "_screenType": s_type(s), "_windows": ["Canvas/Windows/" + w for w in ws],
              "_canBack": True}]} for s, ws in screens]},
    ]
    return {"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 1, -10],
         "components": [{"type": "Camera", "backgroundColor": BG, "fieldOfView": 60}, {"type": "AudioListener"}]},
        {"name": "EventSystem", "components": [{"type": "EventSystem", "readDeviceInput": True}]},
        {"name": "Canvas",
         "components": [{"type": "RectTransform"}, {"type": "Canvas"},
                        {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
                         "referenceResolution": [1280, 720], "screenMatchMode": "MatchWidthOrHeight",
                         "matchWidthOrHeight": 1}],
         "children": canvas_children},
    ]}


SCREEN_TYPES = {"Home": "Home", "Shop": "Shop", "Map": "Map", "Option": "Option", "PackStore": "PackStore",
                "DailyBonus": "DailyBonus", "PlayerInfo": "PlayerInfo", "LeadBoard": "LeadBoard",
                "Skills": "Skills", "Team": "Team"}


def s_type(s):
    return SCREEN_TYPES[s]


def prefab_instance(name):
    return {"prefab": "Resources/UI/Menu/" + name, "name": name}


CONTROL = "Canvas/Windows"


def with_control(inst, cls):
    inst["overrides"] = {cls: {"_control": CONTROL}}
    return inst


def main():
    write("TopBar", top_bar_fix(top_bar()))
    write("HomeWindow", home_widgets(promotion_home(home())))
    write("MapWindow", map_window())
    write("ShopWindow", shop_widgets(preview_weapons(shop_window())))
    write("ThanksPopup", thanks_popup())
    write("NotEnoughPopup", not_enough_widgets(not_enough_popup()))
    write("TalentsWindow", talents_window())
    write("TalentUpgradedPopup", talent_upgraded_popup())
    write("VideoBonusPopup", video_bonus_popup())
    write("TeamWindow", preview_team(team_window()))
    write("OptionWindow", promotion_options(option_window()))
    write("PackStoreWindow", pack_store_window())
    write("DailyBonusWindow", daily_window())
    write("ExitGamePopup", exit_popup())
    write_promotion()
    write("PreviewStage", preview_stage())
    # The bar comes last so it draws over every screen.
    windows = ["HomeWindow", "MapWindow", "ShopWindow", "TalentsWindow", "TeamWindow", "OptionWindow", "PackStoreWindow", "DailyBonusWindow", "TopBar"]
    popups = ["ThanksPopup", "NotEnoughPopup", "TalentUpgradedPopup", "VideoBonusPopup", "ExitGamePopup",
              "SplashAdPopup"]
    screens = [("Home", ["HomeWindow", "TopBar"]), ("Map", ["MapWindow", "TopBar"]), ("Shop", ["ShopWindow", "TopBar"]),
               ("Skills", ["TalentsWindow", "TopBar"]), ("Team", ["TeamWindow", "TopBar"]),
               ("Option", ["OptionWindow", "TopBar"]), ("PackStore", ["PackStoreWindow", "TopBar"]),
               ("DailyBonus", ["DailyBonusWindow", "TopBar"])]
    statistics_and_profile(windows, popups, screens)
    s = scene_widgets(preview_camera_mask(scene(windows, popups, screens)))
    controlled = {"TopBar": "UITopBar", "HomeWindow": "UIHomeWindow", "MapWindow": "UIMapWindow",
                  "ShopWindow": "UIShopWindow", "NotEnoughPopup": "UINotEnoughCurrency", "TeamWindow": "UITeamWindow"}
    for inst in s["objects"][2]["children"][1]["children"] + s["objects"][2]["children"][2]["children"]:
        if inst["name"] in controlled:
            with_control(inst, controlled[inst["name"]])
    # The banner sits over the popup that shows it, and stays active to follow the manifest.
    s["objects"][2]["children"][2]["children"].append(prefab_instance("PromotionBanner"))
    s["objects"][2]["children"][2]["children"].append(prefab_instance("LoadingPopup"))  # over all
    with open(SCENE, "w", encoding="utf-8") as f:
        json.dump(s, f, indent=1, ensure_ascii=False)
        f.write("\n")


if __name__ == "__main__":
    main()
