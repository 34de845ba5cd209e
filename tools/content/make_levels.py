#!/usr/bin/env python3
"""Writes the game's shipped levels (content/scenes/<Short>.scene.json: the tutorial and the
eight maps) and their bot routes (tests/levels/routes/<Short>.route.json).

A level is laid out left to right as a course of sections. Each section adds its ground, its
objects and what a player has to do there (jump at a place, wait for the other player, swing the
hammer), so the route the level's recorded run follows comes from the same lines as the level.

Run from the repository root after changing it, then re-record the runs (README, tests/levels).
"""
import json
import math
import random
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hud  # noqa: E402
from make_zone_levels import (EFFECTS, GROUND, PROPS, TILE, ZONES, art, box, obj,  # noqa: E402
                              sign, solid, sprite, write, zone)
from make_object_levels import (dog, door, fire_source, floating, holder, label, lantern,  # noqa: E402
                                laser, plate, teleport, windmill)
from make_boom_levels import brick_wall, mine_field  # noqa: E402
from layers import layer  # noqa: E402
import sections as sec  # noqa: E402
from polish import polish  # noqa: E402
from make_boom_levels import dispenser  # noqa: E402
from make_gate_levels import ball_arena, count_gate, shoot_arena, wait_gate  # noqa: E402
from make_race_levels import (court, dragon_stop, line, placed, race_board,  # noqa: E402
                              race_controller, race_region, spawn_area)

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
KILL_Y = -12  # the kill strip lies this far under the course
HINT_INK = "#3A2A10FF"


def hint(name, text, x, y):
    """A painted wooden sign with a line of advice, as a player would read it."""
    return obj(name, [sprite("help.sign", 4)], [
        obj("Text", [{"type": "TextMesh", "text": text, "characterSize": 0.3,
                      "color": HINT_INK, "sortingOrder": 31}], position=[0, 1.3, 0])],
        position=[x, y, 0])


def raised(objects, dy):
    out = []
    for o in objects:
        o = dict(o)
        p = list(o.get("position", [0, 0, 0]))
        p[1] = round(p[1] + dy, 3)
        o["position"] = p
        out.append(o)
    return out


def ledge_fire(name, x, y=4.0, width=2.0):
    """A fire source up on a ledge beside the path: climb up to catch fire, or pass below."""
    return raised([fire_source(name, x, width)], y) + [
        solid(name + "Ledge", x, y - 0.25, [width + 2, 0.5], art_name="gou.forest", tag="Gou")]


def hanging_fire(name, x, y=1.05):
    """A brazier hung at torch height: a torch carried below it catches fire, its bearer not."""
    return raised([fire_source(name, x)], y)


def road_lights(x0, x1, every=12, height=14.0):
    """Street lamps along an ice road at night: the road is lit end to end and up to the
    ledges and hook beams above it, so a torch that burns down there calls no ghost; off the
    road the dark is the torch's job."""
    mid = height / 2 - 1
    lamps = [obj("Lamp%d" % i, [sprite("prop.post", 3), {"type": "Light2D", "radius": 5,
                                                          "intensity": 1.2}],
                 position=[round(x0 + i * every, 2), 1.6, 0])
             for i in range(int((x1 - x0) / every) + 1)]
    return obj("RoadLights", [{"type": "Rigidbody2D", "bodyType": 1},
                              box([x1 - x0, height])], lamps and [
        dict(l, position=[round(l["position"][0] - (x0 + x1) / 2, 2), l["position"][1] - mid, 0])
        for l in lamps], tag="Light", layer=layer("Lit"),
        position=[round((x0 + x1) / 2, 2), mid, 0])


def up_on_ledge(objects, x, y, width=8, name="GateLedge"):
    """Objects moved up onto a ledge beside the path (reached with the hook or a friend)."""
    return raised(objects, y) + [solid(name, x, y - 0.25, [width, 0.5], art_name="gou.forest",
                                       tag="Gou")]


def guard_dog(name, x, y, view):
    """A chained dog on a ledge above the path, guarding a candy: reach it with the hook."""
    return raised(dog(name, x, view), y) + [
        solid(name + "Ledge", x + 1.5, y - 0.25, [8, 0.5], art_name="gou.forest", tag="Gou"),
        zone(name + "Candy", "Tangguo", x + 4.5, y=y + 0.8, size=(1, 1), art_name="zone.fire",
             label="糖果")]


