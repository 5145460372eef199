#!/usr/bin/env python3
"""Writes assets/Scenes/InfinitiGameScene.json: the infinite mode's field, managers and screens.

The player's formation slots are taken from the campaign battle scene, so both modes march the same way.
Run from the repository root after changing the layout here: tools/gen_infinite_scene.py
"""
import json
import os

ROOT = os.path.join(os.path.dirname(__file__), "..")
CAMPAIGN = os.path.join(ROOT, "assets/Scenes/GamePlaySence.json")
OUT = os.path.join(ROOT, "assets/Scenes/InfinitiGameScene.json")
POPUP_OUT = os.path.join(ROOT, "assets/Templates/UI/Menus/InfinitiBattlePopup.json")
# (gems, item id, amount, icon)
OFFERS = [(30, 0, 1500, "UI/ItemsIcon/icon_gold"), (50, 1, 25, "UI/ItemsIcon/icon_gem"),
          (40, 2, 3, "UI/ItemsIcon/icon_book")]

DARK = "#1E2430"
PANEL = "#F4EFE6"
GREEN = "#3FAE4B"
BLUE = "#2F6FD6"
ORANGE = "#E58A1F"
VIOLET = "#6B4FA0"
SHADE = "#1E2430B0"

ENEMY_SPAWN_Z = 58.0
PLAYER_SPAWN_Z = -8.0
BASE_TROOPS = [(0, 12), (1, 12), (2, 10), (3, 7), (4, 6)]
CHESTS = ["UI/Chest/chest_normal", "UI/Chest/chest_big", "UI/Chest/chest_epic"]


def rt(pos=(0, 0), size=(0, 0), amin=(0.5, 0.5), amax=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "mAnchorMin": list(amin), "mAnchorMax": list(amax or amin),
            "mPivot": list(pivot), "mAnchoredPosition": list(pos), "mSizeDelta": list(size)}


def stretch(inset=(0, 0)):
    return rt((0, 0), inset, (0, 0), (1, 1))


def img(color, shape="rounded", ray=True, outline="#00000040", width=3, shadow=False, sprite=None, **extra):
    c = {"type": "Image", "mColor": color, "mShape": shape, "mRaycastTarget": ray}
    if outline:
        c["mOutlineColor"] = outline
        c["mOutlineWidth"] = width
    if shadow:
        c["mShadow"] = True
    if sprite:
        c["mSprite"] = sprite
        c["mPreserveAspect"] = True
    c.update(extra)
    return c


def text(value, size=40, bold=True, color="#FFFFFF", align="middleCenter", outline=True):
    c = {"type": "Text", "mText": value, "mFontSize": size, "mBold": bold, "mColor": color,
         "mAlignment": align, "mWrap": False, "mRaycastTarget": False, "mBestFit": True, "mMaxSize": size,
         "mMinSize": 20}
    if outline:
        c["mOutlineColor"] = DARK
        c["mOutlineWidth"] = 3
    return c


def obj(name, components, children=None, active=True, **extra):
    o = {"name": name}
    if not active:
        o["active"] = False
    o.update(extra)
    o["components"] = components
    if children:
        o["children"] = children
    return o


def label(name, value, pos=(0, 0), size=(400, 80), font=40, color="#FFFFFF", outline=True, amin=(0.5, 0.5),
          align="middleCenter", bold=True):
    return obj(name, [rt(pos, size, amin), text(value, font, bold, color, align, outline)])


def icon(name, sprite, pos, size):
    return obj(name, [rt(pos, (size, size)), img("#FFFFFF", outline=None, ray=False, sprite=sprite)])


def button(name, caption, pos, size, color, amin=(0.5, 0.5), children=None, font=40, active=True, extra=None):
    kids = [obj("Label", [stretch((-16, -8)), text(caption, font)])] + (children or [])
    return obj(name, [rt(pos, size, amin), img(color, shadow=True), {"type": "Button"}] + (extra or []), kids,
               active)


def replay_button(y):
    """The Watch replay button of the run's victory and defeat screens."""
    return button("WatchReplayBtn", "Watch replay", (0, y), (460, 100), BLUE, extra=[{"type": "WatchReplayBtn"}])


