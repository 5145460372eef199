#!/usr/bin/env python3
"""Writes the campaign's battle list, assets/GameData/BattleConfig/BattleConfig.json.

The campaign runs in chapters of ten battles that take the three enemy armies in turn (orcs, the dead
army, the jungle force). The enemy's strength rises evenly: a reference troop (the orc grunt) climbs from
level 1 to LAST_LEVEL, and the enemy's portals together send units at a rate that grows smoothly from
FIRST_RATE to LAST_RATE units a second, shared by 2 portals and one more every PORTAL_STEP battles (the
battlefield has six enemy portal positions). Every portal is worth the same: a stronger kind comes at the
level whose power (the square root of hit points x attack x attack speed, ranged kinds counted
RANGED_WEIGHT times) is nearest the reference's, and what its level 1 still has above the reference
makes it spawn that much slower. So no battle jumps above the one before, whichever kinds it draws.
Every tenth battle brings a boss. The output depends on this file and the troop files (their level 1
and caps, grown by the game's rule): run it again and the list comes out byte for byte the same. The
game only reads the JSON; it never runs this tool.

Usage: tools/gen_battles.py [--out PATH] [--battles N]
"""

import argparse
import json
import math
import os
import struct

BATTLES = 120
BATTLES_PER_CHAPTER = 10
LAST_LEVEL = 20  # reference troop level of the last battle; the steady player's army is a few levels above
MAX_PORTALS = 6
PORTAL_STEP = 40  # battles between two portal additions
FIRST_RATE = 2 / 5.0  # units a second all enemy portals send in battle 1 (two portals, one every 5 s)
LAST_RATE = 4 / 3.5  # ... and in the last battle (four portals, one every 3.5 s)
REFERENCE_TROOP = 100  # the orc grunt: the troop whose level states the battle's strength
RANGED_WEIGHT = 1.4  # a ranged kind strikes from behind its line: its power counts this many times
RANGED_ABOVE = 4.0  # world units of range past which a troop fights at range
BOSS_COUNT = 12  # boss ids 0..11

# Each army's troop kinds, the basic infantry first.
ARMIES = [
    {"name": "orcs", "kinds": [100, 101, 102, 103, 104, 105], "first_chapter_kinds": 5},
    {"name": "dead army", "kinds": [200, 201, 202, 203], "first_chapter_kinds": 4},
    {"name": "jungle force", "kinds": [300, 301, 302, 303], "first_chapter_kinds": 4},
]

# The troops' growth rule, as the game applies it to level 1 (single-precision products truncated toward
# zero): the curves of attack, defence and hit points, attack-speed factor and step, range step.
TABLE_A = [1.10, 1.11, 1.12, 1.13, 1.14, 1.15, 1.15, 1.17, 1.18, 1.19, 1.20]
TABLE_B = [1.05, 1.05, 1.06, 1.07] + [1.08] * 9
ATK_SPD_SCALE = 1.4
GROWTH = {
    "spearman": ("B", "B", "B", 1.0, 0.0, 0.0),
    "archer": ("A", 1.1, "B", 1.14, 0.0, 0.5),
    "swordsman": ("B", "A", "A", 1.0, 0.0, 0.0),
    "horseman": ("A", "B", "A", 1.0, 0.0, 0.0),
    "mage": ("B", "B", "B", 1.0, 0.1, 0.6),
    "tank": ("B", "B", "B", 1.0, 0.05, 0.4),
    "behemoth": ("B", "A", "A", 1.0, 0.04, 0.0),
}
GROWTH_OF = {100: "spearman", 200: "spearman", 300: "spearman", 301: "spearman", 101: "archer",
             201: "archer", 102: "swordsman", 202: "swordsman", 103: "horseman", 203: "horseman",
             302: "horseman", 104: "mage", 105: "tank", 303: "behemoth"}

ITEM_COINS, ITEM_CASH, ITEM_BOOKS = 0, 1, 2
FIRST_COINS = 40  # coin reward of battle 1, before the x5.5 of the result screen
COINS_PER_BATTLE = 8  # ... and what each further battle adds


def f32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def times(value, factor):
    return int(f32(f32(float(value)) * f32(factor)))


def troop_levels(troop_file):
    """Hit points, attack, attack speed and range of levels 1..30, grown as the game grows them."""
    first = troop_file["levelConfig"][0]
    caps = troop_file.get("caps", {})
    atk_curve, def_curve, hp_curve, spd_factor, spd_step, range_step = GROWTH[GROWTH_OF[troop_file["id"]]]
    hp, atk, spd, reach = first["hp"], first["atk"], f32(first["atk_spd"] * f32(ATK_SPD_SCALE)), first["atk_range"]
    levels = [(hp, atk, spd, reach)]
    for level in range(2, 31):
        i = level // 3
        atk = times(atk, TABLE_A[i] if atk_curve == "A" else TABLE_B[i])
        hp = times(hp, TABLE_A[i] if hp_curve == "A" else TABLE_B[i])
        spd = f32(f32(spd * f32(spd_factor)) + f32(spd_step))
        reach = f32(reach + f32(range_step))
        if "atk_spd" in caps:
            spd = min(spd, f32(caps["atk_spd"] * f32(ATK_SPD_SCALE)))
        if "atk_range" in caps:
            reach = min(reach, caps["atk_range"])
        levels.append((hp, atk, spd, reach))
    return levels


