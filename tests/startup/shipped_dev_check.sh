#!/bin/bash
# usage: shipped_dev_check.sh <dev libstartup.a> <dev libui.a> <shipped object>...
# Every mark below must be absent from the shipped objects and present in the
# developer libraries (so that a mark that no longer matches anything fails).
set -u
dev=("$1" "$2")
shift 2
shipped=("$@")

# kind|pattern: "sym" greps the demangled symbols (defined and referenced),
# "text" the raw bytes (the stored keys).
marks=(
  "sym|UIPanel_DebugMode::"
  "sym|AccountManager::TestLogin("
  "sym|RegisterDebugModeTemplates"
  "sym|SendNtfyChat"
  "sym|Test_AuctionMain::"
  "sym|RegisterAuctionTestTemplates"
  "text|Test_AuctionMain_Button"
  "text|TEST_LOGIN_ID_LIST"
  "text|TEST_LOGIN_ID"
  "text|use_test_login"
)

found() {  # kind pattern files...
  local kind=$1 pattern=$2; shift 2
  if [ "$kind" = sym ]; then
    nm -C "$@" 2>/dev/null | grep -qF -- "$pattern"
  else
    local f
    for f in "$@"; do
      # a thin archive names its objects: read the members themselves
      if [[ "$f" == *.a ]]; then
        ar p "$f" | grep -qaF -- "$pattern" && return 0
      else
        grep -qaF -- "$pattern" "$f" && return 0
      fi
    done
    return 1
  fi
}

status=0
for mark in "${marks[@]}"; do
  kind=${mark%%|*}
  pattern=${mark#*|}
  if found "$kind" "$pattern" "${shipped[@]}"; then
    echo "FAIL: the shipped build still holds $pattern"
    status=1
  fi
  if ! found "$kind" "$pattern" "${dev[@]}"; then
    echo "FAIL: the developer build lacks $pattern (the check matches nothing)"
    status=1
  fi
done
[ $status -eq 0 ] && echo "ok: ${#marks[@]} marks, ${#shipped[@]} shipped objects"
exit $status
