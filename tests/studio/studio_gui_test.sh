#!/usr/bin/env bash
# Drives ordnarium-studio under Xvfb and openbox with xdotool: chooses two entries by
# search, records them, plays, pauses, steps back and forth, seeks, and compares the
# panes on the screen with the picture studio_frame draws for the same calls, and saves
# the race as an MP4 through "Video speichern …"; then records four long runs, types
# into the search while they record, cancels them, and closes the window during another.
# Usage: studio_gui_test.sh PATH_TO_ORDNARIUM_STUDIO PATH_TO_STUDIO_FRAME [SHOT_FOLDER]
set -euo pipefail
studio="$(realpath "$1")"
frame="$(realpath "$2")"
shots="${3:+$(realpath "$3")}"
for tool in xvfb-run xdotool xwininfo import convert compare openbox; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work="$(mktemp -d)"
[ -n "${STUDIO_KEEP:-}" ] && echo "work: $work" || trap 'rm -rf "$work"' EXIT

cat > "$work/session.sh" <<'SESSION'
set -euo pipefail
cd "$1"
studio="$2"; frame="$3"; shots="$4"; supp="$5"
openbox >/dev/null 2>&1 &
for _ in $(seq 1 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q window && break; sleep 0.1; done
# A sanitizer build reports leaks at the exit; the session bus's own is not ours.
LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$supp" "$studio" 2>studio.log &
pid=$!
trap 'kill "$pid" 2>/dev/null || true' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
id=
for try in $(seq 1 300); do
  id="$(xdotool search --name "Vergleich und Wiedergabe" 2>/dev/null | head -n 1 || true)"
  [ -n "$id" ] && xwininfo -id "$id" | grep -q "IsViewable" && break
  # A window asked to be shown while the window manager was still starting up may be
  # left unmapped: ask again.
  [ -n "$id" ] && [ $((try % 30)) = 0 ] && xdotool windowmap "$id" 2>/dev/null || true
  kill -0 "$pid" 2>/dev/null || fail "the studio ended"
  sleep 0.1
done
[ -n "$id" ] || { cat studio.log >&2; fail "no studio window"; }
xwininfo -id "$id" | grep -q "IsViewable" || { xwininfo -id "$id" >&2; fail "the studio window is not shown"; }
[ "$(xdotool getwindowname "$id")" = "Ordnarium Studio – Vergleich und Wiedergabe" ] ||
  fail "the window is named '$(xdotool getwindowname "$id")'"
xdotool windowactivate --sync "$id" >/dev/null 2>&1 || true
shot() { import -window root "$1"; }
keep() { [ -n "$shots" ] && cp "$1" "$shots/$2" || true; }
# The panes' area, "w h x y": the bounding box of their background colour, after the
# few pixels of that colour elsewhere (in the edges of letters) were eroded away.
panes_rect() {
  local bw bh bx by
  read -r bw bh bx by <<<"$(convert "$1" -fill black +opaque "#2B2B2B" -fill white -opaque "#2B2B2B" \
    -morphology Erode Square:2 -trim -format "%w %h %X %Y" info: | tr -d '+')"
  echo "$((bw + 4)) $((bh + 4)) $((bx - 2)) $((by - 2))"
}
# Waits until the panes show something other than the last picture (or anything).
wait_change() {
  local before="$1"
  for _ in $(seq 1 300); do
    shot now.png
    read -r w h x y <<<"$(panes_rect now.png)"
    if [ "$w" -gt 200 ] && [ "$h" -gt 200 ]; then
      convert now.png -crop "${w}x${h}+${x}+${y}" +repage current.png
      colours="$(convert current.png -format %k info:)"
      if [ "$colours" -gt 20 ] && { [ -z "$before" ] || ! compare -metric AE "$before" current.png null: 2>/dev/null; }; then
        return 0
      fi
    fi
    sleep 0.1
  done
  fail "the panes did not change"
}
# The panes must come to show exactly studio_frame's picture at that position; with a
# second argument only that many columns from the left (a finished pane's report names
# its measured duration, which two runs need not share).
expect_frame() {
  local cw="${2:-$w}"
  "$frame" 36,178 100 100 "$w" "$h" "$1" expected-full.ppm >/dev/null
  convert expected-full.ppm -crop "${cw}x${h}+0+0" +repage expected.ppm
  for _ in $(seq 1 100); do
    shot now.png
    convert now.png -crop "${cw}x${h}+${x}+${y}" +repage screen.png
    differing="$(compare -metric AE screen.png expected.ppm diff.png 2>&1 || true)"
    [ "$differing" = "0" ] && { echo "panes at $1 as drawn"; return 0; }
    sleep 0.1
  done
  where="$(compare screen.png expected.ppm -compose src -highlight-color white -lowlight-color black \
    diff.png >/dev/null 2>&1; convert diff.png -trim -format "%wx%h%X%Y" info: 2>/dev/null || true)"
  [ -n "$shots" ] && cp screen.png "$shots/studio-differs.png"
  fail "at $1 the panes differ from the drawn picture in $differing pixels (at $where)"
}
type_search() { xdotool type --delay 15 "$1"; xdotool key Return; }

keep "$(shot start.png; echo start.png)" studio-start.png
type_search "Bubble"
type_search "Quicksort original"
xdotool key ctrl+Return
wait_change ""
keep now.png studio-recorded.png
cp current.png first.png
# Play, then pause once the picture moved.
xdotool key space
wait_change first.png
xdotool key space
# Paused: the picture stands still.
shot still.png
for _ in $(seq 1 100); do
  sleep 0.1
  shot now.png
  compare -metric AE still.png now.png null: >/dev/null 2>&1 && break
  cp now.png still.png
