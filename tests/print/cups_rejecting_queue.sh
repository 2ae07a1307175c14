#!/usr/bin/env bash
# For in-process tests: a private cupsd with one cups-pdf queue that rejects jobs. Prints the
# server's socket and the queue's name, one a line, then runs until it is sent SIGTERM, when it
# stops the server and removes its folder. Exits 77 where no private server can run (not root,
# CUPS missing).
set -u
. "$(dirname "$0")/cups_private.sh"
trap 'cleanup; exit 0' INT TERM
queue=MarbelloRejects
lpadmin -p "$queue" -E -v cups-pdf:/ -P "$ppd" 2>/dev/null || { echo "lpadmin failed" >&2; exit 1; }
/usr/sbin/cupsreject "$queue" || { echo "cupsreject failed" >&2; exit 1; }
echo "$CUPS_SERVER"
echo "$queue"
while :; do
  sleep 1 &
  wait $!
done
