#!/usr/bin/env python3
"""The in-level HUD every level shares: content/templates/LevelHud.tpl.json, and the helpers the
level generators use to instance it and to point the level board at its widgets.

Laid out on the 1920 x 1080 reference screen (the canvas scales by height, anchors keep each group
in its corner): walking bottom left, jump, hammer and the hook's circle pad bottom right, switch
and clone above the walking buttons, help top left, clock and best time top right, round trip
below the clock. Positions the game reads stay where it expects them: the circle pad's anchored
position is its centre from the bottom-right corner and lies in the hook's aiming area (right
third, above 30 % of the height), the switch button sits at height 430 (the character moves it to
105.5 when the finish panel shows), the best time's first number moves to (56, 0) once there is a
record.

Run from the repository root after changing it: it writes the template and rewrites the HUD of
the hand-made Playground level; the zone and hook generators instance the template themselves.
"""
import json
import os

TEMPLATE = "LevelHud"
INK = "#2A3A4AFF"
CAPTION = "#5A2A00FF"

HELP = ("A/D 或方向键走路，空格跳，J 挥锤（按住蓄力），Q 切换身体，Esc 菜单\n"
        "钩子：在右边圆圈一带按住鼠标或手指瞄准，松开出钩")

# Board handles by field name; all of them live in the template.
HANDLES = ["Left_Button", "Right_Button", "Jump_Button", "Hammer_Button", "Circle_Button",
           "Switch_Button", "dakaifenshen", "guanbifenshen", "UI_For_Scuccess", "OutOfTheCar_UI",
           "My_Toys", "bullet_background", "Blackboard", "Storyboard", "ping", "roomname",
           "playeramount", "Been_Banned", "loadsavepointornot", "Paihang_Button",
           "Score_paihang"]
# Handles below another widget, by path under the HUD.
NESTED = {"pwdforroom": "RoomCode/pwdforroom"}
# One ranking row per player a room can hold.
RANKING_ROWS = 20
CLOCK = ["Hour", "Minute", "Second", "BestHour", "BestMinute", "BestSecond"]


def rect(anchor, pos, size, pivot=None):
    c = {"type": "RectTransform", "anchor": anchor, "anchoredPosition": pos, "sizeDelta": size}
    if pivot:
        c["pivot"] = pivot
    return c


def node(name, components, children=None, active=True):
    n = {"name": name, "components": components}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    return n


def text(name, anchor, pos, size, value, font=36, color=INK, align="MiddleCenter", pivot=None):
    return node(name, [rect(anchor, pos, size, pivot),
                       {"type": "Text", "text": value, "fontSize": font, "color": color,
                        "alignment": align, "raycastTarget": False}])


def icon(sprite, size):
    return node("Icon", [rect("center", [0, 0], [size, size]),
                         {"type": "Image", "sprite": sprite, "raycastTarget": False}])


def round_button(name, anchor, pos, sprite, size=200, active=True, color=None, extra=None):
    image = {"type": "Image", "sprite": "ui.round"}
    if color:
        image["color"] = color
    return node(name, [rect(anchor, pos, [size, size]), image, {"type": "Button"}],
                [icon(sprite, round(size * 0.55))] + (extra or []), active)


def label_button(name, anchor, pos, caption, size=(160, 90), sprite=None, active=True,
                 extra=None):
    """An orange button with a caption, and an icon to the caption's left when it has one."""
    w, h = size
    kids = []
    if sprite:
        kids.append(node("Icon", [rect("left", [h * 0.45, 0], [h * 0.7, h * 0.7]),
                                  {"type": "Image", "sprite": sprite, "raycastTarget": False}]))
        kids.append(text("Label", "right", [-(w - h * 0.8) / 2, 0], [w - h * 0.8, h], caption,
                         32, CAPTION))
    else:
        kids.append(text("Label", "stretch", [0, 0], [0, 0], caption, 36, CAPTION))
    return node(name, [rect(anchor, pos, [w, h]), {"type": "Image", "sprite": "ui.button"},
                       {"type": "Button"}] + (extra or []), kids, active)


def panel(name, pos, size, value, font=40, closable=False):
    """A message panel; a closable one hides when clicked and says so in its corner."""
    components = [rect("center", pos, size), {"type": "Image", "sprite": "ui.panel"}]
    kids = [text("Text", "stretch", [0, 0], [-60, -40], value, font, "#5A3A20FF")]
    if closable:
        components += [{"type": "Button"}, {"type": "HudAction", "action": "close"}]
        kids.append(text("Close", "bottom-right", [-16, 10], [260, 40], "点击关闭", 24,
                         CAPTION, align="MiddleRight", pivot=[1, 0]))
    return node(name, components, kids, active=False)


def action(what, target=None, key=None):
    a = {"type": "HudAction", "action": what}
    if target:
        a["target"] = target
    if key:
        a["key"] = key
    return a


