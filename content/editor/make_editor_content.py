#!/usr/bin/env python3
"""Writes the level editor's content: EditorTemplates.json (the 24 item templates and the
palette's item button "Create_UI/Item_UI", and "EditorPlayBoard", the level board test play
puts into the level it builds) and LevelEditor.scene.json (camera, backdrop,
parallax layers and the interface). Run it after changing the layout; both files are checked in.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))
EDITOR_ITEM_LAYER = 20
MASK = 1 << EDITOR_ITEM_LAYER
CELL = 0.64

TAB0 = ["000Pool", "001Long", "002NoGo", "003NoHm", "004Grav", "005Jump", "006Wind",
        "007Heal", "008Flag", "009Goal", "010Save"]
TAB1 = ["100Rock", "100Snow", "101Grab", "102Pass", "103OneW", "104Fire", "105Snow",
        "106Elec", "107Mush", "108Cact", "109TpIn", "110TpEx", "111Mech"]
WALLS = {"100", "101", "102", "103"}


def item_template(name):
    kind = name[:3]
    zone = kind[0] == "0"
    components = [
        {"type": "SpriteRenderer", "sprite": "editor." + name, "sortingOrder": 2 if zone else 1},
        {"type": "BoxCollider2D", "size": [CELL, CELL], "isTrigger": True},
        {"type": "GridData_Obj", "kindId": kind, "phyMask": MASK},
    ]
    node = {"name": name, "layer": EDITOR_ITEM_LAYER, "components": components}
    if kind in WALLS:
        base = "editor." + name
        components.append({
            "type": "SpriteSwitch", "phyMask": MASK,
            "sprites.0": [f"{base}.h{i}" for i in range(5)],
            "sprites.1": [f"{base}.v{i}" for i in range(5)],
            "decorateSprites": ["editor.deco.grass", "editor.deco.flower"],
        })
        # Decoration child i belongs to sprite set i.
        node["children"] = [
            {"name": "Decoration0", "active": False, "position": [0, 0.42],
             "components": [{"type": "SpriteRenderer", "sortingOrder": 3}]},
            {"name": "Decoration1", "active": False, "position": [0.42, 0], "rotation": -90,
             "components": [{"type": "SpriteRenderer", "sortingOrder": 3}]},
        ]
    return node


def rect(anchor, pos, size, pivot=None, **extra):
    r = {"type": "RectTransform", "anchor": anchor, "anchoredPosition": pos, "sizeDelta": size}
    if pivot is not None:
        r["pivot"] = pivot
    r.update(extra)
    return r


def text(value, size=30, color="#FFFFFFFF", alignment="MiddleCenter"):
    return {"type": "Text", "text": value, "fontSize": size, "color": color,
            "alignment": alignment}


def image(color="#FFFFFFFF", sprite=None, raycast=True):
    node = {"type": "Image", "color": color}
    if sprite:
        node["sprite"] = sprite
    if not raycast:
        node["raycastTarget"] = False
    return node


def label(value, size=30, color="#FFFFFFFF"):
    return {"name": "Label", "components": [rect("stretch", [0, 0], [0, 0]), text(value, size, color)]}


def highlight(name="Open"):
    return {"name": name, "active": False,
            "components": [rect("stretch", [0, 0], [8, 8]),
                           image("#FFFFFFFF", "editor.highlight", raycast=False)]}


def button(name, caption, anchor, pos, size, pivot, extra_children=()):
    return {"name": name,
            "components": [rect(anchor, pos, size, pivot), image("#3C5A82F0"), {"type": "Button"}],
            "children": [label(caption, 30), *extra_children]}


def item_ui():
    return {
        "name": "Item_UI",
        "components": [rect("top-left", [0, 0], [110, 110], [0, 1])],
        "children": [
            {"name": "00",
             "components": [rect("stretch", [0, 0], [-14, -14]), image("#FFFFFFFF"),
                            {"type": "Button"}],
             "children": [{"name": "Name",
                           "components": [rect("bottom", [0, -2], [110, 26], [0.5, 1]),
                                          text("", 20, "#FFFFFFFF")]}]},
            highlight("Highlight"),
        ],
    }


def input_field(name, path, anchor_pos, size):
    return {"name": name, "active": False,
            "components": [rect("right", anchor_pos, size, [1, 0.5]), image("#FFFFFFFF"),
                           {"type": "InputField", "contentType": "IntegerNumber",
                            "characterLimit": 10, "textComponent": f"{path}/{name}/Text"}],
            "children": [{"name": "Text",
                          "components": [rect("stretch", [0, 0], [-16, 0]),
                                         text("", 28, "#202020FF")]}]}


def attribute_row(i, panel_path):
    path = f"{panel_path}/Row{i}"
    toggle = {"name": "Toggle", "active": False,
              "components": [rect("right", [-150, 0], [48, 48], [1, 0.5]), image("#FFFFFFFF"),
                             {"type": "Toggle", "graphic": f"{path}/Toggle/Check"}],
              "children": [{"name": "Check", "active": False,
                            "components": [rect("stretch", [0, 0], [-14, -14]),
                                           image("#2E9E4AFF", raycast=False)]}]}
    rotate = {"name": "Rotate", "active": False,
              "components": [rect("right", [-10, 0], [230, 46], [1, 0.5]), image("#3C5A82F0"),
                             {"type": "Button"}],
              "children": [label("旋转 -90°", 26)]}
    options = [{"name": f"Option{k}",
                "components": [rect("left", [k * 58, 0], [54, 46], [0, 0.5]), image("#FFFFFFFF"),
                               {"type": "Button"}],
                "children": [label("", 26, "#202020FF")]} for k in range(4)]
    dropdown = {"name": "Dropdown", "active": False,
                "components": [rect("right", [-10, 0], [230, 46], [1, 0.5])],
                "children": options}
    return {"name": f"Row{i}", "active": False,
            "components": [rect("top", [0, -80 - i * 58], [480, 52], [0.5, 1]),
                           text("", 28, "#FFFFFFFF", "MiddleLeft")],
            "children": [input_field("Field", path, [-10, 0], [230, 46]), toggle, rotate,
                         input_field("Scale", path, [-10, 0], [230, 46]), dropdown]}


def scene():
    canvas = "Canvas"
    panel = f"{canvas}/AttributePanel"
    palette = f"{canvas}/CreateParent"
    tools = [button(f"Tool{j}", caption, "top-left", [20 + j * 160, -20], [150, 70], [0, 1],
                    [highlight()])
             for j, caption in enumerate(["创建", "删除", "查看", "测试"])]
    tabs = [button(f"Tab{i}Button", caption, "top-left", [20 + i * 150, -10], [140, 50], [0, 1],
                   [highlight()])
            for i, caption in enumerate(["区域", "物体"])]
    pages = [{"name": f"Tab{i}Page",
              "components": [rect("bottom-left", [20, 30], [1880, 110], [0, 0])],
              "children": [{"name": "Content",
                            "components": [rect("top-left", [0, 0], [110, 110], [0, 1])]}]}
             for i in range(2)]
    ui = {
        "name": canvas, "components": [{"type": "Canvas"}],
        "children": [
            *tools,
            button("SaveButton", "保存", "top-right", [-20, -20], [150, 70], [1, 1]),
            {"name": "SaveNotice", "active": False,
             "components": [rect("top-right", [-20, -100], [420, 56], [1, 1]),
                            image("#000000B0", raycast=False), text("", 28),
                            {"type": "Notice", "delay": 2}]},
            {"name": "CreateParent",
             "components": [rect("bottom", [0, 0], [1920, 200], [0.5, 0]), image("#1E2A3CD8")],
             "children": [*tabs, *pages]},
            {"name": "AttributePanel", "active": False,
             "components": [rect("top-right", [-20, -110], [520, 760], [1, 1]),
                            image("#1E2A3CE6")],
             "children": [
                 {"name": "Name", "components": [rect("top", [0, -14], [480, 56], [0.5, 1]),
                                                 text("", 36, "#FFE070FF")]},
                 *[attribute_row(i, panel) for i in range(10)],
                 button("CopyButton", "复制", "bottom", [0, 16], [200, 64], [0.5, 0]),
             ]},
        ],
    }
    editor = {
        "name": "Editor",
        "components": [
            {"type": "UI_AttributePanel", "attribute_PanelObj": panel,
             "panelName": f"{panel}/Name", "copyButton": f"{panel}/CopyButton",
             "attribute": [f"{panel}/Row{i}" for i in range(10)]},
            {"type": "UI_CreateLevel", "createParent": palette, "background": "Background",
             "saveButton": f"{canvas}/SaveButton", "saveNotice": f"{canvas}/SaveNotice",
             "function.buttonList": [f"{canvas}/Tool{j}" for j in range(4)],
             **{f"createType.{i}.{k}": v for i, objs in enumerate([TAB0, TAB1]) for k, v in [
                 ("typeButton", f"{palette}/Tab{i}Button"), ("parentObj", f"{palette}/Tab{i}Page"),
                 ("content", f"{palette}/Tab{i}Page/Content"), ("objList", objs)]}},
            {"type": "Create_Tool"},
            {"type": "LoadData"},
            {"type": "Drawing", "prefabParent": "Items", "selectedObj": "Marker",
             "mainCamera": "Main Camera"},
        ],
    }
    clouds = [{"name": f"Cloud{i}", "position": [x, y, 0], "scale": [s, s, 1],
               "components": [{"type": "SpriteRenderer", "sprite": "bg.cloud",
                               "sortingOrder": -90, "color": "#FFFFFFC0"}]}
              for i, (x, y, s) in enumerate([(-9, 4, 1.0), (-2, 2.5, 0.7), (6, 4.5, 1.2),
                                             (12, 1.5, 0.8)])]
    return {"name": "LevelEditor", "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [12.8, 7.2, -10],
         "components": [{"type": "Camera", "orthographicSize": 5,
                         "backgroundColor": "#7FB8E0FF"}]},
        {"name": "Sky", "position": [12.8, 7.2, 30], "scale": [40, 5, 1],
         "components": [{"type": "SpriteRenderer", "sprite": "bg.sky", "sortingOrder": -100},
                        {"type": "DistantView", "target": "Main Camera"}]},
        {"name": "Clouds", "position": [12.8, 7.2, 20],
         "components": [{"type": "DistantView", "target": "Main Camera", "speedX": 0.8,
                         "speedY": 0.9}],
         "children": clouds},
        {"name": "Background",
         "components": [{"type": "sdasdsa", "texs": "Background/GridSource",
                         "ssss": "Background/Grid"},
                        {"type": "GridBackdrop", "source": "Background/Grid",
                         "target": "Main Camera"}],
         "children": [
             {"name": "GridSource", "active": False,
              "components": [{"type": "SpriteRenderer", "sprite": "editor.grid"}]},
             {"name": "Grid", "active": False, "components": [{"type": "SpriteRenderer"}]},
         ]},
        {"name": "Items"},
        {"name": "Marker", "active": False,
         "components": [{"type": "SpriteRenderer", "sprite": "editor.marker",
                         "sortingOrder": 20}]},
        ui,
        editor,
    ]}


def hud_button(name, caption, anchor, pos, size=200):
    return {"name": name,
            "components": [rect(anchor, pos, [size, size]), image("#FFFFFFFF", "ui.round"),
                           {"type": "Button"}],
            "children": [label(caption, 36, "#203040FF")]}


def hud_text(name, anchor, pos, value, size=36):
    return {"name": name, "components": [rect(anchor, pos, [200, 60]), text(value, size)]}


def hud_panel(name, value):
    return {"name": name, "active": False,
            "components": [rect("center", [0, 200], [700, 160]), image("#3C5A82F0", "ui.panel")],
            "children": [label(value, 36)]}


def play_board():
    """An ordinary single-player level's board: the base character, the default settings, and a
    HUD whose buttons sit where the hook's touch areas expect them. Clear of the editor's tool
    buttons (top left) and save button (top right), which stay on screen while playing."""
    hud = "Canvas"
    manager = {"type": "UIManager", "character": ["Juese00"], "Gouzilength": 5}
    for name in ["Left_Button", "Right_Button", "Jump_Button", "Hammer_Button", "Circle_Button",
                 "Switch_Button", "UI_For_Scuccess", "OutOfTheCar_UI", "My_Toys",
                 "bullet_background", "Blackboard", "Storyboard"]:
        manager[name] = f"{hud}/{name}"
    clock = {"type": "Time_Caculate"}
    for name in ["Hour", "Minute", "Second", "BestHour", "BestMinute", "BestSecond"]:
        clock[name] = f"{hud}/Clock/{name}"
    return {
        "name": "GameManager",
        "components": [manager, clock, {"type": "DesktopControls"}, {"type": "RoomButtons"},
                       {"type": "HammerControls"}],
        "children": [{"name": hud, "components": [{"type": "Canvas"}], "children": [
            {"name": "Clock", "components": [rect("top", [0, -110], [600, 130], [0.5, 1])],
             "children": [hud_text("Hour", "top-left", [60, -30], "0"),
                          hud_text("Minute", "top", [0, -30], "0"),
                          hud_text("Second", "top-right", [-60, -30], "0"),
                          hud_text("BestHour", "bottom-left", [40, 20], "暂无成绩", 28),
                          hud_text("BestMinute", "bottom", [0, 20], "", 28),
                          hud_text("BestSecond", "bottom-right", [-60, 20], "", 28)]},
            hud_button("Left_Button", "←", "bottom-left", [160, 160]),
            hud_button("Right_Button", "→", "bottom-left", [420, 160]),
            hud_button("Jump_Button", "跳", "bottom-right", [-150, 140]),
            hud_button("Hammer_Button", "锤", "bottom-right", [-380, 140]),
            hud_button("Circle_Button", "钩", "bottom-right", [-300, 480], 300),
            hud_button("Switch_Button", "换", "bottom-left", [70, 430], 110),
            dict(hud_button("OutOfTheCar_UI", "下车", "bottom", [0, 160]), active=False),
            dict(hud_button("My_Toys", "玩具", "bottom", [260, 160]), active=False),
            hud_panel("UI_For_Scuccess", "成功到达终点！"),
            hud_panel("Blackboard", ""),
            hud_panel("Storyboard", ""),
            {"name": "bullet_background", "active": False,
             "components": [rect("stretch", [0, 0], [0, 0]), image("#20304060", raycast=False)]},
        ]}],
    }


def write(name, data):
    with open(os.path.join(HERE, name), "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


templates = {name: item_template(name) for name in TAB0 + TAB1}
templates["Create_UI/Item_UI"] = item_ui()
templates["EditorPlayBoard"] = play_board()
write("EditorTemplates.json", {"templates": templates})
write("LevelEditor.scene.json", scene())
