#!/usr/bin/env bash
# The format check on a small repository: a tree in the house format passes;
# one with a file out of format fails naming that file alone; either way
# clang-format starts once for all the files, not once a file.
set -euo pipefail

tree=$(mktemp -d /tmp/tarvo-format.XXXXXX)
trap 'rm -rf "$tree"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}

mkdir -p "$tree/scripts" "$tree/src/a" "$tree/tests" "$tree/bin"
cp "$TARVO_SOURCE_DIR/scripts/check-format" "$tree/scripts/"
cp "$TARVO_SOURCE_DIR/.clang-format" "$tree/"
real=$(command -v clang-format)
# clang-format as installed, counting its starts.
cat >"$tree/bin/clang-format" <<STUB
#!/usr/bin/env bash
echo start >>"$tree/starts"
exec "$real" "\$@"
STUB
chmod +x "$tree/bin/clang-format"
for i in 1 2 3 4 5; do
    printf 'int f%s()\n{\n    return %s;\n}\n' "$i" "$i" >"$tree/src/a/f$i.cpp"
done
printf 'int g();\n' >"$tree/tests/g.h"
git -C "$tree" init -q
git -C "$tree" add .

check() {
    : >"$tree/starts"
    status=0
    output=$(PATH="$tree/bin:$PATH" "$tree/scripts/check-format" 2>&1) || status=$?
    starts=$(wc -l <"$tree/starts")
    [ "$starts" = 1 ] || fail "clang-format started $starts times"
}

check
[ "$status" = 0 ] || fail "a tree in format fails: $output"
[ -z "$output" ] || fail "a tree in format prints: $output"

printf 'int  h( ) { return 0; }\n' >"$tree/src/a/f3.cpp"
check
[ "$status" = 1 ] || fail "a file out of format passes (status $status): $output"
want=$'Not in the house format (scripts/check-format --fix reformats them):\n  src/a/f3.cpp'
[ "$output" = "$want" ] || fail "output: '$output', not '$want'"
echo "one start of clang-format, naming src/a/f3.cpp"
