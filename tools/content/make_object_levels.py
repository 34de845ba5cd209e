#!/usr/bin/env python3
"""Writes the level-object test levels (content/scenes/ObjectsLab.scene.json, FireLab,
CreaturesLab), the network templates of their objects and creatures and their clips
(content/anim/objects.anim.json): every object of a group in one small level, each with a label,
so it can be played by two or three players, screenshotted and driven by tests.

Run from the repository root after changing it.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hud  # noqa: E402
from make_zone_levels import (EFFECTS, GROUND, LEVELS, PROPS, ZONES, art, box, level, obj,  # noqa: E402
                              sign, solid, sprite, write, zone)
from layers import layer, mask  # noqa: E402

CREATURES = layer("Creatures")
CHARACTERS = layer("PlayerOther")
TEMPLATES = {}
CLIPS = []


def label(name, text, x, y):
    return obj(name, [{"type": "TextMesh", "text": text, "characterSize": 0.35,
                       "color": "#1E2A36FF", "sortingOrder": 30}], position=[x, y, 0])


def clip(name, length, wrap, curves):
    CLIPS.append({"name": name, "length": length, "wrap": wrap, "curves": curves})


# ---------------------------------------------------------------- room objects

def room_object(name, art_name, size, mass=3, movable=True, collider=None):
    """A room-owned object made by the placement holder: hookable, pushed about, streamed."""
    w, h = size
    return obj(name, [
        {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 1, "mass": mass * 3},
        collider or box([1, 1], trigger=False),
        {"type": "RoomObj", "moveableobj": movable, "my_mass": mass},
        {"type": "RigidbodySyncView"},
        {"type": "NetworkView", "sendMode": 2}],
        [art(art_name, 2)], tag="GouOBJ", layer=PROPS, scale=[w, h, 1])


TEMPLATES["RoomOBJ_Control"] = obj("RoomOBJ_Control", [
    {"type": "RoomObj", "iscontrol": True}, {"type": "NetworkView", "sendMode": 1}])
TEMPLATES["Box"] = room_object("Box", "prop.box", (1.5, 1.5))
TEMPLATES["Plank"] = room_object("Plank", "prop.plank", (4, 0.4), mass=2)
TEMPLATES["Barrel"] = room_object("Barrel", "prop.barrel", (1.2, 1.6),
                                  collider={"type": "CircleCollider2D", "radius": 0.5})


def toy(name, art_name, size):
    w, h = size
    return obj(name, [
        {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 1, "mass": 2},
        box([1, 1], trigger=False),
        {"type": "RoomObj", "personalobj": True, "my_mass": 1},
        {"type": "RigidbodySyncView"},
        {"type": "NetworkView", "sendMode": 2}],
        [art(art_name, 2)], tag="GouOBJ", layer=PROPS, scale=[w, h, 1])


TEMPLATES["Toy_Ball"] = toy("Toy_Ball", "prop.barrel", (1, 1))
TEMPLATES["Toy_Box"] = toy("Toy_Box", "prop.box", (1, 1))
TEMPLATES["Toy_Plank"] = toy("Toy_Plank", "prop.plank", (3, 0.3))


def holder(places):
    """The placement holder: one placeholder per room object, named after its template."""
    kids = [obj(name, position=[x, y, 0], rotation=rot) if rot else
            obj(name, position=[x, y, 0]) for name, x, y, rot in places]
    return obj("RoomObj_Control", [{"type": "RoomObj_Control", "moveobj_Recovertime": 30}], kids)


def windmill(name, x, y, seconds=12, blade=3.0):
    import math
    blades = []
    for i in range(4):
        a = math.radians(90 * i)
        r = blade / 2 + 0.4
        blades.append(obj("Blade%d" % (i + 1), [box([1, 1], trigger=False)],
                          [art("gou.forest", 1)], tag="MoveOBJ", layer=GROUND, rotation=90 * i,
                          position=[round(r * math.cos(a), 4), round(r * math.sin(a), 4), 0],
                          scale=[blade, 0.45, 1]))
    return obj(name, [
        {"type": "Rigidbody2D", "bodyType": 1},
        {"type": "Animation", "clips": ["fengche_lab"], "clip": "fengche_lab",
         "playAutomatically": True},
        {"type": "RotatingOBJ", "timelength": 10}], blades, position=[x, y, 0])


clip("fengche_lab", 12, "Loop", [{"path": "", "property": "rotation",
                                  "keys": [[0, 0], [12, 360]]}])
clip("door_open", 2, "Once", [{"path": "Leaf", "property": "position",
                               "keys": [[0, [0, 0]], [2, [0, 3]]]}])
clip("plate_down", 0.3, "Once", [{"path": "Top", "property": "position",
                                  "keys": [[0, [0, 0.15]], [0.3, [0, -0.1]]]}])
clip("plate_up", 0.3, "Once", [{"path": "Top", "property": "position",
                                "keys": [[0, [0, -0.1]], [0.3, [0, 0.15]]]}])


def door(name, x):
    """A one-shot door: a character walking in opens it for everyone, and for later players."""
    return obj(name, [box([2, 3]),
                      {"type": "Animation", "clips": ["door_open"], "clip": "door_open"},
                      {"type": "InterActiveObj", "AniName1": "door_open", "OnceTrigger": True}],
               [obj("Leaf", [sprite("prop.plank", 3)], position=[0, 0, 0],
                    scale=[0.6 / 0.64, 3 / 0.64, 1]),
                sign("InterActiveObj 一次性门", 2.2)],
               tag="Untagged", layer=ZONES, position=[x, 1.5, 0])


def plate(name, x):
    return obj(name, [box([2, 0.6]),
                      {"type": "Animation", "clips": ["plate_down", "plate_up"]},
                      {"type": "InterActiveObj", "AniName1": "plate_down",
                       "AniName2": "plate_up"}],
               [obj("Top", [sprite("zone.fire", 3)], position=[0, 0.15, 0],
                    scale=[2 / 0.64, 0.3 / 0.64, 1]),
                sign("InterActiveObj 压板", 1.0)],
               layer=ZONES, position=[x, 0.3, 0])


def teleport(name, x, target, text, **fields):
    f = {"type": "movepoint", "targetpos": target}
    f.update(fields)
    return obj(name, [box([1.5, 2.5]), f], [art("zone.wind", -1), sign(text, 1.8)],
               tag="Untagged", layer=ZONES, position=[x, 1.25, 0])


def floating(name, x, y):
    return obj(name, [
        {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 4, "mass": 1, "drag": 1},
        box([1, 1], trigger=False),
        {"type": "FloatingOBJ", "Force_Power": 0.4}],
        [art("prop.box", 2)], layer=PROPS, position=[x, y, 0], scale=[1, 1, 1])


objects_lab = [
    holder([("Box", 6, 0.75, 0), ("Plank", 10, 0.2, 0), ("Barrel", 14, 0.8, 0)]),
    label("HolderLabel", "RoomObj_Control：箱子、木板、木桶（推开后 30 秒回家）", 10, 3.2),
    zone("ReturnPit", "MoveOBJreturn", 19, y=0.5, size=(3, 1), label="MoveOBJreturn 回家区"),
    door("Door_Once", 25),
    plate("Plate", 30),
    windmill("Fengche_Lab", 38, 6),
    label("WindmillLabel", "RotatingOBJ 风车（相位同步）", 38, 10.2),
    obj("TeleportTarget", None, [art("zone.wind", -1), sign("目标", 0.9)], position=[46, 8, 0]),
    solid("TeleportLedge", 46, 6.8, [4, 0.6]),
    teleport("Teleport", 44, "/TeleportTarget", "movepoint 传送"),
    teleport("TeleportMainOnly", 48, "/TeleportTarget", "movepoint 仅本体",
             Yunxufenshen=False),
    obj("LiftTarget", [sprite("prop.flag", 2)], position=[54, 4, 0]),
    teleport("TeleportFollow", 52, "/LiftTarget", "movepoint 跟随", Vertitalfollow=True),
    zone("Pond", "Shui", 60, y=1, size=(4, 2), art_name="zone.water", label="Shui 静水"),
    zone("StreamRight", "Shui2", 65, y=1, size=(4, 2), art_name="zone.water",
         label="Shui2 右流"),
    zone("StreamLeft", "Shui3", 70, y=1, size=(4, 2), art_name="zone.water",
         label="Shui3 左流"),
    floating("FloatCrate1", 60, 3),
    floating("FloatCrate2", 65, 3),
    floating("FloatCrate3", 70, 3),
    label("FloatLabel", "FloatingOBJ 漂浮箱", 65, 4.6),
]
level("ObjectsLab", "同步物体", objects_lab, width=76)


# ---------------------------------------------------------------- fire, rain, ice and lasers

LIGHTS = layer("Lit")
clip("fire_burn", 0.6, "Loop", [{"path": "", "property": "sprite",
                                 "keys": [[0, "fire0"], [0.15, "fire1"], [0.3, "fire2"],
                                          [0.45, "fire3"]]}])
clip("torch_smoke", 0.8, "Once", [{"path": "", "property": "sprite",
                                   "keys": [[0, "smoke0"], [0.2, "smoke1"], [0.4, "smoke2"],
                                            [0.6, "smoke3"]]}])


def fire_source(name, x, width=2.0):
    """A fire source: its own trigger box is where water puts it out; the flame's collider
    (tag "Fire") is the burning zone."""
    return obj(name, [
        {"type": "Rigidbody2D", "bodyType": 1},
        box([width + 0.5, 2.5]),
        {"type": "AudioSource", "clip": "fire", "loop": True, "playOnAwake": True},
        {"type": "Fire_Control", "smoke": name + "/Smoke", "fire": name + "/Flame",
         "MyAudiosourceforFire": name, "smokeaudioclip": "smoke_audio"}],
        [obj("Flame", [sprite("fire0", 6), box([width / 1.28, 2 / 1.28]),
                       {"type": "Animator", "states": ["burn:fire_burn"], "defaultState": "burn"}],
             tag="Fire", layer=EFFECTS, position=[0, 0, 0], scale=[1.28, 1.28, 1]),
         obj("Smoke", [sprite("smoke0", 7), {"type": "Animator", "states": ["smoke:torch_smoke"]}],
             active=False, position=[0, 1.2, 0]),
         sign("Fire_Control " + name, 1.9)],
        layer=ZONES, position=[x, 1.0, 0])


def lantern(name, x, y=3.5):
    return obj(name, [{"type": "CircleCollider2D", "isTrigger": True, "radius": 1.2},
                      sprite("hammer.lamp", 5, color="#806040FF"),
                      {"type": "Denglong", "light": name + "/light"}],
               [obj("light", [{"type": "Rigidbody2D", "bodyType": 1},
                              {"type": "Light2D", "radius": 6, "intensity": 1.5},
                              {"type": "CircleCollider2D", "isTrigger": True, "radius": 3},
                              sprite("hammer.lamp", 6)],
                    active=False, tag="Light", layer=LIGHTS),
                sign("Denglong " + name, 1.6)],
               layer=ZONES, position=[x, y, 0])


def laser(name, x, y, half):
    return obj(name, [
        {"type": "LineRenderer", "width": 0.12, "color": "#FF3030FF",
         "positions": [[0, 0, 0], [0, 0, 0]]},
        {"type": "EdgeCollider2D", "isTrigger": True, "points": [[0, 0], [0, 1]]},
        {"type": "jiguang", "Length": 5, "Mymask": mask("Ground", "Props", "PlayerOther"),
         "Half": half},
        sprite("prop.mine", 5)],
        [sign("jiguang " + ("半" if half else "全") + " " + name, -0.8)],
        tag="Elec", layer=EFFECTS, position=[x, y, 0])


TEMPLATES["RainDrop"] = obj("RainDrop", [
    {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 1, "mass": 0.2},
    {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.25},
    sprite("water.hit", 6),
    {"type": "Rain", "destroytime": 1},
    {"type": "RigidbodySyncView"},
    {"type": "NetworkView", "sendMode": 2}],
    tag="Rain", layer=EFFECTS, scale=[0.5, 0.5, 1])

rain_area = obj("RainArea", [box([8, 6]), {"type": "RainControl", "raintime": 10}],
                [obj("RainDrop", position=[-3 + 2 * i, 6, 0]) for i in range(4)] +
                [art("zone.water", -2), sign("RainControl 雨区", 0.55, (8, 6))],
                layer=ZONES, position=[44, 3, 0], scale=[1, 1, 1])

water_bucket = obj("WaterBucket", [{"type": "Rigidbody2D", "bodyType": 1}, box([1, 1]),
                                   sprite("water.hit", 6)],
                   [sign("PlayerWater 水", 0.8)], tag="PlayerWater", layer=EFFECTS,
                   position=[2, 6, 0])

fire_lab = [
    # Every level has a holder, even an empty one, so the host watchdog exists.
    holder([]),
    fire_source("Bonfire", 6),
    fire_source("Brazier", 12),
    lantern("Lantern1", 17),
    lantern("Lantern2", 21),
    zone("Pool", "Dizz", 27, size=(4, 2), y=1, art_name="zone.water", label="Dizz 深水"),
    zone("Snow", "Ice", 32, size=(2, 3), art_name="zone.water", label="Ice 冰冻"),
    fire_source("IceFire", 35, width=1.2),
    rain_area,
    solid("LaserRoof", 53, 5.5, [3, 0.5]),
    laser("LaserHalf", 53, 3.25, True),
    laser("LaserFull", 58, 6, False),
    water_bucket,
    obj("Night", [{"type": "NightDarkness", "darkness": "#05081AB0"}]),
    label("TorchLabel", "huoba 火把：碰火点燃，遇水或雨熄灭，熄灭太久会招来幽灵", 12, 7),
]
level("FireLab", "火、雨与冰", fire_lab, width=64,
      board={"NightMode": True, "NightModeNeedhuoba": True})


# ---------------------------------------------------------------- creatures

CHARACTER_MASK = mask("PlayerOther", "PlayerActive")
VIEW_BASE = 70
for n in range(3):
    clip("dog_%d" % n, 0.4, "Loop", [{"path": "", "property": "sprite",
                                      "keys": [[0, "dog%d" % n], [0.2, "dog%d" % (n if n != 1 else 0)]]}])
clip("ciwei_walk", 0.3, "Loop", [{"path": "", "property": "sprite",
                                  "keys": [[0, "ciwei0"], [0.15, "ciwei1"]]}])
clip("ciwei_idle", 1, "Loop", [{"path": "", "property": "sprite", "keys": [[0, "ciwei0"]]}])
clip("haidan_spin", 0.5, "Loop", [{"path": "", "property": "sprite",
                                   "keys": [[0, "haidan0"], [0.25, "haidan1"]]}])


def creature(name, components, art_name, radius=0.5, tag="Dead", children=None, scale=1.0,
             gravity=1.0, rolls=False):
    body = {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": gravity, "mass": 1}
    if not rolls:
        body["constraints"] = 4  # upright
    return obj(name, [
        body,
        {"type": "CircleCollider2D", "radius": radius},
        {"type": "CircleCollider2D", "isTrigger": True, "radius": radius + 0.3},
        sprite(art_name, 6)] + components + [
        {"type": "RigidbodySyncView"},
        {"type": "NetworkView", "sendMode": 2}],
        children, tag=tag, layer=CREATURES, scale=[scale, scale, 1])


TEMPLATES["ciwei"] = creature("ciwei", [
    {"type": "Animator", "states": ["walk:ciwei_walk", "idle:ciwei_idle"],
     "transitions": ["*->idle:idle", "*->walk:!idle"], "defaultState": "idle"},
    {"type": "ciwei", "layer": CHARACTER_MASK}], "ciwei0", scale=1.2)
TEMPLATES["Haidan"] = creature("Haidan", [
    {"type": "Animator", "states": ["spin:haidan_spin"], "defaultState": "spin"},
    {"type": "Haidan", "A1": 240}], "haidan0", radius=0.45, tag="Untagged", scale=1.4,
    rolls=True)
TEMPLATES["Deadfly"] = creature("Deadfly", [
    {"type": "Deadfly", "layer": CHARACTER_MASK, "sprite1": "fly.left0",
     "sprite2": "fly.right0"}], "fly.left0", radius=0.35, gravity=0.0)
TEMPLATES["Ghost"] = obj("Ghost", [
    {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 0, "mass": 1, "constraints": 4},
    {"type": "BoxCollider2D", "isTrigger": True, "size": [0.8, 0.9]},
    sprite("ghost.body", 7),
    {"type": "ghost", "layer": CHARACTER_MASK},
    {"type": "RigidbodySyncView"},
    {"type": "NetworkView", "sendMode": 2}],
    [obj("Eyes", [sprite("ghost.eyes", 8)]),
     obj("Smoke", [sprite("smoke0", 9)], active=False)],
    tag="Ice", layer=CREATURES, scale=[1.3, 1.3, 1])


def dog(name, x, view):
    """A chained dog (a placed networked object) and its post."""
    post = obj(name + "Post", [
        {"type": "Rigidbody2D", "bodyType": 1},
        {"type": "SpringJoint2D", "connectedBody": "/" + name, "distance": 2.5,
         "frequency": 1, "dampingRatio": 0.3},
        sprite("prop.post", 3)],
        [sign("Goulian 狗桩", 1.6)], position=[x, 1.0, 0])
    body = obj(name, [
        {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 1, "mass": 2, "constraints": 4},
        {"type": "BoxCollider2D", "size": [1.0, 0.7]},
        {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.7},
        sprite("dog0", 6),
        {"type": "Animator", "states": ["idle:dog_0", "chase:dog_1", "bite:dog_2"],
         "transitions": ["*->idle:state==0", "*->chase:state==1", "*->bite:state==2"],
         "defaultState": "idle"},
        {"type": "LineRenderer", "width": 0.06, "color": "#5A5A64FF",
         "positions": [[0, 0, 0], [0, 0, 0]]},
        {"type": "Dog", "layer": CHARACTER_MASK, "Goulian": "/" + name + "Post",
         "LR": "/" + name, "RB": "/" + name, "myani": "/" + name},
        {"type": "RigidbodySyncView"},
        {"type": "NetworkView", "sceneViewId": view, "sendMode": 2}],
        [sign("Dog " + name, 1.2)], layer=CREATURES, position=[x + 2, 0.5, 0],
        scale=[1.3, 1.3, 1])
    return [post, body]


animals = obj("Animals", [{"type": "Animals"}],
              [obj("ciwei", position=[30, 1, 0]), obj("Haidan", position=[38, 1, 0]),
               obj("Deadfly", position=[46, 3, 0]), obj("Deadfly", position=[48, 4, 0])])

creatures_lab = dog("Dog1", 6, VIEW_BASE) + dog("Dog2", 16, VIEW_BASE + 1) + [
    holder([]),
    animals,
    label("CiweiLabel", "ciwei 刺猬", 30, 3.2),
    label("HaidanLabel", "Haidan 海胆", 38, 3.2),
    label("FlyLabel", "Deadfly 飞虫（灯光下停住，十字架驱赶）", 47, 6.2),
    obj("Lamp", [{"type": "Rigidbody2D", "bodyType": 1},
                 {"type": "CircleCollider2D", "isTrigger": True, "radius": 2},
                 {"type": "Light2D", "radius": 3}, sprite("hammer.lamp", 4)],
        [sign("Light 灯光", 1.4)], tag="Light", layer=LIGHTS, position=[54, 3, 0]),
    obj("CrossItem", [{"type": "Rigidbody2D", "bodyType": 1},
                      {"type": "BoxCollider2D", "isTrigger": True, "size": [1, 1.4]},
                      sprite("prop.cross", 4)],
        [sign("Cross 十字架", 1.2)], tag="Cross", layer=EFFECTS, position=[60, 1, 0]),
    label("GhostLabel", "ghost 幽灵：火把熄灭在黑暗中时出现（见 FireLab）", 24, 4.5),
]
level("CreaturesLab", "生物", creatures_lab, width=66)


# ---------------------------------------------------------------- every object in one room


def shifted(objects, dx):
    out = []
    for o in objects:
        if o.get("name") == "RoomObj_Control":
            continue  # the room keeps one holder
        o = dict(o)
        if "position" in o:
            p = list(o["position"])
            p[0] = round(p[0] + dx, 4)
            o["position"] = p
        elif "children" in o:  # a holder at the origin: its placeholders move instead
            o["children"] = shifted(o["children"], dx)
        out.append(o)
    return out


# The benchmark's level: the three labs side by side, one holder, at night with torches.
level("ObjectsBench", "同步物体压力测试",
      objects_lab + shifted(fire_lab, 80) + shifted(creatures_lab, 150), width=220,
      board={"NightMode": True, "NightModeNeedhuoba": True})


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
    for name in ("ObjectsLab", "FireLab", "CreaturesLab", "ObjectsBench"):
        write(os.path.join(root, "scenes", name + ".scene.json"), LEVELS[name])
    for name, tpl in TEMPLATES.items():
        write(os.path.join(root, "templates", name + ".tpl.json"), tpl)
    write(os.path.join(root, "anim", "objects.anim.json"), CLIPS)


if __name__ == "__main__":
    main()
