// The web page in a real browser: headless Chromium, driven by puppeteer-core, loads the
// page from a local static server, as a tablet would (touch only, sound allowed only after
// the page is touched), and plays it through window.wumblers.control (the automation
// console). It checks that a tap on the first screen starts the sound and that the voices of
// questions are heard; that the menu is reached and drawn, that a Cookies set is played to
// its win panel, that a reload keeps the monster built before, that the grown-ups' page shows
// the set, and that the browser's back button is the app's; the manifest and its icons, the
// service worker and a reload without a network; a download shown with its progress on a
// slow line and a failed one with its retry; a storage quota too small to write to (a notice,
// nothing lost, written once there is room), an answer given just before the tab closes; and
// that the browser's console shows no error. It prints the time from navigation to the first
// screen (median of cold loads), the bytes a first and a second visit download and the frame
// times of the animated menu. Against a real classroom server on 127.0.0.1 (the native
// build's), the page joins a class from the grown-ups' page, shows today's work on the menu
// and sends its answers with fetch, through a server killed and started again and a reload
// while it is away, each answer once.
//
//   node tests/web/browser_test.js SITE_FOLDER      (puppeteer-core on NODE_PATH)
//   CHROMIUM=/path/to/chromium, WUMBLERS_COLD_LOADS=N (default 5), WUMBLERS_ONLY=Sound,Offline
//   (the parts named, of checkSound, checkPlayThrough ...)
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");
const { serve } = require("./serve.js");

