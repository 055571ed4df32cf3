#!/usr/bin/env python3
"""Serves the browser build's folder on loopback: the page, its .wasm and its data.

    scripts/web-serve.py [--port N] [--host H] FOLDER     (N = 0 picks a free port)

Prints "web: serving http://HOST:PORT/" once it listens. Files are served as they are, with the
types the page needs (application/wasm for WebAssembly's streaming compile) and no caching, so a
rebuilt page is what a reload gets.
"""
import argparse
import functools
import http.server
import sys


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
        ".script": "text/plain",
    }

    def end_headers(self):
        self.send_header("Cache-Control", "no-cache")
        super().end_headers()

    def log_message(self, fmt, *args):
        pass  # a quiet server: the page's own console tells what happens


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("--host", default="127.0.0.1")
    parser.add_argument("folder")
    a = parser.parse_args()
    handler = functools.partial(Handler, directory=a.folder)
    with http.server.ThreadingHTTPServer((a.host, a.port), handler) as server:
        host, port = server.server_address[:2]
        print(f"web: serving http://{host}:{port}/", flush=True)
        try:
            server.serve_forever()
        except KeyboardInterrupt:
            pass


if __name__ == "__main__":
    sys.exit(main())