class Course:
    """The ground line of one level and the route through it."""

    def __init__(self, theme):
        self.theme = theme  # ground art
        snowy = theme == "ground.snow"
        self.decor = (["deco.pine", "deco.rock", "deco.pine", "deco.bush"] if snowy else
                      ["deco.tree", "deco.bush", "deco.pine", "deco.flowers", "deco.tree",
                       "deco.rock"])
        self.decor_tint = "#E6EEFFFF" if snowy else "#FFFFFFFF"
        self.decorations = 0
        self.double_jump = True  # false in levels of single jumps
        self.x = 0.0
        self.y = 0.0  # height of the ground's top at the cursor
        self.objects = []
        self.route = []  # per player lists are filled at the end; shared steps here
        self.respawns = 0
        self.ground_pieces = 0
        self.sections = 0  # numbers the ability sections

    def add(self, *objects):
        for o in objects:
            if isinstance(o, list):
                self.objects.extend(o)
            else:
                self.objects.append(o)

    def _ground(self, x0, x1, top, tag="Untagged"):
        self.ground_pieces += 1
        w = x1 - x0
        depth = 2.0
        self.objects.append(solid("Ground%d" % self.ground_pieces, round(x0 + w / 2, 3),
                                  round(top - depth / 2, 3), [round(w, 3), depth],
                                  art_name=self.theme, tag=tag))
        self._decorate(x0, x1, top)
        # Earth below, so the ground reads as land and not as a floating plank.
        self.objects.append(obj("Earth%d" % self.ground_pieces, [sprite("ground.earth", -3)],
                                position=[round(x0 + w / 2, 3), round(top - depth - 3, 3), 0],
                                scale=[round(w / TILE, 3), round(6 / TILE, 3), 1]))

    # Picture heights in units at scale 1 (100 pixels a unit).
    DECOR_HEIGHT = {"deco.tree": 2.56, "deco.pine": 2.56, "deco.bush": 0.96,
                    "deco.flowers": 0.64, "deco.rock": 0.8}

    def _decorate(self, x0, x1, top):
        """Trees, bushes, flowers and rocks behind the path, every few units of ground."""
        x = x0 + 1.5
        while x < x1 - 1.0:
            name = self.decor[self.decorations % len(self.decor)]
            size = 1.0 + 0.25 * ((self.decorations * 7) % 3)
            self.decorations += 1
            self.objects.append(obj("Decor%d" % self.decorations,
                                    [sprite(name, -6, color=self.decor_tint)],
                                    position=[round(x, 2),
                                              round(top + self.DECOR_HEIGHT[name] * size / 2, 3),
                                              1], scale=[size, size, 1]))
            x += 5.5 + (self.decorations % 3)

    def flat(self, length):
        self._ground(self.x, self.x + length, self.y)
        self.x += length

    def gap(self, length, pit=None, double=False, floor=False):
        """A gap in the ground; the route jumps it. `pit` fills its bottom with a zone;
        `floor` gives the pit a bottom three units down."""
        # A running jump clears 4.3 units, one with the air jump 5.5 (sections.JUMP_REACH);
        # the bots take off half a unit early, so gaps stay well inside that.
        assert length <= (3.8 if double else 2.8), "gap too wide to jump"
        take_off = self.x - (0.4 if double else 0.5)
        self.route.append({"jumpAt": round(take_off, 2), "double": double})
        if floor:
            self._ground(self.x, self.x + length, self.y - 3.2)
        if pit:
            tag, art_name, label_text = pit
            self.add(zone("Pit%d" % len(self.objects), tag, round(self.x + length / 2, 3),
                          y=self.y - 2.2, size=(length, 1.6), art_name=art_name,
                          label=label_text))
        self.x += length

    def rise(self, height, length=4):
        """A step up; the route jumps onto it."""
        assert height <= 1.8, "step too high to jump"
        self.route.append({"jumpAt": round(self.x - 1.3, 2), "double": height > 1.2})
        self.y += height
        self.flat(length)

    def drop(self, height, length=4):
        self.y -= height
        self.flat(length)

    def respawn(self, text="复活点"):
        self.respawns += 1
        self.add(zone("Respawn%d" % self.respawns, "Respawn", round(self.x - 2, 3),
                      y=self.y + 1.5, size=(2, 3), art_name="zone.wind", label=text))

    def wait_for_all(self):
        self.route.append({"together": round(self.x - 3, 2)})

    def action(self, at, **what):
        step = {"at": round(at, 2)}
        step.update(what)
        self.route.append(step)


def common(course, name, progress, title, board, sky="#8CC8EEFF", hidden=(), texts=None,
           night=None, canvases=()):
    """What every level holds: the board, the HUD, camera, start, kill strip, the finish with
    fireworks, two parallax layers, hook walls and the room-object holder."""
    handles, clock_fields = hud.board_fields()
    manager = {"type": "UIManager", "character": ["Juese00"], "StartPoint": "/StartPoint",
               "progressKey": progress, "Fireworks": "/Fireworks", "TongguanVFX": "/TongguanVFX",
               "fireworks_Audioclip": "fireworks"}
    manager.update(handles)
    manager.update(board)  # may name other character templates
    clock = dict({"type": "Time_Caculate"}, **clock_fields)
    end = course.x
    width = end + 20
    snowy = course.theme == "ground.snow"
    hills_tint = "#E8EEF8FF" if snowy else "#FFFFFFFF"
    trees_tint = "#C8D4E8FF" if snowy else "#D8E8D8FF"
    if night:  # moonlit: the scenery takes the sky's blue
        hills_tint, trees_tint = "#50608AFF", "#3A4A6EFF"
    objects = [
        obj("GameManager", [manager, clock] + hud.level_controls()),
        obj("Main Camera", [{"type": "Camera", "orthographicSize": 6.5,
                             "backgroundColor": sky}], tag="MainCamera", position=[0, 3, -10]),
        obj("StartPoint", position=[0, 1, 0]),
        # Parallax: far hills with clouds, a nearer tree line.
        obj("Backgroud_Moving", [{"type": "Backgroud_Moving", "X_Speed": 0.85, "Y_Speed": 1}], [
            obj("Hills%d" % i, [sprite("bg.hills", -20, color=hills_tint)],
                position=[i * 20 - 10, 3, 5], scale=[3.92, 3.92, 1])
            for i in range(int(width / 20) + 2)] + [
            obj("Cloud%d" % i, [sprite("bg.cloud", -19)], position=[i * 24 - 8, 11 + (i % 3), 5],
                scale=[3, 1.5, 1]) for i in range(int(width / 24) + 2)]),
        obj("Backgroud_Moving2", [{"type": "Backgroud_Moving", "X_Speed": 0.6, "Y_Speed": 1}], [
            obj("Trees%d" % i, [sprite("bg.trees", -15, color=trees_tint)],
                position=[i * 10 - 6, 1.2, 3], scale=[1.96, 1.96, 1])
            for i in range(int(width / 10) + 2)]),
        zone("KillStrip", "Dead", (width - 110) / 2, y=KILL_Y, size=(width + 110, 2),
             art_name="zone.fire", label=" "),
        zone("PropReturn", "MoveOBJreturn", (width - 110) / 2, y=KILL_Y + 2.5,
             size=(width + 110, 2), art_name="zone.wind", label=" "),
        solid("LeftWall", -8, 6, [2, 30], art_name="gou.forest", tag="Gou"),
        obj("Title", [{"type": "TextMesh", "text": title, "characterSize": 0.6,
                       "color": HINT_INK, "sortingOrder": 30}], position=[3, 5, 0]),
        obj("Fireworks", [sprite("fire0", 20), {"type": "Animation", "clip": "finish_Fire"}],
            position=[end - 6, course.y + 7, 0]),
        obj("TongguanVFX", [sprite("smoke0", 20), {"type": "Animation", "clip": "finish_Fire",
                                                  "playAutomatically": True}],
            active=False, position=[8, 2, 0]),
    ]
    if night:
        objects.append(obj("Night", [{"type": "NightDarkness", "darkness": night}]))
    course.flat(4)
    finish_y = course.y
    objects += [
        zone("FinishLine", "Arrived", course.x - 2, y=finish_y + 2, size=(2, 4),
             art_name="zone.fire", label="终点"),
    ]
    course.flat(6)
    objects += [
        zone("Beyond", "OutGame", course.x - 2.5, y=finish_y + 2, size=(3, 4), label="出口"),
        solid("RightWall", course.x + 1, finish_y + 8, [2, 20], art_name="gou.forest",
              tag="Gou"),
    ]
    course.route.append({"walk": round(course.x - 2, 2)})
    holders = [o for o in course.objects if o.get("name") == "RoomObj_Control"]
    assert len(holders) <= 1, "one room-object holder a level"
    if not holders:
        objects.append(holder([]))  # even empty: the host watchdog lives in it
    hud_instance = hud.instance(hidden=hidden, texts=texts or {})
    return {"name": name,
            "objects": objects + course.objects + [hud_instance] + list(canvases)}


