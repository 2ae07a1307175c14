#!/bin/bash
# End-to-end: the real tivr under Xvfb hands entries to the family's programs and mails through
# the desktop's default handler. Stand-ins named like the family's programs, put in tivr's folder,
# record their arguments, their working folder and the exchange files they find; a stand-in
# xdg-open on PATH records what it is given.
#  - the print menu's postcard item with Yes: kusto starts in tivr's folder with "vapp5" and finds
#    tiv5.sys in mode 1;
#  - the postal transfer item without tarvo: the install offer, whose Yes opens the home page;
#  - the broadcast to 18 marked entries with BCC: the notice, then two mailto: addresses;
#  - the mail to the entry shown: a mailto: address, then with qzput installed qzput.sys and
#    "qzput vapp5".
# Usage: e2e_family.sh TIVR [SHOT_DIR]
set -u
TIVR=${1:?path to tivr}
SHOTS=${2:-}
if [ "${E2E_INNER:-}" != 1 ]; then
    for tool in xvfb-run xdotool iconv; do
        command -v $tool >/dev/null || { echo "$tool missing"; exit 77; }
    done
    WORK=$(mktemp -d)
    trap 'rm -rf "$WORK"' EXIT
    mkdir -p "$WORK/home" "$WORK/run" "$WORK/marbello" "$WORK/bin"
    chmod 700 "$WORK/run"
    cp "$TIVR" "$WORK/marbello/tivr"
    export WORK HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/run" XDG_CONFIG_HOME="$WORK/home/.config"
    # What the desktop's default handler is given, one line each.
    printf '#!/bin/sh\nprintf "%%s\\n" "$1" >> "%s/xdg.log"\n' "$WORK" > "$WORK/bin/xdg-open"
    chmod 755 "$WORK/bin/xdg-open"
    export PATH="$WORK/bin:$PATH"
    . "$(dirname "$0")/../support/e2e_xvfb.sh"
    e2e_under_xvfb "$0" "$WORK/marbello/tivr" "$SHOTS"
fi

unset QT_QPA_PLATFORM
CAPTION='Marbello[Wendaloomアプリ]'
EXCHANGE="$XDG_CONFIG_HOME/marbello"
GROUP0="$HOME/Tiv_Data/Gro0"
PIDS=()
fail() { echo "FAIL: $*"; kill "${PIDS[@]}" 2>/dev/null; exit 1; }
write_cp932() { local f=$1; shift; printf '%s\r\n' "$@" | iconv -f UTF-8 -t CP932 > "$f.tmp" && mv "$f.tmp" "$f"; }
visible() { xdotool search --onlyvisible --name "$1" 2>/dev/null | wc -l; }
windows() { test "$(visible "$1")" "$2" "$3"; }
wait_for() {
    local n=$(( $1 * 10 )); shift
    for _ in $(seq $n); do "$@" && return 0; sleep 0.1; done
    return 1
}
shot() { [ -n "$SHOTS" ] && mkdir -p "$SHOTS" && import -window root "$SHOTS/$1"; }
click() { xdotool mousemove "$1" "$2" click 1; }
# Places on the window at 0,0: the print menu's postcard and transfer items, the first entry of
# the list and the mail button beside the Mail field.
ITEM17="89 162"; ITEM0="449 162"; FIRST_ENTRY="105 139"; MAIL_BUTTON="276 345"
# A family program's stand-in: one log line per start with its arguments, working folder and the
# exchange files it finds; it keeps a copy of each.
standin() { # name
    cat > "$WORK/marbello/$1" <<SCRIPT
#!/bin/sh
files=""
for f in tiv5.sys qzTivNList.sys qzput.sys; do
    if [ -f "$EXCHANGE/\$f" ]; then files="\$files \$f"; cp "$EXCHANGE/\$f" "$WORK/$1-\$f"; fi
done
echo "$1 [\$*] cwd=\$(pwd) files=\$files" >> "$WORK/started.log"
SCRIPT
    chmod 755 "$WORK/marbello/$1"
}
lines_of() { iconv -f CP932 -t UTF-8 "$1" | tr -d '\r'; }
# A record file whose ninth line is the mail address.
entry() { # file name, name, mail
    write_cp932 "$GROUP0/$1" 100-0001 "東京都千代田区" "" "" "$2" "" "03-0000-0000" "" "$3" "" "" "" \
        "WendaloomTiv_Data File Ver4.0" "" "" "" "" "" "" "" "" "" "メモ" "<ﾒﾓ2>" "" "[TextEnd]" "-" "-" \
        "" "" "" "" "" "" "" ""
}
address() { printf 'u%02d%s@x.jp' "$1" "$(printf 'a%.0s' $(seq 92))"; } # 100 characters

