// The page's side of the app, run inside the module before main() (emscripten --pre-js):
// the options from the address, the persistent store, and window.wumblers, the page's
// handle on the app for tools and tests.
//
//   window.wumblers.control(line)  one automation-console command; its JSON answer (text)
//   window.wumblers.firstFrame     a promise of the time (ms since navigation) of the first frame
//   window.wumblers.stored()       a promise, settled once no write to storage is under way, of
//                                  whether the browser keeps every change so far
//   window.wumblers.storage()      null, or why the browser keeps nothing now: "full", "refused"
//   window.wumblers.on(handler)    handler(name) for what the app signals: "first-frame", "quit"
//   window.wumblers.frameTimes()   the work of the last frames, in milliseconds (cleared by the call)

// The address's query as options: ?scene=Cookies&seed=3&no-network
function wumblersArguments() {
  var allowed = { "scene": true, "seed": true, "no-network": false, "timing": false, "forget-digits": false };
  var args = [];
  new URLSearchParams(window.location.search).forEach(function (value, key) {
    if (!(key in allowed)) return;
    args.push("--" + key);
    if (allowed[key]) args.push(value);
  });
  // The canvas fills the page; its size follows the page's (the app letterboxes within it).
  args.push("--size", Math.max(1, Math.round(window.innerWidth)) + "x" + Math.max(1, Math.round(window.innerHeight)));
  return args;
}