def menu():
    """The level menu (Esc or the menu button): resume, back to the start, leave, quit."""
    def entry(name, y, caption, act):
        return label_button(name, "center", [0, y], caption, (360, 90), extra=[act])
    return node("Menu", [rect("center", [0, 40], [480, 560]),
                         {"type": "Image", "sprite": "ui.panel"}], [
        text("Title", "top", [0, -50], [400, 60], "菜单", 44, "#5A3A20FF"),
        entry("Resume", 110, "继续", action("close", "Menu")),
        entry("Respawn", 0, "回到起点", action("respawn")),
        entry("Leave", -110, "离开关卡", action("leave")),
        entry("Quit", -220, "退出游戏", action("quit")),
    ], active=False)


def clock():
    """Current time on the first row, best time on the second; the numbers are separate texts
    because the clock writes each one on its own."""
    def number(name, x):
        return text(name, "top", [x, -42], [90, 64], "0", 52)

    def colon(name, x):
        return text(name, "top", [x, -40], [30, 64], ":", 48)

    def best(name, x, value=""):
        # On the row's baseline (y 0), where the first finish puts the hour.
        return text(name, "bottom", [x, 0], [200 if value else 70, 56], value, 30,
                    pivot=[0.5, 0])
    return node("Clock", [rect("top-right", [-30, -20], [420, 140], [1, 1]),
                          {"type": "Image", "sprite": "ui.panel", "color": "#FFFFFFC8",
                           "raycastTarget": False}], [
        number("Hour", -110), colon("Colon1", -55), number("Minute", 0), colon("Colon2", 55),
        number("Second", 110),
        text("BestLabel", "bottom", [-80, 0], [140, 56], "最佳", 30, pivot=[0.5, 0]),
        # Shows "暂无成绩" until the first finish, then the hour at (56, 0).
        best("BestHour", 70, "暂无成绩"), best("BestMinute", 106), best("BestSecond", 156)])


def header():
    """Room name, player count and, in a coded room, the code to pass on; top centre."""
    return [
        text("roomname", "top", [0, -24], [720, 48], "", 32),
        text("playeramount", "top", [0, -72], [720, 40], "", 28),
        node("RoomCode", [rect("top", [0, -116], [720, 40])], [
            text("Label", "left", [60, 0], [120, 40], "口令:", 28),
            text("pwdforroom", "left", [260, 0], [240, 40], "", 28)], active=False),
    ]


def resume_offer():
    """Asked before the character appears when the level has a saved checkpoint."""
    return node("loadsavepointornot", [rect("center", [0, 80], [760, 320]),
                                       {"type": "Image", "sprite": "ui.panel"}], [
        text("Text", "top", [0, -90], [680, 100], "从上次的存档点继续吗？", 40, "#5A3A20FF"),
        label_button("Yes", "bottom", [-150, 80], "继续", (220, 90)),
        label_button("No", "bottom", [150, 80], "从头开始", (220, 90))], active=False)


def ranking():
    """Rows of nickname, rank ("1:") and best time; the panel's children are the rows only."""
    def row(i):
        return node("Row%d" % i, [rect("top", [30, -40 - i * 34], [300, 34]),
                                  {"type": "Text", "text": "", "fontSize": 24, "color": INK,
                                   "alignment": "MiddleLeft", "raycastTarget": False}], [
            text("Rank", "left", [-40, 0], [70, 34], "", 24, align="MiddleRight"),
            text("Time", "right", [60, 0], [140, 34], "", 24, align="MiddleRight")])
    return node("Score_paihang", [rect("right", [-250, -40], [460, 60 + RANKING_ROWS * 34]),
                                  {"type": "Image", "sprite": "ui.panel",
                                   "color": "#FFFFFFE6"}],
                [row(i) for i in range(RANKING_ROWS)], active=False)


