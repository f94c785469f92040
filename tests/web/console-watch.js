// Loaded first, in the checks' copy of the page, by engines whose
// WebDriver cannot read the console (tests/web/test_engines.py): keeps
// what the console shows as errors, for the checks to read.
'use strict';

window.calcConsoleErrors = [];
(function () {
  const keep = function (text) { window.calcConsoleErrors.push(String(text)); };
  const error = console.error.bind(console);
  console.error = function () {
    keep('console: ' + Array.prototype.join.call(arguments, ' '));
    error.apply(null, arguments);
  };
  // Script errors, and (in the capture phase) files that fail to load.
  window.addEventListener('error', function (event) {
    const target = event.target;
    keep(event.message ? 'exception: ' + event.message
      : 'failed load: ' + (target && (target.src || target.href || target.tagName)));
  }, true);
  window.addEventListener('unhandledrejection', function (event) {
    keep('unhandled rejection: ' + event.reason);
  });
  document.addEventListener('securitypolicyviolation', function (event) {
    keep('refused by the content policy: ' + event.blockedURI);
  });
})();
