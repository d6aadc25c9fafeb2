#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build tree into a temporary root, builds the Debian packages, and checks what both hold: the
# programs run, the launcher, software-centre entry, icons, manual pages and completion fit the programs; the
# packages pass lintian and the command-line one installs into a minimal Debian.
# Usage: test_install.sh BUILD_DIR SOURCE_DIR VERSION GUI(ON|OFF) CMAKE CPACK
# Exit 77 (skipped) where dpkg-deb is missing.
set -u
build=$1 source=$2 version=$3 gui=$4 cmake=$5 cpack=$6

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}
have() { command -v "$1" > /dev/null 2>&1; }

programs=(morvane2-cli)
[ "$gui" = ON ] && programs+=(morvane2)

# The width and height a PNG file states in its header, as "WxH".
png_size() {
  local signature
  signature=$(od -An -tx1 -N8 "$1" | tr -d ' \n')
  [ "$signature" = 89504e470d0a1a0a ] || return 1
  local -a b
  read -r -a b <<< "$(od -An -tu1 -j16 -N8 "$1")"
  echo "$(((b[0] << 24) | (b[1] << 16) | (b[2] << 8) | b[3]))x$(((b[4] << 24) | (b[5] << 16) | (b[6] << 8) | b[7]))"
}

# The replies of the bash completion of morvane2-cli to the words given (the last one is being completed),
# one per line.
complete_words() {
  local script=$1
  shift
  bash --norc --noprofile -c '
    source "$1" || exit 1
    shift
    COMP_WORDS=(morvane2-cli "$@")
    COMP_CWORD=$#
    COMP_LINE="${COMP_WORDS[*]}"
    COMP_POINT=${#COMP_LINE}
    registered=$(complete -p morvane2-cli) || exit 1
    function=${registered#*-F }
    function=${function%% *}
    "$function" morvane2-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf "%s\n" "${COMPREPLY[@]}"' complete "$script" "$@"
}

# Every check of an installed tree; PREFIX is its usr folder, LABEL names it in failures.
check_tree() {
  local prefix=$1 label=$2

  # The programs, and nothing else in the programs' folder: a subfolder there breaks the packaging rules.
  local expected actual
  expected=$(printf '%s\n' "${programs[@]}" | sort)
  actual=$(ls -A "$prefix/bin" 2> /dev/null | sort)
  [ "$actual" = "$expected" ] || fail "$label: bin holds [$(echo $actual)], expected [$(echo $expected)]"
  local program
  for program in "${programs[@]}"; do
    [ -f "$prefix/bin/$program" ] && [ -x "$prefix/bin/$program" ] || fail "$label: bin/$program is not an executable"
  done
  local cli=$prefix/bin/morvane2-cli
  local out
  out=$("$cli" --version 2>&1 | head -n 1)
  [ "$out" = "morvane2-cli $version" ] || fail "$label: morvane2-cli --version printed '$out'"
  "$cli" --version 2>&1 | grep -qx 'License GPL-3.0-or-later: .*' || fail "$label: morvane2-cli --version names no licence"
  local helpText
  helpText=$("$cli" --help 2>&1) || fail "$label: morvane2-cli --help failed"
  # The long options, and the short ones (-m, -n, -0, -h), that --help lists.
  local -a longOptions shortOptions
  mapfile -t longOptions < <(grep -oE -- '--[a-z][a-z-]*' <<< "$helpText" | sort -u)
  mapfile -t shortOptions < <(grep -oE -- '(^|[[:space:]])-[a-z0-9]\b' <<< "$helpText" | tr -d ' ' | sort -u)
  [ ${#longOptions[@]} -ge 5 ] && [ ${#shortOptions[@]} -ge 3 ] || fail "$label: --help lists too few options"

  # Manual pages: render without a warning, and the one of morvane2-cli describes every option of --help.
  local page text
  for program in "${programs[@]}"; do
    page=$prefix/share/man/man1/$program.1.gz
    if [ ! -f "$page" ]; then
      fail "$label: no manual page $program.1.gz"
      continue
    fi
    if have groff; then
      local warnings
      warnings=$(zcat "$page" | groff -k -man -Tutf8 -ww -z 2>&1)
      [ -z "$warnings" ] || fail "$label: $program.1 renders with warnings: $warnings"
      text=$(zcat "$page" | groff -k -man -Tutf8 -P-c -P-b -P-u 2> /dev/null)
      [ -n "$text" ] || fail "$label: $program.1 renders to nothing"
      if [ "$program" = morvane2-cli ]; then
        local option
        for option in "${longOptions[@]}" "${shortOptions[@]}"; do
          grep -qE -- "(^|[^a-z-])$option([^a-z-]|$)" <<< "$text" || fail "$label: morvane2-cli.1 does not describe $option"
        done
      fi
    fi
  done
  if have man && have groff; then
    man -l "$prefix/share/man/man1/morvane2-cli.1.gz" 2> /dev/null | grep -q 'EXIT STATUS' ||
      fail "$label: man -l cannot show morvane2-cli.1.gz"
  fi

  # bash completion: options from --help, modes the program accepts, file names.
  local completion=$prefix/share/bash-completion/completions/morvane2-cli
  if [ ! -f "$completion" ]; then
    fail "$label: no bash completion for morvane2-cli"
  else
    local replies option
    replies=$(complete_words "$completion" --) || fail "$label: the completion does not load"
    for option in "${longOptions[@]}"; do
      grep -qxF -- "$option" <<< "$replies" || fail "$label: completion of -- lacks $option"
    done
    replies=$(complete_words "$completion" -)
    for option in "${shortOptions[@]}"; do
      grep -qxF -- "$option" <<< "$replies" || fail "$label: completion of - lacks $option"
    done
    local -a modes
    mapfile -t modes < <(complete_words "$completion" -m '')
    [ ${#modes[@]} -ge 7 ] || fail "$label: completion after -m offers ${#modes[@]} modes"
    local mode status
    for mode in "${modes[@]}"; do
      # A usage error (2) would mean the program refuses the mode; a path that names nothing gives 1.
      "$cli" -n -m "$mode" -- "$work/no-such-file" > /dev/null 2>&1
      status=$?
      [ $status -eq 1 ] || fail "$label: completion offers mode '$mode', which morvane2-cli refuses ($status)"
    done
    for mode in upper upper-unless-lfn lower sfn 8+3 zenkaku hankaku sjis 文字コード修復; do
      grep -qxF -- "$mode" <<< "$(printf '%s\n' "${modes[@]}")" || fail "$label: completion after -m lacks $mode"
    done
    [ "$(complete_words "$completion" --mode = lo)" = lower ] || fail "$label: completion of --mode=lo is not lower"
    [ "$(complete_words "$completion" -n -mup | sort | tr '\n' ' ')" = "-mupper -mupper-unless-lfn " ] ||
      fail "$label: completion of -mup is '$(complete_words "$completion" -n -mup | tr '\n' ' ')'"
    local files=$work/completion-files
    mkdir -p "$files"
    : > "$files/x y.txt"
    : > "$files/xz"
    : > "$files/-dash"
    replies=$(cd "$files" && complete_words "$completion" -m lower x | sort | tr '\n' '|')
    [ "$replies" = "x y.txt|xz|" ] || fail "$label: completion of file names gave '$replies'"
    replies=$(cd "$files" && complete_words "$completion" -- -d)
    [ "$replies" = "-dash" ] || fail "$label: after --, completion of -d gave '$replies' instead of the file"
    replies=$(cd "$files" && complete_words "$completion" --files-from '')
    grep -qxF -- - <<< "$replies" && grep -qxF xz <<< "$replies" ||
      fail "$label: completion after --files-from lacks '-' or the files"
  fi

  [ "$gui" = ON ] || return 0

  # The help document where the installed program looks for it, from its bin folder.
  local help=$prefix/bin/../share/doc/morvane2/help/index.html
  if [ ! -f "$help" ]; then
    fail "$label: no help document at share/doc/morvane2/help/index.html"
  elif ! cmp -s "$help" "$source/docs/help/index.html"; then
    fail "$label: the installed help document differs from docs/help/index.html"
  fi

  # Icons: the scalable one and every PNG size a desktop looks for, each of the size its folder says.
  [ -f "$prefix/share/icons/hicolor/scalable/apps/morvane2.svg" ] || fail "$label: no scalable icon"
  if [ -f "$prefix/share/icons/hicolor/scalable/apps/morvane2.svg" ] && have xmllint; then
    xmllint --noout "$prefix/share/icons/hicolor/scalable/apps/morvane2.svg" 2> /dev/null ||
      fail "$label: morvane2.svg is not well-formed XML"
  fi
  local size png
  for size in 16 32 48 64 128 256; do
    png=$prefix/share/icons/hicolor/${size}x$size/apps/morvane2.png
    if [ ! -f "$png" ]; then
      fail "$label: no ${size}x$size icon"
    elif [ "$(png_size "$png")" != "${size}x$size" ]; then
      fail "$label: the ${size}x$size icon is $(png_size "$png" || echo 'no PNG')"
    fi
  done

  # The launcher: valid, starts an installed program with the selected files, shows an installed icon.
  local desktop=$prefix/share/applications/morvane2.desktop
  if [ ! -f "$desktop" ]; then
    fail "$label: no desktop entry"
  else
    if have desktop-file-validate; then
      out=$(desktop-file-validate "$desktop" 2>&1) || fail "$label: desktop-file-validate: $out"
    fi
    local exec icon
    exec=$(sed -n 's/^Exec=//p' "$desktop")
    [ "$exec" = "morvane2 %F" ] || fail "$label: the desktop entry runs '$exec'"
    [ -x "$prefix/bin/${exec%% *}" ] || fail "$label: the desktop entry's program ${exec%% *} is not installed"
    icon=$(sed -n 's/^Icon=//p' "$desktop")
    [ -f "$prefix/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "$label: the desktop entry's icon '$icon' is not installed"
    grep -q '^Name\[ja\]=' "$desktop" && grep -q '^Comment\[ja\]=' "$desktop" ||
      fail "$label: the desktop entry has no Japanese name or comment"
  fi

  # The file managers' context-menu entries: the same caption, starting the installed program with the files.
  local entry
  for entry in share/kio/servicemenus/morvane2.desktop share/nemo/actions/morvane2.nemo_action; do
    if [ ! -f "$prefix/$entry" ]; then
      fail "$label: no $entry"
      continue
    fi
    grep -qxF 'Name=Morvane2 で名前を変換' "$prefix/$entry" || fail "$label: $entry is not named 'Morvane2 で名前を変換'"
    grep -qxF 'Exec=morvane2 %F' "$prefix/$entry" || fail "$label: $entry does not run 'morvane2 %F'"
  done

  # The software-centre entry: one file named after its id, launching the installed desktop entry.
  local -a metainfo
  mapfile -t metainfo < <(ls "$prefix/share/metainfo/"*.metainfo.xml 2> /dev/null)
  if [ ${#metainfo[@]} -ne 1 ]; then
    fail "$label: ${#metainfo[@]} metainfo files instead of one"
  else
    local id launchable
    id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "${metainfo[0]}")
    [ "$(basename "${metainfo[0]}")" = "$id.metainfo.xml" ] || fail "$label: metainfo file name does not match its id '$id'"
    launchable=$(sed -n 's:.*<launchable type="desktop-id">\(.*\)</launchable>.*:\1:p' "${metainfo[0]}")
    [ -f "$prefix/share/applications/$launchable" ] || fail "$label: metainfo launches '$launchable', which is not installed"
    if have appstreamcli; then
      out=$(appstreamcli validate-tree --no-net --strict "$(dirname "$prefix")" 2>&1) ||
        fail "$label: appstreamcli validate-tree: $out"
    elif have xmllint; then
      xmllint --noout "${metainfo[0]}" || fail "$label: the metainfo file is not well-formed XML"
    fi
  fi
}

# 1. cmake --install into a temporary root.
stage=$work/stage
if ! DESTDIR=$stage "$cmake" --install "$build" --prefix /usr > "$work/install.log" 2>&1; then
  cat "$work/install.log" >&2
  fail "cmake --install failed"
  exit 1
fi
check_tree "$stage/usr" install

# The clauses of a Depends field that no installed package (nor morvane2-cli of this version) meets.
depends_unmet() {
  local clause alternative name relation wanted have_version met
  while IFS= read -r clause; do
    met=0
    while IFS= read -r alternative; do
      read -r name relation wanted <<< "$(sed 's/[()]//g' <<< "$alternative")"
      if [ "$name" = morvane2-cli ]; then
        have_version=$version
      else
        have_version=$(dpkg-query -W -f '${Status} ${Version}' "$name" 2> /dev/null | sed -n 's/^install ok installed //p')
      fi
      [ -n "$have_version" ] || continue
      if [ -z "$relation" ] || dpkg --compare-versions "$have_version" "$relation" "$wanted"; then
        met=1
        break
      fi
    done < <(tr '|' '\n' <<< "$clause" | sed 's/^ *//; s/ *$//')
    [ $met -eq 1 ] || printf '%s; ' "$clause"
  done < <(tr ',' '\n' <<< "$1" | sed 's/^ *//; s/ *$//')
}

# 2. The Debian packages, built from the same build tree into a folder of their own: morvane2-cli alone, and
# morvane2 (the window) beside it when the window is built.
if ! have dpkg-deb; then
  echo "dpkg-deb is not installed: the packages are not checked" >&2
  [ $failures -eq 0 ] && exit 77
  exit 1
fi
if ! "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$work/package" > "$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack -G DEB failed"
  exit 1
fi
packages=(morvane2-cli)
[ "$gui" = ON ] && packages+=(morvane2)
declare -A debOf
for package in "${packages[@]}"; do
  debOf[$package]=$(ls "$work/package/${package}_"*.deb 2> /dev/null | head -n 1)
  [ -n "${debOf[$package]}" ] || fail "cpack made no package $package: $(ls "$work/package")"
done
count=$(ls "$work/package/"*.deb 2> /dev/null | wc -l)
[ "$count" -eq ${#packages[@]} ] || fail "cpack made $count packages instead of ${#packages[@]}"
[ $failures -eq 0 ] || exit 1

root=$work/root
for package in "${packages[@]}"; do
  deb=${debOf[$package]}
  field() { dpkg-deb -f "$deb" "$1"; }
  [ "$(field Package)" = "$package" ] || fail "$package: package name '$(field Package)'"
  [ "$(field Version)" = "$version" ] || fail "$package: package version '$(field Version)'"
  [ "$(field Maintainer)" = "Morvane2 developers <morvane2@pelkora.example>" ] ||
    fail "$package: package maintainer '$(field Maintainer)'"
  if have dpkg; then
    [ "$(field Architecture)" = "$(dpkg --print-architecture)" ] ||
      fail "$package: package architecture '$(field Architecture)'"
  fi
  depends=$(field Depends)
  grep -qE '(^|, )libc6' <<< "$depends" || fail "$package: Depends names no C library: $depends"
  # Each package's copyright and changelog where Debian looks for them.
  contents=$(dpkg-deb -c "$deb")
  for doc in copyright changelog.gz; do
    grep -qE " \./usr/share/doc/$package/$doc\$" <<< "$contents" || fail "$package: no /usr/share/doc/$package/$doc"
  done
  others=$(awk '$2 != "root/root"' <<< "$contents")
  [ -z "$others" ] || fail "$package: files not owned by root: $others"
  dpkg-deb -x "$deb" "$root" || fail "$package: dpkg-deb -x failed"
done

# A build with the sanitizers links their runtimes, which the packages then depend on: what the packages need and
# how they install is checked on the ordinary build only.
sanitized=0
if ldd "$build/app/morvane2-cli" 2> /dev/null | grep -q 'libasan'; then
  sanitized=1
  echo "a sanitized build: the packages' dependencies and their install into a minimal Debian are not checked" >&2
fi

# The command-line package needs the C and C++ runtime and nothing else.
depends=$(dpkg-deb -f "${debOf[morvane2-cli]}" Depends)
[ "$(dpkg-deb -f "${debOf[morvane2-cli]}" Section)" = utils ] || fail "morvane2-cli: section is not utils"
extra=$([ "$sanitized" = 1 ] || tr ',' '\n' <<< "$depends" | sed 's/^ *//; s/ .*//' | grep -vxE 'libc6|libstdc\+\+6|libgcc-s1' | tr '\n' ' ')
[ -z "$extra" ] || fail "morvane2-cli depends on more than the C and C++ runtime: $extra"
if [ "$gui" = ON ]; then
  depends=$(dpkg-deb -f "${debOf[morvane2]}" Depends)
  for library in libqt6core6 libqt6gui6 libqt6widgets6 libqt6svg6 fonts-freefont-ttf; do
    grep -qE "(^|, |\| )$library( |,|$)" <<< "$depends" || fail "morvane2: Depends lacks $library: $depends"
  done
  grep -qE "(^|, )morvane2-cli \(= $version\)(,|$)" <<< "$depends" ||
    fail "morvane2: Depends lacks morvane2-cli (= $version): $depends"
  grep -qE 'fonts-(ipafont|ipaexfont|noto-cjk)' <<< "$depends" || fail "morvane2: Depends names no Japanese font: $depends"
fi

# Together the same files as the plain install.
installed=$(cd "$stage" && find . -type f | sort)
packaged=$(cd "$root" && find . -type f | sort)
[ "$installed" = "$packaged" ] ||
  fail "the packages hold other files than cmake --install: $(diff <(echo "$installed") <(echo "$packaged") | grep '^[<>]' | tr '\n' ' ')"
check_tree "$root/usr" package

# What a distribution checks before it takes a package: no error and no warning from lintian. Info tags are
# shown; the ones kept are named in the report of this test.
if have lintian; then
  for package in "${packages[@]}"; do
    report=$(lintian --no-cfg --info "${debOf[$package]}" 2>&1)
    bad=$(grep -E '^[EW]: ' <<< "$report")
    [ -z "$bad" ] || fail "lintian on $package: $bad"
    grep -E '^[IP]: ' <<< "$report" | sed "s/^/lintian ($package, kept): /"
  done
else
  echo "lintian is not installed: the packages are not linted" >&2
fi

# The command-line package installs into a minimal Debian without Qt and runs there; the window package's
# dependencies are all met on this machine (dpkg checks without installing).
if [ "$(id -u)" -eq 0 ] && [ "$sanitized" = 0 ]; then
  chroot=$("$source/scripts/debian-chroot.sh")
  if [ -n "$chroot" ] && [ -d "$chroot" ]; then
    guest=$work/guest
    cp -a "$chroot" "$guest"
    cp "${debOf[morvane2-cli]}" "$guest/tmp/"
    if ! chroot "$guest" dpkg -i "/tmp/$(basename "${debOf[morvane2-cli]}")" > "$work/chroot.log" 2>&1; then
      fail "morvane2-cli does not install in a minimal Debian: $(cat "$work/chroot.log")"
    else
      out=$(chroot "$guest" /usr/bin/morvane2-cli --version 2>&1 | head -n 1)
      [ "$out" = "morvane2-cli $version" ] || fail "morvane2-cli in a minimal Debian printed '$out'"
      qt=$(chroot "$guest" dpkg-query -W -f '${Package}\n' 2> /dev/null | grep -E '^libqt6' | tr '\n' ' ')
      [ -z "$qt" ] || fail "the minimal Debian holds Qt: $qt"
    fi
    rm -rf "$guest"
  else
    echo "no minimal Debian could be made (debootstrap or the mirror missing): morvane2-cli not installed in one" >&2
  fi
  # The window package into a minimal Debian that has what it depends on (the first of each alternative): both
  # packages install, and the installed morvane2 renames a file in a silent run and keeps its window open.
  if [ "$gui" = ON ]; then
    mapfile -t needed < <(dpkg-deb -f "${debOf[morvane2]}" Depends | tr ',' '\n' | sed 's/|.*//; s/(.*//; s/ //g' |
      grep -vx 'morvane2-cli')
    chroot=$("$source/scripts/debian-chroot.sh" "${needed[@]}")
    if [ -n "$chroot" ] && [ -d "$chroot" ]; then
      guest=$work/guest
      cp -a "$chroot" "$guest"
      cp "${debOf[morvane2-cli]}" "${debOf[morvane2]}" "$guest/tmp/"
      if ! chroot "$guest" dpkg -i "/tmp/$(basename "${debOf[morvane2-cli]}")" "/tmp/$(basename "${debOf[morvane2]}")" \
        > "$work/chroot.log" 2>&1; then
        fail "morvane2 does not install in a Debian with its dependencies: $(cat "$work/chroot.log")"
      else
        mkdir -p "$guest/tmp/config/Pelkora's Soft" "$guest/tmp/files"
        printf '[Morvane2]\nAuto=True\nAutoExe=0\nAutoLog=False\n' > "$guest/tmp/config/Pelkora's Soft/settings.ini"
        printf 'third\n' > "$guest/tmp/files/notes.txt"
        run_guest() {
          chroot "$guest" env -i PATH=/usr/bin:/bin HOME=/tmp XDG_CONFIG_HOME=/tmp/config XDG_STATE_HOME=/tmp/state \
            QT_QPA_PLATFORM=offscreen timeout "$@"
        }
        run_guest 30 /usr/bin/morvane2 /tmp/files/notes.txt > "$work/guest.log" 2>&1 ||
          fail "the installed morvane2's silent run failed: $(cat "$work/guest.log")"
        [ "$(cat "$guest/tmp/files/NOTES.TXT" 2> /dev/null)" = third ] ||
          fail "the installed morvane2 did not rename notes.txt: $(ls "$guest/tmp/files") $(cat "$work/guest.log")"
        printf '[Morvane2]\nAuto=False\n' > "$guest/tmp/config/Pelkora's Soft/settings.ini"
        run_guest 5 /usr/bin/morvane2 > "$work/guest.log" 2>&1
        status=$?
        [ $status -eq 124 ] || fail "the installed morvane2's window did not stay open (exit $status): $(cat "$work/guest.log")"
      fi
      rm -rf "$guest"
    else
      echo "no Debian with the window's dependencies could be made: morvane2 not installed in one" >&2
    fi
  fi
elif [ "$sanitized" = 0 ]; then
  echo "not root: the packages are not installed into a minimal Debian" >&2
fi
if [ "$gui" = ON ] && have dpkg-query; then
  unmet=$(depends_unmet "$(dpkg-deb -f "${debOf[morvane2]}" Depends)")
  [ -z "$unmet" ] || fail "morvane2 would not install here: unmet $unmet"
fi

# 3. The packaged programs at work on real files, with settings of their own.
files=$work/files
mkdir -p "$files" "$work/config/Pelkora's Soft" "$work/home"
printf 'first\n' > "$files/README.TXT"
XDG_CONFIG_HOME=$work/config HOME=$work/home "$root/usr/bin/morvane2-cli" -m lower "$files/README.TXT" > "$work/cli.log" 2>&1
status=$?
[ $status -eq 0 ] || fail "the packaged morvane2-cli -m lower ended with $status: $(cat "$work/cli.log")"
[ ! -e "$files/README.TXT" ] && [ "$(cat "$files/readme.txt" 2> /dev/null)" = first ] ||
  fail "the packaged morvane2-cli did not rename README.TXT to readme.txt with its content: $(ls "$files")"

if [ "$gui" = ON ]; then
  # The silent run: the packaged window program renames the file it is given and ends without a window.
  printf '[Morvane2]\nAuto=True\nAutoExe=0\nAutoLog=False\n' > "$work/config/Pelkora's Soft/settings.ini"
  printf 'second\n' > "$files/notes.txt"
  XDG_CONFIG_HOME=$work/config HOME=$work/home XDG_RUNTIME_DIR=$work/home QT_QPA_PLATFORM=offscreen \
    timeout 30 "$root/usr/bin/morvane2" "$files/notes.txt" > "$work/gui.log" 2>&1
  status=$?
  [ $status -eq 0 ] || fail "the packaged morvane2's silent run ended with $status: $(cat "$work/gui.log")"
  [ ! -e "$files/notes.txt" ] && [ "$(cat "$files/NOTES.TXT" 2> /dev/null)" = second ] ||
    fail "the packaged morvane2's silent run did not rename notes.txt to NOTES.TXT: $(ls "$files")"
fi

if [ $failures -ne 0 ]; then
  echo "$failures check(s) failed" >&2
  exit 1
fi
echo "install tree and packages $(cd "$work/package" && echo *.deb) checked"
