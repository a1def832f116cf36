#!/usr/bin/env bash
# Regenerates the X1ZD edition's reference seed (docs/seed/X1ZD_Reference_Seed.json) with the project's
# deterministic generator (bench/demo.cpp, seedWorkspace): made-up logs and lists of unassigned
# callsigns, imported the way the desktop program imports them. The same sources give the same bytes,
# so an unchanged generator leaves git with no change. The build ships the committed file.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset native-release >/dev/null
cmake --build --preset native-release --target seed_tool >/dev/null
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
build/native-release/bench/seed_tool "$fresh/X1ZD_Reference_Seed.json"
mkdir -p docs/seed
install -m 644 "$fresh/X1ZD_Reference_Seed.json" docs/seed/X1ZD_Reference_Seed.json
echo "make-seed: docs/seed/X1ZD_Reference_Seed.json regenerated"
