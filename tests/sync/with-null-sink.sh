#!/usr/bin/env bash
# Runs a command beside a private PulseAudio server whose default sink is a null sink
# ("glowsync"), as CI has no sound card; the command finds the sink's name in GLOW_SYNC_SINK.
# The server is stopped afterwards, whatever the command did.
set -u
command -v pulseaudio >/dev/null && command -v parec >/dev/null || { echo "pulseaudio and parec are needed" >&2; exit 1; }
dir=$(mktemp -d)
export XDG_RUNTIME_DIR="$dir" HOME="$dir" PULSE_RUNTIME_PATH="$dir/pulse"
unset PULSE_SERVER
stop() { pulseaudio --kill 2>/dev/null; rm -rf "$dir"; }
trap stop EXIT
# --system=false and --disallow-exit let it run as root too (CI containers run as root).
pulseaudio -D -n --exit-idle-time=-1 --system=false --disallow-exit --disallow-module-loading=false \
  --log-target=file:"$dir/pulse.log" \
  --load="module-null-sink sink_name=glowsync" --load="module-native-protocol-unix auth-anonymous=1" || { cat "$dir/pulse.log" >&2; exit 1; }
for _ in $(seq 50); do pactl info >/dev/null 2>&1 && break; sleep 0.1; done
pactl set-default-sink glowsync || { cat "$dir/pulse.log" >&2; exit 1; }
export GLOW_SYNC_SINK=glowsync
"$@"
