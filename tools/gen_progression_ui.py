#!/usr/bin/env python3
"""Writes the layouts of the progression screens and their live previews.

The troops, troop detail, formation, portal and commander screens are laid out here, on the 1080 x 1920
reference canvas, and written as the templates the main scene names. Run from the repository root:
    python3 tools/gen_progression_ui.py
"""
import copy
import json
import os

INK = "#1E2430"
PANEL = "#F4EFE6"
BORDER = "#C9BFAE"
GREEN = "#3FAE4B"
BLUE = "#2F6FD6"
ORANGE = "#E58A1F"
RED = "#E0443A"
WHITE = "#FFFFFF"
DIM = "#1E2430CC"
GOLD_ICON = "UI/ItemsIcon/icon_gold"
GEM_ICON = "UI/ItemsIcon/icon_gem"
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=None):
    r = {"type": "RectTransform", "mAnchorMin": list(anchor),
         "mAnchorMax": list(anchor_max if anchor_max else anchor),
         "mAnchoredPosition": list(pos), "mSizeDelta": list(size)}
    if pivot:
        r["mPivot"] = list(pivot)
    return r


def stretch(inset=0):
    return rect((0, 0), (-2 * inset, -2 * inset), (0, 0), (1, 1))


def img(color=WHITE, shape=None, radius=28, outline=None, width=2, sprite=None, shadow=False, ray=None,
        aspect=False):
    i = {"type": "Image", "mColor": color}
    if shape:
        i["mShape"] = shape
        if shape == "rounded":
            i["mCornerRadius"] = radius
    if outline:
        i["mOutlineColor"] = outline
        i["mOutlineWidth"] = width
    if sprite:
        i["mSprite"] = sprite
    if aspect:
        i["mPreserveAspect"] = True
    # Drop shadows are left out: the software renderer pays a full extra fill for each one, and these
    # screens stay open with a live preview behind them.
    del shadow
    if ray is not None:
        i["mRaycastTarget"] = ray
    return i


def txt(text, size=40, bold=False, color=INK, align="middleCenter", wrap=True, best=None, outline=None):
    t = {"type": "Text", "mText": text, "mFontSize": size, "mBold": bold, "mColor": color,
         "mAlignment": align, "mWrap": wrap, "mRaycastTarget": False}
    if best:
        t["mBestFit"] = True
        t["mMinSize"] = best
        t["mMaxSize"] = size
    # Outlined text costs several draws a frame; these screens' texts sit on plain panels without it.
    del outline
    return t


def node(name, comps, children=(), active=True):
    n = {"name": name}
    if not active:
        n["active"] = False
    n["components"] = list(comps)
    if children:
        n["children"] = list(children)
    return n


def label(name, text, pos, size, font=40, bold=False, color=INK, align="middleCenter", best=None,
          outline=None, active=True):
    return node(name, [rect(pos, size), txt(text, font, bold, color, align, best=best, outline=outline)],
                active=active)


def button(name, pos, size, color, children=(), shape="rounded", radius=28, interactable=True,
           outline=INK, active=True):
    b = {"type": "Button"}
    if not interactable:
        b["mInteractable"] = False
    return node(name, [rect(pos, size), img(color, shape, radius, outline, 2, shadow=True), b], children,
                active)


def icon(name, sprite, pos, size, color=WHITE, active=True):
    return node(name, [rect(pos, size), img(color, sprite=sprite, aspect=True, ray=False)], active=active)


def back_button():
    b = button("BackBtn", (80, 0), (110, 110), ORANGE, [label("Label", "<", (0, 4), (110, 110), 60, True,
                                                             WHITE)], shape="circle")
    b["components"][0] = rect((80, 0), (110, 110), (0, 0.5))
    return b


