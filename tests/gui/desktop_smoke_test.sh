#!/usr/bin/env bash
# Starts the real desktop program under Xvfb (1920 x 1080), without a window manager and
# under openbox (where it is installed), from a settings file that chooses quicksort
# and no sizes, so the first set fills the screen, and centres the control panel. In
# each session: the full-screen set
# must cover the screen exactly, without a frame; the control panel and an opened
# drop-down list must be painted (their areas in a screenshot are not one colour);
# after typing 800 rows and 600 columns the processing window must stand on the screen
# and clear of the panel, frames included; a run started with the start button must end
# in a painted report box, and after OK the control panel must be back. Then sets of
# 600 x 400, 40 x 40 and 10 x 10 must stand clear of the panel; the first notch of the
# wheel over the 10-element set must zoom it, and at zoom 8 it must stay clear, also
# after the panel was moved over it (the panel stays where it was put). Under openbox
# the program is then closed and started again: the processing window must come back
# at the same place.
# Every step waits for the condition it needs (a window shown, an area painted, a size
# reached), up to a generous time, never for a fixed time.
# Usage: desktop_smoke_test.sh PATH_TO_ORDNARIUM
set -euo pipefail
program="$1"
for tool in xvfb-run xdotool xwininfo xprop import convert; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The settings file lies beside the program: run a copy of it in the scratch folder.
cp "$program" "$work/ordnarium"

cat > "$work/session.sh" <<'SESSION'
set -euo pipefail
cd "$1"
wm="$2"
readonly screen_w=1920 screen_h=1080
cat > ordnarium.ini <<'INI'
[options]
ComboBox1.Itemindex=178
SpinEdit1.Value=0
Form1.left=644
Form1.top=313
INI
pid=
fail() { echo "FAIL ($wm): $*" >&2; exit 1; }
# No call of a tool may hang the session.
X() { timeout 10 xdotool "$@"; }
# Retries a condition until it holds (loaded machines are slow); fails after 30 s.
# Usage: wait_for WHAT COMMAND...
wait_for() {
  local what="$1"; shift
  for _ in $(seq 1 300); do
    "$@" && return 0
    [ -z "$pid" ] || kill -0 "$pid" 2>/dev/null || fail "the program ended while waiting for $what"
    sleep 0.1
  done
  local state=
  [ -n "${window:-}" ] && state="processing window $(frame_rect "$window" 2>/dev/null || true)"
  [ -n "${panel:-}" ] && state="$state, panel $(frame_rect "$panel" 2>/dev/null || true)"
  fail "timed out waiting for $what ($state)"
}
if [ "$wm" = openbox ]; then
  openbox >/dev/null 2>&1 &
  wait_for "openbox to manage the screen" \
    bash -c 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window'
