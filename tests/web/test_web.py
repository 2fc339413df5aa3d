#!/usr/bin/python3
"""The web build in a real browser: Debian's Chromium, headless, driven through
chromium-driver with real pointer and key events, on the page served from 127.0.0.1.

Each case starts a browser of its own with an empty profile (so the drives are as a
first visit has them: the sample icons on C:, nothing on D:) and waits for states by
polling them, never for a fixed time. The pictures are checked against the native
program's headless screenshots of the same input on the same files.

    /usr/bin/python3 tests/web/test_web.py SITE MORVANTE
SITE is the web build's site folder, MORVANTE the native executable.
"""

import base64
import functools
import math
import http.server
import os
import shutil
import subprocess
import sys
import tempfile
import threading
import time
import unittest
import zipfile

from selenium import webdriver
from selenium.common.exceptions import WebDriverException
from selenium.webdriver.chrome.service import Service
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.common.actions.action_builder import ActionBuilder
from selenium.webdriver.common.actions.mouse_button import MouseButton

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SITE = MORVANTE = None
# Where a picture that differs is written (the canvas as NAME-actual.png).
OUT = os.environ.get("MORVANTE_TEST_OUT", tempfile.gettempdir())
# The pointer rests here in the pictures after the main screen: at the start the program
# parks it in the middle of the screen, wherever the mouse was.
REST = (600, 440)
# Screen places: the left pane's first icon (APPLE), the right pane's icon area, the
# buttons, the overwrite prompt's N box, the help menu's first topic.
APPLE = (48, 130)
RIGHT_PANE = (400, 200)
RENAME_BUTTON = (300, 77)
HELP_BUTTON = (300, 96)
PROMPT_NO = (318, 302)
FIRST_TOPIC = (320, 70)
# The right pane's directory list: its first and third names.
D_FIRST_DIRECTORY = (460, 29)
D_THIRD_DIRECTORY = (460, 49)
TIMEOUT_S = 30


def poll(what, check, timeout_s=TIMEOUT_S):
    """Polls check() until it returns a true value, which it returns; fails after the
    timeout with the last value seen."""
    deadline = time.monotonic() + timeout_s
    while True:
        got = check()
        if got:
            return got
        if time.monotonic() > deadline:
            raise AssertionError("%s: not so after %d s (last: %r)" % (what, timeout_s, got))
        time.sleep(0.05)


class Server:
    """The site on 127.0.0.1 at a free port, in a thread of this process."""

    def __init__(self, site):
        handler = functools.partial(Quiet, directory=site)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = "http://127.0.0.1:%d/" % self.httpd.server_address[1]
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Quiet(http.server.SimpleHTTPRequestHandler):
    def log_message(self, *args):
        pass


def native(tmp, name, script_lines, on_d=(), d_folder=None):
    """The native program's headless run of the script on the same files as the page's
    first visit: the samples as C:, an empty D: (but for the samples named in on_d, or a
    copy of d_folder), the right pane on D:. Returns the screenshot's path and the tones
    played."""
    c, d = os.path.join(tmp, name + "-c"), os.path.join(tmp, name + "-d")
    subprocess.run([sys.executable, "-B", os.path.join(ROOT, "samples", "make_samples.py"), c], check=True)
    if d_folder:
        shutil.copytree(d_folder, d)
    else:
        os.makedirs(d)
    for sample in on_d:
        shutil.copy2(os.path.join(c, sample), os.path.join(d, sample))
    script = os.path.join(tmp, name + ".txt")
    with open(script, "w") as f:
        f.write("\n".join(script_lines) + "\n")
    shot, tones = os.path.join(tmp, name + ".png"), os.path.join(tmp, name + "-tones.txt")
    subprocess.run([MORVANTE, "--headless", "--drive", "C=" + c, "--drive", "D=" + d, "--right", "D",
                    "--script", script, "--screenshot", shot, "--tones", tones], check=True)
    with open(tones) as f:
        played = [tuple(int(v) for v in line.split()) for line in f if line.strip()]
    return shot, played


