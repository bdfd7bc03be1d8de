#!/usr/bin/env bash
# Installs what is missing, builds only what it starts (the program, its resource library and
# manual, fvdrive, fvcli), then starts fvstudio with the arguments given (a project file opens).
# When fvdrive exists it is started first with a few simulated stations on a pseudo-terminal
# that stands behind port 1.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/build.sh" fvstudio fvtexts fvdrive fvcli manual
bin=${FV_BUILD_DIR:-$top/build}/bin
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "fvstudio needs a display and none is set (DISPLAY is empty)." >&2
  echo "Run it under a virtual X server:  xvfb-run -a -s '-screen 0 1920x1080x24' scripts/run.sh" >&2
  exit 1
fi
cleanup() { [ -n "${drive_pid:-}" ] && kill "$drive_pid" 2>/dev/null || true; }
trap cleanup EXIT
if [ -x "$bin/fvdrive" ]; then
  link=${XDG_RUNTIME_DIR:-/tmp}/fvdrive-$$.pty
  "$bin/fvdrive" --stations 1-3 --link "$link" &
  drive_pid=$!
  for _ in $(seq 50); do [ -e "$link" ] && break; sleep 0.1; done
  export FV_PORTS="$link"
fi

"$bin/fvstudio" "$@"