def inventory(prefix):
    """The coin and cash chips of the main menu, without their shop buttons."""
    with open(os.path.join(ROOT, "Templates/UI/Menus/MainMenu.json")) as f:
        menu = json.load(f)

    def find(o, n):
        if o.get("name") == n:
            return o
        for c in o.get("children", []):
            r = find(c, n)
            if r:
                return r
        return None

    inv = copy.deepcopy(find(menu, "Inventory"))
    for chip in inv["children"]:
        chip["children"] = [c for c in chip["children"] if c["name"] != "PlusBtn"]
    for c in inv["components"]:
        if c["type"] == "UpdateInventory":
            c["TxGold"] = prefix + "/Inventory/CoinChip/Amount"
            c["TxGem"] = prefix + "/Inventory/CashChip/Amount"
        if c["type"] == "RectTransform":
            c["mAnchorMin"] = [1, 0.5]
            c["mAnchorMax"] = [1, 0.5]
            c["mPivot"] = [1, 0.5]
            c["mAnchoredPosition"] = [-30, 0]
            c["mSizeDelta"] = [560, 100]
    def plain(o):
        for c in o.get("components", []):
            c.pop("mShadow", None)
            c.pop("mOutlineWidth", None) if c["type"] == "Text" else None
        for child in o.get("children", []):
            plain(child)

    plain(inv)
    inv["components"] = [c for c in inv["components"] if c["type"] != "HorizontalLayoutGroup"] + [
        {"type": "HorizontalLayoutGroup", "mSpacing": 20, "mChildAlignment": "middleRight"}]
    return inv


def header(title, extra=()):
    return node("Header", [rect((0, -90), (0, 180), (0, 1), (1, 1)), img(DIM, ray=True)],
                [back_button(), node("Title", [rect((160, 0), (240, 100), (0, 0.5), pivot=(0, 0.5)),
                                               dict(txt(title, 52, True, WHITE, "middleLeft", best=24,
                                                        outline="#000000A0"), mWrap=False)])] + list(extra) + [inventory("Header")])


def screen(name, menu_def, component, children, background=PANEL):
    comps = [stretch(), {"type": "MenuUIComponet", "mMenuDef": menu_def, "mRootUI": "."}, component]
    kids = []
    if background:
        kids.append(node("Background", [stretch(), img(background, ray=True)]))
    return node(name, comps, kids + list(children), active=True)


def write(path, obj):
    full = os.path.join(ROOT, path + ".json")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        json.dump(obj, f, indent=2)
        f.write("\n")


# ---- Troops screen ------------------------------------------------------------------------------------

def troop_tile():
    tile_comps = [rect((0, 0), (196, 290)), img(WHITE, "rounded", 24, "#D8CFBF", 3, shadow=True),
                  {"type": "Button"},
                  {"type": "TroopPreview", "mImage": "Picture", "mLevel": "LevelBadge/Level",
                   "mName": "Cards/Text", "mCost": "Footer/Cost", "mInforIcon": "Info",
                   "mLockIcon": "Lock", "mUpgradeable": "Upgradeable", "mBottomImage": "Footer",
                   "mInvenIcon": "Footer/Currency"}]
    return node("TroopTile", tile_comps, [
        node("Picture", [rect((0, 38), (168, 168)), img(WHITE, sprite="UI/TroopIcons/troop_0", aspect=True,
                                                         ray=False)]),
        node("LevelBadge", [rect((-70, 116), (64, 64)), img(BLUE, "circle", outline=WHITE, width=4, ray=False)],
             [label("Level", "1", (0, 0), (64, 64), 34, True, WHITE)]),
        node("Info", [rect((70, 116), (50, 50)), img("#FFFFFFDD", "circle", outline=INK, width=2, ray=False)],
             [label("Glyph", "i", (0, 0), (50, 50), 32, True, INK)]),
        icon("Lock", "UI/Progression/lock", (0, 40), (96, 96)),
        node("Cards", [rect((0, -64), (170, 40)), img("#E9E3D7", "rounded", 18, ray=False)],
             [label("Text", "0/1", (0, 0), (170, 40), 28, True, INK)]),
        node("Footer", [rect((0, -116), (180, 52)), img("#8C949F", "rounded", 20, ray=False)],
             [icon("Currency", GOLD_ICON, (-58, 0), (40, 40)),
              label("Cost", "Unlock", (18, 0), (120, 48), 30, True, WHITE, best=18, outline="#00000080")]),
        node("Upgradeable", [rect((76, 44), (56, 56)), img(GREEN, "circle", outline=WHITE, width=4, ray=False)],
             [label("Arrow", "\u25b2", (0, 2), (56, 56), 30, True, WHITE)], active=False),
    ], active=False)


