# Sourced by scripts/demo, scripts/test and scripts/build-time: one build
# folder and one configuration, so whichever runs second compiles only what
# the first did not.
BUILD_DIR=${BUILD_DIR:-build}
export CCACHE_DIR=${CCACHE_DIR:-$HOME/.cache/quoven-ccache}
export CCACHE_SLOPPINESS=time_macros,include_file_mtime,include_file_ctime
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-5G}
# Paths inside the checkout hash as relative ones, so a second clone reuses
# the first one's cache.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$PWD}

# A lean build: no debug info, no optimisation.
cmake -S . -B "$BUILD_DIR" -G Ninja \
  -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g0" \
  -DBUILD_TESTING=ON >/dev/null
