#!/bin/sh
# Runs a test program on a filesystem of its own that fills up: a 6 MB tmpfs mounted over
# FOLDER inside a private mount namespace (unshare -rm: no root needed where user namespaces
# are allowed, and nobody else sees the mount). The program finds it in TAGSMITH_SMALL_DISK.
# Exits 77 (ctest: skipped) where no mount namespace can be made.
#   run_on_small_disk.sh FOLDER PROGRAM [ARGS...]
folder="$1"
shift
mkdir -p "$folder" || exit 1
if ! unshare -rm true 2>/dev/null; then
    echo "run_on_small_disk: no private mount namespace here (unshare -rm); skipped"
    exit 77
fi
exec unshare -rm sh -c 'mount -t tmpfs -o size=6m tmpfs "$0" && TAGSMITH_SMALL_DISK="$0" exec "$@"' "$folder" "$@"