class WebPage(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.server = Server(SITE)

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    def setUp(self):
        # The native script of the steps so far (see step()).
        self.script = []
        self.tmp = tempfile.mkdtemp(prefix="morvante-web-")
        self.addCleanup(shutil.rmtree, self.tmp, True)
        options = webdriver.ChromeOptions()
        for arg in ["--headless=new", "--no-sandbox", "--disable-gpu", "--disable-dev-shm-usage", "--window-size=1000,800",
                    "--autoplay-policy=no-user-gesture-required", "--user-data-dir=" + os.path.join(self.tmp, "profile")]:
            options.add_argument(arg)
        self.downloads = os.path.join(self.tmp, "downloads")
        options.add_experimental_option("prefs", {"download.default_directory": self.downloads,
                                                  "download.prompt_for_download": False})
        options.binary_location = "/usr/bin/chromium"
        self.browser = webdriver.Chrome(service=Service("/usr/bin/chromedriver"), options=options)
        self.addCleanup(self.browser.quit)
        self.browser.get(self.server.url)
        poll("the page's program running", lambda: self.js("return window.morvante && window.morvante.running"))

    # ---- The page.
    def js(self, code, *args):
        return self.browser.execute_script(code, *args)

    def reloading(self, act):
        """Does act(), after which the page loads anew (a folder put into D:), and waits
        for the new page's program to run. A look into the page while it goes may find
        no page at all: that is "not yet"."""
        self.js("window.morvanteOldPage = true;")
        act()

        def new_page_runs():
            try:
                return self.js("return !window.morvanteOldPage && window.morvante && window.morvante.running")
            except WebDriverException:
                return False
        poll("the page loaded anew", new_page_runs)

    def at(self, x, y):
        """The first whole viewport pixel inside screen pixel (x, y): the canvas may lie at
        a fraction of a pixel, and pointer events come at whole ones."""
        r = self.js("const r = document.getElementById('screen').getBoundingClientRect();"
                    "return [r.left, r.top, r.width];")
        scale = r[2] / 640
        return math.ceil(r[0] + x * scale), math.ceil(r[1] + y * scale)

    def actions(self):
        return ActionBuilder(self.browser)

    def move(self, x, y):
        a = self.actions()
        a.pointer_action.move_to_location(*self.at(x, y))
        a.perform()

    def click(self, x, y):
        a = self.actions()
        a.pointer_action.move_to_location(*self.at(x, y)).pointer_down().pause(0.05).pointer_up()
        a.perform()

    def drag(self, x1, y1, x2, y2, button=MouseButton.LEFT):
        a = self.actions()
        (a.pointer_action.move_to_location(*self.at(x1, y1)).pointer_down(button).pause(0.4)
         .move_to_location(*self.at(x2, y2)).pause(0.3).pointer_up(button))
        a.perform()

    def canvas_png(self):
        data = self.js("return document.getElementById('screen').toDataURL('image/png');")
        return base64.b64decode(data.split(",", 1)[1])

    def differing_pixels(self, png_path):
        """How many pixels of the canvas differ from the PNG's (decoded by the browser)."""
        with open(png_path, "rb") as f:
            url = "data:image/png;base64," + base64.b64encode(f.read()).decode()
        return self.browser.execute_async_script("""
            const [url, done] = arguments;
            const img = new Image();
            img.onload = () => {
              const c = document.createElement('canvas');
              c.width = 640; c.height = 480;
              const x = c.getContext('2d');
              x.drawImage(img, 0, 0);
              const want = x.getImageData(0, 0, 640, 480).data;
              const got = document.getElementById('screen').getContext('2d').getImageData(0, 0, 640, 480).data;
              let n = 0;
              for (let i = 0; i < want.length; i += 4)
                if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) ++n;
              done(n);
            };
            img.src = url;""", url)

    def wait_for_picture(self, png_path, what):
        """Polls until the canvas shows the PNG's pixels; on a timeout writes the canvas
        beside it as NAME-actual.png."""
        try:
            poll(what, lambda: self.differing_pixels(png_path) == 0)
        except AssertionError:
            actual = os.path.join(OUT, os.path.basename(png_path).replace(".png", "-actual.png"))
            with open(actual, "wb") as f:
                f.write(self.canvas_png())
            raise AssertionError("%s: %d pixels differ from the native screenshot (the canvas: %s)"
                                 % (what, self.differing_pixels(png_path), actual))

    def main_screen(self):
        shot, _ = native(self.tmp, "main", ["wait 3.5"])
        self.wait_for_picture(shot, "the main screen")

    def stored(self, letter):
        """The files of a stored drive: {path: bytes}."""
        files = self.browser.execute_async_script("""
            const [letter, done] = arguments;
            const open = indexedDB.open('morvante', 1);
            open.onsuccess = () => {
              const get = open.result.transaction('drives').objectStore('drives').get(letter);
              get.onsuccess = () => {
                const entries = MorvantePage.parseImage(get.result ? new Uint8Array(get.result) : null) || [];
                const out = {};
                for (const e of entries) if (e.kind === 'file') {
                  let s = ''; for (const b of e.data) s += String.fromCharCode(b);
                  out[e.path] = btoa(s);
                }
                open.result.close();
                done(out);
              };
            };""", letter)
        return {path: base64.b64decode(data) for path, data in files.items()}

    def sample(self, name):
        folder = os.path.join(self.tmp, "samples")
        if not os.path.isdir(folder):
            subprocess.run([sys.executable, "-B", os.path.join(ROOT, "samples", "make_samples.py"), folder],
                           check=True)
        with open(os.path.join(folder, name), "rb") as f:
            return f.read()

    # ---- The cases.
    def test_main_screen_shows_the_native_pixels(self):
        self.main_screen()
        # The pointer is the program's: the browser's own is hidden over the canvas.
        self.assertEqual(self.js("return getComputedStyle(document.getElementById('screen')).cursor;"), "none")

    def test_left_drag_copies_a_sample_onto_d_and_the_copy_is_stored(self):
        self.main_screen()
        self.drag(*APPLE, *RIGHT_PANE)
        d = poll("APPLE.ICO in D:'s storage", lambda: self.stored("D"))
        self.assertEqual(d, {"APPLE.ICO": self.sample("APPLE.ICO")})
        # A copy leaves C: as it was.
        self.assertEqual(self.stored("C")["APPLE.ICO"], self.sample("APPLE.ICO"))
        # The next visit finds D: as this one left it, in the right pane.
        self.reloading(self.browser.refresh)
        shot, _ = native(self.tmp, "copied", ["wait 3.5"], on_d=["APPLE.ICO"])
        self.wait_for_picture(shot, "D: with the copy after a reload")

    def step(self, name, lines, act, d_folder=None):
        """Does act() in the page, the native program runs lines after the steps before
        (on d_folder as D:, when given), and the page is waited for until it shows the
        native picture: the program has taken it all. Returns the native tones."""
        self.script += lines
        act()
        shot, tones = native(self.tmp, name, ["wait 3.5"] + self.script + ["wait 1"], d_folder=d_folder)
        self.wait_for_picture(shot, name)
        return tones

    def test_a_folder_read_into_d_is_on_d_and_comes_back_as_a_zip(self):
        folder = os.path.join(self.tmp, "mine")
        os.makedirs(os.path.join(folder, "SUB"))
        # A name that is no DOS name shows as its alias, as from a host directory.
        files = {"Long Name Bell.ico": self.sample("BELL.ICO"), "SUB/KEY.ICO": self.sample("KEY.ICO")}
        for path, data in files.items():
            with open(os.path.join(folder, path), "wb") as f:
                f.write(data)
        self.main_screen()
        self.js("document.getElementById('folder-input').style.display = 'block';")
        self.reloading(lambda: self.browser.find_element("id", "folder-input").send_keys(folder))
        self.assertEqual(self.stored("D"), files)
        shot, _ = native(self.tmp, "folder", ["wait 3.5"], d_folder=folder)
        self.wait_for_picture(shot, "the folder on D:")
        self.browser.find_element("id", "download").click()
        zip_path = os.path.join(self.downloads, "morvante-D.zip")
        poll("the download of D:", lambda: os.path.exists(zip_path) and zipfile.is_zipfile(zip_path))
        with zipfile.ZipFile(zip_path) as z:
            self.assertIsNone(z.testzip())
            self.assertEqual({n: z.read(n) for n in z.namelist() if not n.endswith("/")}, files)

    def test_a_folder_opened_as_d_gets_d_s_changes(self):
        # The folder picker answers with a folder of the origin's private file system,
        # which has the picker's kind of handle; the user's choice is all it leaves out.
        self.browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": """
            window.showDirectoryPicker = async () =>
              (await navigator.storage.getDirectory()).getDirectoryHandle('picked', { create: true });"""})
        self.reloading(self.browser.refresh)
        self.browser.execute_async_script("""
            const [bytes, done] = arguments;
            navigator.storage.getDirectory()
              .then(root => root.getDirectoryHandle('picked', { create: true }))
              .then(dir => dir.getFileHandle('KEY.ICO', { create: true }))
              .then(file => file.createWritable())
              .then(async w => { await w.write(new Uint8Array(bytes)); await w.close(); done(); });""",
                                          list(self.sample("KEY.ICO")))
        self.reloading(lambda: self.browser.find_element("id", "open-folder").click())
        self.assertEqual(self.stored("D"), {"KEY.ICO": self.sample("KEY.ICO")})
        shot, _ = native(self.tmp, "opened", ["wait 3.5"], on_d=["KEY.ICO"])
        self.wait_for_picture(shot, "the opened folder on D:")
        self.drag(*APPLE, *RIGHT_PANE)
        poll("APPLE.ICO in the folder", lambda: "APPLE.ICO" in self.picked_folder())
        self.assertEqual(self.picked_folder(), {"KEY.ICO": self.sample("KEY.ICO"), "APPLE.ICO": self.sample("APPLE.ICO")})

    def picked_folder(self):
        """The files of the folder that the picker gave: {name: bytes}."""
        files = self.browser.execute_async_script("""
            const done = arguments[0];
            (async () => {
              const dir = await (await navigator.storage.getDirectory()).getDirectoryHandle('picked');
              const out = {};
              for await (const [name, entry] of dir.entries()) {
                if (entry.kind !== 'file') continue;
                let s = '';
                for (const b of new Uint8Array(await (await entry.getFile()).arrayBuffer())) s += String.fromCharCode(b);
                out[name] = btoa(s);
              }
              return out;
            })().then(done, () => done({}));""")
        return {name: base64.b64decode(data) for name, data in files.items()}

    def test_the_warning_two_beeps_90_ms_apart(self):
        # Eight directories deep, D:'s files could not be named in 79 characters: the pane
        # does not go in, and the warning sounds.
        folder = os.path.join(self.tmp, "deep")
        deep = os.path.join(folder, *[c * 8 for c in "ABCDEFGH"])
        os.makedirs(deep)
        with open(os.path.join(deep, "KEY.ICO"), "wb") as f:
            f.write(self.sample("KEY.ICO"))
        self.main_screen()
        self.js("document.getElementById('folder-input').style.display = 'block';")
        self.reloading(lambda: self.browser.find_element("id", "folder-input").send_keys(folder))
        shot, _ = native(self.tmp, "deep", ["wait 3.5"], d_folder=folder)
        self.wait_for_picture(shot, "the deep folder on D:")
        # The first of D:'s directories, then in each the one after "." and "..".
        places = [D_FIRST_DIRECTORY] + [D_THIRD_DIRECTORY] * 7
        for level, place in enumerate(places[:-1], 1):
            self.step("deep-%d" % level, ["click %d %d" % place], lambda: self.click(*place), folder)
        self.assertEqual(self.js("return window.morvante.tones"), [])
        want = self.step("deep-refused", ["click %d %d" % places[-1]], lambda: self.click(*places[-1]), folder)
        self.assertEqual(want, [(208, 11), (0, 1), (0, 24), (208, 11), (0, 1)])
        tones = self.js("return window.morvante.tones")
        self.assertEqual([(hz, steps) for hz, steps, _ in tones], want)
        self.assertAlmostEqual(tones[3][2] - tones[0][2], 90, places=6)

    def test_rename_by_typing(self):
        self.main_screen()
        self.step("rename-mode", ["click %d %d" % RENAME_BUTTON], lambda: self.click(*RENAME_BUTTON))
        self.step("rename-form", ["click %d %d" % APPLE], lambda: self.click(*APPLE))
        chain = ActionChains(self.browser)
        chain.send_keys("pear").pause(0.1).send_keys("\ue007")  # Enter
        chain.perform()
        c = poll("PEAR.ICO in C:'s storage", lambda: "PEAR.ICO" in self.stored("C") and self.stored("C"))
        self.assertNotIn("APPLE.ICO", c)
        self.assertEqual(c["PEAR.ICO"], self.sample("APPLE.ICO"))

    def test_help_topic(self):
        self.main_screen()
        self.step("help-menu", ["click %d %d" % HELP_BUTTON], lambda: self.click(*HELP_BUTTON))
        self.step("help-topic", ["click %d %d" % FIRST_TOPIC, "move %d %d" % REST],
                  lambda: (self.click(*FIRST_TOPIC), self.move(*REST)))

    def test_tones_are_the_native_tones_end_to_end_on_one_time_line(self):
        self.main_screen()
        # The same copy twice: the second meets the overwrite prompt and its note.
        drag = "drag %d %d %d %d" % (APPLE + RIGHT_PANE)
        self.step("copied", [drag], lambda: self.drag(*APPLE, *RIGHT_PANE))
        want = self.step("prompt", [drag], lambda: self.drag(*APPLE, *RIGHT_PANE))
        self.assertTrue(want, "the native run played no tone")
        tones = self.js("return window.morvante.tones")
        self.assertEqual([(hz, steps) for hz, steps, _ in tones], want)
        # Each tone starts where the one before it ends, to the step (1/400 s).
        for (_, steps, start), (_, _, following) in zip(tones, tones[1:]):
            self.assertAlmostEqual(following - start, steps * 2.5, places=6)


def main():
    global SITE, MORVANTE
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    SITE, MORVANTE = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    result = unittest.main(argv=[sys.argv[0], "-v"] + sys.argv[3:], exit=False).result
    return 0 if result.wasSuccessful() else 1


if __name__ == "__main__":
    sys.exit(main())
