#!/usr/bin/env bash
# Builds the Debian package: build/package/fvstudio_VERSION_ARCH.deb (or under $FV_BUILD_DIR).
# Installs what is missing, configures the tree for /usr, builds only what the package holds
# (no tests, benchmarks or fuzz harnesses) and runs CPack. A tree that is built already (CI,
# after scripts/test.sh) is reused: nothing is compiled twice. Prints the package's path.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
bash "$top/scripts/deps.sh" package
build=${FV_BUILD_DIR:-$top/build}
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_INSTALL_PREFIX=/usr >/dev/null
cmake --build "$build" -j "$(nproc)" \
      --target fvstudio fvtexts fvcli fvdrive manual manpages icons package-docs
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
changelog=$(sed -n '1s/^fvstudio (\([^)]*\)).*/\1/p' "$top/packaging/changelog")
if [ "$version" != "$changelog" ]; then
  echo "package.sh: packaging/changelog starts with $changelog, the project is $version:" \
       "add an entry for $version first" >&2
  exit 1
fi
rm -f "$build"/package/fvstudio_*.deb
(cd "$build" && cpack --config CPackConfig.cmake >/dev/null)
ls "$build"/package/fvstudio_*.deb
