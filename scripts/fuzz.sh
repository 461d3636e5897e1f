#!/usr/bin/env bash
# Runs every libFuzzer target of a build for a while on its seeds: scripts/fuzz.sh BUILD SECONDS.
# New inputs go to a scratch folder, so the corpus in the tree changes only when someone copies them in.
set -euo pipefail
cd "$(dirname "$0")/.."
build=$(cd "${1:-build-asan}" && pwd)
seconds=${2:-30}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
status=0
for target in "$build"/fuzz/fuzz_*; do
  name=${target##*/fuzz_}
  seeds=(fuzz/corpus/"$name")
  # The fonts the game ships with are seeds too: large, real files with every table the reader knows.
  if [ "$name" = font ]; then seeds+=(/usr/share/fonts/truetype/dejavu); fi
  mkdir -p "$scratch/$name"
  echo "== fuzz $name for $seconds s"
  if ! env QUARRION_ASSETS_DIR="$build/assets" ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0 \
      "$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
      -artifact_prefix="$scratch/$name-" "$scratch/$name" "${seeds[@]}" 2>"$scratch/$name.log"; then
    tail -n 60 "$scratch/$name.log"
    for crash in "$scratch/$name"-*; do
      [ -e "$crash" ] && cp "$crash" "$build/fuzz/" && echo "input kept in $build/fuzz/${crash##*/}"
    done
    status=1
  else
    grep -E "stat::number_of_executed_units|stat::new_units_added" "$scratch/$name.log" | tr '\n' ' '
    echo
  fi
done
exit $status