# A jump carries 4.3 units: the ground after an obstacle is long enough to land on and take
# off again from.
RUN_UP = 4.5


def parkour(c, count, seed, hard=0.0, pits=("Dead", "zone.fire", "尖刺"), gaps=True, cap=1.0):
    """A run of jumps between two sections: gaps, steps up and down and little platforms, a
    bit harder towards its end (`hard` from 0 to 1 sets where it starts)."""
    rng = random.Random(seed)
    for i in range(count):
        level_of = min(cap, hard + i / max(count, 1) * (1 - hard))
        kind = rng.choice(["gap", "gap", "rise", "drop", "hop"])
        if not gaps and (kind == "gap" or (kind == "drop" and c.y < 0.5)):
            kind = "hop"  # nothing to fall into
        air = c.double_jump and level_of > 0.4 and rng.random() < 0.5
        if kind == "gap" or (kind == "drop" and c.y < 0.5):
            width = (1.9 + 0.9 * level_of) if air else (1.0 + 1.0 * level_of)
            c.gap(round(width, 1), pit=pits if rng.random() < 0.6 else None, double=air)
        elif kind == "rise" and c.y < 4:
            c.rise(round(0.6 + 0.6 * level_of, 1), length=RUN_UP + rng.randint(0, 2))
            continue
        elif kind == "drop":
            c.drop(round(min(c.y, 0.6 + 0.8 * rng.random()), 1), length=RUN_UP)
            continue
        else:
            # A hop over a low block.
            c.flat(2)
            c.add(solid("Block%d" % len(c.objects), c.x + 0.5, c.y + 0.35, [1, 0.7],
                        art_name="prop.box"))
            c.route.append({"jumpAt": round(c.x - 1.0, 2), "double": False})
            c.flat(RUN_UP + 1)
            continue
        c.flat(RUN_UP + rng.randint(0, 3))
    # Back to the ground line, so the next section starts where it expects.
    while c.y > 0.01:
        c.drop(min(c.y, 1.0), length=4)
    c.flat(4)


SECTIONS = {"hook": lambda c, n: sec.widened(c, sec.hook_chasm),
            "clone": lambda c, n: sec.clone_gate(c, "CloneGate%d" % n),
            "held": lambda c, n: sec.held_gate(c, "HeldGate%d" % n),
            "pair": lambda c, n: sec.pair_gate(c, "PairGate%d" % n, 100 + n),
            "hammer": lambda c, n: sec.widened(c, sec.hammer_chasm, "HammerBridge%d" % n)}


def stages(c, plan, seed, hard=0.3, top=1.0, gaps=True):
    """Runs of jumps, each followed by sections that need the hook, the hammer, the clone or
    the other player (`plan`: one list of section names a stage), harder towards the end
    (from `hard` up to `top`)."""
    for i, kinds in enumerate(plan):
        parkour(c, 8, seed=seed + i, hard=min(top, hard + (top - hard) * i / max(len(plan), 1)),
                gaps=gaps, cap=top)
        for kind in kinds:
            # Whoever comes second to the meeting point hops over the first: room to land.
            c.wait_for_all()
            c.flat(8)
            c.sections += 1
            SECTIONS[kind](c, c.sections)
            c.flat(3)
            c.respawn()


LEVELS = {}  # short name -> (scene, route)


def ship(short, scene_name, title, board, build, players=2, **common_args):
    course = Course(common_args.pop("theme", "ground.forest"))
    course.double_jump = not board.get("Multiplayer", False)
    course.x = -7.0  # the ground meets the left wall
    course.flat(13)
    course.respawn("起点复活")  # a fall before the first checkpoint comes back here
    course.flat(2)
    build(course)
    scene = common(course, scene_name, short, title, board, **common_args)
    route = {"level": scene_name, "players": players, "pad": sec.HOOK_PAD,
             "cloneButton": sec.CLONE_BUTTON, "steps": course.route}
    LEVELS[short] = (polish(scene), route)


# ---------------------------------------------------------------- Tutourial

