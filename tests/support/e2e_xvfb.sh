# Sourced by the end-to-end scripts. Runs "$@" (the script itself, with E2E_INNER=1) under a
# fresh Xvfb and exits with its verdict. xvfb-run -a can lose the race for a free display to
# another X server starting at the same moment; a run that never reached a verdict ("ok: " or
# "FAIL: ") is tried again.
e2e_under_xvfb() {
    local attempt out rc
    for attempt in 1 2 3; do
        out=$(E2E_INNER=1 xvfb-run -a -s "-screen 0 1280x1024x24" "$@" 2>&1)
        rc=$?
        echo "$out"
        case "$out" in *"ok: "*|*"FAIL: "*) exit $rc ;; esac
        echo "(attempt $attempt: the X server did not start; trying again)"
        sleep 1
    done
    exit 1
}
