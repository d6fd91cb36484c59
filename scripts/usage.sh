#!/usr/bin/env bash
# Prints the opening comment of a script, its usage: bash scripts/usage.sh script
awk 'NR > 1 && /^#/ { sub(/^# ?/, ""); print; next } NR > 1 { exit }' "$1"
