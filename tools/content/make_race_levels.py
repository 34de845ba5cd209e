#!/usr/bin/env python3
"""Writes the test levels of the competitive props and the scenery (content/scenes/RaceLab,
BallLab, SceneryLab), the templates they are built from and their clips
(content/anim/race.anim.json): the fire race's controller, regions and panels, the basketball
court and the troublemaker seat, the fruit and their spawner, parallax layers, the dragon and
lines between two points. Every piece carries a label, so each can be played by two or three
players, screenshotted and driven by tests.

Templates meant for the shipped levels, and what a level must give them:
- "RacePanels" (a canvas): the race's panels; the level board's StartGame, need2players,
  MatchGoingToStart, MatchDescrption, Time_Count_Down, resttime, resttime_Count, AliveAmount,
  Allplayers and End_Result point into it (race_board() gives them).
- "ZongHuoControl": the match controller with the host's name; the level sets its Sunyi,
  JianCe and RandomPosition lists (six each) and a scene view id (race_controller()).
- "Lanqiu": ball, two hoops and their score labels, one piece; the level sets a scene view id
  on "Ball" and places it where the court is.
- "Daoluanzhe": the seat with its name label; the level sets a scene view id, and points the
  board's daoluanbeiti_Notice at a panel ("TroublemakerNotice" in "BallPanels").
- "banana" (grows) and "caomei" (shrinks): room-owned fruit the spawner creates.
- "Dragon": the dragon on its flight path; "DragonStop" zones go on the path, one at its start.

Run from the repository root after changing it.
"""
import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hud  # noqa: E402
from layers import layer, mask  # noqa: E402
from make_zone_levels import (EFFECTS, GROUND, LEVELS, PROPS, ZONES, art, box, level, obj,  # noqa: E402
                              sign, solid, sprite, write, zone)
from make_object_levels import holder, label  # noqa: E402

CREATURES = layer("Creatures")
CHARACTER_LAYERS = mask("PlayerOther", "PlayerActive", "PlayerIdle")
TEMPLATES = {}
CLIPS = []
TILE = 0.64


def picture(name, size_px, units, sort=3, **extra):
    """A sprite drawn `units` wide from a picture `size_px` wide (100 pixels a unit)."""
    k = units * 100 / size_px
    return obj(name, [sprite(extra.pop("art", name), sort, **extra)], scale=[k, k, 1])


def text_node(name, anchor, pos, size, value, font=40, active=True):
    n = hud.text(name, anchor, pos, size, value, font)
    if not active:
        n["active"] = False
    return n


# ---------------------------------------------------------------- fire race

def race_panels():
    """The race's widgets on their own canvas, all hidden until the match shows them."""
    node, rect, panel, label_button = hud.node, hud.rect, hud.panel, hud.label_button
    # Below the HUD's two top rows of buttons.
    start = node("StartGame", [rect("top", [0, -420], [420, 120])], [
        label_button("StartButton", "center", [0, 0], "开始比赛", (320, 100))], active=False)
    rest = node("resttime", [rect("top", [0, -410], [520, 120]),
                             {"type": "Image", "sprite": "ui.panel", "color": "#FFFFFFC8",
                              "raycastTarget": False}], [
        text_node("Label", "left", [90, 24], [160, 50], "剩余时间", 30),
        text_node("resttime_Count", "left", [240, 24], [120, 56], "100", 44),
        text_node("AliveLabel", "left", [90, -26], [160, 44], "未着火", 28),
        text_node("AliveAmount", "left", [220, -26], [80, 44], "0", 32),
        text_node("Allplayers", "left", [300, -26], [100, 44], "/0", 32)], active=False)
    return node("RacePanels", [{"type": "Canvas"}], [
        start,
        panel("need2players", [0, 120], [760, 160], "至少需要两名玩家才能开始比赛"),
        text_node("MatchGoingToStart", "center", [0, 300], [900, 90], "比赛即将开始", 64,
                  active=False),
        panel("MatchDescrption", [0, 120], [900, 220],
              "绿色火焰的是纵火者：点燃区域里的所有人就赢。\n其他人躲开火焰，坚持到时间结束！", 34),
        text_node("Time_Count_Down", "center", [0, -40], [200, 160], "5", 120, active=False),
        rest,
        panel("End_Result", [0, 160], [700, 160], "", 56),
    ])


