// The service worker: keeps the four files of the game in the browser so that it starts with
// no network, as an installed app does. The build writes the content hash of each file below;
// every file is kept under its name and hash, so a new build downloads only the files that
// changed. Updates: the page asks for this file at every start; when the hashes differ, the
// new worker downloads the changed files (each checked against its hash) and waits, while the
// game in use keeps its own files whole. It takes over at the next start: by itself when the
// game was closed (no page uses the old worker any more), or, when a page is reloaded, because
// that page asks it to and loads itself again from the new files.
"use strict";

const FILES = @FILES@;
const CACHE = "pennantia";

function keyOf(name) {
  return new URL(name + "?v=" + FILES[name], self.registration.scope).href;
}

// The name of a game file the request asks for ("" and "index.html" alike), or null.
function fileOf(request) {
  if (request.method !== "GET") return null;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return null;
  const name = url.pathname.slice(scope.pathname.length) || "index.html";
  return Object.prototype.hasOwnProperty.call(FILES, name) ? name : null;
}

async function hashOf(response) {
  const bytes = await response.clone().arrayBuffer();
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, "0")).join("").slice(0, 16);
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const name of Object.keys(FILES)) {
      const key = keyOf(name);
      if (await cache.match(key)) continue; // the same bytes as in an earlier build
      const response = await fetch(key, { cache: "no-store" });
      if (!response.ok) throw new Error(name + ": " + response.status + " " + response.statusText);
      // A server that is halfway through taking a new build may send another version of a
      // file: such a set is not kept, and the browser tries again at the next start.
      const got = await hashOf(response);
      if (got !== FILES[name]) throw new Error(name + ": its hash is " + got + ", not " + FILES[name]);
      await cache.put(key, response);
    }
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    const wanted = new Set(Object.keys(FILES).map(keyOf));
    const cache = await caches.open(CACHE);
    for (const request of await cache.keys())
      if (!wanted.has(request.url)) await cache.delete(request);
    await self.clients.claim();
  })());
});

self.addEventListener("message", (event) => {
  if (event.data === "take over") event.waitUntil(self.skipWaiting());
});

self.addEventListener("fetch", (event) => {
  const name = fileOf(event.request);
  if (!name) return; // anything else goes to the network as usual
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(keyOf(name))) || fetch(event.request);
  })());
});
