#!/usr/bin/env bash
# Runs the herd scenario H(N) in our engine (wk_herd) and in the reference Godot 3.2 project side by
# side, N = 100, 500, 2000, and prints per N the medians of both, the ratio (reference ÷ ours,
# taken run by run, ours and theirs alternating) and what each did: pen entries, picks and path
# queries, physics steps, peak memory.
#
#   bench/herd/side_by_side.sh [PEER_DIR]
#
# PEER_DIR (or $HERD_PEER) is the reference project's folder, the one holding its run.sh; the
# default is ../shared/peers/godot-herd beside the repository. Settings: HERD_NS ("100 500 2000"),
# HERD_SECONDS (60 of game time per run), HERD_RUNS (3 pairs per N). Installs godot3-server with
# apt-get when it is missing (as root, through sudo otherwise) and builds wk_herd (release).
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
peer=${1:-${HERD_PEER:-$root/../shared/peers/godot-herd}}
ns=${HERD_NS:-"100 500 2000"}
seconds=${HERD_SECONDS:-60}
runs=${HERD_RUNS:-3}

if [ ! -x "$peer/run.sh" ]; then
  echo "side_by_side: no reference project at $peer (its run.sh); give its folder as the first argument" >&2
  exit 2
fi
if ! command -v godot3-server >/dev/null && [ -z "${GODOT:-}" ]; then
  echo "side_by_side: installing godot3-server"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then
    command -v sudo >/dev/null || { echo "side_by_side: need root or sudo to install godot3-server" >&2; exit 1; }
    sudo_cmd=(sudo)
  fi
  export DEBIAN_FRONTEND=noninteractive
  "${sudo_cmd[@]}" apt-get update -qq
  "${sudo_cmd[@]}" apt-get install -y -qq godot3-server
fi
[ -x /usr/bin/time ] || { echo "side_by_side: /usr/bin/time is missing (Debian package 'time')" >&2; exit 1; }

(cd "$root" && cmake --preset release >/dev/null && cmake --build --preset release --target wk_herd >/dev/null)
ours="$root/build/release/bench/herd/wk_herd"

work=$(mktemp -d -t herd-side-by-side.XXXXXX)
trap 'rm -rf "$work"' EXIT

# field NAME FILE: the value of NAME=... on the first line of FILE that has it.
field() { grep -o "$1=[^ ]*" "$2" | head -n 1 | cut -d= -f2; }
median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
peak_kb() { grep "Maximum resident set size" "$1" | awk '{ print $NF }'; }

printf '%-6s %14s %14s %8s  %s\n' N "ours us/frame" "peer us/frame" ratio "pen, picks, queries, steps, peak RSS (ours | peer)"
for n in $ns; do
  : >"$work/ours.us"; : >"$work/peer.us"; : >"$work/ratio"
  for run in $(seq 1 "$runs"); do
    /usr/bin/time -v "$ours" "$n" "$seconds" >"$work/ours.out" 2>"$work/ours.err"
    HERD_DIAG=1 /usr/bin/time -v "$peer/run.sh" "$n" "$seconds" >"$work/peer.out" 2>"$work/peer.err"
    a=$(field us_per_frame "$work/ours.out")
    b=$(field us_per_frame "$work/peer.out")
    echo "$a" >>"$work/ours.us"
    echo "$b" >>"$work/peer.us"
    awk -v a="$a" -v b="$b" 'BEGIN { printf "%.2f\n", b / a }' >>"$work/ratio"
  done
  ours_line="pen=$(field pen "$work/ours.out") picks=$(( $(field wander_picks "$work/ours.err") + $(field flee_picks "$work/ours.err") )) queries=$(field path_plans "$work/ours.err") steps=$(field physics_steps "$work/ours.err") rss=$(peak_kb "$work/ours.err")KB"
  peer_line="pen=$(field pen "$work/peer.out") picks=$(( $(field wander_picks "$work/peer.err") + $(field flee_picks "$work/peer.err") )) queries=$(field path_queries "$work/peer.err") steps=$(field physics_steps "$work/peer.err") rss=$(peak_kb "$work/peer.err")KB"
  printf '%-6s %14s %14s %7sx  %s | %s\n' "$n" "$(median <"$work/ours.us")" "$(median <"$work/peer.us")" \
    "$(median <"$work/ratio")" "$ours_line" "$peer_line"
done
echo "(medians of $runs runs of $seconds s of game time each; ratio = reference us/frame ÷ ours, run by run)"