TEMPLATES["RacePanels"] = race_panels()
RACE_HANDLES = {
    "StartGame": "StartGame", "need2players": "need2players",
    "MatchGoingToStart": "MatchGoingToStart", "MatchDescrption": "MatchDescrption",
    "Time_Count_Down": "Time_Count_Down", "resttime": "resttime",
    "resttime_Count": "resttime/resttime_Count", "AliveAmount": "resttime/AliveAmount",
    "Allplayers": "resttime/Allplayers", "End_Result": "End_Result",
}


def race_board(canvas="RaceCanvas"):
    return {k: "/%s/%s" % (canvas, v) for k, v in RACE_HANDLES.items()}


TEMPLATES["ZongHuoControl"] = obj("ZongHuoControl", [
    {"type": "zonghuo", "MasterClient_Name": "MasterClient_Name",
     "ground": CHARACTER_LAYERS},
    {"type": "NetworkView", "sendMode": 2}], [
    obj("MasterClient_Name", [{"type": "TextMesh", "text": "", "characterSize": 0.4,
                               "color": "#B02020FF", "sortingOrder": 30}],
        position=[0, 0.5, 0]),
    obj("Caption", [{"type": "TextMesh", "text": "房主", "characterSize": 0.3,
                     "color": "#1E2A36FF", "sortingOrder": 30}], position=[0, 1.1, 0])])


def placed(template, name, x, y, view=None, **fields):
    """A template instance built from the template itself (its inner references stay its own);
    `fields` override its root components' fields, by component type."""
    comps = [dict({"type": t}, **f) for t, f in fields.items()]
    if view is not None:
        comps.append({"type": "NetworkView", "sceneViewId": view})
    node = {"name": name, "template": template, "position": [x, y, 0]}
    if comps:
        node["components"] = comps
    return node


def race_controller(name, x, y, view, regions):
    return placed("ZongHuoControl", name, x, y, view, zonghuo={
        "Sunyi": ["/%s/Sunyi" % r for r in regions],
        "JianCe": ["/%s/JianCe" % r for r in regions],
        "RandomPosition": ["/%s/RandomPosition" % r for r in regions]})


def fire_patch(name, x, y=0.5, width=1.2):
    return zone(name, "Fire", x, y=y, size=(width, 1), art_name="zone.fire", layer=EFFECTS,
                label="Fire")


def race_region(index, x, hub_x, width=12):
    """One region: the box that counts its characters, its hidden fire patches and pond, and
    the hub's teleporter into it (shown for 3 s when a match starts here)."""
    name = "Region%d" % index
    landing = obj("Landing", position=[x - width / 2 + 1.5, 1.5, 0])
    teleporter = obj("Sunyi", [box([1.5, 2.5]),
                               {"type": "movepoint", "targetpos": "/%s/Landing" % name}],
                     [art("zone.wind", -1), sign("传送到区域 %d" % (index + 1), 1.8)],
                     layer=ZONES, position=[hub_x, 1.25, 0], active=False)
    # The box: its scale is the size of the area counted.
    detect = obj("JianCe", [sprite("zone.wind", -2, color="#FFFFFF30")],
                 position=[x, 3, 0], scale=[width / TILE, 6 / TILE, 1])
    # Open ground on the left where the teleporter lands, a pond that puts fire out in the
    # middle, fire on the right: a burning character runs on into the wall there.
    patches = [fire_patch("Fire%d" % i, x + 2.5 + 2 * i) for i in range(2)]
    pond = zone("Pond", "Dizz", x - 0.25, y=0.75, size=(1.5, 1.5), art_name="zone.water",
                label="Dizz 水塘")
    spring = zone("Spring", "Health", x - 0.25, y=3, size=(1.5, 1.5), label="Health")
    shown = obj("RandomPosition", children=patches + [pond, spring], active=False)
    wall = solid("Wall", x + width / 2 + 0.25, 4, [0.5, 8])
    return obj(name, children=[landing, teleporter, detect, shown, wall,
                               label("Title", "区域 %d" % (index + 1), x, 6.5)])


