#!/usr/bin/env bash
# The whole program beside a tray-only Qt program, each in a desktop session of its own (a
# virtual X server, a session bus with a stand-in tray): the time from start until the tray
# item registers, the time until the widgets' first snapshot of the agenda is written (its
# debounce included), the resident memory once idle, and the wake-ups per second while idle
# with the popover closed (every thread's voluntary context switches, counted by the kernel).
#   bench/whole-program-bench.sh <build folder> [store folder]
# The build folder holds bin/orvo-calendar, bench/orvo-tray-floor and, unless ORVO_FAKE_TRAY
# names it elsewhere (a build with the tests), tests/tools/orvo-fake-tray. A store folder
# (accounts of calendars, as the application reads them; `bench/orvo-local-store-bench
# --write-store FOLDER` writes the 10,000-event one) adds a run of the application on that
# store; the empty store always runs. Both start as a returning user.
# ORVO_SETTLE_SECONDS (default 20) pass before the idle figures are taken over
# ORVO_IDLE_SECONDS (default 30).
set -euo pipefail
build=$(cd "$1" && pwd)
store=${2:-}
fake_tray=${ORVO_FAKE_TRAY:-$build/tests/tools/orvo-fake-tray}
settle=${ORVO_SETTLE_SECONDS:-20}
idle=${ORVO_IDLE_SECONDS:-30}

# One run inside its session: prints "<seconds to tray item> <seconds to first snapshot> <idle
# MB> <wake-ups/s>".
measure() {
    local program=$1 home tray_log started registered snapshot pid
    home=$(mktemp -d)
    export XDG_CONFIG_HOME=$home/config XDG_DATA_HOME=$home/data XDG_CACHE_HOME=$home/cache
    mkdir -p "$XDG_DATA_HOME/com.mavelin.orvo.agenda" "$XDG_CONFIG_HOME/com.mavelin.orvo.agenda"
    if [[ -n "${ORVO_BENCH_STORE:-}" ]]; then
        cp -r "$ORVO_BENCH_STORE" "$XDG_DATA_HOME/com.mavelin.orvo.agenda/calendars"
    fi
    # A returning user: the introduction seen and calendar access granted on an earlier start.
    echo '{"orvo.onboarding.completed": true}' \
        >"$XDG_CONFIG_HOME/com.mavelin.orvo.agenda/preferences.json"
    (umask 077 && echo '{"events": "granted", "reminders": "granted"}' \
        >"$XDG_DATA_HOME/com.mavelin.orvo.agenda/calendar-access.json")
    tray_log=$home/tray.log
    # The stand-in tray never clicks: the popover stays closed.
    "$fake_tray" 1000000 >"$tray_log" 2>&1 &
    local tray=$!
    sleep 1
    started=$(date +%s.%N)
    "$program" >"$home/program.log" 2>&1 &
    pid=$!
    registered=""
    for _ in $(seq 1 600); do
        if grep -q "item registered" "$tray_log"; then
            registered=$(date +%s.%N)
            break
        fi
        sleep 0.005
    done
    snapshot=""
    for _ in $(seq 1 2000); do
        if [[ -s "$XDG_DATA_HOME/Orvo/Rovore/agenda-snapshot.json" ]]; then
            snapshot=$(date +%s.%N)
            break
        fi
        [[ "$program" == */orvo-tray-floor ]] && break
        sleep 0.005
    done
    sleep "$settle"
    local rss woken
    switches "$pid" >"$home/before"
    sleep "$idle"
    switches "$pid" >"$home/after"
    woken=$(wakeups "$home/before" "$home/after")
    rss=$(awk '/^VmRSS/ {print $2}' "/proc/$pid/status")
    kill "$pid" "$tray"
    wait "$pid" "$tray" 2>/dev/null || true
    rm -rf "$home"
    local start_seconds=none snapshot_seconds=none
    [[ -n "$registered" ]] && start_seconds=$(printf '%.3f' "$(echo "$registered - $started" | bc)")
    [[ -n "$snapshot" ]] && snapshot_seconds=$(printf '%.3f' "$(echo "$snapshot - $started" | bc)")
    echo "$start_seconds $snapshot_seconds $((rss / 1024)) $(printf '%.2f' "$(echo "scale=3; $woken / $idle" | bc)")"
}

# "<thread> <voluntary context switches>" for every thread of the process.
switches() {
    local status
    for status in /proc/"$1"/task/*/status; do
        awk -v thread="${status%/status}" '/^voluntary_ctxt_switches/ {print thread, $2}' \
            "$status" 2>/dev/null || true
    done
}

# Wake-ups between two readings, over the threads present in both (threads come and go).
wakeups() {
    awk 'NR == FNR {before[$1] = $2; next} ($1 in before) {total += $2 - before[$1]}
         END {print total + 0}' "$1" "$2"
}

in_session() {
    ORVO_BENCH_STORE=$2 dbus-run-session -- xvfb-run --auto-servernum \
        --server-args="-screen 0 1920x1080x24" bash -c "$(declare -f measure switches wakeups); \
        fake_tray='$fake_tray' settle=$settle idle=$idle measure '$1'"
}

row() {
    read -r start snapshot rss wakeups
    printf '%-34s %14s %18s %10s %12s\n' "$1" "$start" "$snapshot" "$rss" "$wakeups"
}

printf '%-34s %14s %18s %10s %12s\n' "program" "tray item (s)" "first snapshot (s)" "idle MB" \
    "wake-ups/s"
in_session "$build/bench/orvo-tray-floor" "" | row "floor: tray-only Qt program"
in_session "$build/bin/orvo-calendar" "" | row "orvo-calendar, empty store"
if [[ -n "$store" ]]; then
    in_session "$build/bin/orvo-calendar" "$(cd "$store" && pwd)" | row "orvo-calendar, $(basename "$store")"
fi
