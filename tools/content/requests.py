#!/usr/bin/env python3
"""Writes content/templates/RoomRequests.tpl.json: the request panels between two players
(friend invitation, control, look and hammer, blocking, vote kick), the picker of the other
player, and the merge button. The level HUD puts it in its requests slot when it wakes; the
HUD's personal-info panel and player list offer the friend and block buttons themselves.

Run from the repository root after changing it.
"""
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from hud import (CAPTION, INK, action, label_button, node, rect, text,  # noqa: E402
                 write)

TEMPLATE = "RoomRequests"
PANEL_INK = "#5A3A20FF"

def box(name, pos, size, kids, active=False, closable=False):
    components = [rect("center", pos, size), {"type": "Image", "sprite": "ui.panel"}]
    if closable:
        components += [{"type": "Button"}, {"type": "HudAction", "action": "close"}]
        kids = kids + [text("Close", "bottom-right", [-16, 10], [260, 40], "点击关闭", 24,
                            CAPTION, align="MiddleRight", pivot=[1, 0])]
    return node(name, components, kids, active)


def small_button(name, anchor, pos, caption, size=(170, 70), extra=None):
    return label_button(name, anchor, pos, caption, size, extra=extra)


def question(name, title):
    """A question from another player: its name first (the panel is its parent), yes and no."""
    return box(name, [0, 120], [760, 300], [
        text("Name", "top", [0, -60], [700, 60], "", 40, PANEL_INK),
        text("Question", "center", [0, 10], [700, 60], title, 34, PANEL_INK),
        small_button("Accept", "bottom", [-130, 60], "同意"),
        small_button("Reject", "bottom", [130, 60], "拒绝"),
    ])


def answer(name, extra=None):
    """The other player's answer: its name, then the answer text as second child."""
    return box(name, [0, 120], [760, 260], [
        text("Name", "top", [0, -60], [700, 60], "", 40, PANEL_INK),
        text("Answer", "center", [0, -10], [700, 100], "", 32, PANEL_INK),
    ] + (extra or []), closable=True)


def notice(name, value):
    return box(name, [0, 120], [700, 200], [
        text("Text", "stretch", [0, 0], [-60, -40], value, 34, PANEL_INK)], closable=True)