def initial_item():
    return node("InitialTroopItem", [rect((0, 0), (150, 150)), img(WHITE, "rounded", 24, "#D8CFBF", 3),
                                     {"type": "Button"}, {"type": "InitialTroopCtrl"}], [
        node("FocusImg", [rect((0, -66), (120, 12)), img(WHITE, "rounded", 6, ray=False)]),
        node("troopIcon", [rect((0, 4), (128, 128)), img(WHITE, sprite="UI/TroopIcons/troop_0", aspect=True,
                                                          ray=False)]),
        node("choosedImg", [rect((50, -50), (52, 52)), img(GREEN, "circle", outline=WHITE, width=4, ray=False)],
             [label("Check", "\u2713", (0, 0), (52, 52), 34, True, WHITE)], active=False),
        node("LockPanel", [rect((0, 0), (150, 150)), img("#1E2430AA", "rounded", 24, ray=False)],
             [icon("Lock", "UI/Progression/lock", (0, 0), (80, 80))]),
    ], active=False)


def troops_menu():
    comp = {"type": "TroopsMenu", "mListTroopObj": "Grid", "mTroopTileTemplate": "Templates/TroopTile",
            "mListInitialTroop": "Initial/List", "mInitialTroopTemplate": "Templates/InitialTroopItem",
            "mUpdateInitTroopBtn": "Initial/RaiseBtn", "mCurrentIniforTxt": "Initial/Count",
            "mListPortals": "Portals/Markers", "mPortalInforTxt": "Portals/Text",
            "mTut_Inittroop": "TutInitTroop", "mTut_UnlockTroop": "TutUnlockTroop"}
    forms_btn = button("FormsBtn", (0, -800), (600, 120), BLUE,
                       [label("Label", "Formations", (0, 0), (580, 110), 48, True, WHITE)])
    grid = node("Grid", [rect((0, 430), (1040, 610)),
                         {"type": "GridLayoutGroup", "mCellSize": [196, 290], "mSpacing": [12, 18],
                          "mConstraint": "fixedColumnCount", "mConstraintCount": 5}])
    initial = node("Initial", [rect((0, -200), (1000, 420)), img(WHITE, "rounded", 28, BORDER, 3, shadow=True)], [
        label("Heading", "Initial troops", (0, 160), (900, 64), 44, True, INK),
        node("List", [rect((0, 40), (940, 160)),
                      {"type": "HorizontalLayoutGroup", "mSpacing": 30, "mChildAlignment": "middleCenter"}]),
        label("Count", "Initial Troops: 5", (-200, -110), (520, 70), 40, True, INK, "middleLeft"),
        button("RaiseBtn", (270, -110), (340, 110), GREEN, [
            label("Caption", "+1 troop", (0, 28), (320, 44), 30, True, WHITE),
            icon("Icon_Gold", GOLD_ICON, (-70, -18), (48, 48)),
            label("Text_Gold", "300", (30, -18), (180, 52), 36, True, WHITE, "middleLeft", best=20),
        ]),
    ])
    portals = node("Portals", [rect((0, -530), (1000, 180)), img(WHITE, "rounded", 28, BORDER, 3, shadow=True)], [
        label("Heading", "Portals", (-330, 40), (300, 60), 40, True, INK, "middleLeft"),
        node("Markers", [rect((-250, -30), (300, 80)),
                         {"type": "HorizontalLayoutGroup", "mSpacing": 30, "mChildAlignment": "middleLeft"}], [
            node("Portal0", [rect((0, 0), (70, 70))],
                 [node("Marker", [rect((0, 0), (64, 64)), img(BLUE, "circle", outline=INK, width=3, ray=False)])]),
            node("Portal1", [rect((0, 0), (70, 70))],
                 [node("Marker", [rect((0, 0), (64, 64)), img(RED, "circle", outline=INK, width=3, ray=False)])]),
        ]),
        label("Text", "Portal Unlocked: 1/2", (200, 0), (520, 80), 40, True, INK),
    ])
    pointer = lambda name, pos: node(name, [rect(pos, (90, 90))],
                                     [label("Hand", "\u261d", (0, 0), (90, 90), 72, True, ORANGE,
                                            outline="#00000080")], active=False)
    return screen("TroopMenu", 3, comp, [
        header("Troops"),
        grid, initial, portals, forms_btn,
        pointer("TutInitTroop", (270, -180)),
        pointer("TutUnlockTroop", (0, 500)),
        node("Templates", [rect((0, 0), (0, 0))],
             [{"name": "TroopTile", "template": "UI/Menus/TroopTile"},
              {"name": "InitialTroopItem", "template": "UI/Menus/InitialTroopItem"}]),
    ])


