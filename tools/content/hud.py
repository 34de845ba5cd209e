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
# The HUD's panels whose widgets refer to one another: a template of its own, put in place when
# the HUD wakes, because references inside a template inlined into a scene resolve from the
# scene's root.
PANELS = "LevelHudPanels"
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


def call(name, number=None, arg=None):
    c = {"type": "BoardButton", "call": name}
    if number is not None:
        c["number"] = number
    if arg is not None:
        c["name"] = arg
    return c


def input_field(path, anchor, pos, size, placeholder, content="Standard", active=True,
                children=None):
    """An input box at `path` under the HUD; the board reads the typed text from it."""
    name = path.split("/")[-1]
    return node(name, [rect(anchor, pos, size), {"type": "Image", "color": "#FFFFFFFF"},
                       {"type": "InputField", "contentType": content, "characterLimit": 32,
                        "textComponent": path + "/Text", "placeholder": path + "/Placeholder"}],
                [text("Text", "stretch", [0, 0], [-20, 0], "", 26, "#202020FF", "MiddleLeft"),
                 text("Placeholder", "stretch", [0, 0], [-20, 0], placeholder, 26, "#909090FF",
                      "MiddleLeft")] + (children or []), active)


def modes():
    """The second row at the top left: camera and aiming modes (each pair shows one button at a
    time, named after the mode it switches to), zoom, the emoji and gesture menus, volume."""
    def b(name, i, caption, op, active=True):
        return label_button(name, "top-left", [95 + 170 * i, -260], caption, (160, 70),
                            active=active, extra=[call(op)])
    return [
        b("guanchamoshi", 0, "观察", "Guanchamoshi"),
        b("gensuimoshi", 0, "跟随", "Gensuimoshi", active=False),
        b("circlegou", 1, "触屏瞄准", "ChupinGou"),
        b("chupingmoshi", 1, "圆盘瞄准", "CircleGouzi", active=False),
        b("ZoomIn_Button", 2, "放大", "ZoomIn"),
        b("ZoomOut_Button", 3, "缩小", "ZoomOut"),
        b("Emoji_Button", 4, "表情", "EmojiParent"),
        b("Dongzuo_Button", 5, "动作", "DongzuoParent"),
        b("Audio_Button", 6, "音量", "audio_showandhide"),
    ]


EMOJIS = 12
GESTURES = ["动作%d" % (i + 1) for i in range(10)] + ["拍拍", "握手", "拥抱", "亲亲"]


