"""Level sections that cannot be passed by walking and jumping alone: a chasm crossed on the
hook, gates held open from a pressure plate (by the other player or by one's own clone), a gate
that opens for two characters at once, and a pit one is hammered across.

Each function lays its ground and objects out on a Course and writes the route steps the bots
follow there; steps with "player" are one player's part of a shared section.
"""
from make_zone_levels import ZONES, art, box, obj, solid, sprite, zone
from make_gate_levels import count_gate

# Where the HUD puts the hook's circle pad and the clone button, in pixels of the 1920 x 1080
# reference screen (origin bottom-left): the bots touch them there, as a player does.
HOOK_PAD = [1620, 480]
CLONE_BUTTON = [270, 430]

GATE_HEIGHT = 6.0
LEDGE_HEIGHT = 5.0  # behind a gate that counts two
GATE_ANIM = {"open": "gate_rise", "close": "gate_fall"}
BRIDGE_ANIM = {"open": "bridge_rise", "close": "bridge_sink"}
BRIDGE_UP = [0, -0.15, 0]  # flush with the ground
BRIDGE_DOWN = [0, -2.6, 0]  # down in the pit, inside its spikes: no resting on it


# A running jump clears 4.3 units and rises 2.4, one with the air jump 5.5 and 3.4 (measured in
# the game); standing on a friend's head adds about a unit up and one along.
JUMP_REACH = 6.7
JUMP_RISE = 4.4


def hook_chasm(c, width=7.5, beam_height=4.6, pit=("Dead", "zone.fire", " ")):
    """A spike pit too wide to jump, under a hookable beam: leap from the edge, hook the beam
    at the top of the leap, swing across, jump while still hooked and let go."""
    assert width > JUMP_REACH, "a chasm this narrow can be jumped"
    x0 = c.x
    beam_x = x0 + width / 2
    c.add(solid("HookBeam%d" % len(c.objects), round(beam_x, 3), round(c.y + beam_height, 3),
                [round(width - 2.0, 3), 0.6], art_name="gou.forest", tag="Gou"),
          zone("Pit%d" % len(c.objects), pit[0], round(x0 + width / 2, 3), y=c.y - 2.2,
               size=(width, 1.6), art_name=pit[1], label=pit[2]))
    c.route.append({"hook": round(x0 - 0.5, 2),
                    "target": [round(beam_x + 0.8, 2), round(c.y + beam_height - 0.3, 2)],
                    "release": round(beam_x + 1.2, 2)})
    c.x += width


def gate_wall(name, x, y):
    """A wall across the path that rises out of the way while its plate is pressed."""
    height = GATE_HEIGHT
    clips = [GATE_ANIM["open"], GATE_ANIM["close"]]
    return obj(name, [{"type": "Animation", "clips": clips}],
               [obj("Leaf", [{"type": "Rigidbody2D", "bodyType": 1},
                             box([1, 1], trigger=False)],
                    [art("gou.forest", 1)], layer="Ground", position=[0, height / 2, 0],
                    scale=[0.6, height, 1])],
               position=[x, y, 0])


def gate_plate(name, x, y, gate, clips=None):
    """A pressure plate that opens `gate` (a gate_wall's path) while someone stands on it."""
    clips = clips or GATE_ANIM
    return obj(name, [box([2, 0.6]),
                      {"type": "InterActiveObj", "Ani": gate, "AniName1": clips["open"],
                       "AniName2": clips["close"]}],
               [obj("Top", [sprite("zone.fire", 3)], position=[0, 0.15, 0],
                    scale=[2 / 0.64, 0.3 / 0.64, 1])],
               layer=ZONES, position=[x, y + 0.3, 0])


