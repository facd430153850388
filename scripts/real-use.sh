#!/usr/bin/env bash
# Uses the demo, the Translation Editor (editor_try) and zxide (on a copy of
# the example project) as a person would, through their real windows on a
# virtual X display: keys and clicks from xdotool, a picture of the screen
# after each step. It runs everything four times: with the openbox window
# manager and without one, each at a window size of 1100x700 and maximized.
# The pictures go into the directory it names at the end (default
# build/real-use/<date-time>, or the first argument); steps.log there says
# what each picture shows. Needs Xvfb, xdotool, openbox and ImageMagick's
# import. Not run by CI: look at the pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${ZX_BUILD_DIR:-build}
out=$(realpath -m "${1:-$build/real-use/$(date +%Y%m%d-%H%M%S)}")
for tool in Xvfb xdotool xwininfo openbox import; do
  command -v "$tool" >/dev/null || { echo "real-use.sh needs $tool" >&2; exit 2; }
done
cmake -S . -B "$build" -G Ninja >/dev/null
cmake --build "$build" --target zxdemo_app editor_try zxide
mkdir -p "$out"
work=$(mktemp -d)
log="$out/steps.log"
: >"$log"

# Only the processes this script starts are ended, by their ids.
started=()
cleanup() {
  for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

free_display() {
  for number in $(seq 91 199); do
    if [ ! -e "/tmp/.X11-unix/X$number" ] && [ ! -e "/tmp/.X$number-lock" ]; then
      echo "$number"
      return
    fi
  done
  echo "no free X display" >&2
  exit 1
}

start_display() {
  local number
  number=$(free_display)
  Xvfb ":$number" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb=$!
  started+=("$xvfb")
  for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$number" ] && break; sleep 0.1; done
  export DISPLAY=":$number"
  wm=""
  if [ "$manager" = openbox ]; then
    openbox >/dev/null 2>&1 &
    wm=$!
    started+=("$wm")
    sleep 1
  fi
}

stop_display() {
  [ -n "$wm" ] && kill "$wm" 2>/dev/null || true
  kill "$xvfb" 2>/dev/null || true
  wait "$xvfb" 2>/dev/null || true
}

shot_number=0
shot() {
  shot_number=$((shot_number + 1))
  local file
  file=$(printf "%03d-%s-%s-%s.png" "$shot_number" "$manager" "$size" "$1")
  sleep 0.6
  import -window root "$out/$file"
  printf "%s: %s\n" "$file" "$2" >>"$log"
}

# The first visible window whose title matches, waited for up to 10 s.
window_titled() {
  local id=""
  for _ in $(seq 100); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | tail -1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  [ -n "$id" ] || { echo "no window \"$1\"" >>"$log"; return 1; }
  echo "$id"
}

# The keys go to the window: through the window manager when there is one,
# else straight to it.
focus_on() {
  if [ -n "$wm" ]; then
    xdotool windowactivate --sync "$1" 2>/dev/null || true
  else
    xdotool windowfocus --sync "$1" 2>/dev/null || true
  fi
  sleep 0.3
}

# The top left corner of the window's client area on the screen, into X
# and Y (xdotool's geometry is off by the window manager's frame).
client_origin() {
  X=$(xwininfo -id "$1" | awk '/Absolute upper-left X/ {print $4}')
  Y=$(xwininfo -id "$1" | awk '/Absolute upper-left Y/ {print $4}')
}

keys() {
  xdotool key --clearmodifiers "$@"
  sleep 0.4
}

# The window at the run's size: 1100x700, or maximized (a double click on
# openbox's title bar; the whole screen without a window manager).
size_window() {
  local id=$1
  focus_on "$id"
  if [ "$size" = maximized ]; then
    if [ -n "$wm" ]; then
      client_origin "$id"
      xdotool mousemove $((X + 200)) $((Y - 10)) click --repeat 2 --delay 80 1
    else
      xdotool windowmove "$id" 0 0 windowsize "$id" 1280 800
    fi
  else
    xdotool windowsize "$id" 1100 700 windowmove "$id" 60 40
  fi
  sleep 0.8
}

# Closes the Translation Editor as its user would: Alt+F4 goes to the
# window manager; without one, File > Close (the editor gives Alt+F4 up).
close_editor() {
  if [ -n "$wm" ]; then keys alt+F4; else keys alt+f c; fi
}

# A click at a point of the window, relative to its top left corner.
click_in() {
  client_origin "$1"
  xdotool mousemove $((X + $2)) $((Y + $3)) click 1
  sleep 0.4
}

wait_gone() {
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.1; done
  return 1
}

walk_demo() {
  rm -rf "$work/demo" && mkdir -p "$work/demo"
  cp "$build/apps/demo/zxdemo" "$work/demo/" && cp -r "$build/apps/demo/forms" "$work/demo/"
  "$work/demo/zxdemo" >"$work/demo.log" 2>&1 &
  local program=$!
  started+=("$program")
  local main
  main=$(window_titled '^TzxLang demo') || return 0
  size_window "$main"
  shot demo-start "the demo's main form at the start: status bar texts whole, \"Customer:\" underlined"
  keys alt+c
  xdotool type --delay 60 "Zed"
  shot demo-alt-c "Alt+C moved to the customer field, \"Zed\" typed over its text"
  keys alt+l Down Return
  shot demo-german "Language > Deutsch: every text German"
  # Sprache > English
  keys alt+s Return
  keys alt+o
  local orders
  orders=$(window_titled '^Order$') || return 0
  shot demo-orders "the order form over the main form"
  keys alt+d
  window_titled '^Confirm$' >/dev/null && shot demo-confirm "Delete order asks \"Delete order 1001?\""
  keys alt+y
  shot demo-deleted "order 1001 gone from the order form, the main list and the status bar's count (3 orders)"
  # No window is handed the keys from here on: closing a window gives them
  # back to the one before it.
  keys alt+c
  shot demo-orders-closed "Close: the order form gone, the main form has the keys"
  keys alt+f Down Return
  local editor
  editor=$(window_titled '^Translation Editor') || return 0
  size_window "$editor"
  shot demo-editor "the Translation Editor from the demo at the run's size"
  keys Down Down Down Right
  shot demo-editor-keys "Down three times and Right: the highlight follows"
  close_editor
  keys alt+c
  xdotool type --delay 60 "Yu"
  shot demo-after-editor "the editor closed; Alt+C in the main form: \"Yu\" typed into the customer field"
  keys alt+f Up Return
  if wait_gone "$program"; then echo "demo: File > Exit ended it" >>"$log"; else echo "demo: still running after File > Exit" >>"$log"; fi
}

walk_editor() {
  rm -rf "$work/forms" && cp -r "$build/apps/demo/forms" "$work/forms"
  "$build/tests/editor/editor_try" "$work/forms" >"$work/editor.log" 2>&1 &
  local program=$!
  started+=("$program")
  local editor
  editor=$(window_titled '^Translation Editor') || return 0
  size_window "$editor"
  shot editor-start "editor_try: the Translation Editor on the demo's main form"
  click_in "$editor" 420 160
  keys Down Down
  shot editor-click-down "a click on a cell, then Down twice: the highlight follows"
  keys ctrl+f
  shot editor-find "the Find dialog"
  keys Escape
  close_editor
  if wait_gone "$program"; then echo "editor_try: closing the editor ended it" >>"$log"; else echo "editor_try: still running after closing the editor" >>"$log"; fi
}

walk_zxide() {
  rm -rf "$work/zxide" "$work/project" && mkdir -p "$work/zxide"
  cp "$build"/apps/zxide/zxide "$build"/apps/zxide/bplTZxLang_*.so "$work/zxide/"
  cp -r apps/zxide/examples "$work/project"
  # A call whose identifier no component has, for the bad-ID check to find.
  sed -i 's/^  Application.Run;/  ShowMessage(GetText('"'"'SMissing'"'"'));\n&/' "$work/project/Example.dpr"
  "$work/zxide/zxide" "$work/project/Example.dpr" >"$work/zxide.log" 2>&1 &
  local program=$!
  started+=("$program")
  local ide
  ide=$(window_titled '^zxide$') || return 0
  shot zxide-start "zxide as it opens: on the screen, MainForm in the designer"
  size_window "$ide"
  shot zxide-sized "zxide at the run's size"
  keys shift+ctrl+l
  local expert
  expert=$(window_titled '^TzxLang Expert') || return 0
  shot zxide-expert "the expert's window: the forms' names whole in the first column"
  keys alt+t Return
  shot zxide-bad-ids-units "Tools > Check bad string IDs in unit: every unit of the project listed"
  xdotool type --delay 60 "Example"
  keys Return
  local bad
  if bad=$(window_titled '^Bad string IDs$'); then
    shot zxide-bad-ids "the Bad string IDs window lists SMissing of Example.dpr"
    # A double click on the finding's row, below the window's text and header.
    client_origin "$bad"
    xdotool mousemove $((X + 40)) $((Y + 64)) click --repeat 2 --delay 80 1
    shot zxide-view-source "View Source: zxide's edit window in front, the cursor on the ShowMessage line"
  else
    shot zxide-bad-ids-none "no Bad string IDs window: the message shown instead"
    keys Return
  fi
  focus_on "$expert"
  keys Home ctrl+t
  shot zxide-translate "Translate on the first form: the Translation Editor"
  close_editor
  focus_on "$ide"
  keys shift+ctrl+s
  shot zxide-saved "after Save All"
  if [ -n "$wm" ]; then
    focus_on "$ide"
    keys alt+F4
    window_titled '^Confirm$' >/dev/null 2>&1 && keys alt+n
    if wait_gone "$program"; then echo "zxide: Alt+F4 with the expert open ended it" >>"$log"; else echo "zxide: still running after Alt+F4" >>"$log"; fi
  else
    keys alt+f Up Return
    if wait_gone "$program"; then echo "zxide: File > Exit ended it" >>"$log"; else echo "zxide: still running after File > Exit" >>"$log"; fi
  fi
}

for manager in openbox none; do
  for size in 1100x700 maximized; do
    echo "== $manager, $size" >>"$log"
    start_display
    walk_demo
    walk_editor
    walk_zxide
    stop_display
  done
done
echo "Pictures and steps.log in $out"
