#!/usr/bin/env bash
# Checks the Debian package scripts/package.sh built (or the .deb named): lintian, the desktop
# entry, the AppStream metainfo and the manual pages as files; then installs it into this
# machine with apt, runs the programs from /usr/bin, asks xdg-mime which entry opens the
# project types, tries fvcli's completion, removes and purges the package and looks for
# anything of it left behind. A check whose tool is missing is skipped with a message. apt
# needs root (or sudo). Each check prints its time.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${FV_BUILD_DIR:-$top/build}
deb=${1:-}
if [ -z "$deb" ]; then
  deb=$(ls "$build"/package/fvstudio_*.deb 2>/dev/null | tail -n 1 || true)
fi
if [ ! -f "$deb" ]; then
  echo "check-package: no package; build it with scripts/package.sh" >&2
  exit 1
fi
deb=$(cd "$(dirname "$deb")" && pwd)/$(basename "$deb")
version=$(dpkg-deb -f "$deb" Version)
bash "$top/scripts/deps.sh" package ||
  echo "check-package: the checks' tools could not be installed; checks without them are skipped"

failures=0
fail() { echo "  $*" >&2; failures=$((failures + 1)); }
skip() { echo "skip $1: $2 is not installed"; }
have() { command -v "$1" >/dev/null 2>&1; }
now() { echo "${EPOCHREALTIME/./}"; }  # microseconds
elapsed() { local d=$(($(now) - $1)); printf '%d.%d s' $((d / 1000000)) $((d / 100000 % 10)); }
# A step is ok when it added no failure.
step() {
  local verdict=ok
  [ "$failures" -eq "$step_failures" ] || verdict=FAIL
  echo "$verdict $1 ($(elapsed "$step_start"))"
  step_start=$(now)
  step_failures=$failures
}
started=$(now)
step_start=$started
step_failures=0
tmp=$(mktemp -d)
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
installed_here=0
cleanup() {
  if [ "$installed_here" = 1 ] && dpkg-query -W -f='${Status}' fvstudio 2>/dev/null | grep -q installed; then
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq fvstudio >/dev/null 2>&1 || true
  fi
  rm -rf "$tmp"
}
trap cleanup EXIT

echo "check-package: $deb ($(du -k "$deb" | cut -f1) KiB, installed $(dpkg-deb -f "$deb" Installed-Size) KiB)"

# ---- the package as a file ---------------------------------------------------------------
if have lintian; then
  # Errors and warnings fail (the one kept warning is overridden in packaging/lintian-overrides,
  # with its reason); informational tags are shown.
  lintian --fail-on error,warning --display-info "$deb" 2> >(grep -v 'running with root' >&2) ||
    fail "lintian reports errors or warnings"
  step lintian
else
  skip lintian lintian
fi
step_start=$(now)