def dim(name, children, active=False, components=None):
    return obj(name, [stretch(), img("#00000090", outline=None)] + (components or []), children, active)


def panel(name, pos, size, children, color=PANEL, amin=(0.5, 0.5), active=True):
    return obj(name, [rt(pos, size, amin), img(color, shadow=True)], children, active)


def bar_button(name, caption, x, color, light, lockable):
    kids = [obj("highlight", [stretch((14, 14)), img(light, ray=False, outline="#FFD04A", width=8,
                                                       mCornerRadius=34)], active=False),
            obj("Label", [stretch((-16, -8)), text(caption, 40)])]
    if lockable:
        kids.append(obj("Panel", [stretch(), img("#555A63C0")],
                        [obj("Lock", [stretch((-16, -8)), text("LOCKED", 30)])]))
    return obj(name, [rt((x, 0), (180, 110)), img(color, shadow=True), {"type": "Button"}], kids)


def bonus_row(name, caption, y, value):
    return obj(name + "Row", [rt((0, y), (300, 48), (0.5, 1))], [
        label("Caption", caption, (-60, 0), (170, 48), 30, PANEL, False, align="middleLeft"),
        obj(name, [rt((90, 0), (120, 48)), text(value, 34, align="middleRight")])])


def chip(name, sprite, x):
    return obj(name, [rt((x, 0), (250, 84)), img("#1E2430B3", outline="#FFFFFF40", mCornerRadius=42)], [
        icon("Icon", sprite, (-88, 0), 80),
        obj("Amount", [rt((22, 0), (150, 64)), text("0", 38, align="middleLeft", outline=False)])])


def field():
    with open(CAMPAIGN) as f:
        campaign = {o["name"]: o for o in json.load(f)["objects"]}
    rocks = []
    for i, (x, z) in enumerate([(-14, 20), (13, 34), (-12, 50), (15, 8), (-15, -4), (12, 62)]):
        rocks.append(obj("Rock%d" % i, [{"type": "Figure", "mKind": "rock", "mPalette": "neutral",
                                          "mHeight": 1.2}], position=[x, 0, z]))
    return [
        obj("Battlefield", [{"type": "NavMeshSurface", "mWalkableMin": [-18, -22], "mWalkableMax": [18, 76],
                             "mAgentRadius": 0.45, "mCellSize": 0.4}]),
        obj("Ground", [{"type": "BoxCollider", "mSize": [40, 1, 104]}], layer=12, position=[0, -0.5, 27]),
        obj("Main Camera", [{"type": "Camera", "mFieldOfView": 60, "mNearClipPlane": 0.3, "mFarClipPlane": 400},
                            {"type": "FrontLineCamera"}], tag="MainCamera", position=[0, 24, -30],
            rotation=[50, 0, 0]),
        obj("BattleAudioPlayer", [{"type": "AudioSource"}]),
        obj("Scenery", [], rocks),
        campaign["PlayerForms"],
        obj("TheCommander", [{"type": "TheCommanderCtrl", "mType": 0, "LIMITTROOPS": 100000,
                              "mPlayerTroopTxt": "MainUI/TopBar/PlayerTroopTxt"}]),
        obj("EnemyCommander", [{"type": "TheCommanderCtrl", "mType": 1, "LIMITTROOPS": 100000,
                                "mEnemyTroopTxt": "MainUI/TopBar/EnemyTroopTxt"}]),
        campaign["AdsServiceMng"],
    ]


