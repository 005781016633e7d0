// The stores' folder on the web: a folder of Emscripten's file system kept in IndexedDB (IDBFS).
// It is loaded before main() runs, and written back after each save: one IndexedDB transaction
// for every change since the last, so a tab closed during a save keeps the old values or the new.
// Without IndexedDB (node, some private windows) the folder lives in memory only, and says so.
Module['zpStoreFolder'] = '/zpcat-data';

(function () {
  var syncing = false;
  var again = false;
  var failures = [];

  function persist() {
    if (!Module['zpStoreFolderPersistent']) return;
    if (syncing) {
      again = true;  // one more pass once this one ends takes every change made meanwhile
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) failures.push('store: saving to IndexedDB failed: ' + error);
      if (again) {
        again = false;
        persist();
      }
    });
  }

  // IDBFS writes to IndexedDB only the files whose time stamp differs from the one it holds for
  // them, and the stamps count milliseconds: a file saved again within the millisecond of a
  // save already written would keep the older contents there. So each save of a file moves its
  // stamp past the one it had (stampBefore, -Infinity for a new file), then the folder goes.
  Module['zpPersistStoreFile'] = function (path, stampBefore) {
    var stamp = FS.stat(path).mtime.getTime();
    if (stamp <= stampBefore) FS.utime(path, stampBefore + 1, stampBefore + 1);
    persist();
  };
  // True when every save so far has reached IndexedDB (or failed).
  Module['zpStoreFolderIdle'] = function () {
    return !syncing && !again;
  };
  Module['zpTakeStoreFailures'] = function () {
    return failures.splice(0, failures.length);
  };

  // IDBFS, but for one thing: its write back lists the folder's changes, asks IndexedDB what it
  // holds, then, a few turns later, writes the changed files as they are by then. Saves made
  // in between go in for the files changed before and not for the others, and a page killed
  // before the next write keeps stores from two moments. Here the folder is listed in the turn
  // its files are read and written.
  function storeFolderFS() {
    var type = Object.create(IDBFS);
    type.syncfs = function (mount, populate, callback) {
      if (populate) return IDBFS.syncfs(mount, populate, callback);
      IDBFS.getRemoteSet(mount, function (error, remote) {
        if (error) return callback(error);
        IDBFS.getLocalSet(mount, function (error, local) {
          if (error) return callback(error);
          IDBFS.reconcile(local, remote, callback);
        });
      });
    };
    return type;
  }

  if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    var folder = Module['zpStoreFolder'];
    FS.mkdirTree(folder);
    if (typeof indexedDB === 'undefined') {
      err('store: no IndexedDB here; saved values last only as long as the page');
      return;
    }
    FS.mount(storeFolderFS(), {}, folder);
    Module['zpStoreFolderPersistent'] = true;
    addRunDependency('zpStoreFolder');
    FS.syncfs(true, function (error) {
      if (error) err('store: could not load the saved values from IndexedDB: ' + error);
      removeRunDependency('zpStoreFolder');
    });
  });
})();
