#!/usr/bin/env bash
# Installs every Debian 12 package the build, the tests, the benchmarks and the fuzzers need.
# Idempotent: when everything is already installed it touches nothing and needs no network.
set -euo pipefail

PACKAGES=(
  # toolchain
  cmake ninja-build clang libclang-rt-14-dev libstdc++-12-dev ccache lld pkg-config python3
  # tests, benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # LuaJIT, the script benchmarks' second baseline: the program, run beside the benchmark program
  # (its C API has the names of the Lua 5.4 the engine links, so the two cannot share one program)
  luajit
  # the Lua 5.4 program, the baseline of the script tool's start (a program of its own as the tool is)
  lua5.4
  # instruction counts of the load benchmarks (scripts/callgrind-load-ratio.sh)
  valgrind
  # headless display for tests that open a window; Xlib for the tests that find and close it;
  # X core fonts, as any desktop has them: the player's error box can show there
  xvfb xauth libx11-dev xfonts-base
  # the desktop's file chooser found by its title and answered with keys in its own test
  xdotool
  # libraries
  libsdl2-dev zlib1g-dev liblua5.4-dev librapidxml-dev rapidjson-dev libpcre2-dev
  # closures and native calls of the script code layer; its machine-code generator
  libffi-dev libasmjit-dev
  # LuaSocket: C cores linked in, Lua modules embedded at build time
  lua-socket-dev
  # OpenGL entry points, and Mesa's software driver for the GL tests under Xvfb
  libglew-dev libgl1-mesa-dri
  # fonts: glyph rasterising and Arabic shaping; DejaVu serves as the test fonts
  libfreetype-dev libharfbuzz-dev fonts-dejavu-core
  # picture decoders and scaling; pngcheck and dwebp check the written files in tests
  libpng-dev libjpeg62-turbo-dev libwebp-dev librsvg2-dev libswscale-dev pngcheck webp
  # giflib: the GIF benchmark's baseline decoder
  libgif-dev
  # rigid-body physics of scene objects
  libbox2d-dev
  # 3D character models: model import; the model library's own tool checks the import in tests
  libassimp-dev assimp-utils
  # the script language's lexer and parser: the tool (run on Java at build time) and its C++ runtime
  antlr4 default-jre-headless libantlr4-runtime-dev
  # sound decoders and the mixer's rate conversion; sox and ffmpeg make the sound fixtures
  libavcodec-dev libavformat-dev libswresample-dev libvorbis-dev libopusfile-dev sox ffmpeg
  # HTTP downloads that game scripts ask for
  libcurl4-openssl-dev
  # the published reverb presets the Audio page offers (their header only)
  libopenal-dev
  # the editor's update is installed only when its signature verifies
  libsodium-dev
  # the desktop's file chooser of the editor (opened when first shown)
  libgtk-3-dev
  # the editor's shader build parses and links GLSL; the validator checks its translations in tests
  glslang-dev glslang-tools
  # polygon clipping: the scene page unites a way system's overlapping borders
  libpolyclipping-dev
  # zip archives of the platform exports; unzip checks them in tests
  libzip-dev unzip
  # the Android export's tests make a player package with the platform's packager and
  # align, sign and read back the exported one with the SDK's tools
  aapt android-framework-res zipalign apksigner
  # keytool, which makes the key the Android export's tests sign with
  openjdk-17-jre-headless
  # the Windows export's tests make the player with the cross compiler and the resource
  # compiler and read the rewritten executable with pefile, objdump, wrestool and icotool
  python3-pefile icoutils gcc-mingw-w64-x86-64 binutils-mingw-w64-x86-64
  # the macOS and iOS exports' tests: the bundle's icon made and listed (png2icns, icns2png),
  # the Xcode project parsed as a property list (GNUstep's plparse)
  icnsutils gnustep-base-runtime
  # the text export's tests read its files back with real readers: PO (msgfmt), RTF (pandoc), HTML (xmllint)
  gettext pandoc libxml2-utils
  # the blocks canvas's operator symbols
  fonts-firacode
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q '^install ok installed$' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
echo "Installing: ${missing[*]}"
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
