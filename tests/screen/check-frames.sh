#!/usr/bin/env bash
# Starts the program under a real window manager (openbox on a virtual X display of its own) on
# screens of common sizes, and at twice the scale, and checks that the frames of the main window
# and of the options dialog - the windows with the title bars and borders the window manager
# draws - lie on the screen, also when a saved window larger than the screen is restored.
# Usage: check-frames.sh PROGRAM
set -euo pipefail
program=$1
work=$(mktemp -d)
xvfb_pid=
wm_pid=
app_pid=

stop() {
  local pid
  for pid in "$app_pid" "$wm_pid" "$xvfb_pid"; do
    if [ -n "$pid" ]; then
      kill "$pid" 2>/dev/null || true
      wait "$pid" 2>/dev/null || true
    fi
  done
  app_pid= wm_pid= xvfb_pid=
  return 0
}
trap 'stop; rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in Xvfb openbox xdotool xwininfo xprop; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh installs it)"
done

# Polls a command every tenth of a second for up to $POLL_SECONDS seconds (five by default).
poll() {
  local i
  for i in $(seq $((${POLL_SECONDS:-5} * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Starting a process may take a while on a busy machine.
poll_start() {
  POLL_SECONDS=20 poll "$@"
}

# A display of WIDTHxHEIGHT whose number Xvfb chooses, so that checks can run side by side, and
# openbox managing it.
start_display() {
  : >"$work/display"
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb_pid=$!
  poll_start test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=":$(head -n1 "$work/display")"
  screen_size=$1
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  poll_start eval 'xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"' || fail "openbox did not start"
}

start_program() {
  QT_QPA_PLATFORM=xcb XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" "$program" \
    >"$work/program.log" 2>&1 &
  app_pid=$!
}

# The visible window whose name matches, once it is there.
window_named() {
  timeout 20 xdotool search --sync --onlyvisible --name "$1" 2>/dev/null | head -n1 || fail "no window named '$1' appeared"
}

# Left, top, right and bottom of a window with the frame the window manager draws around it.
frame_of() {
  local info extents
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
  [ -n "$extents" ] || return 1
  awk -v extents="$extents" '
    /Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF }
    END { split(extents, e, ","); print x - e[1], y - e[3], x + w + e[2], y + h + e[4] }' <<<"$info"
}

frame_on_screen() {
  local frame
  frame=$(frame_of "$1") || return 1
  read -r left top right bottom <<<"$frame"
  [ "$left" -ge 0 ] && [ "$top" -ge 0 ] && [ "$right" -le "${screen_size%x*}" ] && [ "$bottom" -le "${screen_size#*x}" ]
}

# The window manager may move the window once more when it has drawn the frame: the frame must
# come to lie on the screen and stay there.
check_on_screen() {
  local window=$1 label=$2
  if ! POLL_SECONDS=15 poll frame_on_screen "$window"; then
    fail "$label on $screen_size (scale ${QT_SCALE_FACTOR:-1}): frame $(frame_of "$window" || echo unknown) is not on the screen"
  fi
  sleep 0.3
  frame_on_screen "$window" || fail "$label on $screen_size (scale ${QT_SCALE_FACTOR:-1}): moved off the screen: $(frame_of "$window")"
  echo "$label on $screen_size (scale ${QT_SCALE_FACTOR:-1}): frame $(frame_of "$window")"
}

press() {
  xdotool windowactivate --sync "$1" key "$2" 2>/dev/null
}

check_options_then_close() {
  local options
  options=$(window_named '^Options$')
  check_on_screen "$options" "$1"
  press "$options" Escape
  poll eval '! xdotool search --onlyvisible --name "^Options\$" >/dev/null' || fail "Options did not close"
}

# One start: the options dialog of the first run when it comes, the main window, the options
# dialog from Tools|Options, then File|Exit.
run_on_screen() {
  local first_run=$1 main
  start_program
  [ "$first_run" = first ] && check_options_then_close "first-run options dialog"
  main=$(window_named '^Wayquill Editor\.')
  check_on_screen "$main" "main window"
  press "$main" F2
  check_options_then_close "options dialog"
  press "$main" ctrl+q
  poll eval '! kill -0 "$app_pid" 2>/dev/null' || fail "the program did not end on Ctrl+Q"
  wait "$app_pid" || true
  app_pid=
}

start_display 1024x700
run_on_screen first
stop

rm -rf "$work/config"
start_display 800x600
run_on_screen first
# A window saved larger than the screen it is restored on.
sed -i -e 's/^Left=.*/Left=0/' -e 's/^Top=.*/Top=0/' -e 's/^Width=.*/Width=1200/' -e 's/^Height=.*/Height=800/' \
  "$work/config/Wayquill/Wayquill Editor.conf"
grep -q '^Width=1200' "$work/config/Wayquill/Wayquill Editor.conf" || fail "no window place was stored"
run_on_screen again
stop

rm -rf "$work/config"
export QT_SCALE_FACTOR=2
start_display 1600x1000
run_on_screen first
stop
echo "every frame lies on the screen"
