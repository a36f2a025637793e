#!/usr/bin/env bash
# Rebuilds resources/fonts/ from the published font packages. Not part of the build: the
# TrueType files it makes are committed. Needs npm (registry access), fonts-liberation2,
# fonts-dejavu-core and /usr/bin/python3 with python3-fonttools and python3-brotli.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
out="$root/resources/fonts"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# family folder name | npm package | files to keep (package paths)
google=(
  "Lora|@expo-google-fonts/lora|400Regular/Lora_400Regular.ttf 700Bold/Lora_700Bold.ttf 400Regular_Italic/Lora_400Regular_Italic.ttf 700Bold_Italic/Lora_700Bold_Italic.ttf"
  "LibreBaskerville|@expo-google-fonts/libre-baskerville|400Regular/LibreBaskerville_400Regular.ttf 700Bold/LibreBaskerville_700Bold.ttf 400Regular_Italic/LibreBaskerville_400Regular_Italic.ttf"
  "CormorantGaramond|@expo-google-fonts/cormorant-garamond|400Regular/CormorantGaramond_400Regular.ttf 700Bold/CormorantGaramond_700Bold.ttf 400Regular_Italic/CormorantGaramond_400Regular_Italic.ttf 700Bold_Italic/CormorantGaramond_700Bold_Italic.ttf"
  "Cinzel|@expo-google-fonts/cinzel|400Regular/Cinzel_400Regular.ttf 700Bold/Cinzel_700Bold.ttf"
  "Forum|@expo-google-fonts/forum|400Regular/Forum_400Regular.ttf"
  "AmaticSC|@expo-google-fonts/amatic-sc|400Regular/AmaticSC_400Regular.ttf 700Bold/AmaticSC_700Bold.ttf"
  "Atma|@expo-google-fonts/atma|Atma_400Regular.ttf Atma_700Bold.ttf"
  "Pacifico|@expo-google-fonts/pacifico|400Regular/Pacifico_400Regular.ttf"
  "GreatVibes|@expo-google-fonts/great-vibes|400Regular/GreatVibes_400Regular.ttf"
  "Kalam|@expo-google-fonts/kalam|400Regular/Kalam_400Regular.ttf 700Bold/Kalam_700Bold.ttf"
  "PatrickHand|@expo-google-fonts/patrick-hand|400Regular/PatrickHand_400Regular.ttf"
  "IndieFlower|@expo-google-fonts/indie-flower|400Regular/IndieFlower_400Regular.ttf"
  "Satisfy|@expo-google-fonts/satisfy|400Regular/Satisfy_400Regular.ttf"
  "Sacramento|@expo-google-fonts/sacramento|400Regular/Sacramento_400Regular.ttf"
  "ShadowsIntoLightTwo|@expo-google-fonts/shadows-into-light-two|400Regular/ShadowsIntoLightTwo_400Regular.ttf"
  "Gelasio|@expo-google-fonts/gelasio|400Regular/Gelasio_400Regular.ttf 700Bold/Gelasio_700Bold.ttf 400Regular_Italic/Gelasio_400Regular_Italic.ttf 700Bold_Italic/Gelasio_700Bold_Italic.ttf"
)

for entry in "${google[@]}"; do
  IFS='|' read -r folder package files <<<"$entry"
  (cd "$work" && npm pack --silent "$package" >/dev/null)
  tgz="$(ls "$work"/*.tgz)"
  mkdir -p "$work/x" "$out/$folder"
  tar xzf "$tgz" -C "$work/x"
  for f in $files; do cp "$work/x/package/$f" "$out/$folder/$(basename "$f" | sed 's/_/-/')"; done
  if [ -f "$work/x/package/LICENSE_FONT" ]; then
    cp "$work/x/package/LICENSE_FONT" "$out/$folder/LICENSE.txt"
  else
    # Some packages omit the licence text: take the copyright notice from the font itself
    # and the licence text from the first family (Lora, OFL 1.1).
    first="$(ls "$out/$folder"/*.ttf | head -1)"
    { /usr/bin/python3 -c 'import sys; from fontTools.ttLib import TTFont; print(TTFont(sys.argv[1])["name"].getDebugName(0))' "$first"
      tail -n +2 "$out/Lora/LICENSE.txt"; } >"$out/$folder/LICENSE.txt"
  fi
  rm -rf "$work/x" "$tgz"
done

# Clicker Script is published only as WOFF2 subsets: merge the Latin and Latin Extended
# subsets back into one TrueType file.
(cd "$work" && npm pack --silent @fontsource/clicker-script >/dev/null)
mkdir -p "$work/x" "$out/ClickerScript"
tar xzf "$work"/fontsource-clicker-script-*.tgz -C "$work/x"
/usr/bin/python3 - "$work/x/package/files" "$out/ClickerScript/ClickerScript-400Regular.ttf" <<'PY'
import sys
from fontTools.ttLib import TTFont
from fontTools.merge import Merger
src, dst = sys.argv[1], sys.argv[2]
parts = []
for name in ("clicker-script-latin-400-normal.woff2", "clicker-script-latin-ext-400-normal.woff2"):
    f = TTFont(f"{src}/{name}")
    f.flavor = None
    path = f"{src}/{name}.ttf"
    f.save(path)
    parts.append(path)
merged = Merger().merge(parts)
merged.save(dst)
PY
cp "$work/x/package/LICENSE" "$out/ClickerScript/LICENSE.txt"

# Metric-compatible substitutes for the proprietary families.
mkdir -p "$out/Liberation" "$out/DejaVu"
for f in Serif Sans Mono; do
  for s in Regular Bold Italic BoldItalic; do cp "/usr/share/fonts/truetype/liberation2/Liberation$f-$s.ttf" "$out/Liberation/"; done
done
cp /usr/share/doc/fonts-liberation2/copyright "$out/Liberation/LICENSE.txt"
for s in "" -Bold -Oblique -BoldOblique; do cp "/usr/share/fonts/truetype/dejavu/DejaVuSans$s.ttf" "$out/DejaVu/"; done
cp /usr/share/doc/fonts-dejavu-core/copyright "$out/DejaVu/LICENSE.txt"
echo "fonts written to $out"
