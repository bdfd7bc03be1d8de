#!/usr/bin/env bash
# Long fuzzing run with clang's libFuzzer under AddressSanitizer and UBSan.
# usage: fuzz/run.sh HARNESS [SECONDS]   (HARNESS is a file name in fuzz/ without .cpp)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(dirname "$here")
name=${1:?harness name}
secs=${2:-600}
out=$top/build-fuzz
mkdir -p "$out"
shopt -s nullglob
core=("$top"/{app,project,link,ladder,simulator,parameters,monitor,print}/*.cpp)
for i in "${!core[@]}"; do  # the program entry is Qt, not core
  if [[ ${core[$i]} == */app/main.cpp ]]; then unset "core[$i]"; fi
done
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I"$top" "$here/$name.cpp" "${core[@]}" -o "$out/$name"
mkdir -p "$here/corpus/$name" "$out/corpus-$name"
"$out/$name" -max_total_time="$secs" -print_final_stats=1 "$out/corpus-$name" "$here/corpus/$name"
