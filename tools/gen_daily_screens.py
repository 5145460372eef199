"""Writes the screen templates of the daily features (missions, roulette, idle reward, reward path,
new-player reward) under assets/Templates/UI/Menus."""
from ui_kit import *  # noqa: F401,F403

import math
import os

MENUS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "Templates", "UI", "Menus", "")


def fx(name, target, template):
    return node(name, [rect((0, 0), (10, 10)),
                       {"type": "Fx_Collect", "mItemVfx": template, "Num_Item": 8}])


def screen_root(name, menu_def, component, tag=None):
    root = {"name": name, "components": [
        stretch(), {"type": "MenuUIComponet", "mMenuDef": menu_def, "mRootUI": "."}, component]}
    if tag:
        root["tag"] = tag
    return root


def close_button(pos):
    return button("CloseBtn", "Close", pos, (300, 110), BLUE, "#1F4E9E", 40)


def mission_item():
    """One mission row: title, description, the progress part or the done part."""
    reward = lambda prefix, x: [
        node("Icon" + prefix, [rect((x, 0), (70, 70)), image(sprite="UI/ItemsIcon/icon_gold", raycast=False)]),
        label("Number" + prefix, "x0", (x + 95, 0), (120, 60), size=36, bold=True, align="middleLeft"),
    ]
    progress = node("Progress", [rect((230, -30), (380, 120))], reward("Progress", -150) + [
        node("Slider", [rect((0, -45), (360, 40)), image("#D8CFBF", "rounded", 20),
                        {"type": "Slider", "mInteractable": False, "mFillRect": "Progress/Slider/Fill",
                         "mMaxValue": 1}], [
            node("Fill", [rect((0, 0), (0, 0), (0, 0), (0, 1), (0, 0.5)), image(GREEN, "rounded", 20,
                                                                                   raycast=False)]),
            label("Text", "0/0", (0, 0), (360, 40), size=28, color="#FFFFFF", bold=True, outline=2),
        ])])
    done = node("Done", [rect((230, -30), (380, 120))], reward("Done", -150) + [
        button("ClaimBtn", "Claim", (90, 0), (200, 90), GREEN, "#2B7E35", 38)])
    return node("MissionItem", [rect((0, 0), (880, 200)), image("#FFFFFF", "rounded", 24, BORDER, 3),
                                {"type": "MissionItem", "alarmIcon": "Alarm", "textTitle": "Title",
                                 "textDetail": "Detail", "doneObj": "Done", "iconDoneRW": "Done/IconDone",
                                 "numberItemsRW": "Done/NumberDone", "progressObj": "Progress",
                                 "iconProgressRW": "Progress/IconProgress",
                                 "numberProgressRW": "Progress/NumberProgress",
                                 "sliderProgress": "Progress/Slider", "buttonClaim": "Done/ClaimBtn"}], [
        node("Alarm", [rect((-395, 55), (56, 56)), image(sprite=MissionIcon, raycast=False)]),
        label("Title", "Title", (-150, 50), (420, 60), size=44, bold=True, align="middleLeft", best_fit=True),
        label("Detail", "Null", (-150, -30), (420, 100), size=32, color="#4A5160", align="upperLeft",
              wrap=True),
        progress, done])


MissionIcon = "UI/ItemsIcon/notification_small_icon_red"


def daily_mission_menu():
    root = screen_root("DailyMissionMenu", 9, {
        "type": "DailyMissionMenu", "scrollListObj": "Popup/List/Content", "contenObj": "Templates/MissionItem",
        "mPopupNode": "Popup", "mRenewTxt": "Popup/RenewTxt", "mCoinCollectVFX": "Popup/CoinFx",
        "mCashCollectVFX": "Popup/CashFx"}, "DailyMissionMenu")
    root["children"] = [
        dim(),
        panel("Popup", (960, 1640), (0, -40), [
            currency_chips("Popup/Inventory", (0, 890)),
            label("Title", "Daily Missions", (0, 740), (800, 100), size=72, bold=True),
            label("RenewTxt", "New missions in 0 h 0 min (00:00 UTC)", (0, 660), (860, 50), size=30,
                  color="#4A5160"),
            node("List", [rect((0, -40), (900, 1300)), image("#E6DDCC", "rounded", 24), {"type": "Mask"},
                          {"type": "ScrollRect", "mContent": "Popup/List/Content", "mHorizontal": False,
                           "mVertical": True}], [
                node("Content", [rect((0, 0), (880, 0), (0.5, 1), (0.5, 1), (0.5, 1)),
                                 {"type": "VerticalLayoutGroup", "mSpacing": 16, "mPaddingTop": 12,
                                  "mPaddingBottom": 12, "mChildAlignment": "upperCenter"},
                                 {"type": "ContentSizeFitter", "mVerticalFit": "preferredSize"}])]),
            close_button((0, -770)),
            fx("CoinFx", 0, "Templates/UI/Popups/CollectCoin"),
            fx("CashFx", 1, "Templates/UI/Popups/CollectCash"),
        ]),
        node("Templates", [rect((0, 0), (0, 0))], [{"template": "UI/Menus/MissionItem", "name": "MissionItem"}],
             active=False),
    ]
    return root


