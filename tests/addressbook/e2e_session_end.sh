#!/bin/bash
# End-to-end: the desktop session ends while the real tivr runs under Xvfb. An entry is opened
# and typed into, then tivr gets SIGTERM (or SIGHUP): it closes as a close of its window does,
# so the entry, the group names and the settings are on disk afterwards. A second SIGTERM sent
# while it starts closing ends it at once.
# Usage: e2e_session_end.sh /path/to/tivr /path/to/kolvo
set -u
TIVR=${1:?path to tivr}
KOLVO=${2:?path to kolvo}
if [ "${E2E_INNER:-}" != 1 ]; then
    command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "xvfb-run or xdotool missing"; exit 77; }
    for attempt in 1 2 3; do
        WORK=$(mktemp -d)
        OUT=$(E2E_INNER=1 WORK="$WORK" xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$TIVR" "$KOLVO" 2>&1)
        RC=$?
        rm -rf "$WORK"
        echo "$OUT"
        case "$OUT" in *"ok: "*|*"FAIL: "*) exit $RC ;; esac
        echo "(attempt $attempt: the X server did not start; trying again)"
        sleep 1
    done
    exit 1
fi

unset QT_QPA_PLATFORM
PID=""
fail() { echo "FAIL: $*"; [ -n "$PID" ] && kill -9 "$PID" 2>/dev/null; exit 1; }

# One round: a fresh home with one entry, tivr started, the entry typed into, then the signal.
round() {
    local sig=$1 text=$2
    export HOME="$WORK/$sig/home" XDG_RUNTIME_DIR="$WORK/$sig/run" XDG_CONFIG_HOME="$WORK/$sig/home/.config"
    mkdir -p "$HOME" "$XDG_RUNTIME_DIR"
    chmod 700 "$XDG_RUNTIME_DIR"
    printf '100-0001,東京都,,,山田,,,,,,,,,,,,,,,,,\r\n' | iconv -f UTF-8 -t CP932 >"$WORK/$sig/in.csv"
    "$KOLVO" import 0 "$WORK/$sig/in.csv" >/dev/null 2>&1 || fail "kolvo could not prepare the entry"
    local entry
    entry=$(ls "$HOME/Tiv_Data/Gro0/")
    [ -n "$entry" ] || fail "no entry prepared"

    "$TIVR" &
    PID=$!
    local wid=""
    for _ in $(seq 100); do
        wid=$(xdotool search --onlyvisible --name '^Marbello\[' 2>/dev/null | head -1)
        [ -n "$wid" ] && break
        sleep 0.1
    done
    [ -n "$wid" ] || fail "tivr shows no window"
    sleep 0.5
    # The first entry of the record list, then the end of the Address2 field.
    xdotool mousemove --window "$wid" "$ROW_X" "$ROW_Y" click 1
    sleep 0.5
    xdotool mousemove --window "$wid" "$FIELD_X" "$FIELD_Y" click 1
    sleep 0.3
    xdotool type --delay 30 "$text"
    sleep 0.5
    # The files that only a close writes are taken away first, so finding them again shows the close.
    rm -f "$HOME/Tiv_Data/tivex.ini" "$XDG_CONFIG_HOME/marbello/tiv13.ini"
    kill -s "$sig" "$PID"
    local ended=""
    for _ in $(seq 100); do
        kill -0 "$PID" 2>/dev/null || { ended=1; break; }
        sleep 0.1
    done
    [ -n "$ended" ] || fail "tivr still runs 10 s after $sig"
    wait "$PID"
    local rc=$?
    PID=""
    [ "$rc" = 0 ] || fail "tivr ended with status $rc after $sig"
    iconv -f CP932 -t UTF-8 "$HOME/Tiv_Data/Gro0/$entry" | grep -q "$text" || fail "the typed text is not in the entry after $sig"
    [ -f "$HOME/Tiv_Data/tivex.ini" ] || fail "group names not saved at $sig"
    [ "$(head -c 1 "$HOME/Tiv_Data/tivex.ini")" = 0 ] || fail "tivex.ini does not start with the selected group"
    [ "$(iconv -f CP932 -t UTF-8 "$HOME/Tiv_Data/tivex.ini" | wc -l)" -ge 61 ] || fail "tivex.ini lacks the group names"
    [ -f "$XDG_CONFIG_HOME/marbello/tiv13.ini" ] || fail "settings not saved at $sig"
    [ "$(wc -l <"$XDG_CONFIG_HOME/marbello/tiv13.ini")" = 42 ] || fail "tiv13.ini is not whole"
}

ROW_X=60; ROW_Y=140; FIELD_X=600; FIELD_Y=272
round TERM "sigterm123"
round HUP "sighup456"

# Two signals at once (SIGHUP and SIGTERM pending together while tivr is stopped): the first
# starts the close, the second ends tivr at once with status 128 + its number (the kernel
# chooses which of the two comes first).
export HOME="$WORK/twice/home" XDG_RUNTIME_DIR="$WORK/twice/run" XDG_CONFIG_HOME="$WORK/twice/home/.config"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR"; chmod 700 "$XDG_RUNTIME_DIR"
"$TIVR" &
PID=$!
for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Marbello\[' >/dev/null 2>&1 && break
    sleep 0.1
done
kill -STOP "$PID"
kill -HUP "$PID"
kill -TERM "$PID"
kill -CONT "$PID"
wait "$PID"
RC=$?
PID=""
[ "$RC" = 143 ] || [ "$RC" = 129 ] || fail "two signals at once: status $RC, not 128 + the second signal"
echo "ok: SIGTERM and SIGHUP closed tivr with the entry, tivex.ini and tiv13.ini saved; two signals at once: status $RC"
exit 0
