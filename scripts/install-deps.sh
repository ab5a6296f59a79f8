#!/usr/bin/env bash
# Installs every Debian package the project needs. Safe to run again: it only
# installs what is missing. Runs apt-get as root, through sudo otherwise.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config make python3
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # fuzzing (make fuzz: clang's libFuzzer with its sanitizers)
  clang libclang-rt-14-dev
  # engine
  libglm-dev nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev librecast-dev
  # glTF model files
  libtinygltf-dev
  # text: FreeType and the default UI font (DejaVu Sans)
  libfreetype-dev fonts-dejavu-core
  # window, rendering, UI drawing, audio
  libsdl2-dev libsdl2-mixer-dev libepoxy-dev libimgui-dev libstb-dev
  # offscreen rendering for screenshots and window tests
  xvfb xauth libgl1-mesa-dri libegl-mesa0
  # the sweep tool (tools/): Dask distributed, plots, progress bars
  python3-distributed python3-cloudpickle python3-numpy python3-matplotlib python3-tqdm
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "install-deps: installing ${missing[*]}"
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "install-deps: need root or sudo to install: ${missing[*]}" >&2; exit 1; }
  sudo_cmd=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
