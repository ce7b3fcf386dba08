// The web build in headless Chromium, as a phone would open it (390 x 844 CSS px at 3 device
// pixels each, touch, the sound held until a gesture): the page boots the program to its first
// frame at the device's pixel ratio and keeps the portrait shape in any viewport; the sound
// starts only with the first tap, which reaches the program where it landed; a whole quiz
// played by taps on the touch screen wins, and its best time is still there after a reload
// made the moment the won screen shows, as is one won just before the page was closed; the
// data a focus loss writes survives a reload; the page is an installable app (manifest, icons, service worker)
// that starts with no network and takes a new build at the next start; the download is small;
// a second tab waits while the game is open in another.
//
// The test serves PENNANTIA_WEB_DIST (build/web/dist; tests/web/run.sh sets it) itself, on the
// loopback, so that it can take the server away and change what it serves. Chromium is the one
// on PATH, or CHROMIUM.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { tmpdir } from "node:os";
import { join, extname } from "node:path";
import { gzipSync } from "node:zlib";
import { chromium } from "playwright-core";

const dist = process.env.PENNANTIA_WEB_DIST;
const phone = { width: 390, height: 844 };
const ratio = 3; // device pixels per CSS pixel
const mostDownloadBytes = 1200000; // gzipped, everything the folder holds

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser"]) {
    try {
      return execFileSync("which", [name], { encoding: "utf8" }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error("no chromium on PATH (set CHROMIUM to its path)");
}

// -- The server: dist as a static host serves it, with files the test can put in its place.

const types = { ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm",
                ".data": "application/octet-stream", ".png": "image/png",
                ".webmanifest": "application/manifest+json" };
const replaced = new Map(); // name -> bytes served instead of dist's file
let server;
let port;
let url;

function serve(request, response) {
  const path = decodeURIComponent(new URL(request.url, "http://x").pathname).replace(/^\/+/, "");
  const name = path === "" ? "index.html" : path;
  let body = replaced.get(name);
  try {
    if (!body && !name.split("/").includes("..")) body = readFileSync(join(dist, name));
  } catch {
    body = null;
  }
  if (!body) {
    response.writeHead(404).end("not found");
    return;
  }
  response.writeHead(200, { "Content-Type": types[extname(name)] || "application/octet-stream",
                            "Content-Length": body.length });
  response.end(body);
}

async function startServer() {
  server = createServer(serve);
  await new Promise((done) => server.listen(port || 0, "127.0.0.1", done));
  port = server.address().port;
  url = "http://127.0.0.1:" + port + "/";
}

async function stopServer() {
  server.closeAllConnections();
  await new Promise((done) => server.close(done));
}

// -- The page

// The status line as fields: {frame: "12", scene: "...", ...}; "error" runs to the end.
function fields(line) {
  const out = {};
  const at = line.indexOf(" error=");
  if (at >= 0) {
    out.error = line.slice(at + 7);
    line = line.slice(0, at);
  }
  for (const part of line.split(" ")) {
    const eq = part.indexOf("=");
    if (eq > 0) out[part.slice(0, eq)] = part.slice(eq + 1);
  }
  return out;
}

async function status(page) {
  return fields(await page.evaluate(() => window.Module.pennantiaStatus()));
}

async function waitForStatus(page, check, what, seconds = 20) {
  const deadline = Date.now() + seconds * 1000;
  let last = {};
  while (Date.now() < deadline) {
    last = await status(page);
    if (check(last)) return last;
    await page.waitForTimeout(50);
  }
  throw new Error("waited for " + what + "; status is " + JSON.stringify(last));
}

async function firstFrame(page) {
  await page.waitForFunction(() => window.pennantiaTimes && window.pennantiaTimes.firstFrame,
                             null, { timeout: 30000 });
}

// Polls check in the page until it holds, through the page loading itself again meanwhile.
async function waitThroughReloads(page, check, what, seconds = 30) {
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    try {
      if (await page.evaluate(check)) return;
    } catch {
      // the page was going away
    }
    await page.waitForTimeout(100);
  }
  throw new Error("waited for " + what);
}

