// Keeps the page's files so that the calculator opens offline after one
// visit. The cache is named for the version and the files' digest, and
// each file is listed with its SHA-256 (all filled in by
// scripts/web_site.py): a new version is a new worker, which fills its own
// cache with exactly that version's bytes, takes over and deletes the
// earlier ones.
//
// On a first visit the page has already downloaded every file once: the
// worker takes the program the page hands it (start.js) and the other files
// from the browser's HTTP cache, whatever the server said of their
// freshness, and goes to the network only for what is missing there or is
// not this version's. So each file crosses the network once, with or
// without validators from the server.
'use strict';

const CACHE = 'calculatrice-@VERSION@-@DIGEST@';
const FILES = [
  @FILES@
];
// Where the page leaves the program it downloaded (start.js).
const HANDED = 'calculatrice-handed';

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE)
    .then(function (cache) {
      return Promise.all(FILES.map(function (file) { return keep(cache, file[0], file[1]); }));
    })
    .then(function () { return self.skipWaiting(); }));
});

// Puts the file into the cache once it has this version's bytes: from the
// page, from the HTTP cache (without the network), or else from the network.
function keep(cache, name, digest) {
  const aliases = name === 'index.html' ? ['./', name] : [name];
  const sources = [function () { return caches.open(HANDED).then(function (c) { return c.match(name); }); }]
    .concat(aliases.map(function (url) {
      return function () { return fetch(url, { cache: 'only-if-cached', mode: 'same-origin' }); };
    }))
    .concat([function () { return fetch(name, { cache: 'reload' }); }]);
  function next(index) {
    if (index === sources.length) return Promise.reject(new Error(name + ' is not the version this worker keeps'));
    return sources[index]()
      .then(function (response) {
        if (!response || !response.ok) return null;
        return response.arrayBuffer().then(function (body) {
          return crypto.subtle.digest('SHA-256', body).then(function (hash) {
            return hex(hash) === digest ? [response.headers.get('Content-Type'), body] : null;
          });
        });
      }, function () { return null; })
      .then(function (found) {
        if (!found) return next(index + 1);
        const headers = { 'Content-Type': found[0] || 'application/octet-stream',
                          'Content-Length': String(found[1].byteLength) };
        return Promise.all(aliases.map(function (url) {
          return cache.put(url, new Response(found[1], { headers: headers }));
        }));
      });
  }
  return next(0);
}

function hex(buffer) {
  return Array.from(new Uint8Array(buffer), function (b) { return b.toString(16).padStart(2, '0'); }).join('');
}

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys()
    .then(function (names) {
      return Promise.all(names.filter(function (name) {
        return name.startsWith('calculatrice-') && name !== CACHE;
      }).map(function (name) { return caches.delete(name); }));
    })
    .then(function () { return self.clients.claim(); }));
});

// The page's own files from the cache, anything else from the network.
self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, { ignoreSearch: true }).then(function (hit) {
      return hit || fetch(request);
    });
  }));
});
