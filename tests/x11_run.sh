#!/usr/bin/env bash
# Runs a test program ("$@") on an X server of its own (Xvfb), with Qt's X11
# platform: what the offscreen platform cannot offer (the selection that a
# middle click pastes) is tried there. The tests run must all run and pass:
# none skipped, and at least one run.
#
# Exit status: the program's; 77 (the test is reported as skipped, with the
# reason printed here) when no X server can be started; 1 when the program ran
# no test or skipped one.
set -u

if ! command -v Xvfb >/dev/null 2>&1; then
  echo "Nessun server X per questi test: Xvfb non è installato (pacchetto xvfb, che ./scripts/setup.sh installa)."
  exit 77
fi

work="$(mktemp -d)" || exit 1
xvfb=""
cleanup() {
  if [ -n "$xvfb" ]; then
    kill "$xvfb" 2>/dev/null
    wait "$xvfb" 2>/dev/null
  fi
  rm -rf -- "$work"
}
trap cleanup EXIT
trap 'exit 143' TERM INT

# Xvfb picks a free display itself and writes its number once it takes
# connections (-displayfd): no display number is guessed, none waited for.
mkfifo "$work/display" || exit 1
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
# (A server that neither writes it nor ends within ten minutes, or within
# X11_RUN_WAIT seconds, is stuck: the entry fails, it does not wait for ever.
# Its start takes under a second on an idle machine, about a quarter of a
# minute at nice 19 beside 16 busy loops on 8 processors.)
display=""
rc=0
limit="${X11_RUN_WAIT:-600}"
read -r -t "$limit" display <"$work/display" || rc=$?
if [ "$rc" -gt 128 ]; then
  echo "Xvfb non ha indicato il suo schermo in $limit s, e non è terminato. Il suo messaggio:"
  sed 's/^/    /' "$work/xvfb.log"
  exit 1
fi
if [ -z "$display" ]; then
  echo "Nessun server X per questi test: Xvfb non si è avviato. Il suo messaggio:"
  sed 's/^/    /' "$work/xvfb.log"
  exit 77
fi

DISPLAY=":$display" QT_QPA_PLATFORM=xcb "$@" 2>&1 | tee "$work/out"
rc=${PIPESTATUS[0]}
if [ "$rc" -eq 0 ]; then
  if grep -q '^\[  SKIPPED \]' "$work/out"; then
    echo "Sul server X nessun test può essere saltato: vedere i test saltati sopra."
    rc=1
  elif ! grep -q '^\[       OK \]' "$work/out"; then
    echo "Sul server X non è stato eseguito alcun test."
    rc=1
  fi
fi
exit "$rc"
