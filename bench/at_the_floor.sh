#!/usr/bin/env bash
# Glyphcraft beside the floor of what an SDL2 window costs (bench/floor/sdl_floor.c) and beside
# DOSBox, where it is installed (a DOS font editor as people run one today; it is no test
# package), the sides taking turns in one run so that a busy machine weighs on all of them alike:
#   - idle: CPU and voluntary context switches (wake-ups) a second, every thread counted, over
#     IDLE_SECONDS, for the window under Xvfb and the terminal front in tmux, each with the
#     editor, the load dialog (F3) and the quit dialog (F10) open, the speaker on (its device
#     closes a few seconds after the last tone: the look begins after that);
#   - start to the first frame that is not black, at the default scale, found by polling the X
#     server without pause (bench/floor/first_frame.c);
#   - `vgactl text` against `glyphfont show`, by hyperfine.
# With --before BUILD, the programs of another build folder (the tree as it was) take their turns
# too, and the last lines give after/before ratios.
#   bench/at_the_floor.sh [--before BUILD] [--rounds N] [--idle-seconds S] [--frames N]
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
source "$here/scripts/ensure-packages.sh"
ensure_packages hyperfine xvfb xdotool tmux

build="$here/build"
before=""
rounds=2
idle_seconds=20
frames=10
# After the last key: past the speaker's close (SoundOpenedAside::kCloseAfterMs) and a margin.
settle_seconds=5
while [ $# -gt 0 ]; do
  case "$1" in
    --before) before="$(cd "$2" && pwd)"; shift 2 ;;
    --rounds) rounds="$2"; shift 2 ;;
    --idle-seconds) idle_seconds="$2"; shift 2 ;;
    --frames) frames="$2"; shift 2 ;;
    *) echo "usage: bench/at_the_floor.sh [--before BUILD] [--rounds N] [--idle-seconds S] [--frames N]" >&2
       exit 2 ;;
  esac
done
for program in glyphcraft vgactl glyphfont; do
  [ -x "$build/$program" ] || { echo "build/$program is missing: build first" >&2; exit 1; }
done

