#!/usr/bin/env python3
"""Writes content/templates/Juese00.tpl.json: the character template (main body and clone).

The character's code addresses many children by index (32 thorn slots, 12 emoji, 15 gestures,
16 hammer models plus the lamp at 16, the finish pictures with the aim marker last), so the
file is generated rather than typed. Run from the repository root after changing it.
"""
import json
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
from layers import layer, mask  # noqa: E402

GROUND_MASK = mask("PlayerOther", "Ground", "Props")
HOOK_MASK = mask("PlayerOther", "Ground", "Props", "RayOnly")
LOOK = "look00"


def obj(name, components=None, children=None, **header):
    node = {"name": name}
    node.update(header)
    if components:
        node["components"] = components
    if children:
        node["children"] = children
    return node


def sprite(name, sort=0, **extra):
    c = {"type": "SpriteRenderer", "sprite": name, "sortingOrder": sort}
    c.update(extra)
    return c


POSE_CLIPS = ["Beicuo", "beicuo2", "cuoUP", "Pai", "Chui", "arrow1", "arrow2"]


def gauge(name, picture, size, fill, position, active=False, amount=1, **extra):
    """A gauge in the scene: an image filled in part, on its own world canvas."""
    image = {"type": "Image", "sprite": picture, "fillMethod": fill, "fillAmount": amount,
             "raycastTarget": False}
    image.update(extra)
    return obj(name, [{"type": "Canvas", "renderMode": "World", "sortingOrder": 1},
                      {"type": "RectTransform", "sizeDelta": size}, image],
               active=active, position=position)


# The action and gesture figures: 0-9 action poses (0 and 2 stand in for the body), 10 pat,
# 11 handshake, 12 hug, 13 kiss, 14 merge. Each shows the character's own look (Pose) with a
# sign above it; a gesture figure carries the zone another character with the same gesture
# meets.
FIGURE_SIGNS = [None, 1, None, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 0, 11]
GESTURE_TAGS = {10: "Paishou", 11: "Woshou", 12: "Yongbao", 13: "Kiss"}
FIGURE_CLIPS = {10: "Paishou", 11: "HandShake", 12: "Yongbao", 13: "Kiss", 14: "Heti"}
REPLACING = {0: -90, 2: 20}  # the actions that replace the body: lying down, bowing


def figure(base, i):
    body = obj("Figure", [sprite(LOOK + ".active", 2)], rotation=REPLACING.get(i, 0),
               position=[0, -0.4, 0] if i == 0 else [0, 0, 0])
    kids = [body]
    if FIGURE_SIGNS[i] is not None:
        kids.append(obj("Sign", [sprite("emoji%02d" % FIGURE_SIGNS[i], 9)], position=[0, 2.6, 0],
                        scale=[0.8, 0.8, 1]))
    components = []
    # Only the replacing actions and the gestures show the body figure; the others show the
    # sign above the character's own body.
    if i not in REPLACING and i < 10:
        body["active"] = False
    components.append({"type": "Pose",
                       "Characters": [base + "Dongzuo_Obj/Dongzuo%d/Figure" % i]})
    if i in FIGURE_CLIPS:
        components.append({"type": "Animation", "clips": [FIGURE_CLIPS[i]]})
    if i in GESTURE_TAGS:
        kids.append(obj("Zone", [{"type": "CircleCollider2D", "isTrigger": True, "radius": 2.2}],
                        tag=GESTURE_TAGS[i], layer=layer("Zones")))
    if i == 14:
        # The merge zone of the zone table ("Heti"), shown with the merge figure.
        kids.append(obj("Zone", [{"type": "BoxCollider2D", "isTrigger": True, "size": [1.6, 1.6]}],
                        tag="Heti", layer=layer("Zones")))
    return obj("Dongzuo%d" % i, components, kids, active=False)


def cape(group):
    """A short cape: three pieces hanging from an anchor that follows the character."""
    pieces = []
    for i in range(3):
        piece = {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 1, "drag": 3,
                 "constraints": 4}
        spring = {"type": "SpringJoint2D", "connectedBody": group + "/Accessories/Cape/Pifeng/" +
                  ("Anchor" if i == 0 else "Piece%d" % (i - 1)), "distance": 0.12,
                  "frequency": 6, "dampingRatio": 0.6, "anchor": [0, 0.06],
                  "connectedAnchor": [0, -0.06] if i else [0, 0]}
        pieces.append(obj("Piece%d" % i, [sprite("merge.marker", 1, color=[0.8, 0.12, 0.18, 1]),
                                          piece, spring],
                          position=[-0.22, -0.12 * (i + 1), 0], scale=[0.5, 0.3, 1]))
    return obj("Cape", children=[obj("Pifeng", [{"type": "pifeng"}], [
        obj("Anchor", [{"type": "Rigidbody2D", "bodyType": 1}])] + pieces)])


