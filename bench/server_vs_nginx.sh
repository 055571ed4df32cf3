#!/usr/bin/env bash
# The mediation back end against nginx serving the same fetch document, in one run, on loopback
# ports of their own: requests per second and latency percentiles from wrk at each connection
# count (default 16 64 256), side by side. Goal: at 64 connections, at least 0.5 of nginx's
# requests per second and a p99 under 2 ms (the last line says whether it holds).
#
#   bench/server_vs_nginx.sh                 # build/ binaries, 10 s per measurement
#   DURATION=5 CONNECTIONS="16 64" bench/server_vs_nginx.sh
#   SERVER_CPUS=0-3 NGINX_CPUS=4-7 WRK_CPUS=8-11 SERVER_LOG=/dev/null bench/server_vs_nginx.sh
#
# The server, nginx and wrk each run on cores of their own (taskset): by default the machine's
# cores split in three equal ranges, so that neither server shares a core with the load generator.
# The server runs one event loop per core it is given, nginx one worker per core it is given
# (NGINX_WORKERS), wrk one thread per core it is given (WRK_THREADS). On a machine shared with
# other work, the tail latencies are mostly other jobs holding the cores a server thread wakes up
# on: REALTIME=1 (as root) runs all three under the real-time policy (chrt --fifo 5) so that they
# run as soon as they are woken (while a measurement runs, they hold their cores against all other
# work, so use it only where that is acceptable); NICE=-10 weights them ahead of the other work.
#
# nginx runs from a temporary folder (its own configuration, pid file, logs and a free port;
# nothing of the system's nginx is used), as the user nobody when the script runs as root, with
# keep-alive of 10,000 requests like the back end and open_file_cache, so that it opens and stats
# the file once rather than per request (the back end serves from memory). Both write one
# access-log line per request to a file in the temporary folder (SERVER_LOG/NGINX_LOG=/dev/null to
# measure without). Before measuring, the script checks that both serve the same bytes.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build}
SERVER="$BUILD_DIR/apps/mediation-server/mediation-server"
DURATION=${DURATION:-10}
CONNECTIONS=${CONNECTIONS:-16 64 256}
CORES=$(nproc)
THIRD=$(( CORES / 3 > 0 ? CORES / 3 : 1 ))
range() { if [ "$1" -ge "$CORES" ]; then echo 0; else echo "$1-$(( $1 + $2 - 1 < CORES - 1 ? $1 + $2 - 1 : CORES - 1 ))"; fi; }
SERVER_CPUS=${SERVER_CPUS:-$(range 0 "$THIRD")}
NGINX_CPUS=${NGINX_CPUS:-$(range "$THIRD" "$THIRD")}
WRK_CPUS=${WRK_CPUS:-$(range $(( 2 * THIRD )) "$THIRD")}
count_cpus() { taskset -c "$1" nproc; }
NICE=${NICE:-0}
PINNED=(nice -n "$NICE")
[ "${REALTIME:-0}" = 1 ] && PINNED+=(chrt --fifo 5)
PINNED+=(taskset -c)   # + cores + command: on its cores, at its priority (one process: $! is the command's pid)
NGINX_WORKERS=${NGINX_WORKERS:-$(count_cpus "$NGINX_CPUS")}
WRK_THREADS=${WRK_THREADS:-$(count_cpus "$WRK_CPUS")}
for tool in wrk nginx curl taskset; do
  command -v "$tool" > /dev/null || { echo "server_vs_nginx: $tool is missing (scripts/setup.sh installs it)" >&2; exit 2; }
done
[ -x "$SERVER" ] || { echo "server_vs_nginx: build $SERVER first (scripts/build.sh)" >&2; exit 2; }

