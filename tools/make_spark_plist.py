#!/usr/bin/env python3
"""Writes assets/hd/part/f3.plist: the golden spark trail, its texture embedded in the file.

The texture is drawn here (a soft glow with a four-pointed glint, white so the particle colours
tint it), written as PNG, gzip-compressed and base64-encoded into "textureImageData", the way
particle editors store it. Run it again after changing the look; the output is committed.
"""
import base64
import gzip
import math
import os
import struct
import zlib

SIZE = 64


def spark_pixel(x, y):
    c = (SIZE - 1) / 2
    dx, dy = (x - c) / c, (y - c) / c
    r = math.hypot(dx, dy)
    glow = max(0.0, 1 - r) ** 3
    # Thin rays along both axes, fading towards the edge: the glint.
    rays = max(0.0, 1 - r) * (math.exp(-(dx * 14) ** 2) + math.exp(-(dy * 14) ** 2))
    core = math.exp(-(r * 6) ** 2)
    a = min(1.0, glow * 0.7 + rays * 0.8 + core * 0.9)
    return 255, 255, 255, int(round(a * 255))


def png(width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


SETTINGS = [
    ("maxParticles", "integer", 90),
    ("duration", "real", -1),
    ("emitterType", "integer", 0),
    ("angle", "real", 270),
    ("angleVariance", "real", 26),
    ("speed", "real", 230),
    ("speedVariance", "real", 90),
    ("gravityx", "real", 0),
    ("gravityy", "real", -160),
    ("radialAcceleration", "real", 0),
    ("radialAccelVariance", "real", 40),
    ("tangentialAcceleration", "real", 0),
    ("tangentialAccelVariance", "real", 60),
    ("particleLifespan", "real", 0.5),
    ("particleLifespanVariance", "real", 0.2),
    ("startParticleSize", "real", 24),
    ("startParticleSizeVariance", "real", 10),
    ("finishParticleSize", "real", 5),
    ("finishParticleSizeVariance", "real", 4),
    ("rotationStart", "real", 0),
    ("rotationStartVariance", "real", 180),
    ("rotationEnd", "real", 120),
    ("rotationEndVariance", "real", 90),
    ("startColorRed", "real", 1.0),
    ("startColorGreen", "real", 0.74),
    ("startColorBlue", "real", 0.22),
    ("startColorAlpha", "real", 0.8),
    ("startColorVarianceRed", "real", 0.0),
    ("startColorVarianceGreen", "real", 0.08),
    ("startColorVarianceBlue", "real", 0.12),
    ("startColorVarianceAlpha", "real", 0.15),
    ("finishColorRed", "real", 1.0),
    ("finishColorGreen", "real", 0.32),
    ("finishColorBlue", "real", 0.0),
    ("finishColorAlpha", "real", 0.0),
    ("finishColorVarianceRed", "real", 0.0),
    ("finishColorVarianceGreen", "real", 0.1),
    ("finishColorVarianceBlue", "real", 0.0),
    ("finishColorVarianceAlpha", "real", 0.0),
    ("sourcePositionVariancex", "real", 6),
    ("sourcePositionVariancey", "real", 6),
    ("maxRadius", "real", 0),
    ("maxRadiusVariance", "real", 0),
    ("minRadius", "real", 0),
    ("rotatePerSecond", "real", 0),
    ("rotatePerSecondVariance", "real", 0),
    ("blendFuncSource", "integer", 770),
    ("blendFuncDestination", "integer", 1),
    ("yCoordFlipped", "integer", 1),
    ("textureFileName", "string", "f3_spark.png"),
]


def main():
    image = png(SIZE, SIZE, spark_pixel)
    data = base64.b64encode(gzip.compress(image, 9, mtime=0)).decode()
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<plist version="1.0">', "<dict>"]
    for key, kind, value in SETTINGS:
        lines.append(f"    <key>{key}</key>")
        lines.append(f"    <{kind}>{value}</{kind}>")
    lines.append("    <key>textureImageData</key>")
    lines.append(f"    <string>{data}</string>")
    lines += ["</dict>", "</plist>", ""]
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..")
    out = os.path.join(root, "assets", "hd", "part", "f3.plist")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    with open(out, "w") as f:
        f.write("\n".join(lines))


if __name__ == "__main__":
    main()
