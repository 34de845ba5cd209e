"""Takes the test-room look off a shipped level: the floating type labels of zones and objects
go, logic-only zones stop showing as tinted boxes, checkpoints and the finish get flags, and
gate signs keep their Chinese instruction without the class name in front."""
import re

from make_zone_levels import ZONES, obj, sprite

GATES = {"fourplayerstostart", "Kaoshi", "WaittoOpendoor"}
# Zones a player never sees as a thing in the world: they only steer the game. Zones that are
# things (teleports, dispensers, the toy shelf, the bike, the car, the vote booth) keep their look.
UNSEEN = {"Respawn", "MoveOBJreturn", "OutGame", "Arrived", "ZiDan", "Gaoshi", "Tuturial1",
          "Tuturial2", "Tuturial3", "Tuturial4", "Tuturial5", "Frequency"}
CLASS_PREFIX = re.compile(r"^[A-Za-z_][A-Za-z_0-9]*\s+")


def _types(o):
    return {c.get("type") for c in o.get("components", [])}


def _polish(o, top):
    kids = o.get("children", [])
    gate = bool(_types(o) & GATES)
    kept = []
    for k in kids:
        if k.get("name") == "Sign" and not gate:
            continue  # a type label
        if k.get("name") == "Sign" and gate:
            for c in k.get("components", []):
                if c.get("type") == "TextMesh":
                    c["text"] = CLASS_PREFIX.sub("", c["text"])
        unseen = o.get("tag", "Untagged") in UNSEEN or "CameraZoom" in _types(o)
        if k.get("name") == "Art" and o.get("layer") == ZONES and unseen and not gate:
            continue
        kept.append(_polish(k, False))
    if top and o.get("layer") == ZONES and o.get("tag") in ("Respawn", "Arrived"):
        # The zone's scale is its size; the flag keeps its own proportions inside it.
        w, h = o.get("scale", [1, 1, 1])[:2]
        kept.append(obj("Flag", [sprite("prop.flag", 2)], position=[0, round(-0.5 + 0.5 / h, 3), 0],
                        scale=[round(1 / w, 3), round(1 / h, 3), 1]))
    if kids or kept:
        o["children"] = kept
    return o


def polish(scene):
    scene["objects"] = [_polish(o, True) for o in scene["objects"]]
    return scene
