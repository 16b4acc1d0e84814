// The turn screen: a phone or tablet (a coarse pointer: a finger) held wider than tall is asked to be
// turned upright, as the installed app is locked upright. The game reads the screen's state each frame
// and pauses while it shows (platform/web/Page.cpp), and the sound follows it (pre.js, on the
// "tilewick-turn" event). A desktop browser's wide window (a fine pointer) keeps the game in its
// centred column.
(function () {
  var sideways = window.matchMedia('(pointer: coarse) and (orientation: landscape)');
  var screen = document.getElementById('turn');
  function follow() {
    if (screen.hidden === !sideways.matches) return;
    screen.hidden = !sideways.matches;
    document.dispatchEvent(new Event('tilewick-turn'));
  }
  if (sideways.addEventListener) sideways.addEventListener('change', follow);
  else sideways.addListener(follow);  // older Safari
  follow();
})();
