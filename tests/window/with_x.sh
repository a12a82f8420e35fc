#!/usr/bin/env bash
# with_x.sh: runs a command against a private X server of its own.
. "$(dirname "$0")/lib.sh"
start_x
"$@"
