#!/usr/bin/env bash
# Builds brisca_<version>_<arch>.deb with CPack and checks it as a user's system would see it:
# the control fields and dependencies, the exact file list, the desktop entry and AppStream
# data as their validators judge them, the icons' real sizes, the manual page against the
# program's own --help, and the packaged programs running from the unpacked tree.
# Usage: check_deb.sh CPACK BUILD_DIR WORK_DIR VERSION
set -uo pipefail
cpack=$1 build=$2 work=$3 version=$4
app_id=io.github.brisca.Brisca
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

for tool in dpkg-deb desktop-file-validate appstreamcli gzip groff Xvfb xwininfo; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (bash scripts/deps.sh)" >&2; exit 1; }
done

rm -rf "$work" && mkdir -p "$work" || exit 1
if ! "$cpack" -G DEB -B "$work/out" --config "$build/CPackConfig.cmake" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  echo "FAIL: cpack did not build the package" >&2
  exit 1
fi
debs=("$work"/out/brisca_"$version"_*.deb)
if [ ${#debs[@]} -ne 1 ] || [ ! -f "${debs[0]}" ]; then
  echo "FAIL: expected one brisca_${version}_<arch>.deb, found: $(ls "$work/out")" >&2
  exit 1
fi
deb=${debs[0]}
echo "package: $deb"

# --- control fields --------------------------------------------------------------------------
dpkg-deb --info "$deb" >"$work/info.txt" || fail "dpkg-deb --info"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = brisca ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', project says $version"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture '$(field Architecture)'"
[[ "$(field Maintainer)" == *"<"*"@"*">" ]] || fail "Maintainer '$(field Maintainer)' has no address"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
echo "Depends: $depends"
# Each runtime library the programs load, and the font the interface needs.
for want in 'libqt6widgets6' 'libqt6gui6' 'libqt6core6' 'libcurl4' 'libpcre2-8-0' 'libicu[0-9]+' \
            'fonts-wqy-microhei'; do
  grep -Eq "(^|[ ,|])$want( |,|\$)" <<<"$depends" || fail "Depends lacks $want"
done
# A plain build must not drag in a sanitizer runtime or a test library.
for unwanted in libasan libtsan libubsan libgtest libbenchmark; do
  grep -q "$unwanted" <<<"$depends" && fail "Depends names $unwanted"
done

# --- file list -------------------------------------------------------------------------------
expected=(
  ./usr/bin/brisca
  ./usr/bin/brisca-cli
  ./usr/share/applications/brisca.desktop
  ./usr/share/metainfo/$app_id.metainfo.xml
  ./usr/share/man/man1/brisca-cli.1.gz
  ./usr/share/icons/hicolor/scalable/apps/brisca.svg
)
sizes=(16 22 24 32 48 64 128 256)
for s in "${sizes[@]}"; do expected+=("./usr/share/icons/hicolor/${s}x${s}/apps/brisca.png"); done
dpkg-deb -c "$deb" >"$work/contents.txt" || fail "dpkg-deb -c"
awk '$1 !~ /^d/ {print $6}' "$work/contents.txt" | sort >"$work/files.txt"
printf '%s\n' "${expected[@]}" | sort >"$work/expected.txt"
if ! diff -u "$work/expected.txt" "$work/files.txt" >"$work/files.diff"; then
  cat "$work/files.diff" >&2
  fail "the package's files differ from the expected list (- missing, + unexpected)"
fi
for prog in brisca brisca-cli; do
  grep -Eq "^-rwxr-xr-x root/root .* \./usr/bin/$prog\$" "$work/contents.txt" ||
    fail "usr/bin/$prog is not an executable owned by root"
done

# --- unpacked tree ---------------------------------------------------------------------------
root=$work/root
dpkg-deb -x "$deb" "$root" || { fail "dpkg-deb -x"; root=/nonexistent; }

desktop=$root/usr/share/applications/brisca.desktop
if [ -f "$desktop" ]; then
  out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
  [ -z "$out" ] || fail "desktop-file-validate complains: $out"
  for line in 'Type=Application' 'Name=Brisca网盘搜索神器' 'Exec=brisca' 'Icon=brisca'; do
    grep -qxF "$line" "$desktop" || fail "desktop entry lacks '$line'"
  done
  grep -Eq '^Categories=(.*;)?Network;' "$desktop" || fail "desktop entry is not in Network"
fi

metainfo=$root/usr/share/metainfo/$app_id.metainfo.xml
if [ -f "$metainfo" ]; then
  appstreamcli validate --no-net "$metainfo" >"$work/appstream.txt" 2>&1 ||
    { cat "$work/appstream.txt" >&2; fail "appstreamcli validate rejects the metainfo"; }
  grep -q "<id>$app_id</id>" "$metainfo" || fail "metainfo id is not $app_id"
  grep -q '<launchable type="desktop-id">brisca.desktop</launchable>' "$metainfo" ||
    fail "metainfo does not launch brisca.desktop"
  grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo has no release $version"
  for prog in brisca brisca-cli; do
    grep -q "<binary>$prog</binary>" "$metainfo" || fail "metainfo does not provide $prog"
  done
fi

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
for s in "${sizes[@]}"; do
  png=$root/usr/share/icons/hicolor/${s}x${s}/apps/brisca.png
  [ -f "$png" ] || continue
  [ "$(od -An -c -j1 -N3 "$png" | tr -d ' ')" = PNG ] || { fail "$png is not a PNG"; continue; }
  [ "$(png_size "$png")" = "${s}x${s}" ] || fail "icon ${s}x${s} is $(png_size "$png")"
done
svg=$root/usr/share/icons/hicolor/scalable/apps/brisca.svg
[ ! -f "$svg" ] || grep -q '<svg' "$svg" || fail "the scalable icon is no SVG"

cli=$root/usr/bin/brisca-cli
man=$root/usr/share/man/man1/brisca-cli.1.gz
if [ -f "$man" ]; then
  gzip -t "$man" || fail "the manual page is not valid gzip"
  gzip -dc "$man" >"$work/brisca-cli.1"
  warnings=$(groff -k -man -Tutf8 -ww -z "$work/brisca-cli.1" 2>&1)
  [ -z "$warnings" ] || fail "groff warns about the manual page: $warnings"
  grep -q "^\.TH BRISCA-CLI 1 .*$version" "$work/brisca-cli.1" || fail "manual page is not for $version"
fi

# --- the packaged programs -------------------------------------------------------------------
if [ -x "$cli" ]; then
  "$cli" --help >"$work/help.txt" 2>&1 || fail "brisca-cli --help exits $?"
  grep -q 'brisca-cli' "$work/help.txt" || fail "brisca-cli --help prints no usage"
  "$cli" --version >"$work/version.txt" 2>&1 || fail "brisca-cli --version exits $?"
  grep -qF "$version" "$work/version.txt" || fail "brisca-cli --version does not say $version"
  "$cli" "" >/dev/null 2>"$work/empty.txt"
  rc=$?
  [ $rc -eq 2 ] || fail "brisca-cli with an empty keyword exits $rc, not 2"
  grep -qF '请输入相应要搜索的关键字！' "$work/empty.txt" || fail "no empty-keyword message"
  # The manual page documents exactly the options the program knows.
  if [ -f "$work/brisca-cli.1" ]; then
    grep -o -- '--[a-z][a-z-]*' "$work/help.txt" | sort -u >"$work/help-options.txt"
    sed 's/\\-/-/g' "$work/brisca-cli.1" | grep -o -- '--[a-z][a-z-]*' | sort -u >"$work/man-options.txt"
    diff -u "$work/help-options.txt" "$work/man-options.txt" >"$work/options.diff" ||
      { cat "$work/options.diff" >&2; fail "the manual page's options differ from --help (- help, + man)"; }
  fi
fi

# The window must come up on a real X server with the platform plugin the dependencies bring:
# a mapped top-level window with the program's caption and the desktop entry's class.
gui=$root/usr/bin/brisca
if [ -x "$gui" ]; then
  exec 3>"$work/display.txt"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  exec 3>&-
  for _ in $(seq 50); do [ -s "$work/display.txt" ] && break; sleep 0.1; done
  display=:$(tr -d '\n' <"$work/display.txt")
  if [ "$display" = : ]; then
    fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  else
    DISPLAY=$display QT_QPA_PLATFORM=xcb "$gui" >"$work/gui.log" 2>&1 &
    gui_pid=$!
    shown=""
    for _ in $(seq 100); do
      kill -0 "$gui_pid" 2>/dev/null || break
      # xwininfo prints the UTF-8 caption only in a UTF-8 locale.
      window=$(DISPLAY=$display LC_ALL=C.UTF-8 xwininfo -root -tree 2>/dev/null |
               grep -F '"Brisca网盘搜索神器": ("brisca" "brisca")' | awk '{print $1}' | head -n1)
      if [ -n "$window" ] &&
         DISPLAY=$display LC_ALL=C.UTF-8 xwininfo -id "$window" 2>/dev/null | grep -q 'Map State: IsViewable'; then
        shown=yes
        break
      fi
      sleep 0.1
    done
    if kill -0 "$gui_pid" 2>/dev/null; then
      kill "$gui_pid"
      wait "$gui_pid" 2>/dev/null
    else
      wait "$gui_pid"
      fail "brisca ended by itself with status $? under Xvfb: $(cat "$work/gui.log")"
    fi
    [ -n "$shown" ] || fail "brisca showed no window \"Brisca网盘搜索神器\" of class brisca"
  fi
  kill "$xvfb" 2>/dev/null
  wait "$xvfb" 2>/dev/null
fi

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "package checks passed"
