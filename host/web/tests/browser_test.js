// The web page in a headless browser (Debian's Chromium through playwright-core, or Debian's
// Firefox ESR through puppeteer-core over WebDriver BiDi), against the native headless runs of
// the same key scripts: the canvas at virtual time T must equal the native --shot T, pixel for
// pixel, and so must the frames that the page's controls seek to and save; the sound queued
// for WebAudio by then must last T at least, less the queue's depth; keys typed or touched on
// the page must reach the program; and a page that cannot run must say why before Start. With
// inspect=1 the canvas must equal the native --inspect --shot T; with look=crt it must show the
// mode's scan lines, bright at their centres and dark between.
//   node browser_test.js chromium|firefox SITE_DIR NATIVE_BUILD_DIR OUT_DIR
"use strict";
const { execFileSync } = require("child_process");
const fs = require("fs");
const http = require("http");
const path = require("path");

const [browserName, siteDir, nativeBuild, outDir] = process.argv.slice(2);
const NATIVE = {
  zoomer: path.join(nativeBuild, "zoomer/zoomer"),
  greetings: path.join(nativeBuild, "greetings/greetings"),
  finale: path.join(nativeBuild, "finale/finale"),
  demo: path.join(nativeBuild, "demo/demo"),
};
// Each case: a program, its key script, and the virtual time of the frame to compare (beside the
// inspector's panel when `inspect`).
// How far the sound queued may fall short of the virtual time: the queue's depth, nearly. (It
// may run longer: a slow host's late frames are bridged by holding the last sample.)
const AUDIO_SHORT_SECONDS = 0.2;
// Headless Chromium plays into a device of its own that keeps time; Firefox needs a real one,
// which these machines lack, so that its audio context never runs and the page stays silent.
const HEARS = browserName === "chromium";
const FRAMES = [
  { program: "zoomer", keys: "5:space", at: 4.5 },  // the whole picture, once stretched
  { program: "greetings", keys: "", at: 1.5 },  // the title menu
  { program: "finale", keys: "", at: 0.3 },  // the question on the text screen
  { program: "finale", keys: "0.5:y", at: 4 },  // the closing picture, unpacked from the archive
  { program: "demo", keys: "1:3", at: 4 },  // greetings skipped, zoomer on the same machine
  { program: "greetings", keys: "1:1", at: 5, inspect: true },  // the tall picture, the music
];
// Each CRT case: the scan lines that the monitor draws for the frame at that moment.
const CRT_FRAMES = [
  { program: "greetings", keys: "", at: 1.5, lines: 400 },  // mode 13h's 200, doubled
  { program: "greetings", keys: "1:1", at: 5, lines: 578 },  // the tweaked 360x578 mode
];
// Rows nearer a scan line's centre than this many pitches are its beam; rows farther than
// GAP_PITCHES lie between lines. The beam must be this much brighter than the gaps.
const BEAM_PITCHES = 0.2;
const GAP_PITCHES = 0.3;
const MIN_SCAN_LINE_CONTRAST = 1.2;
// The inspector's picture above its line of interrupt rates: the frame, video memory, the
// beam's marks, the mode and the timer.
const PANEL_ROWS_BEFORE_RATES = 590;