def managers():
    ui = "MainUI/"
    mode = {"type": "InfinitiGameMng",
            "mEnemyCommander": "/EnemyCommander", "mPlayerCommander": "/TheCommander",
            "mHPBonus": ui + "GameplayUI/BonusPanel/HPBonusRow/HPBonus",
            "mAtkBonus": ui + "GameplayUI/BonusPanel/AtkBonusRow/AtkBonus",
            "mDefBonus": ui + "GameplayUI/BonusPanel/DefBonusRow/DefBonus",
            "mAtkSpdBonus": ui + "GameplayUI/BonusPanel/AtkSpdBonusRow/AtkSpdBonus",
            "mAtkRangeBonus": ui + "GameplayUI/BonusPanel/AtkRangeBonusRow/AtkRangeBonus",
            "mLvlTxt": ui + "TopBar/LevelTxt", "mBattlTxt": ui + "ChooseLayer/RandomTroopPanel/BattleTxt",
            "mGameplayUI": ui + "GameplayUI", "mBottomLayer": ui + "GameplayUI/BottomBar/BottomLayer",
            "mEnemyTroopTxt": ui + "EnemyTroopInfo", "mSpawnEnemyPos": "/GamePlayObjs/SpawnEnemyPos",
            "mVictoryMenu": ui + "InfinitiVictoryMenu", "mFailMenu": ui + "FailMenu",
            "mPauseMenu": ui + "PauseMenu", "mChestMenu": ui + "InfinitiBattleChestMenu",
            "mRandomTroopPanel": ui + "ChooseLayer/RandomTroopPanel", "mBattleBtn": ui + "ChooseLayer/BattleBtn",
            "mPlayerTroopMng": "/GamePlayObjs/PlayerTroopMng",
            "mSpdSlider": ui + "GameplayUI/SpeedSlider", "mTapSpd": 8, "mTotalTimeReduction": 5,
            "mListChestPref": ["Chests/Chest_0", "Chests/Chest_1", "Chests/Chest_2"],
            "mHegistTxt": ui + "FailMenu/Panel/HegistTxt", "mCurrentTxt": ui + "FailMenu/Panel/CurrentTxt",
            "mLoadingScreen": ui + "LoadingScreen", "mLoadingSlider": ui + "LoadingScreen/LoadingSlider",
            "FPS": ui + "TopBar/FpsTxt"}
    choose = ui + "ChooseLayer/"
    roster = {"type": "PlayerTroopMng", "mPlayerBaseTroops": 10,
              "mListTroopBtn": [choose + "BaseTroopPanel/Troops/Troop%d" % i for i, _ in BASE_TROOPS],
              "mBaseTroopTxt": choose + "BaseTroopPanel/Title", "mBaseTroopPanel": choose + "BaseTroopPanel",
              "mRandomTroopPanel": choose + "RandomTroopPanel",
              "mRandomTroopObj": choose + "RandomTroopPanel/TroopImg",
              "mRandomTroopLvlObj": choose + "RandomTroopPanel/TroopLvl",
              "mRandomTroopNumObj": choose + "RandomTroopPanel/TroopNum",
              "mUnknowSpriteTroop": "UI/TroopIcons/troop_0_shadow_2",
              "mRollBtn": choose + "RandomTroopPanel/RollBtn", "mRollVFX": "/GamePlayObjs/RollVFX",
              "LIMIT_ROLL": 2, "mReinforObj": ui + "ReinforObj", "mReinForeImg": ui + "ReinforObj/TroopImg",
              "mReinforLvl": ui + "ReinforObj/TroopLvl", "mReinforNum": ui + "ReinforObj/TroopNum",
              "mBattleBtn": choose + "BattleBtn", "mPlayerCommander": "/TheCommander",
              "mSpawnTroopPos": "/GamePlayObjs/SpawnTroopPos", "mProfileInve": ui + "Currency",
              "mInfinitiGameMng": "/GamePlayObjs/InfinitiGameMng"}
    return obj("GamePlayObjs", [], [
        obj("InfinitiGameMng", [mode]),
        obj("PlayerTroopMng", [roster]),
        obj("SpawnEnemyPos", [], position=[0, 0, ENEMY_SPAWN_Z], rotation=[0, 180, 0]),
        obj("SpawnTroopPos", [], position=[0, 0, PLAYER_SPAWN_Z]),
        obj("RollVFX", [{"type": "ParticleEffect"}], position=[0, 0, PLAYER_SPAWN_Z]),
    ])


