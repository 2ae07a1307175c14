# A private CUPS server for one end-to-end test: its own configuration, spool and socket under a
# fresh folder, stopped (and the folder removed) whatever happens. Sourced by the tests; after it,
# $work is the folder, CUPS_SERVER names the server and $ppd is the cups-pdf driver. Needs root
# (cupsd and the cups-pdf backend run as root); the test is skipped (77) otherwise.
skip() { echo "skipped: $*"; exit 77; }
[ "$(id -u)" -eq 0 ] || skip "not root"
for tool in /usr/sbin/cupsd /usr/sbin/lpadmin /usr/lib/cups/backend/cups-pdf; do
  command -v "$tool" >/dev/null 2>&1 || [ -x "$tool" ] || skip "$tool missing"
done
ppd=/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
[ -f "$ppd" ] || skip "cups-pdf PPD missing"

work=$(mktemp -d /tmp/marbello-cups.XXXXXX)
chmod 755 "$work"
cupsd_pid=
cleanup() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null
    for _ in $(seq 50); do kill -0 "$cupsd_pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$cupsd_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT INT TERM

mkdir -p "$work/spool/tmp" "$work/cache" "$work/state" "$work/log" "$work/ppd" "$work/data" "$work/home/.config"
chmod 1777 "$work/spool/tmp"
chgrp lp "$work/spool" "$work/cache" "$work/state" 2>/dev/null
chmod 0770 "$work/spool" "$work/cache" "$work/state" 2>/dev/null
socket="$work/cups.sock"
cat >"$work/cupsd.conf" <<CONF
Listen $socket
LogLevel warn
WebInterface No
Browsing No
DefaultAuthType None
<Location />
  Order allow,deny
  Allow all
</Location>
<Location /admin>
  Order allow,deny
  Allow all
</Location>
<Policy default>
  <Limit All>
    Order deny,allow
  </Limit>
</Policy>
CONF
cat >"$work/cups-files.conf" <<CONF
ServerRoot $work
RequestRoot $work/spool
TempDir $work/spool/tmp
CacheDir $work/cache
StateDir $work/state
ErrorLog $work/log/error_log
AccessLog $work/log/access_log
PageLog $work/log/page_log
FileDevice Yes
CONF

/usr/sbin/cupsd -f -c "$work/cupsd.conf" -s "$work/cups-files.conf" &
cupsd_pid=$!
export CUPS_SERVER=$socket
for _ in $(seq 100); do [ -S "$socket" ] && break; sleep 0.1; done
[ -S "$socket" ] || { echo "cupsd did not start"; cat "$work/log/error_log" 2>/dev/null; exit 1; }

