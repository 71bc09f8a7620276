#!/usr/bin/env bash
# Drives the real Foldwright.exe under Wine on the X server in DISPLAY from outside, as a user
# with a keyboard: chooses the source through the open dialog and the destination through the
# save dialog, sets the width, converts, answers the width question, and compares the written
# file with what the Linux build's converter writes for the same source and width, told to end
# its lines with CR LF as the window does.
#   EndToEnd.sh WINE_RUN PREFIX FOLDWRIGHT_EXE LINUX_CLI WORK_FOLDER
set -euo pipefail
wine_run=$1 prefix=$2 program=$3 linux_cli=$4 work=$5

fail() {
    echo "end to end: $*" >&2
    if [ -n "${DISPLAY:-}" ]; then
        import -window root "$work/screen-at-failure.png" 2>/dev/null || true
        echo "end to end: the screen is in $work/screen-at-failure.png" >&2
    fi
    exit 1
}
[ -n "${DISPLAY:-}" ] || fail "needs an X server in DISPLAY (scripts/headless gives one)"
[ -x "$linux_cli" ] || fail "needs the Linux build's converter at $linux_cli (cmake --build --preset ci)"

rm -rf "$work"
mkdir -p "$work/source folder"
source_file="$work/source folder/in.txt"
# Long lines in words, multi-byte characters, a lone CR, a tab, a 0x1A byte that text mode
# would take for the end of the file, and a word longer than the width.
printf '%s\r\n%s\r%s\n\r\n%s' \
    "The quick brown fox jumps over the lazy dog and keeps running far away now and then" \
    "Grüße aus Köln: über den Fluss, 漢字 and more words to wrap here" \
    $'a tab\there and a \x1a byte in the middle of a line that is long' \
    "Pneumonoultramicroscopicsilicovolcanoconiosis is long" >"$source_file"
expected="$work/expected.txt"
"$linux_cli" -w 15 -y --line-ending=crlf "$source_file" "$expected"

windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Waits until exactly `count` windows have the title `name`.
wait_for() {
    local name=$1 count=$2 what=$3
    for _ in $(seq 1 150); do
        if [ "$(xdotool search --name "^$name\$" 2>/dev/null | wc -l)" -eq "$count" ]; then
            sleep 0.3  # the window takes the focus once it is drawn
            return 0
        fi
        sleep 0.2
    done
    fail "timed out waiting for $what"
}

"$wine_run" "$prefix" --prepare
"$wine_run" "$prefix" "$program" &
program_pid=$!
trap 'kill "$program_pid" 2>/dev/null || true' EXIT

wait_for Foldwright 1 "the window"
window=$(xdotool search --name '^Foldwright$' | head -n 1)
eval "$(xdotool getwindowgeometry --shell "$window")"
# The virtual desktop takes the keyboard while the pointer stands on it.
xdotool mousemove $((X + 20)) $((Y + 20))
# Once a dialog has closed, the window does not always get the foreground back, and the keys then
# go to the desktop: a click on its caption (coordinates relative to the window, frame included)
# brings it to the front without moving the focus between its controls.
activate_window() {
    sleep 0.5
    xdotool mousemove --window "$window" 150 10 click 1
    sleep 0.5
}

xdotool key space                                         # cmdSource has the focus
wait_for Open 1 "the open dialog"
xdotool type --delay 10 "$(windows_path "$source_file")"
xdotool key Return
wait_for Open 0 "the open dialog to close"
activate_window

xdotool key Tab space                                     # cmdSave
wait_for "Save As" 1 "the save dialog"
xdotool key End shift+Home                                # it proposes the source's path
xdotool type --delay 10 "$(windows_path "$work/out.txt")"
xdotool key Return
wait_for "Save As" 0 "the save dialog to close"
activate_window

xdotool key Tab Tab                                       # cmdConvert, txtLW: its text selected
xdotool type --delay 10 15
xdotool key shift+Tab space                               # back to cmdConvert, and press it
wait_for Foldwright 2 "the width question"
xdotool key Return                                        # Yes, the question's default button

for _ in $(seq 1 150); do
    cmp -s "$expected" "$work/out.txt" 2>/dev/null && break
    sleep 0.2
done
wait_for Foldwright 2 "the completion message"
xdotool key Return
wait_for Foldwright 1 "the completion message to close"
xdotool key alt+F4
for _ in $(seq 1 100); do
    kill -0 "$program_pid" 2>/dev/null || break
    sleep 0.2
done
kill -0 "$program_pid" 2>/dev/null && fail "the window did not close on Alt+F4"
trap - EXIT

if ! cmp "$expected" "$work/out.txt"; then
    od -c "$work/out.txt" | head -n 20 >&2
    fail "Foldwright.exe wrote other bytes than the Linux build"
fi
echo "end to end: Foldwright.exe wrote the $(wc -c <"$expected") bytes that the Linux build writes"
