// The web page in a real browser: headless Chromium, driven by puppeteer-core, loads the
// page from a local static server and plays it through window.wumblers.control (the
// automation console). It checks that the menu is reached and drawn, that a Cookies set
// is played to its win panel, that a reload keeps the monster built before, that the
// grown-ups' page shows the set, and that the browser's console shows no error. It prints
// the time from navigation to the first frame (median of cold loads), the bytes a first
// visit downloads and the frame times of the animated menu.
//
//   node tests/web/browser_test.js SITE_FOLDER      (puppeteer-core on NODE_PATH)
//   CHROMIUM=/path/to/chromium, WUMBLERS_COLD_LOADS=N (default 5)
"use strict";
const fs = require("fs");
const os = require("os");
const path = require("path");
const puppeteer = require("puppeteer-core");
const { serve } = require("./serve.js");

const site = process.argv[2];
const coldLoads = Number(process.env.WUMBLERS_COLD_LOADS || 5);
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

// The page's console answers, parsed.
async function ask(page, line) {
  const text = await page.evaluate((l) => window.wumblers.control(l), line);
  return JSON.parse(text);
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

// Loads the page and waits for its first frame: milliseconds since navigation.
async function open(page, url) {
  await page.goto(url, { waitUntil: "domcontentloaded" });
  await page.waitForFunction(() => window.wumblers !== undefined, { timeout: 60000 });
  return page.evaluate(() => window.wumblers.firstFrame);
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
    "--autoplay-policy=no-user-gesture-required", "--window-size=1440,1080",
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
  try {
    // Cold loads: each in a context of its own, with nothing cached or stored.
    const firstFrames = [];
    let firstVisitBytes = 0;
    for (let i = 0; i < coldLoads; i++) {
      const context = await browser.createBrowserContext();
      const page = await context.newPage();
      watch(page);
      const cdp = await page.createCDPSession();
      await cdp.send("Network.enable");
      let bytes = 0;
      cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; });
      firstFrames.push(await open(page, origin + "?no-network"));
      await new Promise((resolve) => setTimeout(resolve, 200));
      if (i === 0) firstVisitBytes = bytes;
      await context.close();
    }
    console.log(`navigation to the first frame: median ${median(firstFrames).toFixed(0)} ms of ${coldLoads} cold loads ` +
                `(${firstFrames.map((t) => t.toFixed(0)).join(", ")})`);
    console.log(`first visit downloads ${(firstVisitBytes / 1e6).toFixed(2)} MB (as transferred, compressed)`);

    // The play-through, in the browser's own profile (its storage outlives a reload).
    const page = await browser.newPage();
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
    await page.evaluate(() => window.wumblers.frameTimes());
    const intervals = await page.evaluate(() => new Promise((resolve) => {
      const stamps = [];
      const tick = (t) => { stamps.push(t); if (stamps.length < 181) requestAnimationFrame(tick); else resolve(stamps); };
      requestAnimationFrame(tick);
    }).then((stamps) => stamps.slice(1).map((t, i) => t - stamps[i])));
    const work = await page.evaluate(() => window.wumblers.frameTimes());
    console.log(`animated menu: ${(1000 / median(intervals)).toFixed(1)} frames a second; frame work median ` +
                `${median(work).toFixed(2)} ms, 95th percentile ${percentile(work, 0.95).toFixed(2)} ms, longest ` +
                `${Math.max(...work).toFixed(2)} ms (${work.length} frames)`);

    const shot = await page.screenshot({ type: "png" });
    fs.writeFileSync(path.join(os.tmpdir(), "wumblers-web-menu.png"), shot);
    const shown = await colours(page, shot);
    check(shown > 50, `the menu's screenshot is a picture (${shown} colours)`);

    // The browser's own input: a mouse click on level 1, then a finger on Cookies (the
    // page's pixels are the screen's: no device pixel ratio in headless Chromium).
    const centre = async (treePath) => {
      const r = (await objects(page, treePath))[0].rect;
      return [r.x + r.w / 2, r.y + r.h / 2];
    };
    await page.mouse.click(...(await centre("Canvas/Levels/Level1")));
    await page.touchscreen.tap(...(await centre("Canvas/Activities/Cookies")));
    let scene = "";
    for (let i = 0; i < 50 && scene !== "Cookies"; i++) {
      await new Promise((resolve) => setTimeout(resolve, 100));
      scene = (await ask(page, "scene")).scene;
    }
    check(scene === "Cookies", "a finger on Cookies opens it from the menu");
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
    await page.evaluate(() => window.wumblers.stored());

    // A reload: the store comes back from the browser's storage.
    await open(page, origin + "?no-network");
    await ask(page, "step 2.7");
    check(!(await activeSelf(page, "Canvas/MonstersPanel")), "after a reload the monster is not asked for again");
    const kept = await monster(page);
    check(JSON.stringify(kept) === JSON.stringify(built), `after a reload the same monster stands on the menu (${JSON.stringify(kept)})`);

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
    check(share === "100%" && detail.startsWith("Sets: 1 "), `the progress page shows the set (${share}, ${detail})`);

    // A browser that refuses its storage (private mode, no quota): the page plays on, with
    // one warning in the app's log.
    const refused = await browser.createBrowserContext();
    const guest = await refused.newPage();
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
    await refused.close();

    const errors = (await ask(page, "log 200")).lines || [];
    const appErrors = errors.filter((l) => l.level === "error");
    check(appErrors.length === 0, `the app logged no error${appErrors.length ? ": " + JSON.stringify(appErrors) : ""}`);
    check(problems.length === 0, `the browser's console shows no error${problems.length ? ": " + problems.join("; ") : ""}`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  console.log(failures ? `${failures} check(s) failed` : "all checks passed");
  process.exit(failures ? 1 : 0);
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
