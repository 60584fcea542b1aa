#!/usr/bin/env bash
# `vorn-tool auction-probe` against the local server set, over TLS from the
# set's test CA: the panel's log lines for every index, the auction server's
# requests and, after a guest's sign-in (login, queue, world, game), the game
# server's; the requests that send nothing (1-3 with auction uid 0, 11)
# counted on the servers, the game requests refused without a sign-in, and
# the exit statuses.
# usage: tool_auction_probe_check.sh <vorn-tool> <vorn-testworld> <source dir>
set -uo pipefail
# shellcheck source=tool_cases.sh
source "$(dirname "$0")/tool_cases.sh"
tool="$1"; world="$2"; fx="$3/tests/fixtures/tools/auction"
fail=0
work="$(mktemp -d)"
coproc SET { "$world" --scenario "$fx/probe.json"; }
trap 'kill "$SET_PID" 2>/dev/null; rm -rf "$work"' EXIT
read -r -t 30 ready <&"${SET[0]}" || { echo "FAIL: the server set did not start"; exit 1; }
field() { python3 -c 'import json,sys; d=json.loads(sys.argv[1]); print(eval("d"+sys.argv[2]))' "$ready" "$1"; }
port="$(field '["ports"]["auction"]')"; ca="$(field '["ca"]')"
probe=("$tool" auction-probe --host 127.0.0.1 --port "$port" --ca "$ca" --index 4010119002 --uid 77 --count 3)
"${probe[@]}" --request 4 --request 5 --request 6 --request 7 --request 8 --request 10 --request 12 --request 11 \
  --request 1 --request 2 --request 3 > "$work/out" 2>"$work/err" || { echo "FAIL: status $?"; cat "$work/err"; fail=1; }
diff -u "$fx/expected.txt" "$work/out" || { echo "FAIL: the log differs"; fail=1; }
# The game server's five, signed in through the set's login server.
"$tool" auction-probe --login "127.0.0.1:$(field '["ports"]["login"]')" --keys "$(field '["keys"]')" --ca "$ca" \
  --uid 77 --count 3 --auction-uid 9101 --request 0 --request 1 --request 2 --request 3 --request 9 \
  > "$work/game" 2>"$work/err" || { echo "FAIL: status $?"; cat "$work/err"; fail=1; }
diff -u "$fx/expected-game.txt" "$work/game" || { echo "FAIL: the game requests' log differs"; fail=1; }
cases=(
  "2|request 0 goes to the game server, which needs a signed-in|auction-probe --host 127.0.0.1 --request 0"
  "2|request 9 goes to the game server|auction-probe --request 9"
  "2|request 2 goes to the game server|auction-probe --host 127.0.0.1 --auction-uid 5 --request 2"
  "2|--login needs --keys|auction-probe --login 127.0.0.1:9 --request 0"
  "2|--login 127.0.0.1 is not HOST:PORT|auction-probe --login 127.0.0.1 --request 0"
  "2|--request 13 is outside 0..12|auction-probe --host 127.0.0.1 --request 13"
  "2|--host is missing|auction-probe --request 4"
  "2|--host a/b is no host name|auction-probe --host a/b --request 4"
  "2|--count 4294967296 is not a whole number|auction-probe --host h --count 4294967296 --request 4"
  "2|--ca /no/such cannot be read|auction-probe --host h --ca /no/such --request 4"
  "0|auction-probe --host HOST|auction-probe --help"
)
run_cases "$tool" "${cases[@]}"
# A refused sign-in ends the run with its reason and status 1, nothing sent.
printf '%s' '{"servers": {"login": {"Login_ID": [{"reply": {"Result": "FAIL"}}]}}}' > "$work/refuse.json"
sleep 30 2>/dev/null | "$world" --scenario "$work/refuse.json" > "$work/refusing" 2>/dev/null &
refusing_pid=$!
for _ in $(seq 100); do [ -s "$work/refusing" ] && break; sleep 0.1; done
refusing="$(head -1 "$work/refusing")"
rfield() { python3 -c 'import json,sys; d=json.loads(sys.argv[1]); print(eval("d"+sys.argv[2]))' "$refusing" "$1"; }
"$tool" auction-probe --login "127.0.0.1:$(rfield '["ports"]["login"]')" --keys "$(rfield '["keys"]')" \
  --ca "$(rfield '["ca"]')" --request 0 \
  > "$work/out" 2>"$work/err"
status=$?
[ $status == 1 ] && grep -q "the sign-in failed: the login server refused the sign-in (FAIL)" "$work/err" &&
  ! grep -q "SendPkt" "$work/out" || { echo "FAIL: a refused sign-in: status $status"; cat "$work/err"; fail=1; }
kill "$refusing_pid" 2>/dev/null
# Without the test CA the server's certificate is refused: no reply, status 1.
"$tool" auction-probe --host 127.0.0.1 --port "$port" --time-limit 5 --request 6 >/dev/null 2>"$work/err"
[ $? == 1 ] || { echo "FAIL: an untrusted certificate was accepted"; fail=1; }
# The server saw the seven requests that go out, and nothing of 1-3 and 11.
exec {SET[1]}>&-
read -r -t 30 counts <&"${SET[0]}"
[[ "$counts" == *'"auction":7'* ]] || { echo "FAIL: the auction server saw: $counts"; fail=1; }
[[ "$counts" == *'"game":6'* ]] || { echo "FAIL: the game server saw: $counts"; fail=1; }
[ $fail == 0 ] && echo "all auction-probe cases pass"
exit $fail
