#!/usr/bin/env python3
"""Where the bytes of the web build's program go: the WebAssembly of build/web relinked with
its function names kept, each function's code counted and put to the library that defines it
(the game's own libraries, the WebAssembly libraries of scripts/web/build-libs.sh, and
emscripten's C and C++ runtime), then the largest functions. Sizes are raw bytes of code; the
gzipped size of each library's share is estimated by compressing its functions together.

    scripts/web/size-report.py [--top N]      after scripts/web/build.sh
"""
import argparse
import gzip
import os
import re
import shlex
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
BUILD = os.path.join(ROOT, "build", "web")


def leb(data, at):
    value = shift = 0
    while True:
        b = data[at]
        at += 1
        value |= (b & 0x7F) << shift
        shift += 7
        if b < 0x80:
            return value, at


def name_of(data, at):
    size, at = leb(data, at)
    return data[at:at + size].decode("utf-8", "replace"), at + size


def sections(data):
    at = 8
    while at < len(data):
        kind = data[at]
        size, at = leb(data, at + 1)
        yield kind, data[at:at + size]
        at += size


def read_wasm(path):
    """(function index -> name, function index -> body bytes, other sections' sizes)."""
    data = open(path, "rb").read()
    imported = 0
    bodies = {}
    names = {}
    other = {}
    for kind, body in sections(data):
        if kind == 2:  # imports: functions among them come first in the index space
            count, at = leb(body, 0)
            for _ in range(count):
                _, at = name_of(body, at)
                _, at = name_of(body, at)
                what = body[at]
                at += 1
                if what == 0:
                    _, at = leb(body, at)
                    imported += 1
                elif what == 1:
                    at += 1
                    flags, at = leb(body, at)
                    _, at = leb(body, at)
                    if flags & 1:
                        _, at = leb(body, at)
                elif what == 2:
                    flags, at = leb(body, at)
                    _, at = leb(body, at)
                    if flags & 1:
                        _, at = leb(body, at)
                elif what == 3:
                    at += 2
                else:  # tags
                    at += 1
                    _, at = leb(body, at)
        elif kind == 10:
            count, at = leb(body, 0)
            for i in range(count):
                size, start = leb(body, at)
                bodies[imported + i] = body[start:start + size]
                at = start + size
        elif kind == 0:
            section, at = name_of(body, 0)
            if section == "name":
                while at < len(body):
                    sub = body[at]
                    size, at = leb(body, at + 1)
                    if sub == 1:
                        count, p = leb(body, at)
                        for _ in range(count):
                            index, p = leb(body, p)
                            names[index], p = name_of(body, p)
                    at += size
            else:
                other["custom " + section] = len(body)
        else:
            label = {1: "types", 2: "imports", 3: "functions", 6: "globals", 7: "exports",
                     9: "elements", 11: "data", 12: "data count", 4: "tables", 5: "memory"}
            other[label.get(kind, str(kind))] = len(body)
    return names, bodies, other


def defined_symbols(archive):
    """Names an archive defines (functions and data), as llvm-nm prints them."""
    names = set()
    for demangle in ([], ["--demangle"]):  # the name section holds C++ names demangled
        out = subprocess.run(["llvm-nm", "--defined-only", "--no-sort"] + demangle + [archive],
                             capture_output=True, text=True).stdout
        for line in out.splitlines():
            parts = line.split(" ", 2)
            if len(parts) == 3 and parts[1] in "TtDdBbRrVvWw":
                names.add(parts[2])
    return names


