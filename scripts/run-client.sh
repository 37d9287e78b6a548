#!/usr/bin/env bash
# Installs the packages, builds the client and the loopback test server,
# starts the test server with its demo accounts on 127.0.0.1 and starts the
# client pointed at it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-packages.sh

build=${TESSARIN_BUILD_DIR:-build}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARIN_BUILD_TESTS=ON -DTESSARIN_BUILD_BENCH=OFF
cmake --build "$build" --parallel "$(nproc)" --target tessarin-client tessarin-test-server

# The demo keeps its settings apart from any the user already has.
export XDG_CONFIG_HOME="$PWD/$build/demo-config"
mkdir -p "$XDG_CONFIG_HOME/Quillmoor Inc"

server_log="$build/test-server.log"
"$build/tests/server/tessarin-test-server" --port 0 > "$server_log" 2>&1 &
server_pid=$!
trap 'kill "$server_pid" 2>/dev/null || true' EXIT

port=""
for _ in $(seq 50); do
  port=$(sed -n 's/^tessarin-test-server listening on 127\.0\.0\.1:\([0-9]*\)$/\1/p' "$server_log")
  [ -n "$port" ] && break
  if ! kill -0 "$server_pid" 2>/dev/null; then break; fi
  sleep 0.1
done
if [ -z "$port" ]; then
  echo "The test server did not start:" >&2
  cat "$server_log" >&2
  exit 1
fi

cat > "$XDG_CONFIG_HOME/Quillmoor Inc/TessarinClient.conf" <<CONF
[NetworkSettings]
ServerName=127.0.0.1
ServerPort=$port
DefaultTimeZone=America/New_York
CONF

echo "Test server on 127.0.0.1:$port"
tail -n +2 "$server_log"
echo "Forgot user name or password: give the account's e-mail address, then the reset code above."

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting the client under Xvfb (nothing will be visible)."
  xvfb-run -a "$build/product/client/tessarin-client" "$@"
else
  "$build/product/client/tessarin-client" "$@"
fi