async function open(page, autoplay) {
  const address = autoplay ? url + "?autoplay=" + encodeURIComponent(autoplay.join(";")) : url;
  await page.goto(address, { waitUntil: "load" });
  await firstFrame(page);
}

// Window pixels of the canvas to page coordinates.
async function toPage(page, centre) {
  const box = await page.locator("#canvas").boundingBox();
  const pixels = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    return { width: c.width, height: c.height };
  });
  return { x: box.x + centre.x * (box.width / pixels.width),
           y: box.y + centre.y * (box.height / pixels.height) };
}

// Where the button that calls operation is, in page coordinates, once it is there.
async function waitForButton(page, operation, seconds = 20) {
  const deadline = Date.now() + seconds * 1000;
  while (Date.now() < deadline) {
    const centre = await page.evaluate((op) => window.Module.pennantiaButtonCentre(op), operation);
    if (centre) return toPage(page, centre);
    await page.waitForTimeout(50);
  }
  throw new Error("no button calls " + operation);
}

// Waits for the page's autoplay script to end; returns what it printed.
async function playScript(page, seconds) {
  const last = await waitForStatus(page, (s) => s.autoplay === "done" || s.autoplay === "failed",
                                   "the autoplay script to end", seconds);
  const output = await page.evaluate(() => window.Module.pennantiaOutput());
  assert.equal(last.autoplay, "done", output);
  return output;
}

// The best time the leaderboard lists for the category's row ("First Base"), as MM:SS.
async function leaderboardTime(page, row) {
  await open(page, ["leaderboard"]);
  const output = await playScript(page, 120);
  const found = output.match(new RegExp("^leaderboard (?:.*\\|)?" + row + "=(\\d\\d:\\d\\d)(\\||$)", "m"));
  assert.ok(found, output);
  return found[1];
}

async function audioState(page) {
  return page.evaluate(() => {
    const sdl = window.Module.SDL2;
    return sdl && sdl.audioContext ? sdl.audioContext.state : "none";
  });
}

let profile;
let context;
let page;

function watch(p) {
  p.on("pageerror", (e) => console.log("page error: " + e.message));
  if (process.env.PENNANTIA_WEB_CONSOLE) p.on("console", (m) => console.log("page: " + m.text()));
  return p;
}

// Starts Chromium on the test's profile (again, after stopBrowser: as a phone opening the app
// once more after it was closed, with what it kept).
async function startBrowser() {
  context = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(),
    headless: true,
    // No background traffic: this machine has no network past the loopback.
    args: ["--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--no-first-run", "--disable-quic", "--enable-unsafe-swiftshader"],
    viewport: phone, deviceScaleFactor: ratio, hasTouch: true, isMobile: true,
  });
  page = watch(context.pages()[0] || await context.newPage());
}

before(async () => {
  assert.ok(dist, "PENNANTIA_WEB_DIST is not set (run tests/web/run.sh)");
  await startServer();
  // A profile of its own on disk, not an incognito one: Chromium installs no app from those.
  profile = mkdtempSync(join(tmpdir(), "pennantia-web-test-"));
  await startBrowser();
});

after(async () => {
  await context?.close();
  if (server?.listening) await stopServer();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

test("the page boots the program to its first frame at the device's pixel ratio", async () => {
  await open(page);
  const firstFrameMs = await page.evaluate(() => window.pennantiaTimes.firstFrame);
  const first = await status(page);
  await page.waitForTimeout(2000);
  const later = await status(page);
  assert.ok(Number(later.frame) > Number(first.frame) + 10, JSON.stringify({ first, later }));
  assert.equal(later.storage, "loaded");
  const canvas = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    const box = c.getBoundingClientRect();
    return { width: c.width, height: c.height, cssWidth: box.width, cssHeight: box.height };
  });
  // 390 x 693 CSS px (9:16 in a 390 x 844 page) drawn on 1170 x 2079 device pixels.
  assert.ok(Math.abs(canvas.width - canvas.cssWidth * ratio) < 1, JSON.stringify(canvas));
  assert.ok(Math.abs(canvas.height - canvas.cssHeight * ratio) < 1, JSON.stringify(canvas));
  assert.equal(canvas.width, 1170, JSON.stringify(canvas));
  console.log("web figures: " + JSON.stringify({ navigationToFirstFrameMs: Math.round(firstFrameMs),
    frameMs: Number(later.frame_ms), intervalMs: Number(later.interval_ms), canvas }));
  const bootHidden = await page.evaluate(() => document.getElementById("boot").classList.contains("gone"));
  assert.ok(bootHidden, "the download bar is gone once the program draws");
});

