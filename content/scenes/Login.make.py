#!/usr/bin/env python3
"""Writes Login.scene.json: the title screen, the profile and server panels, the sign-in,
update, announcement, blacklist and notice panels, the lobby's panels and the friends list.
The maps a room can play come from Login.maps.txt.

The scene is laid out on the 1920 x 1080 reference screen. Run it again after a change:
    python3 content/scenes/Login.make.py
"""
import json
import os

BROWN = "#5A3A20FF"
DARK = "#3A2A1AFF"
WHITE = "#FFFFFFFF"
LOOKS = ["小兔", "小熊", "狐狸", "熊猫", "小猫", "企鹅", "青蛙", "松鼠"]
HAMMERS = ["木槌", "铁锤", "金锤", "棒棒糖", "平底锅", "咸鱼", "胡萝卜", "充气锤"]


def rect(anchor, pos, size, pivot=None):
    r = {"type": "RectTransform", "anchor": anchor, "anchoredPosition": list(pos),
         "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def text(name, anchor, pos, size, words, font=36, color=BROWN, align="MiddleCenter",
         pivot=None, active=True):
    o = {"name": name, "components": [
        rect(anchor, pos, size, pivot),
        {"type": "Text", "text": words, "fontSize": font, "color": color, "alignment": align}]}
    if not active:
        o["active"] = False
    return o


def panel(name, anchor, pos, size, sprite="ui.panel", children=(), active=True, pivot=None,
          color=None):
    img = {"type": "Image"}
    if sprite:
        img["sprite"] = sprite
    if color:
        img["color"] = color
    o = {"name": name, "components": [rect(anchor, pos, size, pivot), img],
         "children": list(children)}
    if not active:
        o["active"] = False
    return o


def button(name, anchor, pos, size, label, target, action, argument="", sprite="ui.button",
           font=40, active=True, extra=()):
    calls = [{"type": "LoginButton", "target": target, "action": action, "argument": argument}]
    calls += [{"type": "LoginButton", "target": t, "action": a, "argument": g} for t, a, g in extra]
    o = {"name": name, "components": [rect(anchor, pos, size), {"type": "Image", "sprite": sprite},
                                      {"type": "Button"}] + calls,
         "children": [text("Label", "stretch", (0, 0), (0, 0), label, font, DARK)]}
    if not active:
        o["active"] = False
    return o


def plain_button(name, anchor, pos, size, label, font=30, active=True):
    """A button whose click the component above it binds in code."""
    o = {"name": name, "components": [rect(anchor, pos, size), {"type": "Image", "sprite": "ui.button"},
                                      {"type": "Button"}],
         "children": [text("Label", "stretch", (0, 0), (0, 0), label, font, DARK)]}
    if not active:
        o["active"] = False
    return o


def icon_button(name, anchor, pos, icon, target, action):
    return {"name": name, "components": [
        rect(anchor, pos, (100, 100)), {"type": "Image", "sprite": "ui.round"}, {"type": "Button"},
        {"type": "LoginButton", "target": target, "action": action}],
        "children": [{"name": "Icon", "components": [
            rect("center", (0, 0), (62, 62)),
            {"type": "Image", "sprite": icon, "raycastTarget": False}]}]}


def field(name, path, anchor, pos, size, hint, limit):
    return {"name": name, "components": [
        rect(anchor, pos, size), {"type": "Image", "sprite": "ui.field"},
        {"type": "InputField", "characterLimit": limit, "textComponent": path + "/Text",
         "placeholder": path + "/Placeholder"}],
        "children": [
            text("Placeholder", "stretch", (0, 0), (-40, 0), hint, 38, "#A09080FF", "MiddleLeft"),
            text("Text", "stretch", (0, 0), (-40, 0), "", 38, "#303030FF", "MiddleLeft")]}


NM = "/GameManager"
UV = "/UpdateManager"
C = "/Canvas"


