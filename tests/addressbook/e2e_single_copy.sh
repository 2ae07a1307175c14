#!/bin/bash
# End-to-end: the real tivr starts on a fresh home under Xvfb and shows its window; a second
# copy started meanwhile ends at once with status 0 and shows no window.
# Usage: e2e_single_copy.sh /path/to/tivr
set -u
TIVR=${1:?path to tivr}
if [ "${E2E_INNER:-}" != 1 ]; then
    command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || { echo "xvfb-run or xdotool missing"; exit 77; }
    WORK=$(mktemp -d)
    trap 'rm -rf "$WORK"' EXIT
    mkdir -p "$WORK/home" "$WORK/run"
    chmod 700 "$WORK/run"
    export HOME="$WORK/home" XDG_RUNTIME_DIR="$WORK/run" XDG_CONFIG_HOME="$WORK/home/.config"
    . "$(dirname "$0")/../support/e2e_xvfb.sh"
    e2e_under_xvfb "$0" "$TIVR"
fi

unset QT_QPA_PLATFORM
fail() { echo "FAIL: $*"; kill "$FIRST" 2>/dev/null; exit 1; }

"$TIVR" &
FIRST=$!
WID=""
for _ in $(seq 100); do
    WID=$(xdotool search --onlyvisible --name '^Marbello\[' 2>/dev/null | head -1)
    [ -n "$WID" ] && break
    sleep 0.1
done
[ -n "$WID" ] || fail "the first copy shows no window"
[ -f "$HOME/Tiv_Data/tivex.ini" ] || fail "no data layout after start-up"
[ -d "$HOME/Tiv_Data/Gro59" ] || fail "group folders missing"
BEFORE=$(xdotool search --name '^Marbello\[' 2>/dev/null | wc -l)

START=$(date +%s%N)
timeout 10 "$TIVR"
RC=$?
ELAPSED_MS=$(( ($(date +%s%N) - START) / 1000000 ))
[ "$RC" = 0 ] || fail "second copy ended with status $RC"
[ "$ELAPSED_MS" -lt 5000 ] || fail "second copy took ${ELAPSED_MS} ms"
COUNT=$(xdotool search --name '^Marbello\[' 2>/dev/null | wc -l)
VISIBLE=$(xdotool search --onlyvisible --name '^Marbello\[' 2>/dev/null | wc -l)
[ "$COUNT" = "$BEFORE" ] && [ "$VISIBLE" = 1 ] || fail "$COUNT windows ($VISIBLE shown) after the second start, $BEFORE before"
kill -0 "$FIRST" 2>/dev/null || fail "the first copy is gone"

kill "$FIRST"
wait "$FIRST" 2>/dev/null
echo "ok: second copy ended in ${ELAPSED_MS} ms with status 0"
exit 0