done
compare -metric AE still.png now.png null: >/dev/null 2>&1 || fail "the picture goes on after the pause"
keep now.png studio-paused.png
# Steps: from the start three forward, from the end three back.
xdotool key Home; sleep 0.2
wait_change "" ; expect_frame 0
xdotool key Right Right Right Right Left
expect_frame 3
xdotool key End
xdotool key Left Left Left
# Quicksort has ended by then: the left pane (bubble sort, still running) is compared.
expect_frame end-3 $((w / 2 - 4))
keep now.png studio-end.png
# Seek: drag the bar's handle from the end to the middle.
cp screen.png before-seek.png
bar_y=$((y + h + 8))
xdotool mousemove "$((x + w - 8))" "$bar_y" mousedown 1
for step in 1 2 3 4; do xdotool mousemove "$((x + w - 8 - step * w / 8))" "$bar_y"; sleep 0.05; done
xdotool mouseup 1
wait_change before-seek.png
keep now.png studio-seek.png
xdotool key Home
expect_frame 0
# "Ton" on (M) without a sound device: it plays on, silent, with no box and no wait.
cp screen.png before-sound.png
xdotool key m space
wait_change before-sound.png
xdotool key space
windows="$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null | wc -l)"
[ "$windows" -le 1 ] || fail "with Ton on the studio shows $windows windows"
echo "played with Ton on"
# "Video speichern …" (the window's bottom right corner) writes the race as an MP4, with
# its sound since Ton is on.
read -r wx wy ww wh <<<"$(xwininfo -id "$id" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4}
  /^  Width/{w=$2} /^  Height/{h=$2} END{print x, y, w, h}')"
xdotool mousemove "$((wx + ww - 60))" "$((wy + wh - 18))" click 1
for _ in $(seq 1 100); do
  xdotool search --onlyvisible --name "Video speichern" >/dev/null 2>&1 && break
  sleep 0.1
done
xdotool key ctrl+a
xdotool type --delay 10 "$PWD/race.mp4"
xdotool key Return
for _ in $(seq 1 300); do [ -s race.mp4 ] && break; sleep 0.1; done
[ "$(head -c 8 race.mp4 | tail -c 4)" = "ftyp" ] || fail "no MP4 video was saved"
echo "race video saved"
# A key never ends the studio.
xdotool key Escape q x
sleep 0.3
kill -0 "$pid" 2>/dev/null || fail "a key ended the studio"
# A long recording (four entries of 8000 columns, seconds each) runs while the window
# answers: its transport goes grey, the search field takes text and filters the list,
# and Esc cancels it with the recordings before still shown.
shot idle.png
convert idle.png -crop "${w}x${h}+${x}+${y}" +repage panes-before.png
transport() { convert "$1" -crop "${w}x40+${x}+$((y + h))" +repage "$2"; }
choices() { convert "$1" -crop "${x}x$((h / 2))+0+${y}" +repage "$2"; }
transport idle.png transport-idle.png
xdotool key ctrl+f
type_search 40
type_search 208
xdotool key ctrl+f Tab Tab ctrl+a
xdotool type --delay 15 8000
xdotool key ctrl+Return
recording() { shot now.png; transport now.png transport-now.png; ! compare -metric AE transport-idle.png transport-now.png null: 2>/dev/null; }
for _ in $(seq 1 100); do recording && break; sleep 0.1; done
recording || fail "the transport stays on while recording"
keep now.png studio-recording.png
choices now.png choices-before.png
xdotool key ctrl+f
xdotool type --delay 15 "Heap"
for _ in $(seq 1 100); do
  shot now.png; choices now.png choices-now.png
  compare -metric AE choices-before.png choices-now.png null: 2>/dev/null || break
  sleep 0.1
done
compare -metric AE choices-before.png choices-now.png null: 2>/dev/null && fail "the search field took no text while recording"
recording || fail "the recording ended before the window answered"
echo "the window answers while it records"
xdotool key Escape
for _ in $(seq 1 100); do recording || break; sleep 0.1; done
recording && fail "Esc did not cancel the recording"
shot now.png
convert now.png -crop "${w}x${h}+${x}+${y}" +repage panes-after.png
compare -metric AE panes-before.png panes-after.png null: 2>/dev/null || fail "the cancelled recording changed the panes"
keep now.png studio-cancelled.png
echo "recording cancelled"
# Closing the window while it records ends the recording and the studio cleanly.
xdotool key ctrl+Return
for _ in $(seq 1 100); do recording && break; sleep 0.1; done
recording || fail "the second recording did not start"
xdotool key alt+F4
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "the studio did not end when closed while recording"
code=0; wait "$pid" || code=$?
[ "$code" = 0 ] || { cat studio.log >&2; fail "the studio closed while recording ended with $code"; }
grep -q "terminate" studio.log && { cat studio.log >&2; fail "the studio ended badly"; }
echo "studio driven"
SESSION

# No key repeats: on a loaded machine a key's release may come late enough for the
# server to repeat it, and one step would become two.
xvfb-run -a -s "-screen 0 1600x1000x24 -ardelay 100000 -arinterval 100000" \
  bash "$work/session.sh" "$work" "$studio" "$frame" "$shots" "$(dirname "$(realpath "$0")")/lsan.supp"