SECTOR_ANGLES = [45, 90, 135, 180, 225, 270, 315, 0]
SECTOR_ITEMS = [1, 0, 1, 0, 1, 0, 0, 0]
# Base amounts before the star raise: the rare sectors (4 and 3 chances in 99) pay the most.
SECTOR_AMOUNTS = [5, 500, 30, 100, 15, 250, 150, 100]
ICONS = {0: "UI/ItemsIcon/icon_gold", 1: "UI/ItemsIcon/icon_gem"}


def sector(i):
    """Sector i on its ray: the icon near the rim, the amount inside it."""
    phi = math.radians(90 - SECTOR_ANGLES[i])
    at = lambda r: (round(r * math.cos(phi), 1), round(r * math.sin(phi), 1))
    return node("Sector%d" % i, [rect((0, 0), (760, 760))], [
        label("Amount", str(SECTOR_AMOUNTS[i]), at(175), (170, 64), size=46, color="#FFFFFF", bold=True,
              outline=3),
        node("Icon", [rect(at(285), (96, 96)), image(sprite=ICONS[SECTOR_ITEMS[i]], raycast=False)]),
    ])


def reward_popup():
    return node("RewardPopup", [stretch(), image([0.05, 0.06, 0.09, 0.7], raycast=True),
                                {"type": "Popup_Reward", "ItemIcon": "Popup/RewardPopup/Panel/ItemIcon",
                                 "NumberItem": "Popup/RewardPopup/Panel/NumberItem"}], [
        panel("Panel", (700, 620), (0, 60), [
            label("Title", "You won!", (0, 220), (600, 90), size=64, bold=True),
            node("ItemIcon", [rect((0, 50), (200, 200)), image(sprite="UI/ItemsIcon/icon_gold", raycast=False)]),
            label("NumberItem", "x0", (0, -100), (500, 90), size=64, bold=True),
            button("CollectBtn", "Collect", (0, -220), (360, 120)),
        ])], active=False)


def roulette_menu():
    root = screen_root("RouleteMenu", 10, {
        "type": "RouleteMenu", "Circle": "Popup/Wheel", "listItem": "Popup/Wheel/Sectors",
        "RewardPopup": "Popup/RewardPopup", "SpinButton": "Popup/SpinBtn", "AdsButton": "Popup/AdsBtn",
        "AlarmIcon": "Popup/SpinBtn/Badge", "Fx_Gold_collect": "Popup/CoinFx", "Fx_Gem_collect": "Popup/CashFx",
        "mInventory": "Popup/Inventory", "mPopupNode": "Popup"})
    badge = node("Badge", [rect((190, 55), (64, 64)),
                           image(sprite="UI/ItemsIcon/notification_small_icon_red", raycast=False)],
                 [label("Count", "0", (0, 0), (64, 64), size=34, color="#FFFFFF", bold=True)], active=False)
    root["children"] = [
        dim(),
        panel("Popup", (960, 1640), (0, -40), [
            currency_chips("Popup/Inventory", (0, 890)),
            label("Title", "Daily Spin", (0, 740), (800, 100), size=72, bold=True),
            label("Subtitle", "2 free spins a day, up to 4 more by video", (0, 660), (860, 50), size=32,
                  color="#4A5160"),
            node("Wheel", [rect((0, 140), (760, 760)), image(sprite="UI/Roulette/wheel", raycast=False)],
                 [node("Sectors", [stretch()], [sector(i) for i in range(8)])]),
            label("Pointer", "\u25bc", (0, 540), (120, 110), size=96, color="#D8343A", bold=True, outline=3),
            button("SpinBtn", "FREE SPIN!", (0, -380), (460, 140), GREEN, "#2B7E35", 56, children=[badge]),
            button("AdsBtn", "Watch a video: +1 spin", (0, -560), (560, 130), BLUE, "#1F4E9E", 36,
                   children=[label("Count", "4/4", (0, -48), (200, 40), size=28, color="#FFFFFF", bold=True,
                                   outline=2)]),
            close_button((0, -740)),
            fx("CoinFx", 0, "Templates/UI/Popups/CollectCoin"),
            fx("CashFx", 1, "Templates/UI/Popups/CollectCash"),
            reward_popup(),
        ]),
    ]
    return root