test("the canvas fills the viewport in portrait at 9:16 whatever the viewport's shape", async () => {
  for (const viewport of [phone, { width: 844, height: 390 }, { width: 768, height: 1024 }]) {
    await page.setViewportSize(viewport);
    const box = await page.locator("#canvas").boundingBox();
    assert.ok(Math.abs(box.width / box.height - 9 / 16) < 0.01, JSON.stringify({ viewport, box }));
    const fillsWidth = Math.abs(box.width - viewport.width) < 1;
    const fillsHeight = Math.abs(box.height - viewport.height) < 1;
    assert.ok(fillsWidth || fillsHeight, JSON.stringify({ viewport, box }));
    assert.ok(box.width <= viewport.width + 0.5 && box.height <= viewport.height + 0.5);
  }
  await page.setViewportSize(phone);
});

test("the sound waits for the first tap, which reaches the program where it landed", async () => {
  await open(page);
  const before = await status(page);
  // A phone holds a page's sound until the player touches it; headless Chromium does not, so
  // the test holds it as a phone would. Nothing but a gesture may bring it back.
  await page.evaluate(() => window.Module.SDL2.audioContext.suspend());
  assert.equal(await audioState(page), "suspended");
  await page.waitForTimeout(1000);
  assert.equal(await audioState(page), "suspended", "no sound starts by itself before a tap");
  const box = await page.locator("#canvas").boundingBox();
  const at = { x: box.x + box.width * 0.25, y: box.y + box.height * 0.75 };
  await page.touchscreen.tap(at.x, at.y);
  const after = await waitForStatus(page, (s) => Number(s.pointer_ups) > Number(before.pointer_ups),
                                    "the tap's pointer up");
  assert.equal(Number(after.pointer_downs), Number(before.pointer_downs) + 1);
  assert.equal(Number(after.pointer_ups), Number(before.pointer_ups) + 1);
  // Canvas pixels: the canvas is drawn at the screen's pixel ratio.
  const [x, y] = after.last_pointer.split(",").map(Number);
  const pixels = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    return { width: c.width, height: c.height };
  });
  // Touch points land on whole CSS pixels: within one and a half of them.
  const near = 1.5 * ratio;
  assert.ok(Math.abs(x - (at.x - box.x) * (pixels.width / box.width)) <= near, JSON.stringify({ x, pixels, box }));
  assert.ok(Math.abs(y - (at.y - box.y) * (pixels.height / box.height)) <= near, JSON.stringify({ y, pixels, box }));
  await page.waitForFunction(() => window.Module.SDL2.audioContext.state === "running", null,
                             { timeout: 5000 });
});

