#!/usr/bin/env bash
# Builds the C libraries the web build links (zlib, libpng, pixman, cairo, SDL2 and OpenSSL's
# libcrypto) with Debian's Emscripten from Debian's source packages, as static libraries, into a
# folder outside the clone keyed by the packages' versions, the emcc version and this script.
# A second run with the same key does nothing. Each library is checked by linking a small
# program against it and running that program with node.
#
# Usage: web-deps.sh [--print-prefix]
#   --print-prefix  print only the prefix (the folder holding include/, lib/ and lib/pkgconfig/)
#
# The cache lives in ${ZP_WEB_DEPS:-$HOME/.cache/zpcat-web-deps}: <key>/ is one finished build,
# and current/ points at the last one this script finished or found (the web preset reads it).
# The build steps below are called by name, through build_library.
# shellcheck disable=SC2317
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cache_root=${ZP_WEB_DEPS:-$HOME/.cache/zpcat-web-deps}
packages=(zlib libpng1.6 pixman cairo libsdl2 openssl)
# Debian's emcc finds its JavaScript modules only through NODE_PATH when another Node.js comes
# first on the path.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs

print_prefix_only=0
case ${1:-} in
    "") ;;
    --print-prefix) print_prefix_only=1 ;;
    *) echo "Usage: $0 [--print-prefix]" >&2; exit 2 ;;
esac

say() { ((print_prefix_only)) || echo "web-deps: $*"; }
die() { echo "web-deps: $*" >&2; exit 1; }

if [[ $(id -u) -eq 0 ]]; then
    as_root=()
elif command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
else
    as_root=(false)
fi

"$repo/scripts/install-deps.sh" --web >&2

# apt-get source needs a deb-src entry for the archive the binary packages come from.
ensure_source_entries() {
    [[ -n $(apt-cache showsrc --only-source zlib 2>/dev/null) ]] && return 0
    local list=/etc/apt/sources.list.d/zpcat-deb-src.sources entries
    entries=$(
        for f in /etc/apt/sources.list.d/*.sources; do
            [[ -e $f ]] || continue
            awk 'BEGIN { RS = ""; ORS = "\n\n" }
                 /URIs:[^\n]*debian/ { gsub(/Types:[^\n]*/, "Types: deb-src"); print }' "$f"
        done
        if [[ -f /etc/apt/sources.list ]]; then
            sed -nE 's/^[[:space:]]*deb[[:space:]]+(.*debian.*)/deb-src \1/p' /etc/apt/sources.list
        fi
    )
    [[ -n $entries ]] || die "no Debian archive found in /etc/apt/sources.list{,.d/*} to add deb-src for"
    say "adding source entries for the Debian archive in $list"
    if [[ $entries == Types:* ]]; then
        printf '%s\n' "$entries" | "${as_root[@]}" tee "$list" >/dev/null
    else
        list=${list%.sources}.list
        printf '%s\n' "$entries" | "${as_root[@]}" tee "$list" >/dev/null
    fi || die "adding $list needs root: run this script as root or install sudo"
    "${as_root[@]}" apt-get update -q >&2 || die "apt-get update failed"
    [[ -n $(apt-cache showsrc --only-source zlib 2>/dev/null) ]] ||
        die "apt still knows no source packages after adding $list"
}