def top_bar():
    return [
        obj("TopBar", [rt((0, -53), (-80, 140), (0, 1), (1, 1), (0.5, 1)), img(SHADE, ray=False)], [
            obj("PlayerTroopTxt", [rt((170, 0), (300, 90), (0, 0.5), pivot=(0, 0.5)), text("0/100", 52)]),
            label("LevelTxt", "Level 1", (60, 0), (280, 90), 52),
            obj("EnemyTroopTxt", [rt((-20, 0), (300, 90), (1, 0.5), pivot=(1, 0.5)), text("0/100", 52)]),
            obj("FpsTxt", [rt((-20, -30), (160, 40), (1, 0), pivot=(1, 0.5)), text("60", 30, False)]),
        ]),
        obj("Button_Pause", [rt((110, -123), (120, 120), (0, 1)), img(BLUE, shadow=True), {"type": "Button"}],
            [obj("Label", [stretch((-16, -8)), text("II", 40)])]),
        obj("Currency", [rt((0, -250), (800, 90), (0.5, 1)),
                         {"type": "UpdateInventory", "TxGold": "MainUI/Currency/CoinChip/Amount",
                          "TxGem": "MainUI/Currency/CashChip/Amount",
                          "TxInifinityGem": "MainUI/Currency/GemChip/Amount"}],
            [chip("CoinChip", "UI/ItemsIcon/icon_gold", -270), chip("CashChip", "UI/ItemsIcon/icon_gem", 0),
             chip("GemChip", "UI/ItemsIcon/icon_infinity_gem", 270)], tag="PlayerInventory"),
        obj("EnemyTroopInfo", [rt((0, 330), (760, 120)), img("#1E2430C0", ray=False, mCornerRadius=40)],
            [label("Text", "Enemy Troops: 12", (0, 0), (720, 100), 60)]),
    ]


def choose_layer():
    troops = []
    for i, (troop, count) in enumerate(BASE_TROOPS):
        troops.append(obj("Troop%d" % i, [rt((-380 + i * 190, 0), (170, 170)),
                                         img("#FFFFFF", sprite="UI/TroopIcons/troop_%d" % troop, shadow=True),
                                         {"type": "Button"}],
                          [label("Count", "x%d" % count, (0, -70), (160, 50), 34)]))
    base = panel("BaseTroopPanel", (0, 880), (1000, 330), [
        label("Title", "Choose Your Initial Troops.", (0, 120), (900, 70), 44, DARK, False),
        obj("Troops", [rt((0, -30), (1000, 200))], troops)], amin=(0.5, 0))
    price = obj("PriceTag", [rt((0, -78), (170, 56)), img(DARK, outline=None, mCornerRadius=28)], [
        icon("Icon", "UI/ItemsIcon/icon_gem", (-48, 0), 48),
        label("Cost", "10", (24, 0), (90, 50), 34)], active=False)
    roll = obj("RollBtn", [rt((250, 10), (300, 120)), img(ORANGE, shadow=True), {"type": "Button"}], [
        obj("Label", [stretch((-16, -8)), text("Roll", 48)]), price])
    rolled = panel("RandomTroopPanel", (0, 480), (1000, 340), [
        label("BattleTxt", "Battle: 1", (0, 125), (900, 70), 48, DARK, False),
        obj("TroopImg", [rt((-250, -10), (200, 200)),
                         img("#FFFFFF", sprite="UI/TroopIcons/troop_0_shadow_2", shadow=True)]),
        obj("TroopLvl", [rt((-250, -140), (200, 50)), text("Lvl 1", 36)], active=False),
        obj("TroopNum", [rt((-60, -10), (160, 90)), text("x4", 60)], active=False),
        # Under the roll button, clear of the rolled troop's level below its picture.
        label("Hint", "Roll your troops for this battle", (250, -112), (460, 44), 28, DARK, False, bold=False),
        roll], amin=(0.5, 0))
    fight = button("BattleBtn", "FIGHT!", (0, 210), (460, 150), GREEN, (0.5, 0), font=64)
    return obj("ChooseLayer", [stretch()], [base, rolled, fight])


