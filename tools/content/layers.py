"""The game's layers by name, as content/project.json numbers them.

The game refuses a project.json whose names disagree with its own table
(src/platform/core/Layers.h), so generated content and code mean the same layers.
"""
import json
import os

_PROJECT = os.path.join(os.path.dirname(__file__), "..", "..", "content", "project.json")

with open(_PROJECT, encoding="utf-8") as _f:
    LAYERS = json.load(_f)["layers"]


def layer(name):
    return LAYERS[name]


def mask(*names):
    bits = 0
    for name in names:
        bits |= 1 << LAYERS[name]
    return bits
