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
press Canvas/Pages/MenuPage/Play
wait 3
$(shot battle-fight)
SCRIPT
# A returning player's coins and finished tutorial.
game --headless --data-dir "$WORK/battle" --seconds 0.1
python3 - "$WORK/battle" <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1] + "/prefs.sqlite")
for k, v in [("VIRTUAL_CURRENCY", 1000), ("LEVELS_KEY", 0), ("LEVEL_NO_KEY", 1), ("LEVEL_TUTORIAL_KEY", 6)]:
    db.execute("INSERT OR REPLACE INTO prefs VALUES(?, ?, NULL)", (k, v))
db.commit()
PY
game --window --data-dir "$WORK/battle" --script "$WORK/battle.script"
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
ls "$OUT"