const site = process.argv[2];
const coldLoads = Number(process.env.WUMBLERS_COLD_LOADS || 5);
const only = process.env.WUMBLERS_ONLY;  // some parts only: "Sound,Offline"
const chromium = process.env.CHROMIUM || "/usr/bin/chromium";

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? "ok  " : "FAIL"} ${what}`);
  if (!ok) failures++;
  return ok;
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.floor((sorted.length - 1) / 2)] : NaN;
}

function percentile(values, p) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))] : NaN;
}

const pause = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// An expression's value in the page, evaluated as no user gesture: puppeteer's own evaluate
// counts as one, and would let the page play sound before it is touched.
const sessions = new WeakMap();
async function value(page, expression) {
  if (!sessions.has(page)) sessions.set(page, await page.createCDPSession());
  const answer = await sessions.get(page).send("Runtime.evaluate", {
    expression, returnByValue: true, awaitPromise: true, userGesture: false,
  });
  if (answer.exceptionDetails) throw new Error(`${expression}: ${answer.exceptionDetails.text}`);
  return answer.result.value;
}

// Polls an expression until it is true (or the time is up); a page between two documents
// (a reload) answers nothing yet.
async function until(page, expression, timeoutMs = 60000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    let got = false;
    try {
      got = await value(page, expression);
    } catch (error) {
      if (Date.now() > end) throw error;
    }
    if (got || Date.now() > end) return got;
    await pause(100);
  }
}

// The page's console answers, parsed.
async function ask(page, line) {
  return JSON.parse(await value(page, `window.wumblers.control(${JSON.stringify(line)})`));
}

const screenState = (page) => value(page, "document.getElementById('screen').dataset.state");

// A context of its own (nothing cached or stored). Chromium now and then refuses the first
// try while the worker of a context just closed is going away.
async function freshContext(browser) {
  for (let tries = 1; ; tries++) {
    try {
      return await browser.createBrowserContext();
    } catch (error) {
      if (tries === 3) throw error;
      await pause(500);
    }
  }
}

// Closes a context once its service worker has settled (installed, or failed to).
async function closeContext(context, page) {
  try {
    await value(page, "navigator.serviceWorker.getRegistration().then((r) => r && (r.installing ? " +
                      "new Promise((done) => { r.installing.onstatechange = done; setTimeout(done, 5000); }) : null))");
  } catch {
    // The page is gone already.
  }
  await context.close();
}

// The page in a tablet's shape, with a touch screen.
async function tablet(context) {
  const page = await context.newPage();
  await page.setViewport({ width: 1024, height: 768, hasTouch: true, isMobile: true });
  return page;
}

async function objects(page, treePath) {
  return (await ask(page, "tree " + treePath)).objects || [];
}

async function text(page, treePath) {
  const found = await objects(page, treePath);
  return found.length ? found[0].text || "" : "";
}

async function activeSelf(page, treePath) {
  const found = await objects(page, treePath);
  return found.length > 0 && found[0].activeSelf === true;
}

// The shown look of each part of the menu's monster: {Bodies: "1", Eyes: "2", ...}.
async function monster(page) {
  const looks = {};
  for (const o of await objects(page, "Canvas/MyMonster")) {
    const parts = o.path.split("/");
    if (parts.length === 4 && o.activeSelf) looks[parts[2]] = o.name;
  }
  return looks;
}

// Loads the page and waits for its first screen ("tap to play"): milliseconds since navigation.
async function load(page, url) {
  await page.goto(url, { waitUntil: "domcontentloaded" });
  if (!(await until(page, "document.getElementById('screen').dataset.state === 'start'"))) {
    throw new Error(`${url}: no first screen (${await screenState(page)})`);
  }
  return value(page, "window.wumblersReadyAt");
}

// Loads the page, taps its first screen with a finger and waits for the app's first frame.
async function open(page, url) {
  await load(page, url);
  await page.touchscreen.tap(512, 384);
  return value(page, "window.wumblers.firstFrame");
}

// The PNG's width and height, from its header.
function pngSize(bytes) {
  const png = Buffer.from(bytes);
  if (png.length < 24 || png.toString("latin1", 1, 4) !== "PNG") return null;
  return [png.readUInt32BE(16), png.readUInt32BE(20)];
}

// Counts the distinct colours of a PNG screenshot, decoded by the browser itself.
async function colours(page, png) {
  return page.evaluate(async (base64) => {
    const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
    const bitmap = await createImageBitmap(new Blob([bytes], { type: "image/png" }));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const context = canvas.getContext("2d");
    context.drawImage(bitmap, 0, 0);
    const data = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const seen = new Set();
    for (let i = 0; i < data.length; i += 4 * 97) seen.add((data[i] << 16) | (data[i + 1] << 8) | data[i + 2]);
    return seen.size;
  }, png.toString("base64"));
}

// Counts, in the page, the seconds of the sound it plays that are not silent: every buffer
// the app's audio node fills is looked at. Installed before the page's own scripts run.
function listenToTheSound() {
  window.wumblersAudible = 0;
  const create = AudioContext.prototype.createScriptProcessor;
  AudioContext.prototype.createScriptProcessor = function (...args) {
    const node = create.apply(this, args);
    // The app's handler fills the buffer, then it is looked at.
    let fill = null;
    Object.defineProperty(node, "onaudioprocess", { get: () => fill, set: (handler) => { fill = handler; } });
    node.addEventListener("audioprocess", (event) => {
      if (fill) fill.call(node, event);
      const samples = event.outputBuffer.getChannelData(0);
      let loudest = 0;
      for (let i = 0; i < samples.length; i++) loudest = Math.max(loudest, Math.abs(samples[i]));
      if (loudest > 0.01) window.wumblersAudible += event.outputBuffer.duration;
    });
    return node;
  };
}

// The bytes the page's network requests bring (as transferred), once on.
async function countBytes(page) {
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  const counted = { bytes: 0, fromNetwork: [] };
  const fromWorker = new Set();
  cdp.on("Network.responseReceived", (e) => { if (e.response.fromServiceWorker) fromWorker.add(e.requestId); });
  cdp.on("Network.loadingFinished", (e) => {
    if (fromWorker.has(e.requestId)) return;
    counted.bytes += e.encodedDataLength;
    counted.fromNetwork.push(e.requestId);
  });
  return { cdp, counted };
}

async function main() {
  if (!site || !fs.existsSync(path.join(site, "index.html"))) {
    console.error(`no page in ${site}: run make web`);
    process.exit(2);
  }
  const server = await serve(site, 0);
  const origin = `http://127.0.0.1:${server.address().port}/`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "wumblers-chromium-"));
  const args = [
    "--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
    "--disable-component-update", "--disable-sync", `--user-data-dir=${profile}`,
    // The browsers' usual rule: no sound before the page is touched.
    "--autoplay-policy=document-user-activation-required", "--window-size=1440,1080",
  ];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const browser = await puppeteer.launch({
    executablePath: chromium, headless: true, args, protocolTimeout: 120000, ignoreDefaultArgs: ["--enable-automation"],
    defaultViewport: { width: 1440, height: 1080 },
  });
  const problems = [];
  const watch = (page) => {
    page.on("console", (m) => { if (m.type() === "error") problems.push(`console: ${m.text()}`); });
    page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
    page.on("requestfailed", (r) => problems.push(`request failed: ${r.url()}`));
  };
  const servers = [server];
  try {
    // Cold loads: each in a context of its own, with nothing cached or stored.
    const firstScreens = [];
    let firstVisitBytes = 0;
    for (let i = 0; i < coldLoads; i++) {
      const context = await freshContext(browser);
      const page = await tablet(context);
      watch(page);
      const { counted } = await countBytes(page);
      firstScreens.push(await load(page, origin + "?no-network"));
      await pause(200);
      if (i === 0) firstVisitBytes = counted.bytes;
      await closeContext(context, page);
    }
    console.log(`navigation to the first screen: median ${median(firstScreens).toFixed(0)} ms of ${coldLoads} cold ` +
                `loads (${firstScreens.map((t) => t.toFixed(0)).join(", ")})`);
    console.log(`first visit downloads ${(firstVisitBytes / 1e6).toFixed(2)} MB (as transferred, compressed)`);
    if (coldLoads > 0) {
      check(firstVisitBytes <= 6e6, `a first visit downloads at most 6 MB (${(firstVisitBytes / 1e6).toFixed(2)} MB)`);
    }

    const parts = [checkSound, checkPlayThrough, checkLanguage, checkInstallable, checkOffline, checkDownloads,
                   checkFullStorage, checkClosedTab, checkRefusedStorage, checkClassroom];
    for (const part of parts) {
      if (!only || only.split(",").some((name) => part.name === "check" + name)) {
        await part(browser, origin, watch, { site, servers });
      }
    }
    check(problems.length === 0, `the browser's console shows no error${problems.length ? ": " + problems.join("; ") : ""}`);
  } finally {
    await browser.close();
    servers.forEach((s) => s.close());
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(failures ? `${failures} check(s) failed` : "all checks passed");
  process.exit(failures ? 1 : 0);
}

