// Runs before the game's module starts (linked with --pre-js). Starts the sound on the player's first
// gesture and pauses it while the page is hidden or asks for the phone to be turned upright. The
// preferences are store.js's.
var Module = typeof Module !== 'undefined' ? Module : {};
Module.canvas = document.getElementById('canvas');

(function () {
  // The sound's context is made as the page loads, while the game's code is still downloading, rather
  // than in main() before the first frame (a browser takes tens of milliseconds to make its first).
  // SDL's audio takes the context it finds there; the resuming on a gesture SDL would have set up for
  // a context of its own is set up here.
  var Context = window.AudioContext || window.webkitAudioContext;
  Module.SDL2 = Module.SDL2 || {};
  if (Context && !Module.SDL2.audioContext) {
    try {
      Module.SDL2.audioContext = new Context();
      autoResumeAudioContext(Module.SDL2.audioContext);
    } catch (error) {
      // No sound here: SDL makes its own context when the game opens its output, or plays silently.
      Module.SDL2.audioContext = undefined;
    }
  }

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