def held_gate(c, name):
    """Two players through a gate held from plates: the first stands on the near plate while
    the second goes through, the second then holds the far plate for the first."""
    a = c.x + 2
    g = c.x + 8
    b = c.x + 14
    y = c.y
    c.add(gate_wall(name, g, y), gate_plate(name + "PlateA", a, y, "/" + name),
          gate_plate(name + "PlateB", b, y, "/" + name))
    c.route += [
        # The first lets the second go ahead to the gate, so neither walks into the other,
        # and holds the near plate until the second is through.
        {"player": 0, "stopAt": round(a - 3.2, 2), "until": [1, round(g - 1.6, 2)]},
        {"player": 0, "stopAt": round(a - 0.2, 2), "until": [1, round(g + 1.2, 2)]},
        # The second waits at the gate, goes through and waits for the first to step off.
        {"player": 1, "stopAt": round(g - 1.4, 2), "until": [0, round(a - 0.6, 2)],
         "wait": 30},
        {"player": 1, "stopAt": round(b - 2.2, 2), "until": [0, round(g - 3.5, 2)]},
        # Then holds the far plate until the first is through.
        {"player": 1, "stopAt": round(b - 0.2, 2), "until": [0, round(g + 1.2, 2)]},
        {"player": 0, "stopAt": round(g - 1.4, 2), "until": [1, round(b - 0.6, 2)],
         "wait": 30},
    ]
    c.flat(18)


def clone_gate(c, name):
    """A gate whose plate only one's own clone can hold: the clone comes out at the checkpoint
    just before the plate, steps on it, and the main body goes through."""
    c.flat(4)
    # A tall checkpoint: one who hops over a waiting player still passes through it, so the
    # clone comes out here.
    c.respawns += 1
    c.add(zone("Respawn%d" % c.respawns, "Respawn", round(c.x - 2, 3), y=c.y + 4,
               size=(2, 8), art_name="zone.wind", label="分身点"))
    c.flat(1)
    a = c.x + 2
    g = c.x + 8
    y = c.y
    c.add(gate_wall(name, g, y), gate_plate(name + "Plate", a, y, "/" + name))
    c.route += [
        # One at a time: the second waits behind the checkpoint until the first is through.
        {"player": 1, "stopAt": round(a - 8, 2), "until": [0, round(g + 2.5, 2)]},
        {"clone": round(a + 2.0, 2), "holdAt": round(a - 0.1, 2), "pastAt": round(g + 2.5, 2)}]
    c.flat(14)


def ramp_up(length, height):
    """The pair gate's passage: a ramp from the ground to the ledge behind the gate, there only
    while the gate is open (it hangs under the gate, whose zone stands 1.5 up)."""
    import math
    angle = math.degrees(math.atan2(height, length))
    slope = math.hypot(length, height)
    return obj("Door", [], [
        obj("Ramp", [box([1, 1], trigger=False)], [art("prop.plank", 1)], layer="Ground",
            position=[round(2 + length / 2, 3), round(height / 2 - 0.2, 3), 0],
            rotation=round(angle, 2), scale=[round(slope, 3), 0.4, 1])],
        active=False, position=[0, -1.5, 0])


def pair_gate(c, name, view):
    """A gate that lets down a ramp to the ledge behind it while two characters stand in it
    together; the ledge is too high to jump."""
    x = c.x + 3
    top = LEDGE_HEIGHT
    run = 9.0
    c.add(count_gate(name, "fourplayerstostart", x, 2, view, sign="两人一起站进来",
                     door=ramp_up(run, top)))
    c.route += [{"stopAt": round(x, 2), "until": ["all", round(x - 1.5, 2)], "wait": 20}]
    assert top > JUMP_RISE, "a ledge this low can be jumped"
    c.flat(3 + 2 + run)
    c.add(solid(name + "Ledge", c.x + 4, c.y + top / 2, [8, top]))
    c.y += top
    c.flat(8)
    c.drop(top, length=4)


