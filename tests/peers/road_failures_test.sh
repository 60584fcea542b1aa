#!/usr/bin/env bash
# road_failures_test.sh <source> <build> [case...]: what ./vorn run shows when
# the start-up road fails, against the local set with an edited scenario. The
# cases run side by side; each must end non-zero with its named outcome, and
# within its time (wall seconds from the start of its run). Without cases:
# every case but "unanswered", which runs apart: its client gives each of its
# three tries 10 s instead of the player's 60 s, so it ends in under a minute.
# "Within" counts the client's own run, less the time the host gave it no
# CPU (a loaded machine or the sanitizers' start only make the wall longer).
set -u
src="$1" build="$2"; shift 2
run="$src/tests/fixtures/peers/set/run_road.sh"
work="$(mktemp -d)"; trap 'rm -rf "$work"' EXIT
login_step() { # the Login_ID list over existing-family
  echo "{\"description\": \"Login_ID answered so\", \"base\": \"existing-family\", \"servers\": {\"login\": {\"Login_ID\": [$1]}}}"
}

# name | scenario (a file's text, or a shipped name) | extra option | outcome (a fixed text) | within s
cases=(
  "update-required|update-required||vorn: FAILED at stage patch check (after logos): the game quit by itself after showing UI_UPDATE_TEXT|20"
  "corrupted|$(login_step '{"fault": "Corrupted"}')||(4:200) the reply of Login_ID does not decode|20"
  "truncated|$(login_step '{"fault": "Truncated"}')||(2:200) Transferred a partial file|30"
  "server-error|$(login_step '{"fault": "ServerError"}')||(3:500) HTTP/1.1 500 Internal Server Error|30"
  "reset|$(login_step '{"fault": "Reset"}')||(2:0) |30"
  "unanswered|$(login_step '{"fault": "Silent"}')||(2:0) Request timeout|75"
  "barrack-close|{\"description\": \"closed in the barrack\", \"base\": \"existing-family\", \"servers\": {\"game\": {\"BarrackInfo\": [{\"reply\": {\"Result\": \"SUCCESS\", \"UserUid\": 5000001, \"FamilyName\": \"Harrow\", \"LeaderCharUid\": 7000001}, \"after\": \"Close\"}]}}}|--to-field|vorn: FAILED at stage snapshot applied (after CharacterInit): CharacterInit lost with the game connection: back to the start scene|50"
  "garbled-manifest|{\"description\": \"an unreadable asset manifest\", \"base\": \"existing-family\", \"servers\": {\"cdn\": {\"manifest\": [{\"reply\": {\"AppVersionCode\": \"010000\", \"BundleInfos\": \"none\"}}]}}}||manifest_v1.0.0.json is unreadable: asset manifest: BundleInfos must be an object|20"
)
wanted=("$@")
picked() {
  if [ ${#wanted[@]} -eq 0 ]; then [ "$1" != unanswered ]; return; fi
  local w; for w in "${wanted[@]}"; do [ "$w" = "$1" ] && return 0; done; return 1
}

status=0
fail() { echo "FAIL: $*"; status=1; }

# Bad limits are named before anything is built or started.
if [ ${#wanted[@]} -eq 0 ]; then
  for bad in 0 -5 abc; do
    out="$(bash "$src/vorn" run --seconds "$bad" 2>&1)" && fail "--seconds $bad was taken"
    grep -qF -- "--seconds wants a positive number of seconds, not '$bad'" <<<"$out" || fail "--seconds $bad: $out"
    out="$("$build/apps/vorn-client" --play --seconds "$bad" 2>&1)" && fail "the client took --seconds $bad"
    grep -qF -- "--seconds wants a positive number, not '$bad'" <<<"$out" || fail "client --seconds $bad: $out"
  done
fi

pids=() names=()
for c in "${cases[@]}"; do
  IFS='|' read -r name scenario option outcome within <<<"$c"
  picked "$name" || continue
  if [ "${scenario:0:1}" = "{" ]; then
    printf '%s\n' "$scenario" >"$work/$name.json"
    scenario="$work/$name.json"
  fi
  (
    start=$SECONDS
    [ "$name" = unanswered ] && export VORN_REQUEST_TIME_OUT=10
    bash "$run" "$build" "$scenario" "" "" "" "" 240 $option >"$work/$name.out" 2>&1
    echo "$? $((SECONDS - start))" >"$work/$name.status"
  ) &
  pids+=($!) names+=("$name")
done
for pid in "${pids[@]}"; do wait "$pid"; done

for c in "${cases[@]}"; do
  IFS='|' read -r name scenario option outcome within <<<"$c"
  picked "$name" || continue
  read -r rc took <"$work/$name.status"
  out="$work/$name.out"
  # vorn-client: ran N frames in X s (..., no CPU Y s); stopped by ...
  ran="$(sed -nE 's/^vorn-client: ran [0-9]+ frames in ([0-9.]+) s \(.*no CPU ([0-9.]+) s\).*/\1 \2/p' "$out" | tail -1)"
  [ -n "$ran" ] && took="$(python3 -c 'import sys; print(round(float(sys.argv[1]) - float(sys.argv[2])))' $ran)"
  show() { echo "---- $name"; grep -v "^vorn: step" "$out" | tail -n 15; }
  [ "$rc" -ne 0 ] || { fail "$name ended with exit 0"; show; continue; }
  grep -qF -- "$outcome" "$out" || { fail "$name: not ended in: $outcome"; show; continue; }
  [ "$took" -le "$within" ] || { fail "$name took $took s, more than $within s"; show; }
  grep -qF "vorn: summary" "$out" && fail "$name: a summary after a failure"
  grep -qE "AddressSanitizer|runtime error" "$out" && { fail "$name: sanitizer report"; show; }
  # Every failure names its stage; the time limit is never the reason.
  grep -qE "^vorn: FAILED at stage .*" "$out" || { fail "$name: no failure line"; show; }
  grep -qF "not reached within" "$out" && { fail "$name ended at the run's limit"; show; }
done
exit $status