RACE_REGIONS = 6
REGION_W = 12
race_lab = [holder([])]
hub_x = 5
for i in range(RACE_REGIONS):
    race_lab.append(race_region(i, 14 + i * (REGION_W + 1) + REGION_W / 2, hub_x))
race_lab += [
    race_controller("ZongHuoControl", 2, 4.5, 60, ["Region%d" % i for i in range(RACE_REGIONS)]),
    label("HubLabel", "房主按“开始比赛”：随机一个区域的传送门打开 3 秒", 4, 7.2),
    solid("HubWall", 11.5, 5, [0.5, 4], art_name="ground.snow"),
]
level("RaceLab", "纵火比赛", race_lab, width=14 + RACE_REGIONS * (REGION_W + 1),
      board=dict({"SenlinZongHuo": True, "Multiplayer": True}, **race_board()),
      extra_objects=[{"name": "RaceCanvas", "template": "RacePanels", "layer": "UI"}])


# ---------------------------------------------------------------- basketball and troublemaker

TEMPLATES["LanqiuHoop"] = obj("LanqiuHoop", children=[
    # The scoring zone inside the ring; each hoop of a court gets its own tag.
    obj("Net", [box([1.3, 0.5])], [picture("Ring", 128, 1.8, art="ball.hoop")],
        tag="Baseketball1", layer=ZONES),
    obj("RimLeft", [{"type": "CircleCollider2D", "radius": 0.08}], layer=GROUND,
        position=[-0.85, 0.25, 0]),
    obj("RimRight", [{"type": "CircleCollider2D", "radius": 0.08}], layer=GROUND,
        position=[0.85, 0.25, 0]),
    obj("Score", [{"type": "TextMesh", "text": "0", "characterSize": 0.8,
                   "color": "#D03020FF", "sortingOrder": 30}], position=[0, 2, 0]),
    obj("Tag", [{"type": "TextMesh", "text": "篮筐", "characterSize": 0.3,
                 "color": "#1E2A36FF", "sortingOrder": 30}], position=[0, 1.2, 0])])

TEMPLATES["Lanqiu"] = obj("Lanqiu", [
    {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 1, "mass": 1},
    {"type": "CircleCollider2D", "radius": 0.32, "material": [0.4, 0.6]},
    sprite("ball.basket", 4),
    {"type": "lanqiu"},
    {"type": "RigidbodySyncView"},
    {"type": "NetworkView", "sendMode": 2}],
    tag="GouOBJ", layer=PROPS)


def court(name, x, hoop_gap, view):
    """A ball between two hoops: the ball's labels are the hoops' scores."""
    def one(hoop, tag, dx):
        return {"name": hoop, "template": "LanqiuHoop", "position": [x + dx, 4.5, 0],
                "set": {"Net.tag": tag, "Tag#TextMesh.text": tag}}
    return [one(name + "Hoop1", "Baseketball1", -hoop_gap / 2),
            one(name + "Hoop2", "Baseketball2", hoop_gap / 2),
            placed("Lanqiu", name + "Ball", x, 1, view, lanqiu={
                "score1": "/%sHoop1/Score" % name, "score2": "/%sHoop2/Score" % name})]


TEMPLATES["Daoluanzhe"] = obj("Daoluanzhe", [
    box([2.2, 2.6]),
    {"type": "Daoluanzhe", "Daoluanzhe_Name": "Daoluanzhe_Name"},
    {"type": "NetworkView", "sendMode": 0}], [
    picture("Chair", 100, 1.6, art="prop.chair"),
    obj("Daoluanzhe_Name", [{"type": "TextMesh", "text": "暂无捣乱人员", "characterSize": 0.4,
                             "color": "#000000FF", "sortingOrder": 30}], position=[0, 2.2, 0]),
    obj("Caption", [{"type": "TextMesh", "text": "捣乱者宝座", "characterSize": 0.3,
                     "color": "#1E2A36FF", "sortingOrder": 30}], position=[0, 2.9, 0])],
    layer=ZONES)

TEMPLATES["BallPanels"] = hud.node("BallPanels", [{"type": "Canvas"}], [
    hud.panel("TroublemakerNotice", [0, 160], [860, 180],
              "新的捣乱者坐上了宝座，你被送回了起点！", 40, closable=True)])

