#!/usr/bin/env bash
# Starts and stops the stand-in integration server (velmsis) for the server suites, as the
# setup and cleanup of a CTest fixture:
#   scripts/standin-fixture.sh start STATE VELMSIS SEEDS [CLIENT]
#   scripts/standin-fixture.sh check STATE
#   scripts/standin-fixture.sh stop STATE
# "start" serves the seeds of the folder SEEDS on a free loopback port, with passwords made
# up here for the seeds' users "tester" and "tester2", and writes STATE/server.env, which
# scripts/selftest-in-program.sh reads when VELM_SELFTEST_SERVER_FILE names it:
#   VELM_SELFTEST_SERVER_URL, VELM_SELFTEST_SERVER_USER, VELM_SELFTEST_SERVER_PASSWORD,
#   SIS_USER2, SIS_USER2_PW
# and, with CLIENT, VELM_SELFTEST_SERVER_CLIENT: the id the stand-in gave the seeds' client of
# that name (the first user's client list is asked for it).
# The stand-in reads its input from a pipe that a holder process keeps open; "stop" ends the
# holder, so the stand-in ends by itself, and ends the stand-in when it has not after 10 s.
# A stand-in left behind by an interrupted run ends with its lifetime (1 hour).
# "check" logs in as both users and asks for the client list.
set -u
command=${1:-}
state=${2:-}
[ -n "$command" ] && [ -n "$state" ] || {
  echo "usage: $0 start|check|stop STATE [VELMSIS SEEDS]" >&2
  exit 2
}

# The pids of the holder and the stand-in, when a start left them.
read_pids() {
  holder_pid=
  sis_pid=
  [ -f "$state/pids" ] && read -r holder_pid sis_pid <"$state/pids"
}

alive() { [ -n "$1" ] && kill -0 "$1" 2>/dev/null; }

stop() {
  read_pids
  alive "$holder_pid" && kill "$holder_pid" 2>/dev/null
  for _ in $(seq 100); do
    alive "$sis_pid" || break
    sleep 0.1
  done
  if alive "$sis_pid"; then
    echo "the stand-in (pid $sis_pid) did not end with its input; ending it" >&2
    kill "$sis_pid" 2>/dev/null
  fi
  rm -f "$state/pids" "$state/in" "$state/server.env"
}

# One HTTP/1.1 exchange with the stand-in over bash's own socket: METHOD PATH [BODY [TOKEN]].
# Prints the answer (status line, headers, body).
exchange() {
  local method=$1 path=$2 body=${3:-} token=${4:-}
  exec 9<>"/dev/tcp/127.0.0.1/$port" || return 1
  {
    printf '%s %s HTTP/1.1\r\nHost: 127.0.0.1:%s\r\nConnection: close\r\n' "$method" "$path" "$port"
    [ -n "$token" ] && printf 'Authorization: Bearer %s\r\n' "$token"
    [ -n "$body" ] && printf 'Content-Type: application/json\r\n'
    printf 'Content-Length: %s\r\n\r\n%s' "${#body}" "$body"
  } >&9
  timeout 20 cat <&9
  exec 9<&-
}

login_token() {
  exchange POST /api/v1/login "{\"username\":\"$1\",\"password\":\"$2\"}" |
    sed -n 's/.*"token" *: *"\([^"]*\)".*/\1/p'
}

# The id of the client named $1 in the client list the user with token $2 sees; empty when
# the list has no such client.
client_id() {
  exchange GET /api/v2/clients "" "$2" | tr '{}' '\n\n' | grep -F "\"name\":\"$1\"" |
    sed -n 's/.*"id" *: *\([0-9][0-9]*\).*/\1/p' | head -n 1
}

case "$command" in
  start)
    velmsis=${3:-}
    seeds=${4:-}
    client=${5:-}
    [ -x "$velmsis" ] && [ -f "$seeds/standin-seeds.xml" ] || {
      echo "start needs the stand-in program and a seeds folder with standin-seeds.xml" >&2
      exit 2
    }
    mkdir -p "$state"
    stop
    password=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
    password2=$(head -c 12 /dev/urandom | od -An -tx1 | tr -d ' \n')
    rm -f "$state/in" "$state/out" "$state/err"
    mkfifo "$state/in"
    # Neither process keeps CTest's output pipes: the test ends when this script does.
    SIS_STANDIN_USERS="tester:$password:Test User;tester2:$password2:Second User" \
      setsid "$velmsis" --seeds "$seeds" --lifetime 3600 <"$state/in" >"$state/out" 2>"$state/err" &
    sis_pid=$!
    setsid sleep 3700 >"$state/in" </dev/null 2>/dev/null &
    holder_pid=$!
    echo "$holder_pid $sis_pid" >"$state/pids"
    port=
    for _ in $(seq 300); do
      read -r word port _ <"$state/out" 2>/dev/null
      [ "${word:-}" = port ] && [ -n "$port" ] && break
      if [ "${word:-}" = error ] || ! alive "$sis_pid"; then
        break
      fi
      port=
      sleep 0.1
    done
    if [ -z "$port" ]; then
      echo "the stand-in did not start:" >&2
      cat "$state/out" "$state/err" >&2
      stop
      exit 1
    fi
    client_line=
    if [ -n "$client" ]; then
      token=$(login_token tester "$password")
      id=
      [ -n "$token" ] && id=$(client_id "$client" "$token")
      if [ -z "$id" ]; then
        echo "the stand-in lists no client \"$client\" for tester" >&2
        stop
        exit 1
      fi
      client_line="VELM_SELFTEST_SERVER_CLIENT=$id"
    fi
    umask 077
    {
      printf 'VELM_SELFTEST_SERVER_URL=http://127.0.0.1:%s\n' "$port"
      printf 'VELM_SELFTEST_SERVER_USER=tester\n'
      printf 'VELM_SELFTEST_SERVER_PASSWORD=%s\n' "$password"
      printf 'SIS_USER2=tester2\n'
      printf 'SIS_USER2_PW=%s\n' "$password2"
      [ -n "$client_line" ] && printf '%s\n' "$client_line"
    } >"$state/server.env"
    echo "stand-in on http://127.0.0.1:$port (pid $sis_pid) with the seeds of $seeds${client:+, client $client = ${client_line#*=}}"
    ;;
  check)
    [ -f "$state/server.env" ] || { echo "no stand-in started in $state" >&2; exit 1; }
    # shellcheck disable=SC1091
    . "$state/server.env"
    port=${VELM_SELFTEST_SERVER_URL##*:}
    token=$(login_token "$VELM_SELFTEST_SERVER_USER" "$VELM_SELFTEST_SERVER_PASSWORD")
    [ -n "$token" ] || { echo "login as $VELM_SELFTEST_SERVER_USER failed" >&2; exit 1; }
    token2=$(login_token "$SIS_USER2" "$SIS_USER2_PW")
    [ -n "$token2" ] || { echo "login as $SIS_USER2 failed" >&2; exit 1; }
    clients=$(exchange GET /api/v2/clients "" "$token")
    for client in APITestCase MCPTestCase; do
      grep -q "\"$client\"" <<<"$clients" || { echo "client $client missing: $clients" >&2; exit 1; }
    done
    echo "stand-in at $VELM_SELFTEST_SERVER_URL: both users log in, clients APITestCase and MCPTestCase listed"
    ;;
  stop)
    stop
    ;;
  *)
    echo "unknown command $command" >&2
    exit 2
    ;;
esac