def login_panel():
    p = C + "/Login"
    return panel("Login", "left", (90, -20), (760, 660), pivot=(0, 0.5), children=[
        text("Heading", "top", (0, -36), (700, 60), "我的昵称", 44, BROWN, pivot=(0.5, 1)),
        field("Textname", p + "/Textname", "top", (0, -160), (620, 96), "输入昵称…", 8),
        button("Server1", "top", (-160, -300), (290, 110), "服务器1", NM, "Connect", "1",
               sprite="ui.button.green", font=44),
        button("Server2", "top", (160, -300), (290, 110), "服务器2", NM, "Connect", "2",
               sprite="ui.button.green", font=44),
        button("hidejiaoya_button", "top", (-220, -430), (200, 80), "隐藏脚丫", NM, "HideJiaoya",
               font=30),
        button("showjiaoya_button", "top", (-220, -430), (200, 80), "显示脚丫", NM, "ShowJiaoya",
               font=30, active=False),
        button("lockskin_button", "top", (0, -430), (200, 80), "锁定皮肤", NM, "lockskin",
               font=30),
        button("unlockskin_button", "top", (0, -430), (200, 80), "解锁皮肤", NM, "unlockskin",
               font=30, active=False),
        button("lockchuizi_button", "top", (220, -430), (200, 80), "锁定锤子", NM, "lockchuizi",
               font=30),
        button("unlockchuizi_button", "top", (220, -430), (200, 80), "解锁锤子", NM,
               "unlockchuizi", font=30, active=False),
        button("PaintButton", "top", (-220, -530), (200, 80), "画室", NM, "Paint", font=32),
        button("ClearSave", "top", (0, -530), (200, 80), "清除存档", NM, "clearcundang", font=32),
        button("Quit", "top", (220, -530), (200, 80), "退出游戏", NM, "GiveUP", font=32),
        text("ConnectionStatus", "bottom", (0, 28), (700, 56), "", 32, "#2F6A2FFF",
             pivot=(0.5, 0)),
    ])


def previews(kind):
    items = []
    for i in range(8):
        if kind == "look":
            sprite, size, label = "look0%d.active" % i, (250, 208), LOOKS[i]
        else:
            sprite, size, label = "hammer0%d" % i, (130, 216), HAMMERS[i]
        items.append({"name": "Preview%d" % i, "active": i == 0, "components": [
            rect("center", (0, 20), size), {"type": "Image", "sprite": sprite,
                                            "raycastTarget": False}],
            "children": [text("Name", "bottom", (0, -70), (300, 50), label, 34, BROWN,
                              pivot=(0.5, 0.5))]})
    return items


def characters_panel():
    return panel("login_characters", "right", (-90, -20), (960, 660), pivot=(1, 0.5), children=[
        text("LookHeading", "top-left", (240, -36), (400, 60), "形象", 44, BROWN,
             pivot=(0.5, 1)),
        text("HammerHeading", "top-right", (-240, -36), (400, 60), "锤子", 44, BROWN,
             pivot=(0.5, 1)),
        panel("LookStage", "left", (240, -150), (400, 110), sprite="login.stage"),
        panel("HammerStage", "right", (-240, -150), (400, 110), sprite="login.stage"),
        {"name": "officecharacter", "components": [rect("left", (240, 0), (420, 420))],
         "children": [{"name": "Sprites_Parent",
                       "components": [rect("stretch", (0, 0), (0, 0))],
                       "children": previews("look")}]},
        {"name": "customcharacter", "active": False,
         "components": [rect("left", (240, 0), (420, 420))],
         "children": [{"name": "customrawimage", "components": [
             rect("center", (0, 20), (300, 250)), {"type": "RawImage"}]}]},
        text("lockornot", "left", (240, 230), (300, 50), "自定义形象", 30, "#C04020FF",
             active=False),
        {"name": "officechuizi", "components": [rect("right", (-240, 0), (420, 420))],
         "children": [{"name": "Weapon_Parent",
                       "components": [rect("stretch", (0, 0), (0, 0))],
                       "children": previews("hammer")}]},
        {"name": "customchuizi", "active": False,
         "components": [rect("right", (-240, 0), (420, 420))],
         "children": [{"name": "customrawimage_Chuizi", "components": [
             rect("center", (0, 20), (150, 250)), {"type": "RawImage"}]}]},
        text("lockornot_chuizi", "right", (-240, 230), (300, 50), "自定义锤子", 30, "#C04020FF",
             active=False),
        icon_button("LookLeft", "left", (60, 20), "icon.left", NM, "left"),
        icon_button("LookRight", "left", (420, 20), "icon.right", NM, "right"),
        icon_button("HammerLeft", "right", (-420, 20), "icon.left", NM, "left2"),
        icon_button("HammerRight", "right", (-60, 20), "icon.right", NM, "right2"),
        button("ClearCustomLook", "bottom-left", (240, 60), (260, 76), "用默认形象", NM,
               "ClearCumstomCharacter", font=30),
        button("ClearCustomHammer", "bottom-right", (-240, 60), (260, 76), "用默认锤子", NM,
               "ClearCumstomChuizi", font=30),
        button("MyPaintingsButton", "bottom", (0, 60), (200, 76), "我的画", C + "/MyPaintings",
               "SetActive", "true", font=30),
    ])


