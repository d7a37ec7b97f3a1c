# shellcheck shell=bash
# Drives the real program on a private X server as a user would: real key
# presses and clicks through xdotool, screenshots through ImageMagick.
# Sourced by scripts/screenshot and the end-to-end tests. Every wait polls
# with a time limit, so a program that never shows a window fails the
# caller instead of hanging it. There is no window manager: a window gets
# the keyboard only when drive_focus gives it, and windows have no frames.

DRIVE_TIMEOUT=${DRIVE_TIMEOUT:-15} # seconds any one wait may take

drive_fail() {
    echo "drive: $*" >&2
    return 1
}

# Ends an end-to-end test that failed: says why, leaves a picture of the
# screen beside the other tests' output (<test>-failure.png) and shows what
# the program printed. A test with other things to show defines its own.
fail() {
    echo "FAIL: $*" >&2
    if [ -n "${DISPLAY:-}" ] && [ -n "${TARVO_BUILD_DIR:-}" ]; then
        mkdir -p "$TARVO_BUILD_DIR/tests/output"
        import -window root "$TARVO_BUILD_DIR/tests/output/$(basename "$0" .sh)-failure.png" || true
    fi
    echo "--- program output:" >&2
    cat "${DRIVE_TMP:-/dev/null}/program.log" >&2 || true
    exit 1
}

# Starts Xvfb and the program (with any arguments after it) with throw-away home (with an empty Documents
# folder, where scripts are saved by default), settings and runtime folders
# under $DRIVE_TMP. The server picks a free display itself, so parallel runs
# never race for one.
drive_start() {
    local program=$1
    shift
    DRIVE_TMP=$(mktemp -d /tmp/tarvo-drive.XXXXXX)
    mkdir -p "$DRIVE_TMP"/{home/Documents,config,data,cache,runtime}
    chmod 700 "$DRIVE_TMP/runtime"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp \
        3>"$DRIVE_TMP/display" </dev/null >"$DRIVE_TMP/xvfb.log" 2>&1 &
    DRIVE_XVFB=$!
    drive_until "X server" test -s "$DRIVE_TMP/display" || return 1
    DISPLAY=:$(head -n 1 "$DRIVE_TMP/display")
    export DISPLAY
    DRIVE_ENV=(HOME="$DRIVE_TMP/home" XDG_CONFIG_HOME="$DRIVE_TMP/config"
        XDG_DATA_HOME="$DRIVE_TMP/data" XDG_CACHE_HOME="$DRIVE_TMP/cache"
        XDG_RUNTIME_DIR="$DRIVE_TMP/runtime" QT_QPA_PLATFORM=xcb LC_ALL=C.UTF-8 LANG=C.UTF-8)
    # env runs the program in its own place, so DRIVE_PID is the program's.
    env "${DRIVE_ENV[@]}" "$program" "$@" </dev/null >"$DRIVE_TMP/program.log" 2>&1 &
    DRIVE_PID=$!
}

# Runs a command (another launch of the program) in the environment that
# drive_start gave the program.
drive_env() {
    env "${DRIVE_ENV[@]}" "$@"
}

# Starts a sound server with one silent output in the program's runtime
# folder, where the program looks for the default sound output.
drive_sound_start() {
    # Through env, not drive_env: the server must be the process that
    # DRIVE_SOUND names, or drive_stop leaves it running.
    env "${DRIVE_ENV[@]}" pulseaudio -n --daemonize=no --exit-idle-time=-1 --disable-shm=yes \
        --load="module-null-sink sink_name=silent" --load=module-native-protocol-unix \
        </dev/null >"$DRIVE_TMP/sound.log" 2>&1 &
    DRIVE_SOUND=$!
    drive_until "sound server" test -S "$DRIVE_TMP/runtime/pulse/native"
}

# The number of sound streams playing to the sound server now.
drive_sound_streams() {
    drive_env pactl list short sink-inputs | wc -l
}

# Ends whatever drive_start began that is still running. The temporary
# folder goes too, unless DRIVE_KEEP is set.
drive_stop() {
    local pid
    for pid in ${DRIVE_PID:-} ${DRIVE_SOUND:-} ${DRIVE_XVFB:-}; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    DRIVE_PID='' DRIVE_SOUND='' DRIVE_XVFB=
    if [ -z "${DRIVE_KEEP:-}" ] && [ -n "${DRIVE_TMP:-}" ]; then
        rm -rf "$DRIVE_TMP"
    fi
}

# Runs a command every tenth of a second until it succeeds.
drive_until() {
    local what=$1
    shift
    local tries=$((DRIVE_TIMEOUT * 10))
    until "$@" 2>/dev/null; do
        tries=$((tries - 1))
        [ "$tries" -gt 0 ] || drive_fail "gave up waiting for $what" || return 1
        sleep 0.1
    done
}

drive_visible() {
    xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 | grep .
}

# Prints the id of the shown window whose title is exactly the given text
# (a regular expression), waiting for it to appear.
drive_window() {
    drive_until "a window titled '$1'" drive_visible "$1" >/dev/null || return 1
    drive_visible "$1"
}

