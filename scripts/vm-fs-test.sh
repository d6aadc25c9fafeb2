#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The command-line program's renames on the kernel's own file-system drivers: Debian's kernel boots under QEMU
# from a small initramfs, makes and mounts vfat (with iocharset=utf8 and without), exFAT, NTFS (ntfs3, with and
# without nocase), ext4 with a casefolded folder, and two SMB shares that a Samba inside the machine serves on its
# loopback (case sensitive = auto and = yes), runs the cases on each, prints one line per case and powers off.
# Usage: scripts/vm-fs-test.sh CLI
# Exit status: 0 every case passed, 1 a case failed or the machine did not finish, 77 skipped (one line says why).
# Downloads once into ${XDG_CACHE_HOME:-~/.cache}/morvane2/vm: the kernel package (about 105 MB) and Samba's
# server with its libraries (about 27 MB in 58 packages), unpacked there; nothing is installed on the host.
# MORVANE2_VM_TIMEOUT (seconds, default 600) bounds the machine's run; MORVANE2_VM_KEEP=1 keeps the work folder.
set -euo pipefail
[ $# -eq 1 ] || { echo "usage: scripts/vm-fs-test.sh CLI" >&2; exit 2; }
cli=$(readlink -f "$1")
skip() { echo "vm-fs-test: SKIP: $*"; exit 77; }
[ -x "$cli" ] || { echo "vm-fs-test: $1 is not an executable" >&2; exit 2; }

[ "$(uname -m)" = x86_64 ] || skip "the kernel and the tools are taken for x86-64; this machine is $(uname -m)"
for tool in qemu-system-x86_64 busybox depmod modprobe cpio dpkg-deb apt-get apt-cache xz ldd flock \
  mkfs.fat mkfs.exfat mke2fs mkntfs chattr lsattr; do
  command -v "$tool" >/dev/null || skip "no $tool here (scripts/packages.txt names the packages)"
done
busybox=$(command -v busybox)
ldd "$busybox" >/dev/null 2>&1 && skip "$busybox is linked dynamically (busybox-static gives a static one)"

cache=${XDG_CACHE_HOME:-$HOME/.cache}/morvane2/vm
mkdir -p "$cache"
work=$(mktemp -d "${TMPDIR:-/tmp}/vm-fs-test.XXXXXX")
if [ "${MORVANE2_VM_KEEP:-0}" = 1 ]; then
  echo "vm-fs-test: work folder $work"
else
  trap 'rm -rf "$work"' EXIT
fi

# One download at a time into the cache, so that two runs never unpack into the same folder.
exec 9>"$cache/.lock"
flock 9

# fetch NAME DIR PACKAGE...: downloads the packages and unpacks them into DIR, unless DIR is there already.
fetch() {
  local name=$1 dir=$2
  shift 2
  [ -e "$dir/.complete" ] && return 0
  rm -rf "$dir.part" "$work/debs" && mkdir -p "$dir.part" "$work/debs"
  if ! (cd "$work/debs" && apt-get download "$@") >"$work/download.log" 2>&1; then
    skip "$name is not in the cache and could not be downloaded ($(grep -m1 '^E:' "$work/download.log" || tail -n1 "$work/download.log"))"
  fi
  local deb
  for deb in "$work"/debs/*.deb; do dpkg-deb -x "$deb" "$dir.part"; done
  rm -rf "$work/debs"
  touch "$dir.part/.complete"
  mv "$dir.part" "$dir"
}

# The newest 6.12 kernel of bookworm-security: the cached one, else the one the package lists name.
kpkg=$(cd "$cache" && ls -d linux-image-6.12.*+deb12-amd64 2>/dev/null | sort -V | tail -n1 || true)
if [ -z "$kpkg" ] || [ ! -e "$cache/$kpkg/.complete" ]; then
  kpkg=$(apt-cache pkgnames linux-image-6.12. 2>/dev/null | grep -E '^linux-image-6\.12\.[0-9]+\+deb12-amd64$' |
    sort -V | tail -n1 || true)
  [ -n "$kpkg" ] || skip "no linux-image-6.12.*+deb12-amd64 in the cache nor in the package lists (apt-get update)"
fi
kroot=$cache/$kpkg
fetch "the kernel $kpkg" "$kroot" "$kpkg"
kver=${kpkg#linux-image-}
if [ ! -e "$kroot/lib/modules/$kver/modules.dep.bin" ]; then
  depmod -b "$kroot" "$kver"
fi

# Samba's server and the libraries it loads; python, perl and the rest of its dependencies are left out.
sroot=$(cd "$cache" && ls -d samba-* 2>/dev/null | sort -V | tail -n1 || true)
if [ -z "$sroot" ] || [ ! -e "$cache/$sroot/.complete" ]; then
  sver=$(apt-cache policy samba 2>/dev/null | sed -n 's/^ *Candidate: *//p')
  [ -n "$sver" ] && [ "$sver" != "(none)" ] || skip "no Samba in the cache nor in the package lists (apt-get update)"
  sroot=samba-${sver//:/_}
  mapfile -t spkgs < <(apt-cache depends --recurse --no-recommends --no-suggests --no-conflicts --no-breaks \
    --no-replaces --no-enhances --no-pre-depends samba 2>/dev/null | grep -v '^[ <]' | sort -u |
    grep -E '^(samba|samba-libs|lib.*)$' |
    grep -vE '^(libc6|libstdc\+\+6|libgcc-s1|libpython.*|libperl.*|lib.*-perl|libdebian-installer.*|libnewt.*)$')
  fetch "Samba $sver" "$cache/$sroot" "${spkgs[@]}"
fi
sroot=$cache/$sroot
flock -u 9

# The initramfs: busybox, the program and the file-system tools with the libraries each loads, the modules.
root=$work/root
mkdir -p "$root"/{bin,sbin,etc,proc,sys,dev,tmp,mnt,root,srv,run,var/lib/samba,var/log/samba,lib/modules}
cp "$busybox" "$root/bin/busybox"
libpath=$sroot/usr/lib/x86_64-linux-gnu/samba:$sroot/usr/lib/x86_64-linux-gnu:$sroot/lib/x86_64-linux-gnu
declare -A added=()
# add FILE...: each file at its own path (a file of the Samba tree at the path it has there), with its libraries.
add() {
  local file lib
  for file; do
    [ -n "${added[$file]:-}" ] && continue
    added[$file]=1
    local target=${file#"$sroot"}
    mkdir -p "$root$(dirname "$target")"
    cp -L "$file" "$root$target"
    while read -r lib; do
      add "$lib"
    done < <(LD_LIBRARY_PATH=$libpath ldd "$file" 2>/dev/null | awk '$2 == "=>" && $3 ~ /^\// {print $3} $1 ~ /^\// {print $1}')
  done
}
add "$cli" "$(command -v mkfs.fat)" "$(command -v mkfs.exfat)" "$(command -v mke2fs)" "$(command -v mkntfs)" \
  "$(command -v chattr)" "$(command -v lsattr)"
mv "$root$cli" "$root/bin/morvane2-cli"
# Its debugging information only lengthens the machine's start; a sanitized build keeps it for its reports.
if command -v objcopy >/dev/null && ! ldd "$cli" | grep -q libasan; then objcopy --strip-debug "$root/bin/morvane2-cli"; fi
# Called by these paths: busybox's shell runs its own applets (mke2fs, chattr) for bare names.
mkdir -p "$root/opt/bin"
for tool in mkfs.fat mkfs.exfat mke2fs mkntfs chattr lsattr; do
  ln -sf "$(command -v "$tool")" "$root/opt/bin/$tool"
done
[ -d /usr/lib/locale/C.utf8 ] && mkdir -p "$root/usr/lib/locale" && cp -r /usr/lib/locale/C.utf8 "$root/usr/lib/locale/"
add "$sroot/usr/sbin/smbd"
[ -d "$sroot/usr/libexec/samba" ] && for helper in "$sroot"/usr/libexec/samba/*; do add "$helper"; done
while read -r module; do add "$module"; done < <(find "$sroot/usr/lib/x86_64-linux-gnu/samba" -name '*.so*' -type f)
gconv=/usr/lib/x86_64-linux-gnu/gconv
if [ -d "$gconv" ]; then
  mkdir -p "$root$gconv"
  cp -r "$gconv"/gconv-modules* "$root$gconv/"
  for conv in UTF-16 UTF-32 UNICODE IBM850 IBM437; do [ -e "$gconv/$conv.so" ] && add "$gconv/$conv.so"; done
fi

# The modules in their load order, unpacked (busybox's insmod does not decompress).
modules=(loop fat vfat nls_cp437 nls_ascii nls_utf8 exfat ntfs3 crc32c_generic ext4 cifs gcm ccm cmac ghash-generic)
: >"$root/lib/modules/order"
while read -r how path _; do
  [ "$how" = insmod ] || continue
  name=$(basename "$path")
  name=${name%.xz}
  grep -qx "$name" "$root/lib/modules/order" && continue
  case "$path" in
    *.xz) xz -dc "$path" >"$root/lib/modules/$name" ;;
    *) cp "$path" "$root/lib/modules/$name" ;;
  esac
  echo "$name" >>"$root/lib/modules/order"
done < <(modprobe -d "$kroot" -S "$kver" -a --show-depends "${modules[@]}")

printf 'root:x:0:0:root:/root:/bin/sh\nnobody:x:65534:65534:nobody:/nonexistent:/bin/false\n' >"$root/etc/passwd"
printf 'root:x:0:\nnogroup:x:65534:\n' >"$root/etc/group"
printf '127.0.0.1 localhost\n' >"$root/etc/hosts"
cp /etc/mke2fs.conf "$root/etc/"
mkdir -p "$root/etc/samba"
share() {
  printf '[%s]\n  path = /srv/%s\n  read only = no\n  guest ok = yes\n  guest only = yes\n  force user = root\n' "$1" "$1"
  printf '  case sensitive = %s\n' "$2"
}
{
  printf '[global]\n  server role = standalone server\n  interfaces = lo\n  bind interfaces only = yes\n'
  printf '  smb ports = 445\n  map to guest = bad user\n  restrict anonymous = 0\n  disable netbios = yes\n'
  printf '  load printers = no\n  printcap name = /dev/null\n  disable spoolss = yes\n'
  printf '  lock directory = /var/lib/samba\n  state directory = /var/lib/samba\n  cache directory = /var/lib/samba\n'
  printf '  private dir = /var/lib/samba\n  pid directory = /run\n  ncalrpc dir = /run/ncalrpc\n'
  printf '  log file = /var/log/samba/log.%%m\n  log level = 1\n'
  share auto auto
  share yes yes
} >"$root/etc/samba/smb.conf"

# A sanitized program takes its sanitizers' settings along (a suppressions file at its own path), so that a report
# fails its case there too.
: >"$root/etc/sanitizers"
for var in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
  value=${!var:-}
  [ -n "$value" ] || continue
  printf "export %s='%s'\n" "$var" "$value" >>"$root/etc/sanitizers"
  supp=$(tr ':' '\n' <<<"$value" | sed -n 's/^suppressions=//p')
  if [ -n "$supp" ] && [ -f "$supp" ]; then
    mkdir -p "$root$(dirname "$supp")" && cp "$supp" "$root$supp"
  fi
done

cat >"$root/init" <<'EOF'
#!/bin/busybox sh
/bin/busybox --install -s /bin
export PATH=/bin:/sbin HOME=/root LANG=C.UTF-8
export LD_LIBRARY_PATH=/lib/x86_64-linux-gnu:/usr/lib/x86_64-linux-gnu:/usr/lib/x86_64-linux-gnu/samba
mount -t proc proc /proc
mount -t sysfs sys /sys
mount -t devtmpfs dev /dev
mount -t tmpfs -o size=640m tmp /tmp
for module in $(cat /lib/modules/order); do
  insmod "/lib/modules/$module" 2>/dev/null || echo "vm-fs-test: FAIL insmod $module"
done
ip link set lo up 2>/dev/null || ifconfig lo 127.0.0.1 up
. /etc/sanitizers
sh /cases.sh 2>&1
poweroff -f
EOF
chmod +x "$root/init"

cat >"$root/cases.sh" <<'EOF'
# The cases, run inside the machine on each file system.
passed=0 failed=0
say() { echo "vm-fs-test: $*"; }
ok() { passed=$((passed + 1)); say "$fs: $case: ok${1:+ ($1)}"; }
bad() { failed=$((failed + 1)); say "$fs: $case: FAIL: $1"; }
names() { ls -A "$1" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'; }
cli() { morvane2-cli "$@" >/tmp/out 2>/tmp/err; rc=$?; }
why() { tr '\n' ' ' </tmp/err | sed 's/ $//'; }
# put FILE: gives the file contents of its own, kept under /tmp/want for the comparison afterwards.
put() { mkdir -p /tmp/want; echo "contents of $1 on $fs" >"$1"; cp "$1" "/tmp/want/$(basename "$1")"; }
# same FILE ORIGINAL: the file holds what ORIGINAL was given.
same() { cmp -s "$1" "/tmp/want/$2"; }

cases() {  # cases FOLDER SHORTNAMES(yes|no)
  base=$1
  : >"$base/probe.txt"
  if [ -e "$base/PROBE.TXT" ]; then blind=yes; else blind=no; fi
  rm -f "$base/probe.txt"

  case=大文字; d=$base/upper; mkdir "$d"; put "$d/readme.txt"
  cli --dry-run --mode upper "$d/readme.txt"
  planned=$(cat /tmp/out)
  cli --mode upper "$d/readme.txt"
  if [ "$planned" != "$(printf '%s\t%s' "$d/readme.txt" "$d/README.TXT")" ]; then bad "the dry run planned: $planned"
  elif [ "$rc" != 0 ]; then bad "exit $rc: $(why)"
  elif [ "$(names "$d")" != README.TXT ]; then bad "the folder holds: $(names "$d")"
  elif ! same "$d/README.TXT" readme.txt; then bad "README.TXT does not hold what readme.txt held"
  else ok "readme.txt → README.TXT, as the dry run planned"; fi

  case=8+3-collision; d=$base/cut; mkdir "$d"; put "$d/longname1.txt"; put "$d/longname2.txt"
  cli --mode 8+3 "$d/longname1.txt" "$d/longname2.txt"
  if [ "$rc" != 1 ]; then bad "exit $rc: $(why)"
  elif [ "$(names "$d")" != "LONGNAME.TXT longname2.txt" ]; then bad "the folder holds: $(names "$d")"
  elif ! same "$d/LONGNAME.TXT" longname1.txt || ! same "$d/longname2.txt" longname2.txt; then bad "contents changed"
  else ok "the second refused: $(why)"; fi

  case=taken-in-other-letters; d=$base/taken; mkdir "$d"; put "$d/verylongname.txt"; put "$d/verylong.txt"
  cli --mode 8+3 "$d/verylongname.txt"
  if [ "$blind" = yes ]; then
    if [ "$rc" != 1 ]; then bad "exit $rc: $(why)"
    elif [ "$(names "$d")" != "verylong.txt verylongname.txt" ]; then bad "the folder holds: $(names "$d")"
    elif ! same "$d/verylongname.txt" verylongname.txt || ! same "$d/verylong.txt" verylong.txt; then bad "contents changed"
    else ok "VERYLONG.TXT refused: $(why)"; fi
  else
    if [ "$rc" != 0 ]; then bad "exit $rc in a folder that tells case apart: $(why)"
    elif [ "$(names "$d")" != "VERYLONG.TXT verylong.txt" ]; then bad "the folder holds: $(names "$d")"
    elif ! same "$d/VERYLONG.TXT" verylongname.txt || ! same "$d/verylong.txt" verylong.txt; then bad "contents changed"
    else ok "the folder tells case apart: VERYLONG.TXT beside verylong.txt"; fi
  fi

  case=SFN; d=$base/sfn; mkdir "$d"; put "$d/Long File Name.txt"
  cli --mode sfn "$d/Long File Name.txt"
  if [ "$2" = yes ]; then
    if [ "$rc" != 0 ]; then bad "exit $rc: $(why)"
    elif [ "$(names "$d")" != "LONGFI~1.TXT" ]; then bad "the folder holds: $(names "$d")"
    elif ! same "$d/LONGFI~1.TXT" "Long File Name.txt"; then bad "contents changed"
    else ok "Long File Name.txt → LONGFI~1.TXT"; fi
  else
    if [ "$rc" != 1 ]; then bad "exit $rc: $(why)"
    elif [ "$(names "$d")" != "Long File Name.txt" ]; then bad "the folder holds: $(names "$d")"
    elif ! same "$d/Long File Name.txt" "Long File Name.txt"; then bad "contents changed"
    elif ! grep -q 'no short name' /tmp/err; then bad "refused for another reason: $(why)"
    else ok "refused: no short name"; fi
  fi
}

# disk NAME SHORTNAMES MKFS-COMMAND -- MOUNT-ARGS...: a fresh image, made and mounted, then the cases.
disk() {
  fs=$1 shortnames=$2; shift 2
  img=/tmp/$fs.img mnt=/mnt/$fs
  mkdir -p "$mnt"; truncate -s 64M "$img"
  mkfs=
  while [ "$1" != -- ]; do mkfs="$mkfs $1"; shift; done; shift
  if ! $mkfs "$img" >/tmp/mkfs.log 2>&1; then case=mkfs; bad "$(tail -n1 /tmp/mkfs.log)"; return; fi
  if ! mount -o loop "$@" "$img" "$mnt" 2>/tmp/mount.log; then case=mount; bad "$(cat /tmp/mount.log)"; return; fi
  folder=$mnt/cases; mkdir "$folder"
  [ "$fs" = ext4-casefold ] && /opt/bin/chattr +F "$folder"
  cases "$folder" "$shortnames"
  umount "$mnt"; rm -f "$img"
}

disk vfat-utf8 yes /opt/bin/mkfs.fat -- -t vfat -o iocharset=utf8
disk vfat yes /opt/bin/mkfs.fat -- -t vfat
disk exfat no /opt/bin/mkfs.exfat -- -t exfat
disk ntfs3 no /opt/bin/mkntfs -Q -F -q -- -t ntfs3
disk ntfs3-nocase no /opt/bin/mkntfs -Q -F -q -- -t ntfs3 -o nocase
disk ext4-casefold no /opt/bin/mke2fs -q -t ext4 -O casefold -- -t ext4

# SMB: the shares live in the machine's memory; smbd serves them on the loopback only.
mkdir -p /srv/auto /srv/yes /run/ncalrpc
/usr/sbin/smbd -D -s /etc/samba/smb.conf 2>/tmp/smbd.log
n=0  # until smbd listens on port 445 (01BD), at most 30 s
while ! grep -q ':01BD 00000000:0000 0A' /proc/net/tcp && [ $n -lt 300 ]; do sleep 0.1; n=$((n + 1)); done
for share in auto yes; do
  fs=cifs-$share mnt=/mnt/cifs-$share
  mkdir -p "$mnt"
  if ! mount -t cifs "//127.0.0.1/$share" "$mnt" -o ip=127.0.0.1,sec=none 2>/tmp/mount.log; then
    case=mount; bad "$(cat /tmp/mount.log) $(dmesg | grep -i cifs | tail -n2 | tr '\n' ' ')"
    cat /tmp/smbd.log /var/log/samba/log.* 2>/dev/null | tail -n 20 | sed 's/^/vm-fs-test:   smbd: /'; continue
  fi
  mkdir "$mnt/cases"
  cases "$mnt/cases" no
  umount "$mnt"
done
say "$passed passed, $failed failed"
EOF

(cd "$root" && find . | cpio -o -H newc -R 0:0 --quiet) >"$work/initrd"

# The machine: two processors emulated (this machine offers no hardware virtualisation to Debian's kernel), no
# network card; its serial console is the log.
# A kernel that panics before the first case (seen once in a fault inside the emulator's timer interrupt, on a
# loaded machine) has tested nothing: it is started once more, and the second answer stands.
boot() {
  start=$(date +%s%N)
  status=0
  timeout "${MORVANE2_VM_TIMEOUT:-600}" qemu-system-x86_64 -accel tcg -cpu max -smp 2 -m 1536 -display none \
    -monitor none -no-reboot -nic none -serial "file:$work/serial.log" -kernel "$kroot/boot/vmlinuz-$kver" \
    -initrd "$work/initrd" -append "console=ttyS0 rdinit=/init panic=-1 quiet loglevel=3" </dev/null \
    >"$work/qemu.log" 2>&1 || status=$?
  tenths=$((($(date +%s%N) - start) / 100000000))
}
boot
if ! tr -d '\r' <"$work/serial.log" | grep -q '^vm-fs-test: ' && grep -q 'Kernel panic' "$work/serial.log"; then
  echo "vm-fs-test: the machine's kernel panicked before its first case; its console ends:"
  tr -d '\r' <"$work/serial.log" | tail -n 4
  echo "vm-fs-test: started once more"
  boot
fi
tr -d '\r' <"$work/serial.log" | grep '^vm-fs-test: ' || true
if [ "$status" = 124 ]; then
  echo "vm-fs-test: FAIL: the machine did not power off within ${MORVANE2_VM_TIMEOUT:-600} s"
  exit 1
fi
summary=$(tr -d '\r' <"$work/serial.log" | grep -E '^vm-fs-test: [0-9]+ passed, [0-9]+ failed$' || true)
if [ -z "$summary" ]; then
  echo "vm-fs-test: FAIL: the machine stopped before its last case (qemu status $status); its console ends:"
  tr -d '\r' <"$work/serial.log" | tail -n 15
  exit 1
fi
printf 'vm-fs-test: %d.%d s from start to power-off; initramfs %s MB\n' $((tenths / 10)) $((tenths % 10)) \
  "$(($(stat -c %s "$work/initrd") / 1048576))"
grep -q ', 0 failed$' <<<"$summary"
