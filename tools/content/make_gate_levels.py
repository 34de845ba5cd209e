#!/usr/bin/env python3
"""Writes the gate test level (content/scenes/GatesLab.scene.json): a two-player gate whose
passage opens for 30 s, the same gate under its second name, and a waiting gate that wants two
characters to stay 5 s, each with a label, so they can be played by two or three players,
screenshotted and driven by tests.

Run from the repository root after changing it.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_zone_levels import (GROUND, LEVELS, ZONES, art, box, level, obj, solid,  # noqa: E402
                              write)
from make_object_levels import holder, label  # noqa: E402

CLOSED = "还需要    名玩家才能开启"
VIEW_BASE = 90


def text(name, value, y, size=0.35, active=True):
    return obj(name, [{"type": "TextMesh", "text": value, "characterSize": size,
                       "color": "#1E2A36FF", "sortingOrder": 30}],
               position=[0, y, 0], active=active)


def steps_up(name):
    """The passage: steps up to the ledge behind the gate, there only while it is open."""
    return obj(name, [], [solid("Step%d" % i, 2 + 1.2 * i, 0.4 + 0.8 * i, [1.2, 0.4])
                          for i in range(4)], active=False, position=[0, -1.5, 0])


# A still body of its own: a remote character at rest is kinematic and meets no static zone.
STILL = {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 0, "constraints": 7}


def count_gate(name, kind, x, need, view):
    path = "/" + name
    return obj(name, [
        STILL,
        box([4, 3]),
        {"type": kind, "needplayers": need, "Door": path + "/Door",
         "Playersneed": path + "/Need", "Playersinstruction": path + "/Instruction",
         "This_Type": 0},
        {"type": "NetworkView", "sceneViewId": view, "sendMode": 0}],
        [art("zone.wind", -1), steps_up("Door"),
         text("Instruction", CLOSED, 2.2),
         text("Need", str(need), 2.2, size=0.45),
         text("Sign", kind + " 人数门", 2.9)],
        layer=ZONES, position=[x, 1.5, 0])


def wait_gate(name, x, need, view):
    return obj(name, [
        STILL,
        box([4, 3]),
        {"type": "WaittoOpendoor", "needplayers": need, "Door": "/" + name + "/Door"},
        {"type": "NetworkView", "sceneViewId": view, "sendMode": 0}],
        [art("zone.water", -1), steps_up("Door"),
         text("Sign", "WaittoOpendoor 等待门：%d 人站 5 秒，开 28 秒" % need, 2.2)],
        layer=ZONES, position=[x, 1.5, 0])


gates_lab = [
    holder([]),
    count_gate("TwoGate", "fourplayerstostart", 8, 2, VIEW_BASE),
    solid("TwoLedge", 14, 3.8, [3, 0.5]),
    count_gate("ExamGate", "Kaoshi", 22, 2, VIEW_BASE + 1),
    solid("ExamLedge", 28, 3.8, [3, 0.5]),
    wait_gate("WaitGate", 36, 2, VIEW_BASE + 2),
    solid("WaitLedge", 42, 3.8, [3, 0.5]),
    label("GatesLabel", "两人一起站进门区，通道开启 30 秒", 22, 6.5),
]
level("GatesLab", "人数门与等待门", gates_lab, width=50)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
    write(os.path.join(root, "scenes", "GatesLab.scene.json"), LEVELS["GatesLab"])


if __name__ == "__main__":
    main()
