#!/usr/bin/env bash
# Takes the README's screenshots with the game's own screenshot command: plays both modes in a
# window drawn offscreen by Mesa and writes docs/screenshots/*.png, and the animated loops of both
# modes (*.webp, from frames the same command writes).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
scripts/build.sh --target merge-game
OUT=docs/screenshots
mkdir -p "$OUT"
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
game() {
  env -u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$BUILD_DIR/apps/merge-game/merge-game" --seed 3 "$@" > "$WORK/trace.txt" 2>&1 ||
    { cat "$WORK/trace.txt"; exit 1; }
}
shot() { echo "screenshot $OUT/$1.png"; }
# The loops: img2webp (Debian's webp) plays the frames as an animated WebP.
scripts/setup.sh webp
FILMS="$WORK/films"
# filmed FILE FIRST LAST STEP NAME: the script lines FIRST to LAST of FILE with a frame of the loop NAME every STEP seconds of game time; the waits are cut to fit, so the
# game plays as without the frames.
filmed() {
  mkdir -p "$FILMS/$5"
  python3 - "$@" "$FILMS/$5" <<'PY'
import sys
path, first, last, step, out = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), float(sys.argv[4]), sys.argv[6]
lines = open(path).read().split("\n")[first - 1:last]
frames, since = 0, step
def frame():
    global frames, since
    print(f"screenshot {out}/{frames:03d}.png")
    frames, since = frames + 1, 0.0
for line in lines:
    words = line.split()
    if not words or words[0].startswith("#"):
        continue
    if words[0] == "wait":
        left = float(words[1])
        while left > 1e-9:
            if since >= step - 1e-9:
                frame()
            d = min(left, step - since)
            print(f"wait {d:.4f}")
            left, since = left - d, since + d
        continue
    if since >= step - 1e-9:
        frame()
    print(line)
    since += 1 / 60 if words[0] in ("down", "up", "move", "press", "back") else 0
if since >= step - 1e-9:
    frame()
