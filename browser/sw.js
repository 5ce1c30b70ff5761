// The installed game's service worker: it keeps one version's files, so that after one visit the
// game starts with the network off, and lets an older version's go once a newer one is kept.
// browser/offline.js fills in the version and the files when the game is built.
'use strict';
const kVersion = '@VERSION@';
const kFiles = @FILES@;
const kCache = `bladetide-${kVersion}`;
const kPage = new URL('bladetide.html', self.registration.scope).href;

self.addEventListener('install', (event) => {
  // Straight after the first visit's download the files come from the browser's own cache.
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kFiles)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('bladetide-') && n !== kCache).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    // The page from the network while there is one: it names the newest version's files. Without
    // the network, the kept version's page, whatever options its address carries.
    event.respondWith(fetch(request).catch(() =>
      caches.open(kCache).then((cache) => cache.match(kPage)).then((page) => page || Response.error())));
    return;
  }
  // The program and the content are named by their version: a kept copy is the right one.
  event.respondWith(caches.open(kCache).then((cache) => cache.match(request)).then((kept) => kept || fetch(request)));
});
