#!/usr/bin/env bash
# The soak: the game's own player plays a new farm for DAYS days (14 unless --days says other).
# Every night the game is killed with SIGKILL at a moment drawn from the seed, as a phone's power
# would end it, and started again on the farm it saved. After each restart the player checks its
# journal: the farm came back as it stood after some of that night's acts (gold, product units per
# kind, animals per kind), on the day it was killed in, with its store and board open. Resident
# memory, read at each night's end, may grow by at most --memory-mb over the soak.
#
#   tests/soak/soak.sh BINARY [--seed N] [--days N] [--memory-mb N]
#
# The seed is printed first; giving it back plays the same soak again. Everything the soak writes
# stays in a temporary folder of its own, removed at the end.
set -euo pipefail

binary=${1:?usage: soak.sh BINARY [--seed N] [--days N] [--memory-mb N]}
shift
seed=$(( $(date +%s) % 1000000 ))
days=14
memory_mb=64
while (($#)); do
  case $1 in
    --seed) seed=$2; shift 2 ;;
    --days) days=$2; shift 2 ;;
    --memory-mb) memory_mb=$2; shift 2 ;;
    *) echo "soak: unknown option $1" >&2; exit 2 ;;
  esac
done
echo "soak: seed $seed ($days days; again with --seed $seed)"

work=$(mktemp -d "${TMPDIR:-/tmp}/soak-XXXXXX")
# A failed soak keeps its folder (the journal, each run's lines and messages, the farm) for a look.
trap 'if [[ $? == 0 ]]; then rm -rf "$work"; else echo "soak: kept $work" >&2; fi' EXIT
# The sanitizer's quarantine holds freed memory back by design; without it, what stays resident is
# what the game keeps.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}quarantine_size_mb=0"

fresh=--fresh-data
reached=0
runs=0
while :; do
  out="$work/run$runs.csv"
  set +e
  "$binary" --headless --seed "$((seed + runs))" --data-dir "$work/data" $fresh \
    --autoplay "$((days - reached))" --kill-seed "$seed" --journal "$work/journal" >"$out" 2>"$work/run$runs.err"
  status=$?
  set -e
  fresh=
  grep '^autoplay:' "$work/run$runs.err" | sed 's/^/soak: /' || true
  runs=$((runs + 1))
  reached=$(awk '$1 == "night" { n = $2 } END { print n + 0 }' "$work/journal")
  if ((status == 0)); then break; fi
  if ((status != 128 + 9 && status != -9)); then
    echo "soak: run $runs ended with status $status instead of the kill" >&2
    tail -20 "$work/run$((runs - 1)).err" >&2
    exit 1
  fi
  if ((runs > days + 2)); then
    echo "soak: $runs runs and still not through $days days" >&2
    exit 1
  fi
done

last=$(tail -n 1 "$out" | cut -d, -f1)
if [[ "$last" != "$days" ]]; then
  echo "soak: the last run ended on night ${last:-none}, not $days" >&2
  exit 1
fi
# Resident memory at each night's end, over every run.
read -r low high < <(tail -q -n +2 "$work"/run*.csv | awk -F, '
  { m = $NF; if (low == "" || m < low) low = m; if (m > high) high = m }
  END { print low + 0, high + 0 }')
echo "soak: $days days in $runs runs; resident memory $low to $high MB"
if ((high - low > memory_mb)); then
  echo "soak: resident memory grew by $((high - low)) MB, more than $memory_mb MB" >&2
  exit 1
fi
echo "soak: passed"
