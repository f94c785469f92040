# Driving the calculator's window as a user does, shared by the scripts that
# start the real program under an X server of their own: its keys clicked
# with the mouse, its display and boxes read back through the clipboard.
# Sourced after fail MESSAGE (which ends the test), TIME_LIMIT (seconds) and,
# before use, WINDOW (the main window's id) are defined.

# make_test_workdir [PARENT]: WORKDIR, a folder of the test's own (under PARENT,
# or TMPDIR), with a home and a private runtime folder for the program; at
# exit the program (CALC_PID) and the X server (XVFB_PID) are stopped and the
# folder removed.
make_test_workdir() {
    WORKDIR=$(mktemp -d "${1:-${TMPDIR:-/tmp}}/calculatrice.XXXXXX")
    mkdir -p "$WORKDIR/home" "$WORKDIR/run"
    chmod 700 "$WORKDIR/run"
    XVFB_PID=
    CALC_PID=
    trap clean_up EXIT
}
clean_up() {
    [[ -n $CALC_PID ]] && kill "$CALC_PID" 2>/dev/null
    [[ -n $XVFB_PID ]] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORKDIR"
}

# Key centres, from the designed layout (the window font measures 13 here).
declare -A X=([7]=44 [8]=100 [9]=156 [/]=212 [4]=44 [5]=100 [6]=156 [x]=212
              [1]=44 [2]=100 [3]=156 [-]=212 [0]=44 [,]=100 [=]=156 [+]=212 [Clear]=52 [CE]=116)
declare -A Y=([7]=164 [8]=164 [9]=164 [/]=164 [4]=212 [5]=212 [6]=212 [x]=212
              [1]=260 [2]=260 [3]=260 [-]=260 [0]=308 [,]=308 [=]=308 [+]=308 [Clear]=108 [CE]=108)

# click_keys KEY...: clicks the calculator's keys in turn.
click_keys() {
    local t
    for t in "$@"; do xdotool mousemove --window "$WINDOW" "${X[$t]}" "${Y[$t]}" click 1; done
}

# expect_copy TEXT: Ctrl+C in the focused window until the clipboard holds
# TEXT (the copy reaches the clipboard asynchronously).
expect_copy() {
    local expected=$1 copied= deadline=$((SECONDS + TIME_LIMIT))
    while ((SECONDS < deadline)); do
        xdotool key --clearmodifiers ctrl+c
        copied=$(timeout 10 xclip -o -selection clipboard 2>/dev/null)
        [[ $copied == "$expected" ]] && return 0
        sleep 0.2
    done
    fail "clipboard holds «$copied», expected «$expected»"
}

# expect_copy_matching REGEX: as expect_copy, until the clipboard matches the
# extended regular expression REGEX.
expect_copy_matching() {
    local pattern=$1 copied= deadline=$((SECONDS + TIME_LIMIT))
    while ((SECONDS < deadline)); do
        xdotool key --clearmodifiers ctrl+c
        copied=$(timeout 10 xclip -o -selection clipboard 2>/dev/null)
        [[ $copied =~ $pattern ]] && return 0
        sleep 0.2
    done
    fail "clipboard holds «$copied», which does not match $pattern"
}

# expect_display TEXT: the display shows TEXT (clicked into, all of it
# selected and copied).
expect_display() {
    xdotool mousemove --window "$WINDOW" 128 50 click 1 key ctrl+a
    expect_copy "$1"
}

# expect_division_box CAPTION [SCREENSHOT]: 5 / 0 0 = opens the French box
# captioned CAPTION (the screen with it open is written to SCREENSHOT when
# given); Return closes it, the program (CALC_PID) carries on, and
# 1 + 1 = reads 2: the fault left nothing behind. Its own names begin with
# box_: the functions it calls may read the caller's variables (a script's
# expect_display its "caption", the title bar's height).
expect_division_box() {
    local box_caption=$1 box_screenshot=${2:-}
    click_keys Clear 5 / 0 0 =
    BOX=$(find_window --onlyvisible --name "^$box_caption\$")
    [[ -n $BOX ]] || fail "no error box captioned «$box_caption»"
    xdotool windowfocus --sync "$BOX"
    expect_copy "Division par zéro en virgule flottante."
    if [[ -n $box_screenshot ]]; then
        import -window root "$box_screenshot" || fail "no screenshot"
    fi
    xdotool key Return
    wait_until no_window_named "^$box_caption\$" || fail "the error box did not close on Return"
    kill -0 "$CALC_PID" 2>/dev/null || fail "the program ended after the error box"
    click_keys Clear 1 + 1 =
    expect_display 2
}
no_window_named() { [[ -z $(xdotool search --onlyvisible --name "$1") ]]; }

# expect_exit_0 [LOG]: the program (CALC_PID), its window asked to close,
# ends with code 0; a failure's message ends with what LOG holds then.
expect_exit_0() {
    wait_until program_ended || fail "the program did not end when its window was closed"
    wait "$CALC_PID"
    local code=$?
    CALC_PID=
    [[ $code == 0 ]] || fail "exit code $code on close${1:+: $(cat "$1")}"
}
program_ended() { ! kill -0 "$CALC_PID" 2>/dev/null; }
