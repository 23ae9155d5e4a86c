// The data directory in the browser: /data is kept in the page's IndexedDB. It is read back
// before the game starts, so the save file and preferences of the last visit are there, and
// persistent_storage.lib.js writes it back after every fsync under /data, which is the last
// step of each atomic save.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('brannock-data');
  FS.syncfs(true, function (error) {
    if (error) err('Saved data could not be read from the browser: ' + error);
    removeRunDependency('brannock-data');
  });
});