// Sound: nothing plays before the first screen is touched; its tap starts the sound, and the
// voices of three questions are heard, each, in the sound the page plays.
async function checkSound(browser, origin, watch) {
  const context = await freshContext(browser);
  const page = await tablet(context);
  watch(page);
  await page.evaluateOnNewDocument(listenToTheSound);
  await load(page, origin + "?scene=Cookies&seed=5&no-network");
  const before = await value(page, "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : ''");
  check(before === "suspended", `before the first touch the sound waits (${before})`);
  await page.touchscreen.tap(512, 384);
  const after = await until(page, "Module.SDL2.audioContext.state === 'running' && document.getElementById('screen').hidden", 3000);
  check(after, `a finger's tap on the first screen starts the sound (${await value(page, "Module.SDL2.audioContext.state")})`);
  // Three questions in real time: each one's spoken question is heard before it is answered.
  const heard = [];
  for (let question = 0; question < 3; question++) {
    const start = await value(page, "window.wumblersAudible");
    let answered = false;
    for (let i = 0; i < 100 && !answered; i++) {
      await pause(150);
      answered = (await ask(page, "answer")).ok === true;
    }
    heard.push((await value(page, "window.wumblersAudible")) - start);
  }
  check(heard.every((seconds) => seconds >= 0.3),
        `the voices of three questions are heard (${heard.map((s) => s.toFixed(2)).join(", ")} s of sound)`);
  await context.close();
}

