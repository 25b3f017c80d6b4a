#!/usr/bin/env bash
# The Linux qel on real lines, a pseudo-terminal and TCP, against modem-sim at 115200 bit/s:
#   CPU share     user + system seconds of qel over its wall seconds, for the whole download
#   calls/byte    qel's system calls (strace -c, a run of its own) over the image bytes it sends
#   stream        the modem code stage, its first byte to its last at the modem (modem-sim's trace),
#                 against the line-rate minimum of 10 bit times a byte
#   after XOFF    bytes reaching the modem after its XOFF beyond the one in flight (its report), over
#                 qel_line_latency_relay: a wire at the line rate that holds the modem's bytes 0, 1
#                 and 16 ms on their way to qel (a USB adapter's latency timer), against a modem with
#                 a 256-byte buffer that sends XOFF 8 bytes before full and flashes 8000 bytes a
#                 second; and the status qel ended with
#
#   bench/qel/line_figures.sh BUILD_DIR        (a Release build with qel, modem-sim and the relay)
set -euo pipefail
build=$(cd "$1" && pwd)
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

setting() { sed -n "s/^$1:FILEPATH=//p" "$build/CMakeCache.txt"; }
loader_hex=$(setting QEL_LOADER_HEX)
modem_hex=$(setting QEL_MODEM_HEX)
: "${loader_hex:=$build/qel/images/synthetic/loader.hex}"
: "${modem_hex:=$build/qel/images/synthetic/modem.hex}"
layout="$build/generated/qel/images/image_layout.h"
loader_bytes=$(sed -n 's/.*loader_length = \([0-9]*\);.*/\1/p' "$layout")
modem_bytes=$(sed -n 's/.*modem_code_length = \([0-9]*\);.*/\1/p' "$layout")
rate=115200

# Starts a background program whose first output line names its line; sets `named` to that line.
start_named() {
  local out=$1
  shift
  "$@" >"$out" 2>&1 &
  pids+=($!)
  for _ in $(seq 300); do
    [ "$(wc -l <"$out")" -ge 1 ] && break
    sleep 0.1
  done
  named=$(head -1 "$out")
}

# modem-sim on the transport (pty or tcp) with extra options; sets `port` to the QEL_PORT for it.
start_modem() {
  local transport=$1
  shift
  local side=(--pty)
  [ "$transport" = tcp ] && side=(--listen 127.0.0.1:0)
  start_named modem.out "$build/bin/modem-sim" "${side[@]}" --erase-time 200 --reset-time 200 \
    --restart-time 200 --idle-limit 5 --time-limit 600 --loader "$loader_hex" --modem-code "$modem_hex" \
    --report report.json "$@"
  port=$named
  if [ "$transport" = tcp ]; then port="socket://$named"; fi
}

# Through the relay: modem-sim on the transport, the relay holding the modem's bytes for the delay.
start_relayed_modem() {
  local transport=$1 delay=$2
  shift 2
  local side=(--pty)
  start_modem "$transport" "$@"
  [ "$transport" = tcp ] && side=(--listen 127.0.0.1:0)
  start_named relay.out "$build/bin/qel_line_latency_relay" "${side[@]}" --rate "$rate" "$delay" 0 "${port#socket://}"
  port=$named
  if [ "$transport" = tcp ]; then port="socket://$named"; fi
}

finish_modem() {
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  pids=()
}

stage_field() { # stage_field STAGE FIELD: from report.json
  python3 -c 'import json,sys; r=json.load(open("report.json")); s=[x for x in r["stages"] if x["stage"]==int(sys.argv[1])]; print(s[0][sys.argv[2]] if s else 0)' "$1" "$2"
}

echo "qel on real lines at $rate bit/s: $loader_bytes + $modem_bytes image bytes"
printf "%-5s %9s %11s %11s %12s %10s\n" line "CPU share" "calls/byte" "stream s" "minimum s" "stream/min"
for transport in pty tcp; do
  start_modem "$transport" --write-speed 20000 --trace modem.trace
  status=0
  QEL_PORT="$port" /usr/bin/time -f "%e %U %S" -o time.txt "$build/bin/qel" /P "/B=$rate" >qel.out 2>&1 || status=$?
  finish_modem
  [ "$status" -eq 0 ] || { echo "$transport: qel ended with $status" >&2; cat qel.out >&2; exit 1; }
  read -r wall user kernel <time.txt
  stream=$(awk -v n="$modem_bytes" -v rate="$rate" '$2 == "<" { t[++count] = $1 }
    END { printf "%.3f", t[count] - t[count - n + 1] + 10 / rate }' modem.trace)

  start_modem "$transport" --write-speed 20000
  strace -f -c -o calls.txt env QEL_PORT="$port" "$build/bin/qel" /P "/B=$rate" >qel.out 2>&1 || true
  finish_modem
  calls=$(awk '$NF == "total" { print $(NF-2) }' calls.txt)

  awk -v line="$transport" -v wall="$wall" -v user="$user" -v kernel="$kernel" -v calls="$calls" \
    -v bytes="$((loader_bytes + modem_bytes))" -v stream="$stream" -v minimum="$(awk -v n="$modem_bytes" \
    -v r="$rate" 'BEGIN { print n * 10 / r }')" 'BEGIN {
      printf "%-5s %8.1f %% %11.3f %11.2f %12.2f %10.4f\n", line, 100 * (user + kernel) / wall, calls / bytes,
             stream, minimum, stream / minimum }'
done

echo
echo "Bytes after XOFF; modem buffer 256 bytes, XOFF 8 before full, flash 8000 bytes/s; per stage: loader, modem code"
printf "%-5s %8s %14s %14s %14s %7s\n" line latency "XOFFs" "after XOFF" "overruns" status
for transport in pty tcp; do
  for delay in 0 1 16; do
    start_relayed_modem "$transport" "$delay" --buffer-size 256 --xoff-margin 8 --write-speed 8000 --xoff-grace 0
    status=0
    QEL_PORT="$port" "$build/bin/qel" /P "/B=$rate" >qel.out 2>&1 || status=$?
    finish_modem
    printf "%-5s %5s ms %6s, %6s %6s, %6s %6s, %6s %7s\n" "$transport" "$delay" \
      "$(stage_field 1 xoff_sent)" "$(stage_field 2 xoff_sent)" \
      "$(stage_field 1 bytes_while_xoff)" "$(stage_field 2 bytes_while_xoff)" \
      "$(stage_field 1 overruns)" "$(stage_field 2 overruns)" "$status"
  done
done
