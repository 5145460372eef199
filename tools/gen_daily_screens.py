"""Writes the screen templates of the daily features (missions, roulette, idle reward, reward path,
new-player reward) under assets/Templates/UI/Menus."""
from ui_kit import *  # noqa: F401,F403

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


if __name__ == "__main__":
    write(MENUS + "MissionItem.json", mission_item())
    write(MENUS + "DailyMissionMenu.json", daily_mission_menu())