def tutorial(c):
    c.add(zone("Board", "Gaoshi", 4, y=1.5, size=(2, 3), label="告示"),
          zone("Lesson1", "Tuturial1", 6, y=1.5, size=(2, 3), label="走路"),
          line("Pointer", "/Board", "/Lesson1", "#3050C0FF"),
          hint("HintWalk", "左右键走路", 3, 0))
    c.flat(6)
    c.add(zone("Lesson2", "Tuturial2", c.x - 2, y=c.y + 1.5, size=(2, 3), label="跳跃"),
          hint("HintJump", "空格跳，空中再按一次二段跳", c.x - 4, c.y))
    c.rise(1.0)
    c.rise(1.0)
    c.respawn()
    parkour(c, 4, seed=1, hard=0.0)
    # A spike pit under a hook ceiling: hook across, or jump it twice in the air.
    c.add(zone("Lesson3", "Tuturial3", c.x - 2, y=c.y + 1.5, size=(2, 3), label="钩子"),
          hint("HintHook", "跳起来，在右边圆圈朝木梁按住瞄准，松开出钩；荡过去再跳", c.x - 3.5, c.y))
    c.flat(2)
    sec.widened(c, sec.hook_chasm)
    c.flat(6)
    c.respawn()
    parkour(c, 4, seed=2, hard=0.0)
    c.add(zone("Lesson4", "Tuturial4", c.x - 4, y=c.y + 1.5, size=(2, 3), label="锤子"),
          hint("HintHammer", "J 挥锤，按住蓄力", c.x - 5, c.y),
          holder([("Box", c.x - 1, c.y + 0.75, 0)]))
    c.action(c.x - 3, key="J", hold=3)
    c.flat(8)
    # A dizzy pool with a spring beside it.
    c.gap(1.8, pit=("Dizz", "zone.water", "深水"))
    c.flat(4)
    c.add(zone("Spring", "Health", c.x - 2, y=c.y + 1.5, size=(2, 3), label="恢复"))
    c.flat(4)
    c.add(zone("Updraft", "Feng", c.x - 3, y=c.y + 4, size=(2, 6), rotation=0, label="风"),
          zone("Shroom", "Mushroom_Up", c.x - 1, y=c.y + 0.5, size=(1.5, 1),
               art_name="zone.fire", label="蘑菇"))
    c.flat(6)
    c.respawn()
    parkour(c, 4, seed=3, hard=0.0)
    c.add(zone("Lesson5", "Tuturial5", c.x - 2, y=c.y + 1.5, size=(2, 3), label="小黑板"),
          zone("Candy", "Tangguo", c.x - 4, y=c.y + 1, size=(1, 1), art_name="zone.fire",
               label="糖果"))
    c.flat(10)
    c.wait_for_all()
    c.add(hint("HintLaunch", "按住 J 一秒蓄力，把同伴锤过深坑；过去的人踩板放桥", c.x, c.y))
    c.flat(8)
    sec.widened(c, sec.hammer_chasm, "HammerBridge")
    c.flat(3)
    c.respawn()
    c.wait_for_all()
    c.add(hint("HintClone", "分身站上压板，门就开；本体过去再收回分身", c.x + 4, c.y))
    c.flat(8)
    sec.clone_gate(c, "CloneGate")
    c.wait_for_all()
    c.add(hint("HintHeld", "一人踩住压板，另一人先过；过去的人再踩那边的板", c.x, c.y))
    c.flat(8)
    sec.held_gate(c, "HeldGate")
    c.respawn()
    c.wait_for_all()
    c.add(hint("HintPair", "两个人一起站进门里，斜坡才会放下来", c.x, c.y))
    c.flat(8)
    sec.pair_gate(c, "PairGate", 100)
    c.flat(4)
    c.wait_for_all()


ship("Tutourial", "Tutourial", "新手教程", {}, tutorial,
     hidden=["Jump_Button", "Hammer_Button", "Circle_Button"],
     texts={"Blackboard": "小黑板：点左下的分身按钮召唤分身，Q 切换身体；表情和动作在菜单里。",
            "Storyboard": "告示：两位玩家一起走到终点。"})


# ---------------------------------------------------------------- PeiXunOne (movement)

FANS = [("Fengche", 3), ("Fengche_Slow", 1), ("Fengche_Fast", 7), ("FengcheReverse", -3),
        ("Fengche_Slow_Reverse", -1), ("Fengche_Fast_Reverse", -7),
        ("Fengche_VeryFast_Reverse", -12)]


def peixun_one(c):
    c.add(zone("Board", "Gaoshi", 5, y=1.5, size=(2, 3), label="告示"),
          hint("HintFans", "风车一路推着你走", 8, 0))
    c.flat(4)
    # The camera draws back over the fan gallery, where the gusts come from high up.
    c.add(zone("WideView", "Untagged", c.x + 1, y=c.y + 3, size=(2, 6), label="远景",
               extra=[{"type": "CameraZoom", "CamZoom": 8.5}]))
    # The fan gallery hangs over the path as high gusts; only the forward ones reach down.
    for i, (tag, push) in enumerate(FANS):
        low = push > 0
        c.add(zone("Fan%d" % i, tag, c.x + 2 + 3 * i, y=c.y + (1.5 if low else 7.5),
                   size=(2.5, 3), label="风车"))
    c.flat(24)
    c.add(zone("NearView", "Untagged", c.x - 2, y=c.y + 3, size=(2, 6), label="近景",
               extra=[{"type": "CameraZoom", "CamZoom": 6.5}]))
    c.respawn()
    parkour(c, 9, seed=11, hard=0.15)
    c.add(zone("Tunnel", "Feng", c.x + 4, y=c.y + 1.5, size=(8, 3), rotation=0, label="风洞"))
    c.flat(10)
    # Mushroom park: the bouncy caps sit beside the path.
    for i, tag in enumerate(["Mushroom", "Mushroom_Up", "Mushroom_Right", "Mushroom_Left"]):
        c.add(zone("Shroom%d" % i, tag, c.x + 1.5 + 3 * i, y=c.y + 6, size=(1.5, 1),
                   art_name="zone.fire", label="蘑菇"))
    c.flat(12)
    c.add(zone("JumpShaft", "InfiniteJump", c.x + 3, y=c.y + 6, size=(4, 6), label="无限跳"),
          zone("NoJumpFloor", "NoJump", c.x + 9, y=c.y + 6, size=(4, 4), label="禁跳"),
          zone("Upside", "Gravity", c.x + 15, y=c.y + 8, size=(4, 3), label="反重力"))
    c.flat(18)
    c.respawn()
    parkour(c, 9, seed=12, hard=0.3)
    # A long-rope chasm: with the hook the rope reaches the far side.
    c.add(zone("LongRope", "Frequency", c.x + 1.5, y=c.y + 3, size=(3, 6), label="长钩"),
          solid("RopeBeam", c.x + 1.5, c.y + 7, [4, 0.6], art_name="gou.forest", tag="Gou"))
    c.gap(2.6, pit=("Dead", "zone.fire", "深渊"), double=True)
    c.flat(6)
    target = c.x + 8
    c.add(obj("TeleportTarget", [sprite("prop.flag", 2)], position=[c.x + 30, c.y + 1, 0]),
          teleport("TeleportClone", c.x + 14, "/TeleportTarget", "传送（仅本体）",
                   Yunxufenshen=False),
          obj("LiftTarget", [sprite("prop.flag", 2)], position=[c.x + 20, c.y + 5, 0]),
          teleport("Lift", c.x + 18, "/LiftTarget", "升降", Vertitalfollow=True),
          teleport("Shortcut", c.x + 24, "/TeleportTarget", "传送"),
          zone("Fog", "RandomPosition", c.x + 6, y=c.y + 7, size=(3, 3), label="迷雾"))
    del target
    c.flat(34)
    c.respawn()
    parkour(c, 9, seed=13, hard=0.45)
    c.add(windmill("Fengche_Big", c.x + 6, c.y + 9, seconds=12, blade=3.0),
          door("ExamDoor", c.x + 14), plate("Plate", c.x + 20),
          up_on_ledge([count_gate("Kaoshi", "Kaoshi", c.x + 10, 2, 94,
                                  sign="考试门：两人一起站进来")], c.x + 12, 6, width=10),
          zone("Candy", "Tangguo", c.x + 24, y=c.y + 1, size=(1, 1), art_name="zone.fire",
               label="糖果"),
          holder([("Box", c.x + 26, c.y + 0.75, 0)]))
    c.flat(30)
    stages(c, [["hook"], ["clone"], ["held"], ["hook", "pair"], ["hammer"], ["hook", "held"]], seed=110, hard=0.5)
    c.wait_for_all()