// The play-through, in the browser's own profile (its storage outlives a reload).
async function checkPlayThrough(browser, origin, watch) {
  const page = await tablet(browser.defaultBrowserContext());
  watch(page);
  await open(page, origin + "?seed=11&no-network");
  check((await ask(page, "scene")).scene === "Logo", "the page opens on the logo");
  await ask(page, "step 2.7");
  check((await ask(page, "scene")).scene === "Menu", "the menu follows the logo");
  check(await activeSelf(page, "Canvas/MonstersPanel"), "a first visit offers to make a monster");
  check((await ask(page, "tap Canvas/MonstersPanel/Card/Groups/Eyes")).ok, "the eyes are chosen");
  await ask(page, "tap Canvas/MonstersPanel/Card/Next");
  await ask(page, "tap Canvas/MonstersPanel/Card/Next");
  await ask(page, "tap Canvas/MonstersPanel/Card/Groups/Bodies");
  await ask(page, "tap Canvas/MonstersPanel/Card/Next");
  await ask(page, "tap Canvas/MonstersPanel/Card/Done");
  const built = await monster(page);
  check(built.Eyes === "2" && built.Bodies === "1", `the monster is built (${JSON.stringify(built)})`);

  // The animated menu in real time: the browser's frames and the app's work in each.
  await value(page, "window.wumblers.frameTimes()");
  const intervals = await value(page, `new Promise((resolve) => {
      const stamps = [];
      const tick = (t) => { stamps.push(t); if (stamps.length < 181) requestAnimationFrame(tick); else resolve(stamps); };
      requestAnimationFrame(tick);
    }).then((stamps) => stamps.slice(1).map((t, i) => t - stamps[i]))`);
  const work = await value(page, "window.wumblers.frameTimes()");
  console.log(`animated menu: ${(1000 / median(intervals)).toFixed(1)} frames a second; frame work median ` +
              `${median(work).toFixed(2)} ms, 95th percentile ${percentile(work, 0.95).toFixed(2)} ms, longest ` +
              `${Math.max(...work).toFixed(2)} ms (${work.length} frames)`);

  const shot = await page.screenshot({ type: "png" });
  fs.writeFileSync(path.join(os.tmpdir(), "wumblers-web-menu.png"), shot);
  const shown = await colours(page, shot);
  check(shown > 50, `the menu's screenshot is a picture (${shown} colours)`);
  check((await value(page, "document.documentElement.lang")) === "en", "the page's language is the app's");
  check((await value(page, "document.getElementById('canvas').getAttribute('aria-label') || ''")).length > 0,
        "the canvas has a name for screen readers");

  // Fingers on level 1, then on Cookies (the page's pixels are the screen's).
  const centre = async (treePath) => {
    const r = (await objects(page, treePath))[0].rect;
    return [r.x + r.w / 2, r.y + r.h / 2];
  };
  const openCookies = async () => {
    await page.touchscreen.tap(...(await centre("Canvas/Levels/Level1")));
    await page.touchscreen.tap(...(await centre("Canvas/Activities/Cookies")));
    return until(page, "JSON.parse(window.wumblers.control('scene')).scene === 'Cookies'", 5000);
  };
  check(await openCookies(), "a finger on Cookies opens it from the menu");
  await ask(page, "step 2");
  let won = false;
  for (let i = 0; i < 240 && !won; i++) {
    // An answer waits while the cookies are counted or the hand shows the way.
    await ask(page, "answer");
    await ask(page, "step 0.5");
    won = await activeSelf(page, "Canvas/WinPanel");
  }
  check(won, "the Cookies set is played to its win panel");
  await ask(page, "tap Canvas/WinPanel/Card/Home");
  await ask(page, "step 0.5");
  check((await ask(page, "scene")).scene === "Menu", "the win panel leads back to the menu");

  // The browser's back button is the app's back key: from an activity back to the menu, and
  // the page stays.
  await ask(page, "step 1");
  if (check(await openCookies(), "Cookies opens again")) {
    await ask(page, "step 1");
    await value(page, "history.back()");
    const back = await until(page, "JSON.parse(window.wumblers.control('scene')).scene === 'Menu'", 5000);
    check(back && page.url().startsWith(origin), "the browser's back button returns to the menu, on the page");
  }
  check(await value(page, "window.wumblers.stored()"), "the browser keeps every change");

  // A reload: the store comes back from the browser's storage.
  await open(page, origin + "?no-network");
  await ask(page, "step 2.7");
  check(!(await activeSelf(page, "Canvas/MonstersPanel")), "after a reload the monster is not asked for again");
  const kept = await monster(page);
  check(JSON.stringify(kept) === JSON.stringify(built), `after a reload the same monster stands on the menu (${JSON.stringify(kept)})`);
  check(!(await activeSelf(page, "Canvas/GrownUps/SavingMark")), "while everything is kept the padlock has no mark");

  // The grown-ups' page behind the padlock shows the set.
  const lock = (await objects(page, "Canvas/GrownUps"))[0].rect;
  const x = lock.x + lock.w / 2, y = lock.y + lock.h / 2;
  await ask(page, `press ${x} ${y}`);
  await ask(page, "step 2.2");
  await ask(page, `release ${x} ${y}`);
  const factors = (await text(page, "Canvas/GatePanel/Card/Question")).match(/(\d+) \S+ (\d+)/);
  if (check(factors !== null, "the padlock asks a multiplication")) {
    const product = String(Number(factors[1]) * Number(factors[2]));
    for (let i = 0; i < 4; i++) {
      const choice = `Canvas/GatePanel/Card/Choice${i}`;
      if ((await text(page, choice + "/Value")) === product) await ask(page, "tap " + choice);
    }
    await ask(page, "step 0.2");
  }
  check((await ask(page, "scene")).scene === "GrownUps", "the right product opens the grown-ups' page");
  const share = await text(page, "Canvas/Page/Progress/Cookies/Level1/Share");
  const detail = await text(page, "Canvas/Page/Progress/Cookies/Level1/Detail");
  check(share === "100%" && detail.startsWith("1 \u00b7 "), `the progress page shows the set (${share}, ${detail})`);

  // Full screen on one finger's tap, and the setting follows the browser leaving it.
  const toggle = "Canvas/Page/Settings/Full screen/Toggle";
  await page.touchscreen.tap(...(await centre(toggle)));
  const full = await until(page, "Boolean(document.fullscreenElement)", 3000);
  check(full && (await text(page, toggle + "/Text")) === "On", "one tap on the full-screen toggle fills the screen");
  await value(page, "document.exitFullscreen()");
  await until(page, "!document.fullscreenElement", 3000);
  let label = "";
  for (let i = 0; i < 30 && label !== "Off"; i++) {
    await pause(100);
    label = await text(page, toggle + "/Text");
  }
  check(label === "Off", `leaving full screen in the browser turns the toggle off (${label})`);

  const appErrors = ((await ask(page, "log 200")).lines || []).filter((l) => l.level === "error");
  check(appErrors.length === 0, `the app logged no error${appErrors.length ? ": " + JSON.stringify(appErrors) : ""}`);
  await page.close();
}

