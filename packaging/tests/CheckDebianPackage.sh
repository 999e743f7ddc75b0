#!/usr/bin/env bash
# Builds the Debian package from a build tree and checks what it holds and what it
# depends on. Usage: CheckDebianPackage.sh BUILD_DIR WORK_DIR
set -euo pipefail
build_dir=$1
work_dir=$2

rm -rf "$work_dir"
mkdir -p "$work_dir"
if ! cpack -G DEB --config "$build_dir/CPackConfig.cmake" -B "$work_dir" >"$work_dir/cpack.log" 2>&1; then
  cat "$work_dir/cpack.log"
  exit 1
fi
debs=("$work_dir"/fpu-workbench_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "no package built"; cat "$work_dir/cpack.log"; exit 1; }

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

contents=$(dpkg-deb -c "$deb")
for path in \
  ./usr/bin/fpu-workbench \
  ./usr/bin/fpu-standin \
  ./usr/share/man/man1/fpu-workbench.1.gz \
  ./usr/share/man/man1/fpu-standin.1.gz \
  ./usr/share/doc/fpu-workbench/copyright \
  ./usr/share/doc/fpu-workbench/changelog.gz \
  ./usr/bin/fpu-check \
  ./usr/share/man/man1/fpu-check.1.gz \
  ./usr/share/bash-completion/completions/fpu-check \
  ./usr/share/bash-completion/completions/fpu-standin \
  ./usr/share/applications/fpu-workbench.desktop \
  ./usr/share/icons/hicolor/scalable/apps/fpu-workbench.svg \
  ./usr/share/icons/hicolor/48x48/apps/fpu-workbench.png; do
  grep -q " $path\$" <<<"$contents" || fail "missing $path"
done
for program in fpu-workbench fpu-standin fpu-check; do
  grep -q "^-rwxr-xr-x .* ./usr/bin/$program\$" <<<"$contents" || fail "$program is not executable"
done
# Only the programs, their manual pages and the desktop files: no libraries, headers or
# build leftovers.
stray=$(awk '$1 !~ /^d/ {print $NF}' <<<"$contents" |
  grep -v -e '^./usr/bin/fpu-workbench$' -e '^./usr/bin/fpu-standin$' -e '^./usr/bin/fpu-check$' \
    -e '^./usr/share/man/man1/' -e '^./usr/share/bash-completion/completions/' \
    -e '^./usr/share/doc/fpu-workbench/' \
    -e '^./usr/share/applications/' -e '^./usr/share/icons/hicolor/' || true)
[ -z "$stray" ] || fail "unexpected files: $stray"

# The package names of the Depends list, one a line, without their versions.
depends=$(dpkg-deb -f "$deb" Depends)
names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
for package in libc6 libstdc++6 libqt6core6 libqt6serialport6 libqt6gui6 libqt6widgets6 libx11-6 libxtst6 qt6-qpa-plugins; do
  grep -qxF "$package" <<<"$names" || fail "Depends lacks $package: $depends"
done

entry=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/fpu-workbench.desktop)
grep -qx 'Exec=fpu-workbench' <<<"$entry" || fail "desktop entry does not start fpu-workbench"
grep -qx 'Icon=fpu-workbench' <<<"$entry" || fail "desktop entry does not name the icon"

# Each manual page is well-formed roff that names its program, and each packaged
# command-line program runs.
dpkg-deb -x "$deb" "$work_dir/root"
page=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/man/man1/fpu-workbench.1.gz" | gzip -dc)
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l - <<<"$page" 2>&1 >/dev/null || true)
[ -z "$warnings" ] || fail "the manual page of fpu-workbench does not render cleanly: $warnings"
for program in fpu-workbench fpu-standin fpu-check; do
  ! readelf -S -W "$work_dir/root/usr/bin/$program" | grep -q ' \.comment ' ||
    fail "$program keeps its .comment section"
done
for program in fpu-standin fpu-check; do
  page=$(dpkg-deb --fsys-tarfile "$deb" | tar -xO "./usr/share/man/man1/$program.1.gz" | gzip -dc)
  title=$(tr '[:lower:]' '[:upper:]' <<<"$program")
  grep -q "^\.TH $title 1 " <<<"$page" || fail "the manual page of $program has no title line"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l - <<<"$page" 2>&1 >/dev/null || true)
  [ -z "$warnings" ] || fail "the manual page of $program does not render cleanly: $warnings"
  "$work_dir/root/usr/bin/$program" --version | grep -q "^$program " ||
    fail "the packaged $program does not run"
done

# Debian's own check of the package, at its most particular: an error fails the test,
# and every other finding is listed.
lintian_log=$work_dir/lintian.log
lintian --pedantic --tag-display-limit 0 "$deb" >"$lintian_log" 2>&1 || true
grep -v 'running with root privileges' "$lintian_log" || true
if grep -q '^E: ' "$lintian_log"; then fail "lintian finds errors"; fi

echo "Depends: $depends"
[ "$failures" -eq 0 ]
