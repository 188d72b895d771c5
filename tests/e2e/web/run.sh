#!/usr/bin/env bash
# The page's end-to-end tests in one browser engine, as Debian installs it:
# chromium, firefox or webkit (engines.mjs says what each needs; `npm ci` in
# this folder installs the drivers that package-lock.json pins, and no
# browser). Skipped, with the reason, where the engine or its driver is missing.
# Usage: run.sh ENGINE PAGE SESSION_ROWS (quadrelo.html and quadrelo_session_rows.js)
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export QUADRELO_ENGINE=${1:?chromium, firefox or webkit}
export QUADRELO_PAGE=${2:?path to quadrelo.html}
export QUADRELO_SESSION_ROWS=${3:?path to quadrelo_session_rows.js}
missing=$(cd "$here" && node --input-type=module -e "
  import { engines, missing } from './engines.mjs';
  console.log(missing(engines[process.env.QUADRELO_ENGINE]));") || exit 1
[ -z "$missing" ] || { echo "SKIP: $missing"; exit 77; }
exec node --test --test-reporter=tap "$here/page.test.mjs" "$here/phone.test.mjs"