def menus():
    """The emoji and gesture menus (each the first child of its holder) and the volume slider."""
    def emoji(i):
        return node("Emoji%d" % i, [rect("top-left", [70 + (i % 6) * 110, -70 - (i // 6) * 110],
                                         [100, 100]),
                                    {"type": "Image", "sprite": "ui.round"}, {"type": "Button"},
                                    call("Emoji_Select", i)],
                    [icon("emoji%02d" % i, 80)])

    def gesture(i, caption):
        return label_button("Dongzuo%d" % i, "top-left", [95 + (i % 5) * 170, -55 - (i // 5) * 80],
                            caption, (160, 70), extra=[call("Dongzuo_Select", i)])
    holder = [rect("top-left", [0, 0], [0, 0], [0, 1])]
    return [
        node("Emoji", holder, [
            node("Menu", [rect("top-left", [95, -310], [690, 250], [0, 1]),
                          {"type": "Image", "sprite": "ui.panel"}],
                 [emoji(i) for i in range(EMOJIS)], active=False)]),
        node("Dongzuo", holder, [
            node("Menu", [rect("top-left", [95, -310], [880, 260], [0, 1]),
                          {"type": "Image", "sprite": "ui.panel"}],
                 [gesture(i, c) for i, c in enumerate(GESTURES)], active=False)]),
        node("audioslider", [rect("top-left", [1130, -260], [420, 60], [0, 0.5]),
                             {"type": "Image", "sprite": "ui.panel", "color": "#FFFFFFE6"},
                             {"type": "Slider", "value": 0, "fill": "audioslider/Fill"}], [
            node("Fill", [rect("left", [10, 0], [400, 24], [0, 0.5]),
                          {"type": "Image", "color": "#E08A2AFF", "fillMethod": "Horizontal",
                           "fillAmount": 0, "raycastTarget": False}]),
            text("Label", "right", [-10, 36], [400, 30], "其他声音（向右更轻）", 22,
                 align="MiddleRight", pivot=[1, 0.5])], active=False),
    ]


def player_list():
    """One row per player the room can hold, in two columns: name, then "i:", a free place,
    block, a free place and unblock (the block pair is the player requests' to act on). The
    moderator's strip below shows and hides with it: the password and, once the room server
    accepts it, the kick field."""
    def row(i):
        col, r = divmod(i, RANKING_ROWS // 2)
        return node("Row%d" % i, [rect("top-left", [90 + col * 320, -40 - r * 36], [150, 34],
                                       [0, 0.5]),
                                  {"type": "Text", "text": "", "fontSize": 24, "color": INK,
                                   "alignment": "MiddleLeft", "raycastTarget": False}], [
            text("Number", "left", [-30, 0], [60, 34], "", 24, align="MiddleRight"),
            node("Slot1", [rect("right", [2, 0], [4, 34])]),
            label_button("Block", "right", [60, 0], "屏蔽", (110, 32)),
            node("Slot3", [rect("right", [118, 0], [4, 34])]),
            label_button("Unblock", "right", [60, 0], "解除", (110, 32), active=False)])
    rows = RANKING_ROWS // 2
    kick = label_button("Kick", "right", [80, 0], "踢出", (120, 56), extra=[call("Tiren")])
    listing = node("Allplayers_UI", [rect("top-left", [40, -320], [660, 50 + rows * 36], [0, 1]),
                                     {"type": "Image", "sprite": "ui.panel",
                                      "color": "#FFFFFFE6"}],
                   [row(i) for i in range(RANKING_ROWS)], active=False)
    moderator = node("Moderator", [rect("top-left", [40, -330 - (50 + rows * 36)], [660, 150],
                                        [0, 1]),
                                   {"type": "Image", "sprite": "ui.panel", "color": "#FFFFFFE6"}], [
        input_field(OWN["pwdinput"], "top-left", [190, -45], [300, 56], "管理员密码", "Password"),
        label_button("Confirm", "top-left", [420, -45], "确认", (110, 56),
                     extra=[call("Mimaqueren")]),
        input_field(OWN["KickInput"], "bottom-left", [170, 45], [260, 56], "玩家编号",
                    "IntegerNumber", active=False, children=[kick])], active=False)
    return [listing, moderator]


def personal_info():
    """Another player's panel, opened by touching their character; the request buttons of the
    player requests come into its "Requests" slot."""
    return node("PersonalInfos", [rect("center", [0, 60], [760, 460]),
                                  {"type": "Image", "sprite": "ui.panel"}], [
        text("playername", "top", [0, -50], [600, 56], "", 36, "#5A3A20FF"),
        node("playerimage", [rect("top-left", [140, -190], [180, 150]),
                             {"type": "Image", "raycastTarget": False}]),
        label_button("addfriend", "top-right", [-150, -130], "加好友", (220, 70)),
        dict(text("alreadyfriend", "top-right", [-150, -130], [220, 70], "已是好友", 30),
             active=False),
        label_button("block", "top-right", [-150, -215], "屏蔽", (220, 70)),
        label_button("unblock", "top-right", [-150, -215], "取消屏蔽", (220, 70), active=False),
        label_button("Report", "top-right", [-150, -300], "举报", (220, 70),
                     extra=[call("Jubaowanjia")]),
        node("Requests", [rect("bottom", [0, 70], [700, 90]),
                          {"type": "HudSlot", "templates": ["PersonalInfoRequests"]}]),
        label_button("Close", "top-right", [-40, -30], "×", (60, 60),
                     extra=[action("close", "PersonalInfos")]),
    ], active=False)


def report():
    """The report goes through customer service: the player's id is copied for the chat."""
    return node("Jubao", [rect("center", [0, 60], [760, 420]),
                          {"type": "Image", "sprite": "ui.panel"}], [
        text("Title", "top", [0, -45], [600, 56], "举报玩家", 38, "#5A3A20FF"),
        text("NicknameLabel", "top-left", [150, -120], [200, 50], "昵称:", 30),
        text("jubao_Nickname", "top-left", [420, -120], [360, 50], "", 30, align="MiddleLeft"),
        text("IdLabel", "top-left", [150, -180], [200, 50], "用户ID:", 30),
        text("jubao_UserID", "top-left", [420, -180], [360, 50], "", 26, align="MiddleLeft"),
        input_field(OWN["UserID_Input"], "top", [0, -250], [600, 56], ""),
        label_button("Copy", "bottom", [0, 70], "复制ID并联系客服", (360, 80),
                     extra=[call("KefuQQ")]),
        label_button("Close", "top-right", [-40, -30], "×", (60, 60),
                     extra=[action("close", "Jubao")]),
    ], active=False)


def toys():
    """Shown by the toy zones: a toy of one's own (one at a time) and the slow-motion bullets."""
    entries = [("Ball", "球", "Getmytoy", "Toy_Ball"), ("Box", "箱子", "Getmytoy", "Toy_Box"),
               ("Plank", "木板", "Getmytoy", "Toy_Plank"), ("Remove", "收起", "deletetoy", None),
               ("Zidan", "慢动作", "Zidan", None), ("Zidan2", "稍慢", "Zidan2", None)]
    return node("My_Toys", [rect("bottom", [0, 150], [6 * 150 + 30, 100]),
                            {"type": "Image", "sprite": "ui.panel", "color": "#FFFFFFC8"}],
                [label_button(n, "left", [90 + i * 150, 0], c, (140, 80),
                              extra=[call(op, arg=a)])
                 for i, (n, c, op, a) in enumerate(entries)], active=False)


# Widgets the panels name for the board themselves, by path under them, so levels need not.
OWN = {"Allplayers_UI": "Allplayers_UI", "pwdinput": "Moderator/pwdinput",
       "KickInput": "Moderator/KickInput", "chupingmoshi": "chupingmoshi",
       "circlegou": "circlegou", "guanchamoshi": "guanchamoshi", "gensuimoshi": "gensuimoshi",
       "Emoji": "Emoji", "Dongzuo": "Dongzuo", "audioslider": "audioslider",
       "PersonalInfos": "PersonalInfos", "playername": "PersonalInfos/playername",
       "playerimage": "PersonalInfos/playerimage", "addfriend": "PersonalInfos/addfriend",
       "alreadyfriend": "PersonalInfos/alreadyfriend", "block": "PersonalInfos/block",
       "unblock": "PersonalInfos/unblock", "jubao_Nickname": "Jubao/jubao_Nickname",
       "jubao_UserID": "Jubao/jubao_UserID", "UserID_Input": "Jubao/UserID_Input",
       "Version": "Version"}


def template():
    aim_hint = text("Hint", "bottom", [0, 62], [240, 36], "按住瞄准 松开出钩", 24)
    return node(TEMPLATE, [{"type": "Canvas"}, {"type": "CharacterTouch"}], [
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
        toys(),
        label_button("Paihang_Button", "top-left", [510, -170], "排行", (180, 80)),
        label_button("Players_Button", "top-left", [710, -170], "玩家", (180, 80),
                     extra=[call("ShowPlayers"), action("toggle", "Moderator")]),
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
        node("Panels", [rect("stretch", [0, 0], [0, 0]),
                        {"type": "HudSlot", "templates": [PANELS]}]),
        # The player requests' own panels (invitations, vote kicks) take this place.
        node("RoomRequests", [rect("stretch", [0, 0], [0, 0]),
                              {"type": "HudSlot", "templates": ["RoomRequests"]}]),
    ])


def panels():
    """The player list with the moderator's kick, the mode row and its menus, the personal-info
    and report panels; its root names these widgets for the level board."""
    return node(PANELS, [rect("stretch", [0, 0], [0, 0]), dict({"type": "HudBinding"}, **OWN)],
                player_list() + modes() + menus() + [personal_info(), report(),
                 text("Version", "bottom", [0, 14], [300, 30], "", 20, "#FFFFFFB0",
                      pivot=[0.5, 0])])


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
    write(os.path.join(root, "templates", PANELS + ".tpl.json"), panels())
    rewrite_playground(os.path.join(root, "scenes", "Playground.scene.json"))


if __name__ == "__main__":
    main()