def icon_row(name, sprite, value_name, value, y):
    return node(name, [rect((0, y), (700, 110))], [
        node("Icon", [rect((-120, 0), (96, 96)), image(sprite=sprite, raycast=False)]),
        label(value_name, value, (60, 0), (300, 90), size=60, bold=True, align="middleLeft"),
    ])


def idle_reward_menu():
    root = screen_root("IdleRewardMenu", 12, {
        "type": "IdleRewardMenu", "mPopupNode": "Popup", "mTotalStar": "Popup/Stars/StarTxt",
        "mCoinEarnTxt": "Popup/CoinRate", "mCashEarnTxt": "Popup/CashRate", "mCoinRewar": "Popup/Coins/CoinTxt",
        "mCashRewar": "Popup/Cash/CashTxt", "mClaimBtn": "Popup/ClaimBtn", "mx4Btn": "Popup/VideoBtn",
        "mFx_Coin": "Popup/CoinFx", "mFx_Cash": "Popup/CashFx"})
    root["children"] = [
        dim(),
        panel("Popup", (900, 1300), (0, -60), [
            label("Title", "Idle Reward", (0, 560), (760, 100), size=72, bold=True),
            node("Chest", [rect((0, 400), (220, 220)), image(sprite="UI/Chest/chest_normal", raycast=False)]),
            node("Stars", [rect((0, 250), (500, 80))], [
                node("Icon", [rect((-90, 0), (70, 70)), image(sprite="UI/ItemsIcon/icon_star", raycast=False)]),
                label("StarTxt", "0", (40, 0), (200, 70), size=52, bold=True, align="middleLeft"),
            ]),
            label("CoinRate", "Coin earn: 0/h", (0, 160), (760, 56), size=40, color="#4A5160"),
            label("CashRate", "Cash earn: 0.0/h", (0, 100), (760, 56), size=40, color="#4A5160"),
            icon_row("Coins", "UI/ItemsIcon/icon_gold", "CoinTxt", "x0", -20),
            icon_row("Cash", "UI/ItemsIcon/icon_gem", "CashTxt", "x0", -140),
            label("Note", "Gathers while you are away: up to 30,000 coins and 1,000 cash", (0, -240),
                  (800, 80), size=30, color="#4A5160", wrap=True),
            button("ClaimBtn", "Claim", (-190, -370), (340, 130)),
            button("VideoBtn", "Claim x2", (190, -370), (340, 130), ORANGE, "#A9600F", 44),
            close_button((0, -530)),
            fx("CoinFx", 0, "Templates/UI/Popups/CollectCoin"),
            fx("CashFx", 1, "Templates/UI/Popups/CollectCash"),
        ]),
    ]
    return root


def path_item(gold):
    frame = "#FFF3DC" if gold else "#FFFFFF"
    edge = "#E0A526" if gold else BORDER
    children = [
        node("MainItem", [stretch(), image(frame, "rounded", 24, edge, 4, True), {"type": "Button"}], [
            node("Icon", [rect((-50, 10), (96, 96)), image(sprite="UI/ItemsIcon/icon_gold", raycast=False)]),
            label("Value", "0", (55, 10), (130, 70), size=44, bold=True, align="middleLeft", best_fit=True),
        ]),
        node("Lock", [stretch(), image([0.12, 0.14, 0.18, 0.45], "rounded", 24, raycast=False)],
             [label("Text", "Locked", (0, -55), (220, 44), size=28, color="#FFFFFF", bold=True, outline=2)]),
        node("Check", [rect((80, 50), (64, 64)), image(sprite="UI/ItemsIcon/check_green", raycast=False)],
             active=False),
    ]
    if gold:
        children.append(node("Cover", [stretch(), image("#E0A526", "rounded", 24, raycast=False)],
                             [label("Text", "Gold", (0, 0), (220, 60), size=40, color="#FFFFFF", bold=True,
                                    outline=2)]))
    comp = {"type": "RewardPathItem", "mType": 0 if gold else 1, "mItemIcon": "MainItem/Icon",
            "mValueTxt": "MainItem/Value", "mLockObj": "Lock", "mCheckedObj": "Check"}
    if gold:
        comp["mForgroundObj"] = "Cover"
    return node("RewardPathGoldItem" if gold else "RewardPathItem", [rect((0, 0), (260, 180)), comp], children)