// Another language: its voices and texts are fetched when it is chosen, then heard and shown,
// and a reload fetches them before the app starts.
async function checkLanguage(browser, origin, watch) {
  const context = await freshContext(browser);
  const page = await tablet(context);
  watch(page);
  await open(page, origin + "?no-network");
  const italian = "/generated-assets/Wumblers/Menu/voice/AdultVoice/it.lproj";
  check(!(await value(page, `Module.FS.analyzePath(${JSON.stringify(italian)}).exists`)),
        "the first visit brings one language's voices");
  await ask(page, "load GrownUps");
  await ask(page, "tap Canvas/Page/Language");
  await ask(page, "tap Canvas/LanguagePicker/Card/it");
  const arrived = await until(page, `Module.FS.analyzePath(${JSON.stringify(italian)}).exists && ` +
                                    "document.getElementById('screen').hidden", 30000);
  check(arrived && (await value(page, "document.documentElement.lang")) === "it",
        "choosing Italian fetches its voices, and the page's language follows");
  const title = await text(page, "Canvas/Page/Title");
  check(title !== "" && title !== "For grown-ups", `the grown-ups' page speaks Italian (${title})`);
  const before = ((await ask(page, "heard 1")).clips || []).map((c) => c.time)[0] || -1;
  await ask(page, "load Cookies");
  await ask(page, "step 3");
  const voices = ((await ask(page, "heard 30")).clips || []).filter((c) => c.category === "voice" && c.time > before);
  check(voices.length > 0 && voices.every((c) => c.clip.includes("/it.lproj/")),
        `Cookies speaks Italian (${voices.slice(0, 2).map((c) => c.clip).join(", ")})`);
  await open(page, origin + "?no-network");
  check(await value(page, `Module.FS.analyzePath(${JSON.stringify(italian)}).exists`) &&
        (await value(page, "document.documentElement.lang")) === "it", "a reload starts in Italian");
  // The page forgot the language (its localStorage cleared), the store did not: the page
  // fetches it before the first screen.
  await value(page, "localStorage.setItem('wumblers-language', 'en')");
  await open(page, origin + "?no-network");
  check(await value(page, `Module.FS.analyzePath(${JSON.stringify(italian)}).exists`) &&
        (await value(page, "document.documentElement.lang")) === "it",
        "a page that forgot the language fetches the one the app keeps");
  const appErrors = ((await ask(page, "log 200")).lines || []).filter((l) => l.level === "error");
  check(appErrors.length === 0, `the app logged no error in Italian${appErrors.length ? ": " + JSON.stringify(appErrors) : ""}`);
  await closeContext(context, page);
}

// The manifest a browser installs the page from, and its icons.
async function checkInstallable(browser, origin, watch) {
  const context = await freshContext(browser);
  const page = await tablet(context);
  watch(page);
  await load(page, origin);
  const href = await value(page, "document.querySelector('link[rel=manifest]').href");
  const manifest = JSON.parse(await value(page, `fetch(${JSON.stringify(href)}).then((r) => r.text())`));
  check(manifest.name === "Wumblers" && manifest.short_name && ["fullscreen", "standalone"].includes(manifest.display) &&
        manifest.orientation === "any" && manifest.theme_color && manifest.background_color && manifest.start_url,
        `the manifest names the app, its display, its orientations and colours (${manifest.display}, ${manifest.orientation})`);
  const icons = [];
  for (const icon of manifest.icons || []) {
    if (icon.type !== "image/png") continue;
    const bytes = await value(page, `fetch(new URL(${JSON.stringify(icon.src)}, ${JSON.stringify(href)}))
        .then((r) => r.arrayBuffer()).then((b) => Array.from(new Uint8Array(b)))`);
    const size = pngSize(bytes);
    icons.push({ purpose: icon.purpose || "any", sizes: icon.sizes, real: size ? size.join("x") : "no PNG" });
  }
  const has = (purpose, sizes) => icons.some((i) => i.purpose.split(" ").includes(purpose) && i.sizes === sizes && i.real === sizes);
  check(has("any", "192x192") && has("any", "512x512") && has("maskable", "192x192") && has("maskable", "512x512"),
        `the manifest's PNG icons are of their sizes, plain and maskable (${JSON.stringify(icons)})`);
  const touch = await value(page, `fetch(document.querySelector('link[rel=apple-touch-icon]').href)
      .then((r) => r.arrayBuffer()).then((b) => Array.from(new Uint8Array(b)))`);
  check(JSON.stringify(pngSize(touch)) === "[180,180]", "the touch icon is a PNG of 180 pixels");
  check(await until(page, "navigator.serviceWorker.ready.then((r) => Boolean(r.active))", 30000),
        "a service worker is installed");
  await context.close();
}

// After one visit, the page starts without a network; a second visit downloads nothing.
async function checkOffline(browser, _origin, watch, { site, servers }) {
  const server = await serve(site, 0);
  servers.push(server);
  const sockets = new Set();
  server.on("connection", (socket) => { sockets.add(socket); socket.on("close", () => sockets.delete(socket)); });
  const origin = `http://127.0.0.1:${server.address().port}/`;
  const context = await freshContext(browser);
  const page = await tablet(context);
  await open(page, origin + "?no-network");
  await until(page, "navigator.serviceWorker.ready.then(() => Boolean(navigator.serviceWorker.controller))", 30000);
  const { counted } = await countBytes(page);
  await open(page, origin + "?no-network");
  check(counted.bytes < 20000,
        `a second visit downloads nothing but the service worker's check (${counted.bytes} bytes)`);
  // Offline: the server is gone.
  server.close();
  sockets.forEach((socket) => socket.destroy());
  watch(page);
  await open(page, origin + "?no-network");
  await ask(page, "step 2.7");
  check((await ask(page, "scene")).scene === "Menu", "without a network a reload reaches the menu");
  await page.close();
  await context.close();
}

