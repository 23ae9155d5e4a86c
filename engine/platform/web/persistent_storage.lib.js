// fsync in the browser: the in-memory file holds the bytes already; for a file of the data
// directory (an IndexedDB mount) the call also writes the mount back to IndexedDB. Writes
// that come while one is under way are folded into one more, so the last state always lands.
// Module.persistedWrites counts the write-backs that finished and Module.persistBusy is true
// while one is under way, for tests and the page.
mergeInto(LibraryManager.library, {
  $brannockPersist__deps: ['$FS'],
  $brannockPersist: function (mount) {
    if (mount.brannockWriting) {
      mount.brannockAgain = true;
      return;
    }
    mount.brannockWriting = true;
    Module.persistBusy = true;
    mount.type.syncfs(mount, false, function (error) {
      mount.brannockWriting = false;
      Module.persistBusy = !!mount.brannockAgain;
      if (error) err('Saved data could not be stored in the browser: ' + error);
      else Module.persistedWrites = (Module.persistedWrites || 0) + 1;
      if (mount.brannockAgain) {
        mount.brannockAgain = false;
        brannockPersist(mount);
      }
    });
  },
  fd_sync__deps: ['$FS', '$SYSCALLS', '$brannockPersist'],
  fd_sync__sig: 'ii',
  fd_sync: function (fd) {
    try {
      var stream = SYSCALLS.getStreamFromFD(fd);
      if (stream.stream_ops && stream.stream_ops.fsync) {
        var result = stream.stream_ops.fsync(stream);
        if (result) return -result;
      }
      var mount = stream.node.mount;
      if (mount && mount.type.syncfs) brannockPersist(mount);
      return 0;
    } catch (e) {
      if (typeof FS == 'undefined' || !(e instanceof FS.ErrnoError)) throw e;
      return e.errno;
    }
  },
});
