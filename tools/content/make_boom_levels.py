#!/usr/bin/env python3
"""Writes the explosives test level (content/scenes/BoomLab.scene.json) and the templates of
its room-owned pieces: a brick wall, a mine field and a bomb throw area, each with a label, so
they can be played by two or three players, screenshotted and driven by tests.

Run from the repository root after changing it.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_zone_levels import (EFFECTS, GROUND, LEVELS, ZONES, TILE, level, obj, solid,  # noqa: E402
                              sprite, write, zone)
from make_object_levels import holder, label  # noqa: E402

TEMPLATES = {}

BRICK = (0.9, 0.45)
# A brick must meet blasts sitting on static bodies, so it carries a dynamic body held still.
TEMPLATES["Brick_Wall"] = obj("Brick_Wall", [
    {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 0, "mass": 50, "constraints": 7},
    {"type": "BoxCollider2D", "size": [TILE, TILE]},
    {"type": "BoxCollider2D", "isTrigger": True, "size": [TILE * 1.1, TILE * 1.2]},
    sprite("ground.forest", 2),
    {"type": "Brick"},
    {"type": "NetworkView", "sendMode": 0}],
    tag="Brick", layer=GROUND, scale=[BRICK[0] / TILE, BRICK[1] / TILE, 1])

# A mine: its trigger is the surface a character sets off; child 0 is the blast ("Boom").
TEMPLATES["Dilei"] = obj("Dilei", [
    {"type": "BoxCollider2D", "isTrigger": True, "size": [0.8, 0.35]},
    sprite("prop.mine", 4),
    {"type": "AudioSource"},
    {"type": "Dilei", "boom": "boom"},
    {"type": "NetworkView", "sendMode": 0}],
    [obj("Blast", [sprite("zone.fire", 8),
                   {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.4}],
         active=False, tag="Boom", layer=EFFECTS, scale=[3, 3, 1])],
    tag="Dilei", layer=ZONES)


def brick_wall(name, x, columns, rows):
    places = [obj("Brick%d" % (r * columns + c),
                  [sprite("ground.forest", 1, color="#FFFFFF60")],
                  position=[round(c * BRICK[0], 3), round(BRICK[1] / 2 + r * BRICK[1], 3), 0],
                  scale=[BRICK[0] / TILE, BRICK[1] / TILE, 1])
             for r in range(rows) for c in range(columns)]
    return obj(name, [{"type": "Brickregion"}], places, position=[x, 0, 0])


def mine_field(name, x, spots, order, amount=12, gap=1.2):
    places = [obj("Spot%d" % i, [sprite("prop.mine", 1, color="#FFFFFF40")],
                  position=[round(i * gap, 3), 0.2, 0]) for i in range(spots)]
    return obj(name, [{"type": "Dileiregion", "Amount": amount, "Order": order}], places,
               position=[x, 0, 0])


boom_lab = [
    holder([]),
    zone("BombArea", "Zhadantouzhiqu", 6, y=2, size=(6, 4), art_name="zone.fire",
         label="Zhadantouzhiqu 投弹区（出钩即扔炸弹，2 秒后爆炸）"),
    brick_wall("BrickWall", 12, 2, 6),
    label("BrickLabel", "Brickregion 砖墙：爆炸让砖块消失 60 秒", 12.5, 3.6),
    mine_field("MineField", 20, 10, 0),
    label("MineLabel", "Dileiregion 雷区：10 个位置，踩雷后在别处补一个", 25.5, 1.6),
    mine_field("MineFieldFull", 36, 1, 1, amount=3),
    label("FullLabel", "雷区（仅 1 个位置）", 36, 1.6),
    solid("Ledge", 44, 2, [3, 0.5]),
]
level("BoomLab", "炸弹、地雷与砖墙", boom_lab, width=50,
      board={"boom_region": ["/MineField", "/MineFieldFull"]})


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
    write(os.path.join(root, "scenes", "BoomLab.scene.json"), LEVELS["BoomLab"])
    for name, tpl in TEMPLATES.items():
        write(os.path.join(root, "templates", name + ".tpl.json"), tpl)


if __name__ == "__main__":
    main()