def gameplay_ui():
    bar = obj("BottomBar", [rt((0, 0), (-80, 260), (0, 0), (1, 0), (0.5, 0)), img(SHADE)], [
        obj("BottomLayer", [rt((0, -75), (0, 120), (0, 1), (1, 1), (0.5, 1))], [
            bar_button("AtkBtn", "ATTACK", -400, ORANGE, "#F7A43C", False),
            bar_button("Form0Btn", "FORM 1", -200, BLUE, "#4C8DF2", True),
            bar_button("Form1Btn", "FORM 2", 0, BLUE, "#4C8DF2", True),
            bar_button("Form2Btn", "FORM 3", 200, BLUE, "#4C8DF2", True),
            bar_button("Form3Btn", "FORM 4", 400, BLUE, "#4C8DF2", True)])])
    slider = obj("SpeedSlider", [rt((-90, 560), (70, 520), (1, 0)), img("#3A4150C0"),
                                 {"type": "Slider", "mDirection": "bottomToTop", "mMinValue": 0, "mMaxValue": 100,
                                  "mWholeNumbers": True, "mInteractable": False,
                                  "mFillRect": "MainUI/GameplayUI/SpeedSlider/Fill"}], [
        obj("Fill", [rt((0, 0), (0, 0), (0, 0), (1, 0), (0.5, 0)), img(ORANGE, ray=False, outline=None)]),
        label("Caption", "SPEED", (0, 300), (160, 50), 34),
        label("Hint", "TAP!", (0, -290), (160, 50), 34)])
    bonus = obj("BonusPanel", [rt((200, 640), (340, 300), (0, 0)), img("#1E2430C0", ray=False)], [
        bonus_row("HPBonus", "HP", -34, "+0%"), bonus_row("AtkBonus", "ATK", -88, "+0%"),
        bonus_row("DefBonus", "DEF", -142, "+0%"), bonus_row("AtkSpdBonus", "ATK SPD", -196, "+0%"),
        bonus_row("AtkRangeBonus", "RANGE", -250, "+0")])
    return obj("GameplayUI", [stretch()], [bar, slider, bonus], active=False)


def reinforcement():
    return obj("ReinforObj", [rt((0, 1040), (900, 330), (0.5, 0)), img(PANEL, shadow=True)], [
        label("Title", "Reinforcements!", (0, 120), (800, 70), 52, DARK, False),
        obj("TroopImg", [rt((-260, -20), (180, 180)), img("#FFFFFF", sprite="UI/TroopIcons/troop_0",
                                                          shadow=True)]),
        obj("TroopLvl", [rt((-260, -130), (200, 48)), text("Lvl 1", 34)]),
        obj("TroopNum", [rt((-70, -20), (160, 90)), text("6", 60)]),
        button("WatchBtn", "WATCH AD", (220, -30), (320, 120), GREEN)], active=False)


def victory_menu():
    reward = obj("RewardMenu", [rt((0, 40), (700, 460))], [
        icon("CoinIcon", "UI/ItemsIcon/icon_gold", (-160, 120), 110),
        obj("CoinTxt", [rt((60, 120), (300, 90)), text("x0", 60, align="middleLeft", color=DARK, outline=False)]),
        icon("GemIcon", "UI/ItemsIcon/icon_infinity_gem", (-160, -10), 110),
        obj("GemTxt", [rt((60, -10), (300, 90)), text("x0", 60, align="middleLeft", color=DARK, outline=False)]),
        button("ClaimBtn", "CLAIM", (-170, -160), (300, 120), GREEN),
        button("Claimx3Btn", "x3 AD", (170, -160), (300, 120), ORANGE)])
    options = obj("OptionMenu", [rt((0, -120), (700, 300))], [
        button("NextBtn", "NEXT LEVEL", (0, 110), (460, 120), GREEN),
        button("HomeBtn", "HOME", (0, -25), (460, 110), BLUE),
        replay_button(-150)], active=False)
    menu = {"type": "InfinitiVictoryMenu", "mRewarMenu": "MainUI/InfinitiVictoryMenu/Panel/RewardMenu",
            "mOptioMenu": "MainUI/InfinitiVictoryMenu/Panel/OptionMenu",
            "mRewardText": "MainUI/InfinitiVictoryMenu/Panel/RewardMenu/CoinTxt",
            "mInfinityGemRewadTxt": "MainUI/InfinitiVictoryMenu/Panel/RewardMenu/GemTxt",
            "mClaimBtn": "MainUI/InfinitiVictoryMenu/Panel/RewardMenu/ClaimBtn",
            "mClaimx3Btn": "MainUI/InfinitiVictoryMenu/Panel/RewardMenu/Claimx3Btn",
            "mProfileInve": "MainUI/Currency", "mInfinitiGameMng": "/GamePlayObjs/InfinitiGameMng"}
    return dim("InfinitiVictoryMenu", [panel("Panel", (0, 0), (860, 760), [
        label("Title", "Victory!", (0, 290), (760, 110), 72, "#3FAE4B"),
        reward, options])], components=[menu])


