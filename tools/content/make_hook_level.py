#!/usr/bin/env python3
"""Writes the hook and hammer test level (content/scenes/HookLab.scene.json) and the bomb
template "Zhadan": a "Gou" ceiling, an "ElecGou" post, a windmill whose blades are "MoveOBJ"
parts, a hookable "GouOBJ" box, a "Frequency" rope chasm and a bomb-throw area, so every branch
of the hook can be reached by playing.

Run from the repository root after changing it.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from make_zone_levels import (GROUND, PROPS, LEVELS, SIGN_INK, art, box, level, obj,  # noqa: E402
                              sign, solid, sprite, write, zone)

NET_VIEW_BASE = 60


def windmill(name, x, y, blade_length=3.2, seconds=20):
    """A rotating object: a kinematic hub turning once every `seconds`, with four blades named
    Blade1..Blade4 (unique within it) tagged "MoveOBJ"."""
    blades = []
    for i in range(4):
        angle = 90 * i
        blades.append(obj("Blade%d" % (i + 1), [box([1, 1], trigger=False)],
                          [art("gou.forest", 1)], tag="MoveOBJ", layer=GROUND,
                          rotation=angle, position=_polar(blade_length / 2 + 0.4, angle),
                          scale=[blade_length, 0.45, 1]))
    return obj(name, [
        {"type": "Rigidbody2D", "bodyType": 1},
        {"type": "Animation", "clips": ["windmill_turn"], "clip": "windmill_turn",
         "playAutomatically": True},
        {"type": "RotatingOBJ"}], blades, position=[x, y, 0])


def _polar(r, degrees):
    import math
    a = math.radians(degrees)
    return [round(r * math.cos(a), 4), round(r * math.sin(a), 4), 0]


def room_objects(x):
    """The watchdog first, so the box's order number is 1 on every device (0 names a personal
    object), then one hookable box."""
    watchdog = obj("RoomOBJ_Control", [{"type": "RoomObj", "iscontrol": True},
                                       {"type": "NetworkView", "sceneViewId": NET_VIEW_BASE}])
    crate = obj("Box", [
        {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 1, "mass": 2},
        box([1, 1], trigger=False),
        {"type": "RoomObj"},
        {"type": "TransformSyncView"},
        {"type": "NetworkView", "sceneViewId": NET_VIEW_BASE + 1}],
        [art("prop.box", 2), sign("GouOBJ 箱子", 1.2, (1.5, 1.5))], tag="GouOBJ", layer=PROPS,
        position=[x, 0.75, 0], scale=[1.5, 1.5, 1])
    return [watchdog, crate]


hook_objects = [
    solid("GouCeiling", 3, 5.5, [10, 1], art_name="gou.forest", tag="Gou"),
    solid("ElecGouPost", 12, 4.5, [1, 3], art_name="gou.forest", tag="ElecGou"),
    obj("ElecGouLabel", [{"type": "TextMesh", "text": "ElecGou", "characterSize": 0.35,
                          "color": SIGN_INK, "sortingOrder": 30}], position=[12, 6.6, 0]),
    windmill("Fengche_Big", 22, 6),
    # Beside the windmill rather than on it, so the label stays upright.
    obj("WindmillLabel", [{"type": "TextMesh", "text": "MoveOBJ 风车", "characterSize": 0.35,
                           "color": SIGN_INK, "sortingOrder": 30}], position=[22, 10.4, 0]),
] + room_objects(30) + [
    solid("FrequencyCeiling", 40, 10, [8, 1], art_name="gou.forest", tag="Gou"),
    zone("FrequencyChasm", "Frequency", 40, y=5, size=(10, 9), art_name="zone.water",
         label="Frequency 弹性绳", label_row=2),  # above the ceiling over it
    zone("BombArea", "Zhadantouzhiqu", 52, y=2, size=(6, 4), art_name="zone.fire",
         label="Zhadantouzhiqu 投弹区"),
    solid("BombTarget", 57, 3, [1, 6]),
]

LEVELS.clear()
level("HookLab", "钩子与锤子", hook_objects, width=60,
      board={"Gouzilength": 5})

CLIPS = [{"name": "windmill_turn", "length": 20, "wrap": "Loop", "curves": [
    {"path": "", "property": "rotation", "keys": [[0, 0], [20, 360]]}]}]

# The bomb: its own trigger ring feels blasts and hammers; child 1 is the blast ("Boom").
ZHADAN = obj("Zhadan", [
    {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 1},
    {"type": "CircleCollider2D", "radius": 0.3},
    {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.45},
    sprite("prop.bomb", 6),
    {"type": "AudioSource"},
    {"type": "zhadan", "boom": "boom"},
    {"type": "TransformSyncView"},
    {"type": "NetworkView", "sendMode": 2}],
    [obj("Fuse", [sprite("prop.bomb", 7)], position=[0, 0.3, 0], scale=[0.3, 0.3, 1]),
     obj("Explosion", [sprite("explosion0", 8),
                       {"type": "Animator", "states": ["zhadan:zhadan"], "defaultState": "zhadan"},
                       {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.5}],
         active=False, tag="Boom", scale=[3, 3, 1])],
    layer=PROPS, scale=[0.6, 0.6, 1])


def main():
    root = os.path.join(os.path.dirname(__file__), "..", "..", "content")
    scene = LEVELS["HookLab"]
    write(os.path.join(root, "scenes", "HookLab.scene.json"), scene)
    write(os.path.join(root, "templates", "Zhadan.tpl.json"), ZHADAN)
    write(os.path.join(root, "anim", "hook.anim.json"), CLIPS)


if __name__ == "__main__":
    main()
