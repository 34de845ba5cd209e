#!/usr/bin/env python3
"""Writes the painting workshop (content/scenes/Paint.scene.json) and the looks gallery it opens
from the try-on panel (content/scenes/Lobby2.scene.json).

Laid out on the 1920 x 1080 reference screen: the canvas in the middle (a world object the
workshop camera looks at, so the camera buttons move and zoom it), the tools on the left, the
palette on the right, the camera buttons along the bottom, and the save, list, settings,
try-on and back buttons along the top. The interface pieces are the login scene's.

Run from the repository root after changing it:
    python3 tools/content/make_paint_scene.py
"""
import importlib.util
import json
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SCENES = os.path.join(ROOT, "content", "scenes")

_spec = importlib.util.spec_from_file_location("login_make", os.path.join(SCENES, "Login.make.py"))
ui = importlib.util.module_from_spec(_spec)
_spec.loader.exec_module(ui)
rect, text, panel, button, modal = ui.rect, ui.text, ui.panel, ui.button, ui.modal
BROWN, DARK, WHITE = ui.BROWN, ui.DARK, ui.WHITE

PM = "/PaintManager"
C = "/Canvas"
P = C + "/PaintUI"

# Sixteen colours a child reaches for first; the buttons pass six hex digits.
PALETTE = ["000000", "FFFFFF", "7F7F7F", "C3C3C3", "E02020", "FF8C1A", "FFD23C", "8CD250",
           "2E9E3E", "38B6E8", "2F5FD0", "7A3FC0", "F07AB4", "8B5A2B", "F4C8A0", "2A2A50"]
# The canvas: 360 x 300 pixels at 100 per unit, shown at a tenth, so the camera's size and its
# steps of 0.02 and 0.01 frame it well.
CAMERA_SIZE = 0.2
COLUMN = "#E8D6B4FF"
CARD = "#FFF8E8FF"
MODEL_SCALE = 0.1


def tool_panel(name, heading, kids, active=False):
    return panel(name, "top-left", (210, -600), (380, 330), active=active, pivot=(0.5, 1),
                 sprite=None, color=CARD, children=[text("Heading", "top", (0, -16), (340, 50), heading, 34, BROWN,
                                pivot=(0.5, 1))] + kids)


def sizes(y):
    return [button("Size%d" % i, "top", (x, y), (100, 70), label, PM, "BrushSize", str(r),
                   font=30)
            for i, (x, label, r) in enumerate([(-115, "细", 1), (0, "中", 3), (115, "粗", 8)])]


def hint(words, y=-100):
    return text("Hint", "top", (0, y), (340, 120), words, 26, DARK)


