// The web page in Debian's headless Chromium, against the native headless runs of the same key
// scripts: the canvas at virtual time T must equal the native --shot T, pixel for pixel; the
// sound queued for WebAudio by then must last T at least, less the queue's depth; a key typed
// into the page must reach the program; and a page that cannot run must say so. With inspect=1
// the canvas must equal the native --inspect --shot T; with look=crt it must show the mode's
// scan lines, bright at their centres and dark between.
//   node browser_test.js SITE_DIR NATIVE_BUILD_DIR OUT_DIR
"use strict";
const { chromium } = require("playwright-core");
const { execFileSync } = require("child_process");
const fs = require("fs");
const http = require("http");
const path = require("path");

const [siteDir, nativeBuild, outDir] = process.argv.slice(2);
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

// Serves the site at / and the native shots at /shots/.
function serve() {
  const server = http.createServer((request, response) => {
    const url = new URL(request.url, "http://localhost");
    const file = url.pathname.startsWith("/shots/")
      ? path.join(outDir, path.basename(url.pathname))
      : path.join(siteDir, url.pathname === "/" ? "index.html" : path.basename(url.pathname));
    fs.readFile(file, (error, bytes) => {
      if (error) {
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

async function runPage(page, base, query) {
  await page.goto(`${base}/?${query}&autostart=1`);
  await page.waitForFunction(() => ["ended", "failed"].includes(document.body.dataset.state),
                             null, { timeout: 60000 });
  return page.evaluate(() => window.retraceResult);
}

// Differences between the canvas and a PNG, decoded without colour management.
function compareWithShot(page, shotUrl) {
  return page.evaluate(async (url) => {
    const canvas = document.getElementById("screen");
    const blob = await (await fetch(url)).blob();
    const bitmap = await createImageBitmap(blob, { colorSpaceConversion: "none", premultiplyAlpha: "none" });
    if (bitmap.width !== canvas.width || bitmap.height !== canvas.height) {
      return `the canvas is ${canvas.width}x${canvas.height}, the shot ${bitmap.width}x${bitmap.height}`;
    }
    const shot = new OffscreenCanvas(bitmap.width, bitmap.height).getContext("2d");
    shot.drawImage(bitmap, 0, 0);
    const want = shot.getImageData(0, 0, bitmap.width, bitmap.height).data;
    const got = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let differing = 0;
    let first = "";
    for (let i = 0; i < want.length; i += 4) {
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
  }, shotUrl);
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
  // Sound plays without a gesture, so that its path runs too.
  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: ["--no-sandbox", "--autoplay-policy=no-user-gesture-required"],
  });
  const failures = [];
  try {
    const page = await browser.newPage();
    page.on("pageerror", (error) => failures.push(`page error: ${error.message}`));

    for (const [index, frame] of FRAMES.entries()) {
      const name = `${frame.program}-${index}.png`;
      const inspected = frame.inspect ? " --inspect" : "";
      const label = `${frame.program} --keys '${frame.keys}'${inspected} at ${frame.at} s`;
      nativeShot(frame, name);
      const keys = frame.keys ? `&keys=${encodeURIComponent(frame.keys)}` : "";
      const inspect = frame.inspect ? "&inspect=1" : "";
      const query = `program=${frame.program}${keys}${inspect}&max-seconds=${frame.at}`;
      const result = await runPage(page, base, query);
      if (result.error) {
        failures.push(`${label}: ${result.error}`);
        continue;
      }
      if (result.audioSeconds < frame.at - AUDIO_SHORT_SECONDS) {
        failures.push(`${label}: ${result.audioSeconds} s of sound queued`);
      }
      const difference = await compareWithShot(page, `/shots/${name}`);
      if (difference) failures.push(`${label}: ${difference}`);
      console.log(`${label}: ${difference || "same frame"}, ${result.audioSeconds.toFixed(3)} s of sound`);
    }

    // The CRT look, on a canvas large enough for two rows or more to each scan line.
    await page.setViewportSize({ width: 1600, height: 1300 });
    for (const frame of CRT_FRAMES) {
      const keys = frame.keys ? `&keys=${encodeURIComponent(frame.keys)}` : "";
      const label = `${frame.program} --keys '${frame.keys}' with look=crt at ${frame.at} s`;
      const query = `program=${frame.program}${keys}&look=crt&max-seconds=${frame.at}`;
      const result = await runPage(page, base, query);
      const { rows, width } = await rowBrightness(page);
      const contrast = scanLineContrast(rows, frame.lines);
      if (result.error || rows.length < 2 * frame.lines || Math.abs(rows.length * 4 - width * 3) > 4) {
        failures.push(`${label}: ${result.error || `a ${width}x${rows.length} canvas`}`);
      } else if (!(contrast >= MIN_SCAN_LINE_CONTRAST)) {
        failures.push(`${label}: the scan lines are ${contrast.toFixed(2)} times as bright as their gaps`);
      }
      console.log(`${label}: ${frame.lines} lines ${contrast.toFixed(2)} times as bright as their gaps`);
    }
    await page.setViewportSize({ width: 1280, height: 720 });

    // Without WebGL, look=crt says so and shows the sharp frame (the title's, shot above).
    const plain = await browser.newPage();
    await plain.addInitScript(() => {
      const getContext = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (type, ...rest) {
        return type === "webgl" ? null : getContext.call(this, type, ...rest);
      };
    });
    await plain.goto(`${base}/?program=greetings&look=crt&max-seconds=1.5&autostart=1`);
    await plain.waitForFunction(() => document.body.dataset.state === "running");
    const note = await plain.evaluate(() => document.getElementById("status").textContent);
    await plain.waitForFunction(() => document.body.dataset.state === "ended", null, { timeout: 60000 });
    const title = FRAMES.findIndex((frame) => frame.program === "greetings" && frame.at === 1.5);
    const sharp = await compareWithShot(plain, `/shots/greetings-${title}.png`);
    if (!note.includes("no WebGL") || sharp) {
      failures.push(`look=crt without WebGL: the page said '${note}'; ${sharp || "same frame"}`);
    }
    console.log(`look=crt without WebGL: '${note}', ${sharp || "the sharp frame"}`);
    await plain.close();

    // Any key ends zoomer: a key pressed on the page must end it long before its time limit.
    await page.goto(`${base}/?program=zoomer&max-seconds=30&autostart=1`);
    await page.waitForFunction(() => document.body.dataset.state === "running");
    await page.waitForTimeout(500);
    await page.keyboard.press("x");
    await page.waitForFunction(() => document.body.dataset.state !== "running", null, { timeout: 20000 });
    const typed = await page.evaluate(() => window.retraceResult);
    if (!typed.report || typed.report.exit !== "terminated") {
      failures.push(`a key typed into the page did not end zoomer: ${JSON.stringify(typed)}`);
    } else {
      console.log(`a key typed into the page ended zoomer at ${typed.report.virtual_seconds} s`);
    }

    // Ctrl+C typed into the page is the PC's Ctrl-C: DOS ends finale at its question.
    await page.goto(`${base}/?program=finale&max-seconds=30&autostart=1`);
    await page.waitForFunction(() => document.body.dataset.state === "running");
    await page.waitForTimeout(500);
    await page.keyboard.down("Control");
    await page.keyboard.press("c");
    await page.keyboard.up("Control");
    await page.waitForFunction(() => document.body.dataset.state !== "running", null, { timeout: 20000 });
    const broken = await page.evaluate(() => window.retraceResult);
    if (!broken.report || broken.report.exit !== "ctrl_c") {
      failures.push(`Ctrl+C typed into the page did not end finale: ${JSON.stringify(broken)}`);
    } else {
      console.log(`Ctrl+C typed into the page ended finale at ${broken.report.virtual_seconds} s`);
    }

    // A page that cannot run says why, in one line.
    await runPage(page, base, "program=nosuch");
    const [state, line] = await page.evaluate(
      () => [document.body.dataset.state, document.getElementById("status").textContent]);
    if (state !== "failed" || line !== "nosuch: there is no program called nosuch") {
      failures.push(`an unknown program: the page is ${state} and says '${line}'`);
    }
  } finally {
    await browser.close();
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
