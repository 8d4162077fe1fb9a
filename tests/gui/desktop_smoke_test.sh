#!/usr/bin/env bash
# Starts the real desktop program under Xvfb (1920 x 1080), without a window manager and
# under openbox (where it is installed), from a settings file that chooses quicksort
# and no sizes, so the first set fills the screen. In each session: the control panel
# must be painted (its area in a screenshot is not one colour); typing 800 rows and 600
# columns must leave the processing window centred, frame included; a run started with
# the start button must end in a painted report box, and after OK the control panel
# must be back. Under openbox the program is then closed and started again: the
# processing window must come back at the same place.
# The full-screen set must cover the screen exactly, without a frame.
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
INI
if [ "$wm" = openbox ]; then
  openbox >/dev/null 2>&1 &
  for _ in $(seq 1 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
fi
pid=
start_program() {
  ./ordnarium 2>>program.log &
  pid=$!
}
stop_program() { [ -n "$pid" ] && kill "$pid" 2>/dev/null || true; }
trap stop_program EXIT
fail() { echo "FAIL ($wm): $*" >&2; exit 1; }
# Waits (loaded machines are slow) until a visible window of that name exists.
find_window() {
  for _ in $(seq 1 300); do
    id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 "$pid" 2>/dev/null || { echo "the program ended" >&2; return 1; }
    sleep 0.1
  done
  fail "no window named '$1'"
}
# "x y w h" of a window's client area on the screen.
client_rect() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
    /^  Width/{w=$2} /^  Height/{h=$2} END{print x, y, w, h}'
}
# "x y w h" of a window with the frame the window manager put around it.
frame_rect() {
  read -r x y w h <<<"$(client_rect "$1")"
  local extents l=0 r=0 t=0 b=0
  extents="$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')"
  [ -n "$extents" ] && read -r l r t b <<<"$extents"
  echo "$((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))"
}
# A window painted black (or not at all) shows one colour over its whole area.
expect_painted() {
  read -r x y w h <<<"$(client_rect "$1")"
  import -window root shot.png
  colours="$(convert shot.png -crop "${w}x${h}+${x}+${y}" +repage -format %k info:)"
  [ "$colours" -gt 1 ] || fail "$2 shows a single colour (black or unpainted)"
  echo "$2 painted ($colours colours)"
}
type_into() {  # the spin edit at (x, y) in the panel gets a number typed
  xdotool mousemove --window "$panel" "$1" "$2" click 1
  sleep 0.3
  xdotool key ctrl+a type "$3"
  xdotool key Tab
}
wait_for_width() {
  for _ in $(seq 1 100); do
    read -r _ _ w _ <<<"$(client_rect "$1")"
    [ "$w" = "$2" ] && return 0
    sleep 0.1
  done
  fail "the processing window did not become $2 pixels wide ($3; it is $(client_rect "$1"))"
}

start_program
panel="$(find_window '^Ordnarium - Animation verschiedener Sortier- und Mischungsalgorithmen$')"
window="$(find_window '^Sortieren$')"
sleep 1
# A set as large as the screen is shown borderless, covering the screen exactly.
read -r fx fy fw fh <<<"$(frame_rect "$window")"
[ "$fx $fy $fw $fh" = "0 0 $screen_w $screen_h" ] ||
  fail "the full-screen set stands in $fw x $fh at $fx, $fy with its frame"
expect_painted "$panel" "the control panel over the full-screen set"
# The list of ComboBox2 (8, 66, 449 x 21) opens below it, over the processing window.
read -r px py _ _ <<<"$(client_rect "$panel")"
xdotool mousemove --window "$panel" 200 76 click 1
sleep 0.5
import -window root shot.png
colours="$(convert shot.png -crop "440x200+$((px + 10))+$((py + 95))" +repage -format %k info:)"
[ "$colours" -gt 1 ] || fail "the open drop-down list shows a single colour"
echo "drop-down list painted ($colours colours)"
xdotool key Escape
sleep 0.3

# Spaltenanzahl (80, 90) and Zeilenanzahl (224, 90), 61 x 22 each.
type_into 254 101 800
type_into 110 101 600
wait_for_width "$window" 600 "after typing"
sleep 0.5
read -r fx fy fw fh <<<"$(frame_rect "$window")"
echo "processing window with its frame: $fw x $fh at $fx, $fy"
dx=$((2 * fx + fw - screen_w)); dy=$((2 * fy + fh - screen_h))
[ "${dx#-}" -le 1 ] && [ "${dy#-}" -le 1 ] || fail "the window is not centred (off by $dx/2, $dy/2)"
expect_painted "$panel" "the control panel after the new size"

# Button2 "Sortieren" (506, 214, 119 x 40 in the panel).
xdotool mousemove --window "$panel" 565 234 click 1
report="$(find_window '^Ordnarium$')"
echo "report box: window $report"
sleep 0.3
expect_painted "$report" "the report box"
xdotool windowfocus "$report" key Return
back=
for _ in $(seq 1 300); do
  if ! xdotool search --onlyvisible --name '^Ordnarium$' >/dev/null 2>&1 &&
     xdotool search --onlyvisible --name '^Ordnarium - Animation' >/dev/null 2>&1; then
    back=1
    break
  fi
  sleep 0.1
done
[ -n "$back" ] || fail "the control panel did not come back after the report"
echo "control panel back after OK"
[ "$wm" = openbox ] || exit 0

# Closed through the window manager, the program keeps the place for the next start.
xdotool windowactivate --sync "$panel" key alt+F4
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the program did not end on closing the panel"
grep -q '^Form2.left=' ordnarium.ini || fail "no window position saved"
start_program
panel="$(find_window '^Ordnarium - Animation')"
window="$(find_window '^Sortieren$')"
wait_for_width "$window" 600 "after a restart"
sleep 0.5
read -r gx gy _ _ <<<"$(frame_rect "$window")"
[ "$gx $gy" = "$fx $fy" ] || fail "after a restart the window stands at $gx, $gy, not at $fx, $fy"
echo "after a restart at the same place"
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
