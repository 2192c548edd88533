// Runs before the game starts: the saves folder comes back from IndexedDB first, and every flush of the
// store is copied back to it. Log lines go to the console at their level.
Module['arguments'] = Module['arguments'] || ['--data-dir', '/data'];
Module['preRun'] = (Module['preRun'] || []).concat([function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('lanefire-saves');
  FS.syncfs(true, function (err) {
    if (err) console.error('lanefire: cannot read the saves from IndexedDB: ' + err);
    removeRunDependency('lanefire-saves');
  });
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