// The store's folder, kept in IndexedDB. Every change is written through; a write the
// browser refuses (a full quota, storage turned off) or never answers is noticed within a
// few seconds and shown to the grown-ups (see trouble), play goes on from memory, and the
// write is tried again until the browser keeps it.
var wumblersStore = {
  dir: "/data",
  patienceMs: 3000,  // a write that has not finished by then is taken as failed
  retryMs: 5000,     // while the browser keeps nothing, the next try comes this much later
  running: false,    // a write to storage is under way
  again: false,      // something changed while it ran
  scheduled: false,
  dirty: false,      // a change not yet written
  attempt: 0,
  retry: null,
  // null while the browser keeps what is written; "full" while it refuses or never finishes
  // a write (its quota); "refused" when it keeps nothing at all (private mode, storage off).
  trouble: null,
  waiting: [],
  writes: 0,

  // Loads the store from IndexedDB before main() starts: the first scene sees it.
  mount: function () {
    var store = this;
    FS.mkdir(store.dir);
    if (typeof indexedDB === "undefined") {
      store.refuse("this browser has no IndexedDB");
      return;
    }
    try {
      FS.mount(IDBFS, {}, store.dir);
    } catch (error) {
      store.refuse("the browser refused its storage (" + error + ")");
      return;
    }
    addRunDependency("wumblers-store");
    var loaded = false;
    // A load that never answers starts the app on an empty store that is never written
    // back: writing it would replace what the browser holds.
    var watchdog = setTimeout(function () {
      if (loaded) return;
      loaded = true;
      store.refuse("the browser did not answer while its storage was read");
      removeRunDependency("wumblers-store");
    }, 4 * store.patienceMs);
    FS.syncfs(true, function (error) {
      if (loaded) return;
      loaded = true;
      clearTimeout(watchdog);
      if (error) {
        store.refuse("the browser refused its storage (" + error + ")");
      } else {
        store.watch();
        if (store.replay()) store.schedule();
      }
      removeRunDependency("wumblers-store");
    });
    // Asked once; the browser may grant it later (an installed app, a bookmarked page).
    if (navigator.storage && navigator.storage.persist) {
      navigator.storage.persisted().then(function (kept) { return kept || navigator.storage.persist(); })
        .catch(function () {});
    }
  },

  refuse: function (why) {
    Module.wumblersStorageProblem = why;
    this.trouble = "refused";
  },

  // Every change to a file of the store schedules one write of the folder to storage, after
  // the frame that made it (a whole SQLite transaction at once).
  watch: function () {
    var store = this;
    function inside(path) { return typeof path === "string" && (path === store.dir || path.indexOf(store.dir + "/") === 0); }
    function wrap(name, pathOf) {
      var original = FS[name];
      FS[name] = function () {
        var result = original.apply(this, arguments);
        if (inside(pathOf.apply(null, arguments))) store.schedule();
        return result;
      };
    }
    wrap("write", function (stream) { return stream && stream.path; });
    wrap("truncate", function (path) { return typeof path === "string" ? path : ""; });
    wrap("ftruncate", function (fd) { var s = FS.getStream(fd); return s && s.path; });
    wrap("unlink", function (path) { return path; });
    wrap("rename", function (from, to) { return inside(from) ? from : to; });
    wrap("mkdir", function (path) { return path; });
    wrap("rmdir", function (path) { return path; });
    // The page may be gone before a write ends: what is not written yet goes to the journal,
    // which is written at once.
    function leaving() {
      if (store.dirty || store.running) store.journal();
      store.sync();
    }
    window.addEventListener("pagehide", leaving);
    document.addEventListener("visibilitychange", function () {
      if (document.visibilityState === "hidden") leaving();
      else store.sync();
    });
    window.addEventListener("online", function () { if (store.trouble) store.sync(); });
    store.watching = true;
  },

  // The files of the folder, read back as a path -> bytes map.
  files: function () {
    var found = {};
    (function walk(dir) {
      FS.readdir(dir).forEach(function (name) {
        if (name === "." || name === "..") return;
        var path = dir + "/" + name;
        var mode = FS.stat(path).mode;
        if (FS.isDir(mode)) walk(path);
        else if (FS.isFile(mode)) found[path] = FS.readFile(path);
      });
    })(this.dir);
    return found;
  },

  // The whole folder into localStorage, whose writes are done when the call returns.
  journalKey: "wumblers-store-journal",
  journal: function () {
    try {
      var files = this.files();
      var encoded = {};
      Object.keys(files).forEach(function (path) {
        var bytes = files[path], text = "";
        for (var i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        encoded[path] = btoa(text);
      });
      localStorage.setItem(this.journalKey, JSON.stringify({ time: Date.now(), files: encoded }));
    } catch (error) {
      console.warn("wumblers: the last changes could not be kept for the next visit (" + error + ")");
    }
  },

  // A journal newer than the files IndexedDB gave back: its files replace them. True when
  // something was replaced (to be written to IndexedDB in turn).
  replay: function () {
    var journal;
    try {
      journal = JSON.parse(localStorage.getItem(this.journalKey) || "null");
    } catch (error) {
      journal = null;
    }
    if (!journal || !journal.files) return false;
    var replaced = false;
    Object.keys(journal.files).forEach(function (path) {
      if (path.indexOf(wumblersStore.dir + "/") !== 0) return;
      var kept = FS.analyzePath(path);
      if (kept.exists && kept.object.timestamp >= journal.time) return;
      var text = atob(journal.files[path]);
      var bytes = new Uint8Array(text.length);
      for (var i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i);
      FS.mkdirTree(path.slice(0, path.lastIndexOf("/")));
      FS.writeFile(path, bytes);
      replaced = true;
    });
    if (!replaced) this.forgetJournal();
    return replaced;
  },

  forgetJournal: function () {
    try {
      localStorage.removeItem(this.journalKey);
    } catch (error) {
      // Nothing was kept there.
    }
  },

  schedule: function () {
    var store = this;
    store.dirty = true;
    if (store.scheduled) return;
    store.scheduled = true;
    setTimeout(function () { store.scheduled = false; store.sync(); }, 0);
  },

  sync: function () {
    var store = this;
    if (!store.watching) return;
    if (store.running) { store.again = true; return; }
    clearTimeout(store.retry);
    store.retry = null;
    store.running = true;
    store.again = false;
    store.dirty = false;
    var attempt = ++store.attempt;
    function finish(error) {
      // The late answer of a write already given up on changes nothing.
      if (attempt !== store.attempt || !store.running) return;
      clearTimeout(watchdog);
      store.running = false;
      store.writes++;
      if (error) store.dirty = true;
      else if (!store.again && !store.dirty) store.forgetJournal();
      store.report(error);
      if (store.again) { store.sync(); return; }
      store.settle();
    }
    var watchdog = setTimeout(function () {
      finish(new DOMException("the browser did not finish writing within " + store.patienceMs + " ms", "TimeoutError"));
    }, store.patienceMs);
    try {
      FS.syncfs(false, finish);
    } catch (error) {
      finish(error);
    }
  },

  report: function (error) {
    var store = this;
    if (!error) {
      if (store.trouble) console.log("wumblers: the browser keeps the changes again");
      store.trouble = null;
      return;
    }
    var name = error && error.name;
    var trouble = name === "SecurityError" || name === "InvalidStateError" ? "refused" : "full";
    if (store.trouble !== trouble) {
      console.warn("wumblers: the browser did not keep the latest changes (" + error + "); play goes on and " +
                   "they are written again later");
    }
    store.trouble = trouble;
    // IndexedDB keeps each file's time: the next write sends what it still lacks.
    store.retry = setTimeout(function () { store.sync(); }, store.retryMs);
  },

  settle: function () {
    if (this.running || this.again || this.scheduled) return;
    var waiting = this.waiting;
    var kept = this.watching === true && this.trouble === null;
    this.waiting = [];
    waiting.forEach(function (resolve) { resolve(kept); });
  },

  // A promise of whether everything changed so far is kept by the browser, settled once no
  // write is under way.
  stored: function () {
    var store = this;
    return new Promise(function (resolve) {
      store.waiting.push(resolve);
      store.settle();
    });
  },
};

Module.arguments = Module.arguments || wumblersArguments();
Module.preRun = [].concat(Module.preRun || [], [function () {
  // ?renderer=software or ?renderer=opengles2 (WebGL) chooses SDL's renderer, as
  // SDL_RENDER_DRIVER does on the desktop.
  var renderer = new URLSearchParams(window.location.search).get("renderer");
  if (renderer === "software" || renderer === "opengles2") ENV["SDL_RENDER_DRIVER"] = renderer;
  wumblersStore.mount();
}]);

(function () {
  var firstFrameSeen;
  var firstFrame = new Promise(function (resolve) { firstFrameSeen = resolve; });
  var handlers = [].concat(Module.wumblersHandlers || []);
  window.wumblers = {
    control: function (line) {
      return Module.ccall("wumblers_control", "string", ["string"], [String(line)]);
    },
    firstFrame: firstFrame,
    stored: function () { return wumblersStore.stored(); },
    store: wumblersStore,
    storage: function () { return wumblersStore.trouble; },
    on: function (handler) { handlers.push(handler); },
    frameTimes: function () {
      var times = Module.wumblersFrameTimes || [];
      Module.wumblersFrameTimes = [];
      return times;
    },
  };
  Module.wumblersSignal = function (name) {
    if (name === "first-frame") firstFrameSeen(performance.now());
    handlers.forEach(function (handler) { handler(name); });
  };
})();