def tools_column():
    tools = [("PaintTool", "画笔", "Paint"), ("DrinkTool", "油漆桶", "Drink"),
             ("EaseTool", "橡皮", "Ease"), ("ImageTool", "图片", "Image")]
    kids = [button(n, "top-left", (110 + (i % 2) * 200, -190 - (i // 2) * 100), (180, 84), label,
                   PM, "Tool", arg, font=34) for i, (n, label, arg) in enumerate(tools)]
    kids.append(button("Undo", "top-left", (210, -400), (380, 84), "撤销", PM, "Undo", font=34))
    kids += [
        tool_panel("Paint", "画笔", sizes(-90) + [
            text("BrushSize", "top", (0, -180), (340, 44), "", 28, DARK, pivot=(0.5, 1)),
            hint("按住拖动来画", -240)], active=True),
        tool_panel("Drink", "油漆桶", [hint("点一下，把同一种颜色\n连成的一片涂满")]),
        tool_panel("Ease", "橡皮", sizes(-90) + [hint("擦回空白", -200)]),
        tool_panel("Image", "图片", [
            button("Choose", "top", (0, -110), (300, 76), "选择图片…", PM, "OpenDirectory",
                   "image", font=32),
            {"name": "myicon", "components": [
                rect("top", (0, -160), (180, 130), pivot=(0.5, 1)),
                {"type": "Image", "color": "#FFFFFF00", "raycastTarget": False}]},
            text("Hint", "bottom", (0, 8), (340, 40), "点画布把图片印上去", 24, DARK,
                 pivot=(0.5, 0))]),
    ]
    return kids


def palette_column():
    kids = [text("Heading", "top", (0, -16), (380, 50), "颜色", 34, BROWN, pivot=(0.5, 1))]
    for i, hexcolor in enumerate(PALETTE):
        x, y = -135 + (i % 4) * 90, -110 - (i // 4) * 90
        kids.append({"name": "Color%d" % i, "components": [
            rect("top", (x, y), (76, 76)),
            {"type": "Image", "sprite": "paint.swatch", "color": "#" + hexcolor + "FF"},
            {"type": "Button"},
            {"type": "LoginButton", "target": PM, "action": "ChangePaintColor",
             "argument": hexcolor}]})
    kids += [
        text("Current", "top", (-90, -470), (180, 44), "当前颜色", 28, DARK, pivot=(0.5, 1)),
        {"name": "paint_brush", "components": [
            rect("top", (60, -460), (110, 70), pivot=(0.5, 1)),
            {"type": "Image", "sprite": "paint.swatch", "raycastTarget": False}]},
        ui.field("colorField", P + "/Palette/colorField", "top", (-50, -600), (260, 72),
                 "如 FF8800", 6),
        button("TypedColor", "top", (135, -600), (100, 72), "确定", PM, "TypedColor", font=30),
    ]
    return panel("Palette", "top-right", (-20, -130), (400, 700), pivot=(1, 1), sprite=None,
                 color=COLUMN, children=kids)


def top_bar():
    y = 0
    return {"name": "TopBar", "components": [rect("top", (0, -10), (1880, 110), pivot=(0.5, 1))],
            "children": [
                text("Title", "left", (20, y), (160, 90), "画室", 52, BROWN, "MiddleLeft",
                     pivot=(0, 0.5)),
                text("pngname", "left", (190, y), (520, 70), "", 30, DARK, "MiddleLeft",
                     pivot=(0, 0.5)),
                button("Save", "right", (-1050, y), (180, 86), "保存", PM, "showsaveui",
                       sprite="ui.button.green", font=36),
                button("MySkins", "right", (-850, y), (200, 86), "我的形象", PM, "SwitchSkin",
                       font=34),
                button("Settings", "right", (-650, y), (180, 86), "设置", PM, "SwitchSetting",
                       font=34),
                button("TryOn", "right", (-460, y), (180, 86), "试穿", PM, "openAR", font=34),
                button("Back", "right", (-100, y), (180, 86), "返回", PM, "backtologin",
                       font=34)]}


def camera_bar():
    moves = [("Zoomin", "拉远"), ("Zoomout", "拉近"), ("left", "←"), ("right", "→"),
             ("up", "↑"), ("down", "↓"), ("Reset", "复位")]
    kids = [button("Cam" + a, "left", (70 + i * 130, 0), (116, 84), label, PM, a, font=34)
            for i, (a, label) in enumerate(moves)]
    return {"name": "CameraBar", "components": [rect("bottom", (0, 20), (920, 100),
                                                     pivot=(0.5, 0))], "children": kids}


def skins_panel():
    p = C + "/my_Skins"
    row = p + "/List/Content/StoreObj"
    store = {"name": "StoreObj", "active": False, "components": [
        rect("top", (0, 0), (820, 130), pivot=(0.5, 1)),
        {"type": "Image", "sprite": "ui.field"},
        {"type": "loadtextureandremove", "mytool": PM, "load": p}],
        "children": [
            {"name": "Preview", "components": [rect("left", (20, 0), (120, 100), pivot=(0, 0.5)),
                                               {"type": "RawImage"}]},
            text("Name", "left", (160, 0), (330, 60), "", 28, BROWN, "MiddleLeft",
                 pivot=(0, 0.5)),
            button("Open", "right", (-230, 0), (140, 76), "打开", row, "replacetexture",
                   font=30),
            button("Delete", "right", (-80, 0), (140, 76), "删除", row + "/DeleteConfirm",
                   "SetActive", "true", font=30),
            {"name": "DeleteConfirm", "active": False, "components": [
                rect("stretch", (0, 0), (0, 0)), {"type": "Image", "color": "#F4E0D0F0"}],
             "children": [
                 text("Question", "left", (30, 0), (420, 60), "确定删除这个形象吗？", 30,
                      "#B03020FF", "MiddleLeft", pivot=(0, 0.5)),
                 button("Yes", "right", (-230, 0), (140, 76), "删除", row, "delete", font=30),
                 button("No", "right", (-80, 0), (140, 76), "取消", row + "/DeleteConfirm",
                        "SetActive", "false", font=30)]}]}
    skins = panel("my_Skins", "center", (0, 0), (900, 860), active=False, color="#FFF4DCFF",
                  children=[
                      text("Heading", "top", (0, -20), (800, 60), "我的形象", 44, BROWN,
                           pivot=(0.5, 1)),
                      {"name": "List", "components": [
                          rect("top", (0, -100), (840, 640), pivot=(0.5, 1)),
                          {"type": "ScrollList", "content": p + "/List/Content",
                           "rowTemplate": row}],
                       "children": [{"name": "Content", "components": [
                           rect("top", (0, 0), (840, 0), pivot=(0.5, 1))],
                           "children": [store]}]},
                      text("Empty", "center", (0, 60), (700, 60), "还没有保存的形象", 34,
                           "#806040FF", active=False),
                      button("Close", "bottom", (0, 60), (240, 86), "关闭", PM, "SwitchSkin",
                             font=34)])
    skins["components"].append({"type": "LoadAllPic", "StoreObj": row, "list": p + "/List",
                                "emptyNotice": p + "/Empty"})
    return skins


def setting_panel():
    return panel("Setting", "center", (0, 0), (760, 560), active=False, color="#FFF4DCFF",
                 children=[
                     text("Heading", "top", (0, -20), (700, 60), "设置", 44, BROWN,
                          pivot=(0.5, 1)),
                     text("ModelLabel", "top", (0, -100), (700, 50), "画什么", 32, DARK,
                          pivot=(0.5, 1)),
                     button("Body", "top", (-150, -200), (260, 86), "画形象", PM, "ModelBody",
                            font=34),
                     button("Hammer", "top", (150, -200), (260, 86), "画锤子", PM,
                            "ModelHammer", font=34),
                     button("NoNotice", "top", (0, -310), (400, 86), "不再显示新手提示", PM,
                            "NotNoticeAnyMore", font=32),
                     button("Close", "bottom", (0, 50), (240, 86), "关闭", PM, "SwitchSetting",
                            font=34)])


def save_dialog():
    d = modal("save", (1000, 620), "保存形象",
              "保存为新形象：新建一个文件，原来的都留着。\n覆盖保存：替换刚才打开的那个形象。",
              [("保存为新形象", PM, "savepng", "", ()), ("覆盖保存", PM, "askoverwrite", "", ()),
               ("取消", PM, "hidesaveui", "", ())])
    question = modal("ifoverrite", (900, 480), "覆盖保存", "",
                     [("覆盖", PM, "savepng2", "", [(PM, "hideoverwrite", "")]),
                      ("取消", PM, "hideoverwrite", "", ())])
    frame = question["children"][0]
    for c in frame["children"]:
        if c["name"] == "Body":
            c["name"] = "Question"
    return d, question


def canvas_objects():
    model = {"name": "Model", "position": [0, 0, 0], "scale": [MODEL_SCALE, MODEL_SCALE, 1],
             "components": [{"type": "SpriteRenderer", "sortingOrder": 2},
                            {"type": "PaintableTexture", "guide": "/Model/Guide"}],
             "children": [
                 {"name": "Backdrop", "components": [
                     {"type": "SpriteRenderer", "sprite": "paint.checker", "sortingOrder": 0}]},
                 {"name": "Guide", "components": [
                     {"type": "SpriteRenderer", "color": "#FFFFFF48", "sortingOrder": 1}]}]}
    return [model]


def cursor(name, sprite):
    return {"name": name, "active": False, "components": [
        rect("bottom-left", (0, 0), (64, 64), pivot=(0, 1)),
        {"type": "Image", "sprite": sprite, "raycastTarget": False}]}


def notice_box(name, words, delay):
    return {"name": name, "active": False, "components": [
        rect("top", (0, -140), (1000, 90), pivot=(0.5, 1)),
        {"type": "Image", "sprite": "ui.panel"}, {"type": "Notice", "delay": delay}],
        "children": [text("Text", "stretch", (0, 0), (-40, 0), words, 32, BROWN)]}


def ar_panel():
    return {"name": "AR", "active": False, "components": [
        rect("stretch", (0, 0), (40, 40)), {"type": "Image", "color": "#BFE3F5FF"}],
        "children": [
            text("Heading", "top", (0, -30), (900, 70), "试穿", 56, BROWN, pivot=(0.5, 1)),
            {"name": "Stage", "components": [rect("center", (0, -250), (700, 160)),
                                             {"type": "Image", "sprite": "login.stage",
                                              "raycastTarget": False}]},
            {"name": "preview", "components": [rect("center", (0, 20), (720, 600)),
                                               {"type": "RawImage"}]},
            text("Hint", "bottom", (0, 170), (1200, 50),
                 "保存后，在登录界面的“我的画”里选它，进房间大家就能看到", 30, DARK,
                 pivot=(0.5, 0)),
            button("BackToPaint", "bottom", (-180, 60), (300, 96), "继续画", PM, "openpaint",
                   sprite="ui.button.green", font=38),
            button("Gallery", "bottom", (180, 60), (300, 96), "形象展厅", PM, "backlobby",
                   font=38)]}


def paint_scene():
    save, question = save_dialog()
    greeting = modal("NoticeforGHS", (1100, 640), "欢迎来到画室",
                     "在中间的画布上给角色画一身新衣服，\n也可以在设置里换成画锤子。\n"
                     "保存后回到登录界面，在“我的画”里选中它，\n进房间后大家都能看到你的新形象。",
                     [("知道了", C + "/NoticeforGHS", "SetActive", "false", ()),
                      ("不再提示", PM, "NotNoticeAnyMore", "", ())], active=True)
    paint_ui = {"name": "PaintUI", "components": [rect("stretch", (0, 0), (0, 0))], "children": [
        top_bar(),
        panel("ToolsColumn", "top-left", (20, -130), (420, 940), pivot=(0, 1), sprite=None,
              color=COLUMN, children=[text("Heading", "top", (0, -16), (380, 50), "工具", 34, BROWN,
                             pivot=(0.5, 1))] + tools_column()),
        palette_column(),
        camera_bar(),
    ]}
    canvas = {"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas"}], "children": [
        paint_ui, skins_panel(), setting_panel(), save, question, ar_panel(),
        notice_box("savesuccess", "保存成功", 30), notice_box("message", "", 2.5),
        greeting,
        cursor("paint", "paint.cursor.brush"), cursor("drink", "paint.cursor.fill"),
        cursor("ease", "paint.cursor.eraser"), cursor("image", "paint.cursor.picture")]}
    tools = {"type": "Tools", "Model": "/Model", "paintable": "/Model",
             "pngname": P + "/TopBar/pngname", "color": "#000000FF",
             "paint": C + "/paint", "drink": C + "/drink", "ease": C + "/ease",
             "image": C + "/image", "paint_brush": P + "/Palette/paint_brush",
             "paintinplatte": P + "/Palette/paint_brush", "save": C + "/save",
             "savesuccess": C + "/savesuccess", "my_Skins": C + "/my_Skins",
             "Setting": C + "/Setting", "NoticeforGHS": C + "/NoticeforGHS",
             "load": C + "/my_Skins", "message": C + "/message",
             "colorField": P + "/Palette/colorField",
             "brushSizeText": P + "/ToolsColumn/Paint/BrushSize"}
    for name in ["Paint", "Drink", "Ease", "Image"]:
        tools[name] = P + "/ToolsColumn/" + name
    return {"name": "Paint", "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": CAMERA_SIZE,
                         "backgroundColor": "#F2EAD8FF"}]},
        *canvas_objects(),
        {"name": "PaintManager", "components": [
            tools,
            {"type": "Yigong_function", "Save_UI": C + "/save", "ifoverrite": C + "/ifoverrite",
             "savesuc": C + "/savesuccess", "tools": PM,
             "overwriteQuestion": C + "/ifoverrite/Frame/Question"},
            {"type": "switch_AR", "paint": P, "AR": C + "/AR", "tools": PM,
             "preview": C + "/AR/preview"},
            {"type": "open", "myhead": P + "/ToolsColumn/Image",
             "myicon": P + "/ToolsColumn/Image/myicon", "tools": PM},
            {"type": "maidian"}]},
        canvas]}


