#!/usr/bin/env python3
"""Writes the gate test level (content/scenes/GatesLab.scene.json) and the templates of the
challenges' room-owned pieces: a two-player gate whose passage opens for 30 s, the same gate
under its second name, a waiting gate that wants two characters to stay 5 s, and two gates that
start a challenge (dodge the cannon's projectiles, keep away from the spiky ball), each with a
label, so they can be played by two or three players, screenshotted and driven by tests.

Run from the repository root after changing it.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from make_zone_levels import (EFFECTS, GROUND, LEVELS, PROPS, ZONES, art, box, level,  # noqa: E402
                              obj, solid, sprite, write)
from make_object_levels import holder, label  # noqa: E402

CLOSED = "还需要    名玩家才能开启"
VIEW_BASE = 90


def text(name, value, y, size=0.35, active=True, x=0):
    return obj(name, [{"type": "TextMesh", "text": value, "characterSize": size,
                       "color": "#1E2A36FF", "sortingOrder": 30}],
               position=[x, y, 0], active=active)


# The number of players still needed stands in the gap of the closed instruction.
NEED_X = -0.7


def steps_up(name, count=4):
    """The passage: steps up to the ledge behind the gate, there only while it is open."""
    return obj(name, [], [solid("Step%d" % i, 2 + 1.2 * i, 0.4 + 0.8 * i, [1.2, 0.4])
                          for i in range(count)], active=False, position=[0, -1.5, 0])


# A still body of its own: a remote character at rest is kinematic and meets no static zone.
STILL = {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 0, "constraints": 7}


def count_gate(name, kind, x, need, view, challenge=None, sign=None, steps=4, door=None):
    """A player-count gate: with `challenge` (the challenge area, hidden) it starts that
    challenge instead of opening a passage."""
    path = "/" + name
    fields = {"type": kind, "needplayers": need, "Playersneed": path + "/Need",
              "Playersinstruction": path + "/Instruction", "This_Type": 0}
    kids = [art("zone.wind", -1)]
    if challenge:
        fields.update({"This_Type": 1, "Chanllenge_Animation": path + "/" + challenge["name"]})
        kids.append(challenge)
    else:
        fields["Door"] = path + "/Door"
        kids.append(door or steps_up("Door", steps))
    kids += [text("Instruction", CLOSED, 2.2),
             text("Need", str(need), 2.2, size=0.45, x=NEED_X),
             text("Sign", sign or kind + " 人数门", 2.9)]
    return obj(name, [STILL, box([4, 3]), fields,
                      {"type": "NetworkView", "sceneViewId": view, "sendMode": 0}],
               kids, layer=ZONES, position=[x, 1.5, 0])


# The challenge areas hang under their gate, whose zone stands 1.5 above the ground; their own
# static body keeps their colliders off the gate's zone.
ARENA = {"type": "Rigidbody2D", "bodyType": 2}


def shoot_arena(gate_path, view):
    """The cannon 8 units right of the gate fires along the ground towards the gate's zone;
    the lane ends 7 units left of it. Won, steps lead up to a ledge above the cannon."""
    path = gate_path + "/ShootArena/Cannon"
    cannon = obj("Cannon", [
        {"type": "ShootBullet", "shootposition1": path + "/Muzzle1",
         "shootposition2": path + "/Muzzle2", "Endposition": gate_path + "/ShootArena/End",
         "door": path + "/Door", "bullet_text": path + "/Left"},
        {"type": "NetworkView", "sceneViewId": view, "sendMode": 0}], [
        obj("Body", [sprite("prop.barrel", 4, color="#505A64FF")], scale=[1.4, 1.2, 1],
            position=[0.6, 0.9, 0]),
        obj("Muzzle1", position=[-0.4, 0.55, 0]),
        obj("Muzzle2", position=[-0.4, 1.5, 0]),
        text("Left", "4", 2.6, size=0.5),
        text("Sign", "ShootBullet 躲子弹：连续躲过 4 发", 3.3),
        obj("Door", [], [solid("Step%d" % i, -3 + 1.2 * i, 0.4 + 0.8 * i, [1.2, 0.4])
                         for i in range(4)], active=False)],
        position=[8, 0, 0])
    end = obj("End", [box([1, 4])], [art("zone.water", -1)], tag="End", layer=ZONES,
              position=[-7, 2, 0])
    return obj("ShootArena", [ARENA], [cannon, end], active=False, position=[0, -1.5, 0])


def ball_arena(gate_path, view):
    """A closed box around the gate's zone: the spiky ball starts at its right end; won,
    steps lead up over the right wall."""
    path = gate_path + "/BallArena/Duoqiu"
    walls = [solid("WallLeft", -7, 3.5, [0.5, 7]), solid("WallRight", 7, 3.5, [0.5, 7]),
             solid("Roof", 0, 7.25, [14.5, 0.5])]
    arena = obj("Duoqiu", [
        {"type": "Duoqiu", "shootposition1": path + "/Start", "door": path + "/Door",
         "bullet_text": path + "/Left", "congra": path + "/Congra"},
        {"type": "NetworkView", "sceneViewId": view, "sendMode": 0}], [
        obj("Start", position=[5, 3, 0]),
        text("Left", "30", 6.2, size=0.5),
        text("Congra", "", 5.6, size=0.45),
        text("Sign", "Duoqiu 躲刺球：30 秒不被碰到", 6.7),
        obj("Door", [], [solid("Step%d" % i, 2.4 + 1.1 * i, 0.4 + 0.9 * i, [1.1, 0.4])
                         for i in range(5)] + [solid("Exit", 7, 7.7, [2.5, 0.4])],
            active=False)])
    return obj("BallArena", [ARENA], walls + [arena], active=False, position=[0, -1.5, 0])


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
    count_gate("ShootGate", "fourplayerstostart", 56, 2, VIEW_BASE + 3,
               challenge=shoot_arena("/ShootGate", VIEW_BASE + 4), sign="人数门：两人开始躲子弹挑战"),
    solid("ShootLedge", 66, 3.8, [3, 0.5]),
    count_gate("BallGate", "Kaoshi", 80, 2, VIEW_BASE + 5,
               challenge=ball_arena("/BallGate", VIEW_BASE + 6), sign="Kaoshi 人数门：两人开始躲刺球挑战"),
]
level("GatesLab", "人数门、等待门与挑战", gates_lab, width=92)

TEMPLATES = {}


def projectile(name, art_name):
    # A body of its own that meets the characters and the lane's end; it moves itself.
    return obj(name, [
        {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 0, "constraints": 4},
        {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.25},
        {"type": "bullet"},
        {"type": "NetworkView", "sendMode": 0}],
        [obj("Art", [sprite(art_name, 6)], scale=[0.7, 0.7, 1])], layer=EFFECTS)


TEMPLATES["Redbullet"] = projectile("Redbullet", "bullet.red")
TEMPLATES["Greenbullet"] = projectile("Greenbullet", "bullet.green")
# The spiky ball bounces off the arena without losing speed; its zone is a little wider.
TEMPLATES["CiQiu"] = obj("CiQiu", [
    {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 0, "constraints": 4},
    {"type": "CircleCollider2D", "radius": 0.45, "friction": 0, "bounciness": 1},
    {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.55},
    {"type": "CiQiu"},
    {"type": "RigidbodySyncView"},
    {"type": "NetworkView", "sendMode": 2}],
    [obj("Art", [sprite("ciqiu", 6)], scale=[0.8, 0.8, 1])], layer=PROPS)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
    write(os.path.join(root, "scenes", "GatesLab.scene.json"), LEVELS["GatesLab"])
    for name, tpl in TEMPLATES.items():
        write(os.path.join(root, "templates", name + ".tpl.json"), tpl)


if __name__ == "__main__":
    main()