def path_star():
    return node("RewardPathStar", [rect((0, 0), (120, 180))], [
        node("Badge", [rect((0, 0), (110, 110)), image("#1E2430", "circle", None, "#F7C531", 4, True)], [
            label("Text", "0", (0, -4), (100, 60), size=40, color="#FFFFFF", bold=True, best_fit=True)]),
    ])


def column(name, x):
    return node(name, [rect((x, 0), (260, 0), (0.5, 1), (0.5, 1), (0.5, 1)),
                       {"type": "VerticalLayoutGroup", "mSpacing": 20, "mPaddingTop": 20, "mPaddingBottom": 20,
                        "mChildAlignment": "upperCenter"},
                       {"type": "ContentSizeFitter", "mVerticalFit": "preferredSize"}])


def reward_path_menu():
    root = screen_root("RewardPathMenu", 8, {
        "type": "RewardPathMenu", "mNormalPath": "Popup/List/Content/Normal", "mGoldPath": "Popup/List/Content/Gold",
        "mStarPath": "Popup/List/Content/Stars", "mSliderBar": "Popup/List/Content/Bar",
        "mProcessTxt": "Popup/Progress/Text", "mPopupNode": "Popup"})
    root["children"] = [
        dim(),
        panel("Popup", (960, 1640), (0, -40), [
            currency_chips("Popup/Inventory", (0, 890)),
            label("Title", "Reward Path", (0, 740), (800, 100), size=72, bold=True),
            node("Progress", [rect((0, 660), (420, 60)), image("#1E2430", "rounded", 30)], [
                node("Icon", [rect((-160, 0), (54, 54)), image(sprite="UI/ItemsIcon/icon_star", raycast=False)]),
                label("Text", "0/0", (20, 0), (300, 56), size=40, color="#FFFFFF", bold=True)]),
            label("FreeHead", "Free", (-300, 590), (260, 50), size=36, bold=True, color="#2F6FD6"),
            label("StarHead", "Stars", (0, 590), (200, 50), size=36, bold=True, color="#4A5160"),
            label("GoldHead", "Gold x3", (300, 590), (260, 50), size=36, bold=True, color="#C88A12"),
            node("List", [rect((0, -60), (900, 1220)), image("#E6DDCC", "rounded", 24), {"type": "Mask"},
                          {"type": "ScrollRect", "mContent": "Popup/List/Content", "mHorizontal": False,
                           "mVertical": True}], [
                node("Content", [rect((0, 0), (900, 0), (0.5, 1), (0.5, 1), (0.5, 1))], [
                    node("Bar", [rect((0, 0), (24, 0), (0.5, 1), (0.5, 1), (0.5, 1)), image("#B9AE9A", "rounded", 12),
                                 {"type": "Slider", "mInteractable": False, "mDirection": "topToBottom",
                                  "mFillRect": "Popup/List/Content/Bar/Fill", "mMaxValue": 1}], [
                        node("Fill", [rect((0, 0), (0, 0), (0, 0), (1, 1), (0.5, 1)),
                                      image(GOLD, "rounded", 12, raycast=False)])]),
                    column("Normal", -300), column("Stars", 0), column("Gold", 300)])]),
            close_button((0, -760)),
        ]),
    ]
    return root


def day_widget(i):
    base = "Popup/Days/Day%d/" % i
    return node("Day%d" % i, [rect((0, 0), (200, 260)), image("#FFFFFF", "rounded", 24, BORDER, 3),
                              {"type": "Button"},
                              {"type": "DailyReward", "mDayTxt": base + "DayTxt", "mIcon": base + "Icon",
                               "mAmountTxt": base + "Amount", "mCheckObj": base + "Check",
                               "mHighlightObj": base + "Highlight", "mClaimBtn": "Popup/Days/Day%d" % i}], [
        node("Highlight", [rect((0, 0), (214, 274)), image([0, 0, 0, 0], "rounded", 28, GREEN, 8, raycast=False)],
             active=False),
        label("DayTxt", "Day %d" % (i + 1), (0, 95), (180, 50), size=34, bold=True),
        node("Icon", [rect((0, 10), (100, 100)), image(sprite="UI/ItemsIcon/icon_gold", raycast=False)]),
        label("Amount", "0", (0, -80), (180, 56), size=42, bold=True, best_fit=True),
        node("Check", [stretch(), image([0.12, 0.14, 0.18, 0.35], "rounded", 24, raycast=False)],
             [node("Mark", [rect((0, 10), (110, 110)), image(sprite="UI/ItemsIcon/check_green", raycast=False)])],
             active=False),
    ])


