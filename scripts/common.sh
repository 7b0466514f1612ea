# Shared by run.sh and test.sh: installs the Debian packages the build needs when they are missing,
# then configures and builds one preset. Package installation needs root; sudo is used when present.

set -euo pipefail

VELTRANO_PACKAGES=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev qt6-svg-dev libgl-dev qcoro-qt6-dev nlohmann-json3-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  binutils-mingw-w64-x86-64
)

# The Windows build: the MinGW-w64 cross compiler, Wine to run what it builds, NSIS for the
# installers (netpbm makes their pictures' bitmaps), Python for the zips and the SBOM (and
# jsonschema to check it), osslsigncode to sign them (and the signing check's throwaway
# certificate comes from openssl), and a virtual display, image tools and xdotool for the package
# and installer checks. Qt's host tools come with the SDK.
VELTRANO_WINDOWS_PACKAGES=(
  g++-mingw-w64-x86-64-posix mingw-w64-tools wine wine64
  nsis netpbm python3 python3-jsonschema osslsigncode openssl
  xvfb xdotool
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"
  elif command -v sudo >/dev/null 2>&1; then sudo "$@"
  else echo "Installing packages needs root: run this as root or through sudo." >&2; exit 1
  fi
}

# Installs the packages of the native build, and those named as arguments, that are missing.
install_missing_packages() {
  local missing=()
  for package in "${VELTRANO_PACKAGES[@]}" "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
  done
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

build_preset() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" "${@:2}"
}