ball_lab = [
    holder([]),
] + court("Court", 14, 14, 61) + [
    label("CourtLabel", "lanqiu 篮球：用锤子把球打进篮筐（从上往下穿过才算）", 14, 8),
    solid("CourtFloorEdge", 26, 0.25, [0.5, 0.5]),
    placed("Daoluanzhe", "Seat", 34, 1.3, 62),
    label("SeatLabel", "Daoluanzhe：最后坐上的本体成为捣乱者", 34, 4.6),
    zone("FinishLine", "Arrived", 42, y=2, size=(2, 4), art_name="zone.fire",
         label="Arrived 终点"),
    zone("Beyond", "OutGame", 45.5, y=2, size=(3, 4), label="OutGame 成功"),
]
level("BallLab", "篮球与捣乱者", ball_lab, width=50,
      board={"Multiplayer": True, "daoluanbeiti_Notice": "/BallCanvas/TroublemakerNotice"},
      extra_objects=[{"name": "BallCanvas", "template": "BallPanels", "layer": "UI"}])


# ---------------------------------------------------------------- scenery

def fruit(name, art_name, kind):
    return obj(name, [
        {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.35},
        sprite(art_name, 5),
        {"type": "GuoziType", "Mytype": kind},
        {"type": "NetworkView", "sendMode": 0}], layer=ZONES)


TEMPLATES["banana"] = fruit("banana", "fruit.banana", 1)
TEMPLATES["caomei"] = fruit("caomei", "fruit.strawberry", 2)


def spawn_area(name, x, y, w, h):
    return obj(name, [sprite("zone.wind", -2, color="#FFFFFF40")], position=[x, y, 0],
               scale=[w, h, 1])


# The flight starts over from its first point after each watch, so the stop zone sits there.
DRAGON_PATH = [[0, 0], [6, 2], [12, 0], [18, 2], [24, 0], [12, -1.5], [0, 0]]
DRAGON_LOOP = 22
CLIPS.append({"name": "Dragon_Fly", "length": DRAGON_LOOP, "wrap": "Loop", "curves": [
    {"path": "", "property": "position",
     "keys": [[round(i * DRAGON_LOOP / 6, 3), p] for i, p in enumerate(DRAGON_PATH)]},
    {"path": "Picture", "property": "sprite",
     "keys": [[round(t * 0.4, 1), "dragon%d" % (t % 2)] for t in range(55)]}]})
CLIPS.append({"name": "Dragon_Watch", "length": 3, "wrap": "Once", "curves": [
    {"path": "Picture", "property": "sprite", "keys": [[0, "dragon2"], [2.9, "dragon2"]]},
    {"path": "Picture", "property": "scale",
     "keys": [[0, [1, 1]], [1.5, [1.08, 1.08]], [3, [1, 1]]]}]})

TEMPLATES["Dragon"] = obj("Dragon", children=[
    obj("Flyer", [
        {"type": "Rigidbody2D", "bodyType": 1, "gravityScale": 0},
        {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.6},
        {"type": "Animation", "clips": ["Dragon_Fly", "Dragon_Watch"], "clip": "Dragon_Fly",
         "playAutomatically": True},
        {"type": "dragoncontrol"}],
        [obj("Picture", [sprite("dragon0", 6)], scale=[1, 1, 1])], layer=CREATURES)])


def dragon_stop(name, x, y):
    return obj(name, [box([1, 1])], [art("zone.wind", -1), sign("DragonStop", 0.9)],
               tag="DragonStop", layer=ZONES, position=[x, y, 0], scale=[1.4, 1.4, 1])


def parallax(name, art_name, speed, y_offset, sort):
    return obj(name, [{"type": "Backgroud_Moving", "X_Speed": speed, "Y_Speed": 1}],
               [obj("Band", [sprite(art_name, sort)], position=[0, y_offset, 0],
                    scale=[4, 2, 1])], position=[0, 0, 5])


def line(name, a, b, color):
    return obj(name, [{"type": "LineRenderer", "width": 0.06, "color": color,
                       "positions": [[0, 0, 0], [0, 0, 0]], "sortingOrder": 4},
                      {"type": "UI_Linerender", "Point1": a, "Point2": b}])


