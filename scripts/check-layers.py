#!/usr/bin/env python3
"""Checks that the folders of the code form a line of layers, from the includes.

Each source folder belongs to one layer of LAYERS (lowest first). A file may include headers of its
own folder and of any lower layer; an include of a higher layer, or of a folder no layer names, is
a fault. The game knows nothing of SDL: a game/ file including an SDL header is a fault too (the
engine wraps what the game needs). Prints the folder graph with the number of includes on each
edge (--graph), and every fault with its file and line; exits 1 on a fault, 0 otherwise.

    scripts/check-layers.py [--graph]
"""
import os
import re
import sys
from collections import defaultdict

# Lowest first. Folders on one line are one layer: they may not include each other.
LAYERS = [
    ["engine"],
    ["game/base"],
    ["game/net"],
    ["game/xml"],
    ["game/audio"],
    ["game/profile"],
    ["game/platform"],
    ["game/widgets"],
    ["game/entities"],
    ["game/board"],
    ["game/menus"],
    ["game/app"],
    ["game/bot"],
    ["game/content"],
    ["host/core"],
    ["host/services"],
    ["host/tools"],
    ["host/desktop"],
    ["host/headless"],
    ["host/web", "host/android"],
    ["host"],
]

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
INCLUDE = re.compile(r'\s*#\s*include\s+"([^"]+)"')
SYSTEM_INCLUDE = re.compile(r'\s*#\s*include\s+[<"]((?:SDL2/)?SDL[^>"]*)[>"]')


def folder_of(path):
    """The layer folder a repository path belongs to: the longest folder named in LAYERS."""
    best = None
    for layer in LAYERS:
        for f in layer:
            if path == f or path.startswith(f + "/"):
                if best is None or len(f) > len(best):
                    best = f
    return best


def rank_of(folder):
    for i, layer in enumerate(LAYERS):
        if folder in layer:
            return i
    return None


def sources():
    for top in ("engine", "game", "host"):
        for root, _, files in os.walk(os.path.join(ROOT, top)):
            for name in sorted(files):
                if name.endswith((".cpp", ".h")):
                    full = os.path.join(root, name)
                    yield os.path.relpath(full, ROOT)


def build_order_faults():
    """The build links each game folder's library to the one below it in GAME_LAYERS
    (game/CMakeLists.txt): that list must be this script's order, or a folder's tests could link
    a layer above it."""
    with open(os.path.join(ROOT, "game", "CMakeLists.txt"), encoding="utf-8") as f:
        m = re.search(r"set\(GAME_LAYERS([^)]*)\)", f.read())
    built = m.group(1).split() if m else []
    ours = [f[len("game/"):] for layer in LAYERS for f in layer if f.startswith("game/")]
    if built == ours:
        return []
    return [f"game/CMakeLists.txt: GAME_LAYERS is {' '.join(built)}, the layers here are {' '.join(ours)}"]


def main():
    edges = defaultdict(int)
    faults = build_order_faults()
    for path in sources():
        src = folder_of(path)
        if src is None:
            faults.append(f"{path}: its folder is in no layer (add it to LAYERS in scripts/check-layers.py)")
            continue
        with open(os.path.join(ROOT, path), encoding="utf-8", errors="replace") as f:
            for lineno, line in enumerate(f, 1):
                sdl = SYSTEM_INCLUDE.match(line)
                if sdl and path.startswith("game/"):
                    faults.append(f"{path}:{lineno}: includes {sdl.group(1)}: the game reaches SDL only through engine/")
                    continue
                m = INCLUDE.match(line)
                if not m:
                    continue
                target = m.group(1)
                if not target.startswith(("engine/", "game/", "host/")):
                    continue
                dst = folder_of(target)
                if dst is None:
                    faults.append(f"{path}:{lineno}: includes {target}, whose folder is in no layer")
                    continue
                if dst == src:
                    continue
                edges[(src, dst)] += 1
                if rank_of(dst) >= rank_of(src):
                    how = "a folder of the same layer" if rank_of(dst) == rank_of(src) else "a higher layer"
                    faults.append(f"{path}:{lineno}: includes {target} from {how} ({dst} is above or beside {src})")
    if "--graph" in sys.argv:
        for (a, b), n in sorted(edges.items(), key=lambda e: (-rank_of(e[0][0]), e[0][1])):
            print(f"{a} -> {b} ({n})")
    for fault in faults:
        print(fault)
    if faults:
        print(f"check-layers: {len(faults)} fault(s) in the layers", file=sys.stderr)
        return 1
    print(f"check-layers: {len(edges)} folder edges, all pointing down the layers")
    return 0


if __name__ == "__main__":
    sys.exit(main())