TMP=$(mktemp -d "${TMPDIR:-/tmp}/server-vs-nginx-XXXXXX")
SERVER_PID="" NGINX_PID=""
# Stops the nginx started last: its master (from its pid file, since runuser may stand between),
# then what started it.
stop_nginx() {
  local master
  master=$(cat "$TMP/nginx/nginx.pid" 2> /dev/null || true)
  [ -n "$master" ] && kill -QUIT "$master" 2> /dev/null || true
  [ -n "$NGINX_PID" ] && kill -QUIT "$NGINX_PID" 2> /dev/null || true
  for _ in $(seq 50); do
    { [ -n "$master" ] && kill -0 "$master" 2> /dev/null; } || { [ -n "$NGINX_PID" ] && kill -0 "$NGINX_PID" 2> /dev/null; } || break
    sleep 0.1
  done
  [ -n "$NGINX_PID" ] && wait "$NGINX_PID" 2> /dev/null || true
  rm -f "$TMP/nginx/nginx.pid"
  NGINX_PID=""
}
cleanup() {
  [ -n "$SERVER_PID" ] && kill "$SERVER_PID" 2> /dev/null && wait "$SERVER_PID" 2> /dev/null || true
  stop_nginx
  rm -rf "$TMP"
}
trap cleanup EXIT

# The back end on a port of its choosing, with the shipped configuration pushed.
TOKEN=bench-token
printf '{"port":0,"database":"%s/m.db","push_token":"%s"}\n' "$TMP" "$TOKEN" > "$TMP/server.json"
"${PINNED[@]}" "$SERVER_CPUS" "$SERVER" --settings "$TMP/server.json" > "$TMP/server.out" 2> "${SERVER_LOG:-$TMP/server.log}" &
SERVER_PID=$!
for _ in $(seq 100); do grep -q "listening on" "$TMP/server.out" 2> /dev/null && break; sleep 0.05; done
BASE=$(sed -n 's/.*listening on //p' "$TMP/server.out" | head -1)
[ -n "$BASE" ] || { echo "server_vs_nginx: the back end did not start" >&2; exit 1; }
QUERY="api/fetch-app-data.php?b_id=com.fennockstudio.mergegame&platform=Google"
curl -sf -H "Authorization: Bearer $TOKEN" --data-urlencode "data@data/ad_config.json" "${BASE}api/push-app-data.php" > /dev/null
NG="$TMP/nginx"
mkdir -p "$NG/www/api"
curl -sf "$BASE$QUERY" > "$NG/www/api/fetch-app-data.php"   # the very bytes the back end serves
# Under root nginx itself runs as nobody, in a folder given to it.
AS=()
if [ "$(id -u)" -eq 0 ]; then
  command -v runuser > /dev/null || { echo "server_vs_nginx: as root, runuser is needed to start nginx as nobody" >&2; exit 2; }
  AS=(runuser -u nobody --)
  chmod 711 "$TMP"
  chown -R nobody:nogroup "$NG"
fi

# nginx on a free port: try random ones until one binds.
cat > "$NG/nginx.conf.in" <<CONF
daemon off;
worker_processes $NGINX_WORKERS;
pid $NG/nginx.pid;
error_log $NG/error.log;
events { worker_connections 4096; }
http {
  access_log ${NGINX_LOG:-$NG/access.log};
  client_body_temp_path $NG/body; proxy_temp_path $NG/proxy; fastcgi_temp_path $NG/fastcgi;
  uwsgi_temp_path $NG/uwsgi; scgi_temp_path $NG/scgi;
  keepalive_requests 10000;
  sendfile on; tcp_nodelay on;
  open_file_cache max=64 inactive=600s; open_file_cache_valid 600s; open_file_cache_errors on;
  server {
    listen 127.0.0.1:@PORT@ backlog=4096;
    root $NG/www;
    location = /api/fetch-app-data.php { default_type application/json; etag on; add_header Cache-Control "public, max-age=60"; }
  }
}
CONF
NGINX_BASE=""
for _ in $(seq 20); do
  PORT=$((20000 + RANDOM % 40000))
  sed "s/@PORT@/$PORT/" "$NG/nginx.conf.in" > "$NG/nginx.conf"
  "${PINNED[@]}" "$NGINX_CPUS" "${AS[@]}" nginx -p "$NG" -c "$NG/nginx.conf" -e "$NG/error.log" 2> /dev/null &
  NGINX_PID=$!
  for _ in $(seq 40); do
    curl -sf "http://127.0.0.1:$PORT/$QUERY" > /dev/null 2>&1 && { NGINX_BASE="http://127.0.0.1:$PORT/"; break; }
    kill -0 "$NGINX_PID" 2> /dev/null || break
    sleep 0.05
  done
  [ -n "$NGINX_BASE" ] && break
  stop_nginx
