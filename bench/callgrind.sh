#!/usr/bin/env bash
# Instructions per sentence of the sentence processor with the real recording
# structures, counted by callgrind over the feed loop only (the input is read
# before instrumentation starts). Arguments: NMEA files, or "synthetic" for the
# 5 Hz drive of ordax-drivegen; without any, the synthetic drive and the drives
# in ../shared/nmea. "--talker GN" first runs each input with its $GP lines put
# under that talker. Build first (scripts/build); $ORDAX_BUILD_DIR picks the build.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${ORDAX_BUILD_DIR:-$root/build}
nmea=${ORDAX_NMEA_DIR:-$root/../shared/nmea}
tool=$build/bench/engine_callgrind

if ! command -v valgrind >/dev/null 2>&1; then
  echo "callgrind.sh: valgrind is not installed (Debian: apt-get install valgrind)" >&2
  exit 1
fi
if [ ! -x "$tool" ]; then
  echo "callgrind.sh: $tool is missing: build with the valgrind headers installed" >&2
  exit 1
fi

talker=()
if [ "${1:-}" = --talker ]; then
  talker=(--talker "$2")
  shift 2
fi
inputs=("$@")
if [ ${#inputs[@]} -eq 0 ]; then
  inputs=(synthetic)
  for name in genivi_munich genivi_z205_switzerland genivi_geko_regensburg tizen_replay_korea \
              tizen_replay_2009 qt_nmealog; do
    [ -f "$nmea/$name.nmea" ] && inputs+=("$nmea/$name.nmea")
  done
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# per_sentence counts the RMC and GGA sentences, per_line every GNSS talker's line fed.
printf '%-24s %8s %9s %12s %12s %8s\n' input lines sentences instructions per_sentence per_line
for input in "${inputs[@]}"; do
  arg=$input
  [ "$input" = synthetic ] && arg=--synthetic
  valgrind --tool=callgrind --instr-atstart=no --callgrind-out-file="$work/out" \
    "$tool" "${talker[@]}" "$arg" >"$work/stdout" 2>"$work/stderr" || {
    cat "$work/stderr" >&2
    exit 1
  }
  lines=$(awk '$1 == "lines" { print $2 }' "$work/stdout")
  sentences=$(awk '$1 == "sentences" { print $2 }' "$work/stdout")
  instructions=$(awk '$1 == "totals:" { print $2 }' "$work/out")
  awk -v name="$(basename "$input" .nmea)" -v l="$lines" -v s="$sentences" -v i="$instructions" \
    'BEGIN { printf "%-24s %8d %9d %12d %12.0f %8.0f\n", name, l, s, i, s ? i / s : 0, l ? i / l : 0 }'
done