ship("PeiXunOne", "新“动”培训大会一", "新“动”培训大会一 · 动起来",
     {"TonguanOpenShipin": True, "shipin_ID": 0}, peixun_one)


# ---------------------------------------------------------------- PeiXunTwo (hazards)

def peixun_two(c):
    c.add(zone("Pond", "Dizz", 5, y=3.5, size=(3, 1), art_name="zone.water", label="吐水池"),
          ledge_fire("PX2_Fire1", 14), hint("HintFire", "火堆在上面，别碰", 11, 0))
    c.flat(10)
    c.gap(1.8, pit=("Deadwater", "zone.water", "毒水"))
    c.flat(6)
    c.add(zone("Spring", "Health", c.x - 3, y=c.y + 1.5, size=(2, 3), label="恢复"))
    c.respawn()
    parkour(c, 9, seed=21, hard=0.15)
    # Floating crates on three kinds of water, the path runs above them.
    for i, tag in enumerate(["Shui", "Shui2", "Shui3"]):
        c.add(zone("Water%d" % i, tag, c.x + 2 + 5 * i, y=c.y - 1.2, size=(4, 1.6),
                   art_name="zone.water", label="水"),
              floating("Crate%d" % i, c.x + 2 + 5 * i, c.y + 1))
    c.add(solid("Bridge", c.x + 7, c.y - 0.15, [16, 0.3], art_name="prop.plank"))
    c.x += 16
    c.flat(6)
    c.respawn()
    parkour(c, 9, seed=22, hard=0.3)
    c.add(zone("Fence", "Elec", c.x + 4, y=c.y + 6, size=(2, 2), art_name="zone.fire",
               layer=EFFECTS, label="电网"),
          solid("FencePost", c.x + 8, c.y + 7.5, [0.5, 3], art_name="gou.forest", tag="ElecGou"),
          solid("LaserRoof", c.x + 12, c.y + 7.5, [3, 0.5]),
          laser("Beam", c.x + 12, c.y + 5.25, True),
          zone("Snow", "Ice", c.x + 16, y=c.y + 6, size=(2, 2), art_name="zone.water",
               label="雪花"),
          ledge_fire("Brazier", c.x + 19))
    c.flat(22)
    c.gap(1.8, pit=("Dead", "zone.fire", "尖刺"))
    c.flat(4)
    c.add(obj("Saw1", [{"type": "Rigidbody2D", "bodyType": 1},
                       {"type": "Animation", "clips": ["fengche_lab"], "clip": "fengche_lab",
                        "playAutomatically": True},
                       {"type": "RotatingOBJ", "timelength": 10}],
              [zone("SawBlade", "Deadbody", 0, y=0, size=(2, 2), art_name="zone.fire",
                    label="电锯")], position=[c.x + 2, c.y + 8, 0]))
    c.respawn()
    parkour(c, 9, seed=23, hard=0.45)
    gauntlet = ["CuoForward", "CuoUP", "Pai", "Chui", "Arrow"]
    for i, tag in enumerate(gauntlet):
        c.add(zone("Slap%d" % i, tag, c.x + 3 + 3 * i, y=c.y + 7, size=(2, 2), label="机关"))
    c.flat(18)
    c.add(mine_field("MineField0", c.x + 2, 6, 0, amount=3, gap=1.4),
          hint("HintMines", "雷区：绕着走，或从上面跳过去", c.x, c.y + 3),
          solid("MineBridge", c.x + 5.5, c.y + 2.2, [10, 0.5], art_name="gou.forest",
                tag="Gou"))
    c.flat(12)
    c.respawn()
    parkour(c, 9, seed=24, hard=0.6)
    c.add(wait_gate("WaitGate", c.x + 18, 2, 94),
          guard_dog("Dog1", c.x + 4, c.y + 5, 80), holder([("Box", c.x + 12, c.y + 0.75, 0)]))
    c.flat(16)
    # A hollow of hedgehogs and a sea urchin: jump across it.
    c.gap(2.6, pit=("Untagged", "zone.water", " "), double=True, floor=True)
    c.add(obj("Animals", [{"type": "Animals"}],
              [obj("ciwei", position=[c.x - 2.5, c.y - 2.5, 0]),
               obj("ciwei", position=[c.x - 1.5, c.y - 2.5, 0]),
               obj("Haidan", position=[c.x - 2, c.y - 2.5, 0])]))
    c.flat(10)
    stages(c, [["held", "hook"], ["clone", "hammer"], ["pair", "hook"]], seed=210, hard=0.5)
    c.wait_for_all()


# ---------------------------------------------------------------- table of levels
# Settings per level (the rest are the board's defaults).

