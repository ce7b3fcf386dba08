// The web build in headless Chromium, as a phone would open it: the page boots the program to
// its first frame, the canvas keeps the portrait 1080 x 1920 shape in any viewport, a tap on
// the touch screen reaches the program as a pointer down and up at the tapped place, starts the
// sound and clicks the button there, the data folder is still there after a reload, and a whole
// quiz played by taps (the page's ?autoplay= script) reaches the won screen with a best time
// that the leaderboard still shows after a reload; a second tab waits while the game is open
// in another.
// PENNANTIA_WEB_URL is the served build (tests/web/run.sh serves it); Chromium is the one on
// PATH, or CHROMIUM.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { chromium } from "playwright-core";

const url = process.env.PENNANTIA_WEB_URL;
const phone = { width: 412, height: 915 };
const ratio = 2; // device pixels per CSS pixel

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

async function open(page, autoplay) {
  const address = autoplay ? url + "?autoplay=" + encodeURIComponent(autoplay.join(";")) : url;
  await page.goto(address, { waitUntil: "load" });
  await page.waitForFunction(() => window.pennantiaTimes && window.pennantiaTimes.firstFrame,
                             null, { timeout: 30000 });
}

let browser;
let context;
let page;

before(async () => {
  assert.ok(url, "PENNANTIA_WEB_URL is not set (run tests/web/run.sh)");
  browser = await chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    // No background traffic: this machine has no network past the loopback.
    args: ["--disable-background-networking", "--disable-component-update", "--disable-sync",
           "--no-first-run", "--disable-quic", "--enable-unsafe-swiftshader"],
  });
  context = await browser.newContext({ viewport: phone, deviceScaleFactor: ratio, hasTouch: true,
                                       isMobile: true });
  page = await context.newPage();
  page.on("pageerror", (e) => console.log("page error: " + e.message));
});

after(async () => {
  await browser?.close();
});

test("the page boots the program to its first frame and keeps running frames", async () => {
  await open(page);
  const firstFrame = await page.evaluate(() => window.pennantiaTimes.firstFrame);
  const first = await status(page);
  await page.waitForTimeout(2000);
  const later = await status(page);
  assert.ok(Number(later.frame) > Number(first.frame) + 10, JSON.stringify({ first, later }));
  assert.equal(later.storage, "loaded");
  const stats = {
    navigationToFirstFrameMs: Math.round(firstFrame),
    frameMs: Number(later.frame_ms),
    intervalMs: Number(later.interval_ms),
    scene: later.scene,
  };
  console.log("web figures: " + JSON.stringify(stats));
  assert.ok(stats.frameMs > 0 && stats.intervalMs > 0, JSON.stringify(stats));
  const bootHidden = await page.evaluate(() => document.getElementById("boot").classList.contains("gone"));
  assert.ok(bootHidden, "the download bar is gone once the program draws");
});

