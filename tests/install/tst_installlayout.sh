#!/usr/bin/env bash
# Installs the build into a throw-away prefix and checks that a Linux desktop
# finds there what it needs: the program and its pictures, a valid launcher
# entry, a script file type the MIME database accepts, and the icon in every
# size the launcher names.
set -euo pipefail

prefix=$(mktemp -d /tmp/tarvo-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

"${TARVO_CMAKE:-cmake}" --install "$TARVO_BUILD_DIR" --prefix "$prefix" >/dev/null
cd "$prefix/share"

[ -x "$prefix/bin/tarvoscript" ] || fail "no program in bin/"
[ -f tarvoscript/resources/ivo.pct ] || fail "no pictures in share/tarvoscript/resources/"
# The program looks for its modules in ../lib/tarvoscript from bin/.
for name in sound print; do
    module="$prefix/lib/tarvoscript/tarvo$name.so"
    [ -f "$module" ] || fail "no $name module in lib/tarvoscript/"
    python3 -c 'import ctypes, sys; ctypes.CDLL(sys.argv[1])' "$module" ||
        fail "the $name module does not load"
done

# The entry's file name is the one the application gives as its desktop file
# name, so the desktop ties the running windows to it.
entry=applications/tarvoscript.desktop
[ -f "$entry" ] || fail "no $entry"
problems=$(desktop-file-validate "$entry" 2>&1) || fail "$entry does not validate: $problems"
[ -z "$problems" ] || fail "$entry: $problems"
key() { sed -n "s/^$1=//p" "$entry"; }
[ "$(key Name)" = "Tarvo Script" ] || fail "Name is '$(key Name)'"
[ "$(key Exec)" = "tarvoscript %F" ] || fail "Exec is '$(key Exec)'"
[ "$(key MimeType)" = "application/x-tarvoscript;" ] || fail "MimeType is '$(key MimeType)'"

# The MIME database builds its caches from the package: scripts are known by
# their extension and read as XML by anything that reads XML.
package=mime/packages/tarvoscript.xml
[ -f "$package" ] || fail "no $package"
xmllint --noout "$package" || fail "$package is not well-formed"
update-mime-database mime 2>/dev/null || fail "update-mime-database rejects $package"
[ -f mime/application/x-tarvoscript.xml ] || fail "the MIME database has no application/x-tarvoscript"
grep -qx '50:application/x-tarvoscript:\*\.tsc' mime/globs2 || fail "*.tsc is not a script's glob"
grep -qx 'application/x-tarvoscript application/xml' mime/subclasses ||
    fail "application/x-tarvoscript is not a kind of application/xml"
grep -q '<comment>.' mime/application/x-tarvoscript.xml || fail "the file type has no comment"

# The launcher's icon, scalable and drawn at each size at its own size.
icon=$(key Icon)
[ -f "icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon $icon"
sizes=0
for png in icons/hicolor/*x*/apps/"$icon".png; do
    [ -f "$png" ] || fail "no icon $icon in a fixed size"
    folder=$(basename "$(dirname "$(dirname "$png")")")
    [ "$(identify -format '%wx%h' "$png")" = "$folder" ] || fail "$png is not $folder"
    sizes=$((sizes + 1))
done
[ "$sizes" -ge 4 ] || fail "the icon comes in only $sizes sizes"
echo "installed layout is complete"
