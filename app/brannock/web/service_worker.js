// The page's service worker: keeps this build's files, named by content hash, so the game
// starts and plays without a network after the first visit. tools/web/package_page.mjs fills
// in the build and its files. A new build is a new service worker: it fetches the new files
// into a cache of its own, takes over, and deletes the caches of older builds.
const build = '@PAGE_BUILD@';
const files = @PAGE_FILES@;
const cacheName = `brannock-${build}`;
const page = './';

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(cacheName);
    // Straight from the server: the browser's HTTP cache may still hold the page of the build before.
    await cache.addAll([page, ...Object.values(files).map((file) => file.url)].map((url) => new Request(url, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    await self.clients.claim();
    const names = (await caches.keys()).filter((name) => name.startsWith('brannock-') && name !== cacheName);
    for (const name of names) await caches.delete(name);
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  if (request.mode === 'navigate') {
    // The page from the network first, so a visit after a new build gets that build; the kept
    // page when there is no network. The page's files come by address, so they always match it.
    event.respondWith(fetch(request).catch(async () => (await (await caches.open(cacheName)).match(page)) ||
                                                      Response.error()));
    return;
  }
  // Anything not kept (the connectivity check, adverts, analytics) goes to the network as usual.
  event.respondWith((async () => (await (await caches.open(cacheName)).match(request)) || fetch(request))());
});
