#!/usr/bin/env bash
# End-to-end: a label sheet printed with "tivr print labels ... --printer" through a real CUPS
# queue (cups-pdf), found as the PDF the queue wrote and read back. A private cupsd with its own
# configuration and socket runs for the test only and is stopped whatever happens.
# Needs root (cupsd and the cups-pdf backend run as root); skipped (77) otherwise.
set -u
tivr=$1
for tool in pdftoppm tesseract; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool missing"; exit 77; }
done
. "$(dirname "$0")/cups_private.sh"

queue=MarbelloLabels
lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd" || { echo "lpadmin failed"; exit 1; }

# cups-pdf writes into the PDF folder of the job's user.
outdir=$(getent passwd "$(id -un)" | cut -d: -f6)/PDF
mkdir -p "$outdir"
stamp="$work/stamp"
touch "$stamp"
sleep 1

# Two marked entries and one not marked in group 4 of a fresh data folder.
python3 - "$work/data" <<'PY'
import os, sys
root = sys.argv[1]
folder = os.path.join(root, "Tiv_Data", "Gro4")
os.makedirs(folder, exist_ok=True)
def write(entry, name1, address1):
    # PostalCode .. Data2, the header line, Data3 .. IndexMark, memo 1, marker, memo 2, end.
    lines = ["150-0002", address1, "", "", name1] + [""] * 7
    lines += ["WendaloomTiv_Data File Ver4.0"] + [""] * 9 + ["", "<ﾒﾓ2>", "", "[TextEnd]", "様", "様"]
    with open(os.path.join(folder, entry), "wb") as f:
        f.write(("\r\n".join(lines) + "\r\n").encode("cp932"))
write("■Aoki  Ichiro", "Aoki Ichiro", "Shibuya 2-1")
write("□Inoue  Jiro", "Inoue Jiro", "Shibuya 2-2")
write("■Ueda  Saburo", "Ueda Saburo", "Shibuya 2-3")
PY

HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" \
  "$tivr" --data-root "$work/data" print labels 4 --printer "$queue" || { echo "tivr print failed"; exit 1; }

pdf=
for _ in $(seq 600); do
  pdf=$(find "$outdir" -maxdepth 1 -name '*.pdf' -newer "$stamp" | head -1)
  if [ -n "$pdf" ] && [ "$(lpstat -o "$queue" 2>/dev/null | wc -l)" -eq 0 ]; then break; fi
  sleep 0.1
done
[ -n "$pdf" ] || { echo "no PDF from the queue"; lpstat -W all -o; cat "$work/log/error_log"; exit 1; }
sleep 0.5
# cups-pdf sets text in Type 3 fonts without a text layer: read the page as a reader would, by
# rendering it and recognising the characters.
pdftoppm -r 300 -gray -png "$pdf" "$work/page" 2>/dev/null || { echo "cannot render $pdf"; exit 1; }
text=$(for page in "$work"/page*.png; do tesseract "$page" - 2>/dev/null; done)
[ -n "${KEEP_PDF:-}" ] && cp "$pdf" "$KEEP_PDF"
rm -f "$pdf"
echo "$text"
status=0
grep -q "Aoki" <<<"$text" || { echo "Aoki missing"; status=1; }
grep -q "Ueda" <<<"$text" || { echo "Ueda missing"; status=1; }
grep -q "Inoue" <<<"$text" && { echo "Inoue is not marked"; status=1; }
grep -q "150-0002" <<<"$text" || { echo "postal code missing"; status=1; }
# Positions 1 and 2: the two names side by side on one row of the sheet.
grep -q "Aoki.*Ueda" <<<"$text" || { echo "the two labels are not side by side"; status=1; }
exit $status
