#!/usr/bin/env bash
# Manual check of the live X11 view, never run by CI (the host tests check the editor's live view under
# Xvfb themselves): starts a virtual X server, shows the live-view tool's window there, clicks into it
# with xdotool and reads one pixel of it with xwd. The window turns from blue to red when the click
# arrives. Needs the packages xdotool and x11-apps (not installed by Tools/install-deps.sh), and xvfb
# and libx11-dev, which it installs.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

for tool in Xvfb xdotool xwd python3; do
  if ! command -v "$tool" >/dev/null; then
    echo "run-live.sh: $tool is missing (packages xvfb, xdotool, x11-apps)" >&2
    exit 2
  fi
done

cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" --target pellix-live-view
viewer="$root/build/release/Tools/pellix-live-view"

work="$(mktemp -d)"
display=":$((90 + RANDOM % 100))"
Xvfb "$display" -screen 0 640x480x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
trap 'kill "$xvfb" 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY="$display"
for _ in $(seq 50); do
  xdotool getmouselocation >/dev/null 2>&1 && break
  sleep 0.1
done

PELLIX_LIVE_X11=1 "$viewer" 6 >"$work/viewer.log" &
viewer_pid=$!
window=""
for _ in $(seq 50); do
  window="$(xdotool search --name "Pellix live view" 2>/dev/null | head -n 1 || true)"
  [ -n "$window" ] && break
  sleep 0.1
done
if [ -z "$window" ]; then
  echo "run-live.sh: the live view's window did not appear" >&2
  exit 1
fi
sleep 0.5
xdotool mousemove --window "$window" 60 40 click 1
sleep 0.5
xwd -id "$window" -silent >"$work/window.xwd"
wait "$viewer_pid"

# The pixel at (60, 40) of the window dump, as RRGGBB.
pixel="$(python3 - "$work/window.xwd" 60 40 <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
x, y = int(sys.argv[2]), int(sys.argv[3])
fields = struct.unpack(">25I", data[:100])
header_size, byte_order, bits_per_pixel, bytes_per_line, ncolors = fields[0], fields[7], fields[11], fields[12], fields[19]
red_mask, green_mask, blue_mask = fields[14], fields[15], fields[16]
at = header_size + ncolors * 12 + y * bytes_per_line + x * bits_per_pixel // 8
value = int.from_bytes(data[at:at + bits_per_pixel // 8], "little" if byte_order == 0 else "big")
def channel(mask):
    shift = (mask & -mask).bit_length() - 1
    return (value & mask) >> shift
print("%02x%02x%02x" % (channel(red_mask), channel(green_mask), channel(blue_mask)))
PY
)"

echo "viewer: $(tr '\n' ' ' <"$work/viewer.log")"
echo "pixel (60, 40): $pixel"
if grep -q "^click 60 109$" "$work/viewer.log" && [ "$pixel" = "ff0000" ]; then
  echo "live view: OK"
else
  echo "live view: FAILED (expected 'click 60 109' and pixel ff0000)" >&2
  exit 1
fi
