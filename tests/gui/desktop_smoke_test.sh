#!/usr/bin/env bash
# Starts the real desktop program under Xvfb from a prepared settings file, finds both
# windows by their captions, starts a run with the start button and waits for the
# report box; after OK the control panel must be back.
# Usage: desktop_smoke_test.sh PATH_TO_ORDNARIUM
set -euo pipefail
program="$1"
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# The settings file lies beside the program: run a copy of it in the scratch folder.
cp "$program" "$work/ordnarium"
cat > "$work/ordnarium.ini" <<'INI'
[options]
ComboBox1.Itemindex=178
SpinEdit1.Value=0
SpinEdit2.Value=400
SpinEdit3.Value=300
SpinEdit7.Value=300
INI

cat > "$work/session.sh" <<'SESSION'
set -euo pipefail
cd "$1"
./ordnarium 2>program.log &
pid=$!
trap 'kill $pid 2>/dev/null || true' EXIT
# Waits (loaded machines are slow) until a visible window of that name exists.
find_window() {
  for _ in $(seq 1 300); do
    id="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)"
    [ -n "$id" ] && { echo "$id"; return 0; }
    kill -0 $pid 2>/dev/null || { echo "the program ended" >&2; return 1; }
    sleep 0.1
  done
  echo "FAIL: no window named '$1'" >&2
  return 1
}
panel="$(find_window '^Ordnarium - Animation verschiedener Sortier- und Mischungsalgorithmen$')"
echo "control panel: window $panel"
window="$(find_window '^Sortieren$')"
echo "processing window: window $window"
# Button2 "Sortieren" (506, 214, 119 x 40 in the panel).
xdotool mousemove --window "$panel" 565 234 click 1
report="$(find_window '^Ordnarium$')"
echo "report box: window $report"
xdotool windowfocus "$report" key Return
for _ in $(seq 1 300); do
  if ! xdotool search --onlyvisible --name '^Ordnarium$' >/dev/null 2>&1 &&
     xdotool search --onlyvisible --name '^Ordnarium - Animation' >/dev/null 2>&1; then
    echo "control panel back after OK"
    exit 0
  fi
  sleep 0.1
done
echo "FAIL: the control panel did not come back after the report" >&2
exit 1
SESSION
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/session.sh" "$work"
