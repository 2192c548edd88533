// Runs before the game starts: the saves folder comes back from IndexedDB first, and every flush of the
// store is copied back to it. One tab of the site owns the save at a time (a Web Lock held as long as the
// tab lives); another tab reads it and writes nothing. Log lines go to the console at their level.
Module['arguments'] = Module['arguments'] || ['--data-dir', '/data'];
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('lanefire-saves');
  FS.syncfs(true, function (err) {
    if (err) console.error('lanefire: cannot read the saves from IndexedDB: ' + err);
    removeRunDependency('lanefire-saves');
  });
  addRunDependency('lanefire-save-owner');
  function owned(isOwner) {
    Module['saveElsewhere'] = !isOwner;
    // Asked once the save is ours; a browser that refuses keeps the save as before, and nothing shows.
    if (isOwner && navigator.storage && navigator.storage.persist) navigator.storage.persist().catch(function () {});
    removeRunDependency('lanefire-save-owner');
  }
  // A reloading tab may ask before its old page has let go: a few more tries within a second.
  function ask(triesLeft) {
    navigator.locks.request('lanefire-save', { ifAvailable: true }, function (lock) {
      if (lock === null && triesLeft > 0) {
        setTimeout(function () { ask(triesLeft - 1); }, 200);
        return;
      }
      owned(lock !== null);
      // Held until the tab closes or reloads.
      if (lock) return new Promise(function () {});
    }).catch(function (err) {
      console.warn('lanefire: cannot ask which tab owns the save (' + err + '); this one saves');
      owned(true);
    });
  }
  if (navigator.locks && navigator.locks.request) {
    ask(5);
  } else {
    // Without the Web Locks API (an old browser), tabs are not told apart.
    owned(true);
  }
}]);

// One copy to IndexedDB at a time; writes made meanwhile go in the next one.
(function () {
  var running = false, again = false;
  function sync() {
    running = true;
    again = false;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.error('lanefire: cannot keep the save in IndexedDB: ' + err);
      Module['savesKept'] = (Module['savesKept'] || 0) + 1;
      if (again) sync();
    });
  }
  Module['saveWritten'] = function () {
    // The folder of a tab that does not own the save never goes back to IndexedDB.
    if (Module['saveElsewhere']) return;
    if (running) again = true; else sync();
  };
  Module['savesPending'] = function () { return running || again; };
})();

Module['print'] = function (text) { console.log(text); };
Module['printErr'] = function (text) {
  // The program's own refusals ("lanefire: ...", no WebGL 2 say) show on the page too.
  if (text.startsWith('lanefire:') && Module['showProblem']) Module['showProblem'](text);
  if (text.startsWith('[error]') || text.startsWith('[critical]') || text.startsWith('lanefire:')) console.error(text);
  else if (text.startsWith('[warning]')) console.warn(text);
  else console.log(text);
};

// The screen stays on while a run is played (the game calls keepAwake as one starts and ends). The
// browser lets go of the lock when the page is hidden; shown again mid-run, the page asks again.
(function () {
  var wanted = false;
  var lock = null;
  function request() {
    if (!wanted || lock || !navigator.wakeLock || document.hidden) return;
    navigator.wakeLock.request('screen').then(function (held) {
      lock = held;
      Module['screenAwake'] = true;
      held.addEventListener('release', function () {
        lock = null;
        Module['screenAwake'] = false;
      });
      if (!wanted) held.release();
    }, function () {});  // refused (battery saver, no user gesture yet): the screen may dim, as before
  }
  Module['keepAwake'] = function (on) {
    wanted = on;
    if (on) request();
    else if (lock) lock.release();
  };
  document.addEventListener('visibilitychange', request);
})();