work="$(mktemp -d)"
xvfb_pid=""
tmux_socket="at-the-floor-$$"
cleanup() {
  tmux -L "$tmux_socket" kill-server 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -o "$work/first_frame" "$here/bench/floor/first_frame.c" -lX11 -lXext
cc -O2 -o "$work/sdl_floor" "$here/bench/floor/sdl_floor.c" $(pkg-config --cflags --libs sdl2)

exec 3> "$work/display"
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp > /dev/null 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(cat "$work/display")"
# The speaker on, through SDL's dummy audio driver, whose thread wakes as a sound card's does.
export GLYPHCRAFT_SOUND=on SDL_AUDIODRIVER=dummy
mkdir -p "$work/fonts" "$work/dosbox-home"
touch "$work/fonts/A.SCR" "$work/fonts/B.SCR"
results="$work/results"
: > "$results"

# The sides: a name and the build folder of its Glyphcraft.
sides=("after:$build")
[ -n "$before" ] && sides+=("before:$before")
has_dosbox=false
command -v dosbox > /dev/null && has_dosbox=true

# Sums voluntary context switches over every thread of a process, and its CPU ticks.
switches_of() {
  local total=0 count
  for status in /proc/"$1"/task/*/status; do
    count=$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$status" 2> /dev/null || echo 0)
    total=$((total + ${count:-0}))
  done
  echo "$total"
}
ticks_of() { awk '{ print $14 + $15 }' /proc/"$1"/stat; }

# Measures the idle process PID for IDLE_SECONDS and records "NAME cpu% switches/s".
measure_idle() {
  local name="$1" pid="$2"
  local s0 t0 s1 t1
  s0=$(switches_of "$pid"); t0=$(ticks_of "$pid")
  sleep "$idle_seconds"
  s1=$(switches_of "$pid"); t1=$(ticks_of "$pid")
  awk -v n="$name" -v s="$((s1 - s0))" -v t="$((t1 - t0))" -v secs="$idle_seconds" \
      -v hz="$(getconf CLK_TCK)" \
      'BEGIN { printf "idle %s %.3f %.2f\n", n, 100 * t / hz / secs, s / secs }' | tee -a "$results"
}

# Starts a program under Xvfb in the fonts folder; its pid.
start_window() {
  (cd "$work/fonts" && exec env GLYPHCRAFT_FRONT=window GLYPHCRAFT_ADAPTER="$work/adapter-$1" \
     "${@:2}" > /dev/null 2>&1) &
  echo $!
}

window_of() {
  for _ in $(seq 200); do
    local id
    id=$(xdotool search --name "$1" 2> /dev/null | head -1 || true)
    [ -n "$id" ] && { echo "$id"; return; }
    sleep 0.05
  done
}

stop() {
  kill "$1" 2> /dev/null || true
  for _ in $(seq 100); do kill -0 "$1" 2> /dev/null || return 0; sleep 0.02; done
  kill -9 "$1" 2> /dev/null || true
}

idle_window() {
  local side="${1%%:*}" folder="${1#*:}" keys="$2" label="$3"
  local pid window
  pid=$(start_window "$side" "$folder/glyphcraft")
  window=$(window_of Glyphcraft)
  sleep 1
  [ -n "$keys" ] && [ -n "$window" ] && xdotool key --window "$window" "$keys"
  sleep "$settle_seconds"
  measure_idle "window-$label-$side" "$pid"
  stop "$pid"
}

idle_terminal() {
  local side="${1%%:*}" folder="${1#*:}" keys="$2" label="$3"
  local pid
  tmux -L "$tmux_socket" new-session -d -x 80 -y 25 -c "$work/fonts" \
    "exec env GLYPHCRAFT_FRONT=terminal GLYPHCRAFT_ADAPTER=$work/adapter-term-$side $folder/glyphcraft"
  pid=$(tmux -L "$tmux_socket" display -p '#{pane_pid}')
  sleep 2
  [ -n "$keys" ] && tmux -L "$tmux_socket" send-keys "$keys"
  sleep "$settle_seconds"
  measure_idle "terminal-$label-$side" "$pid"
  tmux -L "$tmux_socket" kill-server 2> /dev/null || true
}

idle_other() {
  local name="$1" title="$2"
  local pid
  pid=$(start_window "$name" "${@:3}")
  window_of "$title" > /dev/null
  sleep 2
  measure_idle "$name" "$pid"
  stop "$pid"
}

echo "== idle, ${idle_seconds} s each: cpu % and wake-ups a second"
for round in $(seq "$rounds"); do
  for state in "editor:" "load:F3" "quit:F10"; do
    for side in "${sides[@]}"; do
      idle_window "$side" "${state#*:}" "${state%%:*}"
      idle_terminal "$side" "${state#*:}" "${state%%:*}"
    done
  done
  idle_other floor "SDL floor" "$work/sdl_floor"
  $has_dosbox && idle_other dosbox DOSBox env HOME="$work/dosbox-home" dosbox
done

echo "== start to the first frame that is not black, ms: mapped, drawn"
for round in $(seq "$frames"); do
  for side in "${sides[@]}"; do
    rm -f "$work/adapter-frame"
    printf 'frame glyphcraft-%s %s\n' "${side%%:*}" \
      "$(env GLYPHCRAFT_FRONT=window GLYPHCRAFT_ADAPTER="$work/adapter-frame" \
           "$work/first_frame" Glyphcraft "${side#*:}/glyphcraft")" | tee -a "$results"
  done
  printf 'frame floor %s\n' "$("$work/first_frame" "SDL floor" "$work/sdl_floor")" |
    tee -a "$results"
  if $has_dosbox; then
    printf 'frame dosbox %s\n' "$(env HOME="$work/dosbox-home" \
      "$work/first_frame" DOSBox dosbox 2> /dev/null | tail -1)" | tee -a "$results"
  fi
done

echo "== vgactl text against glyphfont show"
"$build/glyphfont" builtin "$work/BASE.SCR" > /dev/null
commands=("$build/vgactl text" "$build/glyphfont show $work/BASE.SCR")
[ -n "$before" ] && commands+=("$before/vgactl text")
GLYPHCRAFT_ADAPTER="$work/adapter-tools" hyperfine -N --warmup 10 --min-runs 100 \
  --export-csv "$work/tools.csv" "${commands[@]}" > /dev/null 2>&1
awk -F, 'NR > 1 { printf "tool %s %.2f\n", $1, $2 * 1000 }' "$work/tools.csv" |
  sed "s|$build/||; s|${before:-/nonexistent}/|before:|; s|$work/||" | tee -a "$results"

echo "== medians"
awk -f "$here/bench/floor/summary.awk" "$results" | sort