# ---- Troop detail screen ------------------------------------------------------------------------------

def stat_row(name, caption, y, field):
    return node(name, [rect((0, y), (900, 58))], [
        label("Caption", caption, (-250, 0), (380, 58), 36, False, "#4A5260", "middleLeft"),
        label(field, "0", (120, 0), (220, 58), 38, True, INK, "middleRight"),
        label(field + "Up", "+0", (330, 0), (180, 58), 34, True, GREEN, "middleLeft", active=False),
    ])


def troop_detail_menu():
    comp = {"type": "TroopDetailMenu", "mName": "Header/Title", "mDescTxt": "Info/Desc",
            "mLevelTxt": "Info/Level", "CardTxt": "Info/Cards",
            "mHP": "Stats/HP/Value", "mAtk": "Stats/Atk/Value", "mDef": "Stats/Def/Value",
            "mAtkSpd": "Stats/AtkSpd/Value", "mAtkRange": "Stats/AtkRange/Value",
            "mMoveSpd": "Stats/MoveSpd/Value",
            "mHPUp": "Stats/HP/ValueUp", "mAtkUp": "Stats/Atk/ValueUp", "mDefUp": "Stats/Def/ValueUp",
            "mAtkSpdUp": "Stats/AtkSpd/ValueUp", "mAtkRangeUp": "Stats/AtkRange/ValueUp",
            "mMoveSpdUp": "Stats/MoveSpd/ValueUp",
            "mUpdateBtn": "UpgradeBtn", "mUpdateTxt": "CaptionPanel/Caption", "mInvenIcon": "UpgradeBtn/Icon_Gold",
            "mTroopImage": "Window/Picture", "mLeftBtn": "Window/LeftBtn", "mRightBtn": "Window/RightBtn",
            "mWindow_FX": "Window/UnlockFx", "mTut_UnlockTroop": "TutUnlockTroop"}
    rows = [("HP", "Hit points", "mHP"), ("Atk", "Attack", "mAtk"), ("Def", "Defence", "mDef"),
            ("AtkSpd", "Attack speed", "mAtkSpd"), ("AtkRange", "Attack range", "mAtkRange"),
            ("MoveSpd", "Move speed", "mMoveSpd")]
    stats = node("Stats", [rect((0, -360), (1000, 420)), img(WHITE, "rounded", 28, BORDER, 3, shadow=True)],
                 [stat_row(n, c, 165 - 66 * i, "Value") for i, (n, c, f) in enumerate(rows)])
    arrow = lambda name, x, glyph: button(name, (x, 0), (110, 110), "#FFFFFFCC",
                                          [label("Glyph", glyph, (0, 4), (110, 110), 60, True, INK)],
                                          shape="circle")
    window = node("Window", [rect((0, 470), (1080, 620))], [
        node("Picture", [rect((0, 0), (600, 600)), img("#FFFFFF00", aspect=True, ray=False)]),
        arrow("LeftBtn", -440, "<"), arrow("RightBtn", 440, ">"),
        node("UnlockFx", [rect((0, 0), (1000, 600)), img("#FFF6D688", "rounded", 28, ray=False)],
             [label("Text", "Unlocked!", (0, 250), (700, 110), 80, True, WHITE, outline="#E58A1F")],
             active=False),
    ])
    info = node("Info", [rect((0, 20), (1000, 250)), img(WHITE, "rounded", 28, BORDER, 3, shadow=True)], [
        label("Level", "Level 1", (-250, 80), (440, 66), 46, True, INK, "middleLeft"),
        label("Cards", "Card: 0/5", (250, 80), (440, 66), 40, True, BLUE, "middleRight"),
        label("Desc", "", (0, -30), (920, 140), 32, False, "#4A5260", "upperLeft"),
    ])
    return screen("TroopDetailMenu", 4, comp, [
        node("Top", [rect((0, -45), (0, 90), (0, 1), (1, 1)), img(PANEL, ray=True)]),
        node("Bottom", [rect((0, 0), (0, 1120), (0, 0), (1, 0), pivot=(0.5, 0)), img(PANEL, ray=True)]),
        header("Troop"),
        window, info, stats,
        node("CaptionPanel", [rect((0, -640), (520, 64)), img("#1E243022", "rounded", 28, ray=False)],
             [label("Caption", "Unlock", (0, 0), (500, 64), 38, True, INK)]),
        button("UpgradeBtn", (0, -760), (520, 150), GREEN, [
            icon("Icon_Gold", GOLD_ICON, (-90, 0), (80, 80)),
            label("Text_Gold", "100", (90, 0), (240, 90), 52, True, WHITE, "middleLeft", best=24,
                  outline="#00000060"),
        ]),
        node("TutUnlockTroop", [rect((300, -700), (90, 90))],
             [label("Hand", "\u261d", (0, 0), (90, 90), 72, True, ORANGE, outline="#00000080")], active=False),
    ], background=None)


