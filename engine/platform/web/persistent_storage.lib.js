// fsync in the browser: the in-memory file holds the bytes already; for a file of the data
// directory (an IndexedDB mount) the call also writes the mount back to IndexedDB. The write
// starts once the running code returns to the page, so an atomic save (write, fsync, rename,
// fsync of the folder) is whole before its files are read. Writes asked for while one is under
// way are folded into one more, so the last state always lands; a write that fails because a
// file changed under it (a later save renamed it) is tried again.
// Module.persistedWrites counts the write-backs that finished and Module.persistBusy is true
// while one is pending or under way, for tests and the page.
mergeInto(LibraryManager.library, {
  $brannockPersist__deps: ['$FS'],
  $brannockPersist: function (mount) {
    if (mount.brannockState) {
      mount.brannockState.again = true;
      return;
    }
    var state = mount.brannockState = { again: false, failures: 0 };
    Module.persistBusy = true;
    var write = function () {
      state.again = false;
      mount.type.syncfs(mount, false, function (error) {
        if (error && state.failures < 3) {
          state.failures += 1;
          setTimeout(write, 50);
          return;
        }
        if (error) err('Saved data could not be stored in the browser: ' + error);
        else Module.persistedWrites = (Module.persistedWrites || 0) + 1;
        state.failures = 0;
        if (state.again) {
          setTimeout(write, 0);
          return;
        }
        mount.brannockState = null;
        Module.persistBusy = false;
      });
    };
    setTimeout(write, 0);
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
