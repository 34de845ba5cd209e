#!/usr/bin/env python3
"""Writes the explosives test level (content/scenes/BoomLab.scene.json), the templates of its
pieces and the blast clips (content/anim/explosives.anim.json): a brick wall, a mine field, a
bomb throw area, an item dispenser, and a hedgehog whose thorns pop the balloons every
character carries here (the balloon look is made from the plain character template, so run
this again after that one changes), each with a label, so they can be played by two or three
players, screenshotted and driven by tests.

Run from the repository root after changing it.
"""
import copy
import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_zone_levels import (EFFECTS, GROUND, LEVELS, PROPS, ZONES, TILE, level, obj,  # noqa: E402
                              solid, sprite, write, zone)
from make_object_levels import holder, label  # noqa: E402

TEMPLATES = {}
ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")

# Blasts: a fireball that swells and fades; the bomb's over its 0.5 s, the mine's over 0.6 s.
FRAMES = ["explosion%d" % i for i in range(5)]


def blast_clip(name, length):
    step = length / len(FRAMES)
    return {"name": name, "length": length, "wrap": "Once", "curves": [
        {"path": "", "property": "sprite",
         "keys": [[round(i * step, 3), f] for i, f in enumerate(FRAMES)]}]}


CLIPS = [blast_clip("zhadan", 0.5), blast_clip("Boom", 0.6)]


def blast(state):
    """A blast child: hidden until it goes off, then plays `state` once."""
    return obj("Blast", [sprite(FRAMES[0], 8),
                         {"type": "Animator", "states": ["%s:%s" % (state, state)],
                          "defaultState": state},
                         {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.4}],
               active=False, tag="Boom", layer=EFFECTS, scale=[3, 3, 1])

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
    {"type": "Dilei", "boom": "boom.mine"},
    {"type": "NetworkView", "sendMode": 0}],
    [blast("Boom")],
    tag="Dilei", layer=ZONES)

# The dispenser's item: a personal room object (hooks name it) carrying a "Cross" zone.
TEMPLATES["Daoju_Cross"] = obj("Daoju_Cross", [
    {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 1, "mass": 1},
    {"type": "BoxCollider2D", "size": [0.6, 1.1]},
    {"type": "RoomObj", "personalobj": True, "my_mass": 1},
    {"type": "RigidbodySyncView"},
    {"type": "NetworkView", "sendMode": 2}],
    [obj("Art", [sprite("daoju.cross", 3)]),
     obj("Cross", [{"type": "BoxCollider2D", "isTrigger": True, "size": [2, 2]}], tag="Cross",
         layer=EFFECTS)],
    tag="GouOBJ", layer=PROPS)


def balloon():
    """A balloon on a spring above the character's body; the joint keeps it off its own body."""
    return obj("Rig", [], [obj("Balloon", [
        {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": -0.3, "mass": 0.05, "drag": 1,
         "constraints": 4},
        {"type": "CircleCollider2D", "radius": 0.35},
        {"type": "SpringJoint2D", "distance": 2.4, "frequency": 2, "dampingRatio": 0.6},
        sprite("balloon", 4),
        {"type": "Balloon", "Boom": "pop"}],
        [obj("String", [{"type": "LineRenderer", "width": 0.03, "color": "#FFFFFFFF",
                         "sortingOrder": 3, "useWorldSpace": True,
                         "positions": [[0, 0, 0], [0, -2.4, 0]]}])],
        layer=PROPS, position=[0, 2.4, 0], scale=[0.6, 0.6, 1])])


def balloon_character():
    """The plain character with a balloon under each body group's accessories."""
    with open(os.path.join(ROOT, "templates", "Juese00.tpl.json"), encoding="utf-8") as f:
        tpl = copy.deepcopy(json.load(f))
    tpl["name"] = "Juese00_Qiqiu"
    for group in tpl["children"]:
        accessories = next(c for c in group["children"] if c["name"] == "Accessories")
        accessories.setdefault("children", []).append(balloon())
    return tpl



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


def dispenser(name, x, item):
    return zone(name, "Untagged", x, y=1.5, size=(3, 3), art_name="zone.water",
                label="CreateDaoju 道具机：进来领一个十字架（再领就换新的）",
                extra=[{"type": "CreateDaoju", "CreateDaoju_Name": item,
                        "CreatePosition": "/%s/Spot" % name}],
                children=[obj("Spot", position=[0, 0.8, 0])])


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
    dispenser("Dispenser", 50, "Daoju_Cross"),
    obj("Animals", [{"type": "Animals"}], [obj("ciwei", position=[58, 1, 0])]),
    label("BalloonLabel", "Balloon 气球：被扎上刺的角色碰到就破，4 秒后回来", 58, 4.2),
]
level("BoomLab", "炸弹、地雷、砖墙、气球与道具", boom_lab, width=64,
      board={"boom_region": ["/MineField", "/MineFieldFull"], "character": ["Juese00_Qiqiu"]})


def main():
    TEMPLATES["Juese00_Qiqiu"] = balloon_character()
    write(os.path.join(ROOT, "scenes", "BoomLab.scene.json"), LEVELS["BoomLab"])
    for name, tpl in TEMPLATES.items():
        write(os.path.join(ROOT, "templates", name + ".tpl.json"), tpl)
    write(os.path.join(ROOT, "anim", "explosives.anim.json"), CLIPS)


if __name__ == "__main__":
    main()