ship("PeiXunTwo", "新“动”培训大会二", "新“动”培训大会二 · 危险",
     {"Gouzilength": 6, "TonguanOpenShipin": True, "shipin_ID": 1,
      "boom_region": ["/MineField0"]}, peixun_two)


# ---------------------------------------------------------------- PeiXunThree (night, lamp)

def rain_cloud(name, x, y, drops=8):
    return obj(name, [box([drops * 1.0, 6]), {"type": "RainControl", "raintime": 10}],
               [obj("RainDrop", position=[round(-drops / 2 + 0.5 + i, 2), 6, 0])
                for i in range(drops)] + [art("zone.water", -2)],
               layer=ZONES, position=[x, y, 0])


def peixun_three(c):
    c.add(ledge_fire("Brazier", 12), hint("HintLamp", "锤子就是灯；碰火把自己点着，跑去点灯笼", 8, 0))
    c.flat(14)
    for i in range(4):
        c.add(lantern("Denglong%d" % (i + 1), c.x + 2 + 4 * i, 3.5))
    c.flat(18)
    c.respawn()
    parkour(c, 9, seed=31, hard=0.15)
    c.add(rain_cloud("RainArea", c.x + 6, 3), hint("HintRain", "雨会浇灭身上的火", c.x + 1, 0))
    c.flat(14)
    c.gap(1.8, pit=("Dizz", "zone.water", "深水"))
    c.flat(4)
    c.add(zone("Spring", "Health", c.x - 2, y=1.5, size=(2, 3), label="恢复"))
    c.respawn()
    parkour(c, 9, seed=32, hard=0.3)
    c.add(obj("Animals", [{"type": "Animals"}],
              [obj("Deadfly", position=[c.x + 6 + 3 * i, 6 + i % 2, 0]) for i in range(3)]),
          label("CrossNote", "十字架驱赶飞虫", c.x + 2, 3),
          up_on_ledge([dispenser("CrossGiver", c.x + 12, "Daoju_Cross")], c.x + 12, 5,
                      width=5, name="CrossLedge"),
          # One cross for each player.
          [obj("CrossItem%s" % ("" if i == 0 else i + 1),
               [{"type": "Rigidbody2D", "bodyType": 1},
                {"type": "BoxCollider2D", "isTrigger": True, "size": [1, 1.4]},
                sprite("prop.cross", 4)], tag="Cross", layer=EFFECTS,
               position=[c.x + 3 + 3 * i, 1, 0]) for i in range(2)])
    c.flat(20)
    c.add(windmill("LanternWheel", c.x + 8, 9, seconds=12, blade=3.0))
    c.gap(1.8, pit=("Dead", "zone.fire", "尖刺"))
    c.flat(18)
    c.respawn()
    parkour(c, 9, seed=33, hard=0.45)
    stages(c, [["hook"], ["pair"], ["clone"], ["hammer"], ["held", "hook"], ["clone", "pair"]],
           seed=310, hard=0.55)
    c.wait_for_all()


ship("PeiXunThree", "新“动”培训大会三", "新“动”培训大会三 · 夜",
     {"NightMode": True, "NightModeNeedhuoba": False, "TonguanOpenShipin": True,
      "shipin_ID": 2}, peixun_three, sky="#1A2440FF", night="#05081AB0")


# ---------------------------------------------------------------- Terrist (anti-terror)

def terrist(c):
    c.add(zone("BombArea1", "Zhadantouzhiqu", c.x + 3, y=2, size=(6, 4), art_name="zone.fire",
               label="投弹区：出钩扔炸弹"),
          brick_wall("BrickWall1", c.x + 8, 2, 4),
          hint("HintBomb", "炸开砖墙，或者跳过去", c.x, 0))
    c.flat(16)
    c.respawn()
    parkour(c, 9, seed=41, hard=0.15)
    for i, (spots, amount) in enumerate([(16, 12), (10, 8), (8, 6)]):
        # A low boardwalk over the field: jump onto it; a fall or a hook brings you down.
        walk = spots * 1.2 + 2
        c.add(mine_field("MineField%d" % i, c.x + 3, spots, i, amount=amount, gap=1.2),
              solid("MineWalk%d" % i, c.x + 2 + walk / 2, 1.0, [walk, 0.4],
                    art_name="prop.plank", tag="Gou"))
        c.action(c.x + 2 - 1.3, key="Space", hold=1)
        c.flat(walk + 8)
        c.respawn()
    parkour(c, 9, seed=42, hard=0.3)
    c.add(zone("SlowMo", "ZiDan", c.x + 8, y=2.5, size=(14, 5), label="子弹时间"),
          solid("LaserRoof1", c.x + 4, 7.5, [3, 0.5]), laser("Laser1", c.x + 4, 7.25, False),
          solid("LaserRoof2", c.x + 8, 7.5, [3, 0.5]), laser("Laser2", c.x + 8, 7.25, True),
          solid("LaserRoof3", c.x + 12, 7.5, [3, 0.5]), laser("Laser3", c.x + 12, 7.25, True),
          laser("Laser4", c.x + 14, 7.25, False))
    c.flat(20)
    c.respawn()
    parkour(c, 9, seed=43, hard=0.45)
    for i in range(3):
        c.add(zone("Arrow%d" % i, "Arrow", c.x + 3 + 4 * i, y=7, size=(2, 2), label="暗箭"))
    c.add(brick_wall("BrickWall2", c.x + 16, 2, 4),
          zone("BombArea2", "Zhadantouzhiqu", c.x + 12, y=2, size=(6, 4), art_name="zone.fire",
               label="投弹区"))
    c.flat(24)
    c.add(guard_dog("GuardDog", c.x + 2, 5, 81),
          up_on_ledge([count_gate("ShootGate", "fourplayerstostart", c.x + 20, 2, 94,
                                  challenge=shoot_arena("/ShootGate", 95),
                                  sign="靶场：两人开始躲子弹")], c.x + 20, 8, width=20,
                      name="RangeFloor"))
    c.flat(12)
    c.respawn()
    parkour(c, 9, seed=44, hard=0.6)
    stages(c, [["hammer"], ["hook"], ["held"], ["clone"], ["pair", "hook"], ["hammer"]], seed=410, hard=0.6)
    c.wait_for_all()