def libraries():
    """Library label -> archive paths: the game's, the cached libraries', emscripten's."""
    found = {}
    for folder, _, files in os.walk(BUILD):
        if "CMakeFiles" in folder or "/tests" in folder:
            continue
        for f in files:
            if f.endswith(".a"):
                found.setdefault("game: " + f[3:-2], []).append(os.path.join(folder, f))
    libs = os.path.join(ROOT, "build", "web-libs")
    for line in open(os.path.join(BUILD, "CMakeCache.txt")):  # the folder the build links
        if line.startswith("PENNANTIA_WEB_LIBS:"):
            libs = line.split("=", 1)[1].strip()
    libs_cmake = os.path.join(libs, "libs.cmake")
    for line in open(libs_cmake):
        m = re.match(r'\s*"(.+)"\s*$', line)
        if not m or "googletest" in m.group(1):
            continue
        prefix = m.group(1)
        lib = os.path.join(prefix, "lib")
        for f in (os.listdir(lib) if os.path.isdir(lib) else []):  # header-only: none
            if f.endswith(".a"):
                found.setdefault(os.path.basename(prefix).split("-")[0] + ": " + f[3:-2], []).append(
                    os.path.join(prefix, "lib", f))
    root = subprocess.run(["em-config", "CACHE"], capture_output=True, text=True).stdout.strip()
    system = os.path.join(root, "sysroot", "lib", "wasm32-emscripten")
    for f in sorted(os.listdir(system)):
        if f.endswith(".a") and "-mt" not in f:
            base = re.sub(r"(-(debug|noexcept|except|emu|ww|mt|legacy|asan|ubsan))+", "", f[3:-2])
            found.setdefault("runtime: " + base, []).append(os.path.join(system, f))
    return found


def relink_with_names(out_dir):
    commands = subprocess.run(["ninja", "-C", BUILD, "-t", "commands", "pennantia_web"],
                              capture_output=True, text=True, check=True).stdout.splitlines()
    link = next(c for c in reversed(commands) if "-o dist/pennantia.js" in c)
    # The link alone: what runs after it (copying the page, finishing the folder) is left out.
    link = link.split(" && ")
    link = next(part for part in link if "-o dist/pennantia.js" in part)
    js = os.path.join(out_dir, "pennantia.js")
    link = link.replace("-o dist/pennantia.js", "-o " + shlex.quote(js)) + " --profiling-funcs"
    env = dict(os.environ, NODE_PATH=os.environ.get("NODE_PATH", "/usr/share/nodejs"))
    subprocess.run(link, shell=True, cwd=BUILD, check=True, stdout=subprocess.DEVNULL, env=env)
    return os.path.join(out_dir, "pennantia.wasm")


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--top", type=int, default=30, help="how many of the largest functions to list")
    args = ap.parse_args()
    with tempfile.TemporaryDirectory() as tmp:
        wasm = relink_with_names(tmp)
        names, bodies, other = read_wasm(wasm)
    owners = {}
    for label, archives in libraries().items():
        for archive in archives:
            for symbol in defined_symbols(archive):
                owners.setdefault(symbol, label)
    per = {}
    for index, body in bodies.items():
        name = names.get(index, "")
        label = owners.get(name, "other (generated, or not found)")
        per.setdefault(label, []).append(body)
    total = sum(len(b) for b in bodies.values())
    print("code: %d bytes in %d functions; %s" % (
        total, len(bodies), ", ".join("%s %d" % kv for kv in sorted(other.items(), key=lambda kv: -kv[1]))))
    print("%-40s %10s %6s %12s" % ("library", "code", "share", "gzipped ~"))
    for label, parts in sorted(per.items(), key=lambda kv: -sum(len(b) for b in kv[1])):
        size = sum(len(b) for b in parts)
        packed = len(gzip.compress(b"".join(parts), 9))
        print("%-40s %10d %5.1f%% %12d" % (label, size, 100.0 * size / total, packed))
    print("\nlargest functions:")
    ranked = sorted(bodies.items(), key=lambda kv: -len(kv[1]))[:args.top]
    for index, body in ranked:
        name = names.get(index, "#%d" % index)
        print("%8d  %-28s %s" % (len(body), owners.get(name, "?")[:28], name[:110]))


if __name__ == "__main__":
    sys.exit(main())
