#!/usr/bin/env bash
# The services tests once more, on PostgreSQL: a throw-away cluster on loopback, the same tests that
# `make test` runs on SQLite, then the cluster goes. Usage: test-services-postgres.sh [BUILD] (default build).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
dir=$(mktemp -d /tmp/quarrion-postgres-XXXXXX)
trap 'bash scripts/throwaway-postgres.sh stop "$dir"; rm -rf "$dir"' EXIT
url=$(bash scripts/throwaway-postgres.sh start "$dir")
echo "services tests on $url"
QUARRION_TEST_POSTGRES=$url "$build/quarrion_tests" \
  --gtest_filter='StoreTest.*:StoreOpenTest.*:ServicesServer*:RemoteGameServicesTest.*:ServerProcessTest.*'
