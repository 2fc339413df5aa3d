#!/usr/bin/python3
"""The page's figures for bench/web.sh, in headless Chromium with a fresh profile for
each load: the time from the start of the page's load to the first picture on the
canvas that is the native program's main screen, and the page's renderer CPU over
IDLE_S seconds at rest on that screen (the ProcessTime of Chromium's own
Performance.getMetrics, counted in hundredths of a second). The target of the load is
the native program's own time to that screen, found from its headless shots (with
ImageMagick's compare), plus 0.5 s.

    /usr/bin/python3 bench/web_page.py SITE MORVANTE RUNS
"""

import base64
import functools
import http.server
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
IDLE_S = 20


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


STEP_S = 0.02


def main_screen(tmp, morvante):
    """The native program's main screen as a PNG data URL, and the program time at which
    it first shows whole (pointer included): the title's own time, to STEP_S."""
    c, d = os.path.join(tmp, "c"), os.path.join(tmp, "d")
    subprocess.run([sys.executable, "-B", os.path.join(ROOT, "samples", "make_samples.py"), c], check=True)
    os.makedirs(d)
    script = os.path.join(tmp, "main.txt")
    shots = [os.path.join(tmp, "at%03d.png" % i) for i in range(100)]
    with open(script, "w") as f:
        f.write("wait 2\n")
        for shot in shots:
            f.write("shot %s\nwait %g\n" % (shot, STEP_S))
    final = os.path.join(tmp, "main.png")
    subprocess.run([morvante, "--headless", "--drive", "C=" + c, "--drive", "D=" + d, "--right", "D",
                    "--script", script, "--screenshot", final], check=True)
    with open(final, "rb") as f:
        picture = f.read()
    first = None
    for i, shot in enumerate(shots):
        same = subprocess.run(["compare", "-metric", "AE", shot, final, "null:"], capture_output=True, text=True)
        if same.stderr.strip() == "0":
            first = 2 + i * STEP_S
            break
    return "data:image/png;base64," + base64.b64encode(picture).decode(), first


# Decodes the native picture as soon as the page starts, for the page to watch for.
WATCH = """
window.morvanteWatch = {};
const img = new Image();
img.onload = () => {
  const c = document.createElement('canvas'); c.width = 640; c.height = 480;
  const x = c.getContext('2d'); x.drawImage(img, 0, 0);
  window.morvanteWatch.want = x.getImageData(0, 0, 640, 480).data;
};
img.src = %r;
"""


def renderer_cpu_s(browser):
    """The page's renderer process's CPU time so far, as Chromium counts it (in steps
    of 10 ms), and its main thread's (finer)."""
    metrics = {m["name"]: m["value"] for m in browser.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]}
    return metrics["ProcessTime"], metrics["ThreadTime"]


def one_load(url, tmp, picture):
    options = webdriver.ChromeOptions()
    for arg in ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--window-size=1000,800",
                "--user-data-dir=" + tempfile.mkdtemp(dir=tmp)]:
        options.add_argument(arg)
    options.binary_location = "/usr/bin/chromium"
    browser = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
    try:
        browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": WATCH % picture})
        browser.execute_cdp_cmd("Performance.enable", {"timeDomain": "threadTicks"})
        browser.get(url)
        deadline = time.monotonic() + 30
        while browser.execute_script("return window.morvanteWatch.at") is None:
            if time.monotonic() > deadline:
                raise SystemExit("web_page.py: the main screen did not show within 30 s")
            time.sleep(0.1)
        load_ms = browser.execute_script("return window.morvanteWatch.at")
        time.sleep(1)
        before, t0 = renderer_cpu_s(browser), time.monotonic()
        time.sleep(IDLE_S)
        after, t1 = renderer_cpu_s(browser), time.monotonic()
        return load_ms, [(a - b) / (t1 - t0) for a, b in zip(after, before)]
    finally:
        browser.quit()


def main():
    site, morvante, runs = sys.argv[1], sys.argv[2], int(sys.argv[3])
    tmp = tempfile.mkdtemp(prefix="morvante-web-bench-")
    try:
        picture, title_s = main_screen(tmp, morvante)
        httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), functools.partial(Quiet, directory=site))
        threading.Thread(target=httpd.serve_forever, daemon=True).start()
        url = "http://127.0.0.1:%d/" % httpd.server_address[1]
        loads, idles = [], []
        for _ in range(runs):
            load_ms, idle = one_load(url, tmp, picture)
            loads.append(load_ms)
            idles.append(idle)
        print("| native: the main screen whole, in program time (s) | %.2f | |" % title_s)
        print("| page load to the main screen (s, median of %d) | %.2f | ≤ %.2f |"
              % (runs, statistics.median(loads) / 1000, title_s + 0.5))
        print("| renderer process at rest (%% of a core, median of %d; steps of %.2f) | %.2f | ≤ 1 |"
              % (runs, 100 * 0.01 / IDLE_S, 100 * statistics.median(i[0] for i in idles)))
        print("| its main thread at rest (%% of a core, median of %d) | %.3f | |"
              % (runs, 100 * statistics.median(i[1] for i in idles)))
        httpd.shutdown()
    finally:
        shutil.rmtree(tmp, True)


if __name__ == "__main__":
    main()
