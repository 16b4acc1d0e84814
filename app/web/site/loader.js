// The page's loader, run as the page opens. It downloads the game's code (tilewick.wasm) itself,
// showing the bytes received on the first screen, checks its size and SHA-256 against the build's
// (the page's tilewick-wasm-* meta tags), loads the game's module (tilewick.js) beside it, hands it
// the checked bytes through Module.instantiateWasm, and takes the first screen away once the game has
// drawn its first frame. Whatever stops the game, on the way or later, shows the failure screen in
// plain words with a "Try again" that goes back to the network, past the browser's HTTP cache.
(function () {
  var MEGABYTE = 1024 * 1024;
  // A download that receives nothing for this long is given up (a phone between two networks).
  var STALL_MS = 30000;
  // Set before a retry reloads the page, so that the reloaded page fetches past the HTTP cache.
  var FRESH_KEY = 'tilewick-fresh';
  // What a retry has to do again: a download, or (once the game has run) the whole page.
  var DOWNLOAD = 'download';
  var RUN = 'run';

  var Module = window.Module = window.Module || {};
  function byId(id) { return document.getElementById(id); }
  function meta(name) {
    var tag = document.querySelector('meta[name="' + name + '"]');
    return tag ? tag.content : '';
  }
  var expected = { bytes: Number(meta('tilewick-wasm-bytes')), sha256: meta('tilewick-wasm-sha256').toLowerCase() };

  // What went wrong, in a sentence for the player, with the particulars in small print.
  function Failure(text, detail) {
    this.text = text;
    this.detail = detail || '';
  }
  function megabytes(bytes) { return (bytes / MEGABYTE).toFixed(1); }
  function noConnection(error) {
    return navigator.onLine === false ? 'This device is offline.'
                                      : 'The server could not be reached (' + (error && error.message || error) + ').';
  }
  function serverRefused(response) {
    return 'The server answered ' + response.status + (response.statusText ? ' ' + response.statusText : '') + '.';
  }
  function arrived(bytes) { return megabytes(bytes) + ' of ' + megabytes(expected.bytes) + ' MB arrived.'; }
  function tooLong() { return new Failure('The download arrived damaged.', 'It is longer than this version of the game.'); }
  function codeMissing(detail, source) {
    return new Failure('Part of the game (' + (source || 'tilewick.js') + ') did not load.', detail);
  }

  // ---- Screens
  var start = byId('start');
  var failure = byId('failure');
  var failureKind = null;  // the failure on screen needs a retry of this (DOWNLOAD or RUN)

  function showProgress(received) {
    var share = expected.bytes > 0 ? Math.min(1, received / expected.bytes) : 0;
    byId('progress').style.width = (share * 100).toFixed(2) + '%';
    byId('start-note').textContent = share < 1 ? 'Downloading ' + megabytes(received) + ' of ' +
                                                 megabytes(expected.bytes) + ' MB' : 'Starting';
  }

  function fail(problem, kind) {
    if (failureKind === RUN) return;  // the page must be loaded again anyway
    if (failureKind === null) {
      byId('failure-text').textContent = problem.text;
      byId('failure-detail').textContent = problem.detail;
    }
    failureKind = kind;
    start.hidden = true;
    failure.hidden = false;
    console.warn('Tilewick: ' + problem.text + (problem.detail ? ' ' + problem.detail : ''));
  }

  // ---- The download
  var wasm = null;        // the checked bytes
  var compiled = null;    // their module, compiled as they arrived (a promise), where the browser can
  var downloading = false;

  // The body (`stream`, or the response's whole when the browser gives no stream), read as it
  // arrives: exactly the expected number of bytes, or a failure that says what came instead. `heard`
  // is told of every piece.
  function readBody(response, stream, heard) {
    if (!stream) return response.arrayBuffer().then(function (buffer) { return checkLength(new Uint8Array(buffer)); });
    var body = new Uint8Array(expected.bytes);
    var received = 0;
    var reader = stream.getReader();
    function next() {
      return reader.read().then(function (part) {
        if (part.done) return checkLength(body.subarray(0, received));
        heard();
        if (received + part.value.length > body.length) {
          reader.cancel();
          throw tooLong();
        }
        body.set(part.value, received);
        received += part.value.length;
        showProgress(received);
        return next();
      }, function (error) {
        throw new Failure('The download broke off before the end.', arrived(received) + ' ' + noConnection(error));
      });
    }
    return next();
  }

  function checkLength(bytes) {
    if (bytes.length === 0) throw new Failure('The server sent an empty file instead of the game.');
    if (bytes.length < expected.bytes) {
      throw new Failure('The download stopped before the end.', arrived(bytes.length));
    }
    if (bytes.length > expected.bytes) throw tooLong();
    return bytes;
  }

  function hex(buffer) {
    return Array.prototype.map.call(new Uint8Array(buffer), function (b) { return (b < 16 ? '0' : '') + b.toString(16); }).join('');
  }

  // The bytes, if their SHA-256 is the build's. Without Web Crypto (a page not served securely) only
  // their length was checked.
  function checkDigest(bytes) {
    var subtle = window.crypto && window.crypto.subtle;
    if (!subtle) {
      console.warn('Tilewick: this page cannot check the download\'s digest (no Web Crypto here)');
      return bytes;
    }
    return subtle.digest('SHA-256', bytes).then(function (digest) {
      if (hex(digest) !== expected.sha256) {
        throw new Failure('The download arrived damaged.', 'Its checksum does not match this version of the game.');
      }
      return bytes;
    });
  }

  // fresh: past the HTTP cache, to the network (a service worker still answers for itself).
  function fetchWasm(fresh) {
    var abort = window.AbortController ? new AbortController() : null;
    var stall = 0;
    var stalled = false;
    function heard() {
      clearTimeout(stall);
      stall = setTimeout(function () { stalled = true; if (abort) abort.abort(); }, STALL_MS);
    }
    heard();
    showProgress(0);
    return fetch('tilewick.wasm', { cache: fresh ? 'reload' : 'default', signal: abort ? abort.signal : undefined })
      .then(function (response) {
        if (!response.ok) throw new Failure('The game could not be downloaded.', serverRefused(response));
        return readBody(response, compileWhileArriving(response), heard);
      })
      .catch(function (error) {
        if (stalled) throw new Failure('The download stalled.', 'Nothing arrived for ' + STALL_MS / 1000 + ' seconds.');
        if (error instanceof Failure) throw error;
        throw new Failure('The game could not be downloaded.', noConnection(error));
      })
      .then(function (bytes) {
        clearTimeout(stall);
        return checkDigest(bytes);
      }, function (error) {
        clearTimeout(stall);
        throw error;
      });
  }

  // The browser compiles the code while it downloads, from a copy of the body, so that it is ready
  // when the last byte is in; compiling runs nothing, and the module is used only once the bytes have
  // passed their checks. Returns the stream left for reading, or null where the body comes whole.
  function compileWhileArriving(response) {
    compiled = null;
    if (!response.body) return null;
    if (!response.body.tee || !WebAssembly.compileStreaming) return response.body;
    var copies = response.body.tee();
    compiled = WebAssembly.compileStreaming(new Response(copies[1], { headers: { 'Content-Type': 'application/wasm' } }));
    // A damaged download fails here too; the checks say what went wrong.
    compiled.catch(function () {});
    return copies[0];
  }

  function download(fresh) {
    downloading = true;
    fetchWasm(fresh).then(function (bytes) {
      downloading = false;
      wasm = bytes;
      instantiate();
    }, function (problem) {
      downloading = false;
      fail(problem, DOWNLOAD);
    });
  }

  // ---- The game's module
  var codeFailed = false;

  // update.js (the release this page is, and its service worker, which the game reads as it starts),
  // then tilewick.js, in that order, loaded without holding up the page. fresh: tilewick.js asked of
  // the network first, past the HTTP cache, so that the script then finds the new copy.
  function loadCode(fresh) {
    codeFailed = false;
    var refreshed = fresh ? fetch('tilewick.js', { cache: 'reload' }).then(function (response) {
      if (!response.ok) throw codeMissing(serverRefused(response));
    }) : Promise.resolve();
    refreshed.then(function () {
      ['update.js', 'tilewick.js'].forEach(function (source) {
        var script = document.createElement('script');
        script.src = source;
        script.async = false;  // runs after the ones added before it, still without blocking the page
        script.onerror = function () {
          codeFailed = true;
          fail(codeMissing(noConnection('no answer'), source), DOWNLOAD);
        };
        document.body.appendChild(script);
      });
    }).catch(function (problem) {
      codeFailed = true;
      fail(problem instanceof Failure ? problem : codeMissing(noConnection(problem)), DOWNLOAD);
    });
  }

  // ---- Starting the game
  var asked = null;  // the module's request for its instance: imports and where to hand it
  var started = false;
  var shown = false;  // the game has drawn its first frame

  Module.instantiateWasm = function (imports, receive) {
    asked = { imports: imports, receive: receive };
    instantiate();
    return {};  // the exports come later, through receive
  };

  function instantiate() {
    if (!wasm || !asked || started || failureKind !== null) return;
    var request = asked;
    // The module compiled on the way, or (where the browser could not, or it failed) the bytes.
    var bytes = wasm;
    var instantiated = (compiled || Promise.reject()).then(function (module) {
      return WebAssembly.instantiate(module, request.imports).then(function (instance) {
        return { instance: instance, module: module };
      });
    }).catch(function () {
      return WebAssembly.instantiate(bytes, request.imports);
    });
    instantiated.then(function (result) {
      started = true;
      try {
        request.receive(result.instance, result.module);
      } catch (error) {
        stopped(error);
        return;
      }
      waitForFirstFrame();
    }, function (error) {
      wasm = null;
      compiled = null;
      fail(new Failure('This browser cannot run the game.', String(error && error.message || error)), DOWNLOAD);
    });
  }

  // The game counts its frames (Module.tilewickFrameStats, platform/web/Page.cpp): the first one
  // drawn replaces the first screen.
  function waitForFirstFrame() {
    if (failureKind !== null) return;
    var stats = Module.tilewickFrameStats;
    if (stats && stats.frames >= 1) {
      shown = true;
      start.hidden = true;
      return;
    }
    window.requestAnimationFrame(waitForFirstFrame);
  }

  // The game's own failures: main cannot go on (platform/web/Page.cpp), the runtime aborts, or an
  // error nothing caught. Before the first frame the game could not start; after it, it stopped.
  function stopped(reason) {
    var detail = String(reason && reason.message || reason).replace(/^Uncaught\s+/, '');
    fail(new Failure(shown ? 'The game stopped unexpectedly.' : 'The game could not start.', detail), RUN);
  }
  Module.tilewickFailed = function (reason) { stopped(reason.charAt(0).toUpperCase() + reason.slice(1) + '.'); };
  Module.onAbort = stopped;
  window.addEventListener('error', function (event) { stopped(event.message); });
  window.addEventListener('unhandledrejection', function (event) { stopped(event.reason); });

  // ---- Trying again
  function takeFresh() {
    try {
      var fresh = sessionStorage.getItem(FRESH_KEY) !== null;
      sessionStorage.removeItem(FRESH_KEY);
      return fresh;
    } catch (error) {
      return false;  // no storage: a plain load
    }
  }

  byId('retry').addEventListener('click', function () {
    if (failureKind === RUN) {
      // A game that ran cannot start over in this page: load it again, from the network.
      try { sessionStorage.setItem(FRESH_KEY, '1'); } catch (error) { /* a plain reload then */ }
      location.reload();
      return;
    }
    failureKind = null;
    failure.hidden = true;
    start.hidden = false;
    showProgress(wasm ? expected.bytes : 0);
    if (!wasm && !downloading) download(true);
    if (codeFailed) loadCode(true);
    instantiate();
  });

  var fresh = takeFresh();
  download(fresh);
  loadCode(fresh);
})();
