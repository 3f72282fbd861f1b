// The page's controls around the running program: play and pause, a frame back and forward,
// the timeline with the programs marked (click or drag to seek), a link to the moment on
// screen, saving the frame as a PNG, and on-screen keys for what the program on screen waits
// for, for a phone or a tablet without a keyboard.
//
// retrace.js makes them with retraceControls(...) once the run starts; the front end tells
// them where the run is after each frame (position) and asks them whether the timeline shows
// (wantsCourse).
"use strict";

// The window's moves in the order of the front end's Transport (transport_keys.h).
const TRANSPORT = {
  PAUSE: 0, FRAME_BACK: 1, FRAME_FORWARD: 2, BACK_5S: 3, FORWARD_5S: 4, BACK_30S: 5,
  FORWARD_30S: 6, TO_START: 7, SAVE_FRAME: 8,
};

// What each program waits for, by the frame on screen: greetings asks 1, 2 or 3 at its title
// (mode 13h, 320 wide) and takes Space in its 360-wide effect; zoomer ends on any key; finale
// asks y or n on the text screen (720 wide). Escape is on offer throughout. [label, USB usage].
const SPACE = ["Space", 44];
const ESCAPE = ["Esc", 41];
const TOUCH_KEYS = {
  greetings: (width) => (width === 320 ? [["1", 30], ["2", 31], ["3", 32]] : [SPACE]),
  zoomer: () => [["Any key", 44]],
  finale: (width) => (width === 720 ? [["y", 28], ["n", 17]] : []),
};

// How long the timeline keeps the run's course fresh after the pointer was over the controls.
const ACTIVE_MS = 3000;

function retraceControls({ send, type, frame, say }) {
  const controls = document.getElementById("controls");
  const playButton = document.getElementById("play");
  const timeline = document.getElementById("timeline");
  const played = document.getElementById("played");
  const knob = document.getElementById("knob");
  const marks = document.getElementById("marks");
  const timeText = document.getElementById("time");
  const touchKeys = document.getElementById("touch-keys");

  let now = null;  // the last position the front end told
  let course = null;  // {length, ended, marks}, the last the front end looked up
  let activeUntil = 0;
  let touchKeysFor = "";
  let marksDrawn = "";

  controls.hidden = false;
  timeline.hidden = false;
  for (const [id, move] of [["to-start", "TO_START"], ["frame-back", "FRAME_BACK"],
                            ["play", "PAUSE"], ["frame-forward", "FRAME_FORWARD"]]) {
    document.getElementById(id).addEventListener("click", () => send(TRANSPORT[move]));
  }
  document.getElementById("copy-link").addEventListener("click", copyLink);
  document.getElementById("save-frame").addEventListener("click", () => {
    if (now) saveFrame(now.frame);
  });
  for (const kind of ["pointermove", "pointerdown"]) {
    for (const area of [controls, timeline]) {
      area.addEventListener(kind, () => (activeUntil = performance.now() + ACTIVE_MS));
    }
  }

  // Click or drag on the timeline: a seek to the time under the pointer.
  let dragging = false;
  function seekAt(event) {
    if (!course || course.length <= 0) return;
    const bar = timeline.getBoundingClientRect();
    const fraction = Math.min(1, Math.max(0, (event.clientX - bar.left) / bar.width));
    send({ seek: fraction * course.length });
  }
  timeline.addEventListener("pointerdown", (event) => {
    dragging = true;
    timeline.setPointerCapture(event.pointerId);
    seekAt(event);
  });
  timeline.addEventListener("pointermove", (event) => dragging && seekAt(event));
  for (const kind of ["pointerup", "pointercancel"]) {
    timeline.addEventListener(kind, () => (dragging = false));
  }

  // The moment on screen as an address: the page's options, the keys typed so far, and t=
  // at the frame's time rounded up to the millisecond, where that frame still shows.
  function momentLink() {
    const url = new URL(location.href);
    url.searchParams.delete("autostart");
    if (now.keys) url.searchParams.set("keys", now.keys);
    else url.searchParams.delete("keys");
    url.searchParams.set("t", (Math.ceil(now.now * 1000) / 1000).toFixed(3));
    return url.href;
  }
  function copyLink() {
    if (!now) return;
    const link = momentLink();
    document.body.dataset.link = link;
    const shown = () => say(`The link to this moment: ${link}`);
    if (navigator.clipboard) {
      navigator.clipboard.writeText(link).then(() => say("Link to this moment copied."), shown);
    } else {
      shown();
    }
  }

  function saveFrame(name) {
    frame.picture().toBlob((blob) => {
      const link = document.createElement("a");
      link.href = URL.createObjectURL(blob);
      link.download = name;
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 1000);
    }, "image/png");
  }

  function showTouchKeys(program) {
    const offer = TOUCH_KEYS[program] ? TOUCH_KEYS[program](frame.width()) : [];
    const wanted = program + ":" + offer.map(([label]) => label).join(",");
    if (wanted === touchKeysFor) return;
    touchKeysFor = wanted;
    touchKeys.replaceChildren();
    for (const [label, usage] of [...offer, ESCAPE]) {
      const button = document.createElement("button");
      button.textContent = label;
      button.dataset.usage = usage;
      button.addEventListener("click", () => type(usage));
      touchKeys.appendChild(button);
    }
  }

  function percent(seconds) {
    return course && course.length > 0 ? `${Math.min(100, (100 * seconds) / course.length)}%` : "0%";
  }
  function drawTimeline() {
    played.style.width = percent(now.now);
    knob.style.left = percent(now.now);
    // The marks move only when the course does.
    const drawn = course ? `${course.length}:${course.marks}` : "";
    if (drawn !== marksDrawn) {
      marksDrawn = drawn;
      marks.replaceChildren();
      for (const mark of course ? course.marks : []) {
        const line = document.createElement("div");
        line.className = "mark";
        line.style.left = percent(mark);
        marks.appendChild(line);
      }
    }
    const length = course ? `${course.length.toFixed(1)}${course.ended ? "" : "+"}` : "…";
    timeText.textContent = `${now.now.toFixed(1)} / ${length} s`;
  }

  return {
    position(position) {
      now = position;
      if (position.length !== undefined) {
        course = { length: position.length, ended: position.ended, marks: position.marks };
      }
      // The page's state for scripts that drive it (its tests).
      document.body.dataset.paused = position.paused ? "1" : "0";
      document.body.dataset.program = position.program;
      document.body.dataset.frame = position.frame;
      playButton.textContent = position.paused ? "▶ Play" : "❚❚ Pause";
      drawTimeline();
      showTouchKeys(position.program);
    },
    wantsCourse: () => !course || (now && now.paused) || dragging || performance.now() < activeUntil,
    saveFrame,
    ended() {
      for (const button of controls.querySelectorAll(".transport, #touch-keys button")) {
        button.disabled = true;
      }
    },
  };
}