fi
start_program() {
  ./ordnarium 2>>program.log &
  pid=$!
}
stop_program() { [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; }
trap stop_program EXIT
# The id of a visible window whose name matches; empty when there is none.
visible_window() { X search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true; }
find_window() {
  local id=
  has_window() { id="$(visible_window "$1")"; [ -n "$id" ]; }
  wait_for "a window named '$1'" has_window "$1"
  echo "$id"
}
# "x y w h" of a window's client area on the screen.
client_rect() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /^  Width/{w=$2} /^  Height/{h=$2} END{print x, y, w, h}'
}
# "x y w h" of a window with the frame the window manager put around it.
frame_rect() {
  local x y w h extents l=0 r=0 t=0 b=0
  read -r x y w h <<<"$(client_rect "$1")"
  extents="$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')"
  [ -n "$extents" ] && read -r l r t b <<<"$extents"
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
# A window painted black (or not at all) shows one colour over its whole area.
painted() {
  local x y w h colours
  read -r x y w h <<<"$(client_rect "$1")"
  import -window root shot.png
  colours="$(convert shot.png -crop "${w}x${h}+${x}+${y}" +repage -format %k info:)"
  [ "$colours" -gt 1 ]
}
expect_painted() {
  wait_for "$2 to be painted" painted "$1"
  echo "$2 painted"
}
# The panel is shown on top: the silver corners of its bands are on the screen where it
# stands (no column of a set has that colour).
panel_on_top() {
  local x y w h spot
  read -r x y w h <<<"$(client_rect "$panel")"
  import -window root shot.png
  for spot in "$((x + w - 1)),$((y + 1))" "$((x + w - 1)),$((y + h - 1))" "$((x + 1)),$((y + h - 1))"; do
    [ "$(convert shot.png -format "%[hex:p{$spot}]" info:)" = C0C0C0 ] || return 1
  done
}
covers_screen() { [ "$(frame_rect "$window")" = "0 0 $screen_w $screen_h" ]; }
# The processing window stands on the screen and its frame does not meet the panel's.
clear_of_panel() {
  local wx wy ww wh px py pw ph
  read -r wx wy ww wh <<<"$(frame_rect "$window")"
  read -r px py pw ph <<<"$(frame_rect "$panel")"
  [ "$wx" -ge 0 ] && [ "$wy" -ge 0 ] && [ $((wx + ww)) -le $screen_w ] && [ $((wy + wh)) -le $screen_h ] &&
    { [ $((wx + ww)) -le "$px" ] || [ $((px + pw)) -le "$wx" ] ||
      [ $((wy + wh)) -le "$py" ] || [ $((py + ph)) -le "$wy" ]; }
}
expect_clear_of_panel() {
  wait_for "the processing window beside the panel ($1)" clear_of_panel
  echo "$1: the processing window stands at $(frame_rect "$window"), clear of the panel at $(frame_rect "$panel")"
}
has_size() {  # has_size WINDOW WIDTH|- HEIGHT|-
  local w h
  read -r _ _ w h <<<"$(client_rect "$1")"
  { [ "$2" = - ] || [ "$w" = "$2" ]; } && { [ "$3" = - ] || [ "$h" = "$3" ]; }
}
focused() { [ "$(X getwindowfocus 2>/dev/null)" = "$1" ]; }
# The spin edit at (x, y) in the panel gets a number typed, once the panel has the focus.
type_into() {
  wait_for "the panel on top" panel_on_top
  X mousemove --window "$panel" "$1" "$2" click 1
  wait_for "the panel to have the keyboard focus" focused "$panel"
  X key ctrl+a type "$3"
  X key Tab
}
# Spaltenanzahl (80, 90) and Zeilenanzahl (224, 90), 61 x 22 each.
type_set() {  # type_set COLUMNS ROWS: the window's client area ends up ROWS high
  type_into 110 101 "$1"
  type_into 254 101 "$2"
}
visible_count() { { X search --onlyvisible --pid "$pid" 2>/dev/null || true; } | wc -l; }

start_program
panel="$(find_window '^Ordnarium - Animation verschiedener Sortier- und Mischungsalgorithmen$')"
window="$(find_window '^Sortieren$')"
wait_for "the full-screen set to cover the screen without a frame" covers_screen
echo "the full-screen set covers the screen"
wait_for "the panel on top of the full-screen set" panel_on_top
expect_painted "$panel" "the control panel over the full-screen set"
# The list of ComboBox2 (8, 66, 449 x 21) opens as a window of its own.
before="$(visible_count)"
X mousemove --window "$panel" 200 76 click 1
list_open() { [ "$(visible_count)" -gt "$before" ]; }
wait_for "the drop-down list to open" list_open
list="$(X search --onlyvisible --pid "$pid" | grep -v -x -e "$panel" -e "$window" | head -n 1)"
expect_painted "$list" "the open drop-down list"
X key Escape
list_closed() { [ "$(visible_count)" -le "$before" ]; }
wait_for "the drop-down list to close" list_closed

type_into 254 101 800
type_into 110 101 600
wait_for "the 600 x 800 set" has_size "$window" 600 800
expect_clear_of_panel "600 x 800"
expect_painted "$panel" "the control panel after the new size"

# Button2 "Sortieren" (506, 214, 119 x 40 in the panel).
wait_for "the panel on top" panel_on_top
X mousemove --window "$panel" 565 234 click 1
report="$(find_window '^Ordnarium$')"
expect_painted "$report" "the report box"
focus_report() { X windowfocus "$report" 2>/dev/null; focused "$report"; }
wait_for "the report box to have the keyboard focus" focus_report
X key Return
panel_back() { [ -z "$(visible_window '^Ordnarium$')" ] && [ -n "$(visible_window '^Ordnarium - Animation')" ]; }
wait_for "the control panel to come back after the report" panel_back
echo "control panel back after OK"

type_set 600 400
wait_for "the 600 x 400 set" has_size "$window" 600 400
expect_clear_of_panel "600 x 400"
type_set 40 40
wait_for "the 40 x 40 set" has_size "$window" - 40
expect_clear_of_panel "40 x 40"
type_set 10 10
wait_for "the 10 x 10 set" has_size "$window" - 10
expect_clear_of_panel "10 x 10"
# One notch of the wheel over the set zooms it by 2 (buttons 4 and 5 are the wheel).
X mousemove --window "$window" 5 5 click 4
wait_for "the first notch of the wheel to zoom the 10 x 10 set" has_size "$window" - 20
expect_clear_of_panel "10 x 10 at zoom 2"
X mousemove --window "$window" 5 5 click --repeat 6 --delay 20 4
wait_for "the 10 x 10 set at zoom 8" has_size "$window" - 80
expect_clear_of_panel "10 x 10 at zoom 8"
# The panel moved over the set stays where it was put; the set moves aside.
read -r wx wy _ _ <<<"$(frame_rect "$window")"
X windowmove "$panel" "$wx" "$wy"
# Where a window manager puts the frame or the client, the panel stands near the place.
panel_moved() {
  local px py
  read -r px py _ _ <<<"$(client_rect "$panel")"
  [ $((px - wx)) -le 40 ] && [ $((wx - px)) -le 40 ] && [ $((py - wy)) -le 40 ] && [ $((wy - py)) -le 40 ]
}
wait_for "the panel to move to $wx, $wy" panel_moved
expect_clear_of_panel "10 x 10 at zoom 8 after the panel was moved over it"
panel_moved || fail "the panel left the place it was moved to: it stands at $(client_rect "$panel")"
[ "$wm" = openbox ] || exit 0

# Closed through the window manager, the program keeps the place for the next start.
read -r fx fy fw fh <<<"$(frame_rect "$window")"
activate_panel() { X windowactivate "$panel" 2>/dev/null; [ "$(X getactivewindow 2>/dev/null)" = "$panel" ]; }
wait_for "the panel to be the active window" activate_panel
X key alt+F4
old="$pid"
pid=
ended() { ! kill -0 "$old" 2>/dev/null; }
wait_for "the program to end on closing the panel" ended
grep -q '^Form2.left=' ordnarium.ini || fail "no window position saved"
start_program
panel="$(find_window '^Ordnarium - Animation')"
window="$(find_window '^Sortieren$')"
wait_for "the 10 x 10 set at zoom 8 after a restart" has_size "$window" - 80
at_old_place() { local gx gy; read -r gx gy _ _ <<<"$(frame_rect "$window")"; [ "$gx $gy" = "$fx $fy" ]; }
wait_for "the processing window to come back at $fx, $fy after a restart" at_old_place
echo "after a restart at the same place"
expect_clear_of_panel "after a restart"
expect_painted "$panel" "the control panel after a restart"
SESSION

run_session() {
  echo "--- session: $1"
  xvfb-run -a -s "-screen 0 1920x1080x24" bash "$work/session.sh" "$work" "$1"
}
run_session none
if command -v openbox >/dev/null; then
  run_session openbox
else
  echo "openbox is not installed (scripts/install-deps gui): the session under it is left out"
fi
