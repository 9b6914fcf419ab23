#!/usr/bin/env bash
# The grammar check: writes the module's statements with r101_statements and parses each with
# the PL/SQL grammar (tools/sqlgrammar, installed by scripts/setup).
#   check.sh R101_STATEMENTS_EXECUTABLE WORK_FOLDER
set -euo pipefail
tool="$1"
work="$2"
grammar="$(cd "$(dirname "$0")/../../tools/sqlgrammar" && pwd)"
if [ ! -d "$grammar/node_modules/antlr4ts-sql" ]; then
  echo "The PL/SQL grammar is not installed in $grammar/node_modules: run scripts/setup." >&2
  exit 1
fi
mkdir -p "$work"
"$tool" "$work/statements.json"
node "$grammar/check-statements.js" "$work/statements.json"
