"""The building blocks of the window templates written by the layout tools
(make_album_layouts.py, make_mission_layout.py): nodes, their image, text and button
components, and writing a template into assets/Prefabs. Standard library only."""

import json
import os

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
PREFABS = os.path.join(ROOT, "assets", "Prefabs")


def node(name, pos=None, size=None, comps=None, children=None, **kw):
    n = {"name": name}
    if "active" in kw:
        n["active"] = kw.pop("active")
    if pos is not None:
        n["position"] = list(pos)
    if "scale" in kw:
        n["scale"] = kw.pop("scale")
    if size is not None:
        n["size"] = list(size)
    for k, v in kw.items():
        n[k] = v
    if comps:
        n["components"] = comps
    if children:
        n["children"] = children
    return n


def image(sprite, raycast=False, fill=None):
    c = {"type": "Image", "sprite": sprite, "raycast": raycast}
    if fill is not None:
        c["fill"] = fill
    return c


def text(s, size=32, bold=True, align=None):
    c = {"type": "Text", "text": s, "fontSize": size, "bold": bold}
    if align:
        c["align"] = align
    return c


def write(name, tree):
    """Writes assets/Prefabs/<name>.json, one space of indent, a newline at the end."""
    path = os.path.join(PREFABS, name + ".json")
    with open(path, "w") as f:
        json.dump(tree, f, indent=1)
        f.write("\n")
