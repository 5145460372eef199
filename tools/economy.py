#!/usr/bin/env python3
"""Prints the campaign's economy as tables: what the battles pay, what levels cost, what the packs sell.

Reads the game's own data (the battle list, the troop files, the card pack screen and the default
profile) and works the prices out by the troops' growth rule (single-precision products truncated toward
zero, as the game computes them), so the tables follow the data whenever it changes. docs/balance.md
quotes them.

Usage: tools/economy.py [--assets DIR]
"""

import argparse
import json
import os
import struct

COIN_FACTOR = 5.5  # the result screen grants a battle's coins x5.5
SMALL_CHEST, BIG_CHEST = 3, 9  # random cards of an ordinary chest and of every fifth battle's
COST_GROWTH = {303: 2.1, 5: 1.2, 6: 1.2, 7: 1.2, 50: 1.2, 51: 1.2}  # coins per level; 1.25 for the others
PLAYER_TROOPS = [0, 1, 2, 3, 4, 5, 6, 7, 50, 51]


def f32(value):
    return struct.unpack("f", struct.pack("f", value))[0]


def level_costs(troop):
    """Coins of reaching each level 2..30 of a troop file, under its cap."""
    cost = troop["levelConfig"][0]["updateCost"]
    growth = f32(COST_GROWTH.get(troop["id"], 1.25))
    cap = troop.get("caps", {}).get("updateCost")
    costs = {}
    for level in range(2, 31):
        cost = int(f32(f32(float(cost)) * growth))
        if cap is not None:
            cost = min(cost, cap)
        costs[level] = cost
    return costs


def battle_income(battle):
    """Coins (as granted), cash and cards of a first victory in this battle."""
    items = {r["itemId"]: r["numOfItems"] for r in battle["rewards"]}
    bid = battle["id"]
    coins = int(f32(f32(float(items.get(0, 0))) * f32(COIN_FACTOR)))
    cash = items.get(1, 0) + (2 * bid if bid % 10 == 0 else bid)
    cards = BIG_CHEST if bid % 5 == 0 else SMALL_CHEST
    return coins, cash, cards


def find_components(node, kind, found):
    if isinstance(node, dict):
        for component in node.get("components", []):
            if component.get("type") == kind:
                found.append(component)
        for child in node.get("children", []):
            find_components(child, kind, found)
    return found


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--assets", default=os.path.join(here, "..", "assets"))
    args = parser.parse_args()
    data = os.path.join(args.assets, "GameData")
    battles = json.load(open(os.path.join(data, "BattleConfig", "BattleConfig.json")))["Battles"]
    troops = {t: json.load(open(os.path.join(data, "ArmyConfig", "Troops", f"troop_{t}.json"))) for t in PLAYER_TROOPS}
    layout = json.load(open(os.path.join(args.assets, "Templates", "UI", "Menus", "CardPackMenu.json")))
    packs = find_components(layout, "CardPackageCtrl", [])

    print("## Income of first victories, summed over battle blocks\n")
    print("| battles | coins | cash | chest cards | coins to date | cash to date | cards to date |")
    print("|---|---|---|---|---|---|---|")
    total = [0, 0, 0]
    for first in range(1, len(battles) + 1, 10):
        block = [0, 0, 0]
        for battle in battles[first - 1 : first + 9]:
            for i, value in enumerate(battle_income(battle)):
                block[i] += value
        total = [a + b for a, b in zip(total, block)]
        print(f"| {first}-{first + 9} | {block[0]:,} | {block[1]:,} | {block[2]} | {total[0]:,} | {total[1]:,} | {total[2]} |")

    print("\n## What a troop level costs (reaching level L)\n")
    levels = [5, 10, 15, 20, 25, 30]
    print("| troop | " + " | ".join(f"L{l} coins" for l in levels) + " | coins to L20 | coins to L30 |")
    print("|---|" + "---|" * (len(levels) + 2))
    for t in PLAYER_TROOPS:
        costs = level_costs(troops[t])
        to20 = sum(costs[l] for l in range(2, 21))
        to30 = sum(costs[l] for l in range(2, 31))
        print(f"| {t} {troops[t]['name']} | " + " | ".join(f"{costs[l]:,}" for l in levels) + f" | {to20:,} | {to30:,} |")
    print("\nCards: level L to L + 1 takes 5 x L cards, so level L needs 5 x L x (L - 1) / 2 in all:")
    print(" ".join(f"L{l}: {5 * l * (l - 1) // 2}" for l in levels))

    print("\n## Card packs\n")
    print("| pack | currency | price | cards | price per card |")
    print("|---|---|---|---|---|")
    for pack in packs:
        kind = pack["cardType"]
        cards = kind if kind in (5, 15, 50) else 5
        currency = "coins" if pack["curencyType"] == 0 else "cash"
        print(f"| {kind} | {currency} | {pack['cost']} | {cards} | {pack['cost'] / cards:.1f} |")


if __name__ == "__main__":
    main()
