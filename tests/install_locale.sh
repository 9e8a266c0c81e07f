#!/usr/bin/env bash
# Runs a script check ("$@") under the workshop's locale, it_IT.UTF-8, where
# bash, make and the system's tools speak Italian: a script that told a cause
# by a tool's words would fail there.
#
# Exit status: the check's; 77 (the test is reported as skipped, with the reason
# printed here) when the machine lacks the locale, which ./scripts/setup.sh
# generates.
if ! locale -a 2>/dev/null | grep -qixE 'it_IT\.utf-?8'; then
  echo "Skipped: the it_IT.UTF-8 locale is missing on this machine (./scripts/setup.sh generates it)."
  exit 77
fi
export LANG=it_IT.UTF-8 LC_ALL=it_IT.UTF-8
exec "$@"
