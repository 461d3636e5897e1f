// The page's side of the game, run before the game's code starts: the player's folder in IndexedDB,
// the browser's back gesture, and sound that waits for the player's first touch.

// The player's folder lives in IndexedDB: its files are read back before main runs, so the game
// finds its record and its game in progress as a desktop finds them on disk.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/player');
  FS.mount(IDBFS, {}, '/player');
  addRunDependency('player-folder');
  FS.syncfs(true, function (error) {
    if (error)
      console.error('The player folder could not be read from IndexedDB: ' + error);
    removeRunDependency('player-folder');
  });
});

// Each durable write asks for a copy to IndexedDB; a write made while a copy runs is taken by one
// more copy right after it, so the last write always reaches the database.
Module.quarrionSync = { running: false, again: false, copies: 0, failures: 0 };
Module.persistPlayerFolder = function () {
  var sync = Module.quarrionSync;
  if (sync.running) {
    sync.again = true;
    return;
  }
  sync.running = true;
  FS.syncfs(false, function (error) {
    sync.running = false;
    if (error) {
      sync.failures++;
      console.error('The player folder could not be written to IndexedDB: ' + error);
    } else {
      sync.copies++;
    }
    if (sync.again) {
      sync.again = false;
      Module.persistPlayerFolder();
    }
  });
};
// True when every write so far has reached IndexedDB.
Module.quarrionPersisted = function () {
  return !Module.quarrionSync.running && !Module.quarrionSync.again;
};

// The browser's back (a button, or a phone's edge swipe) is the game's back: the page keeps one entry
// of its own in the history, and each time back takes it away the game hears one back press.
Module.backPresses = 0;
if (typeof window !== 'undefined' && window.history && window.history.pushState) {
  window.history.pushState({ quarrion: true }, '');
  window.addEventListener('popstate', function () {
    Module.backPresses++;
    window.history.pushState({ quarrion: true }, '');
  });
}

// Browsers start sound only after a gesture of the player's, and a touch's start is not one: the
// audio is resumed on the gestures that count. A hidden tab is silent.
if (typeof document !== 'undefined') {
  var audioContext = function () {
    return Module.SDL2 && Module.SDL2.audioContext;
  };
  ['touchend', 'pointerup', 'mousedown', 'keydown'].forEach(function (name) {
    document.addEventListener(name, function () {
      var context = audioContext();
      if (context && context.state === 'suspended' && !document.hidden)
        context.resume();
    }, true);
  });
  document.addEventListener('visibilitychange', function () {
    var context = audioContext();
    if (!context)
      return;
    if (document.hidden)
      context.suspend();
    else if (navigator.userActivation === undefined || navigator.userActivation.hasBeenActive)
      context.resume();
  });
}

// For scripts that play the page (its tests): where the object of that name is on screen, in CSS
// pixels from the top left of the page, and whether a finger could press it now.
Module.quarrionScreenPoint = function (name) {
  if (!Module.calledRun)
    return { found: false, why_not_pressable: 'the game has not started' };
  var size = lengthBytesUTF8(name) + 1;
  var text = _malloc(size);
  stringToUTF8(name, text, size);
  var point = JSON.parse(UTF8ToString(Module._engine_screen_point(text)));
  _free(text);
  if (point.found) {
    var canvas = Module.canvas;
    var ratio = canvas.width / canvas.clientWidth;
    point.cssX = point.x / ratio;
    point.cssY = (canvas.height - point.y) / ratio;
  }
  return point;
};
