#!/usr/bin/env python3
"""Finishes the web build's folder (build/web/dist) after the link:

- pennantia.js: the id emscripten draws at random for the packed content is replaced by one
  made from the content's bytes, so that two builds of one commit give the same file;
- index.html, copied from app/web;
- the app's icons (icons/icon-192.png, icon-512.png, icon-maskable-512.png and the touch icon
  apple-touch-icon.png, 180 px) drawn from content/sprites/ui/app_icon.svg;
- manifest.webmanifest, with the theme's colours (content/theme.json);
- sw.js, the service worker, with the content hash of each of the four files it keeps for
  playing offline (index.html, pennantia.js, pennantia.wasm, pennantia.data).

    scripts/web/finish-dist.py SOURCE_TREE DIST
"""
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys

ICON_SIZES = (192, 512)
TOUCH_ICON = 180
OFFLINE_FILES = ("index.html", "pennantia.js", "pennantia.wasm", "pennantia.data")


def digest(path):
    return hashlib.sha256(open(path, "rb").read()).hexdigest()


def write_if_changed(path, data):
    """Writes only new bytes, so that what depends on the file is not rebuilt for nothing."""
    if isinstance(data, str):
        data = data.encode("utf-8")
    if os.path.exists(path) and open(path, "rb").read() == data:
        return
    with open(path + ".new", "wb") as f:
        f.write(data)
    os.replace(path + ".new", path)


def fix_package_id(dist):
    js = os.path.join(dist, "pennantia.js")
    text = open(js, encoding="utf-8").read()
    made = digest(os.path.join(dist, "pennantia.data"))
    fixed = "%s-%s-%s-%s-%s" % (made[0:8], made[8:12], made[12:16], made[16:20], made[20:32])
    text, count = re.subn(r'"package_uuid":\s*"[0-9a-f-]+"', '"package_uuid":"%s"' % fixed, text)
    if count != 1:
        sys.exit("finish-dist: pennantia.js holds %d package ids, not 1" % count)
    write_if_changed(js, text)


def draw_icons(source, dist):
    svg = os.path.join(source, "content", "sprites", "ui", "app_icon.svg")
    icons = os.path.join(dist, "icons")
    os.makedirs(icons, exist_ok=True)

    def draw(size, out, svg_file=svg):
        subprocess.run(["rsvg-convert", "--width", str(size), "--height", str(size), "--format", "png",
                        "--output", out, svg_file], check=True)

    for size in ICON_SIZES:
        draw(size, os.path.join(icons, "icon-%d.png" % size))
    draw(TOUCH_ICON, os.path.join(icons, "apple-touch-icon.png"))
    # A launcher that cuts icons to its own shape keeps the middle 80%: the maskable icon is
    # the same picture drawn inside that circle, its sky, grass and base path carried on to
    # the edges so that no seam shows whatever the shape.
    text = open(svg, encoding="utf-8").read()
    inner = re.sub(r"^.*?<svg[^>]*>", "", text, count=1, flags=re.S).rsplit("</svg>", 1)[0]
    at, scale = 76.8, 0.7
    y = lambda v: at + scale * v  # a height of the icon's own picture, on the maskable one
    maskable = (
        '<svg xmlns="http://www.w3.org/2000/svg" width="512" height="512" viewBox="0 0 512 512">'
        '<defs><linearGradient id="edge" gradientUnits="userSpaceOnUse" x1="0" y1="%.1f" x2="0" y2="%.1f">'
        '<stop offset="0" stop-color="#26395F"/><stop offset="1" stop-color="#111B31"/></linearGradient></defs>'
        '<rect width="512" height="512" fill="url(#edge)"/>'
        '<rect x="0" y="%.1f" width="512" height="%.1f" fill="#2E7D32"/>'
        '<rect x="%.1f" y="%.1f" width="%.1f" height="%.1f" fill="#C8965A"/>'
        '<g transform="translate(%.1f %.1f) scale(%.1f)">%s</g></svg>'
        % (y(0), y(512), y(430), 512 - y(430), y(176), y(500), scale * 160, 512 - y(500),
           at, at, scale, inner))
    staged = os.path.join(icons, "maskable.svg")
    with open(staged, "w", encoding="utf-8") as f:
        f.write(maskable)
    draw(512, os.path.join(icons, "icon-maskable-512.png"), staged)
    os.remove(staged)


def write_manifest(source, dist):
    colors = json.load(open(os.path.join(source, "content", "theme.json")))["colors"]
    icons = [{"src": "icons/icon-%d.png" % s, "sizes": "%dx%d" % (s, s), "type": "image/png",
              "purpose": "any"} for s in ICON_SIZES]
    icons.append({"src": "icons/icon-maskable-512.png", "sizes": "512x512", "type": "image/png",
                  "purpose": "maskable"})
    manifest = {
        "name": "Pennantia",
        "short_name": "Pennantia",
        "description": "A baseball quiz: ten questions, each played out on the field.",
        "id": "./",
        "start_url": "./",
        "scope": "./",
        "display": "fullscreen",
        "display_override": ["fullscreen", "standalone"],
        "orientation": "portrait",
        "theme_color": colors["navy"],
        "background_color": colors["navy"],
        "icons": icons,
    }
    write_if_changed(os.path.join(dist, "manifest.webmanifest"),
                     json.dumps(manifest, indent=2, sort_keys=False) + "\n")


def write_service_worker(source, dist):
    hashes = {name: digest(os.path.join(dist, name))[:16] for name in OFFLINE_FILES}
    template = open(os.path.join(source, "app", "web", "sw.js"), encoding="utf-8").read()
    if template.count("@FILES@") != 1:
        sys.exit("finish-dist: app/web/sw.js must hold @FILES@ once")
    write_if_changed(os.path.join(dist, "sw.js"),
                     template.replace("@FILES@", json.dumps(hashes, indent=2, sort_keys=True)))


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    source, dist = sys.argv[1], sys.argv[2]
    for tool in ("rsvg-convert",):
        if not shutil.which(tool):
            sys.exit("finish-dist: %s is missing; run ./setup.sh --web" % tool)
    fix_package_id(dist)
    shutil.copyfile(os.path.join(source, "app", "web", "index.html"), os.path.join(dist, "index.html"))
    draw_icons(source, dist)
    write_manifest(source, dist)
    write_service_worker(source, dist)  # last: it hashes what the steps before wrote


if __name__ == "__main__":
    main()
