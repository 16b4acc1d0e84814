#!/usr/bin/env bash
# Installs those of the given Debian packages that are missing:
#   bash scripts/apt-install.sh [--sources] PACKAGE...
# With --sources it also adds Debian's source lists (the archives, suites and components of the binary
# entries) where apt has none, for `apt-get source`. Changing the system needs root: without root, and
# with something to do, it names what it would install and fails, changing nothing.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
sources=0
[ "${1:-}" = --sources ] && { sources=1; shift; }

# The command that was run (scripts/web.sh, say, not the helper that called this one): the outermost of
# the calling processes that runs a script of this folder, named as it was typed.
asked_by() {
  local pid=$$ name="$0" args arg
  while [ "$pid" -gt 1 ] && [ -r "/proc/$pid/cmdline" ]; do
    mapfile -d '' -t args < "/proc/$pid/cmdline"
    for arg in "${args[@]:1}"; do
      # (A path: not the command line a shell was given with -c.)
      if [[ "$arg" == *scripts/*.sh && "$arg" != *[[:space:]]* ]] && [ -f "$here/${arg##*scripts/}" ]; then
        name="$arg"
        break
      fi
    done
    pid=$(sed -n 's/^PPid:[[:space:]]*//p' "/proc/$pid/status")
  done
  echo "$name"
}

# Source lists: the same archives, suites and components as the binary entries, in the format the
# machine keeps them in: deb822 (debian.sources, as Debian 12's images have it) or one line each
# (sources.list, as Debian 12's installer writes it).
deb822=/etc/apt/sources.list.d/debian.sources
src822=/etc/apt/sources.list.d/tilewick-deb-src.sources
srclines=/etc/apt/sources.list.d/tilewick-deb-src.list
add_sources=0
# shellcheck disable=SC2016  # apt's own placeholder
if [ "$sources" = 1 ] && ! apt-get indextargets --format '$(TARGET_OF)' | grep -x deb-src >/dev/null; then
  if [ ! -f "$deb822" ] && ! grep -qs '^deb ' /etc/apt/sources.list; then
    echo "$(asked_by): found no Debian package sources (neither $deb822 nor deb lines in" \
      "/etc/apt/sources.list) to add the source lists from" >&2
    exit 1
  fi
  add_sources=1
fi

missing=()
for p in "$@"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ "$add_sources" = 0 ] && [ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  what="${missing[*]}"
  [ "$add_sources" = 1 ] && what="${what:+$what, and }Debian's source lists (deb-src)"
  echo "$(asked_by) must run as root to install: $what" >&2
  exit 1
fi
if [ "$add_sources" = 1 ]; then
  if [ -f "$deb822" ]; then
    sed 's/^Types: deb$/Types: deb-src/' "$deb822" > "$src822"
  else
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list > "$srclines"
  fi
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
[ ${#missing[@]} -eq 0 ] || apt-get install -y -q --no-install-recommends "${missing[@]}"