dpkg-deb -x "$deb" "$tmp/root"
entry=$tmp/root/usr/share/applications/fvstudio.desktop
if have desktop-file-validate; then
  out=$(desktop-file-validate "$entry" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
  step desktop-file-validate
else
  skip desktop-file-validate desktop-file-utils
fi
step_start=$(now)

if have appstreamcli; then
  metainfo=$(ls "$tmp"/root/usr/share/metainfo/*.metainfo.xml)
  out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli validate: $out"
  step "appstreamcli validate"
else
  skip "appstreamcli validate" appstream
fi
step_start=$(now)

if have man; then
  for page in "$tmp"/root/usr/share/man/man1/*.1.gz; do
    name=$(basename "$page" .1.gz)
    warnings=$(LC_ALL=C.UTF-8 man --warnings -E UTF-8 -l -Tutf8 -Z "$page" 2>&1 >/dev/null)
    text=$(LC_ALL=C MANWIDTH=80 man -l "$page" 2>/dev/null | col -b)
    if [ -n "$warnings" ]; then
      fail "man -l $name.1: $warnings"
    elif ! grep -q "^NAME" <<<"$text" || ! grep -q "^ *$name - " <<<"$text"; then
      fail "man -l $name.1 renders no NAME section"
    fi
  done
  step "man -l fvstudio.1 fvcli.1 fvdrive.1"
else
  skip "man -l" man-db
fi
step_start=$(now)

# ---- installed into this machine ---------------------------------------------------------
if ! have apt-get || { [ -n "$sudo" ] && ! have sudo; }; then
  skip "installing with apt" "apt-get (as root or through sudo)"
  [ "$failures" -eq 0 ] || exit 1
  exit 0
fi
if dpkg-query -W -f='${Status}' fvstudio 2>/dev/null | grep -q installed; then
  echo "note: fvstudio $(dpkg-query -W -f='${Version}' fvstudio) was installed; the check replaces and then removes it"
fi
installed_here=1
if ! $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --reinstall "$deb" >"$tmp/apt.log" 2>&1; then
  cat "$tmp/apt.log" >&2
  fail "apt-get install $deb"
  exit 1
fi
step "apt-get install ./$(basename "$deb")"

out=$(/usr/bin/fvstudio --version 2>&1) && [ "$out" = "fvstudio $version" ] ||
  fail "/usr/bin/fvstudio --version says '$out', not 'fvstudio $version'"
/usr/bin/fvcli --help | grep -q "^Usage: fvcli " || fail "/usr/bin/fvcli --help"
/usr/bin/fvdrive --help | grep -q "^Usage: fvdrive " || fail "/usr/bin/fvdrive --help"
# The program finds its resource library and Qt's platform plugin where the package put them:
# it is still running when stopped, instead of ending with a message.
set +e
out=$(cd "$tmp" && QT_QPA_PLATFORM=offscreen FV_SKIP_LOGO=1 timeout 3 /usr/bin/fvstudio 2>&1)
rc=$?
set -e
[ "$rc" -eq 124 ] || fail "/usr/bin/fvstudio ended at once ($rc): $out"
# The installed tools together: a simulated drive on a pseudo-terminal answers a scan.
/usr/bin/fvdrive --stations 1 --link "$tmp/drive.pty" >/dev/null &
drive=$!
for _ in $(seq 50); do [ -e "$tmp/drive.pty" ] && break; sleep 0.1; done
out=$(/usr/bin/fvcli scan "$tmp/drive.pty" --stations 1 --quiet 2>&1) || true
kill "$drive" 2>/dev/null || true
wait "$drive" 2>/dev/null || true
grep -q "^1," <<<"$out" || fail "/usr/bin/fvcli scan against /usr/bin/fvdrive: $out"
step "fvstudio --version, fvcli --help, fvdrive --help, fvcli scan on fvdrive from /usr/bin"

if have xdg-mime; then
  for kind in ladder parameters compare; do
    out=$(xdg-mime query default "application/x-fvstudio-$kind" 2>&1) || true
    [ "$out" = fvstudio.desktop ] || fail "xdg-mime query default application/x-fvstudio-$kind: '$out'"
  done
  step "xdg-mime query default application/x-fvstudio-{ladder,parameters,compare}"
else
  skip "xdg-mime query default" xdg-utils
fi
step_start=$(now)
if have update-mime-database; then
  for pair in ladder:plc parameters:qpr compare:cmp; do
    grep -q ":application/x-fvstudio-${pair%%:*}:\*\.${pair##*:}\$" /usr/share/mime/globs2 ||
      fail "the MIME database does not know *.${pair##*:}"
  done
  step "the MIME database knows *.plc, *.qpr, *.cmp"
fi
step_start=$(now)

mkdir "$tmp/completion"
out=$(cd "$tmp/completion" && touch a.plc b.qpr c.txt && bash -c '
  source /usr/share/bash-completion/completions/fvcli
  t() { COMP_LINE="$1"; COMP_POINT=${#1}; read -ra COMP_WORDS <<<"$1"; [[ $1 == *" " ]] && COMP_WORDS+=("");
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1)); COMPREPLY=(); _fvcli; echo "${COMPREPLY[*]}"; }
  t "fvcli wri"; t "fvcli simulate "; t "fvcli write --ba"' 2>&1)
[ "$out" = $'write\na.plc\n--baud' ] || fail "fvcli completion from the package: $out"
step "bash completion of fvcli"

# ---- removed, then purged: nothing of it left ------------------------------------------------
dpkg -L fvstudio >"$tmp/files"
leftovers() {
  local path
  local -a folders=()
  while IFS= read -r path; do
    [ "$path" = /. ] && continue
    if [ -L "$path" ] || [ -f "$path" ]; then
      echo "$path"
    elif [ -d "$path" ]; then
      folders+=("$path")
    fi
  done <"$tmp/files"
  # A folder still there must belong to another package (one dpkg -S for all: it is slow).
  if [ ${#folders[@]} -gt 0 ]; then
    dpkg -S "${folders[@]}" 2>/dev/null | sed 's/^.*: //' | sort -u >"$tmp/owned" || true
    printf '%s\n' "${folders[@]}" | sort -u | comm -23 - "$tmp/owned"
  fi
  grep -l fvstudio /usr/share/applications/mimeinfo.cache /usr/share/mime/globs2 2>/dev/null || true
  ls /usr/share/mime/application/x-fvstudio-* 2>/dev/null || true
}
$sudo env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq fvstudio >"$tmp/apt.log" 2>&1 ||
  { cat "$tmp/apt.log" >&2; fail "apt-get remove fvstudio"; }
left=$(leftovers)
[ -z "$left" ] || fail "apt-get remove left behind:"$'\n'"$left"
$sudo env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq fvstudio >"$tmp/apt.log" 2>&1 ||
  { cat "$tmp/apt.log" >&2; fail "apt-get purge fvstudio"; }
left=$(leftovers)
[ -z "$left" ] || fail "apt-get purge left behind:"$'\n'"$left"
status=$(dpkg-query -W -f='${Status}' fvstudio 2>/dev/null || true)
case $status in
  "" | "unknown ok not-installed") ;;
  *) fail "dpkg still knows fvstudio: $status" ;;
esac
step "apt-get remove and purge leave none of the $(wc -l <"$tmp/files") paths of dpkg -L"

echo "check-package: $((failures)) failure(s), $(elapsed "$started") in all"
[ "$failures" -eq 0 ]