def picker():
    """The other player the requests address, and the requests."""
    buttons = [("Addfriend", "加好友"), ("Duoshe", "请求控制"), ("wantskinfromu", "要皮肤"),
               ("wantchuizifromu", "要锤子"), ("HideOtherPlayer", "屏蔽"),
               ("ShowOtherPlayer", "取消屏蔽"), ("IwannaVote", "投票踢人")]
    kids = [
        small_button("Previous", "top-left", [50, -45], "◀", (70, 70)),
        text("Name", "top", [0, -45], [220, 60], "", 30, INK),
        small_button("Next", "top-right", [-50, -45], "▶", (70, 70)),
    ]
    for i, (name, caption) in enumerate(buttons):
        kids.append(small_button(name, "top", [-95 + 190 * (i % 2), -130 - 80 * (i // 2)],
                                 caption))
    return node("Target", [rect("top-right", [-230, -450], [420, 460], [0.5, 1]),
                           {"type": "Image", "sprite": "ui.panel", "color": "#FFFFFFC0"}],
                kids, active=False)


def votes():
    vote_input = node("vote_reason", [
        rect("center", [0, 0], [560, 60]), {"type": "Image", "color": "#FFFFFFFF"},
        {"type": "InputField", "textComponent": "Votesystem/vote_reason/Text",
         "placeholder": "Votesystem/vote_reason/Placeholder"}], [
        text("Text", "stretch", [0, 0], [-20, 0], "", 28, "#202020FF", align="MiddleLeft"),
        text("Placeholder", "stretch", [0, 0], [-20, 0], "理由", 28, "#909090FF",
             align="MiddleLeft")])
    return [
        box("Votesystem", [0, 120], [760, 340], [
            text("Title", "top", [0, -40], [700, 50], "投票踢出", 34, PANEL_INK),
            text("vote_playername", "top", [0, -100], [700, 50], "", 38, PANEL_INK),
            vote_input,
            small_button("VoteStart", "bottom", [-130, 50], "发起投票"),
            small_button("Close", "bottom", [130, 50], "取消",
                         extra=[action("close", "Votesystem")]),
        ]),
        box("IgotVote", [0, 120], [760, 340], [
            text("votername", "top", [-180, -50], [320, 50], "", 32, PANEL_INK),
            text("Says", "top", [120, -50], [280, 50], "发起投票，踢出：", 28, PANEL_INK),
            text("Be_Vote_Name", "top", [0, -110], [700, 50], "", 38, PANEL_INK),
            text("Reason", "center", [0, 0], [700, 50], "", 28, PANEL_INK),
            small_button("AgreeVote", "bottom", [-130, 50], "同意"),
            small_button("Disgree", "bottom", [130, 50], "不同意"),
        ]),
        box("waitingforvoterresult", [0, 300], [560, 120], [
            text("Label", "left", [150, 0], [260, 60], "同意人数", 30, PANEL_INK),
            text("be_Agreed_Vote", "center", [20, 0], [80, 60], "1", 34, PANEL_INK),
            text("time_CountDown", "right", [-80, 0], [100, 60], "30", 34, PANEL_INK),
        ]),
        notice("Vote_Fail", "投票失败"),
        box("Vote_Success", [0, 120], [700, 200], [
            text("be_vote_Player_UI_Result", "top", [0, -50], [640, 50], "", 36, PANEL_INK),
            text("Text", "center", [0, -20], [640, 50], "已被投票踢出", 32, PANEL_INK)],
            closable=True),
    ]


def template():
    board = {
        "type": "RequestBoard",
        "invitor_Name": "InvitePanel/Name", "invite_confirm": "InviteSent",
        "invit_target_name": "InviteResult/Name",
        "invitor_duoshe_Name": "DuoshePanel/Name", "invite_confirm_Duoshe": "DuosheSent",
        "invitor_duoshe_target_Name": "DuosheResult/Name",
        "CancelDuosheButton": "CancelDuosheButton",
        "skin_inviter": "SkinPanel/Name", "chuizi_inviter": "ChuiziPanel/Name",
        "skin_invite_confirm": "SkinAsk", "chuizi_invite_confirm": "ChuiziAsk",
        "skin_invite_target_name": "SkinResult/Name",
        "chuizi_invite_target_name": "ChuiziResult/Name",
        "skin_reject_result": "SkinRejected", "chuizi_reject_result": "ChuiziRejected",
        "Votesystem": "Votesystem", "vote_playername": "Votesystem/vote_playername",
        "vote_reason": "Votesystem/vote_reason", "waitingforvoterresult": "waitingforvoterresult",
        "be_Agreed_Vote": "waitingforvoterresult/be_Agreed_Vote",
        "time_CountDown": "waitingforvoterresult/time_CountDown", "Vote_Fail": "Vote_Fail",
        "Vote_Success": "Vote_Success",
        "be_vote_Player_UI_Result": "Vote_Success/be_vote_Player_UI_Result",
        "IgotVote": "IgotVote", "votername": "IgotVote/votername",
        "Be_Vote_Name": "IgotVote/Be_Vote_Name", "Reason": "IgotVote/Reason",
    }
    return node(TEMPLATE, [rect("stretch", [0, 0], [0, 0]), board, {"type": "PlayerRequests"},
                           {"type": "Zoom_Camera"}], [
        # Above the clone buttons.
        label_button("Merge", "bottom-left", [270, 540], "合体", (170, 80),
                     extra=[{"type": "MergeButton"}]),
        label_button("PlayersButton", "top-right", [-120, -390], "请求", (180, 80),
                     extra=[action("toggle", "Target")]),
        label_button("CancelDuosheButton", "top", [0, -340], "交还控制", (220, 80),
                     active=False),
        picker(),
        question("InvitePanel", "邀请你成为好友"),
        notice("InviteSent", "好友邀请已发送"),
        answer("InviteResult"),
        question("DuoshePanel", "请求控制你的角色"),
        notice("DuosheSent", "控制请求已发送"),
        answer("DuosheResult"),
        question("SkinPanel", "想要你的自定义皮肤"),
        question("ChuiziPanel", "想要你的自定义锤子"),
        notice("SkinAsk", ""),
        notice("ChuiziAsk", ""),
        answer("SkinResult", [small_button("UseHisSkinNow", "bottom", [0, 60], "马上使用",
                                           (200, 70))]),
        answer("ChuiziResult", [small_button("UseHisChuiziNow", "bottom", [0, 60], "马上使用",
                                             (200, 70))]),
        notice("SkinRejected", "对方拒绝了你的皮肤请求"),
        notice("ChuiziRejected", "对方拒绝了你的锤子请求"),
    ] + votes())


def main():
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "content")
    write(os.path.join(root, "templates", TEMPLATE + ".tpl.json"), template())


if __name__ == "__main__":
    main()
