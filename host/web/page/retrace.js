// The page around the web front end: reads the options from the address, fetches the module
// with finale's archive behind it, and gives the running program its canvas, sound and keys
// (Module.retracePage, called from page_bridge.cpp).
//
// Address options, as on the host command line:
//   program=greetings|zoomer|finale|demo  keys=3:space,...  sound=sb|covox|none
//   filter=card|none  machine=386sx16|386dx33|486dx33|486dx2-66|pentium90
//   max-seconds=S (stop at virtual time S; the canvas keeps that frame)
//   headless=1 (run as fast as possible and report the speed)  autostart=1 (no Start button;
//   silent until the visitor's first click or key)
//   inspect=1 (the inspector's panel beside the picture, see inspect.js)
//   look=sharp|crt (the machine's pixels, or a CRT's glass: see look.js)
"use strict";

(function () {
  const params = new URLSearchParams(location.search);
  const program = params.get("program") || "demo";
  const sound = params.get("sound") || "sb";
  const headless = params.get("headless") === "1";
  const inspecting = RetraceInspect.wanted(params);
  const body = document.body;
  const canvas = document.getElementById("screen");
  const stage = document.getElementById("stage");
  const startButton = document.getElementById("start");
  const statusLine = document.getElementById("status");

  function say(text) {
    statusLine.textContent = text;
  }
  function cannotRun(sentence) {
    body.dataset.state = "failed";
    startButton.disabled = true;
    say(sentence);
  }

  function hostArguments() {
    const args = [program];
    for (const name of ["keys", "sound", "filter", "machine", "max-seconds", "look"]) {
      if (params.has(name)) args.push("--" + name, params.get(name));
    }
    if (headless) args.push("--headless");
    if (inspecting) args.push("--inspect");
    return args;
  }

  // The browser's key names as USB usages, the numbers SDL's scancodes use; the C++ side turns
  // them into PC scan codes through the window's table.
  const USAGES = {
    Enter: 40, Escape: 41, Backspace: 42, Tab: 43, Space: 44, Minus: 45, Equal: 46,
    BracketLeft: 47, BracketRight: 48, Backslash: 49, Semicolon: 51, Quote: 52, Backquote: 53,
    Comma: 54, Period: 55, Slash: 56, CapsLock: 57, PrintScreen: 70, ScrollLock: 71,
    Insert: 73, Home: 74, PageUp: 75, Delete: 76, End: 77, PageDown: 78, ArrowRight: 79,
    ArrowLeft: 80, ArrowDown: 81, ArrowUp: 82, NumLock: 83, NumpadDivide: 84,
    NumpadMultiply: 85, NumpadSubtract: 86, NumpadAdd: 87, NumpadEnter: 88, NumpadDecimal: 99,
    IntlBackslash: 100, ControlLeft: 224, ShiftLeft: 225, AltLeft: 226, ControlRight: 228,
    ShiftRight: 229, AltRight: 230,
  };
  for (let i = 0; i < 26; ++i) USAGES["Key" + String.fromCharCode(65 + i)] = 4 + i;
  for (let i = 1; i <= 9; ++i) USAGES["Digit" + i] = 29 + i;
  USAGES.Digit0 = 39;
  for (let i = 1; i <= 12; ++i) USAGES["F" + i] = 57 + i;
  for (let i = 1; i <= 9; ++i) USAGES["Numpad" + i] = 88 + i;
  USAGES.Numpad0 = 98;
  const KEY_RELEASE = 0x100;
  // Keys the browser keeps for itself: reload, full screen, developer tools.
  const BROWSER_KEYS = new Set(["F5", "F11", "F12"]);

  // Ctrl is the PC's Ctrl key, and Ctrl+C reaches the PC as its Ctrl-C; the browser keeps its
  // other Ctrl shortcuts (reload, new tab...) and everything typed with the Meta key.
  const PC_CTRL_KEYS = new Set(["ControlLeft", "ControlRight", "KeyC"]);

  const keyEvents = [];
  const keysDown = new Set();
  function onKey(event) {
    const usage = USAGES[event.code];
    if (usage === undefined || event.metaKey) return;
    const release = event.type === "keyup";
    if (release) keysDown.delete(usage);
    else keysDown.add(usage);
    keyEvents.push(release ? usage | KEY_RELEASE : usage);
    const browserShortcut = event.ctrlKey && !PC_CTRL_KEYS.has(event.code);
    if (!BROWSER_KEYS.has(event.code) && !browserShortcut) event.preventDefault();
  }
  // Keys held when the page loses the focus (a shortcut that opens a tab) never see their
  // release here: let them go, so that Ctrl does not stay down on the PC.
  function releaseKeysDown() {
    for (const usage of keysDown) keyEvents.push(usage | KEY_RELEASE);
    keysDown.clear();
  }

  // {context, next, queued}: next is the frame where the queue ends, queued all frames queued.
  let audio = null;
  function openAudio() {
    if (sound === "none" || headless || !window.AudioContext) return;
    audio = { context: new AudioContext(), next: 0, queued: 0 };
    const resume = () => audio.context.resume();
    for (const type of ["pointerdown", "keydown"]) addEventListener(type, resume);
  }

  let look = null;
  let image = null;
  function present(rgb, width, height) {
    if (look) {
      look.present(rgb, width, height);
      return;
    }
    if (!image || image.width !== width || image.height !== height) {
      canvas.width = width;
      canvas.height = height;
      image = new ImageData(width, height);
      smoothWhenSmaller();
    }
    const rgba = image.data;
    for (let from = 0, to = 0; from < rgb.length; from += 3, to += 4) {
      rgba[to] = rgb[from];
      rgba[to + 1] = rgb[from + 1];
      rgba[to + 2] = rgb[from + 2];
      rgba[to + 3] = 255;
    }
    canvas.getContext("2d").putImageData(image, 0, 0);
  }

  // Sharp pixels where the canvas is shown at least as large as the frame; where the frame has
  // more pixels than the screen gives it (text mode's 720 columns in 640), the browser's smooth
  // scaling averages them instead of dropping whole columns of the characters.
  function smoothWhenSmaller() {
    const shownWidth = parseFloat(canvas.style.width) * devicePixelRatio;
    const shownHeight = parseFloat(canvas.style.height) * devicePixelRatio;
    const smaller = shownWidth < canvas.width || shownHeight < canvas.height;
    canvas.style.imageRendering = smaller ? "auto" : "";
  }

  // A 4:3 picture (or the inspector's, in its own shape): whole multiples of its unit where
  // they fit, else as large as fits.
  function fitCanvas() {
    const unit = RetraceInspect.pictureUnit(inspecting);
    const width = stage.clientWidth;
    const height = stage.clientHeight;
    const scale = Math.floor(Math.min(width / unit.width, height / unit.height));
    const shown =
      scale >= 1 ? unit.width * scale : Math.min(width, (height * unit.width) / unit.height);
    canvas.style.width = shown + "px";
    canvas.style.height = (shown * unit.height) / unit.width + "px";
    smoothWhenSmaller();
  }

  const page = {
    programFile: null,
    present,
    nextKeyEvent: () => (keyEvents.length ? keyEvents.shift() : -1),
    audioRate: () => (audio ? audio.context.sampleRate : 0),
    audioQueued() {
      if (audio.context.state !== "running") return -1;
      const now = Math.round(audio.context.currentTime * audio.context.sampleRate);
      return Math.max(0, audio.next - now);
    },
    playAudio(samples) {
      const context = audio.context;
      const buffer = context.createBuffer(1, samples.length, context.sampleRate);
      const channel = buffer.getChannelData(0);
      for (let i = 0; i < samples.length; ++i) channel[i] = samples[i] / 32768;
      const source = context.createBufferSource();
      source.buffer = buffer;
      source.connect(context.destination);
      const now = Math.ceil(context.currentTime * context.sampleRate);
      const at = Math.max(audio.next, now);
      source.start(at / context.sampleRate);
      audio.next = at + samples.length;
      audio.queued += samples.length;
    },
    restartAudio() {
      audio.next = Math.ceil(audio.context.currentTime * audio.context.sampleRate);
    },
    finished(reportJson, error, wallSeconds) {
      const report = reportJson ? JSON.parse(reportJson) : null;
      const audioSeconds = audio ? audio.queued / audio.context.sampleRate : 0;
      window.retraceResult = { report, error, wallSeconds, audioSeconds };
      body.dataset.state = error ? "failed" : "ended";
      if (error) {
        say(program + ": " + error);
      } else if (headless) {
        const speed = report.virtual_seconds / wallSeconds;
        say(`${report.virtual_seconds.toFixed(1)} virtual seconds in ${wallSeconds.toFixed(2)} s: ` +
            `${speed.toFixed(1)} times real time`);
      } else {
        say(report.exit === "timeout" ? `Stopped at ${report.virtual_seconds} s.` : "The end.");
      }
      if (!error && report.late_frames > 0) {
        say(`${statusLine.textContent} ${report.late_frames} late frames, ` +
            `${(report.busy * 100).toFixed(0)} % busy.`);
      }
    },
  };

  function start() {
    startButton.hidden = true;
    body.dataset.state = "running";
    say(headless ? "Running as fast as possible…" : "");
    // The inspector's picture stays in sharp pixels, as in the pictures of --inspect.
    look = RetraceLook.open(inspecting ? "sharp" : params.get("look"), canvas, say);
    openAudio();
    addEventListener("keydown", onKey);
    addEventListener("keyup", onKey);
    addEventListener("blur", releaseKeysDown);
    canvas.focus();
    Module.callMain(hostArguments());
  }

  if (typeof WebAssembly !== "object") {
    cannotRun("This browser cannot run the demo, because it has no WebAssembly.");
    return;
  }
  fitCanvas();
  addEventListener("resize", fitCanvas);
  document.addEventListener("fullscreenchange", fitCanvas);
  document.getElementById("fullscreen").addEventListener("click", () => {
    if (stage.requestFullscreen) stage.requestFullscreen();
  });
  startButton.addEventListener("click", start);

  const moduleBytes = Number(body.dataset.moduleBytes);
  window.Module = {
    retracePage: page,
    // retrace.bin is the module with finale's archive behind it: the module is its head, and
    // the whole file is every program's own file on the virtual drive.
    instantiateWasm(imports, receive) {
      WebAssembly.instantiate(page.programFile.subarray(0, moduleBytes), imports)
        .then((result) => receive(result.instance))
        .catch(() => cannotRun("This browser could not start the demo's WebAssembly module."));
      return {};
    },
    onRuntimeInitialized() {
      body.dataset.state = "ready";
      if (params.get("autostart") === "1") {
        start();
      } else {
        startButton.disabled = false;
        say("Press Start (sound needs a click).");
      }
    },
    onAbort: () => cannotRun("The demo stopped with an internal error."),
  };
  fetch("retrace.bin")
    .then((response) => {
      if (!response.ok) throw new Error(response.statusText);
      return response.arrayBuffer();
    })
    .then((bytes) => {
      page.programFile = new Uint8Array(bytes);
      const loader = document.createElement("script");
      loader.src = "retrace_web.js";
      loader.onerror = () => cannotRun("The demo's loader could not be fetched from the server.");
      document.body.appendChild(loader);
    })
    .catch(() => cannotRun("The demo's module could not be fetched from the server."));
})();