// The download: its progress on a slow line, and a failed one with its retry.
async function checkDownloads(browser, origin, watch) {
  let context = await freshContext(browser);
  let page = await tablet(context);
  watch(page);
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions",
                 { offline: false, latency: 40, downloadThroughput: 4e6, uploadThroughput: 1e6 });
  await page.goto(origin + "?no-network", { waitUntil: "domcontentloaded" });
  const seen = [];
  for (let i = 0; i < 600 && (await screenState(page)) === "loading"; i++) {
    const shown = await value(page, "[document.getElementById('progress').value, document.getElementById('message').textContent]");
    if (shown[0] > 0 && (!seen.length || seen[seen.length - 1][0] !== shown[0])) seen.push(shown);
    await pause(100);
  }
  check(seen.length >= 3 && seen[seen.length - 1][0] > seen[0][0],
        `on a slow line the loading screen counts the bytes (${seen.length} steps: ${seen.slice(0, 2).map((s) => s[1]).join(", ")} ...)`);
  await context.close();

  context = await freshContext(browser);
  page = await tablet(context);
  await page.setRequestInterception(true);
  let failing = true;
  page.on("request", (request) => {
    if (failing && request.url().endsWith(".data")) request.abort("internetdisconnected");
    else request.continue();
  });
  await page.goto(origin + "?no-network", { waitUntil: "domcontentloaded" });
  const failed = await until(page, "document.getElementById('screen').dataset.state === 'failed'", 30000);
  const retry = await value(page, "getComputedStyle(document.getElementById('retry')).display !== 'none'");
  check(failed && retry, "a failed download says so, with a button to try again");
  failing = false;
  const button = await page.$("#retry");
  if (button) await button.tap();
  check(await until(page, "document.getElementById('screen').dataset.state === 'start'", 60000),
        "trying again reaches the first screen");
  await context.close();
}

// A browser whose storage is full, as Chromium's is on a 30 kB quota: every write is refused
// at its end without a word (its callbacks never come). Installed before the page's scripts;
// window.wumblersFull turns it on and off.
function fillTheStorage() {
  window.wumblersFull = false;
  const transaction = IDBDatabase.prototype.transaction;
  IDBDatabase.prototype.transaction = function (stores, mode, ...rest) {
    const t = transaction.call(this, stores, mode, ...rest);
    if (window.wumblersFull && mode === "readwrite") setTimeout(() => { try { t.abort(); } catch {} }, 0);
    return t;
  };
}

// A full storage: the grown-ups are told and the menu's padlock marked, play goes on,
// nothing saved before is lost, and the changes are written once there is room again.
async function checkFullStorage(browser, origin, watch) {
  const context = await freshContext(browser);
  const page = await tablet(context);
  watch(page);
  await page.evaluateOnNewDocument(fillTheStorage);
  await open(page, origin + "?seed=3&no-network");
  await ask(page, "step 2.7");
  for (const button of ["Groups/Eyes", "Next", "Next", "Next", "Done"]) await ask(page, "tap Canvas/MonstersPanel/Card/" + button);
  const built = await monster(page);
  check(await value(page, "window.wumblers.stored()"), "with room, the monster is kept");
  await value(page, "window.wumblersFull = true");
  // A change the browser does not keep: an answer in Cookies.
  await ask(page, "load Cookies");
  let answered = false;
  for (let i = 0; i < 40 && !answered; i++) {
    await ask(page, "step 0.5");
    answered = (await ask(page, "answer")).ok === true;
  }
  await ask(page, "step 1");
  const noticed = await until(page, "window.wumblers.storage() === 'full'", 10000);
  check(answered && noticed, `a write the full storage never finishes is noticed (${await value(page, "window.wumblers.storage()")})`);
  await ask(page, "load GrownUps");
  const notice = await text(page, "Canvas/Page/Notice");
  check(notice.includes("storage is full"), `the grown-ups' page says so (${notice})`);
  await ask(page, "load Menu");
  await ask(page, "step 1.2");
  check(await activeSelf(page, "Canvas/GrownUps/SavingMark"), "the menu's padlock carries a mark");
  check((await ask(page, "scene")).scene === "Menu", "play goes on");
  // Room again: the next try writes what waited.
  await value(page, "window.wumblersFull = false");
  const kept = await until(page, "window.wumblers.storage() === null", 15000);
  await ask(page, "step 1.2");
  check(kept && !(await activeSelf(page, "Canvas/GrownUps/SavingMark")), "with room again the changes are written");
  await open(page, origin + "?no-network");
  await ask(page, "step 2.7");
  check(JSON.stringify(await monster(page)) === JSON.stringify(built), "after a reload the monster is there");
  await ask(page, "load GrownUps");
  check(/%$/.test(await text(page, "Canvas/Page/Progress/Cookies/Level1/Share")),
        "the answer given while the storage was full is kept");
  // Full again, then a reload before there is room: what was kept before is all there.
  await value(page, "window.wumblersFull = true");
  await ask(page, "load Cookies");
  await ask(page, "step 3");
  await ask(page, "answer");
  await ask(page, "step 1");
  await until(page, "window.wumblers.storage() === 'full'", 10000);
  await open(page, origin + "?no-network");
  await ask(page, "step 2.7");
  check(JSON.stringify(await monster(page)) === JSON.stringify(built) && !(await activeSelf(page, "Canvas/MonstersPanel")),
        "a reload while the storage is full loses nothing kept before");
  await page.close();
  await context.close();
}

