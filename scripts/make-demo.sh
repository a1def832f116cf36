#!/usr/bin/env bash
# Regenerates the demonstration workspace (docs/demo) with the project's deterministic generator
# (bench/demo.cpp): the logs and lists it is made from, and the workspace built by importing them.
# The same sources always give the same bytes, so an unchanged generator leaves git with no change.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake --preset native-release >/dev/null
cmake --build --preset native-release --target demo_tool >/dev/null
fresh=$(mktemp -d)
trap 'rm -rf "$fresh"' EXIT
build/native-release/bench/demo_tool "$fresh"
mkdir -p docs/demo
for f in "$fresh"/*; do
  install -m 644 "$f" "docs/demo/$(basename "$f")"
done
echo "make-demo: docs/demo regenerated"
