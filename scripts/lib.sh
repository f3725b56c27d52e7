# Shared helpers for the scripts in this folder. Source it; do not run it.
# shellcheck shell=bash

# Repository root, found from this file's own location.
VARDOSK_ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

# Debian packages the project needs: one place, one name per line.
VARDOSK_PACKAGES=(
  build-essential
  cmake
  ninja-build
  pkg-config
  git
  clang-format
  clang-tidy
  clang-14
  libclang-rt-14-dev
  libsdl2-dev
  libepoxy-dev
  libglm-dev
  libbullet-dev
  librecast-dev
  nlohmann-json3-dev
  libssl-dev
  zlib1g-dev
  libcurl4-openssl-dev
  libcpp-httplib-dev
  libstb-dev
  libtinygltf-dev
  libfribidi-dev
  libspdlog-dev
  libfmt-dev
  libgtest-dev
  libgmock-dev
  libbenchmark-dev
  xvfb
  xauth
  mesa-utils
  libgl1-mesa-dri
  libegl1
  libegl-mesa0
  libtinygltf-dev
  sox
  libsox-fmt-all
  fonts-dejavu-core
  gnuplot-nox
  strace
)

# Folders whose *.h / *.cpp files are ours and must follow .clang-format.
VARDOSK_SOURCE_DIRS=(engine game app tests bench tools)

say() { printf '%s\n' "$*"; }
die() { printf 'error: %s\n' "$*" >&2; exit 1; }

jobs_count() { nproc 2>/dev/null || echo 4; }

# Prints the packages of VARDOSK_PACKAGES that are not installed, one per line.
missing_packages() {
  local status
  status="$(dpkg-query -W -f='${Package} ${Status}\n' "${VARDOSK_PACKAGES[@]}" 2>/dev/null || true)"
  local pkg
  for pkg in "${VARDOSK_PACKAGES[@]}"; do
    if ! grep -qx "${pkg}\(:[a-z0-9]*\)\? install ok installed" <<<"${status}"; then
      printf '%s\n' "${pkg}"
    fi
  done
}

# Installs the given packages with apt-get, as root or through non-interactive sudo.
# Without either, prints the command to run and returns 1.
install_packages() {
  local -a pkgs=("$@") prefix=()
  if [[ "$(id -u)" -ne 0 ]]; then
    if command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
      prefix=(sudo -n)
    else
      say "Missing Debian packages: ${pkgs[*]}" >&2
      say "Install them with:" >&2
      say "  sudo apt-get install -y ${pkgs[*]}" >&2
      return 1
    fi
  fi
  say "Installing Debian packages: ${pkgs[*]}"
  "${prefix[@]}" apt-get update </dev/null
  "${prefix[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${pkgs[@]}" </dev/null
}

# Prints our C++ sources (tracked plus untracked-not-ignored), NUL-separated, relative to the root.
cpp_sources() {
  local -a specs=()
  local dir
  for dir in "${VARDOSK_SOURCE_DIRS[@]}"; do
    specs+=("${dir}/*.h" "${dir}/*.cpp")
  done
  (
    cd "${VARDOSK_ROOT}"
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
      git ls-files -z --cached --others --exclude-standard -- "${specs[@]}"
    else
      find "${VARDOSK_SOURCE_DIRS[@]}" -type f \( -name '*.h' -o -name '*.cpp' \) -print0 2>/dev/null
    fi
  ) | sort -zu | while IFS= read -r -d '' f; do
    case "${f}" in build/* | */build/*) continue ;; esac
    [[ -f "${VARDOSK_ROOT}/${f}" ]] && printf '%s\0' "${f}"
  done
}
