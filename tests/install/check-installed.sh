#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks what a desktop and a software centre read:
# the desktop entry, the AppStream metainfo (alone and with the installed tree around it) and the
# man page. Usage: check-installed.sh BUILD_DIR
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
share=$prefix/share
desktop-file-validate "$share/applications/wayquill-editor.desktop"
appstreamcli validate --no-net --pedantic "$share/metainfo/org.example.wayquill.editor.metainfo.xml"
appstreamcli validate-tree --no-net "$prefix"
test -x "$prefix/bin/wayquill"
test -f "$share/man/man1/wayquill.1"
# -ww: every warning; the page must render without one.
warnings=$(groff -man -ww -z "$share/man/man1/wayquill.1" 2>&1)
if [ -n "$warnings" ]; then
  echo "$warnings" >&2
  exit 1
fi
echo "installed files are valid"
