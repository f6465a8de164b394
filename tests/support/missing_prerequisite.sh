#!/bin/sh
# Stands for a test whose tool was not found when the build was configured: it says what is
# missing and skips (exit 77, the test's SKIP_RETURN_CODE), or fails where every test is
# required (XOLRC_REQUIRE_EVERY_TEST=1 now, or when the build was configured).
# Usage: missing_prerequisite.sh required=VALUE_AT_CONFIGURE WHAT...
set -eu
required_at_configure=${1#required=}
shift
echo "missing: $* (scripts/install-deps.sh installs what is missing; then configure the build again)" >&2
case "${XOLRC_REQUIRE_EVERY_TEST:-}" in
    "" | 0) ;;
    *) echo "XOLRC_REQUIRE_EVERY_TEST is set: this test must run here" >&2; exit 1 ;;
esac
case "$required_at_configure" in
    "" | 0) exit 77 ;;
    *) echo "XOLRC_REQUIRE_EVERY_TEST was set when the build was configured" >&2; exit 1 ;;
esac
