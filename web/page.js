// The page around the app, run before the app's script (wumblers.js): the Module that script
// reads, the downloads (the code and pictures in one package, each language's voices and
// texts in one of their own, fetched for the language in use), the page's own screens
// (loading with the bytes downloaded, "tap to play", a failed download with its retry), the
// tap that starts the app with its sound, the browser's back button and full screen as the
// app's, and the service worker that keeps the app for visits without a network.
"use strict";
(function () {
  var screen = document.getElementById("screen");
  var message = document.getElementById("message");
  var progress = document.getElementById("progress");
  var canvas = document.getElementById("canvas");
  var started = false;
  var ready = false;  // the app waits for the tap
  // The languages there are packages of (written in by the build).
  var languages = [@WUMBLERS_LANGUAGES@];
  var languageKey = "wumblers-language";
  var packages = {};  // code -> "loading" or "loaded"
  var waitingFor = null;  // the language whose package the app waits for

  function show(state, text) {
    screen.hidden = false;
    screen.dataset.state = state;
    message.textContent = text;
  }

  function megabytes(bytes) { return (bytes / 1e6).toFixed(1); }

  function failed() {
    if (started && !waitingFor) {
      show("stopped", "Wumblers stopped. Reload the page to play again.");
    } else {
      show("failed", "Wumblers could not be downloaded. Check the connection, then try again.");
    }
  }

  // The app's sound: created by the app while the page waits for the tap, resumed inside a
  // gesture that grants it (touchend, click, a key; never touchstart).
  function resumeSound() {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (!context || context.state === "running" || context.state === "closed") return;
    context.resume();
    // Some browsers unlock their sound only once one starts inside the gesture: a silent one.
    var silence = context.createBufferSource();
    silence.buffer = context.createBuffer(1, 1, context.sampleRate);
    silence.connect(context.destination);
    silence.start(0);
  }

  function play(event) {
    if (screen.dataset.state !== "start") return;
    // The tap is used up here: no mouse events follow it onto the canvas.
    event.preventDefault();
    resumeSound();
    // The grown-ups chose full screen: this tap is the gesture the browser asks for.
    if (Module.wumblersWantsFullScreen) {
      var asked = document.documentElement.requestFullscreen && document.documentElement.requestFullscreen();
      if (asked && asked.catch) asked.catch(function () {});
    }
    started = true;
    screen.hidden = true;
    canvas.focus();
    followHistory();
    Module._wumblers_play();
  }
  screen.addEventListener("touchend", play);
  screen.addEventListener("click", play);
  document.addEventListener("keydown", function (event) {
    if (event.key === "Enter" || event.key === " ") play(event);
  });
  // A browser that suspends the sound later (a tablet put to sleep) lets the next gesture
  // resume it.
  ["touchend", "click", "keydown"].forEach(function (name) {
    document.addEventListener(name, function () { if (started) resumeSound(); }, true);
  });

  // The browser's full screen, left with its own gesture or key, is the app's setting.
  ["fullscreenchange", "webkitfullscreenchange"].forEach(function (name) {
    document.addEventListener(name, function () {
      var shown = Boolean(document.fullscreenElement || document.webkitFullscreenElement);
      if (started && Module._wumblers_full_screen) Module._wumblers_full_screen(shown ? 1 : 0);
    });
  });

  // The browser's back button is the app's back key: one entry of the page's history stands
  // for the app, and going back from it gives the key and puts the entry back.
  function followHistory() {
    history.replaceState({ wumblers: "page" }, "");
    history.pushState({ wumblers: "app" }, "");
    window.addEventListener("popstate", function () {
      if (!window.wumblers || screen.dataset.state === "stopped") return;
      history.pushState({ wumblers: "app" }, "");
      window.wumblers.control("key back");
    });
  }

  // The service worker keeps this version for visits without a network. A newer version it
  // has fetched whole takes over at once while nothing is played yet (the page reloads into
  // it), else at the next start.
  function keepOffline() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
    var kept = Boolean(navigator.serviceWorker.controller);
    function takeOver(worker) { if (worker && kept && !started) worker.postMessage("take-over"); }
    navigator.serviceWorker.addEventListener("controllerchange", function () {
      if (kept && !started) location.reload();
      kept = true;
    });
    window.addEventListener("load", function () {
      navigator.serviceWorker.register("sw.js").then(function (registration) {
        takeOver(registration.waiting);
        registration.addEventListener("updatefound", function () {
          var worker = registration.installing;
          worker.addEventListener("statechange", function () {
            if (worker.state === "installed") takeOver(worker);
          });
        });
      }).catch(function (error) { console.warn("wumblers: no offline copy (" + error + ")"); });
    });
  }

  // The language of the last visit (the app tells the page, see wumblersLanguage), else the
  // browser's first, as the app reads it (LANG), when the app speaks it.
  function firstLanguage() {
    var kept = null;
    try { kept = localStorage.getItem(languageKey); } catch (error) { kept = null; }
    if (kept && languages.indexOf(kept) >= 0) return kept;
    var asked = String((navigator.languages && navigator.languages[0]) || navigator.language || "en");
    asked = asked.slice(0, 2).toLowerCase();
    return languages.indexOf(asked) >= 0 ? asked : "en";
  }

  function loadLanguage(code) {
    if (packages[code]) return;
    packages[code] = "loading";
    var script = document.createElement("script");
    script.src = "lang-" + code + ".js";
    script.async = false;
    script.onerror = failed;
    document.body.appendChild(script);
  }

  // The app's language changed: the page's follows, and a language without its package waits
  // for it behind the loading screen.
  window.wumblersLanguage = function (code) {
    document.documentElement.lang = code;
    try { localStorage.setItem(languageKey, code); } catch (error) { /* kept for this visit only */ }
    if (packages[code] === "loaded" || languages.indexOf(code) < 0) return;
    waitingFor = code;
    show("loading", "Loading…");
    progress.removeAttribute("value");
    loadLanguage(code);
  };

  // A package is in place once the run dependency its loader added is gone.
  function packagesSettled(left) {
    if (left !== 0) return;
    Object.keys(packages).forEach(function (code) { packages[code] = "loaded"; });
    if (waitingFor && Module.calledRun) {
      waitingFor = null;
      if (started) screen.hidden = true;
      else if (ready) show("start", "Tap to play");
      Module._wumblers_language_loaded();
    }
  }

  var handlers = {
    ready: function () {
      window.wumblersReadyAt = performance.now();
      ready = true;
      // A language kept by the app but not by the page comes first.
      if (!waitingFor) show("start", "Tap to play");
    },
    quit: function () {
      started = false;
      show("stopped", "Bye! Reload the page to play again.");
    },
  };

  window.Module = {
    canvas: canvas,
    print: function (text) { console.log(text); },
    printErr: function (text) {
      if (text.indexOf("[error]") === 0) console.error(text);
      else if (text.indexOf("[warning]") === 0) console.warn(text);
      else console.log(text);
    },
    // The packaged files' download: "Downloading data... (loaded/total)".
    setStatus: function (text) {
      var bytes = /\((\d+)\/(\d+)\)/.exec(text);
      if (!bytes || screen.dataset.state !== "loading") return;
      progress.max = Number(bytes[2]);
      progress.value = Number(bytes[1]);
      message.textContent = "Loading… " + megabytes(progress.value) + " of " + megabytes(progress.max) + " MB";
    },
    onAbort: failed,
    monitorRunDependencies: packagesSettled,
    wumblersHandlers: [function (name) { if (handlers[name]) handlers[name](); }],
  };

  // A download that fails leaves the app's script waiting for ever: its error says so.
  window.addEventListener("error", function (event) {
    var text = String(event.message || "");
    if ((!started || waitingFor) && /NetworkError|Failed to fetch|wasm/.test(text)) failed();
  });
  document.getElementById("retry").addEventListener("click", function () { location.reload(); });
  if (typeof WebAssembly !== "object") {
    show("stopped", "This browser cannot run Wumblers.");
    return;
  }
  keepOffline();
  loadLanguage(firstLanguage());
  var script = document.createElement("script");
  script.src = "wumblers.js";
  script.async = false;  // after the language's loader
  script.onerror = failed;
  document.body.appendChild(script);
})();
