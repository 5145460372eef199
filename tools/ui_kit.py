"""Small builders for the JSON screen templates under assets/Templates/UI (used by the gen_*.py tools)."""
import json

DARK = "#1E2430"
PANEL = "#F4EFE6"
BORDER = "#C9BFAE"
GREEN = "#3FAE4B"
BLUE = "#2F6FD6"
ORANGE = "#E58A1F"
GOLD = "#F7C531"
GREY = "#A7ADB6"
OUTLINE = [0.08, 0.1, 0.14, 0.9]


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), anchor_max=None, pivot=(0.5, 0.5)):
    return {"type": "RectTransform", "mAnchorMin": list(anchor), "mAnchorMax": list(anchor_max or anchor),
            "mPivot": list(pivot), "mAnchoredPosition": list(pos), "mSizeDelta": list(size)}


def stretch(margin=0):
    return {"type": "RectTransform", "mAnchorMin": [0, 0], "mAnchorMax": [1, 1], "mPivot": [0.5, 0.5],
            "mAnchoredPosition": [0, 0], "mSizeDelta": [-2 * margin, -2 * margin]}


def image(color="#FFFFFF", shape=None, radius=None, outline=None, outline_width=None, shadow=False,
          sprite=None, raycast=None, **extra):
    c = {"type": "Image", "mColor": color}
    if shape:
        c["mShape"] = shape
    if radius is not None:
        c["mCornerRadius"] = radius
    if outline:
        c["mOutlineColor"] = outline
        c["mOutlineWidth"] = outline_width or 3
    if shadow:
        c["mShadow"] = True
    if sprite:
        c["mSprite"] = sprite
    if raycast is not None:
        c["mRaycastTarget"] = raycast
    c.update(extra)
    return c


def text(value, size=40, color=DARK, bold=False, align="middleCenter", outline=None, wrap=False,
         best_fit=False):
    c = {"type": "Text", "mText": value, "mFontSize": size, "mBold": bold, "mColor": color,
         "mAlignment": align, "mWrap": wrap, "mRaycastTarget": False}
    if outline:
        c["mOutlineColor"] = OUTLINE
        c["mOutlineWidth"] = outline
    if best_fit:
        c.update({"mBestFit": True, "mMinSize": max(16, size // 2), "mMaxSize": size})
    return c


def node(name, components, children=(), active=True, tag=None):
    n = {"name": name}
    if not active:
        n["active"] = False
    if tag:
        n["tag"] = tag
    n["components"] = list(components)
    if children:
        n["children"] = list(children)
    return n


def label(name, value, pos=(0, 0), box=(600, 60), **kw):
    return node(name, [rect(pos, box), text(value, **kw)])


def button(name, caption, pos, size=(360, 120), color=GREEN, outline="#2B7E35", font=44, interactable=True,
           extra=(), children=()):
    btn = {"type": "Button"}
    if not interactable:
        btn["mInteractable"] = False
    return node(name, [rect(pos, size), image(color, "rounded", 28, outline, 4, True), btn] + list(extra),
                [label("Label", caption, (0, 0), (size[0] - 20, size[1] - 10), size=font, color="#FFFFFF",
                       bold=True, outline=2, best_fit=True)] + list(children))


def panel(name, size, pos=(0, 0), children=(), color=PANEL):
    return node(name, [rect(pos, size), image(color, "rounded", 28, BORDER, 3, True)], children)


def dim():
    return node("Dim", [stretch(), image([0.05, 0.06, 0.09, 0.6], raycast=True)])


def currency_chips(path, pos=(0, 0)):
    """Coin and cash counters (an UpdateInventory) for a screen that covers the main menu's own."""
    def chip(chip_name, sprite, x):
        return node(chip_name, [rect((x, 0), (300, 90)), image("#1E2430B3", "rounded", 45)], [
            node("Icon", [rect((-105, 0), (76, 76)), image(sprite=sprite, raycast=False)]),
            label("Amount", "0", (30, 0), (200, 70), size=40, color="#FFFFFF", bold=True, outline=2,
                  align="middleLeft"),
        ])
    name = path.split("/")[-1]
    return node(name, [rect(pos, (660, 100)),
                       {"type": "UpdateInventory", "TxGold": path + "/CoinChip/Amount",
                        "TxGem": path + "/CashChip/Amount"}],
                [chip("CoinChip", "UI/ItemsIcon/icon_gold", -165), chip("CashChip", "UI/ItemsIcon/icon_gem", 165)],
                tag="PlayerInventory")


def write(path, root):
    with open(path, "w") as f:
        json.dump(root, f, indent=1, ensure_ascii=False)
        f.write("\n")
