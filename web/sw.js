// Keeps the page's files so a second visit and an offline one load from here. The build puts FILES
// (each file's name and content hash) and VERSION (a hash of those) above this. A build with other files installs beside the old
// one and waits: the page in use keeps the files it started with, the next start gets the new ones.
const CACHE = 'lanefire-' + VERSION;
const versioned = (name) => name + '?v=' + FILES[name];

// The file as the page loaded it (from the HTTP cache, so a first visit downloads nothing twice), or
// from the network when those bytes are not the ones the hash names.
async function fetchChecked(name) {
  for (const mode of ['default', 'reload']) {
    const response = await fetch(name, { cache: mode });
    if (!response.ok) continue;
    const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
    const hash = Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('').slice(0, 16);
    if (hash === FILES[name]) return response;
  }
  throw new Error(`${name} does not match the build's hash`);
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    for (const name of Object.keys(FILES)) {
      // A file the last build had unchanged comes from its cache, not the network.
      const kept = await caches.match(versioned(name));
      await cache.put(versioned(name), kept || (await fetchChecked(name)));
    }
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('lanefire-') && name !== CACHE) await caches.delete(name);
    // Only a first install meets pages without a worker; an update activates when none is open.
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== location.origin) return;
  const scope = new URL(self.registration.scope).pathname;
  let name = url.pathname.startsWith(scope) ? url.pathname.slice(scope.length) : '';
  if (name === '') name = 'index.html';
  if (!(name in FILES)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    return (await cache.match(versioned(name))) || fetch(event.request);
  })());
});
