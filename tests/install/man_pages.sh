#!/usr/bin/env bash
# The manual pages say what the programs say: man renders each page without a warning, and every
# option named in a program's help text (for fvcli: every command, and every option of each
# command's help) is in its rendered page. Argument: the build folder.
set -uo pipefail
build=$1
command -v man >/dev/null || { echo "man is not installed (man-db): skipped"; exit 77; }
status=0
for prog in fvstudio fvcli fvdrive; do
  [ -x "$build/bin/$prog" ] || continue
  page=$build/man/$prog.1
  warnings=$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
  if [ -n "$warnings" ]; then
    echo "$prog.1: man warns: $warnings"
    status=1
  fi
  text=$(LC_ALL=C MANWIDTH=200 man -l "$page" 2>/dev/null | col -b)
  grep -q "^ *$prog - [a-z]" <<<"$text" || { echo "$prog.1: no NAME line"; status=1; }
  help=$("$build/bin/$prog" --help)
  if [ "$prog" = fvcli ]; then
    commands=$(sed -nE 's/^  ([a-z][a-z|-]*).*/\1/p' <<<"$help" | tr '|' '\n' | sort -u)
    [ "$(wc -l <<<"$commands")" -ge 10 ] || { echo "fvcli --help lists too few commands"; status=1; }
    for c in $commands; do
      grep -qx " *fvcli $c" <<<"$text" || { echo "fvcli.1: no section for the command $c"; status=1; }
      help+=$'\n'$("$build/bin/fvcli" "$c" --help)
    done
  fi
  options=$(grep -oE -- '(^|[^A-Za-z0-9-])--?[a-z0-9][a-z0-9-]*' <<<"$help" | grep -oE -- '-.*' | sort -u)
  [ -n "$options" ] || { echo "$prog --help names no option"; status=1; }
  for o in $options; do
    grep -qF -- "$o" <<<"$text" || { echo "$prog.1 lacks the option $o of its help text"; status=1; }
  done
  echo "$prog.1: $(wc -w <<<"$options") options checked"
done
exit $status
