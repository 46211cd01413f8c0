// The page's side of the app, run inside the module before main() (emscripten --pre-js):
// the options from the address, the persistent store, and window.wumblers, the page's
// handle on the app for tools and tests.
//
//   window.wumblers.control(line)  one automation-console command; its JSON answer (text)
//   window.wumblers.firstFrame     a promise of the time (ms since navigation) of the first frame
//   window.wumblers.stored()       a promise that settles once every change is written to storage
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

var wumblersStore = {
  dir: "/data",
  running: false,   // a write to storage is under way
  again: false,     // something changed while it ran
  scheduled: false,
  warned: false,
  waiting: [],
  writes: 0,

  // Loads the store from IndexedDB before main() starts: the first scene sees it.
  mount: function () {
    var store = this;
    FS.mkdir(store.dir);
    if (typeof indexedDB === "undefined") {
      Module.wumblersStorageProblem = "this browser has no IndexedDB";
      return;
    }
    FS.mount(IDBFS, {}, store.dir);
    addRunDependency("wumblers-store");
    FS.syncfs(true, function (error) {
      if (error) {
        Module.wumblersStorageProblem = "the browser refused its storage (" + error + ")";
      } else {
        store.watch();
      }
      removeRunDependency("wumblers-store");
    });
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
    window.addEventListener("pagehide", function () { store.sync(); });
    document.addEventListener("visibilitychange", function () {
      if (document.visibilityState === "hidden") store.sync();
    });
    store.watching = true;
  },

  schedule: function () {
    var store = this;
    if (store.scheduled) return;
    store.scheduled = true;
    setTimeout(function () { store.scheduled = false; store.sync(); }, 0);
  },

  sync: function () {
    var store = this;
    if (!store.watching) return;
    if (store.running) { store.again = true; return; }
    store.running = true;
    store.again = false;
    FS.syncfs(false, function (error) {
      store.running = false;
      store.writes++;
      if (error && !store.warned) {
        store.warned = true;
        console.warn("wumblers: the browser did not keep the latest changes (" + error + ")");
      }
      if (store.again) { store.sync(); return; }
      store.settle();
    });
  },

  settle: function () {
    if (this.running || this.again || this.scheduled) return;
    var waiting = this.waiting;
    this.waiting = [];
    waiting.forEach(function (resolve) { resolve(); });
  },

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
  var handlers = [];
  window.wumblers = {
    control: function (line) {
      return Module.ccall("wumblers_control", "string", ["string"], [String(line)]);
    },
    firstFrame: firstFrame,
    stored: function () { return wumblersStore.stored(); },
    store: wumblersStore,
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
