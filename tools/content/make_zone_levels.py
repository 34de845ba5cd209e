#!/usr/bin/env python3
"""Writes the zone test levels (content/scenes/Zones*.scene.json), the dead-body templates and
the finish animation: one small level per family of zones, every zone labelled with its tag, so
each reaction can be played, screenshotted and driven by tests.

Run from the repository root after changing it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hud  # noqa: E402
from layers import layer  # noqa: E402
from make_character_template import obj, sprite  # noqa: E402  (the same node helpers)

ZONES = layer("Zones")
GROUND = layer("Ground")
EFFECTS = layer("Effects")
PROPS = layer("Props")
RAY_ONLY = layer("RayOnly")
SIGN_INK = "#1E2A36FF"  # labels float over the light sky

LEVELS = {}


def box(size, trigger=True):
    return {"type": "BoxCollider2D", "isTrigger": trigger, "size": size}


def sign(text, y, scale=(1, 1)):
    return obj("Sign", [{"type": "TextMesh", "text": text, "characterSize": 0.35,
                         "color": SIGN_INK, "sortingOrder": 30}], position=[0, y, 0],
               scale=[1 / scale[0], 1 / scale[1], 1])


TILE = 0.64  # zone and ground sprites are 64 pixels at 100 pixels per unit


def art(name, sort=5):
    return obj("Art", [sprite(name, sort)], scale=[1 / TILE, 1 / TILE, 1])


def zone(name, tag, x, y=1.5, size=(3, 3), art_name="zone.wind", layer=ZONES, rotation=0,
         label=None, extra=None, children=None, label_row=0):
    """A tagged trigger drawn as a tinted box with its tag written above it. The zone's scale
    is its size, so zones that read their scale as a size see it."""
    w, h = size
    # Zones close together take turns at two label heights so their labels never meet.
    label_node = sign(label or tag, 0.5 + (0.5 + 0.7 * label_row) / h, size)
    if rotation and w == h:
        # Upright above the zone whatever its turn: undo the turn on the label and its offset.
        a = math.radians(rotation)
        up = (0.5 * h + 0.5) / w
        label_node["rotation"] = -rotation
        label_node["position"] = [round(up * math.sin(a), 4), round(up * math.cos(a), 4), 0]
    kids = [art(art_name, -1), label_node] + (children or [])
    header = {"tag": tag, "layer": layer, "position": [x, y, 0], "scale": [w, h, 1]}
    if rotation:
        header["rotation"] = rotation
    return obj(name, [box([1, 1])] + (extra or []), kids, **header)


def solid(name, x, y, size, art_name="ground.forest", tag="Untagged"):
    w, h = size
    return obj(name, [box([1, 1], trigger=False)], [art(art_name, 0)], tag=tag, layer=GROUND,
               position=[x, y, 0], scale=[w, h, 1])


TUTORIAL_HIDDEN = ["Left_Button", "Right_Button", "Jump_Button", "Hammer_Button", "Circle_Button"]


def level(name, title, zones, width=60, board=None, extra_objects=None, tutorial=False):
    handles, clock_fields = hud.board_fields()
    manager = {"type": "UIManager", "character": ["Juese00"], "StartPoint": "/StartPoint"}
    manager.update(handles)
    manager.update(board or {})
    clock = dict({"type": "Time_Caculate"}, **clock_fields)
    objects = [
        obj("GameManager", [manager, clock] + hud.level_controls()),
        obj("Main Camera", [{"type": "Camera", "orthographicSize": 6.5,
                             "backgroundColor": "#8CC8EEFF"}], tag="MainCamera",
            position=[0, 3, -10]),
        obj("StartPoint", position=[0, 1, 0]),
        # Everyone starts on a respawn point, so a death in a test level always comes back.
        zone("StartRespawn", "Respawn", 0, y=1, size=(6, 3), label="Respawn 起点"),
        solid("Ground", width / 2 - 6, -1, [width + 12, 2]),
        # The camera keeps the character in the middle: earth fills the screen's lower half.
        obj("Underground", [sprite("ground.earth", -3)], position=[width / 2 - 6, -8, 0],
            scale=[(width + 12) / TILE, 12 / TILE, 1]),
        solid("LeftWall", -7, 10, [2, 24]),
        solid("RightWall", width + 1, 10, [2, 24]),
        obj("Title", [{"type": "TextMesh", "text": title, "characterSize": 0.6,
                       "color": SIGN_INK, "sortingOrder": 30}], position=[0, 8, 0]),
    ] + zones + (extra_objects or []) + [hud.instance(
        hidden=TUTORIAL_HIDDEN if tutorial else (),
        texts={"Blackboard": "小黑板：跳上蘑菇，躲开火焰。", "Storyboard": "告示：前方是终点。"})]
    LEVELS[name] = {"name": name, "objects": objects}


# ---------------------------------------------------------------- wind and fans

fans = [("Fengche", 3), ("Fengche_Slow", 1), ("Fengche_Fast", 7), ("FengcheReverse", -3),
        ("Fengche_Slow_Reverse", -1), ("Fengche_Fast_Reverse", -7),
        ("Fengche_VeryFast_Reverse", -12)]
wind_zones = [
    zone("Wind", "Feng", 6, label="Feng 风"),
    zone("WindUp", "Feng", 10, rotation=90, label="Feng 上升气流"),
] + [zone(tag, tag, 14 + 4 * i, label="%s %+d" % (tag, push), label_row=i % 2)
     for i, (tag, push) in enumerate(fans)] + [
    zone("MushroomUp", "Mushroom_Up", 44, size=(2, 1), y=0.5, art_name="zone.fire"),
    zone("MushroomRight", "Mushroom_Right", 48, size=(2, 1), y=0.5, art_name="zone.fire"),
    zone("MushroomLeft", "Mushroom_Left", 52, size=(2, 1), y=0.5, art_name="zone.fire"),
    zone("Mushroom", "Mushroom", 56, size=(2, 1), y=0.5, art_name="zone.fire", rotation=30),
    # The car: a networked object the driver takes over.
    zone("Car", "Wheel", 62, size=(4, 2), y=1, label="Wheel 汽车",
         extra=[{"type": "NetworkView", "sceneViewId": 40}]),
    # The bicycle: a seat that marks the rider and a frame that carries the rider along.
    obj("Bicycle", [{"type": "Rigidbody2D", "bodyType": 1, "gravityScale": 0}], [
        zone("Seat", "Speedup", 0, y=4, size=(2, 1), label="Speedup 车座"),
        zone("Frame", "Mobai", 0, y=1.5, size=(3, 3), label="Mobai 自行车")],
        position=[70, 0, 0]),
]
level("ZonesWind", "风与风车", wind_zones, width=76)

# ---------------------------------------------------------------- water and fire

level("ZonesWaterFire", "水与火", [
    zone("Pool", "Dizz", 8, size=(6, 3), art_name="zone.water", label="Dizz 深水"),
    zone("Puddle", "PlayerWater", 15, size=(3, 1), y=0.5, art_name="zone.water"),
    zone("Shower", "Rain", 20, size=(3, 6), y=3, art_name="zone.water", label="Rain 雨"),
    zone("Spring", "Health", 25, art_name="zone.wind", label="Health 恢复"),
    zone("Flame", "Fire", 31, art_name="zone.fire", layer=EFFECTS, label="Fire 火焰"),
    zone("Flame2", "Fire", 38, art_name="zone.fire", layer=EFFECTS, label="Fire 火焰"),
    zone("Pool2", "Dizz", 45, size=(6, 3), art_name="zone.water", label="Dizz 深水"),
])

# ---------------------------------------------------------------- ice and electricity

level("ZonesIceElec", "冰与电", [
    zone("Snowflake", "Ice", 8, art_name="zone.water", label="Ice 雪花"),
    zone("ElecFlower", "Elec", 16, art_name="zone.fire", layer=EFFECTS, label="Elec 电击花"),
    zone("ElecFlower2", "Elec", 24, art_name="zone.fire", layer=EFFECTS, label="Elec 电击花"),
    zone("Snowflake2", "Ice", 32, art_name="zone.water", label="Ice 雪花"),
])

# ---------------------------------------------------------------- gravity, jumps, slow motion

level("ZonesGravity", "重力、跳跃与子弹时间", [
    zone("Gravity", "Gravity", 8, y=5, size=(4, 10), label="Gravity 反重力"),
    zone("InfiniteJump", "InfiniteJump", 15, y=3, size=(4, 6)),
    zone("NoJump", "NoJump", 21, y=3, size=(4, 6)),
    zone("SlowMotion", "ZiDan", 27, y=2, size=(4, 4), label="ZiDan 子弹时间"),
    zone("Shuffle", "RandomPosition", 34, y=3, size=(3, 3), label="RandomPosition 随机传送",
         extra=[]),
    zone("LongRope", "Frequency", 40, y=2, size=(4, 4), label="Frequency 长钩"),
    zone("BombArea", "Zhadantouzhiqu", 46, y=2, size=(4, 4), label="Zhadantouzhiqu 投弹区"),
], extra_objects=[solid("JumpCeiling", 18, 12, [16, 1])])

# ---------------------------------------------------------------- deadly zones and respawn

mine = obj("Mine", [box([1.2, 0.4]), sprite("zone.fire", 5, size=[1.2, 0.4],
                                           drawMode="Tiled")],
           [obj("Armed", [sprite("prop.bomb", 6)], active=False), sign("Dilei 地雷", 0.8)],
           tag="Dilei", layer=RAY_ONLY, position=[40, 0.2, 0])
blast = obj("Blast", [sprite("prop.bomb", 4)], [
    zone("BlastWave", "Boom", 0, y=0, size=(3, 3), art_name="zone.fire", layer=EFFECTS,
         label="Boom 爆炸")], position=[46, 1.5, 0])
saw = obj("Saw", [{"type": "Rigidbody2D", "bodyType": 1, "gravityScale": 0}], [
    zone("SawBlade", "Deadbody", 0, y=0, size=(2, 2), art_name="zone.fire",
         label="Deadbody 电锯")], position=[22, 1.2, 0])
level("ZonesDeadly", "危险与复活", [
    zone("Respawn1", "Respawn", 6, art_name="zone.wind", label="Respawn 复活点一"),
    zone("Spikes", "Dead", 12, size=(3, 1), y=0.5, art_name="zone.fire", label="Dead 尖刺"),
    solid("Cactus", 17, 0.5, [1, 1], art_name="ground.snow", tag="Dead"),
    saw,
    zone("Swamp", "Deadwater", 28, size=(4, 2), y=1, art_name="zone.water",
         label="Deadwater 沼泽"),
    zone("Respawn2", "Respawn", 34, art_name="zone.wind", label="Respawn 复活点二"),
    mine, blast,
], width=80, extra_objects=[obj("CactusSign", [{"type": "TextMesh", "text": "Dead 仙人掌",
                                  "characterSize": 0.35, "color": SIGN_INK,
                                  "sortingOrder": 30}],
                      position=[17, 2, 0])])

# ---------------------------------------------------------------- finish, signs and poses

finish_zones = [
    zone("Candy", "Tangguo", 6, size=(1, 1), y=1, art_name="zone.fire", label="Tangguo 糖果"),
    zone("ToyShelf", "Toys", 10, label="Toys 玩具"),
    zone("ToyReturn", "MoveOBJreturn", 14, label="MoveOBJreturn"),
] + [zone("Tutorial%d" % i, "Tuturial%d" % i, 18 + 3 * i, size=(2, 3)) for i in range(1, 6)] + [
    zone("NoticeBoard", "Gaoshi", 36, size=(2, 3), label="Gaoshi 告示"),
    zone("VoteSign", "vote", 40, size=(2, 3), label="vote 投票"),
    zone("Shove", "CuoForward", 44, size=(2, 3)),
    zone("Uppercut", "CuoUP", 47, size=(2, 3)),
    zone("Slap", "Pai", 50, size=(2, 3)),
    zone("Bonk", "Chui", 53, size=(2, 3)),
    zone("Archer", "Arrow", 56, size=(2, 3)),
    zone("Pat", "Paishou", 59, size=(2, 3)),
    zone("Handshake", "Woshou", 62, size=(2, 3)),
    zone("Hug", "Yongbao", 65, size=(2, 3)),
    zone("Kiss", "Kiss", 68, size=(2, 3)),
    zone("Merge", "Heti", 71, size=(2, 3), extra=[{"type": "NetworkView", "sceneViewId": 41}]),
    zone("FinishLine", "Arrived", 78, y=2, size=(2, 4), art_name="zone.fire", label="Arrived 终点"),
    # Past the line on the ground: walking on through the finish shows the success panel.
    zone("Beyond", "OutGame", 81.5, y=2, size=(3, 4), label="OutGame 成功"),
]
finish_extra = [
    obj("Fireworks", [sprite("fire0", 20), {"type": "Animation", "clip": "finish_Fire"}],
        position=[78, 7, 0]),
    obj("TongguanVFX", [sprite("smoke0", 20), {"type": "Animation", "clip": "finish_Fire",
                                              "playAutomatically": True}],
        active=False, position=[8, 2, 0]),
]
level("ZonesFinish", "终点、告示与动作", finish_zones, width=84, tutorial=True,
      extra_objects=finish_extra,
      board={"Fireworks": "/Fireworks", "TongguanVFX": "/TongguanVFX",
             "fireworks_Audioclip": "fireworks"})


# ---------------------------------------------------------------- templates and clips

def dead_body(name, art):
    """A personal room object: the owner's main body picture [0], its hammer [1] with the
    hammer's head [1/0], and the countdown bar [2] that shrinks until the body goes."""
    return obj(name, [{"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 1, "mass": 2},
                      box([2.4, 2.6], trigger=False),
                      sprite(art, 4, color="#323232FF"),
                      {"type": "RoomObj", "personalobj": True, "deadbody": True,
                       "character": True, "deadtime": 10, "my_mass": 1,
                       "deadtimeui": "Countdown"},
                      {"type": "DeadBodyLook"},
                      {"type": "RigidbodySyncView"},
                      {"type": "NetworkView"}],
               [obj("Mark", [sprite("thorn", 5)], position=[0, 0.4, 0]),
                obj("Shadow", [sprite("shadow", 3)], [obj("Edge")], position=[0, -0.5, 0]),
                obj("Countdown", [sprite("gauge.fill", 6)], position=[0, 2, 0],
                    scale=[1, 0.5, 1])],
               tag="GouOBJ", layer=PROPS, scale=[0.35375, 0.35375, 0.35375])


TEMPLATES = {"Deadbody": dead_body("Deadbody", "look00.dizz"),
             "Deadwater": dead_body("Deadwater", "look00.dizz")}

CLIPS = [{"name": "finish_Fire", "length": 1.5, "wrap": "Once", "curves": [
    {"path": "", "property": "scale", "keys": [[0, [0.2, 0.2]], [0.6, [2.5, 2.5]],
                                               [1.5, [3, 3]]]},
    {"path": "", "property": "color", "keys": [[0, "#FFFFFFFF"], [1.5, "#FFFFFF00"]]}]}]


write = hud.write


def main():
    root = os.path.join(os.path.dirname(__file__), "..", "..", "content")
    for name, scene in LEVELS.items():
        write(os.path.join(root, "scenes", name + ".scene.json"), scene)
    for name, tpl in TEMPLATES.items():
        write(os.path.join(root, "templates", name + ".tpl.json"), tpl)
    write(os.path.join(root, "anim", "zones.anim.json"), CLIPS)


if __name__ == "__main__":
    main()
