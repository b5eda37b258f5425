"""A local web server for browser tests and measurements: serves the site folder
from 127.0.0.1 and keeps what a page sends back (see web/shell.html's collect
parameter): each POST /collect/NAME is one file, and POST /collect-done ends the
run with the program's exit code and its printed lines."""
import functools
import http.server
import threading
import urllib.parse
from pathlib import Path


class Collection:
    """What one page run sent back."""

    def __init__(self):
        self.files = {}
        self.code = None
        self.log = ""
        self.first_frame_ms = None  # from the page's start to its first frame
        self.done = threading.Event()


class Handler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {
        **http.server.SimpleHTTPRequestHandler.extensions_map,
        ".wasm": "application/wasm",
        ".js": "text/javascript",
        ".data": "application/octet-stream",
    }

    def log_message(self, *args):
        pass

    def do_POST(self):
        url = urllib.parse.urlparse(self.path)
        body = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        collection = self.server.collection
        if url.path.startswith("/collect/"):
            name = Path(urllib.parse.unquote(url.path[len("/collect/"):])).name
            collection.files[name] = body
        elif url.path == "/collect-done":
            query = urllib.parse.parse_qs(url.query)
            collection.code = int(query.get("code", ["-1"])[0])
            collection.log = body.decode("utf-8", "replace")
            if "first_frame_ms" in query:
                collection.first_frame_ms = float(query["first_frame_ms"][0])
            collection.done.set()
        else:
            self.send_error(404)
            return
        self.send_response(204)
        self.end_headers()


class SiteServer:
    """Serves SITE on a free port of 127.0.0.1 until closed."""

    def __init__(self, site):
        handler = functools.partial(Handler, directory=str(site))
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.httpd.collection = Collection()
        self.port = self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def url(self, path):
        return f"http://127.0.0.1:{self.port}/{path}"

    def new_collection(self):
        self.httpd.collection = Collection()
        return self.httpd.collection

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()
