#!/usr/bin/env bash
# The layer check on small source trees: a tree that only includes downward
# passes; an include that looks up, a file the table has no layer for, and
# two folders of one layer that include each other each fail, naming the
# file and line.
set -euo pipefail

check="$TARVO_SOURCE_DIR/scripts/check-layers"
tree=$(mktemp -d /tmp/tarvo-layers.XXXXXX)
trap 'rm -rf "$tree"' EXIT
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
put() { # file, then its lines
    mkdir -p "$tree/$(dirname "$1")"
    local file=$1
    shift
    printf '%s\n' "$@" >"$tree/$file"
}
expect() { # status, fault lines; compares the whole output
    local status=0 output
    output=$(cd "$tree" && "$check" .) || status=$?
    [ "$status" = "$1" ] || fail "status $status, not $1; output: $output"
    shift
    local want
    want=$(printf '%s\n' "$@")
    [ "$output" = "${want%$'\n'}" ] || fail "output: '$output', not '$want'"
}

# Downward, within a folder, system headers, and an include that names
# nothing in the tree.
put platform/folders.h '#include <QString>'
put textcontrol/vovurudir.h '#include "platform/folders.h"'
put foundation/scriptglobals.h '#include "platform/folders.h"'
put script/scriptformat.h '#include "foundation/scriptglobals.h"'
put videocolumn/leftfield.h '#include "textcontrol/vovurudir.h"' '#include "script/scriptformat.h"'
put editor/docwin.h '#include "videocolumn/leftfield.h"' '#include "docwin_parts.h"'
put editor/docwin_parts.h '#include "ui_docwin.h"'
put shell/app.cpp '#include "editor/docwin.h"'
put main.cpp '#include "shell/app.h"'
expect 0

# The model reaching the views, however the include is written.
put script/scriptformat.h '#include "foundation/scriptglobals.h"' '' '#include "editor/docwin.h"' \
    '#  include <videocolumn/leftfield.h>'
expect 1 'script/scriptformat.h:3: includes "editor/docwin.h" of the views layer from the model layer' \
    'script/scriptformat.h:4: includes "videocolumn/leftfield.h" of the views layer from the model layer'
put script/scriptformat.h '#include "foundation/scriptglobals.h"'

# An adapter reaching the styled-text control, a view above it.
put platform/folders.h '#include "textcontrol/vovurudir.h"'
expect 1 'platform/folders.h:1: includes "textcontrol/vovurudir.h" of the views layer from the platform layer'
put platform/folders.h '#include <QString>'

# Two folders of the views layer in a circle.
put videocolumn/leftfield.cpp '#include "videocolumn/leftfield.h"' '#include "editor/docwin.h"'
expect 1 'folders of the views layer include each other: editor <-> videocolumn' \
    'editor/docwin.h:1: includes "videocolumn/leftfield.h"' \
    'videocolumn/leftfield.cpp:2: includes "editor/docwin.h"'
rm "$tree/videocolumn/leftfield.cpp"

# A folder the table does not know.
put newarea/thing.h '#include "platform/folders.h"'
expect 1 'newarea/thing.h: no layer in the table of check-layers'
rm -r "$tree/newarea"

expect 0
