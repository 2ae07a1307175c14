#!/bin/bash
# End-to-end: the real tivr under Xvfb talks with other programs through window signals.
#  - a second tivr ends at once; a second "tivr vapp5" hands its entry to the running one;
#  - marbello-signal hands an entry over (Shift+F12 with tiv5r.sys): the editor shows it as a
#    new entry, which the 保存 button then files;
#  - Alt+F11 opens an entry through the history line of pSelectCWreq.sys;
#  - Ctrl+F11 shows the calendar panel for a stand-in calendar, and its send button writes
#    pSelect.sys and signals the stand-in;
#  - Shift+F11: the send starts the first calendar program from tivr's folder, waits for its
#    window and signals it.
# Usage: e2e_signals.sh TIVR MARBELLO_SIGNAL SIGNAL_STANDIN [SHOT_DIR]
set -u
TIVR=${1:?path to tivr}
SIGNAL=${2:?path to marbello-signal}
STANDIN=${3:?path to signal_standin}
SHOTS=${4:-}
if [ "${E2E_INNER:-}" != 1 ]; then
    for tool in xvfb-run xdotool iconv; do
        command -v $tool >/dev/null || { echo "$tool missing"; exit 77; }
    done
    STANDIN=$(readlink -f "$STANDIN")
    SIGNAL=$(readlink -f "$SIGNAL")
    WORK=$(mktemp -d)
    trap 'rm -rf "$WORK"' EXIT
    mkdir -p "$WORK/home" "$WORK/run" "$WORK/marbello"
    chmod 700 "$WORK/run"
    # The program folder holds tivr and the second calendar program, as an installation would.
    cp "$TIVR" "$WORK/marbello/tivr"
    printf '#!/bin/sh\nexit 0\n' > "$WORK/marbello/rumox"
    # The first calendar program: a stand-in window of the calendar's title.
    printf '#!/bin/sh\nexec "%s" "Dorvalis[Wendaloomアプリ]" "%s"\n' "$STANDIN" "$WORK/first.log" > "$WORK/marbello/rumo"
    chmod 755 "$WORK/marbello/rumox" "$WORK/marbello/rumo"
    export WORK HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/run" XDG_CONFIG_HOME="$WORK/home/.config"
    . "$(dirname "$0")/../support/e2e_xvfb.sh"
    e2e_under_xvfb "$0" "$WORK/marbello/tivr" "$SIGNAL" "$STANDIN" "$SHOTS"
fi

unset QT_QPA_PLATFORM
CAPTION='Marbello[Wendaloomアプリ]'
CALENDAR='DorvalisX[Wendaloomアプリ]'
EXCHANGE="$XDG_CONFIG_HOME/marbello"
GROUP0="$HOME/Tiv_Data/Gro0"
PIDS=()
fail() { echo "FAIL: $*"; kill "${PIDS[@]}" 2>/dev/null; exit 1; }
# Lines in code page 932, each ended by CR LF.
write_cp932() { local f=$1; shift; printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP932 > "$f.tmp" && mv "$f.tmp" "$f"; }
handed_entry() { # name address
    write_cp932 "$EXCHANGE/tiv5r.sys" x 530-0001 "$2" "" "" "$1" "" 06-1234-5678 "" "" "" \
        "" "" "" "" "" "" "" "" "" "" "" "メモ" "[TextEnd]" "御中" ""
}
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l; }
windows() { test "$(visible "$1")" "$2" "$3"; } # pattern, test operator, count
wait_for() { # seconds command...
    local n=$(( $1 * 10 )); shift
    for _ in $(seq $n); do "$@" && return 0; sleep 0.1; done
    return 1
}
shot() { [ -n "$SHOTS" ] && mkdir -p "$SHOTS" && import -window root "$SHOTS/$1"; }
# The 保存 button, then Return on the message naming the new entry; waits for the file.
save_entry() { # name
    xdotool mousemove 504 40 click 1
    wait_for 10 windows "^Marbello\[" -ge 2 || fail "no message after 保存"
    xdotool key Return
    wait_for 10 compgen -G "$GROUP0/*  $1" >/dev/null || fail "the entry $1 was not filed"
    wait_for 10 windows "^Marbello\[" = 1 || fail "the message stays"
}

"$TIVR" &
PIDS+=($!)
wait_for 10 windows "^Marbello\[" = 1 || fail "tivr shows no window"
WID=$(xdotool search --onlyvisible --name '^Marbello\[' | head -1)
xdotool windowmove "$WID" 0 0
wait_for 10 "$SIGNAL" "$CAPTION" 70_2 || fail "the window does not listen"

