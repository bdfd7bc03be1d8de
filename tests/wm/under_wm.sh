#!/usr/bin/env bash
# Runs a GUI test program on a virtual X screen under a real window manager (openbox), so that
# activation and focus pass through a window manager as they do on a desktop.
# Exit 77 (skipped) when xvfb-run or openbox is not installed.
# FV_WM_SCREEN sets the screen size (default 1024x768); QT_SCALE_FACTOR and the like pass through.
set -u
screen="${FV_WM_SCREEN:-1024x768}"
prog="$1"
shift
if ! command -v xvfb-run >/dev/null || ! command -v openbox >/dev/null; then
  echo "xvfb-run or openbox missing: skipped"
  exit 77
fi
ready="$(mktemp -d)"
trap 'rm -rf "$ready"' EXIT
# -a picks a free display; openbox runs --startup once it manages the screen.
xvfb-run -a -s "-screen 0 ${screen}x24 -nolisten tcp" bash -c '
  ready="$1"; prog="$2"; shift 2
  openbox --sm-disable --startup "touch $ready/up" >/dev/null 2>&1 &
  wm=$!
  for _ in $(seq 100); do [ -e "$ready/up" ] && break; sleep 0.1; done
  if [ ! -e "$ready/up" ]; then echo "openbox did not start"; kill $wm; exit 1; fi
  QT_QPA_PLATFORM=xcb "$prog" "$@"
  rc=$?
  kill $wm 2>/dev/null
  wait $wm 2>/dev/null
  exit $rc' wm "$ready" "$prog" "$@"