// An answer given just before the tab closes is kept.
async function checkClosedTab(browser, origin, watch) {
  const context = await freshContext(browser);
  let page = await tablet(context);
  watch(page);
  await open(page, origin + "?scene=Cookies&no-network");
  let answered = false;
  for (let i = 0; i < 40 && !answered; i++) {
    await ask(page, "step 0.5");
    answered = (await ask(page, "answer")).ok === true;
  }
  await ask(page, "step 0.1");
  await page.close();
  page = await tablet(context);
  watch(page);
  await open(page, origin + "?no-network");
  await ask(page, "load GrownUps");
  const share = await text(page, "Canvas/Page/Progress/Cookies/Level1/Share");
  check(answered && /%$/.test(share), `an answer given just before the tab closed is kept (${share})`);
  await context.close();
}

// A browser that refuses its storage (private mode, no quota): the page plays on, with
// one warning in the app's log and the notice on the grown-ups' page.
async function checkRefusedStorage(browser, origin, watch) {
  const refused = await freshContext(browser);
  const guest = await tablet(refused);
  watch(guest);
  await guest.evaluateOnNewDocument(() => {
    IDBFactory.prototype.open = function () { throw new DOMException("The user denied permission", "SecurityError"); };
  });
  await open(guest, origin + "?no-network");
  await ask(guest, "step 2.7");
  check((await ask(guest, "scene")).scene === "Menu", "with its storage refused the page still reaches the menu");
  const notices = ((await ask(guest, "log 200")).lines || []).filter((l) => l.text.startsWith("Nothing is kept"));
  check(notices.length === 1 && notices[0].level === "warning",
        `with its storage refused the app says so once (${JSON.stringify(notices)})`);
  await ask(guest, "load GrownUps");
  const notice = await text(guest, "Canvas/Page/Notice");
  check(notice.includes("keeps nothing"), `with its storage refused the grown-ups' page says so (${notice})`);
  await refused.close();
}

// The native build's classroom server, on a port of its own (or the one given); its data in
// `data`. Resolves with the process and its port once it listens.
function classServer(binary, data, port = 0) {
  const { spawn } = require("child_process");
  const child = spawn(binary, ["serve", "--port", String(port), "--host", "127.0.0.1", "--data", data],
                      { stdio: ["ignore", "pipe", "inherit"] });
  return new Promise((resolve, reject) => {
    let out = "";
    child.stdout.on("data", (chunk) => {
      out += chunk;
      const found = /listening on http:\/\/127\.0\.0\.1:(\d+)/.exec(out);
      if (found) resolve({ child, port: Number(found[1]) });
    });
    child.on("exit", () => reject(new Error(`the classroom server ended: ${out}`)));
  });
}

async function classCall(port, method, route, token, body) {
  const headers = { "Content-Type": "application/json" };
  if (token) headers.Authorization = "Bearer " + token;
  const response = await fetch(`http://127.0.0.1:${port}${route}`,
                               { method, headers, body: body === undefined ? undefined : JSON.stringify(body) });
  return response.json();
}

