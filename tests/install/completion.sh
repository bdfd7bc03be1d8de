#!/usr/bin/env bash
# fvcli's bash completion against the built fvcli: commands, options, an option's choices,
# project files by extension, and the ports `fvcli ports` lists once the program has that
# command (a stand-in fvcli adds it). Arguments: the bin folder, the completion file.
set -uo pipefail
bin=$1
completion=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/files/sub" "$work/with-ports"
touch "$work/files/"{a.plc,b.qpr,c.cmp,d.txt,e.pdf,F.PLC}

# A fvcli that has a ports command, over the real one.
cat >"$work/with-ports/fvcli" <<STANDIN
#!/bin/sh
if [ "\$1" = --help ]; then
  "$bin/fvcli" --help
  echo "  ports                                 the serial ports as CSV"
elif [ "\$1" = ports ]; then
  echo "port,device,stable-name,maker,product,serial,latency-ms"
  echo "1,/dev/ttyUSB0,/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0,FTDI,FT232R,A1,16"
  echo "2,/dev/ttyS0,,,,,"
else
  exec "$bin/fvcli" "\$@"
fi
STANDIN
chmod +x "$work/with-ports/fvcli"

# line|expected words, sorted; a line ending in a blank completes a new word.
cases=(
  "fvcli wri|write"
  "fvcli s|scan set show simulate stop"
  "fvcli pass|password-clear password-set"
  "fvcli write --ver|--verify"
  "fvcli write --s|--stations --stop-on-error"
  "fvcli print a.plc --b|--blocks"
  "fvcli scan --baud |19200 38400 4800 9600"
  "fvcli monitor 1 --format 8|8E1 8N1 8N2 8O1"
  "fvcli show |F.PLC a.plc b.qpr c.cmp sub"
  "fvcli info b|b.qpr"
  "fvcli simulate |F.PLC a.plc sub"
  "fvcli simulate a.plc |F.PLC a.plc b.qpr c.cmp d.txt e.pdf sub"
  "fvcli compare |b.qpr sub"
  "fvcli compare b.qpr --default 0205 b.qpr |b.qpr sub"
  "fvcli print a.plc -o |e.pdf sub"
  "fvcli write 1 |F.PLC a.plc b.qpr c.cmp sub"
  "fvcli write tcp://127.0.0.1:4001 |F.PLC a.plc b.qpr c.cmp sub"
  "fvcli get 1 --station |"
  "fvcli scan 1 --password-file |F.PLC a.plc b.qpr c.cmp d.txt e.pdf sub"
  "ports:fvcli scan |/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0 /dev/ttyS0 /dev/ttyUSB0"
  "ports:fvcli write --on /dev/serial/by|/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0"
  "ports:fvcli write |/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0 /dev/ttyS0 /dev/ttyUSB0"
)
status=0
for c in "${cases[@]}"; do
  line=${c%%|*}
  expected=${c#*|}
  path=$bin
  if [[ $line == ports:* ]]; then
    line=${line#ports:}
    path=$work/with-ports
  fi
  got=$(cd "$work/files" && PATH="$path:$PATH" bash -c '
    source "$1"
    COMP_LINE=$2
    COMP_POINT=${#2}
    read -ra COMP_WORDS <<<"$2"
    [[ $2 == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _fvcli
    printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort -u | xargs' _ "$completion" "$line" 2>&1)
  if [ "$got" != "$expected" ]; then
    echo "'$line': expected '$expected', got '$got'"
    status=1
  fi
done
echo "${#cases[@]} cases"
exit $status
