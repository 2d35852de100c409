#!/usr/bin/env bash
# The main job: installs what is missing, builds the plug-in and the stand-in host (Release, in
# build/release) and runs the host's demonstration, which writes bandora-demo/ in the current folder:
# the test signal, its equalized version and the picture of the editor after it (editor.png).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

bash "$root/Tools/install-deps.sh"

cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build "$root/build/release" --target bandora-host
# The plug-in's preferences (the global skin, MIDI and automation defaults) stay inside the demo's
# folder: the user's own are left alone.
mkdir -p bandora-demo
export XDG_CONFIG_HOME="$PWD/bandora-demo/config"
"$root/build/release/Tools/bandora-host"