def gallery_scene():
    p = C + "/Gallery"
    row = p + "/List/Content/StoreObj"
    store = {"name": "StoreObj", "active": False, "components": [
        rect("top", (0, 0), (1100, 130), pivot=(0.5, 1)), {"type": "Image", "sprite": "ui.field"},
        {"type": "loadtextureandremove", "load": p}],
        "children": [
            {"name": "Preview", "components": [rect("left", (30, 0), (120, 100), pivot=(0, 0.5)),
                                               {"type": "RawImage"}]},
            text("Name", "left", (190, 0), (800, 60), "", 32, BROWN, "MiddleLeft",
                 pivot=(0, 0.5))]}
    gallery = {"name": "Gallery", "components": [
        rect("center", (0, -40), (1200, 820)), {"type": "Image", "sprite": "ui.panel",
                                                "color": "#FFF4DCFF"},
        {"type": "LoadAllPic", "StoreObj": row, "list": p + "/List", "listOnStart": True,
         "emptyNotice": p + "/Empty"}],
        "children": [
            {"name": "List", "components": [
                rect("top", (0, -30), (1120, 650), pivot=(0.5, 1)),
                {"type": "ScrollList", "content": p + "/List/Content", "rowTemplate": row}],
             "children": [{"name": "Content", "components": [
                 rect("top", (0, 0), (1120, 0), pivot=(0.5, 1))], "children": [store]}]},
            text("Empty", "center", (0, 60), (800, 60), "还没有保存的形象，先去画室画一个吧", 34,
                 "#806040FF", active=False),
            button("BackToPaint", "bottom", (-170, 50), (300, 90), "回画室", "/GalleryManager",
                   "backtopaint", sprite="ui.button.green", font=36),
            button("BackToLogin", "bottom", (170, 50), (300, 90), "回登录界面",
                   "/GalleryManager", "backtologin", font=36)]}
    canvas = {"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas"}], "children": [
        {"name": "Background", "components": [
            rect("stretch", (0, 0), (40, 40)),
            {"type": "Image", "sprite": "login.backdrop", "raycastTarget": False}]},
        text("Heading", "top", (0, -20), (900, 80), "形象展厅", 60, "#FFF4D8FF", pivot=(0.5, 1)),
        gallery]}
    return {"name": "Lobby2", "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 5.4,
                         "backgroundColor": "#8CC8EEFF"}]},
        {"name": "GalleryManager", "components": [{"type": "switch_AR"}]},
        canvas]}


def write(name, scene):
    with open(os.path.join(SCENES, name + ".scene.json"), "w", encoding="utf-8") as f:
        json.dump(scene, f, ensure_ascii=False, indent=1)
        f.write("\n")


if __name__ == "__main__":
    write("Paint", paint_scene())
    write("Lobby2", gallery_scene())
