#!/usr/bin/env bash
# The Linux qel on real lines, a pseudo-terminal and TCP, against modem-sim at 115200 bit/s:
#   CPU share     user + system seconds of qel over its wall seconds, for the whole download
#   calls/byte    qel's system calls over the image bytes it sends (perf stat in the same run, or
#                 strace -c in a run of its own where perf may not count them; strace slows qel)
#   stream        the modem code stage, its first byte to its last at the modem (modem-sim's trace),
#                 against the line-rate minimum of 10 bit times a byte; again with QEL_TRACE on
#   after XOFF    bytes reaching the modem after its XOFF beyond the one in flight (its report), over
#                 qel_line_latency_relay: a wire at the line rate that holds the modem's bytes 0, 1
#                 and 16 ms on their way to qel (a USB adapter's latency timer), against a modem with
#                 a 256-byte buffer that sends XOFF 8 bytes before full and flashes 8000 bytes a
#                 second; and the status qel ended with
#
#   bench/qel/line_figures.sh BUILD_DIR        (a Release build with qel, modem-sim and the relay)
set -euo pipefail
build=$(cd "$1" && pwd)
# The firmware pair the build embeds and its image sizes, as the image builder wrote them.
source "$build/generated/qel/images/image_settings.sh"
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"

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
  start_named relay.out "$build/tests/qel_line/qel_line_latency_relay" "${side[@]}" --rate "$rate" "$delay" 0 "${port#socket://}"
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

# The modem code stage's time from modem-sim's trace: its last byte less the first of the last
# modem_bytes, plus the first one's frame.
stream_seconds() {
  awk -v n="$modem_bytes" -v rate="$rate" '$2 == "<" { t[++count] = $1 }
    END { printf "%.3f", t[count] - t[count - n + 1] + 10 / rate }' modem.trace
}

# A whole download with the fast modem: sets wall, user, kernel, calls (empty when not counted).
download() {
  local transport=$1 counter=$2
  shift 2
  start_modem "$transport" --write-speed 20000 --trace modem.trace
  local status=0
  calls=
  case $counter in
    perf) env QEL_PORT="$port" "$@" /usr/bin/time -f "%e %U %S" -o time.txt perf stat -x, -e raw_syscalls:sys_enter \
            -o calls.txt "$build/bin/qel" /P "/B=$rate" >qel.out 2>&1 || status=$? ;;
    strace) env QEL_PORT="$port" "$@" strace -f -c -o calls.txt "$build/bin/qel" /P "/B=$rate" >qel.out 2>&1 ||
              status=$? ;;
    *) env QEL_PORT="$port" "$@" /usr/bin/time -f "%e %U %S" -o time.txt "$build/bin/qel" /P "/B=$rate" \
         >qel.out 2>&1 || status=$? ;;
  esac
  finish_modem
  [ "$status" -eq 0 ] || { echo "$transport: qel ended with $status" >&2; cat qel.out >&2; exit 1; }
  case $counter in
    perf) calls=$(awk -F, '/raw_syscalls:sys_enter/ { print $1 }' calls.txt) ;;
    strace) calls=$(awk '$NF == "total" { print $(NF-2) }' calls.txt) ;;
  esac
  if [ "$counter" != strace ]; then read -r wall user kernel <time.txt; fi
}

counter=strace
if perf stat -x, -e raw_syscalls:sys_enter -o /dev/null true 2>/dev/null; then counter=perf; fi
minimum=$(awk -v n="$modem_bytes" -v r="$rate" 'BEGIN { printf "%.2f", n * 10 / r }')
echo "qel on real lines at $rate bit/s: $loader_bytes + $modem_bytes image bytes; system calls by $counter"
printf "%-5s %9s %11s %11s %11s %12s %10s\n" line "CPU share" "calls/byte" "stream s" "traced s" "minimum s" \
  "stream/min"
for transport in pty tcp; do
  if [ "$counter" = strace ]; then
    download "$transport" strace
    strace_calls=$calls
  fi
  download "$transport" "$counter"
  [ "$counter" = strace ] && calls=$strace_calls
  stream=$(stream_seconds)
  counted=$calls
  cpu=$(awk -v wall="$wall" -v user="$user" -v kernel="$kernel" 'BEGIN { print 100 * (user + kernel) / wall }')
  download "$transport" none QEL_TRACE="$work/qel.trace"
  traced=$(stream_seconds)
  awk -v line="$transport" -v cpu="$cpu" -v calls="$counted" -v bytes="$((loader_bytes + modem_bytes))" \
    -v stream="$stream" -v traced="$traced" -v minimum="$minimum" 'BEGIN {
      printf "%-5s %8.1f %% %11.3f %11.2f %11.2f %12.2f %10.4f\n", line, cpu, calls / bytes, stream, traced,
             minimum, stream / minimum }'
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