def my_paintings():
    """The looks painted in the workshop; a row's buttons choose it as look or hammer."""
    p = C + "/MyPaintings/Frame"
    row = p + "/List/Content/StoreObj"
    store = {"name": "StoreObj", "active": False, "components": [
        rect("top", (0, 0), (900, 130), pivot=(0.5, 1)), {"type": "Image", "sprite": "ui.field"},
        {"type": "loadtextureandremove", "load": p}],
        "children": [
            {"name": "Preview", "components": [rect("left", (20, 0), (120, 100), pivot=(0, 0.5)),
                                               {"type": "RawImage"}]},
            text("Name", "left", (160, 0), (360, 60), "", 28, BROWN, "MiddleLeft",
                 pivot=(0, 0.5)),
            button("UseLook", "right", (-310, 0), (180, 76), "用作形象", row,
                   "SelectCumstomCharacter", font=28,
                   extra=[(C + "/MyPaintings", "SetActive", "false")]),
            button("UseHammer", "right", (-115, 0), (180, 76), "用作锤子", row,
                   "SelectCumstomChuizi", font=28,
                   extra=[(C + "/MyPaintings", "SetActive", "false")])]}
    d = modal("MyPaintings", (1000, 860), "我的画", "", [
        ("关闭", C + "/MyPaintings", "SetActive", "false", ())], children=[
        {"name": "List", "components": [
            rect("top", (0, -90), (920, 560), pivot=(0.5, 1)),
            {"type": "ScrollList", "content": p + "/List/Content", "rowTemplate": row}],
         "children": [{"name": "Content", "components": [
             rect("top", (0, 0), (920, 0), pivot=(0.5, 1))], "children": [store]}]},
        text("Empty", "center", (0, 60), (800, 60), "还没有画过形象，点“画室”去画一个吧", 32,
             "#806040FF", active=False)])
    frame = d["children"][0]
    frame["children"] = [c for c in frame["children"] if c["name"] != "Body"]
    frame["components"].append({"type": "LoadAllPic", "StoreObj": row, "list": p + "/List",
                                "listOnStart": True, "emptyNotice": p + "/Empty"})
    return d


def community_row():
    links = [("加群", NM, "Qqun"), ("客服", NM, "KefuQQ"), ("评价", UV, "OpenReviews"),
             ("关注", UV, "FollowGame"), ("微博", UV, "OpenMicroblog"),
             ("活动", UV, "OpenForumTopic"), ("分享", UV, "OpenSocialPost"),
             ("投票", UV, "OpenVote")]
    kids = [button("Link%d" % i, "left", (80 + i * 150, 0), (140, 70), label, t, a, font=30)
            for i, (label, t, a) in enumerate(links)]
    return {"name": "Community", "components": [rect("bottom", (0, 30), (1240, 80),
                                                     pivot=(0.5, 0))], "children": kids}


def modal(name, size, title, body, buttons, active=False, sprite="ui.dialog", children=()):
    kids = [text("Title", "top", (0, -10), (size[0] - 60, 56), title, 40, WHITE, pivot=(0.5, 1)),
            text("Body", "center", (0, 30), (size[0] - 100, size[1] - 260), body, 36, DARK)]
    kids += list(children)
    n = len(buttons)
    for i, (label, target, action, arg, extra) in enumerate(buttons):
        x = (i - (n - 1) / 2) * 300
        kids.append(button("Button%d" % i, "bottom", (x, 90), (260, 96), label, target, action,
                           arg, font=38, extra=extra))
    dim = {"name": name, "components": [rect("stretch", (0, 0), (0, 0)),
                                        {"type": "Image", "color": "#00000080"}],
           "children": [panel("Frame", "center", (0, 0), size, sprite=sprite, children=kids)]}
    if not active:
        dim["active"] = False
    return dim


def sign_in_dialog():
    frame = C + "/SignInDialog/Frame"
    d = modal("SignInDialog", (900, 800), "登录账号", "", [], children=[
        text("Hint", "top", (0, -76), (800, 50), "第一次来？点“本机登录”就能直接开始", 30,
             "#F4FFE8FF", pivot=(0.5, 1)),
        button("DeviceButton", "top", (0, -240), (520, 110), "本机登录", UV, "noop",
               sprite="ui.button.green", font=46),
        field("UserName", frame + "/UserName", "top", (0, -380), (620, 90), "用户名", 32),
        field("Password", frame + "/Password", "top", (0, -490), (620, 90), "密码", 64),
        text("Message", "bottom", (0, 160), (800, 50), "", 32, "#C03020FF", pivot=(0.5, 0)),
        button("SignInButton", "bottom", (-280, 70), (240, 90), "登录", UV, "noop", font=38),
        button("SignUpButton", "bottom", (0, 70), (240, 90), "注册", UV, "noop", font=38),
        button("CancelButton", "bottom", (280, 70), (240, 90), "取消", UV, "noop", font=38),
    ])
    frame_obj = d["children"][0]
    frame_obj["children"] = [c for c in frame_obj["children"] if c["name"] != "Body"]
    dialog_path = C + "/SignInDialog"
    for c in frame_obj["children"]:
        action = {"DeviceButton": "DeviceSignIn", "SignInButton": "SignIn",
                  "SignUpButton": "SignUp", "CancelButton": "Cancel"}.get(c["name"])
        if action:
            for comp in c["components"]:
                if comp["type"] == "LoginButton":
                    comp["target"], comp["action"] = dialog_path, action
    d["components"].append({"type": "SignInDialog", "userField": frame + "/UserName",
                            "passwordField": frame + "/Password", "message": frame + "/Message"})
    return d