PY
}
# loop NAME MS: the frames of NAME, MS milliseconds each, into $OUT/NAME.webp.
loop() { img2webp -min_size -loop 0 -lossy -q 55 -m 6 -d "$2" "$FILMS/$1"/*.png -o "$OUT/$1.webp" > /dev/null; }

# The splash and the menu, then the example fruit-drop game (made for seed 3) until the pile overflows.
mkdir -p "$WORK/fruit"
echo '{ "coins": 100 }' > "$WORK/fruit/GameData.json"
GAME=examples/fruit_drop_game.script
OVERFLOW=$(grep -n -m1 'wait-object Canvas/FailPanel' "$GAME" | cut -d: -f1)
{
  echo "wait 1.2"; shot boot
  echo "wait-scene MainMenu 20"; echo "wait 3.5"; shot menu
  sed -n "4,200p" "$GAME"; shot fruit-drop
  # Two seconds of merges one into the next, the last one large enough to shake the view.
  sed -n "201,462p" "$GAME"; filmed "$GAME" 463 474 0.05 fruit-drop-merge
  sed -n "475,${OVERFLOW}p" "$GAME"; echo "wait 0.6"; shot fruit-drop-game-over
} > "$WORK/fruit.script"
game --window --data-dir "$WORK/fruit" --script "$WORK/fruit.script"
loop fruit-drop-merge 50

# The battle: buy units with the cards, merge two by dragging (the new card is revealed), start the fight.
mkdir -p "$WORK/battle"
cat > "$WORK/battle.script" <<SCRIPT
wait-scene MainMenu 20
press Canvas/ModeSelection/RemoveAds
press ToasterCanvas/Dialog/PositiveButton
press Canvas/ModeSelection/Play3D
wait-scene GamePlay 10
wait-object Canvas/Pages/MenuPage/Play 10
wait 1
press Canvas/Pages/MenuPage/CardPanel/UnitCards/archar
wait 0.5
press Canvas/Pages/MenuPage/CardPanel/UnitCards/archar
wait 0.5
press Canvas/Pages/MenuPage/CardPanel/UnitCards/sword
wait 0.5
down 315 620
move 250 616
move 180 612
$(shot battle-drag)
move 92 610
up 92 610
wait 2.8
$(shot battle-merge)
wait-object Canvas/MergePanel/GotIt 5
press Canvas/MergePanel/GotIt
wait 1
$(shot battle)
press Canvas/Pages/MenuPage/Play
wait 3
$(echo "wait 2.4" > "$WORK/clash.script"; filmed "$WORK/clash.script" 1 1 0.066 battle-clash)
SCRIPT
# A returning player's coins and finished tutorial, at a level index: returning_player DIR COINS INDEX.
returning_player() {
  game --headless --data-dir "$1" --seconds 0.1
  python3 - "$@" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1] + "/prefs.sqlite")
coins, level = int(sys.argv[2]), int(sys.argv[3])
for k, v in [("VIRTUAL_CURRENCY", coins), ("LEVELS_KEY", level), ("LEVEL_NO_KEY", level + 1), ("LEVEL_TUTORIAL_KEY", 6)]:
    db.execute("INSERT OR REPLACE INTO prefs VALUES(?, ?, NULL)", (k, v))
db.commit()
PY
}
returning_player "$WORK/battle" 1000 0
game --window --data-dir "$WORK/battle" --script "$WORK/battle.script"
loop battle-clash 66

# The fight of level 5 with an army of eight: both sides with their health bars, blows landing with
# their hit effects and numbers, the fallen, and the winner's banner before the game-over page.
mkdir -p "$WORK/fight"
{
  echo "wait-scene MainMenu 20"; echo "press Canvas/ModeSelection/RemoveAds"; echo "press ToasterCanvas/Dialog/PositiveButton"
  echo "press Canvas/ModeSelection/Play3D"
  echo "wait-scene GamePlay 10"; echo "wait-object Canvas/Pages/MenuPage/Play 10"; echo "wait 1"
  for unit in archar sword archar sword archar sword sword archar; do
    echo "press Canvas/Pages/MenuPage/CardPanel/UnitCards/$unit"; echo "wait 0.3"
  done
  echo "wait 1"; echo "press Canvas/Pages/MenuPage/Play"
  echo "wait 3.4"; shot battle-fight
  echo "wait 2.6"; shot battle-fight-late
  echo "wait-object WinnerBanner/Canvas/Panel 60"; echo "wait 0.5"; shot battle-fight-won
} > "$WORK/fight.script"
returning_player "$WORK/fight" 20000 4
game --window --data-dir "$WORK/fight" --script "$WORK/fight.script"
# A new player's tutorial in the battle: each step's hint and hand (the drag's target cell glows), a
# refused drag's notice, the lost first fight's tip, and the card reveal opening in light.
mkdir -p "$WORK/tutorial"
cat > "$WORK/tutorial.script" <<SCRIPT
wait-scene MainMenu 20
wait 2.5
press Canvas/ModeSelection/Play3D
wait-scene GamePlay 10
wait 1.6
$(shot tutorial-1-play)
press Canvas/Pages/MenuPage/Play
wait-object Canvas/Pages/GameOverPage/Next 120
wait 0.5
$(shot tutorial-1-lost)
press Canvas/Pages/GameOverPage/Retry
wait-object Canvas/Pages/MenuPage/Play 10
wait 1.2
$(shot tutorial-2-buy)
press Canvas/Pages/MenuPage/CardPanel/UnitCards/archar
wait 1.15
$(shot tutorial-3-drag)
drag 315 620 310 800 0.4
wait 0.3
$(shot tutorial-3-refused)
wait 3
drag 354 918 540 990 0.6
wait 1
press Canvas/Pages/MenuPage/Play
wait-object Canvas/Pages/GameOverPage/Next 120
wait 0.5
press Canvas/Pages/GameOverPage/Next
wait-object Canvas/Pages/MenuPage/Play 10
wait 1.2
$(shot tutorial-4-buy)
press Canvas/Pages/MenuPage/CardPanel/UnitCards/sword
wait 1.15
$(shot tutorial-5-merge)
drag 540 918 310 657 0.6
wait 0.25
$(shot reveal-1-light)
wait 0.6
$(shot reveal-2-card)
wait-object Canvas/MergePanel/GotIt 5
wait 0.6
$(shot reveal-3-done)
press Canvas/MergePanel/GotIt
wait 0.6
$(shot tutorial-6-play)
SCRIPT
game --window --data-dir "$WORK/tutorial" --script "$WORK/tutorial.script"

# The fruit drop's pause panel over a few fruits, then the skin shop with a pack bought and in use.
mkdir -p "$WORK/pause"
echo '{ "coins": 1200 }' > "$WORK/pause/GameData.json"
{
  echo "wait-scene MainMenu 20"; echo "wait 2.5"
  echo "press Canvas/ModeSelection/Play2D"; echo "wait-scene MergeGameplay 10"
  # the loading screen's interstitial closes 1.5 s into the board
  echo "wait 2"
  for x in 300 760 420 640 250 540 820 360; do printf 'down %s 960\nwait 0.4\nup %s 960\nwait 0.8\n' "$x" "$x"; done
  echo "wait 1.5"; echo "back"; echo "wait 0.5"; shot fruit-drop-pause
  echo "back"; echo "wait 0.5"
  echo "press Canvas/GamePlayPanel/Skins"; echo "wait 0.5"
  echo "press Canvas/SkinsShop/Pack2/Locked"; echo "wait 0.5"
  echo "press Canvas/SkinsShop/Pack2/Unlocked"; echo "wait 0.5"; shot fruit-drop-skins
} > "$WORK/pause.script"
game --window --data-dir "$WORK/pause" --script "$WORK/pause.script"

# Each skin pack on the board, from the example game's first drops: the pieces' shapes and looks.
for skin in 0 1 2 3; do
  name=$(python3 -c "import json; print(json.load(open('data/fruit_drop/skins.json'))['skins'][$skin]['name'].lower())")
  mkdir -p "$WORK/skin$skin"
  echo "{ \"coins\": 100, \"selectedSkinIndex\": $skin }" > "$WORK/skin$skin/GameData.json"
  { sed -n "1,300p" "$GAME"; shot "fruit-skin-$name"; } > "$WORK/skin$skin.script"
  game --window --data-dir "$WORK/skin$skin" --script "$WORK/skin$skin.script"
done

# The mediation console in Debian's Chromium: its browser test takes the shots (desktop and phone).
cmake --build "$BUILD_DIR" --target mediation-server > /dev/null
(cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent &&
  BUILD_DIR="$BUILD_DIR" CONSOLE_SHOTS="../../$OUT" node --test --test-concurrency=1 console.test.js > "$WORK/console.txt" 2>&1) ||
  { cat "$WORK/console.txt"; exit 1; }

# The page in Debian's Chromium on a phone and a desktop: the browser tests take the shots.
scripts/web.sh --build-only > "$WORK/web-build.txt" 2>&1 || { cat "$WORK/web-build.txt"; exit 1; }
(cd tests/web && BUILD_DIR="$BUILD_DIR" WEB_SHOTS="../../$OUT" node --test --test-concurrency=2 play.test.js desktop.test.js \
  > "$WORK/web.txt" 2>&1) || { cat "$WORK/web.txt"; exit 1; }
ls "$OUT"