# The source versions apt knows for a package, newest first.
source_versions() {
    local versions=() v i j
    mapfile -t versions < <(apt-cache showsrc --only-source "$1" | awk '/^Version:/ { print $2 }' | sort -u)
    for ((i = 1; i < ${#versions[@]}; i++)); do
        v=${versions[i]}
        for ((j = i - 1; j >= 0; j--)); do
            dpkg --compare-versions "${versions[j]}" lt "$v" || break
            versions[j + 1]=${versions[j]}
        done
        versions[j + 1]=$v
    done
    printf '%s\n' "${versions[@]}"
}

# A version's files without the epoch, as the archive names them.
plain_version() { echo "${1#*:}"; }

# Fetches a source package into $sources/<pkg>_<version>/ and unpacks it there. The newest
# version whose files the archive serves wins; a version fetched before counts as served. When
# the archive serves a package's .dsc and upstream tarball but not its Debian diff, the upstream
# tarball is used, checked against the .dsc's SHA-256.
fetch_source() {
    local pkg=$1 v dir
    for v in $(source_versions "$pkg"); do
        dir=$sources/${pkg}_$(plain_version "$v")
        if [[ -f $dir/.unpacked ]]; then
            echo "$v"
            return 0
        fi
        rm -rf "$dir"
        mkdir -p "$dir"
        if (cd "$dir" && apt-get source -q "$pkg=$v" >download.log 2>&1); then
            touch "$dir/.unpacked"
            echo "$v"
            return 0
        fi
        if unpack_upstream_only "$pkg" "$v" "$dir"; then
            echo "$v"
            return 0
        fi
        say "$pkg $v is not fully served by the archive; trying an older version" >&2
    done
    die "no version of the source package $pkg could be fetched (see $sources/${pkg}_*/download.log)"
}

unpack_upstream_only() {
    local pkg=$1 v=$2 dir=$3 dsc orig sum
    dsc=$dir/${pkg}_$(plain_version "$v").dsc
    [[ -f $dsc ]] || return 1
    orig=$(awk '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 }
                on && $3 ~ /\.orig\.tar\./ { print $3 }' "$dsc")
    [[ -n $orig && -f $dir/$orig ]] || return 1
    sum=$(awk -v f="$orig" '/^Checksums-Sha256:/ { on = 1; next } /^[^ ]/ { on = 0 }
                           on && $3 == f { print $1 }' "$dsc")
    echo "$sum  $dir/$orig" | sha256sum -c --quiet - >/dev/null 2>&1 || return 1
    mkdir -p "$dir/upstream"
    tar -xf "$dir/$orig" -C "$dir/upstream" --strip-components=1 || return 1
    say "$pkg $v: the archive lacks the Debian diff; building the upstream tarball the .dsc names" >&2
    touch "$dir/.unpacked"
}

# The unpacked source tree of a fetched package.
source_tree() {
    local dir d
    dir=$sources/${1}_$(plain_version "$2")
    if [[ -d $dir/upstream ]]; then
        echo "$dir/upstream"
        return
    fi
    for d in "$dir"/*/; do
        [[ -d $d/debian ]] && { echo "${d%/}"; return; }
    done
    die "no unpacked tree for $1 in $dir"
}

ensure_source_entries
emcc_version=$(emcc -dumpversion 2>/dev/null) || die "emcc does not run (is NODE_PATH right?)"
mkdir -p "$cache_root"
exec 9>"$cache_root/.lock"
flock 9
sources=$cache_root/sources

declare -A version tree
for p in "${packages[@]}"; do
    version[$p]=$(fetch_source "$p")
done
# Everything this script builds with goes into the key, so that a change to it builds afresh.
recipe=$(cat "${BASH_SOURCE[0]}" "$repo"/scripts/web-deps/* | sha256sum | cut -c1-12)
json_version=$(dpkg-query -W -f='${Version}' nlohmann-json3-dev)
key_text="emcc ${emcc_version}"
for p in "${packages[@]}"; do key_text+=" $p ${version[$p]}"; done
key_text+=" nlohmann-json3-dev $json_version"
key_text+=" recipe $recipe"
key=emcc-${emcc_version}-$(echo "$key_text" | sha256sum | cut -c1-16)
prefix=$cache_root/$key

point_current_at_prefix() {
    ln -sfn "$key" "$cache_root/.current.new"
    mv -T "$cache_root/.current.new" "$cache_root/current"
}

if [[ -f $prefix/.complete ]]; then
    point_current_at_prefix
    if ((print_prefix_only)); then echo "$prefix"; else
        say "up to date, nothing to build: $prefix ($key_text)"
    fi
    exit 0
fi

for p in "${packages[@]}"; do tree[$p]=$(source_tree "$p" "${version[$p]}"); done
say "building $key_text into $prefix"
rm -rf "$prefix"
mkdir -p "$prefix/logs"
build=$cache_root/build-$key
rm -rf "$build"
mkdir -p "$build"
jobs=$(nproc)
opt=(-O2)
export EM_PKG_CONFIG_PATH=$prefix/lib/pkgconfig
export CPPFLAGS="-I$prefix/include"
export LDFLAGS="-L$prefix/lib"
export CFLAGS="${opt[*]}"
host=wasm32-unknown-emscripten

# Runs one library's steps in a copy of its source tree, logging to logs/<name>.log.
build_library() {
    local name=$1 fn=$2 log=$prefix/logs/$1.log start=$SECONDS
    say "  $name ${version[$3]}"
    rm -rf "${build:?}/$name"
    cp -a "${tree[$3]}" "$build/$name"
    # Older autotools scripts do not know Emscripten's host; Debian's builds refresh them too.
    find "$build/$name" \( -name config.sub -o -name config.guess \) -exec sh -c \
        'cp "/usr/share/misc/$(basename "$1")" "$1"' sh {} \;
    # In the background, so that the first failing step stops the steps after it.
    (cd "$build/$name"; "$fn") >"$log" 2>&1 &
    if ! wait $!; then
        echo "web-deps: building $name failed; the end of $log:" >&2
        tail -n 25 "$log" | cut -c1-400 >&2
        exit 1
    fi
    say "  $name built in $((SECONDS - start)) s"
}

build_zlib() {
    emconfigure ./configure --static --prefix="$prefix"
    emmake make -j"$jobs" libz.a
    emmake make install
}

build_libpng() {
    emconfigure ./configure --host="$host" --prefix="$prefix" --disable-shared --enable-static \
        --disable-hardware-optimizations
    emmake make -j"$jobs" libpng16.la
    emmake make install-libLTLIBRARIES install-pkgincludeHEADERS install-nodist_pkgincludeHEADERS \
        install-pkgconfigDATA install-header-links install-library-links install-libpng-pc
}

build_pixman() {
    emconfigure ./configure --host="$host" --prefix="$prefix" --disable-shared --enable-static \
        --disable-openmp --disable-loongson-mmi --disable-mmx --disable-sse2 --disable-ssse3 \
        --disable-vmx --disable-arm-simd --disable-arm-neon --disable-arm-iwmmxt \
        --disable-mips-dspr2 --disable-gcc-inline-asm --disable-timers --disable-gtk \
        --disable-libpng
    emmake make -j"$jobs" -C pixman
    emmake make -C pixman install
    emmake make install-pkgconfigDATA
}

# The image surface and PNG only: no X11, no font backends (text uses cairo's built-in font),
# no PDF/PS/SVG, and no mutexes, since only the game thread draws.
build_cairo() {
    # Debian's patches touch configure.ac and Makefile.am only for its shared library and perf
    # tools; the generated files they would regenerate serve this static build as they are.
    find . \( -name Makefile.in -o -name aclocal.m4 -o -name configure -o -name config.h.in \) \
        -exec touch {} +
    patch -p1 <"$repo/scripts/web-deps/cairo-wasm-call-signatures.patch"
    # WebAssembly is little-endian throughout; configure cannot find that out by running code.
    ax_cv_c_float_words_bigendian=no CFLAGS="$CFLAGS -DCAIRO_NO_MUTEX=1" emconfigure ./configure --host="$host" --prefix="$prefix" \
        --disable-shared --enable-static --enable-png --disable-xlib --disable-xlib-xrender \
        --disable-xcb --disable-xcb-shm --disable-ft --disable-fc --disable-gobject \
        --disable-script --disable-ps --disable-pdf --disable-svg --disable-interpreter \
        --disable-trace --disable-symbol-lookup --disable-valgrind --disable-full-testing \
        --disable-gtk-doc --disable-egl --disable-glx --disable-gl --disable-glesv2 \
        --disable-glesv3 --without-x
    emmake make -j"$jobs" -C src libcairo.la
    emmake make -C src install-libLTLIBRARIES install-cairoincludeHEADERS \
        install-nodist_cairoincludeHEADERS install-pkgconfigDATA
}

# Emscripten's own video (a canvas) and audio (Web Audio), without threads.
build_sdl2() {
    emcmake cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
        -DSDL_THREADS=OFF -DSDL_PTHREADS=OFF
    cmake --build build -j "$jobs"
    cmake --install build
}

# libcrypto alone, portable C (no assembly), no threads, no engines or modules to load.
build_libcrypto() {
    emconfigure ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine \
        no-module no-afalgeng no-async no-sock no-tests no-ui-console no-secure-memory \
        --prefix="$prefix" --libdir=lib --openssldir=/etc/ssl "${opt[@]}"
    # Configure takes the "em" of emcc for a cross-compiler prefix; emcc is the compiler itself.
    emmake make -j"$jobs" CROSS_COMPILE= build_generated
    emmake make -j"$jobs" CROSS_COMPILE= libcrypto.a libcrypto.pc
    mkdir -p "$prefix/include" "$prefix/lib/pkgconfig"
    cp -r include/openssl "$prefix/include/"
    cp libcrypto.a "$prefix/lib/"
    cp libcrypto.pc "$prefix/lib/pkgconfig/"
}

# Links a small program against a library, with the flags its pkg-config file gives, and runs
# it with node; the program prints "ok" when the library did what it asked.
check_library() {
    local module=$1 source=$2 out=$build/check-$1 flags said
    mkdir -p "$out"
    flags=$(PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig pkg-config --static --cflags --libs "$module") ||
        die "pkg-config does not find $module in $prefix/lib/pkgconfig"
    # shellcheck disable=SC2086 # the flags are words
    if ! emcc "${opt[@]}" "$repo/scripts/web-deps/$source" $flags -sWASM_ASYNC_COMPILATION=0 \
        -o "$out/check.js" >"$prefix/logs/check-$module.log" 2>&1; then
        echo "web-deps: the $module check does not link; the end of $prefix/logs/check-$module.log:" >&2
        tail -n 15 "$prefix/logs/check-$module.log" | cut -c1-400 >&2
        exit 1
    fi
    said=$(cd "$out" && node check.js 2>&1 | cut -c1-400 | tail -n 5) || true
    [[ $said == ok ]] || die "the $module check ran but said: $said"
    say "  $module links and runs"
}

# Header only: the Debian package's headers, in a folder of their own so that the web build
# sees none of the host's other headers.
install_json_headers() {
    mkdir -p "$prefix/include/nlohmann-json"
    cp -r /usr/include/nlohmann "$prefix/include/nlohmann-json/"
}

# Three chains that need nothing of each other run side by side; each builds in order.
build_cairo_chain() {
    build_library zlib build_zlib zlib
    build_library libpng build_libpng libpng1.6
    check_library libpng16 png.c
    build_library pixman build_pixman pixman
    build_library cairo build_cairo cairo
    check_library cairo cairo.c
}
build_sdl2_chain() {
    build_library sdl2 build_sdl2 libsdl2
    check_library sdl2 sdl.c
}
build_libcrypto_chain() {
    build_library libcrypto build_libcrypto openssl
    check_library libcrypto crypto.c
}

total_start=$SECONDS
install_json_headers
chains=()
for chain in build_cairo_chain build_sdl2_chain build_libcrypto_chain; do
    "$chain" &
    chains+=($!)
done
failed=0
for pid in "${chains[@]}"; do wait "$pid" || failed=1; done
((failed == 0)) || die "the build stopped; $prefix stays unfinished and the next run starts it again"

echo "$key_text" >"$prefix/versions.txt"
touch "$prefix/.complete"
rm -rf "$build"
point_current_at_prefix
say "done in $((SECONDS - total_start)) s: $prefix ($(du -sh "$prefix" | cut -f1))"
((print_prefix_only)) && echo "$prefix"
exit 0