def chest_menu():
    base = "MainUI/InfinitiBattleChestMenu/Panel/"
    rewards = obj("RewarCanvas", [rt((0, 40), (700, 300))], [
        obj("Coin", [rt((-150, 0), (140, 140)), img("#FFFFFF", outline=None, ray=False,
                                                    sprite="UI/ItemsIcon/icon_gold")],
            [obj("CoinTxt", [rt((0, -100), (260, 70)), text("0", 52, color=DARK, outline=False)])]),
        obj("Cash", [rt((150, 0), (140, 140)), img("#FFFFFF", outline=None, ray=False,
                                                   sprite="UI/ItemsIcon/icon_gem")],
            [obj("CashTxt", [rt((0, -100), (260, 70)), text("0", 52, color=DARK, outline=False)])])],
        active=False)
    menu = {"type": "InfinitiBattleChestMenu", "mChestImage": base + "ChestImg", "mOpenBtn": base + "OpenBtn",
            "mSkipBtn": base + "SkipBtn", "mClaimBtn": base + "ClaimBtn", "mRewarCanvas": base + "RewarCanvas",
            "mTextTitle": base + "Title", "ListChestImg": CHESTS,
            "mInfinitiBattleMng": "/GamePlayObjs/InfinitiGameMng", "mProfileInve": "MainUI/Currency"}
    return dim("InfinitiBattleChestMenu", [panel("Panel", (0, 0), (860, 820), [
        label("Title", "You get a chest. Open it?", (0, 320), (780, 90), 52, DARK, False),
        obj("ChestImg", [rt((0, 60), (360, 360)), img("#FFFFFF", outline=None, ray=False, sprite=CHESTS[0])]),
        rewards,
        button("OpenBtn", "OPEN (AD)", (0, -220), (460, 120), GREEN),
        button("SkipBtn", "SKIP", (0, -340), (300, 90), BLUE),
        button("ClaimBtn", "CLAIM", (0, -250), (460, 120), GREEN, active=False)])], components=[menu])


def fail_menu():
    return dim("FailMenu", [panel("Panel", (0, 0), (820, 860), [
        label("Title", "Defeat", (0, 320), (760, 110), 72, "#C0392B"),
        obj("HegistTxt", [rt((0, 180), (700, 70)), text("Highest Batte: 1", 44, color=DARK, outline=False)]),
        obj("CurrentTxt", [rt((0, 100), (700, 70)), text("Current Batte: 1", 44, color=DARK, outline=False)]),
        button("RetryBtn", "RETRY", (0, -50), (460, 120), GREEN),
        button("HomeBtn", "HOME", (0, -185), (460, 110), BLUE),
        replay_button(-315)])])


def pause_menu():
    return dim("PauseMenu", [panel("Panel", (0, 0), (820, 600), [
        label("Title", "Paused", (0, 190), (760, 110), 72, DARK, False),
        button("ResumeBtn", "RESUME", (0, 20), (460, 120), GREEN),
        button("HomeBtn", "HOME", (0, -130), (460, 110), ORANGE)])])


def loading():
    return obj("LoadingScreen", [stretch(), img(DARK, outline=None)], [
        label("LoadingText", "Loading...", (0, 80), (700, 80), 52, outline=False),
        obj("LoadingSlider", [rt((0, -40), (700, 40)), img("#3A4150", ray=False),
                              {"type": "Slider", "mFillRect": "MainUI/LoadingScreen/LoadingSlider/Fill",
                               "mInteractable": False}],
            [obj("Fill", [rt((0, 0), (0, 0), (0, 0), (0, 1), (0, 0.5)), img(GREEN, ray=False)])])],
        active=False)


def main_ui():
    layers = [obj(n, [stretch()]) for n in ("CharHPBar", "CharLvls", "BuffSpdUI", "BuffIgnoreDameUI")]
    return obj("MainUI", [{"type": "Canvas", "mReferenceResolution": [1080, 1920], "mKeepAspect": True}],
               layers + top_bar() + [choose_layer(), gameplay_ui(), reinforcement(), victory_menu(),
                                     chest_menu(), fail_menu(), pause_menu(), loading()])


