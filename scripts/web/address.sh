# Sourced by scripts/web.sh: whether a word is an IP address literal, the form --host takes. Plain bash:
# it runs before anything is installed.

# ip_literal WORD: an IPv4 address in dotted decimal (0.0.0.0 included) or an IPv6 address (:: for all,
# ::1, a full or shortened form, a dotted IPv4 tail allowed). Names and zones are not addresses.
ip_literal() {
  ipv4_literal "$1" || ipv6_literal "$1"
}

ipv4_literal() {
  local octet='(25[0-5]|2[0-4][0-9]|1[0-9][0-9]|[1-9]?[0-9])'
  [[ "$1" =~ ^$octet\.$octet\.$octet\.$octet$ ]]
}

ipv6_literal() {
  local address="$1" group='[0-9A-Fa-f]{1,4}'
  local list="^($group(:$group)*)?$"
  [[ "$address" == *:* ]] || return 1
  # A dotted IPv4 tail (::ffff:192.0.2.1) stands for the last two groups.
  if [[ "$address" == *.* ]]; then
    ipv4_literal "${address##*:}" || return 1
    address="${address%:*}:0:0"
  fi
  if [[ "$address" != *::* ]]; then
    [[ "$address" =~ ^$group(:$group){7}$ ]]
    return
  fi
  # One "::" at most, standing for at least one group of zeros.
  local head="${address%%::*}" tail="${address#*::}"
  [[ "$tail" != *::* && "$head" =~ $list && "$tail" =~ $list ]] || return 1
  [ $(( $(group_count "$head") + $(group_count "$tail") )) -le 7 ]
}

group_count() {
  local colons="${1//[^:]/}"
  if [ -z "$1" ]; then echo 0; else echo $(( ${#colons} + 1 )); fi
}
