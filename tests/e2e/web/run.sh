#!/usr/bin/env bash
# The page's end-to-end tests: Debian's Chromium, headless, driven by
# playwright-core as tests/e2e/web/package-lock.json pins it (`npm ci` in this
# folder installs it; no browser is downloaded). Skipped where either is
# missing.
# Usage: run.sh PAGE SESSION_ROWS (quadrelo.html and quadrelo_session_rows.js)
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export QUADRELO_PAGE=${1:?path to quadrelo.html}
export QUADRELO_SESSION_ROWS=${2:?path to quadrelo_session_rows.js}
[ -x /usr/bin/chromium ] || { echo "SKIP: no /usr/bin/chromium"; exit 77; }
[ -d "$here/node_modules/playwright-core" ] || { echo "SKIP: no playwright-core (npm ci in $here)"; exit 77; }
exec node --test "$here/page.test.mjs"