# ---- Live previews ------------------------------------------------------------------------------------

TROOP_MODELS = [("mSpearMan", "SpearMan", "spearman", 1.75, 0.0, "Spearman"),
                ("mArcher", "Archer", "archer", 1.7, 0.0, "Archer"),
                ("mSwordMan", "SwordMan", "swordsman", 1.75, 0.0, "Swordsman"),
                ("mHoresMan", "HoresMan", "horseman", 2.1, 0.0, "Horseman"),
                ("mMage", "Mage", "mage", 1.8, 0.0, "Mage"),
                ("mWarrior", "Warrior", "warrior", 1.85, 0.0, "Warrior"),
                ("mSamKnight", "SamKnight", "samknight", 1.85, 0.0, "SamKnight"),
                ("mGolum", "Golum", "golem", 2.4, 0.0, "Golem"),
                ("mWarMachine", "WarMachine", "warmachine", 2.1, 0.0, "WarMachine"),
                ("mDragon", "Dragon", "dragon", 2.3, 0.5, "Dragon")]


def model(name, kind, height, hover, controller, position=(0, 0, 0), active=False):
    o = {"name": name, "position": list(position), "rotation": [0, 90, 0]}
    if not active:
        o["active"] = False
    o["components"] = [{"type": "Animator", "mController": "Animators/Units/" + controller},
                       {"type": "Figure", "mKind": kind, "mPalette": "player", "mHeight": height,
                        "mHover": hover}]
    return o


def troop_detail_3d():
    comp = {"type": "TroopDetail3DCtrl", "mUpgradeVFX": "UpgradeFx"}
    for field, name, _, _, _, _ in TROOP_MODELS:
        comp[field] = name
    children = [model(n, k, h, hv, c) for _, n, k, h, hv, c in TROOP_MODELS]
    children.append({"name": "UpgradeFx", "position": [0, 0.2, 0], "components": [
        {"type": "ParticleEffect", "mKind": "buff", "mDuration": 1.0, "mSize": 1.6,
         "mColor": "#FFD84A"}]})
    children.append({"name": "CameraPoint", "position": [0, 1.1, -12], "rotation": [10.6, 0, 0]})
    return {"name": "TroopDetail3D", "position": [0, 0, 6], "components": [
        comp, {"type": "PreviewCamera", "mCameraPoint": "CameraPoint", "mFieldOfView": 42}],
        "children": children}


# ---- Formation screen ---------------------------------------------------------------------------------

FORM_NAMES = ["Shield Wall", "Wedge", "Skirmish", "Square"]


def form_button(i):
    b = button("Form%d" % i, (0, 0), (236, 150), WHITE, [
        node("Marker", [rect((90, 52), (48, 48)), img(GREEN, "circle", outline=WHITE, width=4, ray=False)],
             [label("Check", "\u2713", (0, 0), (48, 48), 30, True, WHITE)]),
        node("FocusImg", [rect((0, -60), (200, 14)), img(WHITE, "rounded", 7, ray=False)]),
        label("Glyph", ["\u25ac", "\u25b2", "\u2026", "\u25a0"][i], (0, 22), (200, 70), 56, True, BLUE),
        label("Label", FORM_NAMES[i], (0, -28), (226, 46), 30, True, INK, best=18),
    ])
    return b


