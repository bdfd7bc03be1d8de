#!/usr/bin/env bash
# Long fuzzing run with clang's libFuzzer under AddressSanitizer and UBSan.
# usage: fuzz/run.sh HARNESS [SECONDS]   (HARNESS is a file name in fuzz/ without .cpp)
# New inputs that widen the coverage go to build-fuzz/corpus-HARNESS; copy the ones worth
# keeping (and every crash, once fixed) into fuzz/corpus/HARNESS.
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
# Files outside the core that the harness names; @strings is fvcli's built-in string table.
extra=()
for s in $(sed -n 's|^// fuzz-sources:||p' "$here/$name.cpp"); do
  if [[ $s == @strings ]]; then
    { printf 'extern const char kStringTableSource[];\nconst char kStringTableSource[] = R"FVTXT('
      cat "$top/resources/fvtexts/strings/strings.txt"
      printf ')FVTXT";\n'; } > "$out/fvcli_strings.cpp"
    extra+=("$out/fvcli_strings.cpp")
  else
    extra+=("$top/$s")
  fi
done
clang++ -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -DFV_SOURCE_DIR="\"$top\"" -I"$top" "$here/$name.cpp" "${core[@]}" "${extra[@]}" -o "$out/$name"
mkdir -p "$here/corpus/$name" "$out/corpus-$name"
"$out/$name" -max_total_time="$secs" -print_final_stats=1 "$out/corpus-$name" "$here/corpus/$name"
