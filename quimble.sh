#!/bin/sh
# Set-up, build and run in one place:
#   ./quimble.sh play [game options]   install what is missing, build (Release), start the game
#   ./quimble.sh test                  install what is missing, build, run every test
#   ./quimble.sh build                 install what is missing and build
set -eu
cd "$(dirname "$0")"
ROOT=$(pwd)
JOBS=$(nproc 2>/dev/null || echo 4)
[ "$JOBS" -gt 8 ] && JOBS=8

install_packages() {
  missing=""
  for p in $(grep -v '^#' tools/debian-packages.txt); do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing="$missing $p"
  done
  [ -z "$missing" ] && return 0
  echo "installing:$missing"
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO=sudo
  $SUDO apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends $missing
}

# Warnings stop the test command's builds; a player's build only shows them.
WERROR=OFF

build() {
  dir=$1; shift
  cmake -S "$ROOT" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DQUIMBLE_WERROR=$WERROR "$@" >/dev/null
  cmake --build "$dir" -j"$JOBS"
}

run_tests() {
  export ALSOFT_DRIVERS=null
  export MESA_SHADER_CACHE_DISABLE=true
  XDG_RUNTIME_DIR=$(mktemp -d /tmp/quimble-runtime.XXXXXX)
  chmod 700 "$XDG_RUNTIME_DIR"
  export XDG_RUNTIME_DIR
  export HOME="$XDG_RUNTIME_DIR/home"
  mkdir -p "$HOME"
  # Frames are rendered offscreen by default; the gl tests that need X use Xvfb.
  export SDL_VIDEODRIVER=offscreen
  export SDL_AUDIODRIVER=dummy
  XVFB_PID=""
  if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
    Xvfb :97 -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=:97
    sleep 1
  fi
  status=0
  (cd build && ctest --output-on-failure -j"$JOBS" --timeout 600) || status=$?
  # Formatting and clang-tidy's bug patterns; any finding fails.
  LINT_JOBS=$JOBS ./tools/lint/check.sh build || status=1
  # Every test again under the sanitizers, with assert() live (no NDEBUG).
  if [ $status -eq 0 ]; then
    ASAN_OPTIONS=detect_leaks=0 build build-asan -DQUIMBLE_SANITIZE=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -g"
    (cd build-asan && ASAN_OPTIONS=detect_leaks=0 ctest --output-on-failure -j"$JOBS" --timeout 600) || status=$?
  fi
  # Every reader of outside input under libFuzzer for a short while, so that
  # a crash found once stays found (its input goes into fuzz/corpus/).
  if [ $status -eq 0 ]; then
    FUZZ_JOBS=$JOBS FUZZ_WERROR=$WERROR ./fuzz/run.sh "${FUZZ_SECONDS:-20}" || status=$?
  fi
  [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$XDG_RUNTIME_DIR"
  return $status
}

cmd=${1:-play}
[ $# -gt 0 ] && shift
case "$cmd" in
  play) install_packages; build build; exec ./build/quimble "$@" ;;
  build) install_packages; build build ;;
  test) install_packages; WERROR=ON; build build; run_tests ;;
  *) echo "usage: $0 play|build|test" >&2; exit 2 ;;
esac
