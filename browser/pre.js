// Runs inside the program's module before it starts. The save lives in the browser's storage:
// /save is an IndexedDB file system, read back before the game starts and written out again
// each time a save lands (every save ends with its temporary file renamed over the save).
var btSave = { dir: '/save', flushing: false, again: false };

function btFlushSave() {
  if (btSave.flushing) {
    btSave.again = true;
    return;
  }
  btSave.flushing = true;
  FS.syncfs(false, function (err) {
    btSave.flushing = false;
    if (err) console.warn('bladetide: the save could not be written to browser storage: ' + err);
    else if (Module.onSaveFlushed) Module.onSaveFlushed();
    if (btSave.again) {
      btSave.again = false;
      btFlushSave();
    }
  });
}

Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir(btSave.dir);
  FS.mount(IDBFS, {}, btSave.dir);
  addRunDependency('bt-save');
  FS.syncfs(true, function (err) {
    if (err) console.warn('bladetide: no saved game could be read from browser storage: ' + err);
    removeRunDependency('bt-save');
  });
  var rename = FS.rename;
  FS.rename = function (oldPath, newPath) {
    rename(oldPath, newPath);
    if (PATH.normalize(newPath).indexOf(btSave.dir + '/') === 0) btFlushSave();
  };
});

// Making the browser's audio context blocks the page for tens of milliseconds (more than a
// hundred on a slow machine). Made here, in a task of its own while the program and the content
// are still coming down, it costs the start nothing; the sound device takes it as its own when
// the game opens it, and it resumes at the first tap or key, as browsers allow.
setTimeout(function () {
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context || (Module.SDL2 && Module.SDL2.audioContext)) return;
  try {
    Module.SDL2 = Module.SDL2 || {};
    Module.SDL2.audioContext = new Context();
    autoResumeAudioContext(Module.SDL2.audioContext);
  } catch (e) {
    console.warn('bladetide: no sound: ' + e);
  }
}, 0);
