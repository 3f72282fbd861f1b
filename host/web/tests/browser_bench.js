// Measures the web page in Debian's headless Chromium: the CPU that the browser takes per
// second of a paced run (all its processes, from /proc, sound playing), the speed of an unpaced run
// (headless=1) against real time, and the wall time a seek on the timeline takes to show its
// frame (forward: running ahead; back: a replay from the start).
//   node browser_bench.js SITE_DIR [seeks]   (seeks: only the seeks)
"use strict";
const { chromium } = require("playwright-core");
const fs = require("fs");
const http = require("http");
const path = require("path");

const siteDir = process.argv[2];
// Stretches of each program with their key scripts, up to a virtual time limit.
const RUNS = [
  { name: "the whole demo", query: "program=demo&keys=3:1,50:space,62:x,90:y", seconds: 150 },
  { name: "greetings, title and 360x480 effect", query: "program=greetings&keys=2:2", seconds: 20 },
  { name: "the same, with the inspector", query: "program=greetings&keys=2:2&inspect=1", seconds: 20 },
  { name: "the same, through the CRT look", query: "program=greetings&keys=2:2&look=crt", seconds: 20 },
  { name: "zoomer", query: "program=zoomer&keys=8:space", seconds: 10 },
  { name: "finale with music", query: "program=finale&keys=0.5:y", seconds: 33 },
];
const TICKS_PER_SECOND = 100;  // USER_HZ, the unit of /proc/PID/stat's times

function serve() {
  const server = http.createServer((request, response) => {
    const name = path.basename(new URL(request.url, "http://localhost").pathname) || "index.html";
    fs.readFile(path.join(siteDir, name), (error, bytes) => {
      if (error) return response.writeHead(404).end();
      const types = { ".html": "text/html", ".js": "text/javascript" };
      response.writeHead(200, { "Content-Type": types[path.extname(name)] || "application/octet-stream" });
      response.end(bytes);
    });
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

// CPU seconds used so far by the descendants of a process that are still alive.
function treeCpuSeconds(root) {
  const parents = new Map();
  const cpu = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(Number(entry), Number(fields[1]));
      cpu.set(Number(entry), Number(fields[11]) + Number(fields[12]));
    } catch (error) {
      // The process ended while being read.
    }
  }
  let total = 0;
  for (const [pid, ticks] of cpu) {
    for (let p = parents.get(pid); p; p = parents.get(p)) {
      if (p === root) {
        total += ticks;
        break;
      }
    }
  }
  return total / TICKS_PER_SECOND;
}

async function run(page, base, query) {
  await page.goto(`${base}/?${query}&autostart=1`);
  await page.waitForFunction(() => ["ended", "failed"].includes(document.body.dataset.state),
                             null, { timeout: 300000 });
  return page.evaluate(() => window.retraceResult);
}

// Seeks across the whole demo by clicks on the timeline, paused: each from the click until the
// page shows the frame sought.
const SEEKS = [0.98, 0.05, 0.9, 0.6, 0.99];
async function measureSeeks(page, base) {
  await page.goto(`${base}/?${RUNS[0].query}&autostart=1`);
  await page.waitForFunction(() => document.body.dataset.frame, null, { timeout: 60000 });
  await page.click("#play");
  await page.waitForFunction(() => document.body.dataset.paused === "1");
  // The timeline's length is the run's, once the course is known as far as the keys go.
  await page.waitForFunction(() => !document.getElementById("time").textContent.includes("+"));
  const bar = await page.evaluate(() => {
    const { left, top, width, height } = document.getElementById("timeline").getBoundingClientRect();
    return { left, top, width, height };
  });
  for (const fraction of SEEKS) {
    const before = await page.evaluate(() => document.body.dataset.frame);
    const started = Date.now();
    await page.mouse.click(bar.left + bar.width * fraction, bar.top + bar.height / 2);
    await page.waitForFunction((frame) => document.body.dataset.frame !== frame, before,
                               { timeout: 60000, polling: 5 });
    const after = await page.evaluate(() => document.body.dataset.frame);
    console.log(`seek from ${before} to ${after}: ${((Date.now() - started) / 1000).toFixed(2)} s`);
  }
}

async function main() {
  const server = await serve();
  const base = `http://127.0.0.1:${server.address().port}`;
  const browser = await chromium.launch({
    executablePath: "/usr/bin/chromium",
    args: ["--no-sandbox", "--autoplay-policy=no-user-gesture-required"],
  });
  const page = await browser.newPage();
  await measureSeeks(page, base);
  if (process.argv[3] === "seeks") {
    await browser.close();
    server.close();
    return;
  }
  console.log("run                                  paced: CPU per virtual s, wall s per virtual s" +
              "   unpaced: x real time");
  for (const { name, query, seconds } of RUNS) {
    const limit = `${query}&max-seconds=${seconds}`;
    await page.goto("about:blank");
    const cpuBefore = treeCpuSeconds(process.pid);
    const paced = await run(page, base, limit);
    const cpu = (treeCpuSeconds(process.pid) - cpuBefore) / paced.report.virtual_seconds;
    const unpaced = await run(page, base, `${limit}&headless=1`);
    const speed = unpaced.report.virtual_seconds / unpaced.wallSeconds;
    const pace = paced.wallSeconds / paced.report.virtual_seconds;
    console.log(`${name.padEnd(38)} ${(cpu * 100).toFixed(0).padStart(3)} % of a core, ` +
                `${pace.toFixed(3)}${speed.toFixed(1).padStart(26)}`);
  }
  await browser.close();
  server.close();
}

main().catch((error) => {
  console.error(error.stack || String(error));
  process.exit(1);
});
