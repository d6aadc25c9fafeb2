# SPDX-License-Identifier: GPL-3.0-or-later
# bash completion for morvane2-cli: options, the conversion names after -m/--mode, file names elsewhere.

_morvane2_cli() {
    local cur prev
    cur=${COMP_WORDS[COMP_CWORD]}
    prev=
    ((COMP_CWORD > 0)) && prev=${COMP_WORDS[COMP_CWORD - 1]}

    local modes="upper upper-unless-lfn lower sfn 8+3 zenkaku hankaku sjis eucjp mojibake nfc 大文字 LFN除 小文字 SFN 全角 半角 文字コード修復 文字化け修復 NFC正規化 0 1 2 3 4 5 6"
    local options="-m --mode -n --dry-run -r --recursive --force --json -q --quiet -v --verbose --hira --no-hira --dblext --no-dblext --files-from -0 -j --jobs --recover --undo --history -h --help -V --version --"
    local IFS=$'\n'

    # "--mode=up" arrives as three words, "--mode", "=" and "up", since "=" breaks words; where it does not,
    # the word is split here and every reply keeps its "--mode=" in front.
    local prefix=
    if [[ $cur == = ]]; then
        prev=${COMP_WORDS[COMP_CWORD - 1]}
        cur=
    elif [[ $prev == = ]] && ((COMP_CWORD > 1)); then
        prev=${COMP_WORDS[COMP_CWORD - 2]}
    elif [[ $cur == --*=* ]]; then
        prev=${cur%%=*}
        prefix=$prev=
        cur=${cur#*=}
    elif [[ $cur =~ ^-[n0hqvVr]*m. ]]; then
        # A mode joined to its option, as in "-mlo" or "-nmlo".
        prefix=${cur%%m*}m
        prev=-m
        cur=${cur#"$prefix"}
    fi

    # Words after "--" are paths only.
    local i
    for ((i = 1; i < COMP_CWORD; i++)); do
        if [[ ${COMP_WORDS[i]} == -- ]]; then
            compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -f -- "$cur"))
            return 0
        fi
    done

    case $prev in
        -m | --mode)
            IFS=' '
            COMPREPLY=($(compgen -P "$prefix" -W "$modes" -- "$cur"))
            return 0
            ;;
        -j | --jobs)
            IFS=' '
            COMPREPLY=($(compgen -P "$prefix" -W "1 2 4 8 16 20" -- "$cur"))
            return 0
            ;;
        --files-from)
            [[ -z $prefix ]] && compopt -o filenames 2>/dev/null
            COMPREPLY=($(compgen -P "$prefix" -f -- "$cur"))
            [[ -z $cur || $cur == - ]] && COMPREPLY+=("$prefix-")
            return 0
            ;;
    esac

    if [[ $cur == -* ]]; then
        IFS=' '
        COMPREPLY=($(compgen -W "$options" -- "$cur"))
        return 0
    fi

    compopt -o filenames 2>/dev/null
    COMPREPLY=($(compgen -f -- "$cur"))
}

complete -F _morvane2_cli morvane2-cli