// A class on a real server: joined from the grown-ups' page (its address and code typed),
// today's work on the menu, a set played while the server is killed and the page reloaded,
// and afterwards every right answer on the server once.
async function checkClassroom(browser, origin) {
  const binary = process.env.WUMBLERS_CLASSROOM ||
                 path.join(__dirname, "..", "..", "build", "classroom", "wumblers-classroom");
  if (!fs.existsSync(binary)) {
    console.log(`skip the class: no classroom server at ${binary} (the native build makes it)`);
    return;
  }
  const { spawnSync } = require("child_process");
  const data = fs.mkdtempSync(path.join(os.tmpdir(), "wumblers-class-"));
  spawnSync(binary, ["add-teacher", "Ms Hill", "--data", data], { input: "a long secret\n" });
  let server = await classServer(binary, data);
  const port = server.port;
  const context = await freshContext(browser);
  try {
    const teacher = (await classCall(port, "POST", "/api/login", "", { name: "Ms Hill", password: "a long secret" })).token;
    const code = (await classCall(port, "POST", "/api/classes", teacher, { name: "Class 1A" })).code;
    await classCall(port, "PUT", `/api/classes/${code}/assignment`, teacher, { items: [{ activity: "Cookies", level: 1 }] });
    const answers = async () => (await classCall(port, "GET", `/api/classes/${code}/answers?since=0`, teacher)).answers || [];

    // Failed requests to the server while it is away are expected; anything else is not.
    const problems = [];
    const watchClass = (page) => {
      const ours = (text) => text.includes(`127.0.0.1:${port}`) || text.includes("ERR_CONNECTION_REFUSED");
      page.on("console", (m) => { if (m.type() === "error" && !ours(m.text())) problems.push(`console: ${m.text()}`); });
      page.on("pageerror", (e) => problems.push(`page error: ${e.message}`));
      page.on("requestfailed", (r) => { if (!ours(r.url())) problems.push(`request failed: ${r.url()}`); });
    };
    let page = await tablet(context);
    watchClass(page);
    await open(page, origin + "?seed=3");
    await ask(page, "step 2.7");
    await ask(page, "tap Canvas/MonstersPanel/Card/Done");
    await ask(page, "load GrownUps");
    await ask(page, "step 0.5");
    await ask(page, "tap Canvas/Page/ClassButton");
    await ask(page, "tap Canvas/ClassPanel/Card/Server");
    await ask(page, `type 127.0.0.1:${port}`);
    await ask(page, "tap Canvas/ClassPanel/Card/Code");
    await ask(page, `type ${code.toLowerCase()}`);
    await ask(page, "tap Canvas/ClassPanel/Card/JoinDevice");
    const joinedLine = async () => { await ask(page, "step 0.2"); return text(page, "Canvas/Page/Class"); };
    let line = "";
    for (let i = 0; i < 100 && !line.includes("joined"); i++) { await pause(100); line = await joinedLine(); }
    check(line.startsWith("Class 1A: joined"), `the grown-ups' page joins the class (${line})`);

    await ask(page, "tap Canvas/ClassPanel/Card/Done");
    await ask(page, "load Menu");
    let listed = "";
    for (let i = 0; i < 100 && listed !== "Cookies"; i++) {
      await pause(100);
      await ask(page, "step 0.2");
      listed = await text(page, "Canvas/Today/Items/Item0/Name");
    }
    check(listed === "Cookies", `the menu shows today's work (${listed})`);

    // Two answers reach the server; then it dies, the set goes on and the page is reloaded.
    await ask(page, "tap Canvas/Today/Items/Item0");
    await ask(page, "step 2");
    let right = 0;
    const answerOne = async () => {
      for (let i = 0; i < 40; i++) {
        await ask(page, "step 0.25");
        if ((await ask(page, "answer")).ok === true) { right++; return; }
      }
    };
    await answerOne();
    await answerOne();
    for (let i = 0; i < 100 && (await answers()).length < 2; i++) await pause(100);
    check((await answers()).length === 2, "the page sends its answers as they come");
    server.child.kill("SIGKILL");
    const won = () => activeSelf(page, "Canvas/WinPanel");
    for (let i = 0; i < 60 && !(await won()); i++) await answerOne();
    check(await won(), `the set is won while the server is away (${right} right answers)`);
    await ask(page, "step 1");
    await pause(1500);  // the page's store writes
    await page.close();
    page = await tablet(context);
    watchClass(page);
    await open(page, origin + "?seed=3");
    await ask(page, "load GrownUps");
    await ask(page, "step 1.2");
    const waiting = await text(page, "Canvas/Page/Class");
    check(/Not reaching|joining|joined/.test(waiting), `after a reload the page still knows its class (${waiting})`);
    server = await classServer(binary, data, port);
    let got = [];
    for (let i = 0; i < 300; i++) {
      await pause(100);
      await ask(page, "step 0.1");
      got = (await answers()).filter((a) => a.kind === "answer");
      if (got.length >= right) break;
    }
    const ids = new Set(got.map((a) => a.id));
    check(got.length === right && ids.size === right,
          `every right answer reaches the server once, the server killed and the page reloaded (${got.length} of ${right})`);
    for (let i = 0; i < 50 && !line.startsWith("Class 1A: joined, last"); i++) { await pause(100); line = await joinedLine(); }
    check(line.startsWith("Class 1A: joined, last sent"), `the page says when it last sent (${line})`);
    check(problems.length === 0, `the class's page shows no other error${problems.length ? ": " + problems.join("; ") : ""}`);
  } finally {
    server.child.kill("SIGKILL");
    await context.close();
    fs.rmSync(data, { recursive: true, force: true });
  }
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
