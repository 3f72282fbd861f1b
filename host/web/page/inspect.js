// The inspector's panel (inspect=1): the program paints each frame beside its panel as the
// pictures of --inspect show it (the picture at 4:3, video memory and the beam's marks beside
// it, the palette and the figures under it), and the page shows that picture in square pixels.
"use strict";

const RetraceInspect = {
  wanted: (params) => params.get("inspect") === "1",
  // The shape that the canvas keeps, and the size of one whole multiple of it.
  pictureUnit: (inspecting) =>
    inspecting ? { width: 1040, height: 960 } : { width: 320, height: 240 },
};