def bonus_row(name, caption, y):
    return node(name + "Row", [rect((0, y), (900, 60))], [
        label("Caption", caption, (-250, 0), (380, 60), 36, False, "#4A5260", "middleLeft"),
        label(name, "+0%", (90, 0), (200, 60), 38, True, INK, "middleRight"),
        label("arrow", "\u25b6", (230, 0), (60, 60), 30, True, GREEN, active=False),
        label("Text_ValueUpdate", "+0%", (350, 0), (180, 60), 38, True, GREEN, "middleLeft", active=False),
    ])


def forms_menu():
    comp = {"type": "Forms_Menu", "mName": "Info/Name", "mDame": "Info/AtkRow/Atk", "mDef": "Info/DefRow/Def",
            "mAtkSpd": "Info/AtkSpdRow/AtkSpd", "mAtkRange": "Info/AtkRangeRow/AtkRange",
            "mUpgradeBtn": "UpgradeBtn", "mTextCost": "UpgradeBtn/Cost", "mUpgradeTxt": "CaptionPanel/Caption",
            "mContentBtn": "Buttons", "mForm3DImage": "Window/Picture", "mWindowFX": "Window/Glow",
            "mExplosionFX": "Window/Burst", "mFocusFormColor": "#FFB02EFF"}
    window = node("Window", [rect((0, 470), (1080, 620))], [
        node("Picture", [rect((0, 0), (300, 300)), img("#FFFFFF00", aspect=True, ray=False)]),
        node("Glow", [rect((0, 0), (1000, 600)), img("#FFF6D655", "rounded", 28, ray=False)], active=False),
        node("Burst", [rect((0, 0), (600, 140)), img("#00000000", ray=False)],
             [label("Text", "Unlocked!", (0, 0), (600, 140), 80, True, WHITE, outline=ORANGE)], active=False),
    ])
    buttons = node("Buttons", [rect((0, 40), (1020, 160)),
                               {"type": "HorizontalLayoutGroup", "mSpacing": 18, "mChildAlignment": "middleCenter"}],
                   [form_button(i) for i in range(4)])
    info = node("Info", [rect((0, -270), (1000, 380)), img(WHITE, "rounded", 28, BORDER, 3, shadow=True)], [
        label("Name", "Shield Wall", (0, 140), (900, 70), 48, True, INK),
        bonus_row("Atk", "Attack", 60), bonus_row("Def", "Defence", -10),
        bonus_row("AtkSpd", "Attack speed", -80), bonus_row("AtkRange", "Attack range", -150),
    ])
    return screen("Forms_Menu", 7, comp, [
        node("Top", [rect((0, -45), (0, 90), (0, 1), (1, 1)), img(PANEL, ray=True)]),
        node("Bottom", [rect((0, 0), (0, 1120), (0, 0), (1, 0), pivot=(0.5, 0)), img(PANEL, ray=True)]),
        header("Formations"),
        window, buttons, info,
        node("CaptionPanel", [rect((-250, -530), (440, 60)), img("#1E243022", "rounded", 28, ray=False)],
             [label("Caption", "Lvl 2 Upgrade", (0, 0), (420, 60), 34, True, INK)]),
        button("UpgradeBtn", (-250, -650), (440, 140), GREEN, [
            icon("Icon_Gem", GEM_ICON, (-110, 0), (76, 76)),
            label("Cost", "30", (40, 0), (240, 90), 50, True, WHITE, "middleLeft", best=24, outline="#00000060"),
        ]),
        button("SelectBtn", (250, -600), (440, 200), BLUE,
               [label("Label", "Select for battle", (0, 0), (420, 180), 42, True, WHITE)]),
    ], background=None)


FORM_SLOTS = [
    [(-4.2, 0), (-3.0, 0), (-1.8, 0), (-0.6, 0), (0.6, 0), (1.8, 0), (3.0, 0), (4.2, 0)],
    [(-4.2, 0), (-3.0, 0.6), (-1.8, 1.2), (-0.6, 1.8), (0.6, 1.8), (1.8, 1.2), (3.0, 0.6), (4.2, 0)],
    [(-7.7, 0), (-5.5, 0), (-3.3, 0), (-1.1, 0), (1.1, 0), (3.3, 0), (5.5, 0), (7.7, 0)],
    [(-3.5, 0), (-2.5, 0), (-1.5, 0), (-0.5, 0), (0.5, 0), (1.5, 0), (2.5, 0), (3.5, 0)],
]