def template():
    aim_hint = text("Hint", "bottom", [0, 62], [240, 36], "按住瞄准 松开出钩", 24)
    return node(TEMPLATE, [{"type": "Canvas"}], [
        text("Help", "top-left", [40, -24], [1080, 100], HELP, 28, align="MiddleLeft",
             pivot=[0, 1]),
        clock(),
    ] + header() + [
        text("ping", "top-right", [-30, -168], [420, 44], "", 26, align="MiddleRight",
             pivot=[1, 1]),
        round_button("Left_Button", "bottom-left", [160, 160], "icon.left"),
        round_button("Right_Button", "bottom-left", [420, 160], "icon.right"),
        round_button("Jump_Button", "bottom-right", [-150, 140], "icon.jump"),
        round_button("Hammer_Button", "bottom-right", [-380, 140], "icon.hammer"),
        round_button("Circle_Button", "bottom-right", [-300, 480], "icon.hook", size=300,
                     color="#FFFFFFB4", extra=[aim_hint]),
        # Switch shows while the clone is out; the clone buttons take turns in one place.
        label_button("Switch_Button", "bottom-left", [90, 430], "切换", (160, 90), "icon.switch",
                     active=False),
        label_button("dakaifenshen", "bottom-left", [270, 430], "分身", (170, 90), "icon.clone"),
        label_button("guanbifenshen", "bottom-left", [270, 430], "收回", (170, 90), "icon.clone",
                     active=False),
        label_button("OutOfTheCar_UI", "bottom", [-130, 150], "下车", active=False),
        label_button("My_Toys", "bottom", [130, 150], "玩具", active=False),
        label_button("Paihang_Button", "top-left", [510, -170], "排行", (180, 80)),
        ranking(),
        panel("UI_For_Scuccess", [0, 200], [700, 160], "成功到达终点！"),
        # Above the middle of the screen, where the character stands.
        panel("Blackboard", [0, 280], [900, 300], "", 36, closable=True),
        panel("Storyboard", [0, 280], [900, 300], "", 36, closable=True),
        label_button("Reborn_Button", "top-left", [110, -170], "回起点", (180, 80),
                     extra=[{"type": "HudAction", "action": "respawn"}]),
        label_button("Menu_Button", "top-left", [310, -170], "菜单", (180, 80),
                     extra=[action("toggle", "Menu", key="Escape")]),
        menu(),
        panel("Been_Banned", [0, 0], [760, 200], "你已被禁止进入这个房间"),
        resume_offer(),
        node("bullet_background", [rect("stretch", [0, 0], [0, 0]),
                                   {"type": "Image", "color": "#20304060",
                                    "raycastTarget": False}], active=False),
        # The chat panel and the voice buttons are templates of their own (their parts refer to
        # one another inside them), put in place when the HUD wakes.
        node("Chat", [rect("stretch", [0, 0], [0, 0]),
                      {"type": "ChatHud", "panelTemplate": "ChatPanel"}]),
        node("Voice", [rect("stretch", [0, 0], [0, 0]),
                       {"type": "ChatHud", "panelTemplate": "VoicePanel"}]),
    ])


def instance(hidden=(), texts=None, help_text=None):
    """The HUD as a scene's "Canvas": `hidden` widgets start hidden (tutorial levels show them
    from their zones), `texts` puts level-specific words on panels by widget name."""
    overrides = {name + ".active": False for name in hidden}
    for name, value in (texts or {}).items():
        overrides[name + "/Text#Text.text"] = value
    if help_text is not None:
        overrides["Help#Text.text"] = help_text
    return {"name": "Canvas", "template": TEMPLATE, "layer": "UI", "set": overrides}


def board_fields():
    """The level board's and the clock's handles on the instanced HUD."""
    manager = {name: "/Canvas/" + name for name in HANDLES}
    manager.update({name: "/Canvas/" + path for name, path in NESTED.items()})
    clock_fields = {name: "/Canvas/Clock/" + name for name in CLOCK}
    return manager, clock_fields


def level_controls():
    """The components that make the HUD and the keyboard drive the board."""
    return [{"type": "DesktopControls"}, {"type": "RoomButtons"}, {"type": "HammerControls"}]


def write(path, data):
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def rewrite_playground(path):
    """Playground is hand-made: swap its canvas for the shared HUD and its board onto it."""
    with open(path, encoding="utf-8") as f:
        scene = json.load(f)
    objects = scene["objects"]
    manager_fields, clock_fields = board_fields()
    game = next(o for o in objects if o["name"] == "GameManager")
    kept = [c for c in game["components"]
            if c["type"] not in ("DesktopControls", "RoomButtons", "HammerControls",
                                 "Time_Caculate")]
    board = next(c for c in kept if c["type"] == "UIManager")
    board.update(manager_fields)
    game["components"] = kept + [dict({"type": "Time_Caculate"}, **clock_fields)] + \
        level_controls()
    index = next(i for i, o in enumerate(objects) if o["name"] == "Canvas")
    objects[index] = instance()
    # Framed like the generated levels: the same view, earth under the ground's tiles.
    camera = next(o for o in objects if o["name"] == "Main Camera")
    camera["components"][0]["orthographicSize"] = 6.5
    if not any(o["name"] == "Underground" for o in objects):
        objects.insert(objects.index(next(o for o in objects if o["name"] == "Ground")) + 1, {
            "name": "Underground", "position": [10, -7.9, 0], "scale": [64 / 0.64, 12 / 0.64, 1],
            "components": [{"type": "SpriteRenderer", "sprite": "ground.earth",
                            "sortingOrder": -3}]})
    write(path, scene)


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
    write(os.path.join(root, "templates", TEMPLATE + ".tpl.json"), template())
    rewrite_playground(os.path.join(root, "scenes", "Playground.scene.json"))


if __name__ == "__main__":
    main()
