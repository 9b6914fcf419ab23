#!/usr/bin/env node
// Parses statements with the PL/SQL grammar and reports each one that does not parse.
//
//   node check-statements.js statements.json
//
// The input is a JSON array of {"source": "...", "text": "..."}: the statements exactly as the
// module sends them to Oracle. Exits 1 when a statement fails to parse, naming where it comes
// from, its first line and the parser's message; 0 when all parse.
'use strict';

const fs = require('fs');
const { antlr4tsSQL, SQLDialect, PredictionMode, BailErrorStrategy } = require('antlr4ts-sql');

// Statements the grammar cannot read although Oracle runs them: it has no IDENTIFIED BY clause
// for SET ROLE.
const knownGaps = [
  { pattern: /^\s*SET\s+ROLE\s+\S+\s+IDENTIFIED\s+BY\b/i, why: 'SET ROLE ... IDENTIFIED BY (not in the grammar)' },
];

function firstLine(text) {
  const line = text.split('\n').find((l) => l.trim() !== '');
  return line === undefined ? '' : line.trim();
}

// The usual two stages: the fast SLL prediction, which either parses or gives up at the first
// error, and only then the full LL prediction, whose errors are the ones to report (SLL can fail
// where LL succeeds).
function parsesFast(text) {
  const sql = new antlr4tsSQL(SQLDialect.PLSQL);
  const parser = sql.getParser(sql.getTokens(text, []), []);
  parser.interpreter.setPredictionMode(PredictionMode.SLL);
  parser.errorHandler = new BailErrorStrategy();
  try {
    sql.getParseTree(parser);
    return true;
  } catch (e) {
    return false;
  }
}

function syntaxErrors(text) {
  if (parsesFast(text)) {
    return [];
  }
  const errors = [];
  const listener = {
    syntaxError(recognizer, offendingSymbol, line, column, message) {
      // "expecting {...}" can list hundreds of keywords: the start of it is enough to act on.
      const shown = message.length > 200 ? `${message.slice(0, 200)}...` : message;
      errors.push(`line ${line}:${column} ${shown}`);
    },
  };
  const sql = new antlr4tsSQL(SQLDialect.PLSQL);
  const parser = sql.getParser(sql.getTokens(text, [listener]), [listener]);
  parser.interpreter.setPredictionMode(PredictionMode.LL);
  sql.getParseTree(parser);
  return errors;
}

function main() {
  const file = process.argv[2];
  if (!file) {
    console.error('usage: node check-statements.js statements.json');
    return 2;
  }
  let statements;
  try {
    statements = JSON.parse(fs.readFileSync(file, 'utf8'));
  } catch (e) {
    console.error(`Could not read the statements from ${file}: ${e.message}`);
    return 2;
  }
  if (!Array.isArray(statements) || statements.length === 0) {
    console.error(`${file} holds no statements to check.`);
    return 2;
  }
  let failed = 0;
  let skipped = 0;
  for (const { source, text } of statements) {
    const gap = knownGaps.find((g) => g.pattern.test(text));
    if (gap) {
      ++skipped;
      console.log(`skipped (${gap.why}): ${source}`);
      continue;
    }
    const errors = syntaxErrors(text);
    if (errors.length > 0) {
      ++failed;
      console.log(`FAILED: ${source}\n  first line: ${firstLine(text)}\n  parser: ${errors.join('\n  parser: ')}`);
    }
  }
  console.log(`${statements.length - failed - skipped} statements parse as Oracle PL/SQL, ${failed} do not, ${skipped} skipped as known gaps of the grammar.`);
  return failed > 0 ? 1 : 0;
}

process.exitCode = main();
