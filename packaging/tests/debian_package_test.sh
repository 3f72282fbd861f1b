#!/usr/bin/env bash
# debian_package_test.sh CPACK BUILD_DIR BUILD_TYPE SCRATCH_DIR: packs BUILD_DIR with cpack, unpacks the .deb and
# checks the unpacked programs, manual pages, desktop entry and declared dependencies.
set -euo pipefail
cpack=$1 build=$2 build_type=$3 scratch=$4
rm -rf "$scratch" && mkdir -p "$scratch"
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$build" && "$cpack" -G DEB -B "$scratch/out" > "$scratch/cpack.log") ||
    { cat "$scratch/cpack.log" >&2; fail "cpack could not build the package"; }
deb=$(ls "$scratch"/out/retrace_*.deb)
root=$scratch/root
dpkg-deb -x "$deb" "$root"
depends=$(dpkg-deb -f "$deb" Depends)
echo "package: $(basename "$deb"); Depends: $depends"

# lintian when it is installed: errors fail the test (warnings are shown). Only a release build
# links the programs stripped.
if command -v lintian > /dev/null; then
    suppress=()
    [ "$build_type" = Release ] || suppress=(--suppress-tags unstripped-binary-or-object)
    lintian --fail-on error "${suppress[@]}" "$deb" || fail "lintian reports errors"
fi

for name in demo greetings zoomer finale stmplay lzhuf; do
    [ -x "$root/usr/bin/retrace-$name" ] || fail "retrace-$name is not installed"
done
for program in "$root"/usr/bin/*; do
    name=$(basename "$program" | sed 's/^retrace-//')
    [ "$(basename "$program")" = "retrace-$name" ] || fail "$(basename "$program") lacks the prefix"
    "$program" --version | grep -q . || fail "retrace-$name --version printed nothing"
    page=$(ls "$root"/usr/share/man/man?/retrace-$name.?.gz 2>/dev/null) ||
        fail "retrace-$name has no manual page"
    man -l "$page" 2>/dev/null | grep -q "retrace-$name" ||
        fail "the manual page of retrace-$name does not name it"
done
"$root/usr/bin/retrace-zoomer" --version | grep -qx "retrace-zoomer [0-9.]*" ||
    fail "retrace-zoomer --version does not give its installed name"

# The installed programs that carry finale's archive are the build's files, byte for byte.
cmp "$root/usr/bin/retrace-finale" "$build/finale/finale" || fail "retrace-finale differs"
cmp "$root/usr/bin/retrace-demo" "$build/demo/demo" || fail "retrace-demo differs"

# The whole show from the unpacked tree: the three programs end through DOS.
"$root/usr/bin/retrace-demo" --headless --keys 3:1,50:space,62:x,90:y \
    --report "$scratch/report.json" || fail "the demo's whole show ended with status $?"
[ "$(grep -o '"exit": *"terminated"' "$scratch/report.json" | wc -l)" = 4 ] ||
    fail "the demo's report does not show the three programs and the demo terminated"

desktop=$root/usr/share/applications/retrace.desktop
if command -v desktop-file-validate > /dev/null; then
    desktop-file-validate "$desktop" || fail "desktop-file-validate refuses the entry"
fi
for size in 48 256; do
    file "$root/usr/share/icons/hicolor/${size}x${size}/apps/retrace.png" |
        grep -q "PNG image data, $size x $size" || fail "no ${size}x${size} icon"
done

# A package with the web page serves it from the installed files.
if [ -x "$root/usr/bin/retrace-web" ]; then
    [ -f "$root/usr/share/retrace/web/index.html" ] || fail "retrace-web without the page"
    port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
    "$root/usr/bin/retrace-web" --port "$port" > "$scratch/web.log" 2>&1 &
    server=$!
    served=no
    for _ in $(seq 50); do
        curl -sf "http://127.0.0.1:$port/index.html" -o "$scratch/index.html" && served=yes && break
        sleep 0.1
    done
    kill "$server"
    [ $served = yes ] && cmp -s "$scratch/index.html" "$root/usr/share/retrace/web/index.html" ||
        fail "retrace-web does not serve the installed page"
fi

# Every library that a program needs is in a package that the .deb depends on: the programs'
# NEEDED entries, found where ldd finds them, owned by the packages that dpkg -S names.
libraries=()
for program in "$root"/usr/bin/*; do
    file -L "$program" | grep -q ELF || continue
    for soname in $(objdump -p "$program" | awk '/NEEDED/ { print $2 }'); do
        path=$(ldd "$program" | awk -v lib="$soname" '$1 == lib { print $3 }')
        [ -n "$path" ] || fail "$(basename "$program") needs $soname, which is not found"
        libraries+=("$path")
    done
done
declared=" $(echo "$depends" | sed 's/([^)]*)//g; s/[,|]/ /g') "
mapfile -t libraries < <(printf '%s\n' "${libraries[@]}" | sort -u)
for path in "${libraries[@]}"; do
    # With the merged /usr, ldd may name /lib/... for a file that its package ships in /usr/lib.
    owner=$(dpkg -S "$path" 2>/dev/null || dpkg -S "/usr$path" 2>/dev/null) ||
        fail "no package holds $path"
    owner=${owner%%:*}
    [[ $declared == *" $owner "* ]] || fail "a program loads $path from $owner, not in Depends"
done
echo "the package installs, runs and declares what it loads"