def notice(name, words):
    return {"name": name, "active": False, "components": [
        rect("top", (0, -260), (900, 90), pivot=(0.5, 1)), {"type": "Image", "sprite": "ui.panel"}],
        "children": [text("Text", "stretch", (0, 0), (-40, 0), words, 34, BROWN)]}


LB = C + "/Lobby"
MAPS_FILE = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Login.maps.txt")


def lobby_maps():
    with open(MAPS_FILE, encoding="utf-8") as f:
        return [l.strip() for l in f if l.strip() and not l.startswith("#")]


def choice_grid(name, anchor, pos, labels, action, columns, size=(230, 64), gap=(12, 10),
                font=28):
    """A grid of choice buttons, each passing its own label."""
    kids = []
    for i, label in enumerate(labels):
        x = (i % columns) * (size[0] + gap[0])
        y = -(i // columns) * (size[1] + gap[1])
        kids.append(button("Choice%d" % i, "top-left", (x + size[0] / 2, y - size[1] / 2), size,
                           label, LB, action, label, font=font))
    rows = (len(labels) + columns - 1) // columns
    w = columns * (size[0] + gap[0]) - gap[0]
    h = rows * (size[1] + gap[1]) - gap[1]
    return {"name": name, "components": [rect(anchor, pos, (w, h), pivot=(0, 1))],
            "children": kids}


FL = LB + "/SelectionPanel/FriendList"


def selection_panel():
    fl = FL
    cell = fl + "/Viewport/Content/Cell"
    return panel("SelectionPanel", "center", (0, 0), (1760, 960), active=False, children=[
        text("Heading", "top-left", (400, -40), (700, 70), "森林大厅", 56, BROWN, pivot=(0.5, 1)),
        button("CreateRoom", "left", (400, 230), (560, 130), "创建房间", LB, "SetActivePanel",
               "CreateRoomPanel", sprite="ui.button.green", font=48),
        button("JoinRandom", "left", (400, 70), (560, 130), "随机加入", LB,
               "OnJoinRandomRoomButtonClicked", font=48),
        button("RoomList", "left", (400, -90), (560, 130), "房间列表", LB,
               "OnRoomListButtonClicked", font=48),
        button("Tutorial", "left", (400, -250), (560, 130), "双人教程", LB, "OnTuturialClicked",
               font=48),
        {"name": "FriendList", "components": [
            rect("right", (-40, -10), (900, 860), pivot=(1, 0.5)),
            {"type": "Image", "sprite": "ui.panel", "color": "#FFF8E8FF"},
            {"type": "FriendListView", "CellPrototype": cell,
             "ContentFeedback": fl + "/ContentFeedback",
             "UpdateStatusText": fl + "/UpdateStatusText", "thismanager": NM,
             "enterpwd_UI": LB + "/FriendCodeDialog",
             "pwd_ui": LB + "/FriendCodeDialog/Frame/pwd_ui",
             "wanttoenterpwdroom": LB + "/FriendCodeDialog/Frame/wanttoenterpwdroom",
             "wrongpwd_UI": LB + "/FriendCodeDialog/Frame/wrongpwd_UI"}],
         "children": [
             text("Heading", "top", (0, -20), (800, 60), "我的好友", 44, BROWN, pivot=(0.5, 1)),
             text("UpdateStatusText", "top-right", (-30, -30), (200, 44), "", 28, "#2F6A2FFF",
                  "MiddleRight", pivot=(1, 1)),
             text("ContentFeedback", "center", (0, 0), (800, 60), "", 32, "#806040FF"),
             {"name": "Viewport", "components": [rect("stretch", (0, -50), (-40, -140))],
              "children": [{"name": "Content", "components": [
                  rect("top", (0, 0), (840, 0), pivot=(0.5, 1))],
                  "children": [friend_cell(cell)]}]}]},
    ])


def friend_cell(path):
    return {"name": "Cell", "components": [
        rect("top", (0, 0), (840, 96), pivot=(0.5, 1)),
        {"type": "Image", "sprite": "ui.field"},
        {"type": "FriendListCell", "NameText": path + "/NameText",
         "OnlineFlag": path + "/OnlineFlag", "inRoomText": path + "/inRoomText",
         "JoinButton": path + "/JoinButton", "RemoveButton": path + "/RemoveButton",
         "RoomName": path + "/RoomName"}],
        "children": [
            text("NameText", "left", (30, 0), (220, 60), "", 32, BROWN, "MiddleLeft",
                 pivot=(0, 0.5)),
            text("OnlineFlag", "left", (250, 0), (70, 50), "在线", 26, "#2F8A2FFF",
                 pivot=(0, 0.5), active=False),
            text("inRoomText", "left", (330, 0), (60, 60), "房间", 24, "#806040FF",
                 "MiddleLeft", pivot=(0, 0.5), active=False),
            text("RoomName", "left", (390, 0), (200, 60), "", 26, DARK, "MiddleLeft",
                 pivot=(0, 0.5)),
            plain_button("JoinButton", "right", (-190, 0), (120, 70), "加入", font=28,
                         active=False),
            plain_button("RemoveButton", "right", (-60, 0), (120, 70), "删除", font=28),
        ]}


def labelled_row(label, y, selected_name, initial, grid):
    return [text(label + "Label", "top-left", (90, y), (130, 64), label, 34, BROWN, "MiddleLeft",
                 pivot=(0, 1)),
            text(selected_name, "top-left", (230, y), (280, 64), initial, 30, "#B04010FF",
                 "MiddleLeft", pivot=(0, 1)),
            grid]


def create_panel(maps):
    p = LB + "/CreateRoomPanel"
    kids = [text("Heading", "top", (0, -30), (800, 70), "创建房间", 52, BROWN, pivot=(0.5, 1)),
            text("NameLabel", "top-left", (90, -120), (160, 80), "房间名", 34, BROWN,
                 "MiddleLeft", pivot=(0, 1)),
            field("RoomNameInputField", p + "/RoomNameInputField", "top-left", (540, -160),
                  (680, 84), "房间名…", 16)]
    kids += labelled_row("地图", -230, "Map_Selected_name", maps[0],
                         choice_grid("ALLmaps", "top-left", (520, -230), maps,
                                     "OnSelectMapName", 4, font=24))
    y = -230 - 74 * ((len(maps) + 3) // 4) - 20
    kids += labelled_row("人数", y, "Player_Selected_name", "8",
                         choice_grid("Players", "top-left", (520, y),
                                     ["2", "4", "8", "12", "20"], "OnSelectMaxPlayer", 5,
                                     size=(150, 64)))
    y -= 84
    kids += labelled_row("类型", y, "PWD_Slected_name", "公共房间",
                         choice_grid("Kinds", "top-left", (520, y), ["公共房间", "密码房间"],
                                     "OnSelectPWD", 2))
    y -= 84
    kids += labelled_row("道具", y, "Daoju_Slected_name", "有道具",
                         choice_grid("Items", "top-left", (520, y), ["有道具", "无道具"],
                                     "OnSelectDaoju", 2))
    y -= 84
    # A level of the player's own, made in the editor: each press offers the next saved one.
    kids += labelled_row("自定义", y, "Custom_Selected_name", "不用",
                         choice_grid("Custom", "top-left", (520, y), ["自定义关卡", "不用"],
                                     "OnSelectCustomLevel", 2))
    kids[-1]["children"][1]["components"][-1]["action"] = "ClearCustomLevel"
    kids += [button("Create", "bottom", (-200, 70), (340, 110), "创建", LB,
                    "OnCreateRoomButtonClicked", sprite="ui.button.green", font=44),
             button("Back", "bottom", (200, 70), (340, 110), "返回", LB, "OnBackButtonClicked",
                    font=44)]
    return panel("CreateRoomPanel", "center", (0, 0), (1760, 960), active=False, children=kids)


def join_random_panel():
    return panel("JoinRandomRoomPanel", "center", (0, 0), (1000, 500), active=False, children=[
        text("Heading", "center", (0, 60), (900, 80), "正在寻找房间…", 48, BROWN),
        button("Back", "bottom", (0, 70), (300, 100), "返回", LB, "OnBackButtonClicked",
               font=40)])


def room_row(path):
    return {"name": "RoomListEntryPrefab", "active": False, "components": [
        rect("top", (0, 0), (1640, 88), pivot=(0.5, 1)),
        {"type": "Image", "sprite": "ui.field"},
        {"type": "RoomListEntry", "RoomNameText": path + "/RoomNameText",
         "PwdRoom": path + "/PwdRoom", "MapNameText": path + "/MapNameText",
         "RoomPlayersText": path + "/RoomPlayersText",
         "JoinRoomButton": path + "/JoinRoomButton"}],
        "children": [
            text("RoomNameText", "left", (30, 0), (440, 60), "", 32, BROWN, "MiddleLeft",
                 pivot=(0, 0.5)),
            text("PwdRoom", "left", (480, 0), (180, 60), "", 30, DARK, pivot=(0, 0.5)),
            text("MapNameText", "left", (670, 0), (410, 60), "", 30, DARK, pivot=(0, 0.5)),
            text("RoomPlayersText", "left", (1090, 0), (160, 60), "", 30, DARK, pivot=(0, 0.5)),
            plain_button("JoinRoomButton", "right", (-90, 0), (150, 70), "加入")]}


def room_list_panel(maps):
    p = LB + "/RoomListPanel"
    content = p + "/List/RoomListContent"
    kids = [text("Heading", "top", (0, -24), (800, 64), "房间列表", 48, BROWN, pivot=(0.5, 1)),
            text("MapFilterLabel", "top-left", (90, -100), (100, 56), "地图", 30, BROWN,
                 "MiddleLeft", pivot=(0, 1)),
            text("SelectShowrom", "top-left", (190, -100), (230, 56), "全部地图", 26,
                 "#B04010FF", "MiddleLeft", pivot=(0, 1)),
            text("Allmapsstring", "top-left", (0, 0), (10, 10), "全部地图", 10, BROWN,
                 active=False),
            choice_grid("MapFilter", "top-left", (430, -96), ["全部地图"] + maps + ["自定义关卡"],
                        "OnSelectMapName", 6, size=(200, 52), gap=(10, 8), font=21),
            text("KindFilterLabel", "top-left", (90, -250), (100, 56), "类型", 30, BROWN,
                 "MiddleLeft", pivot=(0, 1)),
            text("PWDforRoom", "top-left", (190, -250), (230, 56), "全部房间", 30, "#B04010FF",
                 "MiddleLeft", pivot=(0, 1)),
            choice_grid("KindFilter", "top-left", (430, -248), ["全部房间", "公共房间", "密码房间"],
                        "SelectRoomKind", 3, size=(200, 52), font=24),
            {"name": "HideFull", "components": [
                rect("top-right", (-300, -274), (260, 56)), {"type": "Image", "sprite": "ui.field"},
                {"type": "Toggle", "isOn": True, "graphic": p + "/HideFull/Check"}],
             "children": [text("Check", "left", (30, 0), (40, 40), "✔", 32, "#2F8A2FFF"),
                          text("Label", "left", (150, 0), (200, 50), "隐藏满员", 28, BROWN)]},
            {"name": "Header", "components": [rect("top", (0, -320), (1640, 48), pivot=(0.5, 1))],
             "children": [
                 text("H0", "left", (30, 0), (440, 48), "房间名", 28, "#806040FF", "MiddleLeft",
                      pivot=(0, 0.5)),
                 text("H1", "left", (480, 0), (180, 48), "类型", 28, "#806040FF", pivot=(0, 0.5)),
                 text("H2", "left", (670, 0), (410, 48), "地图", 28, "#806040FF", pivot=(0, 0.5)),
                 text("H3", "left", (1090, 0), (160, 48), "人数", 28, "#806040FF",
                      pivot=(0, 0.5))]},
            {"name": "List", "components": [rect("top", (0, -372), (1640, 6 * 88), pivot=(0.5, 1))],
             "children": [{"name": "RoomListContent", "components": [
                 rect("top", (0, 0), (1640, 0), pivot=(0.5, 1))],
                 "children": [room_row(content + "/RoomListEntryPrefab")]}]},
            button("PreviousPage", "bottom", (-560, 50), (200, 80), "上一页", LB, "PreviousPage",
                   font=32),
            text("PageLabel", "bottom", (-400, 50), (120, 80), "", 30, BROWN, pivot=(0.5, 0)),
            button("NextPage", "bottom", (-240, 50), (200, 80), "下一页", LB, "NextPage",
                   font=32),
            button("Refresh", "bottom", (200, 50), (240, 90), "刷新", LB, "RefreshRoomList",
                   font=36),
            button("Back", "bottom", (500, 50), (240, 90), "返回", LB, "OnBackButtonClicked",
                   font=36)]
    for k in kids:
        if k["name"] in ("PreviousPage", "NextPage", "Refresh", "Back"):
            k["components"][0]["pivot"] = [0.5, 0]
    return panel("RoomListPanel", "center", (0, 0), (1760, 960), active=False, children=kids)


def timed_notice(name, words, delay=1.5):
    n = notice(name, words)
    n["components"].append({"type": "Notice", "delay": delay})
    return n


def code_dialog(name, controller, cancel):
    """A room-code dialog whose confirm button calls `Enterpwdroom` on its controller."""
    d = LB + "/" + name + "/Frame"
    return modal(name, (900, 620), "输入房间密码", "", [
        ("进入", controller, "Enterpwdroom", "", ()), ("取消",) + cancel + ((),)], children=[
        text("wanttoenterpwdroom", "top", (0, -90), (800, 56), "", 36, "#F4FFE8FF",
             pivot=(0.5, 1)),
        field("pwd_ui", d + "/pwd_ui", "center", (0, 40), (420, 96), "四位数字", 4),
        {"name": "wrongpwd_UI", "active": False, "components": [
            rect("center", (0, -60), (600, 60)), {"type": "Notice", "delay": 1.5}],
         "children": [text("Text", "stretch", (0, 0), (0, 0), "密码错误", 36, "#FF6040FF")]}])


def lobby():
    maps = lobby_maps()
    kids = [selection_panel(), create_panel(maps), join_random_panel(), room_list_panel(maps),
            timed_notice("notice", "房间名重复了，换个名字吧"),
            {"name": "MinganciNotice", "active": False, "components": [
                rect("top", (0, -260), (900, 90), pivot=(0.5, 1)),
                {"type": "Image", "sprite": "ui.panel"}, {"type": "Notice", "delay": 1.5}],
             "children": [text("Prefix", "left", (40, 0), (420, 80), "房间名不能包含：", 34, BROWN,
                               "MiddleLeft", pivot=(0, 0.5)),
                          text("minganci_UI_Text", "left", (460, 0), (400, 80), "", 34,
                               "#C03020FF", "MiddleLeft", pivot=(0, 0.5))]},
            code_dialog("enterpwd_UI", LB, (LB + "/enterpwd_UI", "SetActive", "false")),
            # The friends list's own, for a friend's coded room that asks for its code.
            code_dialog("FriendCodeDialog", FL, (FL, "CloseCodeDialog", ""))]
    for k in kids[:4]:
        k["components"][1]["color"] = "#FFF4DCFF"
    lp = {"type": "LobbyMainPanel"}
    for f in ["SelectionPanel", "CreateRoomPanel", "JoinRandomRoomPanel", "RoomListPanel",
              "notice", "enterpwd_UI"]:
        lp[f] = LB + "/" + f
    cp = LB + "/CreateRoomPanel"
    for f in ["RoomNameInputField", "Map_Selected_name", "Player_Selected_name",
              "PWD_Slected_name", "Daoju_Slected_name", "Custom_Selected_name", "ALLmaps"]:
        lp[f] = cp + "/" + f
    rp = LB + "/RoomListPanel"
    for f in ["SelectShowrom", "Allmapsstring", "PWDforRoom"]:
        lp[f] = rp + "/" + f
    lp["RoomListContent"] = rp + "/List/RoomListContent"
    lp["RoomListEntryPrefab"] = rp + "/List/RoomListContent/RoomListEntryPrefab"
    lp["fullRoomToggle"] = rp + "/HideFull"
    lp["pageLabel"] = rp + "/PageLabel"
    lp["minganci_UI_Text"] = LB + "/MinganciNotice/minganci_UI_Text"
    ed = LB + "/enterpwd_UI/Frame"
    lp["pwd_ui"] = ed + "/pwd_ui"
    lp["wanttoenterpwdroom"] = ed + "/wanttoenterpwdroom"
    lp["wrongpwd_UI"] = ed + "/wrongpwd_UI"
    lp["ListManager"] = LB + "/SelectionPanel/FriendList"
    # Until the tutorial level ships, the tutorial room plays the hook course.
    lp["tutorialMap"] = "Tutourial"
    lp["tutorialStandIn"] = "HookLab"
    lp["rowsPerPage"] = 6
    return {"name": "Lobby", "components": [rect("stretch", (0, 0), (0, 0)), lp],
            "children": kids}


def scene():
    canvas = {"name": "Canvas", "layer": "UI", "components": [{"type": "Canvas"}], "children": [
        # A little past the screen's edges: SDL's software renderer (offscreen shots) crashes
        # on a textured quad that ends exactly on the right or bottom edge.
        {"name": "Login_Background", "components": [
            rect("stretch", (0, 0), (40, 40)),
            {"type": "Image", "sprite": "login.backdrop", "raycastTarget": False}]},
        {"name": "Title", "components": [rect("top", (0, -16), (900, 216), pivot=(0.5, 1)),
                                         {"type": "Image", "sprite": "login.title",
                                          "raycastTarget": False}],
         "children": [text("Name", "center", (0, 14), (640, 110), "钩锤森林", 88, "#FFF4D8FF"),
                      text("Subtitle", "bottom", (0, 30), (700, 44), "hookhammer · 森林运动会",
                           30, "#FFE7B0FF", pivot=(0.5, 0))]},
        login_panel(),
        characters_panel(),
        {"name": "AccountBar", "components": [rect("top-right", (-24, -24), (440, 150),
                                                   pivot=(1, 1))],
         "children": [
             text("AccountName", "top", (0, 0), (440, 60), "未登录", 32, "#20304AFF",
                  pivot=(0.5, 1)),
             button("SignIn", "bottom", (-110, 10), (200, 70), "登录", UV, "loginnow", font=30),
             button("SignOut", "bottom", (110, 10), (200, 70), "退出登录", UV, "logoutnow",
                    font=30)]},
        text("Version", "bottom-right", (-30, 20), (300, 40), "", 28, "#20304AFF", "MiddleRight",
             pivot=(1, 0)),
        text("Versionresult", "bottom-left", (30, 20), (600, 40), "", 28, "#20304AFF",
             "MiddleLeft", pivot=(0, 0)),
        community_row(),
        lobby(),
        my_paintings(),
        modal("gonggao", (1000, 600), "公告",
              "欢迎来到钩锤森林！\n用钩子抓墙、用锤子敲飞对手，\n和朋友一起闯关吧。",
              [("知道了", C + "/gonggao", "SetActive", "false", ()),
               ("不再提示", UV, "NotNoticeAnyMore", "", [(C + "/gonggao", "SetActive", "false")])],
              active=True),
        modal("needjiaoxue", (900, 520), "新手提示", "第一次来？\n可以先去教程房间练练手。",
              [("知道了", NM, "notnewanymore", "", [(C + "/needjiaoxue", "SetActive", "false")])]),
        notice("Notice", "网络有点慢，请稍等"),
        notice("Notice2", "房间已满"),
        notice("Notice3", "昵称不能为空"),
        notice("Internetwarning", "网络连接失败，请检查网络"),
        text("Loadingobj", "top", (0, -270), (600, 50), "正在加载…", 32, WHITE, active=False,
             pivot=(0.5, 1)),
        {"name": "loading", "active": False, "components": [
            rect("bottom", (0, 118), (620, 68), pivot=(0.5, 0)),
            {"type": "Image", "sprite": "ui.panel"}],
         "children": [text("Text", "stretch", (0, 0), (0, 0), "正在连接服务器…", 32, BROWN)]},
        modal("NewVersion_UI", (1000, 560), "发现新版本", "有新版本可以下载了，\n更新后才能和大家一起玩。",
              [("立即更新", UV, "DonlowdNewestVersion", "", ()), ("退出游戏", UV, "Giveup", "", ())]),
        sign_in_dialog(),
        modal("BlackList", (1000, 560), "账号已被封禁", "你的账号因违反规则已被封禁。\n如有疑问请联系客服。",
              [("联系客服", NM, "KefuQQ", "", ()), ("退出游戏", NM, "GiveUP", "", ())]),
    ]}
    nm = {"type": "NetworkManager",
          "Textname": C + "/Login/Textname",
          "placeholder": C + "/Login/Textname/Placeholder",
          "Version": C + "/Version",
          "Login": C + "/Login", "login_characters": C + "/login_characters",
          "Login_Background": C + "/Login_Background",
          "SlectionPannel": C + "/Lobby/SelectionPanel",
          "friendListView": C + "/Lobby/SelectionPanel/FriendList",
          "connectionStatus": C + "/Login/ConnectionStatus",
          "gonggao": C + "/gonggao", "needjiaoxue": C + "/needjiaoxue",
          "Notice": C + "/Notice", "Notice2": C + "/Notice2", "Notice3": C + "/Notice3",
          "Internetwarning": C + "/Internetwarning", "Loadingobj": C + "/Loadingobj",
          "BlackList": C + "/BlackList", "versionManager": UV}
    lc = C + "/login_characters"
    for f in ["officecharacter", "officechuizi", "customcharacter", "customchuizi",
              "lockornot", "lockornot_chuizi"]:
        nm[f] = lc + "/" + f
    nm["customrawimage"] = lc + "/customcharacter/customrawimage"
    nm["customrawimage_Chuizi"] = lc + "/customchuizi/customrawimage_Chuizi"
    nm["Sprites_Parent"] = lc + "/officecharacter/Sprites_Parent"
    nm["Weapon_Parent"] = lc + "/officechuizi/Weapon_Parent"
    for f in ["hidejiaoya_button", "showjiaoya_button", "lockskin_button", "unlockskin_button",
              "lockchuizi_button", "unlockchuizi_button"]:
        nm[f] = C + "/Login/" + f
    uv = {"type": "UpdateVersionManager", "NewVersion_UI": C + "/NewVersion_UI",
          "Versionresult": C + "/Versionresult", "loading": C + "/loading",
          "thismanager": NM, "signInDialog": C + "/SignInDialog",
          "accountLabel": C + "/AccountBar/AccountName"}
    return {"name": "Login", "objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera", "orthographicSize": 5.4,
                         "backgroundColor": "#8CC8EEFF"}]},
        {"name": "GameManager", "components": [nm]},
        {"name": "UpdateManager", "components": [uv, {"type": "StoreLinks"}, {"type": "maidian"}]},
        canvas]}


if __name__ == "__main__":
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "Login.scene.json")
    with open(out, "w", encoding="utf-8") as f:
        json.dump(scene(), f, ensure_ascii=False, indent=1)
        f.write("\n")