mkdir -p "$GROUP0"
entry "■あおき  青木一郎" 青木一郎 "aoki@example.jp"
entry "□いのうえ  井上二郎" 井上二郎 "inoue@example.jp"
for k in $(seq -w 1 17); do
    entry "■ひと$k  人$k" "人$k" "$(address "$((10#$k))")"
done
standin kusto

"$TIVR" &
PIDS+=($!)
wait_for 10 windows "^Marbello\[" = 1 || fail "tivr shows no window"
WID=$(xdotool search --onlyvisible --name '^Marbello\[' | head -1)
xdotool windowmove "$WID" 0 0
sleep 0.5

# The print menu, its postcard item, Yes: kusto in mode 1.
click 288 40
sleep 0.5
shot i15-print-menu.png
click $ITEM17
wait_for 10 windows "^Marbello\[" -ge 2 || fail "no question for the postcard item"
xdotool key Return
wait_for 10 grep -q "^kusto" "$WORK/started.log" 2>/dev/null || fail "kusto was not started"
[ "$(cat "$WORK/started.log")" = "kusto [vapp5] cwd=$WORK/marbello files= tiv5.sys" ] ||
    fail "kusto log: $(cat "$WORK/started.log")"
[ "$(lines_of "$WORK/kusto-tiv5.sys" | head -2 | tr '\n' ' ')" = "1 0 " ] || fail "tiv5.sys: $(lines_of "$WORK/kusto-tiv5.sys" | head -3)"

# The postal transfer item without tarvo: the install offer; Yes opens the home page.
click 288 40
sleep 0.5
click $ITEM0
wait_for 10 windows "^Marbello\[" -ge 2 || fail "no question for the transfer item"
xdotool key Return
sleep 0.5
wait_for 10 windows "^Marbello\[" -ge 2 || fail "no install offer"
shot i15-install-offer.png
xdotool key Return
wait_for 10 test -s "$WORK/xdg.log" || fail "the home page was not opened"
[ "$(cat "$WORK/xdg.log")" = "https://www.wendaloom.example/" ] || fail "opened: $(cat "$WORK/xdg.log")"
rm -f "$WORK/xdg.log"
[ "$(grep -c . "$WORK/started.log")" = 1 ] || fail "something more was started: $(cat "$WORK/started.log")"

# The broadcast: BCC, the notice once, two lists (15 addresses, then the last 2).
click 168 40
wait_for 10 windows "^メール送信" -ge 1 || fail "no CC question"
xdotool key Escape
wait_for 10 windows "^メール一斉送信" -ge 1 || fail "no split notice"
shot i15-split-notice.png
xdotool key Return
opened_count() { test "$(grep -c . "$WORK/xdg.log" 2>/dev/null)" = "$1"; }
wait_for 10 opened_count 2 || fail "xdg-open got: $(cat "$WORK/xdg.log" 2>/dev/null)"
# The marked entries in list order: 青木 first, as stored; the list passes 1500 characters with the 16th.
FIRST="aoki@example.jp"; for k in $(seq 1 15); do FIRST="$FIRST,$(address $k)"; done
# The two lists are handed to two mail windows started one after the other; the stand-ins may
# write their lines in either order, so each list is looked for as a whole line.
grep -qxF "mailto:?bcc=$FIRST" "$WORK/xdg.log" || fail "first list: $(cut -c1-80 "$WORK/xdg.log")"
grep -qxF "mailto:?bcc=$(address 16),$(address 17)" "$WORK/xdg.log" || fail "last list: $(cut -c1-80 "$WORK/xdg.log")"
! grep -q inoue "$WORK/xdg.log" || fail "an entry without its mark was mailed"
rm -f "$WORK/xdg.log"

# The mail to the entry shown.
click $FIRST_ENTRY
sleep 0.5
click $MAIL_BUTTON
wait_for 10 test -s "$WORK/xdg.log" || fail "no mailto for the entry"
[ "$(cat "$WORK/xdg.log")" = "mailto:aoki@example.jp" ] || fail "single mail: $(cat "$WORK/xdg.log")"
# With the mail-merge program: qzput.sys is there when it starts.
standin qzput
click $MAIL_BUTTON
wait_for 10 windows "^メール" -ge 1 || fail "no merge question"
xdotool key Return
wait_for 10 grep -q "^qzput" "$WORK/started.log" || fail "qzput was not started"
[ "$(grep "^qzput" "$WORK/started.log")" = "qzput [vapp5] cwd=$WORK/marbello files= tiv5.sys qzTivNList.sys qzput.sys" ] ||
    [ "$(grep "^qzput" "$WORK/started.log")" = "qzput [vapp5] cwd=$WORK/marbello files= tiv5.sys qzput.sys" ] ||
    fail "qzput log: $(grep "^qzput" "$WORK/started.log")"
[ "$(lines_of "$WORK/qzput-qzput.sys" | sed -n 5p)" = "青木一郎" ] || fail "qzput.sys: $(lines_of "$WORK/qzput-qzput.sys" | head -9)"
[ "$(lines_of "$WORK/qzput-qzput.sys" | sed -n 9p)" = "aoki@example.jp" ] || fail "qzput.sys lacks the address"
[ "$(lines_of "$WORK/qzput-qzput.sys" | wc -l)" = 31 ] || fail "qzput.sys has $(lines_of "$WORK/qzput-qzput.sys" | wc -l) lines"

kill "${PIDS[@]}" 2>/dev/null
wait 2>/dev/null
echo "ok: kusto in mode 1, the install offer for tarvo, a broadcast in two lists, a single mail and its merge"
exit 0