def new_player_reward_menu():
    root = screen_root("NewPlayerRewardMenu", 15, {
        "type": "NewPlayerReward", "mRewardContentObj": "Popup/Days", "mStatusTxt": "Popup/Status",
        "mPopupNode": "Popup"})
    root["children"] = [
        dim(),
        panel("Popup", (960, 1200), (0, -40), [
            label("Title", "Welcome Gifts", (0, 500), (800, 100), size=72, bold=True),
            label("Subtitle", "A gift for each of your first seven days", (0, 420), (860, 50), size=34,
                  color="#4A5160"),
            node("Days", [rect((0, 20), (900, 560)),
                          {"type": "GridLayoutGroup", "mCellSize": [200, 260], "mSpacing": [20, 30],
                           "mChildAlignment": "upperCenter"}], [day_widget(i) for i in range(7)]),
            label("Status", "", (0, -330), (860, 60), size=38, bold=True, color="#2F6FD6"),
            close_button((0, -470)),
        ]),
    ]
    return root


def leaderboard_menu():
    """The local game-services screen: its own canvas over the menus, hidden until asked for."""
    section = lambda name, y, title, children: node(name, [rect((0, y), (800, 300)),
                                                            image("#FFFFFF", "rounded", 24, BORDER, 3)],
                                                      [label("Heading", title, (0, 105), (740, 60), size=44,
                                                             bold=True)] + children)
    return node("LeaderboardMenu", [stretch(), {"type": "Canvas", "mReferenceResolution": [1080, 1920],
                                                "mSortOrder": 240},
                                    {"type": "LeaderboardMenu", "mPanel": "Panel",
                                     "mBestScoreTxt": "Panel/Popup/Board/Best",
                                     "mScoreTimeTxt": "Panel/Popup/Board/When",
                                     "mAchievementStateTxt": "Panel/Popup/Achievement/State",
                                     "mAchievementIcon": "Panel/Popup/Achievement/Icon",
                                     "mCloseBtn": "Panel/Popup/CloseBtn"}], [
        node("Panel", [stretch(), image([0.05, 0.06, 0.09, 0.6], raycast=True)], [
            panel("Popup", (900, 1080), (0, 0), [
                label("Title", "Game Services", (0, 450), (760, 90), size=64, bold=True),
                label("Subtitle", "Local account on this device", (0, 385), (760, 50), size=32, color="#4A5160"),
                section("Board", 160, "Leaderboard: total stars", [
                    label("Best", "No score yet", (0, 10), (740, 80), size=60, bold=True, color="#2F6FD6"),
                    label("When", "", (0, -80), (740, 50), size=32, color="#4A5160"),
                ]),
                section("Achievement", -190, "Achievement: Ten stars", [
                    node("Icon", [rect((-300, -20), (110, 110)),
                                  image(sprite="UI/ItemsIcon/icon_star_grey", raycast=False)]),
                    label("State", "Locked", (60, -20), (600, 90), size=36, bold=True, wrap=True),
                ]),
                close_button((0, -440)),
            ])], active=False)])


if __name__ == "__main__":
    write(os.path.join(MENUS, "..", "Popups", "LeaderboardMenu.json"), leaderboard_menu())
    write(MENUS + "NewPlayerRewardMenu.json", new_player_reward_menu())
    write(MENUS + "RewardPathItem.json", path_item(False))
    write(MENUS + "RewardPathGoldItem.json", path_item(True))
    write(MENUS + "RewardPathStar.json", path_star())
    write(MENUS + "RewardPathMenu.json", reward_path_menu())
    write(MENUS + "IdleRewardMenu.json", idle_reward_menu())
    write(MENUS + "RouleteMenu.json", roulette_menu())
    write(MENUS + "MissionItem.json", mission_item())
    write(MENUS + "DailyMissionMenu.json", daily_mission_menu())