ship("Terrist", "森林反恐大会", "森林反恐大会",
     {"Dilei_Level": True, "boom_region": ["/MineField0", "/MineField1", "/MineField2"]}, terrist)


# ---------------------------------------------------------------- YundongOne (sports)

def yundong_one(c):
    c.add(zone("ToyShelf", "Toys", c.x + 3, y=1.5, size=(3, 3), label="玩具"),
          hint("HintToys", "玩具区：拿个球玩玩", c.x, 0),
          holder([("Box", c.x + 14, 0.75, 0), ("Plank", c.x + 30, 0.2, 0)]))
    c.flat(10)
    # The court: hammer the ball through a hoop from above; the path runs across it.
    c.add(court("Court", c.x + 9, 14, 91),
          zone("VoteBooth", "vote", c.x + 20, y=1.5, size=(2, 3), label="投票"),
          hint("HintBall", "用锤子把球打进篮筐", c.x + 3, 0))
    c.flat(24)
    c.respawn()
    parkour(c, 9, seed=51, hard=0.15)
    c.add(obj("Bicycle", [{"type": "Rigidbody2D", "bodyType": 1, "gravityScale": 0}], [
        zone("Seat", "Speedup", 0, y=4, size=(2, 1), label="车座"),
        zone("Frame", "Mobai", 0, y=1.5, size=(3, 3), label="自行车")],
        position=[c.x + 4, 0, 0]),
        obj("BikeDock", position=[c.x + 4, 1, 0]),
        zone("Car", "Wheel", c.x + 12, y=7, size=(4, 2), label="汽车",
             extra=[{"type": "NetworkView", "sceneViewId": 90}]),
        solid("Cactus1", c.x + 18, 7.5, [1, 1], art_name="ground.snow", tag="Dead"))
    c.flat(22)
    c.respawn()
    parkour(c, 9, seed=52, hard=0.3)
    c.add(placed("Dragon", "Dragon", c.x + 2, 9), dragon_stop("DragonStop", c.x + 2, 9),
          windmill("FerrisWheel", c.x + 12, 9, seconds=16, blade=3.0),
          # Fruit grows on the shelf over the path: bananas make you big, strawberries small.
          solid("FruitShelf", c.x + 30, 5.0, [8, 0.4], art_name="gou.forest", tag="Gou"),
          obj("FruitSpawner", [{"type": "guozi", "Amount": 8}], [
              spawn_area("FruitArea", c.x + 30, 6.0, 6, 1.2)]),
          obj("FlagA", [sprite("prop.flag", 2)], position=[c.x + 24, 1, 0]),
          obj("FlagB", [sprite("prop.flag", 2)], position=[c.x + 36, 5.6, 0]),
          line("Bunting", "/FlagA", "/FlagB", "#E04040FF"))
    c.gap(1.8, pit=("Dead", "zone.fire", "仙人掌"))
    c.flat(24)
    c.respawn()
    parkour(c, 9, seed=53, hard=0.45)
    # Balloon characters bump each other about and float up no ramp: no plates two have to
    # share and no gate for two here.
    # Balloon characters: one that falls comes back stuck in place, and they float off plates,
    # up no ramp and hang on after letting go of a hook. Here the way goes on over steps and
    # blocks, with nothing to fall into.
    stages(c, [[]] * 7, seed=510, hard=0.0, top=0.3, gaps=False)
    c.wait_for_all()


ship("YundongOne", "森林运动会一", "森林运动会一",
     {"Multiplayer": True, "JingjiMode": True, "MobaiDanche": "/BikeDock",
      "character": ["Juese00_Qiqiu"]}, yundong_one)


# ---------------------------------------------------------------- YundongTwo (sports)

def yundong_two(c):
    c.add(count_gate("RelayGate", "fourplayerstostart", c.x + 24, 4, 94,
                     sign="接力门：四人一起才开"),
          holder([("Box", c.x + 6, 0.75, 0), ("Plank", c.x + 12, 0.2, 0),
                  ("Box", c.x + 40, 0.75, 0)]),
          hint("HintCoop", "一起推箱子，搭木板", c.x, 0))
    c.flat(18)
    c.rise(1.0)
    c.rise(1.0)
    c.drop(2.0, length=8)
    c.respawn()
    parkour(c, 9, seed=61, hard=0.15)
    c.add(wait_gate("RelayWait", c.x + 20, 4, 95),
          count_gate("DodgeGate", "fourplayerstostart", c.x + 28, 3, 96,
                     challenge=ball_arena("/DodgeGate", 97), sign="躲球：三人开始"),
          zone("Candy", "Tangguo", c.x + 4, y=1, size=(1, 1), art_name="zone.fire", label="糖果"),
          obj("Animals", [{"type": "Animals"}],
              [obj("ciwei", position=[c.x + 12 + i, -1.7, 0]) for i in range(3)]))
    c.flat(10)
    c.gap(1.8, pit=("Untagged", "zone.water", " "), floor=True)
    c.flat(12)
    c.respawn()
    parkour(c, 9, seed=62, hard=0.3)
    c.rise(1.0)
    c.flat(10)
    c.drop(1.0, length=14)
    c.respawn()
    parkour(c, 9, seed=63, hard=0.45)
    # The troublemaker's throne, up on a ledge: whoever sits there last sends the others back
    # to the start.
    c.add(solid("ThroneLedge", c.x + 6, 4.75, [6, 0.5], art_name="gou.forest", tag="Gou"),
          placed("Daoluanzhe", "Throne", c.x + 6, 6.3, 92),
          hint("HintThrone", "宝座：坐上去的人是捣乱者", c.x + 1, 0))
    c.flat(12)
    stages(c, [["hook"], ["held"], ["clone"], ["pair"], ["hook", "clone"], ["held", "hook"]], seed=610, hard=0.55)
    c.wait_for_all()


ship("YundongTwo", "森林运动会二", "森林运动会二",
     {"Multiplayer": True, "JingjiMode": True,
      "daoluanbeiti_Notice": "/BallCanvas/TroublemakerNotice"}, yundong_two,
     canvases=[{"name": "BallCanvas", "template": "BallPanels", "layer": "UI"}])


