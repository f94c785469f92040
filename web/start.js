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

  // After one visit the page opens without the network: its files are kept
  // by the service worker (sw.js).
  if ('serviceWorker' in navigator) {
    navigator.serviceWorker.register('sw.js').catch(function () {
      // Without it the page still works, only not offline.
    });
  }

  // Closing the window ends the program (app/PlatformWeb.cpp tells).
  window.addEventListener('calculatrice-closed', function () {
    screen.hidden = true;
    say('La calculatrice est fermée. Rechargez la page pour la rouvrir.');
  });

  say('Chargement de la calculatrice\u2026');
  qtLoad({
    // The program's name, from which its boxes take their caption.
    thisProgram: 'calculatrice',
    qt: {
      entryFunction: calculatrice_entry,
      containerElements: [screen],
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
})();