def form_3d():
    layouts = [{"name": "Form%d" % i, "position": [0, 0, 0], "children": [
        {"name": "Slot%d" % k, "position": [x, 0, z]} for k, (x, z) in enumerate(slots)]}
        for i, slots in enumerate(FORM_SLOTS)]
    soldier = model("SoldierModel", "spearman", 1.45, 0.0, "Spearman")
    return {"name": "Form3d", "position": [0, 0, 6], "components": [
        {"type": "FormPreviewCtrl"}, {"type": "PreviewCamera", "mCameraPoint": "CameraPoint", "mFieldOfView": 50}],
        "children": [{"name": "ListForm", "position": [0, 0, 0], "children": layouts},
                     {"name": "Troop", "position": [0, 0, 0]}, soldier,
                     {"name": "CameraPoint", "position": [0, 15, -22.5], "rotation": [43, 0, 0]}]}


# ---- Portal popup --------------------------------------------------------------------------------------

def portal_popup():
    comp = {"type": "PortalPopup", "mCostTxt": "Popup/UpgradeBtn/Price", "mUpgradeTxt": "Popup/UpgradeBtn/Caption",
            "mSpeedTxt": "Popup/Speed", "mVfx": "Popup/Glow", "mIgame": "Popup/Picture",
            "mUpgradeBtn": "Popup/UpgradeBtn", "upgadeValueTxt": "Popup/Gain"}
    close = button("CloseBtn", (390, 400), (110, 110), ORANGE, [label("Label", "X", (0, 0), (110, 110), 52, True, WHITE)],
                   shape="circle")
    popup = node("Popup", [rect((0, 0), (900, 920)), img(PANEL, "rounded", 28, BORDER, 3, shadow=True)], [
        label("Title", "Portal", (0, 360), (700, 90), 64, True, INK),
        node("Glow", [rect((0, 130), (330, 330)), img("#7FB8FF66", "circle", ray=False)]),
        node("Picture", [rect((0, 130), (250, 250)), img("#FFFFFF", "circle", outline="#1F4E9E", width=14,
                                                          ray=False)],
             [node("Swirl", [rect((0, 0), (170, 170)), img(BLUE, "circle", outline="#7FB8FF", width=10, ray=False)])]),
        label("Speed", "Speed: 6s", (0, -80), (700, 70), 48, True, INK),
        label("Gain", "Spawns 0.5 s sooner", (0, -150), (700, 56), 36, True, GREEN, active=False),
        button("UpgradeBtn", (0, -300), (520, 150), GREEN, [
            label("Caption", "Upgrade", (0, 34), (480, 56), 40, True, WHITE),
            icon("Icon", GEM_ICON, (-70, -28), (56, 56)),
            label("Price", "100", (90, -28), (200, 60), 42, True, WHITE, "middleLeft", best=22),
        ]),
        close,
    ])
    dim = node("Dim", [stretch(), img("#0D0F17AA", ray=True), {"type": "Button"}])
    return node("PortalPopup", [stretch(), {"type": "MenuUIComponet", "mMenuDef": 13, "mRootUI": "."}, comp],
                [dim, popup])


# ---- Commander screen ---------------------------------------------------------------------------------

HEROES = [("Knight", "UI/TroopIcons/troop_2"), ("Mage", "UI/TroopIcons/troop_4"), ("Archer", "UI/TroopIcons/troop_1")]


def hero_button(i):
    name, sprite = HEROES[i]
    return button("Hero%d" % i, (0, 0), (300, 170), WHITE, [
        node("FocusImg", [rect((0, -72), (240, 14)), img("#FFB02E", "rounded", 7, ray=False)], active=i == 0),
        icon("Icon", sprite, (-80, 8), (110, 110)),
        label("Label", name, (55, 8), (170, 60), 40, True, INK, best=24),
    ])


def skill_panel(name, lines):
    kids = []
    for k, (title, text) in enumerate(lines):
        y = 60 - 130 * k
        kids.append(label("Skill%dTitle" % k, title, (0, y + 30), (880, 56), 40, True, BLUE, "middleLeft"))
        kids.append(label("Skill%dText" % k, text, (0, y - 22), (880, 56), 32, False, "#4A5260", "middleLeft"))
    return node(name, [rect((0, -300), (1000, 330)), img(WHITE, "rounded", 28, BORDER, 3, shadow=True)], kids)