test("the canvas fills the viewport in portrait at 9:16 whatever the viewport's shape", async () => {
  for (const viewport of [phone, { width: 915, height: 412 }, { width: 768, height: 1024 }]) {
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

test("a tap reaches the program as a pointer down and up where it landed and starts the sound", async () => {
  const before = await status(page);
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
  assert.ok(Math.abs(x - (at.x - box.x) * (pixels.width / box.width)) <= 2, JSON.stringify({ x, pixels, box }));
  assert.ok(Math.abs(y - (at.y - box.y) * (pixels.height / box.height)) <= 2, JSON.stringify({ y, pixels, box }));
  const audio = await page.evaluate(() => {
    const sdl = window.Module.SDL2;
    return sdl && sdl.audioContext ? sdl.audioContext.state : "none";
  });
  assert.equal(audio, "running");
});

test("the settings written at a focus loss are there after a reload", async () => {
  // Losing the focus writes the settings store, as a phone switching apps would.
  const before = await page.evaluate(() => window.Module.pennantiaStorage.flushes);
  await page.evaluate(() => window.dispatchEvent(new FocusEvent("blur")));
  await page.waitForFunction((n) => window.Module.pennantiaStorage.flushes > n &&
                             window.Module.pennantiaStorageIdle(), before, { timeout: 10000 });
  const read = () => page.evaluate(() => window.Module.FS.readFile("/persistent/settings.txt",
                                                                   { encoding: "utf8" }));
  const written = await read();
  assert.ok(written.length > 0);

  await page.reload();
  await page.waitForFunction(() => window.pennantiaTimes && window.pennantiaTimes.firstFrame,
                             null, { timeout: 30000 });
  assert.equal(await read(), written);
  assert.equal((await status(page)).storage, "loaded");
});

// Where the button that calls operation is, in page coordinates, or null.
async function buttonAt(page, operation) {
  const centre = await page.evaluate((op) => window.Module.pennantiaButtonCentre(op), operation);
  if (!centre) return null;
  const box = await page.locator("#canvas").boundingBox();
  const pixels = await page.evaluate(() => {
    const c = document.getElementById("canvas");
    return { width: c.width, height: c.height };
  });
  return { x: box.x + centre.x * (box.width / pixels.width),
           y: box.y + centre.y * (box.height / pixels.height) };
}

// Waits for the page's autoplay script to end; returns what it printed and the states seen.
async function playScript(page, seconds) {
  const seen = new Set();
  const frames = [];
  const last = await waitForStatus(page, (s) => {
    seen.add(s.state);
    if (s.state && s.state.startsWith("QuizScreen")) frames.push(s);
    return s.autoplay === "done" || s.autoplay === "failed";
  }, "the autoplay script to end", seconds);
  const output = await page.evaluate(() => window.Module.pennantiaOutput());
  assert.equal(last.autoplay, "done", output);
  return { output, seen, frames };
}

test("a tap on a button through the touch screen clicks it", async () => {
  await open(page);
  await waitForStatus(page, (s) => s.state === "MainMenuScreen", "the main menu", 60);
  const at = await waitForButton(page, "OnLeaderboardClicked");
  await page.touchscreen.tap(at.x, at.y);
  await waitForStatus(page, (s) => s.state === "LeaderboardScreen", "the leaderboard after the tap");
});

async function waitForButton(page, operation) {
  const deadline = Date.now() + 20000;
  while (Date.now() < deadline) {
    const at = await buttonAt(page, operation);
    if (at) return at;
    await page.waitForTimeout(50);
  }
  throw new Error("no button calls " + operation);
}

test("a quiz won by taps shows the won screen, and its best time is on the leaderboard after a reload", async () => {
  await open(page, ["start FirstBase", "answers RRRRRRRRRR", "expect QuizWonResultScreen"]);
  const quiz = await playScript(page, 300);
  const line = quiz.output.match(/^quiz category=FirstBase score=10\/10 time=(\d\d:\d\d) result=won best=new$/m);
  assert.ok(line, quiz.output);
  assert.ok(quiz.seen.has("QuizWonResultScreen"), [...quiz.seen].join(" "));
  const time = line[1];
  // Frame times while the plays ran (the quiz screen shows a play for each question).
  const work = quiz.frames.map((s) => Number(s.frame_ms));
  const interval = quiz.frames.map((s) => Number(s.interval_ms));
  const mean = (xs) => xs.reduce((a, b) => a + b, 0) / Math.max(1, xs.length);
  console.log("web figures: " + JSON.stringify({ quizTime: time,
    playFrameMs: Number(mean(work).toFixed(3)), playFrameMsMax: Math.max(...work),
    playIntervalMs: Number(mean(interval).toFixed(3)) }));

  // A phone hides the page when another app comes to the front (and may end it then): the
  // best time is written and copied to the browser's storage at once.
  const flushed = await page.evaluate(() => window.Module.pennantiaStorage.flushes);
  await page.evaluate(() => {
    Object.defineProperty(document, "visibilityState", { value: "hidden", configurable: true });
    document.dispatchEvent(new Event("visibilitychange"));
  });
  await page.waitForFunction((before) => window.Module.pennantiaStorage.flushes > before &&
                             window.Module.pennantiaStorageIdle(), flushed, { timeout: 10000 });
  await open(page, ["leaderboard"]);
  const board = await playScript(page, 120);
  assert.match(board.output, new RegExp("^leaderboard First Base=" + time + "\\|", "m"), board.output);
});

test("a second tab waits while the game is open in another, and starts once that one closes", async () => {
  const second = await context.newPage();
  second.on("pageerror", (e) => console.log("page error: " + e.message));
  await second.goto(url, { waitUntil: "load" });
  await second.waitForFunction(() => document.getElementById("status").textContent.startsWith("waiting:"),
                               null, { timeout: 20000 });
  assert.match(await second.evaluate(() => document.getElementById("what").textContent),
               /open in another tab/);
  assert.equal(await second.evaluate(() => window.pennantiaTimes.firstFrame), undefined,
               "the second copy does not start while the first is open");
  await page.close();
  await second.waitForFunction(() => window.pennantiaTimes && window.pennantiaTimes.firstFrame,
                               null, { timeout: 30000 });
  assert.equal((await status(second)).storage, "loaded");
  page = second;
});
