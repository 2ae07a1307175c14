#!/usr/bin/env bash
# End-to-end: a CUPS queue that rejects jobs. "tivr print labels ... --printer" must not pass the
# refused job off as printed: it says "プリンタ「<queue>」に印刷できませんでした。", ends with a
# failure status, and leaves the entries and the settings as they were. Needs root (the private
# cupsd); skipped (77) otherwise.
set -u
tivr=$1
. "$(dirname "$0")/cups_private.sh"

queue=MarbelloRejects
lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd" 2>/dev/null || { echo "lpadmin failed"; exit 1; }
/usr/sbin/cupsreject "$queue" || { echo "cupsreject failed"; exit 1; }

# Two marked entries in group 4, and the settings file of the exchange folder.
folder="$work/data/Tiv_Data/Gro4"
mkdir -p "$folder" "$work/home/.config/marbello"
for name in "Aoki  Ichiro" "Ueda  Saburo"; do
  printf '150-0002\r\nShibuya 2-1\r\n\r\n\r\n%s\r\n' "${name%%  *}" >"$folder/■$name"
done
printf '9\r\n87.6\r\n2\r\n20.3\r\n42.3\r\n6\r\n20.3\r\n' >"$work/home/.config/marbello/tiv13.ini"
before=$(cd "$work" && find data/Tiv_Data/Gro4 home -type f -exec sha256sum {} + | sort)

err="$work/stderr"
HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
  "$tivr" --data-root "$work/data" print labels 4 --printer "$queue" 2>"$err"
status=$?
cat "$err"
after=$(cd "$work" && find data/Tiv_Data/Gro4 home -type f -exec sha256sum {} + | sort)

result=0
[ "$status" -ne 0 ] || { echo "the refused job was reported as printed (status 0)"; result=1; }
grep -qxF "プリンタ「$queue」に印刷できませんでした。" "$err" || { echo "message missing"; result=1; }
[ "$(wc -l <"$err")" -eq 1 ] || { echo "more than one message"; result=1; }
[ "$before" = "$after" ] || { echo "files changed:"; diff <(echo "$before") <(echo "$after"); result=1; }
[ -z "$(lpstat -o "$queue" 2>/dev/null)" ] || { echo "a job is queued"; result=1; }
exit $result
