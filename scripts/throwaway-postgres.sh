#!/usr/bin/env bash
# A throw-away PostgreSQL cluster on loopback, for tests and benchmarks.
#   throwaway-postgres.sh start DIR   makes a cluster in DIR (a new, empty folder), starts it on a free port
#                                     of 127.0.0.1 and prints its address: postgresql://postgres@127.0.0.1:PORT/postgres
#   throwaway-postgres.sh stop DIR    stops it (DIR is then free to remove)
# PostgreSQL refuses to run as root: as root the cluster belongs to the `postgres` user and runs as it.
set -euo pipefail
command=${1:?start or stop}
dir=${2:?a folder}
bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -1)
[ -x "$bin/initdb" ] || { echo "throwaway-postgres: no PostgreSQL server (apt-get install postgresql)" >&2; exit 1; }

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    su postgres -s /bin/sh -c "$*"
  else
    sh -c "$*"
  fi
}

case $command in
start)
  mkdir -p "$dir"
  [ "$(id -u)" -eq 0 ] && chown postgres: "$dir"
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  as_owner "'$bin/initdb' -D '$dir/data' -A trust -U postgres --no-instructions >'$dir/initdb.log' 2>&1"
  as_owner "'$bin/pg_ctl' -D '$dir/data' -l '$dir/server.log' -w -t 60 \
    -o \"-p $port -k '$dir' -c listen_addresses=127.0.0.1 -c max_connections=300\" start >/dev/null"
  echo "postgresql://postgres@127.0.0.1:$port/postgres"
  ;;
stop)
  [ -d "$dir/data" ] && as_owner "'$bin/pg_ctl' -D '$dir/data' -m fast -w stop >/dev/null" || true
  ;;
*)
  echo "throwaway-postgres: start or stop" >&2
  exit 2
  ;;
esac
