#!/usr/bin/env python3
"""Writes Login.scene.json: the title screen, the profile and server panels, the sign-in,
update, announcement, blacklist and notice panels, and the (empty) lobby panel.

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
    ])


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
        # The lobby's selection panel: its room list and choices belong to the lobby.
        panel("SelectionPanel", "center", (0, 0), (1760, 960), active=False),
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
          "SlectionPannel": C + "/SelectionPanel",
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
