#!/usr/bin/env bash
# The include graph between the top folders, and the check that keeps the layer order.
#   scripts/include-matrix.sh [root]          prints a folder x folder table of #include counts
#   scripts/include-matrix.sh --check [root]  fails on any include against the layer order,
#                                            listing file:line and the include
# The layers, lowest first; each may include itself and the layers it lists:
#   engine     -
#   uikit      engine
#   game       engine uikit              (game/ and offers/)
#   services   engine uikit game cloud   (of the game only game/services/ and game/records/:
#                                         the interfaces it implements, never a game window)
#   shell      engine uikit game services cloud
#   frontends  engine uikit shell        (thin: the boot takes the options, never the game)
#   tools      engine uikit game services shell cloud
#   cloud      -                         (the cloud service, its own program: nothing of the
#                                         game; services/, shell/ and tools/ may include it)
# tests/, bench/ and fuzz/ sit outside the order and are only counted.
set -euo pipefail
MODE=matrix
if [[ "${1:-}" == "--check" ]]; then
  MODE=check
  shift
fi
ROOT="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$ROOT"

FOLDERS="engine uikit game offers services shell frontends tools cloud tests bench fuzz"
present=()
for f in $FOLDERS; do [[ -d "$f" ]] && present+=("$f"); done

# One line per quoted include: "<file> <line> <include>". Includes are written from the
# source root ("game/table/Card.h"); a bare name is looked up beside the including file.
find "${present[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' -o -name '*.cc' \) -print0 |
  sort -z | xargs -0 grep -nE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' /dev/null |
  awk -v mode="$MODE" -v folders="$FOLDERS" '
    BEGIN {
      n = split(folders, order, " ")
      layer["engine"] = "engine"; layer["uikit"] = "uikit"; layer["game"] = "game"
      layer["offers"] = "game"; layer["services"] = "services"; layer["shell"] = "shell"
      layer["frontends"] = "frontends"; layer["tools"] = "tools"; layer["cloud"] = "cloud"
      allowed["uikit"] = " engine "
      allowed["game"] = " engine uikit "
      allowed["services"] = " engine uikit game cloud "
      allowed["shell"] = " engine uikit game services cloud "
      allowed["frontends"] = " engine uikit shell "
      allowed["tools"] = " engine uikit game services shell cloud "
      allowed["engine"] = " "
      allowed["cloud"] = " "
      bad = 0
    }
    {
      # file:line:text
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2)
      line = rest; sub(/:.*/, "", line)
      inc = rest; sub(/^[^"]*"/, "", inc); sub(/".*/, "", inc)
      from = file; sub(/\/.*/, "", from)
      to = inc
      if (index(inc, "/") == 0) {
        to = from                        # beside the including file
      } else {
        sub(/\/.*/, "", to)
        known = 0
        for (i = 1; i <= n; i++) if (order[i] == to) known = 1
        if (!known) to = from            # a path below the including folder (tests/support/...)
      }
      count[from, to]++
      if (mode == "check" && (from in layer)) {
        lf = layer[from]; lt = (to in layer) ? layer[to] : to
        ok = (lf == lt) || index(allowed[lf], " " lt " ") > 0
        if (index(inc, "..") > 0) ok = 0  # climbing out of the folder hides the layer
        if (ok && lf == "services" && lt == "game" && inc !~ /^game\/(services|records)\//) ok = 0
        if (!ok) {
          printf "%s:%s: %s (layer %s) includes \"%s\" (layer %s)\n", file, line, from, lf, inc, lt
          bad++
        }
      }
    }
    END {
      if (mode == "check") {
        if (bad > 0) {
          printf "layering: %d include(s) against the order engine < uikit < game < services < shell < frontends|tools (see the table at the top of scripts/include-matrix.sh)\n", bad
          exit 1
        }
        print "layering: every include follows the order engine < uikit < game < services < shell < frontends|tools (see the table at the top of scripts/include-matrix.sh)"
        exit 0
      }
      printf "%-10s", "from\\to"
      for (j = 1; j <= n; j++) printf " %9s", order[j]
      printf "\n"
      for (i = 1; i <= n; i++) {
        printf "%-10s", order[i]
        for (j = 1; j <= n; j++) {
          c = count[order[i], order[j]]
          printf " %9s", (c == "" ? "." : c)
        }
        printf "\n"
      }
    }'
