#!/usr/bin/env bash
# The installer's upgrades under Wine: a later version replaces the one
# installed, an earlier one is refused, and the uninstall of what is left
# takes it all. Run by scripts/ci-windows.sh in its Wine prefix (WINEPREFIX),
# with the earlier package installed already.
#
#   msi_upgrade_windows.sh EARLIER.msi LATER.msi LATER_FOLDER
#
# LATER_FOLDER is the folder LATER.msi was made from: after the upgrade,
# Program Files\Calculatrice must hold exactly its files. The caller checks
# that the prefix holds the files it held before the first install.
set -uo pipefail
EARLIER=$1
LATER=$2
LATER_FOLDER=$3

fail() { echo "msi-upgrade: FAILED: $*" >&2; exit 1; }
[[ -n ${WINEPREFIX:-} ]] || fail "no WINEPREFIX"
installed="$WINEPREFIX/drive_c/Program Files/Calculatrice"
UNINSTALL='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

# The versions of every "Calculatrice" product Windows Installer has
# registered (what Settings, Apps lists), one a line.
registered() {
  wine reg query "$UNINSTALL" /s 2>/dev/null | tr -d '\r' | awk '
    /^HKEY/ { name = ""; version = "" }
    $1 == "DisplayName" { name = $3 }
    $1 == "DisplayVersion" { version = $3 }
    name == "Calculatrice" && version != "" { print version; name = "" }'
}
# A product version as Windows Installer reads it from the package.
version_of() { msiinfo export "$1" Property | tr -d '\r' | awk -F'\t' '$1 == "ProductVersion" { print $2 }'; }
earlier_version=$(version_of "$EARLIER")
later_version=$(version_of "$LATER")
[[ -n $earlier_version && -n $later_version ]] || fail "no ProductVersion in the packages"

[[ $(registered) == "$earlier_version" ]] ||
  fail "before the upgrade, registered: «$(registered | paste -sd ' ')», not $earlier_version alone"

# The later version over the earlier one: one product, the later's files.
wine msiexec /i "$(winepath -w "$LATER")" /qn || fail "msiexec /i of $later_version over $earlier_version"
[[ $(registered) == "$later_version" ]] ||
  fail "after the upgrade, registered: «$(registered | paste -sd ' ')», not $later_version alone"
diff -r "$LATER_FOLDER" "$installed" >/dev/null ||
  fail "after the upgrade, Program Files\\Calculatrice differs from $later_version's folder: $(diff -rq "$LATER_FOLDER" "$installed" | head -n 5)"

# The earlier version over the later one: refused (Windows Installer's
# "fatal error", 1603, of which a POSIX exit status keeps the low byte),
# with the package's French message, and nothing changed.
wine msiexec /i "$(winepath -w "$EARLIER")" /qn
code=$?
((code == 1603 % 256)) || fail "msiexec /i of $earlier_version over $later_version ended with $code, not 1603"
message=$(msiinfo export "$EARLIER" LaunchCondition | tr -d '\r' |
  awk -F'\t' '$1 == "NOT WIX_DOWNGRADE_DETECTED" { print $2 }')
[[ $message == "Une version plus récente de [ProductName] est déjà installée"* ]] ||
  fail "the refusal's message is «$message»"
[[ $(registered) == "$later_version" ]] || fail "after the refusal, registered: «$(registered | paste -sd ' ')»"
diff -r "$LATER_FOLDER" "$installed" >/dev/null || fail "the refused install changed Program Files\\Calculatrice"

# Out: nothing registered, no folder.
wine msiexec /x "$(winepath -w "$LATER")" /qn || fail "msiexec /x of $later_version"
[[ -z $(registered) ]] || fail "after the uninstall, registered: «$(registered | paste -sd ' ')»"
[[ ! -e $installed ]] || fail "after the uninstall, Program Files\\Calculatrice is still there"
echo "msi-upgrade: passed ($later_version replaced $earlier_version, $earlier_version refused over it, all removed)"