// Serves the site at / and the native shots at /shots/; notes what it did not have.
const missing = [];
function serve() {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://localhost");
    const file = url.pathname.startsWith("/shots/")
      ? path.join(outDir, path.basename(url.pathname))
      : path.join(siteDir, url.pathname === "/" ? "index.html" : path.basename(url.pathname));
    fs.readFile(file, (error, bytes) => {
      if (error) {
        missing.push(url.pathname);
        response.writeHead(404).end();
        return;
      }
      const types = { ".html": "text/html", ".js": "text/javascript", ".png": "image/png" };
      response.writeHead(200, { "Content-Type": types[path.extname(file)] || "application/octet-stream" });
      response.end(bytes);
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

function nativeShot({ program, keys, at, inspect }, name) {
  const args = ["--headless", "--shot", `${at}:${path.join(outDir, name)}`, "--max-seconds", `${at + 1}`];
  if (keys) args.push("--keys", keys);
  if (inspect) args.push("--inspect");
  try {
    execFileSync(NATIVE[program], args, { stdio: "pipe" });
  } catch (error) {
    // 3: stopped at --max-seconds, as asked.
    if (error.status !== 3) throw new Error(`${program} ${args.join(" ")}: ${error.stderr}`);
  }
}

// The two drivers behind one interface: {browser, page, waitFor(fn, arg, timeout),
// setViewport(width, height), newPage()}, where newPage(script) opens another page of the same
// interface that runs `script` before the page's own.
async function launch() {
  if (browserName === "firefox") {
    const puppeteer = require("puppeteer-core");
    const browser = await puppeteer.launch({
      browser: "firefox",
      executablePath: "/usr/bin/firefox-esr",
      headless: true,
      extraPrefsFirefox: { "media.autoplay.default": 0, "media.autoplay.blocking_policy": 0 },
    });
    const wrap = (page) => ({
      browser, page,
      waitFor: (fn, arg, timeout) => page.waitForFunction(fn, { timeout }, arg),
      setViewport: (width, height) => page.setViewport({ width, height }),
      newPage: async (script) => {
        const other = await browser.newPage();
        await other.evaluateOnNewDocument(script);
        return wrap(other);
      },
    });
    return wrap(await browser.newPage());
  }
  const { chromium } = require("playwright-core");
  // Sound plays without a gesture, so that its path runs too.
  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: ["--no-sandbox", "--autoplay-policy=no-user-gesture-required"],
  });
  const wrap = (page) => ({
    browser, page,
    waitFor: (fn, arg, timeout) => page.waitForFunction(fn, arg, { timeout }),
    setViewport: (width, height) => page.setViewportSize({ width, height }),
    newPage: async (script) => {
      const other = await browser.newPage();
      await other.addInitScript(script);
      return wrap(other);
    },
  });
  return wrap(await browser.newPage());
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

async function runPage({ page, waitFor }, base, query) {
  await page.goto(`${base}/?${query}&autostart=1`);
  await waitFor(() => ["ended", "failed"].includes(document.body.dataset.state), null, 60000);
  return page.evaluate(() => window.retraceResult);
}

// Differences between the canvas (or a PNG saved by the page, at `savedUrl`) and a PNG,
// decoded without colour management; in their first `rows` rows only, when given.
function compareWithShot(page, shotUrl, savedUrl = "", rows = 0) {
  return page.evaluate(async ([url, saved, rows]) => {
    const decode = async (from) => createImageBitmap(await (await fetch(from)).blob(),
                                                     { colorSpaceConversion: "none", premultiplyAlpha: "none" });
    const pixels = (bitmap) => {
      const context = new OffscreenCanvas(bitmap.width, bitmap.height).getContext("2d");
      context.drawImage(bitmap, 0, 0);
      return context.getImageData(0, 0, bitmap.width, bitmap.height).data;
    };
    const canvas = saved ? await decode(saved) : document.getElementById("screen");
    const bitmap = await decode(url);
    if (bitmap.width !== canvas.width || bitmap.height !== canvas.height) {
      return `the canvas is ${canvas.width}x${canvas.height}, the shot ${bitmap.width}x${bitmap.height}`;
    }
    const want = pixels(bitmap);
    const got = saved ? pixels(canvas)
                      : canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let differing = 0;
    let first = "";
    const end = rows ? rows * canvas.width * 4 : want.length;
    for (let i = 0; i < end; i += 4) {
      if (want[i] !== got[i] || want[i + 1] !== got[i + 1] || want[i + 2] !== got[i + 2]) {
        if (!differing) {
          const pixel = i / 4;
          first = ` (first at ${pixel % canvas.width},${Math.floor(pixel / canvas.width)}: ` +
                  `${got.slice(i, i + 3)} instead of ${want.slice(i, i + 3)})`;
        }
        ++differing;
      }
    }
    return differing ? `${differing} pixels differ${first}` : "";
  }, [shotUrl, savedUrl, rows]);
}

// The frame on the page's canvas now, named as the page saves it ("demo-6.014.png"), against
// the native --shot at that time for the same keys.
async function checkFrameOnScreen({ page }, keys, label, failures) {
  const name = await page.evaluate(() => document.body.dataset.frame);
  const [, program, at] = name.match(/^(.*)-([0-9.]+)\.png$/);
  nativeShot({ program, keys, at: Number(at) }, name);
  const difference = await compareWithShot(page, `/shots/${name}`);
  if (difference) failures.push(`${label}, ${name}: ${difference}`);
  console.log(`${label}: ${name}, ${difference || "same frame"}`);
  return name;
}

// Waits until the page shows a frame other than `name`, paused.
function frameOtherThan({ waitFor }, name) {
  return waitFor((before) => document.body.dataset.frame !== before &&
                             document.body.dataset.paused === "1", name, 30000);
}

async function checkFrames(driver, base, failures) {
  const { page } = driver;
  for (const [index, frame] of FRAMES.entries()) {
    const name = `${frame.program}-${index}.png`;
    const inspected = frame.inspect ? " --inspect" : "";
    const label = `${frame.program} --keys '${frame.keys}'${inspected} at ${frame.at} s`;
    nativeShot(frame, name);
    const keys = frame.keys ? `&keys=${encodeURIComponent(frame.keys)}` : "";
    const inspect = frame.inspect ? "&inspect=1" : "";
    const query = `program=${frame.program}${keys}${inspect}&max-seconds=${frame.at}`;
    const result = await runPage(driver, base, query);
    if (result.error) {
      failures.push(`${label}: ${result.error}`);
      continue;
    }
    if (HEARS && result.audioSeconds < frame.at - AUDIO_SHORT_SECONDS) {
      failures.push(`${label}: ${result.audioSeconds} s of sound queued`);
    }
    const difference = await compareWithShot(page, `/shots/${name}`);
    if (difference) failures.push(`${label}: ${difference}`);
    console.log(`${label}: ${difference || "same frame"}, ${result.audioSeconds.toFixed(3)} s of sound`);
  }
}

// t= starts there; the window's keys and the page's buttons and timeline pause, step and seek,
// back (a replay) and forward (running ahead), each to the frame --shot writes at the time the
// page names it by; and the frame saved is that frame.
async function checkTransport(driver, base, failures) {
  const { page, waitFor } = driver;
  const keys = "1:3";
  await page.goto(`${base}/?program=demo&keys=${keys}&t=6&autostart=1`);
  await waitFor(() => document.body.dataset.frame, null, 30000);
  await page.keyboard.down("Control");
  await page.keyboard.press(" ");
  await page.keyboard.up("Control");
  await waitFor(() => document.body.dataset.paused === "1", null, 10000);
  let name = await checkFrameOnScreen(driver, keys, "paused after t=6", failures);
  const started = Number(name.match(/-([0-9.]+)\.png$/)[1]);
  if (started < 6 || started > 8) failures.push(`t=6 started the page at ${started} s`);

  await page.keyboard.down("Control");
  await page.keyboard.press("ArrowLeft");
  await page.keyboard.up("Control");
  await frameOtherThan(driver, name);
  name = await checkFrameOnScreen(driver, keys, "5 s back by Ctrl+Left", failures);

  await page.click("#frame-forward");
  await frameOtherThan(driver, name);
  name = await checkFrameOnScreen(driver, keys, "a frame forward by its button", failures);

  const bar = await page.evaluate(() => {
    const { left, top, width, height } = document.getElementById("timeline").getBoundingClientRect();
    return { left, top, width, height };
  });
  await page.mouse.click(bar.left + bar.width * 0.3, bar.top + bar.height / 2);
  await frameOtherThan(driver, name);
  name = await checkFrameOnScreen(driver, keys, "a click on the timeline at 30 %", failures);

  await checkPanelAndLookKeys(driver, keys, name, failures);

  // The page hands the PNG to the browser through a link's click: catch it there.
  await page.evaluate(() => {
    HTMLAnchorElement.prototype.click = function () {
      window.savedFrame = { name: this.download, url: this.href };
    };
  });
  await page.click("#save-frame");
  await waitFor(() => window.savedFrame, null, 10000);
  const saved = await page.evaluate(() => window.savedFrame);
  const difference = await compareWithShot(page, `/shots/${name}`, saved.url);
  if (saved.name !== name || difference) {
    failures.push(`Save frame gave ${saved.name} for ${name}: ${difference || "same frame"}`);
  }
}

// Paused on the frame `name`: Ctrl+I puts the inspector's panel beside it, as --inspect --shot
// paints it down to the interrupt rates (which count from when the panel opens), and a second
// Ctrl+I takes it away; Ctrl+L draws it through a CRT's glass (where the
// browser has WebGL) and a second Ctrl+L gives the sharp frame back.
async function checkPanelAndLookKeys(driver, keys, name, failures) {
  const { page, waitFor } = driver;
  const ctrl = async (key) => {
    await page.keyboard.down("Control");
    await page.keyboard.press(key);
    await page.keyboard.up("Control");
  };
  const screenWidth = (width) =>
    waitFor((wanted) => document.getElementById("screen").width === wanted, width, 10000);
  const [, program, at] = name.match(/^(.*)-([0-9.]+)\.png$/);
  const inspected = `inspected-${name}`;
  nativeShot({ program, keys, at: Number(at), inspect: true }, inspected);
  await ctrl("i");
  await screenWidth(1040);
  const withPanel = await compareWithShot(page, `/shots/${inspected}`, "", PANEL_ROWS_BEFORE_RATES);
  await ctrl("i");
  await screenWidth(320);
  const alone = await compareWithShot(page, `/shots/${name}`);
  console.log(`Ctrl+I twice on ${name}: ${withPanel || "the panel as --inspect --shot"}, ` +
              `then ${alone || "the frame alone"}`);
  if (withPanel || alone) failures.push(`Ctrl+I on ${name}: ${withPanel || alone}`);

  const drawnThroughWebgl = () => document.getElementById("screen").getContext("2d") === null;
  const hasWebgl = await page.evaluate(() => !!document.createElement("canvas").getContext("webgl"));
  await ctrl("l");
  if (hasWebgl) await waitFor(drawnThroughWebgl, null, 10000);
  await ctrl("l");
  await waitFor((webgl) => !webgl || document.getElementById("screen").getContext("2d") !== null,
                hasWebgl, 10000);
  const sharp = await compareWithShot(page, `/shots/${name}`);
  console.log(`Ctrl+L twice on ${name}: ${hasWebgl ? "through WebGL, then " : ""}` +
              `${sharp || "the sharp frame"}`);
  if (sharp) failures.push(`Ctrl+L twice on ${name}: ${sharp}`);
}

// The on-screen keys type into the PC through the keyboard's path, into the key log: 3 at the
// greetings title skips to zoomer, which ends on its key, and the link to the moment keeps both:
// opened, it replays that run from there, frame for frame as --shot does with its keys.
async function checkTouchKeys(driver, base, failures) {
  const { page, waitFor } = driver;
  await page.goto(`${base}/?program=demo&autostart=1`);
  await waitFor(() => document.querySelector('#touch-keys button[data-usage="32"]'), null, 30000);
  await sleep(300);
  await page.click('#touch-keys button[data-usage="32"]');
  await waitFor(() => document.body.dataset.program === "zoomer", null, 30000);
  await sleep(300);
  await page.click('#touch-keys button[data-usage="44"]');
  await waitFor(() => document.body.dataset.program === "finale", null, 30000);
  await page.click("#copy-link");
  await waitFor(() => document.body.dataset.link, null, 10000);
  const link = new URL(await page.evaluate(() => document.body.dataset.link));
  const typed = (link.searchParams.get("keys") || "").split(",").map((key) => key.split(":")[1]);
  if (typed.join(",") !== "3,space" || !link.searchParams.has("t")) {
    failures.push(`touch keys: the link to the moment is ${link}`);
    return;
  }
  console.log(`touch keys 3 and Any key took the demo to finale: ${link.search}`);
  await page.goto(`${link.href}&autostart=1`);
  await waitFor(() => document.body.dataset.frame, null, 30000);
  await page.click("#play");
  await waitFor(() => document.body.dataset.paused === "1", null, 10000);
  await checkFrameOnScreen(driver, link.searchParams.get("keys"), "the link to the moment, opened", failures);
}

// Any key ends zoomer; Ctrl+C typed into the page is the PC's Ctrl-C, and DOS ends finale at
// its question.
async function checkTypedKeys({ page, waitFor }, base, failures) {
  const cases = [
    { program: "zoomer", keys: ["x"], exit: "terminated" },
    { program: "finale", keys: ["Control+c"], exit: "ctrl_c" },
  ];
  for (const { program, keys, exit } of cases) {
    await page.goto(`${base}/?program=${program}&max-seconds=30&autostart=1`);
    await waitFor(() => document.body.dataset.state === "running", null, 30000);
    await sleep(500);
    for (const key of keys) {
      const [held, pressed] = key.includes("+") ? key.split("+") : [null, key];
      if (held) await page.keyboard.down(held);
      await page.keyboard.press(pressed);
      if (held) await page.keyboard.up(held);
    }
    await waitFor(() => document.body.dataset.state !== "running", null, 20000);
    const result = await page.evaluate(() => window.retraceResult);
    if (!result.report || result.report.exit !== exit) {
      failures.push(`${keys} typed into ${program}: ${JSON.stringify(result)}`);
    } else {
      console.log(`${keys} typed into the page ended ${program} at ${result.report.virtual_seconds} s`);
    }
  }
}

// A page that cannot run says why in one line before Start, naming the page's own option;
// an unpaced run says when it stopped at its time limit.
async function checkAddress({ page, waitFor }, base, failures) {
  const cases = [
    ["program=nosuch", "failed",
     "In the address: there is no program called nosuch: the page runs demo, greetings, zoomer or finale"],
    ["program=zoomer&keys=1:zz", "failed", "In the address: keys=: "],
    ["program=zoomer&t=soon", "failed", "In the address: t=: 'soon' is not a number of seconds"],
    ["program=zoomer&max-seconds=2&t=3", "failed", "In the address: t=: the run has ended by then (max-seconds=)"],
    ["program=zoomer&speed=2", "failed", "In the address: there is no option speed="],
    ["program=zoomer&max-seconds=2&headless=1&autostart=1", "ended", "Stopped at the time limit (max-seconds=2)"],
  ];
  for (const [query, state, line] of cases) {
    await page.goto(`${base}/?${query}`);
    await waitFor(() => ["ready", "ended", "failed"].includes(document.body.dataset.state), null, 30000);
    const [shown, said] = await page.evaluate(
      () => [document.body.dataset.state, document.getElementById("status").textContent]);
    if (shown !== state || !said.startsWith(line)) {
      failures.push(`${query}: the page is ${shown} and says '${said}'`);
    }
  }
}

// The CRT look, on a canvas large enough for two rows or more to each scan line, where the
// browser has WebGL; without it, or where the look's shader fails, look=crt says so and shows
// the sharp frame (the title's, shot by checkFrames).
async function checkCrtLook(driver, base, failures) {
  const { page } = driver;
  const hasWebgl = await page.evaluate(() => !!document.createElement("canvas").getContext("webgl"));
  if (!hasWebgl) {
    console.log(`look=crt: this ${browserName} has no WebGL here; only its fallback is checked`);
  }
  await driver.setViewport(1600, 1300);
  for (const frame of hasWebgl ? CRT_FRAMES : []) {
    const keys = frame.keys ? `&keys=${encodeURIComponent(frame.keys)}` : "";
    const label = `${frame.program} --keys '${frame.keys}' with look=crt at ${frame.at} s`;
    const query = `program=${frame.program}${keys}&look=crt&max-seconds=${frame.at}`;
    const result = await runPage(driver, base, query);
    const { rows, width } = await rowBrightness(page);
    const contrast = scanLineContrast(rows, frame.lines);
    if (result.error || rows.length < 2 * frame.lines || Math.abs(rows.length * 4 - width * 3) > 4) {
      failures.push(`${label}: ${result.error || `a ${width}x${rows.length} canvas`}`);
    } else if (!(contrast >= MIN_SCAN_LINE_CONTRAST)) {
      failures.push(`${label}: the scan lines are ${contrast.toFixed(2)} times as bright as their gaps`);
    }
    console.log(`${label}: ${frame.lines} lines ${contrast.toFixed(2)} times as bright as their gaps`);
  }
  await driver.setViewport(1280, 720);

  // Without WebGL, or where its shader fails, the page says so and draws the sharp frame.
  const fallbacks = [
    {
      label: "without WebGL",
      note: "no WebGL",
      hide: () => {
        const getContext = HTMLCanvasElement.prototype.getContext;
        HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
          return type === "webgl" ? null : getContext.call(this, type, ...rest);
        };
      },
    },
    {
      label: "with a shader that does not compile",
      note: "cannot draw the CRT look",
      hide: () => {
        const parameter = WebGLRenderingContext.prototype.getShaderParameter;
        WebGLRenderingContext.prototype.getShaderParameter = function (shader, name) {
          return name === this.COMPILE_STATUS ? false : parameter.call(this, shader, name);
        };
      },
    },
  ];
  for (const fallback of hasWebgl ? fallbacks : fallbacks.slice(0, 1)) {
    const plain = await driver.newPage(fallback.hide);
    await plain.page.goto(`${base}/?program=greetings&look=crt&max-seconds=1.5&autostart=1`);
    await plain.waitFor(() => document.body.dataset.state === "running", null, 30000);
    const note = await plain.page.evaluate(() => document.getElementById("status").textContent);
    await plain.waitFor(() => document.body.dataset.state === "ended", null, 60000);
    const title = FRAMES.findIndex((frame) => frame.program === "greetings" && frame.at === 1.5);
    const sharp = await compareWithShot(plain.page, `/shots/greetings-${title}.png`);
    if (!note.includes(fallback.note) || sharp) {
      failures.push(`look=crt ${fallback.label}: the page said '${note}'; ${sharp || "same frame"}`);
    }
    console.log(`look=crt ${fallback.label}: '${note}', ${sharp || "the sharp frame"}`);
    await plain.page.close();
  }
}

// The mean brightness of each row of the canvas as drawn (WebGL's drawing read back through 2D).
function rowBrightness(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const copy = new OffscreenCanvas(canvas.width, canvas.height).getContext("2d");
    copy.drawImage(canvas, 0, 0);
    const pixels = copy.getImageData(0, 0, canvas.width, canvas.height).data;
    const rows = [];
    for (let y = 0, i = 0; y < canvas.height; ++y) {
      let sum = 0;
      for (let x = 0; x < canvas.width; ++x, i += 4) {
        sum += pixels[i] + pixels[i + 1] + pixels[i + 2];
      }
      rows.push(sum / canvas.width);
    }
    return { rows, width: canvas.width };
  });
}

