#!/usr/bin/env bash
# Installs what is missing, builds and runs every test; then the same tests once more in a
# second build with AddressSanitizer and UndefinedBehaviorSanitizer (SANITIZE=0 skips that).
# Non-zero exit on any failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/deps.sh
./scripts/build.sh
(cd build && ctest --output-on-failure -j"$(nproc)" --timeout 600)
if [ "${SANITIZE:-1}" != "0" ]; then
  echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  BUILD_DIR=build-asan BUILD_TYPE=Debug ./scripts/build.sh -DHXQ_SANITIZE=ON -DHXQ_BUILD_BENCH=OFF
  (cd build-asan && ASAN_OPTIONS=detect_leaks=0 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
     ctest --output-on-failure -j"$(nproc)" --timeout 600)
fi
