#!/usr/bin/env bash
# Runs a test program on a virtual X display of its own, started for it and stopped after it.
#
# Test processes never share a display: on a shared one, another process's windows map over
# theirs (expose and focus events, extra pictures), the clipboard and pop-up grabs are taken from
# under them, and a server that resets when its last client leaves drops clients still
# connecting. Xvfb picks a free display number itself (-displayfd), so processes started side by
# side cannot race for one; -noreset keeps the server up for the whole run.
set -uo pipefail

# --keep-loaded LIBRARY (repeatable) loads LIBRARY into the program before everything else and
# keeps it loaded to the end. The sanitizer build keeps Mesa's OpenGL driver so: the driver is
# unloaded when the display connection closes, and the leak check at exit, no longer seeing the
# driver's variables, would report what they still point to as leaked.
preload=""
while [ $# -ge 2 ] && [ "$1" = --keep-loaded ]; do
  preload="$preload${preload:+ }$2"
  shift 2
done
if [ $# -eq 0 ]; then
  echo "usage: $0 [--keep-loaded LIBRARY]... PROGRAM [ARGUMENTS...]" >&2
  exit 2
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/velaquin-display.XXXXXX") || exit 1
server=""
stop_server() {
  if [ -n "$server" ]; then
    kill "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$work"
}
trap stop_server EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

# The server writes its display number to the pipe once it accepts clients; the read returns at
# end of file instead if it dies first, so there is nothing to poll and no timeout to guess.
mkfifo "$work/ready"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 1280x1024x24 3>"$work/ready" 2>"$work/server.log" &
server=$!
if ! read -r number <"$work/ready" || [ -z "$number" ]; then
  echo "$0: the virtual display did not start:" >&2
  cat "$work/server.log" >&2
  exit 1
fi

export DISPLAY=":$number"
export QT_QPA_PLATFORM=xcb
# Xvfb has no graphics hardware: Mesa's software OpenGL.
export LIBGL_ALWAYS_SOFTWARE=1
if [ -n "$preload" ]; then
  LD_PRELOAD="$preload${LD_PRELOAD:+ $LD_PRELOAD}" "$@"
else
  "$@"
fi