test("a whole quiz played by taps wins, and its best time survives a reload the moment the won screen shows", async () => {
  await open(page);
  await waitForStatus(page, (s) => s.state === "MainMenuScreen", "the main menu", 60);
  // Each tap a moment after its control is ready, as a player reads the question: the quiz's
  // time is then seconds long, not a blink the time text shows as 00:00.
  const tapTarget = async (what, seconds) => {
    const deadline = Date.now() + seconds * 1000;
    while (Date.now() < deadline) {
      let centre = await page.evaluate((w) => window.Module.pennantiaTapTarget(w), what);
      if (centre) {
        await page.waitForTimeout(300);
        centre = await page.evaluate((w) => window.Module.pennantiaTapTarget(w), what);
      }
      if (centre) {
        const at = await toPage(page, centre);
        await page.touchscreen.tap(at.x, at.y);
        return;
      }
      await page.waitForTimeout(50);
    }
    throw new Error("nothing to tap for " + what + "; status " + JSON.stringify(await status(page)));
  };
  await tapTarget("category FirstBase", 20);
  await waitForStatus(page, (s) => s.state === "QuizScreen", "the quiz screen", 10);
  let answered = 0;
  let s = await status(page);
  while (s.state !== "QuizWonResultScreen") {
    assert.equal(s.state, "QuizScreen", "every answer right: no other screen");
    const downs = Number(s.pointer_downs);
    await tapTarget("answer right", 60);
    answered++;
    await waitForStatus(page, (t) => Number(t.pointer_ups) > downs, "the answer's tap");
    // The next question's buttons, or the won screen.
    const deadline = Date.now() + 90000;
    for (;;) {
      s = await status(page);
      if (s.state === "QuizWonResultScreen") break;
      if (await page.evaluate(() => window.Module.pennantiaTapTarget("answer right"))) break;
      assert.ok(Date.now() < deadline, "stuck after answer " + answered + ": " + JSON.stringify(s));
      await page.waitForTimeout(50);
    }
    assert.ok(answered <= 30, "more answers than any quiz asks");
  }
  assert.ok(answered >= 10, answered + " answers");
  // Gone at once: no wait for the browser's storage.
  await page.reload({ waitUntil: "load" });
  await firstFrame(page);
  const restored = await page.evaluate(() => window.Module.pennantiaStorage.restored);
  const time = await leaderboardTime(page, "First Base");
  assert.notEqual(time, "00:00", "the won quiz's best time is kept");
  console.log("web figures: " + JSON.stringify({ quizByTouchAnswers: answered, bestTime: time,
                                                 reloadRestoredTheQuickCopy: restored }));
});

test("a quiz won just before the page is closed keeps its best time when it is opened again", async () => {
  await open(page, ["start SecondBase", "answers RRRRRRRRRR", "expect QuizWonResultScreen"]);
  await waitForStatus(page, (s) => s.state === "QuizWonResultScreen", "the won screen", 300);
  const output = await page.evaluate(() => window.Module.pennantiaOutput());
  await page.close(); // straight away, as a player swiping the app away
  const line = output.match(/^quiz category=SecondBase score=10\/10 time=(\d\d:\d\d) result=won best=new$/m);
  page = watch(await context.newPage());
  const time = await leaderboardTime(page, "Second Base");
  if (line) assert.equal(time, line[1]);
  assert.notEqual(time, "00:00", output);
});

test("a switch flipped by touch just before the page reloads is kept", async () => {
  await open(page);
  await waitForStatus(page, (s) => s.state === "MainMenuScreen", "the main menu", 60);
  const settings = await waitForButton(page, "OnSettingsClicked");
  await page.touchscreen.tap(settings.x, settings.y);
  await page.waitForFunction(() => window.Module.pennantiaTapTarget("switch music") !== null, null,
                             { timeout: 10000 });
  const music = await toPage(page, await page.evaluate(() => window.Module.pennantiaTapTarget("switch music")));
  // The page goes the moment the game has handed its write to the browser's storage: within
  // the same task, before IndexedDB can take it.
  await page.evaluate(() => {
    const flush = window.Module.pennantiaFlush;
    window.Module.pennantiaFlush = function () {
      flush();
      location.reload();
    };
  });
  await page.touchscreen.tap(music.x, music.y);
  await waitThroughReloads(page, () => window.pennantiaTimes && window.pennantiaTimes.firstFrame &&
                           !window.Module.pennantiaFlush.toString().includes("reload"), "the reload");
  const after = await page.evaluate(() => ({
    restored: window.Module.pennantiaStorage.restored,
    settings: window.Module.FS.readFile("/persistent/settings.txt", { encoding: "utf8" }),
  }));
  assert.match(after.settings, /^Music\t0$/m, after.settings);
  assert.equal(after.restored, true, "the quick copy brought back what IndexedDB had not taken");
  // And it stays: the restored folder went on to IndexedDB.
  await page.waitForFunction(() => window.Module.pennantiaStorageIdle(), null, { timeout: 10000 });
  await page.evaluate(() => localStorage.clear());
  await page.reload();
  await firstFrame(page);
  assert.match(await page.evaluate(() => window.Module.FS.readFile("/persistent/settings.txt",
                                                                   { encoding: "utf8" })), /^Music\t0$/m);
});

