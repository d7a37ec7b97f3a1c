#!/usr/bin/env bash
# install-deps with stand-ins for dpkg-query, apt-get and sudo: one query
# covers the whole package list, a build folder's stamp skips the query
# while the list is unchanged, and a changed list or a failed install
# checks again.
set -euo pipefail

tmp=$(mktemp -d /tmp/tarvo-deps.XXXXXX)
trap 'rm -rf "$tmp"' EXIT
fail() {
    echo "FAIL: $*" >&2
    echo "--- calls:" >&2
    cat "$tmp/calls" >&2 || true
    exit 1
}

mkdir -p "$tmp/bin" "$tmp/scripts"
cp "$TARVO_SOURCE_DIR/scripts/install-deps" "$tmp/scripts/"
# Every package counts as installed except those named in $tmp/missing.
cat >"$tmp/bin/dpkg-query" <<STUB
#!/usr/bin/env bash
echo "dpkg-query \$#" >>"$tmp/calls"
shift 2 # -W -f=...
for p in "\$@"; do
    grep -qx "\$p" "$tmp/missing" 2>/dev/null && continue
    printf '%s\tinstall ok installed\n' "\$p"
done
STUB
cat >"$tmp/bin/apt-get" <<STUB
#!/usr/bin/env bash
echo "apt-get \$*" >>"$tmp/calls"
[ ! -e "$tmp/aptfails" ]
STUB
printf '#!/usr/bin/env bash\nexec "$@"\n' >"$tmp/bin/sudo"
chmod +x "$tmp/bin/"*
export PATH="$tmp/bin:$PATH"

run() { # expected calls, one per line
    : >"$tmp/calls"
    "$tmp/scripts/install-deps" "$tmp/build" >/dev/null 2>&1 || true
    local want
    want=$(printf '%s\n' "$@")
    [ "$(cat "$tmp/calls")" = "${want%$'\n'}" ] || fail "calls are not: $want"
}

count=$(sed -n '/^packages=(/,/^)/p' "$tmp/scripts/install-deps" | grep -v '^ *#' |
    sed 's/#.*//; s/packages=(//; s/)//' | wc -w)
query="dpkg-query $((count + 2))"

run "$query"                                  # first run: one query, nothing missing
[ -s "$tmp/build/install-deps.stamp" ] || fail "no stamp after a successful check"
run                                           # unchanged list: no query at all

sed -i 's/^  xvfb /  newpackage xvfb /' "$tmp/scripts/install-deps"
echo newpackage >"$tmp/missing"
touch "$tmp/aptfails"
query="dpkg-query $((count + 3))"
run "$query" "apt-get update -qq" # a failed install leaves no stamp behind
run "$query" "apt-get update -qq"
rm "$tmp/aptfails"
run "$query" "apt-get update -qq" \
    "apt-get install -y -qq --no-install-recommends newpackage"
run                                           # installed: the new list is remembered
echo "install-deps queries once and remembers its list"
