// Runs as the page opens (inline in the page, before the loader), so that the database is read while
// the game's code downloads. Keeps the game's preferences (their text, as the game writes it) in an
// IndexedDB database of the game's own, and reads them before main runs, so the first frame shows them.
//
// The database holds one object store with keys of its own: under RECORD the record {text, version},
// whose version counts its writes; under ASIDE the last entry found under RECORD that the game could
// not use, kept for a person to recover. Tabs of the page (and the installed app) share the database:
// a write reads the record and puts the new one in one readwrite transaction, which IndexedDB runs
// alone among the origin's, and lands only while the record is still the version this tab last read.
// Otherwise it is refused, this tab takes the record as it is, and the game writes again on top of it.
//
// The game reaches this through Module.tilewickStore (platform/web/PagePreferenceStorage.cpp).
var Module = typeof Module !== 'undefined' ? Module : {};

(function () {
  var DATABASE = 'tilewick';
  var OBJECTS = 'preferences';
  var RECORD = 'store';
  var ASIDE = 'unreadable';
  // Where the build before this one kept the same text: the file preferences.txt in SDL's preference
  // folder, in emscripten's IndexedDB file system, which names its database after the mount point and
  // keys each file by its whole path.
  var PREVIOUS_DATABASE = '/libsdl';
  var PREVIOUS_OBJECTS = 'FILE_DATA';
  var PREVIOUS_FILE = '/libsdl/fenwoodhale/tilewick/preferences.txt';

  // Versions a tab can have read: none kept yet, something kept that is not a record, not read at all
  // (so its first write reads what is there and is refused), or a record's version (1 and up).
  var NONE = 0;
  var UNUSABLE = -1;
  var UNKNOWN = -2;
  // How a write ended, as the game counts them.
  var WRITTEN = 0;
  var REFUSED = 1;
  var FAILED = 2;

  var store = Module.tilewickStore = {
    available: typeof indexedDB !== 'undefined' && !!indexedDB,
    text: null,  // the record's text, or null when no record is kept
    version: UNKNOWN,
    asideName: 'the entry "' + ASIDE + '" of the page\'s IndexedDB database "' + DATABASE + '"',
    write: write,
  };

  var warned = false;
  function warn(error) {
    if (warned) return;
    warned = true;
    console.warn('Tilewick: this page cannot keep statistics and the sound switch (' +
                 (error && error.message ? error.message : error) + '); playing on without them');
  }

  function versionOf(entry) {
    if (entry === undefined) return NONE;
    var isRecord = entry !== null && typeof entry === 'object' && typeof entry.text === 'string' &&
                   Number.isSafeInteger(entry.version) && entry.version >= 1;
    return isRecord ? entry.version : UNUSABLE;
  }

  function take(entry) {
    store.version = versionOf(entry);
    store.text = store.version >= 1 ? entry.text : null;
  }

  // The object store as this page makes it: keys given with each entry, no key generator.
  function fits(objects) {
    return objects.keyPath === null && !objects.autoIncrement;
  }

  function shape(database, upgrade) {
    if (database.objectStoreNames.contains(OBJECTS)) {
      if (fits(upgrade.objectStore(OBJECTS))) return;
      database.deleteObjectStore(OBJECTS);
    }
    database.createObjectStore(OBJECTS);
  }

  function isShaped(database) {
    if (!database.objectStoreNames.contains(OBJECTS)) return false;
    return fits(database.transaction(OBJECTS, 'readonly').objectStore(OBJECTS));
  }

  // Opens the database at its own version (none: whatever it has), puts the object store right when
  // something else made the database or its object store, and answers done(database) or done(null,
  // error).
  function open(version, done) {
    var answered = false;
    function answer(database, error) {
      if (answered) {
        if (database) database.close();
        return;
      }
      answered = true;
      done(database, error);
    }
    var request;
    try {
      request = version === undefined ? indexedDB.open(DATABASE) : indexedDB.open(DATABASE, version);
    } catch (error) {
      answer(null, error);
      return;
    }
    request.onupgradeneeded = function () { shape(request.result, request.transaction); };
    request.onsuccess = function () {
      var database = request.result;
      if (answered) {
        database.close();
        return;
      }
      var shaped;
      try {
        shaped = isShaped(database);
      } catch (error) {
        database.close();
        answer(null, error);
        return;
      }
      if (shaped) {
        answer(database);
        return;
      }
      // One version up gives the room to put the object store right; once is enough.
      database.close();
      if (version === undefined) open(database.version + 1, answer);
      else answer(null, new Error('the database "' + DATABASE + '" cannot be set up'));
    };
    request.onerror = function (event) {
      event.preventDefault();
      answer(null, request.error);
    };
    // Another page holds the database open at its older version and does not let go.
    request.onblocked = function () {
      answer(null, new Error('the database "' + DATABASE + '" is held open elsewhere'));
    };
  }

  var connection = null;
  var waiting = null;  // what waits for the connection being opened
  function withDatabase(use, fail) {
    if (connection) {
      use(connection);
      return;
    }
    if (waiting) {
      waiting.push({ use: use, fail: fail });
      return;
    }
    waiting = [{ use: use, fail: fail }];
    open(undefined, function (database, error) {
      if (database) {
        connection = database;
        // Lets a tab that must put the object store right go ahead; the next write opens it again.
        database.onversionchange = function () { database.close(); forget(database); };
        database.onclose = function () { forget(database); };
      }
      var those = waiting;
      waiting = null;
      those.forEach(function (one) {
        if (database) one.use(database);
        else one.fail(error);
      });
    });
  }
  function forget(database) {
    if (connection === database) connection = null;
  }

  // Puts `text` in place of the record this tab read, and answers settled(outcome, keptAside) once. An
  // entry that is not a record, or one whose text the game could not read (keepAside), is kept aside
  // first, in the same transaction.
  function write(text, keepAside, settled) {
    var base = store.version;
    withDatabase(function (database) {
      var outcome = FAILED;
      var keptAside = false;
      var failure = null;
      var entry;
      var transaction;
      var objects;
      var read;
      try {
        transaction = database.transaction(OBJECTS, 'readwrite');
        objects = transaction.objectStore(OBJECTS);
        read = objects.get(RECORD);
      } catch (error) {
        // The connection is going (the database was removed, or is being put right elsewhere).
        forget(database);
        warn(error);
        settled(FAILED, false);
        return;
      }
      read.onsuccess = function () {
        entry = read.result;
        var version = versionOf(entry);
        if (version !== base) {
          outcome = REFUSED;
          return;
        }
        try {
          if (version === UNUSABLE || (version !== NONE && keepAside)) {
            objects.put(entry, ASIDE);
            keptAside = true;
          }
          entry = { text: text, version: Math.max(base, NONE) + 1 };
          objects.put(entry, RECORD);
          outcome = WRITTEN;
        } catch (error) {
          failure = error;
          transaction.abort();
        }
      };
      transaction.oncomplete = function () {
        take(entry);
        settled(outcome, keptAside);
      };
      // A full storage ends here (QuotaExceededError), as does any request that failed.
      transaction.onabort = function () {
        warn(transaction.error || failure || 'a write was abandoned');
        settled(FAILED, false);
      };
    }, function (error) {
      warn(error);
      settled(FAILED, false);
    });
  }

  function readRecord(database, done, fail) {
    try {
      var read = database.transaction(OBJECTS, 'readonly').objectStore(OBJECTS).get(RECORD);
      read.onsuccess = function () { done(read.result); };
      read.onerror = function (event) {
        event.preventDefault();
        fail(read.error);
      };
    } catch (error) {
      fail(error);
    }
  }

  // The text the build before this one kept, or null. Reads only: a database that is not there is not
  // made (opening one would make it).
  function readPrevious(done) {
    function fromDatabase() {
      var request;
      try {
        request = indexedDB.open(PREVIOUS_DATABASE);
      } catch (error) {
        done(null);
        return;
      }
      request.onupgradeneeded = function () { request.transaction.abort(); };
      request.onerror = function (event) {
        event.preventDefault();
        done(null);
      };
      request.onsuccess = function () {
        var database = request.result;
        function finish(text) {
          database.close();
          done(text);
        }
        try {
          var read = database.transaction(PREVIOUS_OBJECTS, 'readonly').objectStore(PREVIOUS_OBJECTS)
                             .get(PREVIOUS_FILE);
          read.onsuccess = function () {
            var file = read.result;
            var isFile = file && file.contents instanceof Uint8Array;
            finish(isFile ? new TextDecoder().decode(file.contents) : null);
          };
          read.onerror = function (event) {
            event.preventDefault();
            finish(null);
          };
        } catch (error) {
          finish(null);
        }
      };
    }
    if (typeof indexedDB.databases !== 'function') {
      fromDatabase();
      return;
    }
    indexedDB.databases().then(function (databases) {
      var there = databases.some(function (database) { return database.name === PREVIOUS_DATABASE; });
      if (there) fromDatabase();
      else done(null);
    }, function () { done(null); });
  }

  // Reads the record; when none is kept yet, carries over what the build before this one kept (once:
  // then there is a record). A carry-over that cannot be written still shows this visit.
  function load(done) {
    withDatabase(function (database) {
      readRecord(database, function (entry) {
        if (entry !== undefined) {
          take(entry);
          done();
          return;
        }
        take(undefined);
        readPrevious(function (text) {
          // Only onto no record at all: the game may have written meanwhile (LOAD_PATIENCE_MS).
          if (text === null || store.version !== NONE) {
            done();
            return;
          }
          write(text, false, function (outcome) {
            if (outcome === FAILED) store.text = text;
            done();
          });
        });
      }, function (error) {
        warn(error);
        done();
      });
    }, function (error) {
      warn(error);
      done();
    });
  }

  // The load starts at once, while the module downloads; main waits for it (addRunDependency is the
  // module's, there once it runs), though not for good: some browsers leave an open request
  // unanswered (as does one queued behind a page that holds the database and will not let go). The game then starts with nothing read, and its first write reads
  // the record before it puts anything (its version is UNKNOWN).
  var LOAD_PATIENCE_MS = 5000;
  var loaded = false;
  var whenLoaded = null;
  function finishLoading() {
    if (loaded) return;
    loaded = true;
    if (whenLoaded) whenLoaded();
  }
  // Without IndexedDB (some private modes, some embedded views) every write fails, quietly after this.
  if (store.available) {
    load(finishLoading);
  } else {
    warn('no IndexedDB');
    loaded = true;
  }
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    if (loaded) return;
    addRunDependency('tilewick-store');
    whenLoaded = function () { removeRunDependency('tilewick-store'); };
    setTimeout(finishLoading, LOAD_PATIENCE_MS);
  });
})();
