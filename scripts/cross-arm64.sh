#!/usr/bin/env bash
# Builds the game and its tests for arm64 (the processor of Android phones) with Debian's cross
# compiler and arm64 libraries, then runs the headless tests under qemu-user.
#   scripts/cross-arm64.sh            install what is missing, build, run the headless tests
#   JOBS=N                            parallel compiles and tests (default: every core)
set -euo pipefail
cd "$(dirname "$0")/.."
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# The host tools, then the arm64 side of every library the game and its tests link.
HOST_PACKAGES=(g++-aarch64-linux-gnu qemu-user pkg-config cmake)
ARM64_PACKAGES=(libsdl2-dev libepoxy-dev libbullet-dev libopenal-dev libsqlite3-dev libsodium-dev
  libfmt-dev libstb-dev libtomlplusplus-dev libgtest-dev libgmock-dev libc6-dev)
# Header-only libraries come from the host's packages (scripts/setup.sh installs them).
bash scripts/setup.sh

missing=()
for p in "${HOST_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
for p in "${ARM64_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p:arm64" 2>/dev/null | grep -q "install ok installed" || missing+=("$p:arm64")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "cross-arm64: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  if ! dpkg --print-foreign-architectures | grep -qx arm64; then $SUDO dpkg --add-architecture arm64; fi
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

jobs="${JOBS:-$(nproc 2>/dev/null || echo 2)}"
build=build/arm64
cmake -S . -B "$build" -DCMAKE_TOOLCHAIN_FILE=cmake/arm64-toolchain.cmake \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DROADSIDE_BENCH=OFF >/dev/null
cmake --build "$build" -j "$jobs"
file "$build/app/roadside"

# ctest runs each test through qemu-aarch64. Left out, and covered by the host's suite:
# - the window tests (label window): a display and a GL driver under emulation;
# - tests that fork the game and kill it (Kill, StoreFaults, the browser opener): a child forked
#   from a threaded process spins for ever under qemu-user;
# - the tests that open a real OpenAL device (the device's own, the sound device lost and back,
#   the app going to the background): opening it never returns under qemu-user;
# - the replay tests, which start the game's own binary through the shell: an arm64 program
#   runs there only where the kernel hands it to qemu (binfmt_misc), which this script leaves be;
# - the bot replay of 2,600 game seconds that once flung a body, ten times slower under emulation.
cd "$build"
ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy ctest -j "$jobs" --timeout 600 -LE window \
  -E 'Kill|StoreFaults|BrowserOpener|OpenALDevice\.|AudioRecording\.|SoundDeviceLoss\.|Background\.|Replay\.|NeverFlung' \
  --output-on-failure