def commander_menu():
    comp = {"type": "CommanderMenu", "mUnlockBtn": "UnlockBtn", "mSelectBtn": "SelectBtn",
            "mCommingSoonBtn": "ComingSoon", "mKnightSkills": "KnightSkills", "mMageSkills": "MageSkills",
            "mArcherSkills": "ArcherSkills", "mLockIcon": "Window/Lock", "mCommanderList": "Heroes"}
    window = node("Window", [rect((0, 470), (1080, 620))],
                  [icon("Lock", "UI/Progression/lock", (380, 220), (120, 120))])
    heroes = node("Heroes", [rect((0, 40), (1000, 180)),
                             {"type": "HorizontalLayoutGroup", "mSpacing": 24, "mChildAlignment": "middleCenter"}],
                  [hero_button(i) for i in range(3)])
    unlock = button("UnlockBtn", (0, -620), (560, 160), ORANGE, [
        node("Price", [rect((60, -30), (300, 60))], [
            label("Text", "1850", (0, 0), (220, 60), 44, True, WHITE, "middleLeft", best=24)]),
        label("Caption", "Unlock", (0, 34), (520, 60), 44, True, WHITE),
        icon("Icon", GEM_ICON, (-90, -30), (56, 56)),
    ])
    select = button("SelectBtn", (0, -620), (560, 160), BLUE,
                    [label("Caption", "Select", (0, 0), (520, 140), 52, True, WHITE)])
    soon = node("ComingSoon", [rect((0, -620), (560, 140)), img("#8C949F", "rounded", 28, ray=False)],
                [label("Caption", "Coming soon", (0, 0), (520, 120), 52, True, WHITE)], active=False)
    return screen("CommanderMenu", 6, comp, [
        node("Top", [rect((0, -45), (0, 90), (0, 1), (1, 1)), img(PANEL, ray=True)]),
        node("Bottom", [rect((0, 0), (0, 1120), (0, 0), (1, 0), pivot=(0.5, 0)), img(PANEL, ray=True)]),
        header("Commander"),
        window, heroes,
        skill_panel("KnightSkills", [("Reinforcements", "Every open portal sends a quick burst of troops."),
                                     ("Shield", "Your troops take no damage for 2.5 seconds.")]),
        skill_panel("MageSkills", [("Lightning", "Strikes the enemies at the point you aim at."),
                                   ("Frost", "Slows the enemies there for 5 seconds.")]),
        skill_panel("ArcherSkills", [("Volley", "A rain of arrows. Coming soon."),
                                     ("Eagle eye", "Longer range for archers. Coming soon.")]),
        unlock, select, soon,
    ], background=None)


def commander_3d():
    heroes = [model("SwordMan", "swordsman", 1.75, 0.0, "Swordsman", active=True),
              model("Mage", "mage", 1.8, 0.0, "Mage"), model("Archer", "archer", 1.7, 0.0, "Archer")]
    return {"name": "Commander3D", "position": [0, 0, 6], "components": [
        {"type": "Commander3D", "mSwordMan": "SwordMan", "mMage": "Mage", "mArcher": "Archer"},
        {"type": "PreviewCamera", "mCameraPoint": "CameraPoint", "mFieldOfView": 42}],
        "children": heroes + [{"name": "CameraPoint", "position": [0, 1.1, -12], "rotation": [10.6, 0, 0]}]}


def main():
    write("Templates/UI/Menus/TroopTile", troop_tile())
    write("Templates/UI/Menus/InitialTroopItem", initial_item())
    write("Templates/UI/Menus/TroopMenu", troops_menu())
    write("Templates/UI/Menus/TroopDetailMenu", troop_detail_menu())
    write("Templates/Previews/TroopDetail3D", troop_detail_3d())
    write("Templates/UI/Menus/FormsMenu", forms_menu())
    write("Templates/UI/Menus/PortalPopup", portal_popup())
    write("Templates/UI/Menus/CommanderMenu", commander_menu())
    write("Templates/Previews/Commander3D", commander_3d())
    write("Templates/Previews/Form3d", form_3d())


if __name__ == "__main__":
    main()
