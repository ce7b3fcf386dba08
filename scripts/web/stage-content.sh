#!/usr/bin/env bash
# Copies content/ into the folder the web build packs, made smaller for the download:
# - every font cut down to the characters the game can write: printable ASCII and Latin-1
#   (numbers, times, names typed on a keyboard) plus every other character that appears in the
#   content or the game's code;
# - the sounds (all but the shortest clicks, over 8 KB) as IMA ADPCM, a quarter of
#   the size, decoded by the same WAV loader to exactly their original length.
#   scripts/web/stage-content.sh SOURCE_TREE OUT_FOLDER
set -euo pipefail
src=$1
out=$2
command -v pyftsubset >/dev/null || { echo "stage-content: pyftsubset is missing; run ./setup.sh --web" >&2; exit 1; }

rm -rf "$out"
mkdir -p "$out"
cp -r "$src/content/." "$out/"
# What the game reads, not what its authors read.
find "$out" -name "*.md" -delete

chars=$(mktemp)
trap 'rm -f "$chars"' EXIT
python3 - "$src" >"$chars" <<'PY'
import pathlib, sys
root = pathlib.Path(sys.argv[1])
seen = {chr(c) for c in range(0x20, 0x7F)} | {chr(c) for c in range(0xA0, 0x100)}
for folder, patterns in (("content", ("*.json", "*.txt")), ("game", ("*.cpp", "*.hpp")),
                         ("engine", ("*.cpp", "*.hpp"))):
    for pattern in patterns:
        for path in (root / folder).rglob(pattern):
            seen.update(c for c in path.read_text(encoding="utf-8", errors="ignore") if ord(c) >= 0x80)
# The replacement mark, for anything that still slips through.
seen.add("\ufffd")
sys.stdout.write("".join(sorted(seen)))
PY

for font in "$out"/fonts/*.ttf; do
    pyftsubset "$font" --text-file="$chars" --layout-features='kern,liga' --no-hinting \
        --output-file="$font.subset" 2>/dev/null
    mv "$font.subset" "$font"
done
find "$out/sounds" -name '*.wav' -size +8k -print0 2>/dev/null |
    xargs -0 -r python3 "$src/scripts/web/wav_to_adpcm.py" >/dev/null
touch "$out.staged" # beside the folder: everything inside it is packed
