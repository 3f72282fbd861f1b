// The page around the web front end: reads the options from the address, fetches the module
// with finale's archive behind it, and gives the running program its canvas, sound, keys and
// controls (Module.retracePage, called from page_bridge.cpp; the controls in controls.js).
//
// Address options, as on the host command line:
//   program=greetings|zoomer|finale|demo  keys=3:space,...  sound=sb|covox|none
//   filter=card|none  machine=386sx16|386dx33|486dx33|486dx2-66|pentium90
//   max-seconds=S (stop at virtual time S; the canvas keeps that frame)
//   t=S (start showing at virtual time S, after running ahead to it)
//   headless=1 (run as fast as possible and report the speed)  autostart=1 (no Start button;
//   silent until the visitor's first click or key)
//   inspect=1 (the inspector's panel beside the picture, see inspect.js)
//   look=sharp|crt (the machine's pixels, or a CRT's glass: see look.js)
// They are checked when the page loads, before Start; an error names the page's option.
"use strict";

(function () {
  const params = new URLSearchParams(location.search);
  const program = params.get("program") || "demo";
  const sound = params.get("sound") || "sb";
  const headless = params.get("headless") === "1";
  let inspecting = RetraceInspect.wanted(params);
  // The look the visitor asked for (look=, Ctrl+L); the inspector's picture stays sharp.
  let chosenLook = params.get("look") || "sharp";
  // The page's options with a value, and the host option each one passes on.
  const HOST_OPTIONS = {
    keys: "--keys", sound: "--sound", filter: "--filter", machine: "--machine",
    "max-seconds": "--max-seconds", t: "--from", look: "--look",
  };
  // The page's flags (=1 or =0), and the host flag each one passes on when 1 (none: the page's).
  const FLAGS = { headless: "--headless", inspect: "--inspect", autostart: null };
  const body = document.body;
  let canvas = document.getElementById("screen");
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
    for (const [name, option] of Object.entries(HOST_OPTIONS)) {
      if (params.has(name)) args.push(option, params.get(name));
    }
    for (const [name, flag] of Object.entries(FLAGS)) {
      if (flag && params.get(name) === "1") args.push(flag);
    }
    return args;
  }

  // What is wrong with the address, in the page's own terms ("" when nothing): the options
  // the page does not know or a flag that is not 1 or 0 here, the rest by the front end.
  function addressError() {
    const known = ["program", ...Object.keys(HOST_OPTIONS), ...Object.keys(FLAGS)];
    for (const [name, value] of params) {
      if (!known.includes(name)) {
        return `there is no option ${name}= (the page takes ${known.map((n) => n + "=").join(" ")})`;
      }
      if (name in FLAGS && value !== "1" && value !== "0") {
        return `${name}=${value}: it is 1 or 0`;
      }
    }
    const error = Module.ccall("retrace_page_check", "string", ["string"],
                               [hostArguments().join("\n")]);
    const pageName = {};
    for (const [name, option] of [...Object.entries(HOST_OPTIONS), ...Object.entries(FLAGS)]) {
      if (option) pageName[option] = name + "=";
    }
    return error.replace(/--[a-z-]+/g, (option) => pageName[option] || option);
  }

  // The browser's key names as USB usages, the numbers SDL's scancodes use; the front end
  // takes them as the window takes SDL's key presses.
  const USAGES = {
    Enter: 40, Escape: 41, Backspace: 42, Tab: 43, Space: 44, Minus: 45, Equal: 46,
    BracketLeft: 47, BracketRight: 48, Backslash: 49, Semicolon: 51, Quote: 52, Backquote: 53,
    Comma: 54, Period: 55, Slash: 56, CapsLock: 57, PrintScreen: 70, ScrollLock: 71,
    Insert: 73, Home: 74, PageUp: 75, Delete: 76, End: 77, PageDown: 78, ArrowRight: 79,
    ArrowLeft: 80, ArrowDown: 81, ArrowUp: 82, NumLock: 83, NumpadDivide: 84,
    NumpadMultiply: 85, NumpadSubtract: 86, NumpadAdd: 87, NumpadEnter: 88, NumpadDecimal: 99,
    IntlBackslash: 100, Pause: 72, ControlLeft: 224, ShiftLeft: 225, AltLeft: 226, ControlRight: 228,
    ShiftRight: 229, AltRight: 230,
  };
  for (let i = 0; i < 26; ++i) USAGES["Key" + String.fromCharCode(65 + i)] = 4 + i;
  for (let i = 1; i <= 9; ++i) USAGES["Digit" + i] = 29 + i;
  USAGES.Digit0 = 39;
  for (let i = 1; i <= 12; ++i) USAGES["F" + i] = 57 + i;
  for (let i = 1; i <= 9; ++i) USAGES["Numpad" + i] = 88 + i;
  USAGES.Numpad0 = 98;
  // Keys the browser keeps for itself: reload, full screen, developer tools.
  const BROWSER_KEYS = new Set(["F5", "F11", "F12"]);

  // Ctrl is the PC's Ctrl key, and Ctrl+C reaches the PC as its Ctrl-C; with Ctrl the window's
  // keys move about in the run (Space pause, comma and period a frame, the arrows 5 and 30
  // seconds, Home the start, S saves the frame). The browser keeps its other Ctrl shortcuts
  // (reload, new tab...) and everything typed with the Meta key.
  const PAGE_CTRL_KEYS = new Set(["ControlLeft", "ControlRight", "KeyC", "Space", "Comma",
    "Period", "ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Home", "KeyS", "KeyI", "KeyL"]);
  // SDL's modifier bits (KMOD_LSHIFT, KMOD_LCTRL, KMOD_LALT) and the bridge's packing of them.
  const KMOD = { shift: 0x1, ctrl: 0x40, alt: 0x100 };
  const MODIFIERS = 0x200;
  const KEY_REPEAT = 0x10000000;
  const SEEK = 100;

  // Key presses and the controls' moves, taken by the front end at each frame. A key stroke is
  // a press: the PC sees it released a moment later, as a key script types it.
  const keyEvents = [];
  const commands = [];
  function onKey(event) {
    const usage = USAGES[event.code];
    if (usage === undefined || event.metaKey) return;
    // Ctrl+L changes how the page draws, which the program never sees.
    if (event.ctrlKey && event.code === "KeyL") {
      event.preventDefault();
      if (!event.repeat) {
        chosenLook = chosenLook === "crt" ? "sharp" : "crt";
        useLook();
      }
      return;
    }
    const held = (event.shiftKey ? KMOD.shift : 0) | (event.ctrlKey ? KMOD.ctrl : 0) |
                 (event.altKey ? KMOD.alt : 0);
    keyEvents.push(usage + MODIFIERS * held + (event.repeat ? KEY_REPEAT : 0));
    const browserShortcut = event.ctrlKey && !PAGE_CTRL_KEYS.has(event.code);
    if (!BROWSER_KEYS.has(event.code) && !browserShortcut) event.preventDefault();
  }
  // A seek replaces one still waiting: a drag on the timeline seeks once a frame.
  function send(command) {
    if (command.seek !== undefined) {
      const waiting = commands.findIndex((queued) => queued.seek !== undefined);
      if (waiting >= 0) commands.splice(waiting, 1);
    }
    commands.push(command);
  }

  // {context, gain, next, queued}: gain the node the sound goes through, next the frame where the
  // queue ends, queued all frames queued.
  let audio = null;
  const FADE_SECONDS = 0.01;
  // A gain node into the speakers, silent until `from` and at full level a fade later.
  function newGain(context, from) {
    const gain = context.createGain();
    gain.gain.setValueAtTime(0, from);
    gain.gain.linearRampToValueAtTime(1, from + FADE_SECONDS);
    gain.connect(context.destination);
    return gain;
  }
  function openAudio() {
    if (sound === "none" || headless || !window.AudioContext) return;
    const context = new AudioContext();
    audio = { context, gain: newGain(context, 0), next: 0, queued: 0 };
    const resume = () => audio.context.resume();
    for (const type of ["pointerdown", "keydown"]) addEventListener(type, resume);
  }

  let look = null;
  let image = null;
  // The frame shown last: a view of the program's memory, which holds it until the next frame
  // (a view that the memory's growth has emptied is not used).
  let lastFrame = null;
  function present(rgb, width, height) {
    lastFrame = { rgb, width, height };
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
    copyToRgba(rgb, image.data);
    canvas.getContext("2d").putImageData(image, 0, 0);
  }

  // Draws in the look wanted from now on, and the frame on screen again. A canvas keeps the kind
  // of drawing it began with (2D or WebGL), so a change of kind takes a fresh one.
  function useLook() {
    const name = inspecting ? "sharp" : chosenLook;
    if (look || name === "crt") {
      const focused = document.activeElement === canvas;
      const fresh = canvas.cloneNode(false);
      canvas.replaceWith(fresh);
      canvas = fresh;
      image = null;
      if (focused) canvas.focus();
    }
    look = RetraceLook.open(name, canvas, say);
    const frame = lastFrame;
    if (frame && frame.rgb.length === frame.width * frame.height * 3) {
      present(frame.rgb, frame.width, frame.height);
    }
  }

  // The machine's own pixels of the frame shown last, for saving it: the canvas itself when it
  // holds them, or a copy in sharp pixels when it shows the CRT look.
  function framePicture() {
    if (!look) return canvas;
    const { rgb, width, height } = lastFrame;
    const picture = document.createElement("canvas");
    picture.width = width;
    picture.height = height;
    const pixels = new ImageData(width, height);
    copyToRgba(rgb, pixels.data);
    picture.getContext("2d").putImageData(pixels, 0, 0);
    return picture;
  }
  function copyToRgba(rgb, rgba) {
    for (let from = 0, to = 0; from < rgb.length; from += 3, to += 4) {
      rgba[to] = rgb[from];
      rgba[to + 1] = rgb[from + 1];
      rgba[to + 2] = rgb[from + 2];
      rgba[to + 3] = 255;
    }
  }

  // Sharp pixels where the canvas is shown at least as large as the frame; where the frame has
  // more pixels than the screen gives it (text mode's 720 columns in 640), the browser's smooth
  // scaling averages them instead of dropping whole columns of the characters.
  function smoothWhenSmaller() {
    const shownWidth = Math.round(parseFloat(canvas.style.width) * devicePixelRatio);
    const shownHeight = Math.round(parseFloat(canvas.style.height) * devicePixelRatio);
    const smaller = shownWidth < canvas.width || shownHeight < canvas.height;
    canvas.style.imageRendering = smaller ? "auto" : "";
  }

  // The largest picture of the frame's shape (4:3, or the inspector's own) that fits the
  // stage, in whole device pixels. Sharp pixels at any scale from the frame's own size up keep
  // every pixel of the frame on screen (some a device pixel wider than others); only a stage
  // smaller than the frame shows it smaller.
  function fitCanvas() {
    const unit = RetraceInspect.pictureUnit(inspecting);
    const width = Math.floor(stage.clientWidth * devicePixelRatio);
    const height = Math.floor(stage.clientHeight * devicePixelRatio);
    const shownWidth = Math.min(width, Math.floor((height * unit.width) / unit.height));
    canvas.style.width = shownWidth / devicePixelRatio + "px";
    canvas.style.height =
      Math.floor((shownWidth * unit.height) / unit.width) / devicePixelRatio + "px";
    smoothWhenSmaller();
  }

  let controls = null;
  const page = {
    programFile: null,
    present,
    nextKeyEvent: () => (keyEvents.length ? keyEvents.shift() : -1),
    nextCommand() {
      if (!commands.length) return -1;
      const command = commands.shift();
      if (command.seek === undefined) return command;
      page.commandSeconds = command.seek;
      return SEEK;
    },
    commandSeconds: 0,
    wantsCourse: () => controls.wantsCourse(),
    position: (position) => controls.position(position),
    saveFrame: (name) => controls.saveFrame(name),
    panelShown(shown) {
      inspecting = shown !== 0;
      useLook();
      fitCanvas();
    },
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
      source.connect(audio.gain);
      const now = Math.ceil(context.currentTime * context.sampleRate);
      const at = Math.max(audio.next, now);
      source.start(at / context.sampleRate);
      audio.next = at + samples.length;
      audio.queued += samples.length;
    },
    restartAudio() {
      audio.next = Math.ceil(audio.context.currentTime * audio.context.sampleRate);
    },
    // What is queued fades out over a few milliseconds; what comes next fades in.
    silenceAudio() {
      const context = audio.context;
      const at = context.currentTime;
      audio.gain.gain.setValueAtTime(audio.gain.gain.value, at);
      audio.gain.gain.linearRampToValueAtTime(0, at + FADE_SECONDS);
      const fading = audio.gain;
      setTimeout(() => fading.disconnect(), 1000 * (FADE_SECONDS + 0.1));
      audio.gain = newGain(context, at + FADE_SECONDS);
      page.restartAudio();
    },
    finished(reportJson, error, wallSeconds) {
      const report = reportJson ? JSON.parse(reportJson) : null;
      const audioSeconds = audio ? audio.queued / audio.context.sampleRate : 0;
      window.retraceResult = { report, error, wallSeconds, audioSeconds };
      body.dataset.state = error ? "failed" : "ended";
      if (controls) controls.ended();
      if (error) {
        say(program + ": " + error);
      } else if (headless) {
        const speed = report.virtual_seconds / wallSeconds;
        const how = report.exit === "timeout"
          ? `Stopped at the time limit (max-seconds=${params.get("max-seconds")})`
                                              : "The program ended";
        say(`${how}: ${report.virtual_seconds.toFixed(1)} virtual seconds in ` +
            `${wallSeconds.toFixed(2)} s, ${speed.toFixed(1)} times real time.`);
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
    useLook();
    openAudio();
    addEventListener("keydown", onKey);
    if (!headless) controls = retraceControls({
      send,
      type: (usage) => keyEvents.push(usage),
      frame: { picture: framePicture, width: () => (lastFrame ? lastFrame.width : 0) },
      say,
    });
    canvas.focus();
    Module.callMain(hostArguments());
  }

  if (typeof WebAssembly !== "object") {
    cannotRun("This browser cannot run the demo, because it has no WebAssembly.");
    return;
  }
  // The stage changes size with the window, full screen, and the controls as they show.
  new ResizeObserver(fitCanvas).observe(stage);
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
      const error = addressError();
      if (error) {
        cannotRun(`In the address: ${error}`);
        return;
      }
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
