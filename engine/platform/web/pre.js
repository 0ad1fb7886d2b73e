// Runs before the game starts: the saves folder lives in the browser's
// IndexedDB, read back before main() so that a relaunch finds its progress.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/saves');
  if (typeof indexedDB === 'undefined') return; // under node: a plain folder
  FS.mount(IDBFS, {}, '/saves');
  addRunDependency('excavator-saves');
  FS.syncfs(true, function (err) {
    if (err) console.error('Saves could not be read from the browser: ' + err);
    removeRunDependency('excavator-saves');
  });
});

// Called after every finished write: copies the saves folder into IndexedDB.
// One copy at a time; a write during a copy asks for one more after it.
Module.excavatorSyncSaves = (function () {
  var busy = false, again = false;
  function run() {
    busy = true;
    FS.syncfs(false, function (err) {
      busy = false;
      if (err) console.error('Saves not stored in the browser: ' + err);
      if (again) { again = false; run(); }
    });
  }
  return function () {
    if (typeof indexedDB === 'undefined') return;
    if (busy) { again = true; return; }
    run();
  };
})();

// SDL's browser audio asks the page to wake its audio context at the first
// touch, click or key (browsers keep sound off until the player acts).
var autoResumeAudioContext = function (ctx) {
  var wake = function () {
    if (ctx && ctx.state === 'suspended') ctx.resume();
    ['mousedown', 'touchstart', 'keydown'].forEach(function (e) { document.removeEventListener(e, wake, true); });
  };
  if (typeof document === 'undefined') return;
  ['mousedown', 'touchstart', 'keydown'].forEach(function (e) { document.addEventListener(e, wake, true); });
};
// SDL's browser audio calls its mixing callback through dynCall.
var dynCall = function (signature, ptr, args) {
  return getWasmTableEntry(ptr).apply(null, args || []);
};
