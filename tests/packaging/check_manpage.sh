#!/usr/bin/env bash
# The manual page against the program: every option --help lists has an entry of its own (a
# .TP line before its heading, so it cannot run into the one above it), every BRISCA_*
# variable --help names is described, the synopsis names every kind of --source value, and
# the page names the version itself.
# Usage: check_manpage.sh BRISCA_CLI MAN_PAGE VERSION
set -uo pipefail
cli=$1 man=$2 version=$3
status=0
fail() { echo "FAIL: $*" >&2; status=1; }

help=$("$cli" --help) || fail "brisca-cli --help failed"
# Each option heading of the page, as the option's name, when the line before it is .TP.
headings=$(awk 'prev == ".TP" && /^\.B[IR]? \\-\\-/ { print $2 } { prev = $0 }' "$man" |
  sed 's/\\-/-/g; s/"//g')
for option in $(grep -oE '^  --[a-z-]+' <<<"$help" | sort -u); do
  grep -qx -- "$option" <<<"$headings" || fail "$option has no entry of its own (.TP, then .B or .BI $option)"
done
for variable in $(grep -oE '^  BRISCA_[A-Z_]+' <<<"$help"); do
  grep -q "^\.B $variable\$" "$man" || fail "$variable is not described"
done
synopsis=$(sed -n '/^\.SH SYNOPSIS/,/^\.SH DESCRIPTION/p' "$man")
for value in web share bt1 bt2 ID all; do
  grep -q -- "$value" <<<"$(grep -A1 'source$' <<<"$synopsis")" || fail "the synopsis leaves out --source $value"
done
grep -q '@[A-Z_]*@' "$man" && fail "a placeholder is left in the page"
grep -q "^\.TH BRISCA-CLI 1 \".*\" \"brisca $version\"" "$man" || fail "the page does not name brisca $version"
exit $status