done
[ -n "$NGINX_BASE" ] || { echo "server_vs_nginx: nginx did not start: $(tail -3 "$NG/error.log" 2> /dev/null)" >&2; exit 1; }
cmp -s <(curl -sf "$BASE$QUERY") <(curl -sf "$NGINX_BASE$QUERY") || { echo "server_vs_nginx: the documents differ" >&2; exit 1; }

# wrk's summary -> "requests/s p50 p99" (latencies in ms).
measure() {
  local url=$1 c=$2 out
  out=$("${PINNED[@]}" "$WRK_CPUS" wrk -t"$WRK_THREADS" -c"$c" -d"${DURATION}s" --latency "$url")
  echo "$out" | grep -qE "Non-2xx|Socket errors" && echo "$out" | grep -E "Non-2xx|Socket errors" >&2
  echo "$out" | awk '
    function ms(v) { if (v ~ /us$/) return v / 1000; if (v ~ /ms$/) return v + 0; if (v ~ /s$/) return v * 1000; return v }
    $1 == "50%" { p50 = ms($2) } $1 == "99%" { p99 = ms($2) } $1 == "Requests/sec:" { rps = $2 }
    END { printf "%.0f %.3f %.3f\n", rps, p50, p99 }'
}

echo "document: $(wc -c < "$NG/www/api/fetch-app-data.php") bytes; $CORES cores: server on $SERVER_CPUS, nginx on $NGINX_CPUS" \
  "($NGINX_WORKERS workers), wrk on $WRK_CPUS (-t$WRK_THREADS); ${DURATION}s each; nice $NICE, real-time ${REALTIME:-0}; load average $(cut -d' ' -f1 /proc/loadavg)"
printf '%-12s | %-34s | %-34s | %s\n' "connections" "mediation-server req/s  p50  p99" "nginx req/s  p50  p99" "ratio"
GOAL=""
for c in $CONNECTIONS; do
  "${PINNED[@]}" "$WRK_CPUS" wrk -t"$WRK_THREADS" -c"$c" -d1s "$BASE$QUERY" > /dev/null          # warm-up
  read -r s_rps s_p50 s_p99 < <(measure "$BASE$QUERY" "$c")
  "${PINNED[@]}" "$WRK_CPUS" wrk -t"$WRK_THREADS" -c"$c" -d1s "$NGINX_BASE$QUERY" > /dev/null
  read -r n_rps n_p50 n_p99 < <(measure "$NGINX_BASE$QUERY" "$c")
  ratio=$(awk -v a="$s_rps" -v b="$n_rps" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }')
  printf '%-12s | %9s %8s ms %8s ms | %9s %8s ms %8s ms | %s\n' "$c" "$s_rps" "$s_p50" "$s_p99" "$n_rps" "$n_p50" "$n_p99" "$ratio"
  if [ "$c" = 64 ]; then
    GOAL=$(awk -v r="$ratio" -v p="$s_p99" 'BEGIN { print (r >= 0.5 && p < 2 ? "met" : "NOT met") }')
    GOAL="goal at 64 connections (at least 0.5x nginx's requests/s, p99 under 2 ms): $GOAL (${ratio}x, p99 $s_p99 ms)"
  fi
done
[ -z "$GOAL" ] || echo "$GOAL"