CLIPS.append({"name": "braid_stand_walk", "length": 6, "wrap": "Loop", "curves": [
    {"path": "Body", "property": "position",
     "keys": [[0, [0, 1]], [3, [4, 1]], [6, [0, 1]]]}]})


def braid_stand(name, x):
    """A stand-in body with a braid, laid out as on a character: the braid's great-grandparent
    holds the body as its first child; bone 0 is pinned, the others hang on springs."""
    bones = []
    for i in range(4):
        comps = [{"type": "Rigidbody2D", "bodyType": 1 if i == 0 else 0, "gravityScale": 1,
                  "mass": 0.1, "drag": 2}, sprite("braid.bone", 4)]
        if i:
            comps.append({"type": "SpringJoint2D", "connectedBody": "/%s/Hair/Holder/Braid/Bone%d" % (name, i - 1),
                          "distance": 0.1, "dampingRatio": 1, "frequency": 8})
        bones.append(obj("Bone%d" % i, comps, position=[-0.05 * i, -0.1 * i, 0],
                         scale=[1.6, 1.6, 1]))
    body = obj("Body", [{"type": "Rigidbody2D", "bodyType": 1, "gravityScale": 0},
                        sprite("look00.active", 3)],
               position=[0, 1, 0], scale=[0.35375, 0.35375, 0.35375])
    braid = obj("Braid", [{"type": "Bianzi"}], bones)
    return obj(name, [{"type": "Animation", "clips": ["braid_stand_walk"],
                       "clip": "braid_stand_walk", "playAutomatically": True}],
               [body, obj("Hair", children=[obj("Holder", children=[braid])])],
               position=[x, 0, 0])


scenery_lab = [
    holder([]),
    obj("FruitSpawner", [{"type": "guozi", "Amount": 12}], [
        spawn_area("AreaLow", 8, 1.2, 6, 1.5),
        spawn_area("AreaHigh", 14, 4, 4, 1.5)]),
    label("FruitLabel", "guozi 水果：香蕉变大，草莓变小（房间开启道具时）", 10, 6.2),
    solid("FruitShelf", 14, 3, [4, 0.4]),
    obj("Animals", [{"type": "Animals"}], [obj("ciwei", position=[22, 0.6, 0])]),
    label("AnimalsLabel", "Animals：房主按占位名生成小动物", 22, 3),
    placed("Dragon", "Dragon", 28, 7),
    dragon_stop("DragonStop", 28, 7),
    label("DragonLabel", "dragoncontrol 飞龙：经过 DragonStop 停下观望（120 秒内同一处不再停）",
          36, 10.4),
    obj("FlagA", [sprite("prop.flag", 2)], position=[46, 1, 0]),
    obj("FlagB", [sprite("prop.flag", 2)], position=[54, 4, 0]),
    line("Bunting", "/FlagA", "/FlagB", "#E04040FF"),
    obj("Swing", [{"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 1, "mass": 1},
                  box([0.6, 0.6], trigger=False), sprite("prop.box", 3, color="#FFD070FF")],
        layer=PROPS, position=[50, 2, 0], scale=[0.6 / TILE, 0.6 / TILE, 1]),
    line("Pointer", "/FlagB", "/Swing", "#3050C0FF"),
    label("LineLabel", "UI_Linerender：两点之间的线（推一推箱子）", 50, 6),
    braid_stand("BraidStand", 2),
    label("BraidLabel", "Bianzi 辫子：第一节跟着身体", 4, 3.5),
]
parallax_layers = [
    parallax("FarHills", "bg.hills.far", 0.85, -1, -9),
    parallax("NearHills", "bg.hills.near", 0.6, -2.2, -8),
]
level("SceneryLab", "风景与小道具", scenery_lab, width=60, board={"Multiplayer": True},
      extra_objects=parallax_layers)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
    for name in ("RaceLab", "BallLab", "SceneryLab"):
        write(os.path.join(root, "scenes", name + ".scene.json"), LEVELS[name])
    for name, tpl in TEMPLATES.items():
        write(os.path.join(root, "templates", name + ".tpl.json"), tpl)
    write(os.path.join(root, "anim", "race.anim.json"), CLIPS)


if __name__ == "__main__":
    main()