// How much brighter the rows at the centres of `lines` scan lines are than the rows between them.
function scanLineContrast(rows, lines) {
  const beam = { sum: 0, count: 0 };
  const gap = { sum: 0, count: 0 };
  rows.forEach((value, y) => {
    const position = ((y + 0.5) * lines) / rows.length;
    const offset = Math.abs(position - Math.floor(position) - 0.5);
    const where = offset < BEAM_PITCHES ? beam : offset > GAP_PITCHES ? gap : null;
    if (where) {
      where.sum += value;
      where.count += 1;
    }
  });
  return beam.sum / beam.count / (gap.sum / gap.count);
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}`;
  const driver = await launch();
  const failures = [];
  try {
    driver.page.on("pageerror", (error) => failures.push(`page error: ${error.message}`));
    await checkFrames(driver, base, failures);
    await checkCrtLook(driver, base, failures);
    await checkTransport(driver, base, failures);
    await checkTouchKeys(driver, base, failures);
    await checkTypedKeys(driver, base, failures);
    await checkAddress(driver, base, failures);
    // The page has everything it asks for, its icon included.
    if (missing.length) failures.push(`the page asked for what the site lacks: ${missing.join(" ")}`);
  } finally {
    await driver.browser.close();
    server.close();
  }
  if (failures.length) {
    console.error(failures.join("\n"));
    process.exit(1);
  }
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