def load_troops():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = os.path.join(here, "..", "assets", "GameData", "ArmyConfig", "Troops")
    troops = {}
    for troop_id in GROWTH_OF:
        with open(os.path.join(folder, f"troop_{troop_id}.json"), encoding="utf-8") as f:
            troops[troop_id] = troop_levels(json.load(f))
    return troops


TROOPS = load_troops()


def power(troop_id, level):
    """A unit's worth: the square root of hit points x attack x attack speed, ranged kinds weighted."""
    hp, atk, spd, reach = TROOPS[troop_id][level - 1]
    worth = math.sqrt(hp * atk * spd)
    return worth * RANGED_WEIGHT if reach > RANGED_ABOVE else worth


def reference_level(battle):
    """The reference troop's level: 1 at battle 1, LAST_LEVEL at the last battle, rising evenly."""
    return 1 + round((battle - 1) * (LAST_LEVEL - 1) / (BATTLES - 1))


def portal_count(battle):
    """2 portals, one more every PORTAL_STEP battles: the player has two portals and must keep up."""
    return min(2 + (battle - 1) // PORTAL_STEP, MAX_PORTALS)


def portal_interval(battle):
    """Seconds between two spawns of a portal of reference power: the battle's rate shared by its portals.
    The rate grows geometrically, so a portal more means each portal spawns that much slower."""
    rate = FIRST_RATE * (LAST_RATE / FIRST_RATE) ** ((battle - 1) / (BATTLES - 1))
    return portal_count(battle) / rate


def matched_level(troop_id, target):
    """The level of the troop whose power is nearest the target (level 1 when even that is above it)."""
    return min(range(1, 31), key=lambda level: (abs(power(troop_id, level) - target), level))


def kinds_available(battle, army_index):
    """The first chapter of each army brings its kinds in one by one; later chapters use them all."""
    chapter = (battle - 1) // BATTLES_PER_CHAPTER
    army = ARMIES[army_index]
    if chapter >= len(ARMIES):
        return army["kinds"]
    step = (battle - 1) % BATTLES_PER_CHAPTER
    return army["kinds"][: min(army["first_chapter_kinds"], 1 + step // 2)]


def spawners(battle):
    army_index = ((battle - 1) // BATTLES_PER_CHAPTER) % len(ARMIES)
    kinds = kinds_available(battle, army_index)
    target = power(REFERENCE_TROOP, reference_level(battle))
    interval = portal_interval(battle)
    result = []
    for portal in range(portal_count(battle)):
        # Portal 0 always sends the basic infantry; the others walk through the kinds on offer.
        troop_id = kinds[0] if portal == 0 else kinds[(battle * 3 + portal) % len(kinds)]
        level = matched_level(troop_id, target)
        # A kind stronger than the reference even at level 1 makes up for it by spawning slower.
        slower = max(1.0, power(troop_id, level) / target)
        result.append({
            "char_id": troop_id,
            "char_level": level,
            "spawn_time": round(interval * slower, 1),
        })
    return result


def rewards(battle):
    """Coins every battle (half as much again for a boss), cash every other battle, books often (items in
    id order). Coins are granted x5.5. Troop cards come from chests and packs: a card item would only sit
    in the inventory, where no screen spends it."""
    coins = FIRST_COINS + COINS_PER_BATTLE * (battle - 1)
    if battle % 10 == 0:
        coins += coins // 2
    items = {ITEM_COINS: coins}
    if battle % 2 == 0:
        items[ITEM_CASH] = 4 + battle // 8
    if battle % 3 != 0:
        items[ITEM_BOOKS] = 1 + battle // 20
    return [{"itemId": item, "numOfItems": amount} for item, amount in sorted(items.items())]


def battle_entry(battle):
    entry = {"id": battle, "rewards": rewards(battle), "spawners": spawners(battle)}
    if battle % 10 == 0:
        boss = battle // 10 - 1
        entry["BossId"] = boss % BOSS_COUNT
        entry["BossLevel"] = 1 + boss * 4 // (BOSS_COUNT - 1)
    return entry


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    default_out = os.path.join(here, "..", "assets", "GameData", "BattleConfig", "BattleConfig.json")
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=default_out, help="file to write")
    parser.add_argument("--battles", type=int, default=BATTLES, help="number of battles")
    args = parser.parse_args()
    data = {"Battles": [battle_entry(b) for b in range(1, args.battles + 1)]}
    os.makedirs(os.path.dirname(os.path.abspath(args.out)), exist_ok=True)
    with open(args.out, "w", encoding="utf-8", newline="\n") as out:
        json.dump(data, out, indent=1)
        out.write("\n")


if __name__ == "__main__":
    main()