def character(group, is_main):
    base = group + "/Character/"
    other = ("Fenshen" if is_main else "Benti") + "/Character"
    octagon = [[-0.9, -1.4], [0.9, -1.4], [1.5, -0.8], [1.5, 0.8],
               [0.9, 1.4], [-0.9, 1.4], [-1.5, 0.8], [-1.5, -0.8]]
    fields = {
        "type": "PlayerController",
        "IsBenti": is_main,
        "Is_Actived": is_main,
        "speedx": 6,
        "speedy": 14,
        "ground": GROUND_MASK,
        "Mymask": HOOK_MASK,
        "Hammerpower": 10,
        "character_has_foot": True,
        "groundCheck": base + "groundCheck",
        "my_sprite": base + "FrontFoot/Body",
        "my_frontfootcolor": base + "FrontFoot",
        "my_backfootcolor": base + "BackFoot",
        "my_hammercolor": base + "HammerSprite",
        "Active_sprite": LOOK + ".active",
        "NotActive_sprite": LOOK + ".notactive",
        "Dizz_sprite": LOOK + ".dizz",
        "FrontFootAnimation": base + "FrontFoot",
        "BackFootAnimation": base + "BackFoot",
        "HammerAnimation": base + "HammerSprite",
        "Shadow": base + "Shadow",
        "hammershadow": base + "HammerSprite/Model0/Shadow",
        "NickName": base + "NickName",
        "personalinfo": base + "personalinfo",
        "DrunkCharacter": base + "DrunkCharacter",
        "Split_WaterParent": base + "Split_WaterParent",
        "watercollider": base + "Split_WaterParent/watercollider",
        "BeHit_Spliwater": base + "BeHit_Spliwater",
        "Stick_Parent": base + "Stick_Parent",
        "cianimation": base + "Stick_Parent",
        "Emoji_Obj": base + "Emoji_Obj",
        "Dongzuo_Obj": base + "Dongzuo_Obj",
        "My_ChatonCharacter": base + "My_ChatonCharacter",
        "helpsignal": base + "helpsignal",
        "Fire": base + "FireHolder/Fire",
        "smoke": base + "SmokeHolder/smoke",
        "Electricity": base + "Electricity",
        "Pose_Result": base + "Pose_Result",
        "Shipin_UI": base + "Shipin_UI",
        "light": base + "light",
        "Mat": "Mat_NightSprite",
        "LR": base + "LR",
        "MyGouzi": group + "/HookLine",
        "Archorpoint": group + "/Archor",
        "ice": base + "IceBlock",
        "ice_Image": base + "IceBlock/ice_Image",
        "icecolli": base + "IceBlock",
        "HammerObj": base + "Hammer",
        "audioplayer2": base + "Hammer",
        "walk": "walk", "jump": "jump", "hammerwave": "hammerwave",
        "hammerattack": "hammerattack", "gouzhuqiang": "gouzhuqiang",
        "gouzhustone": "gouzhustone", "gouzhujuese": "gouzhujuese", "help": "help",
        "split_water": "split_water", "Big_water": "Big_water", "smoke_audio": "smoke_audio",
    }
    if is_main:
        fields["Second_player"] = other
    else:
        fields["First_player"] = other

    hammer_models = [obj("Model%d" % i, [sprite("hammer%02d" % i, 4)],
                         [obj("Shadow", [sprite("hammer%02d.shadow" % i, 1)],
                              position=[0, -0.4, 0], active=(i == 0))],
                         active=(i == 0))
                     for i in range(16)]
    hammer_models.append(obj("Lamp", [sprite("hammer.lamp", 5)], active=False,
                             tag="Light", layer=layer("Lit")))

    children = [
        obj("FrontFoot", [sprite(LOOK + ".foot.front", 3),
                          {"type": "Animation", "clips": ["Foot", "Stand", "jiojio-1"]}],
            [obj("Body", [sprite(LOOK + ".active", 2)], position=[0, 0.9, 0])],
            position=[0.3, -1.1, 0]),
        obj("BackFoot", [sprite(LOOK + ".foot.back", 1),
                         {"type": "Animation", "clips": ["Foot Back", "jiojio-2"]}],
            position=[-0.3, -1.1, 0]),
        obj("Hammer", [{"type": "BoxCollider2D", "isTrigger": True, "size": [1.5, 1.5],
                        "enabled": False}, {"type": "AudioSource"}],
            tag="Hammer", layer=layer("HammerOther"), position=[2.0, 0.2, 0], scale=[0.22, 1, 2]),
        obj("HammerSprite", [sprite("hammer00", 4),
                             {"type": "Animation", "clips": ["chuizi", "chuizihuang"]}],
            hammer_models,
            position=[1.6, 0.4, 0], scale=[1.4, 1.4, 1.4]),
        obj("groundCheck", position=[0, -1.45, 0]),
        obj("Shadow", [sprite("shadow", 0, color=[0, 0, 0, 0.35])], position=[0, -1.5, 0]),
        obj("NickName", [{"type": "TextMesh", "text": ""}], position=[0, 2.2, 0],
            scale=[2.8, 2.8, 1]),
        obj("personalinfo", children=[obj("Info"), obj("MergeMarker", [sprite("merge.marker", 6)],
                                                         active=False)]),
        # The drowning gauge: the body picture filling up from the feet as the character recovers.
        gauge("DrunkCharacter", LOOK + ".active", [3.0, 2.8], "Vertical", [0, 0, 0],
              color="#FFFFFF99"),
        obj("Split_WaterParent", [{"type": "AudioSource"}],
            children=[obj("Split_Small_Water%d" % i, [sprite("water.split%d" % i, 8)])
                      for i in range(4)] +
            [obj("watercollider", [{"type": "Rigidbody2D", "bodyType": 1, "gravityScale": 0},
                                   {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.3}],
                 tag="PlayerWater", layer=layer("Zones"))],
            active=False),
        obj("BeHit_Spliwater", [sprite("water.hit", 8),
                                {"type": "Animation", "clips": ["water_be_Hit"]}]),
        obj("Stick_Parent", [{"type": "Animation", "clips": ["ci", "ci backtonormal"]}],
            children=[
            obj("ci%d" % i, [sprite("thorn", 6)], active=False,
                position=[round(-1.4 + (i % 8) * 0.4, 2), round(-1.2 + (i // 8) * 0.8, 2), 0])
            for i in range(32)]),
        obj("Emoji_Obj", [sprite("emoji00", 9)],
            [obj("Emoji%d" % i, [sprite("emoji%02d" % i, 9)], active=False) for i in range(12)],
            active=False, position=[0, 3.2, 0]),
        obj("Dongzuo_Obj", children=[figure(base, i) for i in range(15)]),
        # Marks left by pose zones: bumps from a blow, arrows stuck in the character.
        obj("Pose_Result", children=[
            obj("Bumps", children=[obj("Bump%d" % i, [sprite("help.sign", 9)], active=False,
                                       position=[-0.6 + 0.6 * i, 1.3, 0]) for i in range(3)]),
            obj("Arrows", children=[obj("Arrow%d" % i, [sprite("thorn", 9)], active=False,
                                        position=[-0.8 + 0.8 * i, 0.2, 0]) for i in range(3)])]),
        obj("My_ChatonCharacter", [{"type": "TextMesh", "text": ""}], active=False,
            position=[0, 4.0, 0], scale=[2.8, 2.8, 1]),
        obj("helpsignal", [sprite("help.sign", 9)], active=False, position=[0, 3.2, 0]),
        obj("FireHolder", [{"type": "AudioSource", "clip": "fire", "loop": True}], children=[obj("Fire", [sprite("fire0", 8)], active=False, tag="Fire",
                                        layer=layer("Effects"))]),
        obj("SmokeHolder", children=[obj("smoke", [sprite("smoke0", 8)], active=False)]),
        # The aura shocks whoever touches a shocked character.
        obj("Electricity", [sprite("electricity0", 8),
                            {"type": "Animation", "clips": ["electricity"]},
                            {"type": "CircleCollider2D", "isTrigger": True, "radius": 1.8}],
            active=False, tag="Elec", layer=layer("ElecAura")),
        obj("Shipin_UI", children=[obj("Shipin%d" % i, active=False) for i in range(3)] +
            [obj("Mask", [sprite("aim.marker", 9)], active=False)]),
        # The night torch: light and light zone on "light", flame [0] and smoke [1] beside the
        # torch [2]; each carries its own body so its zones never act on the character.
        obj("light", [{"type": "Rigidbody2D", "bodyType": 1},
                      {"type": "Light2D", "radius": 12, "intensity": 2},
                      {"type": "CircleCollider2D", "isTrigger": True, "radius": 12}],
            [obj("Torch", [{"type": "Rigidbody2D", "bodyType": 1}], [
                obj("Flame", [sprite("fire0", 9),
                              {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.8}],
                    tag="Huoba", layer=layer("Effects"), position=[1.2, 1.4, 0]),
                obj("Smoke", [sprite("smoke0", 9),
                              {"type": "Animator", "states": ["smoke:torch_smoke"]}],
                    active=False, position=[1.2, 1.8, 0]),
                obj("Torch", [sprite("prop.plank", 8),
                              {"type": "CircleCollider2D", "isTrigger": True, "radius": 0.8},
                              {"type": "huoba", "layer": mask("Lit"), "ranshao_time": 900,
                               "smokeaudioclip": "smoke_audio"}],
                    layer=layer("Effects"), position=[1.2, 0.6, 0], rotation=80,
                    scale=[0.5, 0.5, 1])])],
            active=False, tag="Light", layer=layer("Lit")),
        obj("LR", [{"type": "LineRenderer", "width": 0.05, "positions": [[0, 0, 0], [0, 0, 0]]}],
            enabled=False),
        # Under the character so that it follows it; the melting measures from here.
        obj("IceBlock", [sprite("ice.block", 9),
                         {"type": "BoxCollider2D", "size": [1.4, 1.3], "enabled": False},
                         {"type": "icesmelt", "mymask": mask("Effects")}],
            [gauge("ice_Image", "gauge.fill", [1.2, 0.18], "Horizontal", [0, -0.85, 0],
                   active=True, amount=0)],
            active=False,
            scale=[1 / 0.35375, 1 / 0.35375, 1]),
    ]
    body = obj("Character", [
        # The reactions that pose zones play on the body picture.
        {"type": "Animation", "clips": POSE_CLIPS},
        {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 4, "constraints": 4},
        {"type": "PolygonCollider2D", "points": octagon},
        {"type": "BoxCollider2D", "size": [3.0, 2.8], "enabled": False},
        # The hook's rope: a short rest length pulls the character up to what it caught.
        {"type": "SpringJoint2D", "enabled": False, "distance": 1, "dampingRatio": 0.2},
        {"type": "AudioSource"},
        fields,
        {"type": "BodyReplicationView"},
        # What a dog's bite holds: the character's side of being seized.
        {"type": "DogBite"},
        # The torch's calls, taken here: the torch waits hidden until a night level shows it.
        {"type": "TorchCalls"},
        # The troublemaker seat's calls: sent back to the start, announced in the chat.
        {"type": "TroublemakerCalls"},
        # Painted pictures for the body and the hammer: the owner's own, and the others' received.
        {"type": "CustomLookPart"},
        # Streams the two components above, in that order; the closed clone sends nothing.
        {"type": "NetworkView", "sendMode": 2 if is_main else 0},
    ], children, tag="Player", layer=layer("PlayerOther"), scale=[0.35375, 0.35375, 0.35375],
        active=is_main)
    group_children = [
        body,
        # The hook's anchor streams its own position; objects it rides hand it back by name.
        obj("Archor", [{"type": "Rigidbody2D", "bodyType": 1},
                       {"type": "archor"}, {"type": "TransformSyncView"},
                       {"type": "NetworkView", "sendMode": 2}]),
        # The hook line; while its character is shocked, its copy "tail_elect" shocks what the
        # line touches, and a line that touches a shock shocks the character.
        obj("HookLine", [{"type": "LineRenderer", "width": 0.06, "enabled": False,
                          "positions": [[0, 0, 0], [0, 0, 0]]},
                         {"type": "EdgeCollider2D", "enabled": False},
                         {"type": "Rigidbody2D", "bodyType": 0, "gravityScale": 0,
                          "constraints": 7},
                         {"type": "tail_Test"}], layer=layer("AuraParent"),
            children=[obj("tail_elect", [{"type": "EdgeCollider2D", "isTrigger": True}],
                          active=False, tag="Elec", layer=layer("Effects"))],
            enabled=False),
        obj("Accessories", children=[cape(group)]),
    ]
    return obj(group, children=group_children)


def main():
    root = obj("Juese00", [{"type": "NetworkView", "sendMode": 0}],
               [character("Benti", True), character("Fenshen", False)])
    # LineRenderer's enabled flag is a component flag, not an object header.
    def fix(node):
        if "enabled" in node:
            flag = node.pop("enabled")
            for c in node.get("components", []):
                if c["type"] == "LineRenderer":
                    c["enabled"] = flag
        for child in node.get("children", []):
            fix(child)
    fix(root)
    path = os.path.join("content", "templates", "Juese00.tpl.json")
    with open(path, "w", encoding="utf-8") as f:
        json.dump(root, f, ensure_ascii=False, indent=1)
        f.write("\n")
    print(path)


if __name__ == "__main__":
    main()
