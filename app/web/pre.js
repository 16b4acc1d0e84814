// Runs before the game's module starts (linked with --pre-js). Starts the sound on the player's first
// gesture and pauses it while the page is hidden. The preferences are store.js's.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.canvas = document.getElementById('canvas');

(function () {
  // Browsers start sound only from a gesture; SDL listens for touchstart, mousedown and keydown, but
  // a touch counts as a gesture only once it ends.
  function audioContext() { return Module.SDL2 && Module.SDL2.audioContext; }
  function resumeSound() {
    var context = audioContext();
    if (context && context.state === 'suspended' && !document.hidden) context.resume();
  }
  ['touchend', 'pointerup', 'keydown'].forEach(function (type) {
    document.addEventListener(type, resumeSound, true);
  });
  document.addEventListener('visibilitychange', function () {
    var context = audioContext();
    if (!context) return;
    if (document.hidden) {
      if (context.state === 'running') context.suspend();
    } else {
      resumeSound();
    }
  });
})();
