# bash completion for foldwright-cli                         -*- shell-script -*-
# Installed as share/bash-completion/completions/foldwright-cli, where bash-completion loads it
# the first time the command is completed.

# The short options that take no value, as the program reads them (-i, -y, -v): any of them may
# stand bundled before -w, which takes its width from the next word when it ends the bundle.
_foldwright_cli_flags=iyv

# Which argument the option WORD takes from the next word: width, line-ending, count,
# tab-width, ambiguous, prefix or none. Long options count however far they are abbreviated, as
# the program reads them.
_foldwright_cli_argument_of()
{
    if [[ $1 =~ ^-[$_foldwright_cli_flags]*w$ || ($1 == --w* && --width == "$1"*) ]]; then
        echo width
        return
    fi
    # --c may be --count or --cjk-breaks, which the program refuses: it takes no value here.
    [[ $1 == --c* && --cjk-breaks == "$1"* ]] && return
    local option
    for option in line-ending count tab-width ambiguous prefix; do
        if [[ $1 == --${option:0:1}* && --$option == "$1"* ]]; then
            echo "$option"
            return
        fi
    done
}

# Whether the option WORD asks for -i, alone, in a bundle before any -w, or as --in-place however
# far abbreviated.
_foldwright_cli_is_in_place()
{
    [[ $1 =~ ^-[$_foldwright_cli_flags]*i || ($1 == --i* && --in-place == "$1"*) ]]
}

_foldwright_cli()
{
    local cur prev words cword split
    _init_completion -s || return

    # What the words before this one are: options, their arguments, "--", and up to two
    # operands, SOURCE and DEST, or with -i any number of FILEs.
    local i expecting='' options=true operands=0 most=2
    for ((i = 1; i < cword; i++)); do
        if [[ $expecting ]]; then
            expecting=''
        elif $options && [[ ${words[i]} == -- ]]; then
            options=false
        elif $options && [[ ${words[i]} == -?* ]]; then
            expecting=$(_foldwright_cli_argument_of "${words[i]}")
            _foldwright_cli_is_in_place "${words[i]}" && most=-1
        else
            ((operands++))
        fi
    done
    $split && expecting=$(_foldwright_cli_argument_of "$prev")

    # The words that each option's value may be.
    local -A values=([width]='20 40 60 70 72 76 78 80 100' [line-ending]='crlf lf native'
                     [count]='characters columns' [tab-width]='2 4 8' [ambiguous]='narrow wide'
                     [prefix]='indent auto')
    if [[ -n $expecting && -n ${values[$expecting]+set} ]]; then
        mapfile -t COMPREPLY < <(compgen -W "${values[$expecting]}" -- "$cur")
        return
    fi
    $split && return

    if $options && [[ $cur == -* ]]; then
        # The options are those that the program's own --help lists; compgen expands the list.
        # shellcheck disable=SC2016
        mapfile -t COMPREPLY < <(compgen -W '$(_parse_help "$1")' -- "$cur")
        [[ ${COMPREPLY-} == *= ]] && compopt -o nospace
        return
    fi
    ((most < 0 || operands < most)) && _filedir
} &&
    complete -F _foldwright_cli foldwright-cli

# ex: filetype=sh
