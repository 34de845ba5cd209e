#!/usr/bin/env python3
"""Writes CustomLevel.scene.json, the scene a custom room ("自定义关卡") plays: the level board
and HUD every level has, the camera, start point, fireworks and room-object holder, and the
CustomLevel component, which builds the room's editor level into the scene when it loads.
Run it again after the HUD changes:
    python3 content/scenes/CustomLevel.make.py
"""
import json
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "content"))
import hud  # noqa: E402

GRID = 400 * 0.64  # the editor's grid, in units


def obj(name, components=(), children=(), **extra):
    o = {"name": name}
    o.update(extra)
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def sprite(name, order, color=None):
    s = {"type": "SpriteRenderer", "sprite": name, "sortingOrder": order}
    if color:
        s["color"] = color
    return s


def scene():
    handles, clock_fields = hud.board_fields()
    manager = {"type": "UIManager", "character": ["Juese00"], "StartPoint": "/StartPoint",
               "Fireworks": "/Fireworks", "TongguanVFX": "/TongguanVFX",
               "fireworks_Audioclip": "fireworks", "Gouzilength": 5}
    manager.update(handles)
    clock = dict({"type": "Time_Caculate"}, **clock_fields)
    objects = [
        obj("GameManager", [manager, clock] + hud.level_controls()),
        obj("CustomLevel", [{"type": "CustomLevel", "StartPoint": "/StartPoint",
                             "Fireworks": "/Fireworks", "board": "/GameManager"}]),
        obj("Main Camera", [{"type": "Camera", "orthographicSize": 6.5,
                             "backgroundColor": "#8CC8EEFF"}], tag="MainCamera",
            position=[0, 3, -10]),
        obj("StartPoint", position=[0, 1, 0]),
        # Far hills and clouds over the whole grid, drifting behind the level.
        obj("Backgroud_Moving", [{"type": "Backgroud_Moving", "X_Speed": 0.85, "Y_Speed": 1}], [
            obj("Hills%d" % i, [sprite("bg.hills", -20)], position=[i * 20 - 10, 3, 5],
                scale=[3.92, 3.92, 1]) for i in range(int(GRID / 20) + 2)] + [
            obj("Cloud%d" % i, [sprite("bg.cloud", -19)], position=[i * 24 - 8, 11 + (i % 3), 5],
                scale=[3, 1.5, 1]) for i in range(int(GRID / 24) + 2)]),
        obj("Fireworks", [sprite("fire0", 20), {"type": "Animation", "clip": "finish_Fire"}],
            position=[0, 6, 0]),
        obj("TongguanVFX", [sprite("smoke0", 20), {"type": "Animation", "clip": "finish_Fire",
                                                  "playAutomatically": True}],
            active=False, position=[8, 2, 0]),
        # Even empty: the host watchdog lives in it.
        obj("RoomObj_Control", [{"type": "RoomObj_Control", "moveobj_Recovertime": 30}]),
        hud.instance(),
    ]
    return {"name": "自定义关卡", "objects": objects}


def main():
    with open(os.path.join(HERE, "CustomLevel.scene.json"), "w", encoding="utf-8") as f:
        json.dump(scene(), f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    main()
