#!/usr/bin/env bash
# Runs a command inside an X session of its own: an Xvfb server on a free display and,
# unless --no-wm is given, the openbox window manager with a minimal configuration.
# The command sees DISPLAY, QT_QPA_PLATFORM=xcb and a private XDG_RUNTIME_DIR; its exit
# status is passed on.
# Everything started here is ended when the command ends, also when it fails.
# Usage: run-in-x-session.sh [--no-wm] COMMAND [ARGUMENT...]
set -euo pipefail

with_wm=1
if [ "${1:-}" = "--no-wm" ]; then
  with_wm=0
  shift
fi

workdir=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in "${pids[@]}"; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$workdir"
}
trap cleanup EXIT

# Waits up to ten seconds for a command to succeed.
wait_for() {
  for _ in $(seq 100); do
    "$@" && return 0
    sleep 0.1
  done
  echo "run-in-x-session: gave up waiting for: $*" >&2
  return 1
}

# Xvfb chooses a free display itself and writes its number once it accepts clients. It
# must not reset when its last client leaves: a test that connects next would be refused.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$workdir/display" \
  2>"$workdir/xvfb.log" &
pids+=($!)
wait_for test -s "$workdir/display" || { cat "$workdir/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n 1 "$workdir/display")"

if [ "$with_wm" = 1 ]; then
  # New windows take the focus, and a click into a window focuses and raises it, as on
  # a desktop.
  cat >"$workdir/rc.xml" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <placement><policy>Smart</policy></placement>
  <desktops><number>1</number></desktops>
  <mouse>
    <context name="Client">
      <mousebind button="Left" action="Press">
        <action name="Focus"/><action name="Raise"/>
      </mousebind>
    </context>
  </mouse>
</openbox_config>
XML
  XDG_CONFIG_HOME="$workdir" XDG_CACHE_HOME="$workdir" \
    openbox --sm-disable --config-file "$workdir/rc.xml" 2>"$workdir/openbox.log" &
  pids+=($!)
  wait_for sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
    { cat "$workdir/openbox.log" >&2; exit 1; }
fi

# A runtime directory of its own, so that nothing the programs note there for a later run
# (a line left open in the terminal) reaches or comes from the user's session.
mkdir -m 700 "$workdir/runtime"
export XDG_RUNTIME_DIR="$workdir/runtime"

status=0
QT_QPA_PLATFORM=xcb "$@" || status=$?
exit "$status"
