// Starts the calculator in the page, or says in French why it cannot.
'use strict';

(function () {
  const screen = document.getElementById('screen');
  const message = document.getElementById('message');

  function say(text) {
    message.textContent = text;
    message.hidden = false;
  }

  function cannotStart(reason) {
    screen.hidden = true;
    say('La calculatrice ne peut pas démarrer dans ce navigateur' + (reason ? ' : ' + reason : '.') +
        ' Essayez avec une version récente de Firefox, Chrome, Edge ou Safari.');
  }

  if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function') {
    cannotStart('il ne sait pas exécuter WebAssembly, ou il l\u2019a désactivé.');
    return;
  }
  if (typeof qtLoad !== 'function' || typeof calculatrice_entry !== 'function') {
    cannotStart('une partie de la page n\u2019a pas pu être chargée. Rechargez la page.');
    return;
  }

  // Closing the window ends the program (app/PlatformWeb.cpp tells).
  window.addEventListener('calculatrice-closed', function () {
    screen.hidden = true;
    say('La calculatrice est fermée. Rechargez la page pour la rouvrir.');
  });

  offerInstall();

  function start() {
    say('Téléchargement de la calculatrice\u2026');
    downloadProgram().then(function (program) {
      keepOffline(program.bytes);
      say('Chargement de la calculatrice\u2026');
      runProgram(program.module);
    }, function (failure) {
      if (failure.download) {
        downloadFailed(failure.error, start);
      } else {
        cannotStart('elle n\u2019a pas pu être chargée (' + failure.error.message + ').');
      }
    });
  }

  function runProgram(module) {
    qtLoad({
      // The program's name, from which its boxes take their caption.
      thisProgram: 'calculatrice',
      qt: {
        entryFunction: calculatrice_entry,
        containerElements: [screen],
        module: Promise.resolve(module),
        onLoaded: function () { message.hidden = true; },
        onExit: function (exit) {
          if (exit.crashed) {
            cannotStart('elle s\u2019est arrêtée sur une erreur (' + exit.text + ').');
          } else {
            window.dispatchEvent(new Event('calculatrice-closed'));
          }
        },
      },
    }).catch(function (error) {
      cannotStart('elle n\u2019a pas pu être chargée (' + error.message + ').');
    });
  }

  // The program's download, shown as it arrives: the page fetches the .wasm
  // itself, counts its bytes on the way and compiles it as they come, then
  // hands the module to Qt's loader. The bytes are measured against the
  // program's size, which scripts/web_site.py writes below: a server that
  // compresses gives only the compressed length, while the stream gives the
  // bytes as they are uncompressed. Resolves to { module, bytes }; rejects
  // with { download: true } when the download itself failed.
  const PROGRAM = 'calculatrice.wasm';
  const PROGRAM_BYTES = Number('@PROGRAM_BYTES@');
  // A download that brings nothing for this long has stopped.
  const STALLED_MS = 30000;

  function downloadProgram() {
    const shown = showDownload();
    const stop = new AbortController();
    let stalled = null;
    function alive() {
      clearTimeout(stalled);
      stalled = setTimeout(function () { stop.abort(); }, STALLED_MS);
    }
    alive();
    return fetch(PROGRAM, { signal: stop.signal }).then(function (response) {
      if (!response.ok) throw new Error('le serveur a répondu ' + response.status);
      // From the service worker's cache there is nothing to wait for, and the
      // response as it came lets the browser reuse the code it compiled at
      // the last visit, which a counted copy would not.
      if (navigator.serviceWorker && navigator.serviceWorker.controller) {
        return WebAssembly.compileStreaming(response).then(function (module) {
          return { module: module, bytes: null };
        }, function (error) { throw { download: false, error: error }; });
      }
      const encoded = (response.headers.get('Content-Encoding') || 'identity') !== 'identity';
      const length = Number(response.headers.get('Content-Length'));
      const total = PROGRAM_BYTES > 0 ? PROGRAM_BYTES : (!encoded && length > 0 ? length : 0);
      const branches = response.body.tee();
      const compiled = WebAssembly.compileStreaming(
        new Response(branches[1], { headers: { 'Content-Type': 'application/wasm' } }));
      const reader = branches[0].getReader();
      const chunks = [];
      let received = 0;
      function read() {
        return reader.read().then(function (part) {
          if (part.done) return;
          alive();
          chunks.push(part.value);
          received += part.value.byteLength;
          shown(received, total);
          return read();
        });
      }
      return read().then(function () {
        const bytes = new Uint8Array(received);
        let at = 0;
        chunks.forEach(function (chunk) { bytes.set(chunk, at); at += chunk.byteLength; });
        return compiled.then(function (module) { return { module: module, bytes: bytes }; },
                             function (error) { throw { download: false, error: error }; });
      }, function (error) {
        compiled.catch(function () {});
        throw error;
      });
    }).then(function (program) {
      clearTimeout(stalled);
      shown(null);
      return program;
    }, function (error) {
      clearTimeout(stalled);
      shown(null);
      throw error && typeof error === 'object' && 'download' in error ? error : { download: true, error: error };
    });
  }

  // The bar under the message: the bytes received against the program's
  // size, or a bar that only moves while the size is unknown. shown(null)
  // takes it away.
  function showDownload() {
    const box = document.getElementById('loading');
    const bar = document.getElementById('progress');
    const amount = document.getElementById('loaded');
    bar.removeAttribute('value');
    amount.textContent = '';
    box.hidden = false;
    function megabytes(n) {
      return (n / 1e6).toLocaleString('fr-FR', { minimumFractionDigits: 1, maximumFractionDigits: 1 }) + ' Mo';
    }
    return function (received, total) {
      if (received === null) {
        box.hidden = true;
        return;
      }
      if (total > 0) {
        bar.max = total;
        bar.value = Math.min(received, total);
        amount.textContent = megabytes(Math.min(received, total)) + ' sur ' + megabytes(total);
      } else {
        amount.textContent = megabytes(received);
      }
    };
  }

  // A download that failed or was cut off: why, in French, and a button
  // that starts it again.
  function downloadFailed(error, again) {
    screen.hidden = true;
    say('La calculatrice n\u2019a pas pu être téléchargée' +
        (error && error.name === 'AbortError' ? ' : la connexion ne répond plus.' : ' : la connexion a été interrompue.') +
        ' Vérifiez votre connexion, puis réessayez.');
    const retry = document.createElement('button');
    retry.type = 'button';
    retry.id = 'retry';
    retry.textContent = 'Réessayer';
    retry.addEventListener('click', function () {
      screen.hidden = false;
      again();
    });
    message.append(document.createElement('br'), retry);
    retry.focus();
  }

  // After one visit the page opens without the network: its files are kept
  // by the service worker (sw.js). On a first visit it is registered once
  // the program is here, which the page leaves where the worker takes it,
  // so that the worker does not download it a second time.
  function keepOffline(bytes) {
    if (!('serviceWorker' in navigator)) return;
    function register() {
      navigator.serviceWorker.register('sw.js').catch(function () {
        // Without it the page still works, only not offline.
      });
    }
    if (navigator.serviceWorker.controller || typeof caches === 'undefined') {
      register();
      return;
    }
    caches.open('calculatrice-handed')
      .then(function (cache) {
        return cache.put(PROGRAM, new Response(bytes, { headers: { 'Content-Type': 'application/wasm' } }));
      })
      .catch(function () {})
      .then(register);
  }

  // The « Installer » button, while the browser offers to install the page
  // as an application and the page is not that application already.
  function offerInstall() {
    const button = document.getElementById('install');
    const installed = window.matchMedia('(display-mode: standalone)');
    let offer = null;
    window.addEventListener('beforeinstallprompt', function (event) {
      event.preventDefault();
      if (installed.matches) return;
      offer = event;
      button.hidden = false;
    });
    button.addEventListener('click', function () {
      if (!offer) return;
      const asked = offer;
      offer = null;
      button.hidden = true;
      Promise.resolve(asked.prompt()).then(function () { return asked.userChoice; }).then(function (choice) {
        // Refused, the browser offers it again later (beforeinstallprompt).
        if (choice && choice.outcome === 'accepted') button.hidden = true;
      }, function () {});
    });
    window.addEventListener('appinstalled', function () {
      offer = null;
      button.hidden = true;
    });
    installed.addEventListener('change', function () {
      if (installed.matches) button.hidden = true;
    });
  }

  start();
})();