test("what a focus loss writes is there after a reload", async () => {
  await open(page);
  await waitForStatus(page, (s) => s.state === "MainMenuScreen", "the main menu", 60);
  // Losing the focus writes the save file (and the settings, when they changed), as a phone
  // switching apps would.
  const before = await page.evaluate(() => window.Module.pennantiaStorage.flushes);
  await page.evaluate(() => window.dispatchEvent(new FocusEvent("blur")));
  await page.waitForFunction((n) => window.Module.pennantiaStorage.flushes > n &&
                             window.Module.pennantiaStorageIdle(), before, { timeout: 10000 });
  const read = () => page.evaluate(() => ["GameData.dat", "settings.txt"].map((name) =>
    window.Module.FS.readFile("/persistent/" + name, { encoding: "utf8" })));
  const written = await read();
  assert.ok(written.every((text) => text.length > 0), JSON.stringify(written));
  await page.reload();
  await firstFrame(page);
  assert.deepEqual(await read(), written);
  assert.equal((await status(page)).storage, "loaded");
});

// Width and height of a PNG file.
function pngSize(bytes) {
  assert.equal(bytes.subarray(1, 4).toString(), "PNG");
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

test("the page is an installable app: manifest, icons, touch icon and service worker", async () => {
  await open(page);
  const manifest = JSON.parse(readFileSync(join(dist, "manifest.webmanifest"), "utf8"));
  assert.equal(manifest.name, "Pennantia");
  assert.equal(manifest.short_name, "Pennantia");
  assert.equal(manifest.orientation, "portrait");
  assert.ok(["fullscreen", "standalone"].includes(manifest.display), manifest.display);
  const theme = JSON.parse(readFileSync(join(dist, "..", "content", "theme.json"), "utf8")).colors;
  assert.equal(manifest.theme_color, theme.navy);
  const sizes = new Set();
  for (const icon of manifest.icons) {
    const size = pngSize(readFileSync(join(dist, icon.src)));
    assert.equal(icon.sizes, size.width + "x" + size.height, icon.src);
    sizes.add(size.width + (icon.purpose === "maskable" ? "m" : ""));
  }
  for (const wanted of ["192", "512", "512m"]) assert.ok(sizes.has(wanted), [...sizes].join(" "));
  const links = await page.evaluate(() => ({
    manifest: document.querySelector('link[rel="manifest"]')?.href,
    touch: document.querySelector('link[rel="apple-touch-icon"]')?.getAttribute("href"),
  }));
  assert.equal(links.manifest, url + "manifest.webmanifest");
  assert.deepEqual(pngSize(readFileSync(join(dist, links.touch))), { width: 180, height: 180 });

  // Chromium's own judgement: the page can be installed.
  const cdp = await context.newCDPSession(page);
  const seen = await cdp.send("Page.getAppManifest");
  assert.deepEqual(seen.errors, [], JSON.stringify(seen.errors));
  await page.evaluate(() => navigator.serviceWorker.ready);
  const { installabilityErrors } = await cdp.send("Page.getInstallabilityErrors");
  assert.deepEqual(installabilityErrors, [], JSON.stringify(installabilityErrors));
  await cdp.detach();

  // The service worker keeps the four files, each under its content hash.
  const kept = await page.evaluate(async () => {
    const cache = await caches.open("pennantia");
    return (await cache.keys()).map((r) => r.url).sort();
  });
  const hash = (name) => createHash("sha256").update(readFileSync(join(dist, name))).digest("hex").slice(0, 16);
  assert.deepEqual(kept, ["index.html", "pennantia.data", "pennantia.js", "pennantia.wasm"]
    .map((name) => url + name + "?v=" + hash(name)).sort());
});

test("with no network the game starts from the service worker's copy and draws its first frame", async () => {
  await open(page);
  await page.evaluate(() => navigator.serviceWorker.ready);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
  await stopServer();
  await context.setOffline(true);
  try {
    await page.reload({ waitUntil: "load" });
    await firstFrame(page);
    const first = await status(page);
    await page.waitForTimeout(1000);
    const later = await status(page);
    assert.ok(Number(later.frame) > Number(first.frame), JSON.stringify({ first, later }));
    assert.equal(later.storage, "loaded");
  } finally {
    await context.setOffline(false);
    await startServer();
  }
});

test("a new build replaces the kept one at the next start", async () => {
  // A build whose page differs: its service worker names the new page's hash.
  const page1 = readFileSync(join(dist, "index.html"), "utf8");
  const newer = Buffer.from(page1.replace("<title>Pennantia</title>",
                                          "<title>Pennantia</title><meta name=\"build\" content=\"newer\">"));
  const oldHash = createHash("sha256").update(readFileSync(join(dist, "index.html"))).digest("hex").slice(0, 16);
  const newHash = createHash("sha256").update(newer).digest("hex").slice(0, 16);
  const worker = readFileSync(join(dist, "sw.js"), "utf8");
  assert.ok(worker.includes(oldHash));
  replaced.set("index.html", newer);
  replaced.set("sw.js", Buffer.from(worker.replace(oldHash, newHash)));
  try {
    await open(page); // the kept page still starts, and the browser finds the new worker
    assert.equal(await page.evaluate(() => document.querySelector('meta[name="build"]')), null);
    await page.waitForFunction(async () => {
      const registration = await navigator.serviceWorker.getRegistration();
      return registration && registration.waiting !== null;
    }, null, { timeout: 20000, polling: 200 });
    // The next start, as a player closing the app and opening it again.
    await context.close();
    await startBrowser();
    await page.goto(url, { waitUntil: "load" });
    await waitThroughReloads(page, () => document.querySelector('meta[name="build"]') !== null &&
                             window.pennantiaTimes && window.pennantiaTimes.firstFrame, "the new build");
    const kept = await page.evaluate(async () =>
      (await (await caches.open("pennantia")).keys()).map((r) => r.url));
    assert.ok(kept.includes(url + "index.html?v=" + newHash), kept.join(" "));
    assert.ok(!kept.includes(url + "index.html?v=" + oldHash), "the old page is gone from the cache");
    assert.equal(kept.length, 4);
  } finally {
    replaced.clear();
  }
  // And back to the real build, the same way.
  await open(page);
  await page.waitForFunction(async () => (await navigator.serviceWorker.getRegistration())?.waiting !== null,
                             null, { timeout: 20000, polling: 200 });
  await context.close();
  await startBrowser();
  await page.goto(url, { waitUntil: "load" });
  await waitThroughReloads(page, () => document.querySelector('meta[name="build"]') === null &&
                           window.pennantiaTimes && window.pennantiaTimes.firstFrame, "the real build");
});

test("the whole download is at most 1.2 MB gzipped", () => {
  const sizes = {};
  let total = 0;
  const walk = (folder, prefix) => {
    for (const name of readdirSync(folder).sort()) {
      const path = join(folder, name);
      if (statSync(path).isDirectory()) {
        walk(path, prefix + name + "/");
        continue;
      }
      const packed = gzipSync(readFileSync(path), { level: 9 }).length;
      sizes[prefix + name] = packed;
      total += packed;
    }
  };
  walk(dist, "");
  console.log("web figures: " + JSON.stringify({ downloadGzipped: total, files: sizes }));
  assert.ok(total <= mostDownloadBytes, total + " bytes gzipped: " + JSON.stringify(sizes));
});

test("a second tab waits while the game is open in another, and starts once that one closes", async () => {
  await open(page);
  const second = watch(await context.newPage());
  await second.goto(url, { waitUntil: "load" });
  await second.waitForFunction(() => document.getElementById("status").textContent.startsWith("waiting:"),
                               null, { timeout: 20000 });
  assert.match(await second.evaluate(() => document.getElementById("what").textContent),
               /open in another tab/);
  assert.equal(await second.evaluate(() => window.pennantiaTimes.firstFrame), undefined,
               "the second copy does not start while the first is open");
  await page.close();
  await firstFrame(second);
  assert.equal((await status(second)).storage, "loaded");
  page = second;
});