def entry_popup():
    offers = []
    for i, (cost, item, amount, sprite) in enumerate(OFFERS):
        offers.append(obj("Offer%d" % i, [rt((-260 + i * 260, 0), (230, 300)), img("#FFFFFF", shadow=True,
                                                                                   outline="#C9BFAE"),
                                          {"type": "Button"},
                                          {"type": "InfinityShopItem", "mCost": cost, "mItemType": item,
                                           "mValue": amount, "mPopup": "."}], [
            icon("Icon", sprite, (0, 50), 120),
            obj("Amount", [rt((0, -35), (210, 56)), text("x%d" % amount, 40, color=DARK, outline=False)]),
            obj("Price", [rt((0, -105), (190, 64)), img(VIOLET, outline=None, mCornerRadius=32)], [
                icon("Gem", "UI/ItemsIcon/icon_infinity_gem", (-55, 0), 52),
                obj("Cost", [rt((20, 0), (110, 54)), text(str(cost), 38)])])]))
    popup = obj("Popup", [rt((0, 0), (900, 1060)), img(PANEL, shadow=True, outline="#C9BFAE")], [
        obj("Ribbon", [rt((0, -10), (620, 130), (0.5, 1)), img(VIOLET, outline="#4A3572", width=5,
                                                                shadow=True, mCornerRadius=40)],
            [label("Title", "Endless Battle", (0, 0), (580, 110), 64)]),
        obj("CloseBtn", [rt((-30, -30), (100, 100), (1, 1)), img("#E0443A", shape="circle", outline="#9E2A22",
                                                                 width=4, shadow=True), {"type": "Button"}],
            [label("Glyph", "X", (0, 0), (100, 100), 52)]),
        obj("HighestTxt", [rt((0, 330), (800, 70)), text("Highest Battle Level: 1", 44, color=DARK,
                                                         outline=False)]),
        obj("Gems", [rt((0, 240), (300, 90)), img("#1E2430B3", outline="#FFFFFF40", mCornerRadius=45)], [
            icon("Icon", "UI/ItemsIcon/icon_infinity_gem", (-100, 0), 80),
            obj("GemTxt", [rt((20, 0), (170, 70)), text("0", 44, align="middleLeft", outline=False)])]),
        label("OffersTitle", "Spend your Infinity Gems", (0, 140), (800, 60), 40, DARK, False),
        obj("Offers", [rt((0, -70), (820, 320))], offers),
        obj("FightBtn", [rt((0, -390), (480, 150)), img(GREEN, shadow=True), {"type": "Button"}],
            [obj("Label", [stretch((-16, -8)), text("FIGHT!", 64)])])])
    root = obj("InfinitiBattlePopup", [stretch(), {"type": "MenuUIComponet", "mMenuDef": 14},
                                        {"type": "InfinitiBattlePopup",
                                         "mHighestTxt": "PopupNode/Popup/HighestTxt",
                                         "mGemTxt": "PopupNode/Popup/Gems/GemTxt",
                                         "mPopupNode": "PopupNode", "mFightBtn": "PopupNode/Popup/FightBtn"}], [
        obj("Dim", [stretch(), img("#0D0F1799", outline=None), {"type": "Button", "mPressedOffset": 0}]),
        obj("PopupNode", [stretch()], [popup])])
    return root


def tutorial():
    """The first-infinite-battle guide: the base troop, the roll and the fight button, in that order."""
    return {"template": "UI/Tutorial/TutorialGuide", "name": "FirstInfinitiBattleTutorial",
            "components": [{"type": "TutMng", "mType": 2, "mListUIObjStep": [
                "/MainUI/ChooseLayer/BaseTroopPanel/Troops/Troop0",
                "/MainUI/ChooseLayer/RandomTroopPanel/RollBtn",
                "/MainUI/ChooseLayer/BattleBtn"]}]}


def write(path, document):
    with open(path, "w") as f:
        json.dump(document, f, indent=2)
        f.write("\n")


def main():
    write(OUT, {"objects": field() + [managers(), main_ui(), tutorial()]})
    write(POPUP_OUT, entry_popup())


if __name__ == "__main__":
    main()
