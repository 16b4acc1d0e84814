// Runs before the game's module starts (linked with --pre-js). Keeps the preference folder in the
// browser's IndexedDB, starts the sound on the player's first gesture and pauses it while the page is
// hidden or asks for the phone to be turned upright. SDL keeps its preference folder under /libsdl.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.canvas = document.getElementById('canvas');

(function () {
  var PREFERENCE_ROOT = '/libsdl';
  var storageWarned = false;
  var syncing = false;
  var syncAgain = false;

  function warnStorage(error) {
    if (storageWarned) return;
    storageWarned = true;
    console.warn('Tilewick: this page cannot keep statistics and the sound switch (' +
                 (error && error.message ? error.message : error) + '); playing on without them');
  }

  // Writes the folder to IndexedDB; a write asked for while one runs follows it.
  function save() {
    if (storageWarned) return;
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) warnStorage(error);
      if (syncAgain) { syncAgain = false; save(); }
    });
  }
  // The game calls this after every write of its preferences that landed.
  Module.tilewickSavePreferences = save;

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(PREFERENCE_ROOT);
    // Without IndexedDB (some private modes, some embedded views) the folder stays in memory: IDBFS
    // would abort the whole module rather than fail.
    if (typeof indexedDB === 'undefined' || !indexedDB) {
      warnStorage('no IndexedDB');
      return;
    }
    try {
      FS.mount(IDBFS, {}, PREFERENCE_ROOT);
    } catch (error) {
      warnStorage(error);
      return;
    }
    // The stored files are in place before main runs, so the first frame shows them.
    addRunDependency('tilewick-preferences');
    FS.syncfs(true, function (error) {
      if (error) warnStorage(error);
      removeRunDependency('tilewick-preferences');
    });
  });
  window.addEventListener('pagehide', save);

  // Browsers start sound only from a gesture; SDL listens for touchstart, mousedown and keydown, but
  // a touch counts as a gesture only once it ends.
  function audioContext() { return Module.SDL2 && Module.SDL2.audioContext; }
  // The game is away while the page is hidden, and while the turn screen covers it (turn.js).
  function away() {
    var turn = document.getElementById('turn');
    return document.hidden || !!(turn && !turn.hidden);
  }
  function resumeSound() {
    var context = audioContext();
    if (context && context.state === 'suspended' && !away()) context.resume();
  }
  ['touchend', 'pointerup', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeSound, true);
  });
  function followPage() {
    var context = audioContext();
    if (!context) return;
    if (away()) {
      if (context.state === 'running') context.suspend();
    } else {
      resumeSound();
    }
  }
  document.addEventListener('visibilitychange', followPage);
  document.addEventListener('tilewick-turn', followPage);
})();
