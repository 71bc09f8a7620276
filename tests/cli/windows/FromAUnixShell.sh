#!/usr/bin/env bash
# foldwright-cli.exe under Wine, run by a Unix shell as a user runs it. Its standard streams
# redirected (`wine foldwright-cli.exe - out.txt < in.txt`): Wine's handles for such streams
# answer fewer questions than Windows' own, and one file reached through a stream and a name
# must still be refused as the same file. Interrupted while the save file is written: the notice,
# a status that no script can take for success, and the save file as it was.
#   FromAUnixShell.sh WINE_RUN PREFIX FOLDWRIGHT_CLI_EXE WORK_FOLDER
set -euo pipefail
wine_run=$1 prefix=$2 program=$3 work=$4

failed=0
fail() {
    echo "unix redirections: $*" >&2
    failed=1
}
# Runs the converter with a 60-second limit; its status goes to $status.
run() {
    status=0
    timeout 60 "$wine_run" "$prefix" "$program" "$@" 2>"$work/err.txt" || status=$?
}
windows_path() {
    printf 'Z:%s' "${1//\//\\}"
}

rm -rf "$work"
mkdir -p "$work"
source_text='The quick brown fox jumps over the lazy dog'
converted=$'The quick\r\nbrown fox\r\njumps over\r\nthe lazy\r\ndog\r\n'
printf '%s\n' "$source_text" >"$work/in.txt"
printf '%s' "$converted" >"$work/expected.txt"
in=$(windows_path "$work/in.txt")

run -w 10 -y - "$(windows_path "$work/from-input.txt")" <"$work/in.txt"
[ "$status" = 0 ] || fail "standard input from a file: status $status, $(cat "$work/err.txt")"
cmp -s "$work/expected.txt" "$work/from-input.txt" ||
    fail "standard input from a file: wrong save file"

run -w 10 -y "$in" - >"$work/to-output.txt"
[ "$status" = 0 ] || fail "standard output to a file: status $status, $(cat "$work/err.txt")"
cmp -s "$work/expected.txt" "$work/to-output.txt" || fail "standard output to a file: wrong output"

same=$'foldwright-cli: "Source" and "Save" files can not be the same.\r'
run - "$in" <"$work/in.txt"
[ "$status" = 1 ] && [ "$(cat "$work/err.txt")" = "$same" ] ||
    fail "standard input and the save file are one file: status $status, $(cat "$work/err.txt")"
run "$in" - >>"$work/in.txt"
[ "$status" = 1 ] && [ "$(cat "$work/err.txt")" = "$same" ] ||
    fail "the source and standard output are one file: status $status, $(cat "$work/err.txt")"
[ "$(cat "$work/in.txt")" = "$source_text" ] || fail "the source was changed"

# Wine turns SIGINT into the console's Ctrl+C event. A Unix parent sees the low 8 bits of
# STATUS_CONTROL_C_EXIT (0xC000013A). The conversion writes a hidden copy beside the save file,
# which the system removes with the program: the save file stays as it was, or never appears.
#   interrupt NAME LEFT   (NAME holds "precious" beforehand when LEFT is "was not changed")
interrupt() {
    local name=$1 left=$2
    rm -f "$work/interrupt-fifo"
    mkfifo "$work/interrupt-fifo"
    timeout 60 "$wine_run" "$prefix" "$program" "$(windows_path "$work/interrupt-fifo")" \
        "$(windows_path "$work/$name")" 2>"$work/err.txt" &
    local converter=$!
    exec 7>"$work/interrupt-fifo"
    printf 'The first words of a source that goes on and on' >&7
    local copy=""
    for _ in $(seq 100); do
        copy=$(find "$work" -maxdepth 1 -name ".$name.foldwright-*" | head -n 1)
        [ -n "$copy" ] && break
        sleep 0.1
    done
    local pid
    pid=$(pgrep -f "^$program .*interrupt-fifo" || true)
    if [ -z "$pid" ] || [ -z "$copy" ]; then
        fail "$name: the interrupted conversion never began"
        kill "$converter" 2>/dev/null || true
    else
        # Twice, as an impatient user presses it: one notice, whole.
        kill -INT "$pid"
        kill -INT "$pid"
    fi
    status=0
    wait "$converter" || status=$?
    exec 7>&-
    [ "$status" = 58 ] || fail "$name interrupted: status $status"
    local notice="foldwright-cli: Interrupted. The save file \"$(windows_path "$work/$name")\" $left."
    [ "$(cat "$work/err.txt")" = "$notice" ] || fail "$name interrupted: $(cat "$work/err.txt")"
    [ -z "$(find "$work" -maxdepth 1 -name ".$name.foldwright-*")" ] ||
        fail "$name interrupted: its new copy was left behind"
}

interrupt interrupted.txt "was not created"
[ ! -e "$work/interrupted.txt" ] || fail "interrupted: a new save file was created"
printf 'precious' >"$work/kept.txt"
interrupt kept.txt "was not changed"
[ "$(cat "$work/kept.txt")" = precious ] || fail "interrupted: the save file was changed"

exit "$failed"