# A second copy ends at once and shows nothing.
START=$(date +%s%N)
timeout 10 "$TIVR"; RC=$?
MS=$(( ($(date +%s%N) - START) / 1000000 ))
[ "$RC" = 0 ] && [ "$MS" -lt 5000 ] || fail "second copy: status $RC after $MS ms"
[ "$(visible "^Marbello\[")" = 1 ] || fail "a second window appeared"

# Shift+F12 from another program.
handed_entry "梅田花子" "大阪府大阪市北区梅田1#\$%&2"
"$SIGNAL" "$CAPTION" 123_1 || fail "marbello-signal 123_1 ended with $?"
sleep 0.5
shot i16-handed-entry.png
save_entry "梅田花子"
FILE=$(compgen -G "$GROUP0/*  梅田花子" | head -1)
iconv -f CP932 -t UTF-8 "$FILE" | grep -q "大阪府大阪市北区梅田1#\$%&2" || fail "the filed entry lacks its address"
iconv -f CP932 -t UTF-8 "$FILE" | grep -q "^06-1234-5678" || fail "the filed entry lacks its phone"

# A second "tivr vapp5" hands its entry to the running copy and ends.
handed_entry "北野次郎" "京都府京都市"
START=$(date +%s%N)
timeout 10 "$TIVR" vapp5; RC=$?
VAPP5_MS=$(( ($(date +%s%N) - START) / 1000000 ))
[ "$RC" = 0 ] && [ "$VAPP5_MS" -lt 5000 ] || fail "tivr vapp5: status $RC after $VAPP5_MS ms"
[ "$(visible "^Marbello\[")" = 1 ] || fail "tivr vapp5 showed a window"
save_entry "北野次郎"

# Alt+F11: the calendar asks for an entry by its history line.
LINE="梅田花子   [0:x]"
write_cp932 "$EXCHANGE/pSelectCWreq.sys" "$LINE"
"$SIGNAL" "$CAPTION" 122_4 || fail "marbello-signal 122_4 ended with $?"

# Ctrl+F11: a stand-in calendar names its window; the panel's send button signals it back.
"$STANDIN" "$CALENDAR" "$WORK/calendar.log" &
PIDS+=($!)
wait_for 10 grep -q listening "$WORK/calendar.log" 2>/dev/null || fail "the stand-in calendar does not listen"
write_cp932 "$EXCHANGE/pSelectCW.sys" "$CALENDAR"
"$SIGNAL" "$CAPTION" 122_2 || fail "marbello-signal 122_2 ended with $?"
sleep 0.5
shot i16-calendar-panel.png
xdotool mousemove 398 32 click 1
wait_for 10 windows "^アドレスデータを送る" -ge 1 || fail "no question before the send"
xdotool key Return
wait_for 10 grep -q 123_1 "$WORK/calendar.log" || fail "the calendar got no signal"
[ "$(grep -v listening "$WORK/calendar.log" | tr '\n' ' ')" = "front 123_1 " ] || fail "calendar log: $(cat "$WORK/calendar.log")"
SELECTED=$(iconv -f CP932 -t UTF-8 "$EXCHANGE/pSelect.sys" | head -1 | tr -d '\r')
# Opening the entry recorded it in the history under its group's own name, on top.
case "$SELECTED" in "梅田花子   [0:"*"]") ;; *) fail "pSelect.sys starts with '$SELECTED', not the requested entry" ;; esac
[ "$(wc -l < "$EXCHANGE/pSelect.sys")" = 3 ] || fail "pSelect.sys is not three lines"

# Shift+F11: the first calendar is started from tivr's folder, waited for, then signalled.
"$SIGNAL" "$CAPTION" 122_1 || fail "marbello-signal 122_1 ended with $?"
sleep 0.3
xdotool mousemove 398 32 click 1
wait_for 15 windows "^アドレスデータを送る" -ge 1 || fail "no question before the send to the first calendar"
xdotool key Return
wait_for 10 grep -q 123_1 "$WORK/first.log" 2>/dev/null || fail "the first calendar got no signal"
FIRST_PID=$(sed -n 's/^listening //p' "$WORK/first.log")
[ -n "$FIRST_PID" ] && PIDS+=("$FIRST_PID")
[ "$(grep -v listening "$WORK/first.log" | tr '\n' ' ')" = "front 123_1 " ] || fail "first calendar log: $(cat "$WORK/first.log")"

kill "${PIDS[@]}" 2>/dev/null
wait 2>/dev/null
echo "ok: hand-over by signal and by vapp5 (${VAPP5_MS} ms), Alt+F11, sends to both calendars; second copy in ${MS} ms"
exit 0
