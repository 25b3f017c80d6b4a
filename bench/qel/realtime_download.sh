#!/usr/bin/env bash
# A whole download of the build's firmware by the Linux qel, in real time, over a pseudo-terminal to
# modem-sim: wall time against the line-rate minimum (image bytes x 10 bit times / bit rate), and the
# CPU seconds qel used (user + system, from /usr/bin/time) over its wall seconds. The modem's flash is
# faster than the line and its erase and reset times are short, so the line and qel set the pace.
#
#   bench/qel/realtime_download.sh BUILD_DIR [BIT_RATE [RUNS]]      (default 115200, 3 runs)
set -euo pipefail
build=$(cd "$1" && pwd)
rate=${2:-115200}
runs=${3:-3}
work=$(mktemp -d)
modem_pid=
cleanup() {
  if [ -n "$modem_pid" ] && kill -0 "$modem_pid" 2>/dev/null; then kill "$modem_pid"; fi
  rm -rf "$work"
}
trap cleanup EXIT

# The firmware pair the build embeds and its image sizes, as the image builder wrote them.
source "$build/generated/qel/images/image_settings.sh"
bytes=$((loader_bytes + modem_bytes))
minimum=$(awk -v b="$bytes" -v r="$rate" 'BEGIN { printf "%.2f", b * 10 / r }')

echo "Whole download over a pseudo-terminal at $rate bit/s: $bytes image bytes, line-rate minimum $minimum s"
printf "%4s %9s %13s %9s %9s %9s\n" run "wall s" "wall/minimum" "user s" "system s" "CPU/wall"
for run in $(seq "$runs"); do
  "$build/bin/modem-sim" --pty --erase-time 200 --reset-time 200 --restart-time 200 --write-speed 20000 \
    --idle-limit 5 --time-limit 600 --loader "$loader_hex" --modem-code "$modem_hex" \
    --report "$work/report.json" >"$work/modem.out" 2>&1 &
  modem_pid=$!
  # Its first whole line names the pseudo-terminal; a loaded machine may take a while to start it.
  for _ in $(seq 300); do
    [ "$(wc -l <"$work/modem.out")" -ge 1 ] && break
    sleep 0.1
  done
  port=$(head -1 "$work/modem.out")
  if [ -z "$port" ]; then
    echo "run $run: modem-sim did not name its pseudo-terminal" >&2
    cat "$work/modem.out" >&2
    exit 1
  fi

  status=0
  QEL_PORT="$port" /usr/bin/time -f "%e %U %S" -o "$work/time" "$build/bin/qel" /P "/B=$rate" \
    >"$work/qel.out" 2>&1 || status=$?
  wait "$modem_pid" || true
  modem_pid=
  # Both stages ended with the modem's report 20.
  if [ "$status" -ne 0 ] || [ "$(grep -o '"final_report": 20' "$work/report.json" | wc -l)" -ne 2 ]; then
    echo "run $run failed: qel exit status $status" >&2
    cat "$work/qel.out" "$work/modem.out" >&2
    exit 1
  fi
  read -r wall user kernel <"$work/time"
  awk -v run="$run" -v wall="$wall" -v user="$user" -v kernel="$kernel" -v minimum="$minimum" \
    'BEGIN { printf "%4d %9.2f %13.3f %9.2f %9.2f %8.1f %%\n", run, wall, wall / minimum, user, kernel,
             100 * (user + kernel) / wall }'
done
