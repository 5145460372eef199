#!/usr/bin/env python3
"""Writes the campaign's battle list, assets/GameData/BattleConfig/BattleConfig.json.

The campaign runs in chapters of ten battles that take the three enemy armies in turn (orcs, the dead
army, the jungle force). Troop levels climb from 1 to 30, portals from 2 to 6 (the battlefield has six
enemy portal positions), portals spawn faster as the campaign goes on, and every tenth battle brings a
boss. The output depends on nothing but this file: run it again and the list comes out byte for byte
the same. The game only reads the JSON; it never runs this tool.

Usage: tools/gen_battles.py [--out PATH] [--battles N]
"""

import argparse
import json
import os

BATTLES = 120
BATTLES_PER_CHAPTER = 10
MAX_LEVEL = 30
MAX_PORTALS = 6
BOSS_COUNT = 12  # boss ids 0..11

# Each army's troop kinds, the basic infantry first. A kind marked heavy spawns slower and a level or
# two below the others so that it is a threat, not a wall.
ARMIES = [
    {"name": "orcs", "kinds": [100, 101, 102, 103, 104, 105], "first_chapter_kinds": 5},
    {"name": "dead army", "kinds": [200, 201, 202, 203], "first_chapter_kinds": 4},
    {"name": "jungle force", "kinds": [300, 301, 302, 303], "first_chapter_kinds": 4},
]
HEAVY = {103: 1, 105: 2, 203: 1, 302: 1, 303: 2}  # troop id -> levels below the battle's level
SLOW_SPAWN = {105: 1.0, 303: 1.0, 103: 0.5, 203: 0.5, 302: 0.5}  # troop id -> extra seconds

ITEM_COINS, ITEM_CASH, ITEM_BOOKS = 0, 1, 2
CARD_ITEMS = [3, 4, 5, 6, 7]  # spearman, archer, swordsman, horseman and mage cards


def troop_level(battle):
    """1 at battle 1, MAX_LEVEL at the last battle, rising evenly."""
    return 1 + (battle - 1) * (MAX_LEVEL - 1) // (BATTLES - 1)


def portal_count(battle):
    """2 portals for the first 24 battles, one more every 24 after; boss battles get one extra."""
    count = 2 + (battle - 1) // 24
    if battle % 10 == 0:
        count += 1
    return min(count, MAX_PORTALS)


def spawn_time(battle, troop_id):
    """5 s between spawns at the start, 2.5 s at the end; heavy kinds a little slower."""
    base = 5.0 - 2.5 * (battle - 1) / (BATTLES - 1)
    return round(min(5.5, max(2.5, base + SLOW_SPAWN.get(troop_id, 0.0))), 1)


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
    level = troop_level(battle)
    result = []
    for portal in range(portal_count(battle)):
        # Portal 0 always sends the basic infantry; the others walk through the kinds on offer.
        troop_id = kinds[0] if portal == 0 else kinds[(battle * 3 + portal) % len(kinds)]
        result.append({
            "char_id": troop_id,
            "char_level": max(1, level - HEAVY.get(troop_id, 0)),
            "spawn_time": spawn_time(battle, troop_id),
        })
    return result


def rewards(battle):
    """Coins every battle, books often, cash sometimes, troop cards now and then (items in id order)."""
    coins = 20 + 3 * (battle - 1)
    if battle % 10 == 0:
        coins += coins // 2
    items = {ITEM_COINS: coins}
    if battle % 4 == 0:
        items[ITEM_CASH] = 2 + battle // 15
    if battle % 3 != 0:
        items[ITEM_BOOKS] = 1 + battle // 20
    if battle % 7 == 0:
        items[CARD_ITEMS[(battle // 7) % len(CARD_ITEMS)]] = 1 + battle // 40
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