def hammer_chasm(c, name, width=8.0):
    """A spike pit too wide for any jump and with nothing to hook: one player swings a charged
    hammer at the other, who flies across and stands on the plate that raises a bridge for the
    first. Alone, one's clone swings the hammer. Only charged blows fly this far, and only
    levels of double jumps charge them."""
    assert width > JUMP_REACH, "a pit this narrow can be jumped"
    c.flat(10)  # room for the hammer to wait out of the flyer's way
    edge = c.x
    launch = edge - 1.0
    far = edge + width
    b = far + 12
    y = c.y
    c.add(obj(name, [{"type": "Animation", "clips": [BRIDGE_ANIM["open"], BRIDGE_ANIM["close"]]}],
              [obj("Leaf", [{"type": "Rigidbody2D", "bodyType": 1},
                            box([1, 1], trigger=False)],
                   [art("prop.plank", 1)], layer="Ground", position=BRIDGE_DOWN,
                   scale=[width, 0.3, 1])],
              position=[round(edge + width / 2, 3), y, 0]),
          gate_plate(name + "Plate", b, y, "/" + name, clips=BRIDGE_ANIM),
          zone("Pit%d" % len(c.objects), "Dead", round(edge + width / 2, 3), y=y - 2.2,
               size=(width, 1.6), art_name="zone.fire", label=" "))
    c.route += [
        {"player": 1, "flyFrom": round(launch, 2), "over": round(far + 0.8, 2)},
        {"player": 1, "stopAt": round(b - 0.2, 2), "until": [0, round(far + 1.0, 2)]},
        # The hammer waits back until the flyer stands at the edge, so nobody hops over anybody
        # next to the pit, then comes up behind it, charges and swings.
        {"player": 0, "stopAt": round(launch - 9, 2), "until": [1, round(launch - 0.3, 2)]},
        {"player": 0, "stopAt": round(launch - 1.2, 2), "until": [1, round(launch - 0.3, 2)],
         "wait": 20, "presses": [["J", 60], ["J", 2]]},
        {"player": 0, "stopAt": round(edge - 0.8, 2), "until": [1, round(b - 0.6, 2)],
         "wait": 30},
    ]
    c.x = far
    c.flat(b - far + 4)


def clips():
    """The gate walls' clips: up out of the way in half a second, and down again."""
    leaf_down = [0, GATE_HEIGHT / 2]
    leaf_up = [0, GATE_HEIGHT / 2 + GATE_HEIGHT + 0.2]
    return [{"name": GATE_ANIM["open"], "length": 0.5, "wrap": "Once",
             "curves": [{"path": "Leaf", "property": "position",
                         "keys": [[0, leaf_down], [0.5, leaf_up]]}]},
            {"name": GATE_ANIM["close"], "length": 0.3, "wrap": "Once",
             "curves": [{"path": "Leaf", "property": "position",
                         "keys": [[0, leaf_up], [0.3, leaf_down]]}]},
            {"name": BRIDGE_ANIM["open"], "length": 0.5, "wrap": "Once",
             "curves": [{"path": "Leaf", "property": "position",
                         "keys": [[0, BRIDGE_DOWN[:2]], [0.5, BRIDGE_UP[:2]]]}]},
            {"name": BRIDGE_ANIM["close"], "length": 0.5, "wrap": "Once",
             "curves": [{"path": "Leaf", "property": "position",
                         "keys": [[0, BRIDGE_UP[:2]], [0.5, BRIDGE_DOWN[:2]]]}]}]


def view_zone(name, x, y, zoom, height=12):
    """An unseen strip across the path that sets how much the camera shows from there on."""
    return obj(name, [box([1, 1]), {"type": "CameraZoom", "CamZoom": zoom}], layer=ZONES,
               position=[round(x, 3), round(y + height / 2 - 1, 3), 0], scale=[1, height, 1])


NEAR_VIEW = 6.5  # the levels' camera
WIDE_VIEW = 8.5  # over a chasm: the far side and the beam above in view


def widened(c, section, *args, **kwargs):
    """A section with the camera drawn back over it and near again after it."""
    c.add(view_zone("WideView%d" % len(c.objects), c.x - 3, c.y, WIDE_VIEW))
    section(c, *args, **kwargs)
    c.add(view_zone("NearView%d" % len(c.objects), c.x + 2, c.y, NEAR_VIEW))