# ---------------------------------------------------------------- Fire (fire race hub)

ARENA_REGIONS = 6
ARENA_W = 12


def fire_arena():
    """The race's six regions beyond the left wall, reached only by the hub's teleporters
    while a match runs; their floor and the host's controller."""
    regions = [race_region(i, -14 - i * (ARENA_W + 1), 3) for i in range(ARENA_REGIONS)]
    west = -14 - (ARENA_REGIONS - 1) * (ARENA_W + 1) - ARENA_W / 2 - 1
    return regions + [
        solid("ArenaFloor", (west - 8.5) / 2, -1, [-8.5 - west, 2]),
        solid("ArenaWestWall", west - 0.5, 4, [1, 10], art_name="gou.forest", tag="Gou"),
        race_controller("ZongHuoControl", 3, 4.5, 93,
                        ["Region%d" % i for i in range(ARENA_REGIONS)])]


def fire_hub(c):
    c.add(fire_arena())
    c.add(ledge_fire("Fire_Source1", c.x + 6), lantern("Denglong_F1", c.x + 10, 3.5),
          lantern("Denglong_F2", c.x + 14, 3.5),
          zone("Pond1", "Dizz", c.x + 18, y=5, size=(3, 1), art_name="zone.water",
               label="吐水池"),
          zone("Spring", "Health", c.x + 22, y=1.5, size=(2, 3), label="恢复"),
          hint("HintRace", "纵火比赛：房主开赛前，先在这里跑一圈", c.x, 0))
    c.flat(28)
    c.respawn()
    parkour(c, 9, seed=71, hard=0.15)
    c.flat(6)
    c.rise(1.0)
    c.gap(1.8, pit=("Dead", "zone.fire", "火海"))
    c.flat(6)
    c.drop(1.0, length=10)
    c.add(ledge_fire("Fire_Source2", c.x - 4))
    c.respawn()
    parkour(c, 9, seed=72, hard=0.3)
    stages(c, [["hook"], ["clone"], ["held"], ["pair", "hook"], ["held", "clone"], ["hook", "pair"],
               ["clone", "hook"]], seed=710, hard=0.5)
    c.wait_for_all()


ship("Fire", "森林防火大会", "森林防火大会",
     dict({"JingjiMode": True, "SenlinZongHuo": True}, **race_board()), fire_hub,
     canvases=[{"name": "RaceCanvas", "template": "RacePanels", "layer": "UI"}])


# ---------------------------------------------------------------- Winter (night, torch)

def winter(c):
    c.add(hanging_fire("Bonfire1", c.x + 6), hint("HintTorch", "火把别灭了：篝火能重新点燃", c.x, 0))
    c.flat(12)
    for i in range(3):
        c.add(lantern("Denglong%d" % (i + 1), c.x + 2 + 4 * i, 3.5))
    c.add(zone("Blizzard1", "Ice", c.x + 14, y=7, size=(3, 3), art_name="zone.water",
               label="暴风雪"))
    c.flat(16)
    c.respawn()
    parkour(c, 9, seed=81, hard=0.15)
    c.add(hanging_fire("Brazier1", c.x - 2))  # keeps the torches burning
    c.add(hanging_fire("Bonfire2", c.x + 4))
    for i, tag in enumerate(["Shui", "Shui2", "Shui3"]):
        c.add(zone("Sea%d" % i, tag, c.x + 9 + 5 * i, y=-1.2, size=(4, 1.6),
                   art_name="zone.water", label="冰海"),
              floating("Floe%d" % i, c.x + 9 + 5 * i, 1))
    c.add(solid("IceBridge", c.x + 14, -0.15, [16, 0.3], art_name="ground.snow"))
    c.flat(6)
    c.x += 16
    c.flat(4)
    c.gap(1.8, pit=("Deadwater", "zone.water", "冰窟"))
    c.flat(6)
    c.respawn()
    parkour(c, 9, seed=82, hard=0.3)
    c.add(hanging_fire("Brazier2", c.x - 2))  # keeps the torches burning
    # Sleet over a side ledge: a torch that goes out in it calls the ghost.
    c.add(rain_cloud("Sleet", c.x + 6, 8),
          solid("SleetLedge", c.x + 6, 5.75, [8, 0.5], art_name="ground.snow", tag="Gou"),
          obj("Animals", [{"type": "Animals"}],
          [obj("Haidan", position=[c.x + 20 + 2 * i, -1.7, 0]) for i in range(2)]))
    c.flat(16)
    c.gap(1.8, pit=("Untagged", "zone.water", " "), floor=True)
    c.add(zone("LongRope", "Frequency", c.x + 3, y=3, size=(3, 6), label="长钩"),
          solid("RopeBeam", c.x + 3, 7, [4, 0.6], art_name="gou.forest", tag="Gou"),
          hanging_fire("Bonfire3", c.x + 10), hanging_fire("Bonfire4", c.x + 18))
    for i in range(3):
        c.add(lantern("Denglong%d" % (i + 4), c.x + 12 + 3 * i, 4))
    c.flat(24)
    c.respawn()
    parkour(c, 9, seed=83, hard=0.45)
    c.add(hanging_fire("Brazier3", c.x - 2))  # keeps the torches burning
    stages(c, [["clone"], ["hook"], ["held"], ["pair", "hook"], ["clone", "held"], ["hook"]], seed=810, hard=0.55)
    c.wait_for_all()
    c.add(road_lights(-6, c.x + 12))

ship("Winter", "森林冬季御寒大会", "森林冬季御寒大会",
     {"Gouzilength": 7, "NightMode": True, "NightModeNeedhuoba": True}, winter,
     theme="ground.snow", sky="#2A3450FF", night="#05081AA0")


def main():
    write(os.path.join(ROOT, "content", "anim", "levels.anim.json"), sec.clips())
    for short, (scene, route) in LEVELS.items():
        write(os.path.join(ROOT, "content", "scenes", short + ".scene.json"), scene)
        write(os.path.join(ROOT, "tests", "levels", "routes", short + ".route.json"), route)


if __name__ == "__main__":
    main()