# Waits until no shown window has the given title.
drive_gone() {
    drive_until "the window '$1' to close" drive_hidden "$1"
}

drive_hidden() {
    ! drive_visible "$1" >/dev/null
}

# Waits for the program to end; its exit status is left in DRIVE_STATUS.
drive_exit() {
    drive_until "the program to quit" drive_ended || return 1
    DRIVE_STATUS=0
    wait "$DRIVE_PID" || DRIVE_STATUS=$?
    export DRIVE_STATUS
    DRIVE_PID=''
}

drive_ended() {
    ! kill -0 "$DRIVE_PID"
}

# Gives the window the keyboard; key presses then go to its focused widget.
drive_focus() {
    timeout "$DRIVE_TIMEOUT" xdotool windowfocus --sync "$1" ||
        drive_fail "window $1 does not take the keyboard"
}

# Presses keys (xdotool key names: ctrl+q, alt+f, Return) in the given window.
drive_keys() {
    local window=$1
    shift
    drive_focus "$window" && xdotool key --delay 30 "$@"
}

# Presses keys in a window and prints the id of the window they open (found
# as new, not by title: a message box's title is only the program's name,
# which X's plain window name leaves empty).
drive_opens() {
    local window=$1
    shift
    local before
    before=$(drive_shown)
    drive_keys "$window" "$@" || return 1
    drive_until "a window to open" drive_newwindow "$before" >/dev/null || return 1
    drive_newwindow "$before"
}

drive_shown() {
    xdotool search --onlyvisible --name '' 2>/dev/null | sort || true
}

drive_newwindow() {
    comm -13 <(echo "$1") <(drive_shown) | head -n 1 | grep .
}

# Opens a menu of the given window with its first key (alt+f) and chooses an
# item with the others (Up Up Return). An open menu holds the keyboard, so
# the item keys go to it directly; returns once the menu has closed.
drive_menu() {
    local window=$1 open=$2
    shift 2
    local popup
    popup=$(drive_opens "$window" "$open") || return 1
    xdotool key --delay 30 "$@"
    drive_until "the menu to close" drive_unmapped "$popup"
}

drive_unmapped() {
    ! xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

# Whether the window has the keyboard (for drive_until).
drive_haskeyboard() {
    [ "$(xdotool getwindowfocus)" = "$1" ]
}

# Types text into the given window.
drive_type() {
    drive_focus "$1" && xdotool type --delay 20 "$2"
}

# Clicks at a point given in the window's own coordinates.
drive_click() {
    xdotool mousemove --window "$1" "$2" "$3" click 1
}

# Saves a picture of one window.
drive_snap() {
    import -window "$1" "$2"
}

# Waits until two pictures of the window taken a moment apart are the same,
# so a screenshot shows it drawn, not half-way.
drive_settle() {
    local a=$DRIVE_TMP/settle-a.png b=$DRIVE_TMP/settle-b.png
    drive_snap "$1" "$a"
    drive_until "window $1 to finish drawing" drive_same "$1" "$a" "$b"
}

# Whether the window looks different now from the picture given.
drive_changed() {
    local shot=$DRIVE_TMP/changed.png differ
    drive_snap "$1" "$shot" || return 1
    differ=$(compare -metric AE "$2" "$shot" null: 2>&1) || true
    [ "$differ" != 0 ]
}

drive_same() {
    drive_snap "$1" "$3" || return 1
    local differ
    differ=$(compare -metric AE "$2" "$3" null: 2>&1) || true
    mv "$3" "$2"
    [ "$differ" = 0 ]
}

# Clicks the toolbar button that shows the given picture file: the button is
# found where the picture appears in the window's top part, so the click does
# not depend on captions, fonts or the toolbar's order.
drive_click_picture() {
    local window=$1 picture=$2
    local shot=$DRIVE_TMP/find.png icon=$DRIVE_TMP/icon.png
    drive_snap "$window" "$shot" || return 1
    # The picture's transparent parts show the toolbar's colour, read at the
    # window's right edge, beside the last button.
    local background width height
    read -r width height <<<"$(identify -format '%w %h' "$shot")"
    background=$(convert "$shot" -format "%[pixel:p{$((width - 3)),40}]" info:)
    convert "$picture" -background "$background" -flatten "$icon"
    read -r width height <<<"$(identify -format '%w %h' "$icon")"
    convert "$shot" -crop "x140+0+0" +repage "$shot"
    local found
    # compare reports "absolute (normalised) @ x,y", and fails whenever the
    # best match is not exact, as it seldom is on a drawn button.
    found=$(compare -metric RMSE -subimage-search "$shot" "$icon" null: 2>&1 |
        sed -n 's/.*(\(.*\)) @ \(.*\),\(.*\)/\1 \2 \3/p') || true
    local error x y
    read -r error x y <<<"$found"
    [ -n "$x" ] || drive_fail "no picture $picture in window $window" || return 1
    awk -v e="$error" 'BEGIN { exit !(e < 0.1) }' ||
        drive_fail "picture $picture not found in window $window (best match $error)" || return 1
    drive_click "$window" $((x + width / 2)) $((y + height / 2))
}
