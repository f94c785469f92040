# What the scripts that start the real program in a session of their own
# share; sourced after they define echec MESSAGE (which ends the test) and,
# for attendre, LIMITE (seconds).

# outil COMMAND PACKAGE: the test needs COMMAND, from Debian's PACKAGE.
outil() { command -v "$1" >/dev/null 2>&1 || echec "tool '$1' is missing (Debian package $2)"; }

# attendre COMMAND...: runs COMMAND until it succeeds, or LIMITE seconds
# have passed (then returns 1). Every wait is for something to happen.
attendre() {
    local fin=$((SECONDS + LIMITE))
    until "$@"; do
        ((SECONDS < fin)) || return 1
        sleep 0.1
    done
}

# The accessibility bus and libatspi's Python binding, from Debian's own
# Python, where the Debian packages put their modules.
outils_atspi() {
    [[ -x /usr/bin/python3 ]] || echec "/usr/bin/python3 is missing (Debian package python3)"
    [[ -x /usr/libexec/at-spi-bus-launcher ]] || echec "at-spi-bus-launcher is missing (Debian package at-spi2-core)"
    /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
        echec "libatspi's Python binding is missing (Debian packages python3-gi, gir1.2-atspi-2.0)"
}
