#!/usr/bin/env bash
# Takes the README's screenshots with the game's own screenshot command: plays both modes in a
# window drawn offscreen by Mesa and writes docs/screenshots/*.png.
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

# The splash and the menu, then the example fruit-drop game (made for seed 3) until the pile overflows.
mkdir -p "$WORK/fruit"
echo '{ "coins": 100 }' > "$WORK/fruit/GameData.json"
GAME=examples/fruit_drop_game.script
OVERFLOW=$(grep -n -m1 'wait-object Canvas/FailPanel' "$GAME" | cut -d: -f1)
{
  echo "wait 2.5"; shot boot
  echo "wait-scene MainMenu 20"; echo "wait 2.5"; shot menu
  sed -n "4,200p" "$GAME"; shot fruit-drop
  sed -n "201,${OVERFLOW}p" "$GAME"; echo "wait 0.6"; shot fruit-drop-game-over
} > "$WORK/fruit.script"
game --window --data-dir "$WORK/fruit" --script "$WORK/fruit.script"

# The battle: buy units with the cards, merge two by dragging (the new card is revealed), start the fight.
mkdir -p "$WORK/battle"
cat > "$WORK/battle.script" <<SCRIPT
wait-scene MainMenu 20
press Canvas/ModeSelection/RemoveAds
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

# The fight of level 5 with an army of eight: both sides with their health bars, blows landing with
# their hit effects and numbers, the fallen, and the winner's banner before the game-over page.
mkdir -p "$WORK/fight"
{
  echo "wait-scene MainMenu 20"; echo "press Canvas/ModeSelection/RemoveAds"; echo "press Canvas/ModeSelection/Play3D"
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
ls "$OUT"
