// How the visitor sees the picture (look=sharp|crt). Sharp is the machine's own pixels, drawn
// by the page on a 2D canvas. The CRT look draws the frame through a VGA monitor's glass with
// WebGL: each of the monitor's scan lines a soft beam with dark gaps between (a mode of fewer
// than 350 lines is double scanned, 200 lines drawn as 400), brighter lines a little wider (a
// slight bloom) and the red, green and blue stripes of an aperture grille, at the canvas's own
// resolution. Its beam, bloom and mask are those of the CPU look of --video.
"use strict";

const RetraceLook = (() => {
  const VERTEX_SHADER = `
    attribute vec2 corner;
    void main() { gl_Position = vec4(corner, 0.0, 1.0); }`;

  const FRAGMENT_SHADER = `
    #ifdef GL_FRAGMENT_PRECISION_HIGH
    precision highp float;
    #else
    precision mediump float;
    #endif
    uniform sampler2D frame;
    uniform vec2 frameSize;   // the frame's pixels
    uniform vec2 outputSize;  // the canvas's pixels
    uniform float scanLines;  // the lines the monitor draws
    // The beam's spread in line pitches, narrow when dark and wider when bright; the gain gives
    // back what the gaps take away; the mask dims the colours of the other stripes.
    const float DARK_WIDTH = 0.22, BRIGHT_WIDTH = 0.32, GAIN = 1.3, MASK_OTHER = 180.0 / 256.0;

    vec3 pixel(float x, float row) {
      return texture2D(frame, vec2((x + 0.5) / frameSize.x, (row + 0.5) / frameSize.y)).rgb;
    }

    void main() {
      float position = (outputSize.y - gl_FragCoord.y) * scanLines / outputSize.y;
      float line = min(floor(position), scanLines - 1.0);
      float offset = position - (line + 0.5);  // from the line's centre
      float row = floor((line * frameSize.y + 0.5) / scanLines);
      // The beam sweeps the line continuously: neighbouring pixels blend where it passes.
      float x = clamp(gl_FragCoord.x * frameSize.x / outputSize.x - 0.5, 0.0, frameSize.x - 1.0);
      float left = floor(x);
      vec3 colour = mix(pixel(left, row), pixel(min(left + 1.0, frameSize.x - 1.0), row), x - left);
      float width = mix(DARK_WIDTH, BRIGHT_WIDTH, dot(colour, vec3(77.0, 150.0, 29.0) / 256.0));
      float weight = min(GAIN * exp(-offset * offset / (2.0 * width * width)), 1.0);
      float stripe = mod(floor(gl_FragCoord.x), 3.0);
      vec3 own = step(abs(vec3(stripe) - vec3(0.0, 1.0, 2.0)), vec3(0.5));
      gl_FragColor = vec4(colour * weight * mix(vec3(MASK_OTHER), vec3(1.0), own), 1.0);
    }`;

  // The scan lines a VGA monitor draws for a frame of `height` lines: at least 350.
  function monitorScanLines(height) {
    return height * Math.ceil(350 / height);
  }

  function compile(gl, type, source) {
    const shader = gl.createShader(type);
    gl.shaderSource(shader, source);
    gl.compileShader(shader);
    if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) {
      throw new Error(gl.getShaderInfoLog(shader));
    }
    return shader;
  }

  function crtLook(gl, canvas) {
    const program = gl.createProgram();
    gl.attachShader(program, compile(gl, gl.VERTEX_SHADER, VERTEX_SHADER));
    gl.attachShader(program, compile(gl, gl.FRAGMENT_SHADER, FRAGMENT_SHADER));
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) {
      throw new Error(gl.getProgramInfoLog(program));
    }
    gl.useProgram(program);

    gl.bindBuffer(gl.ARRAY_BUFFER, gl.createBuffer());
    gl.bufferData(gl.ARRAY_BUFFER, new Float32Array([-1, -1, 1, -1, -1, 1, 1, 1]), gl.STATIC_DRAW);
    const corner = gl.getAttribLocation(program, "corner");
    gl.enableVertexAttribArray(corner);
    gl.vertexAttribPointer(corner, 2, gl.FLOAT, false, 0, 0);

    gl.bindTexture(gl.TEXTURE_2D, gl.createTexture());
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.NEAREST);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
    gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);  // rows of RGB bytes, unpadded
    const uniform = (name) => gl.getUniformLocation(program, name);
    const frameSize = uniform("frameSize");
    const outputSize = uniform("outputSize");
    const scanLines = uniform("scanLines");

    return {
      present(rgb, width, height) {
        // The glass is drawn at the size the canvas is shown, in device pixels.
        const shownWidth = Math.round(canvas.clientWidth * devicePixelRatio) || 640;
        const shownHeight = Math.round(canvas.clientHeight * devicePixelRatio) || 480;
        if (canvas.width !== shownWidth || canvas.height !== shownHeight) {
          canvas.width = shownWidth;
          canvas.height = shownHeight;
        }
        gl.viewport(0, 0, shownWidth, shownHeight);
        if (width <= 0 || height <= 0) {
          gl.clear(gl.COLOR_BUFFER_BIT);  // no picture: a dark screen
          return;
        }
        gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGB, width, height, 0, gl.RGB, gl.UNSIGNED_BYTE, rgb);
        gl.uniform2f(frameSize, width, height);
        gl.uniform2f(outputSize, shownWidth, shownHeight);
        gl.uniform1f(scanLines, monitorScanLines(height));
        gl.drawArrays(gl.TRIANGLE_STRIP, 0, 4);
      },
    };
  }

  return {
    // The look that `name` asks for on `canvas`, or null for sharp pixels (the page draws
    // them). Says so in one line through `say` when the browser cannot draw the CRT look (no
    // WebGL, or its shader does not compile or link there). A
    // name that is neither look is the host's to refuse, as on the command line.
    open(name, canvas, say) {
      if (name !== "crt") return null;
      // The drawing is kept, so that the page can be read back (a frame download, the tests).
      const options = { preserveDrawingBuffer: true, antialias: false, alpha: false };
      const noWebgl = "This browser has no WebGL, so the picture is shown in sharp pixels.";
      // The shader is tried on a canvas of its own first: a canvas that has had a WebGL context
      // can never draw in 2D, and the sharp pixels the page falls back to are drawn in 2D.
      const trial = document.createElement("canvas").getContext("webgl", options);
      if (!trial) {
        say(noWebgl);
        return null;
      }
      try {
        crtLook(trial, trial.canvas);
      } catch (error) {
        console.warn(`the CRT look's shader failed: ${error.message}`);
        say("This browser's WebGL cannot draw the CRT look, so the picture is shown in sharp pixels.");
        return null;
      } finally {
        trial.getExtension("WEBGL_lose_context")?.loseContext();
      }
      const gl = canvas.getContext("webgl", options);
      if (!gl) {
        say(noWebgl);
        return null;
      }
      return crtLook(gl, canvas);
    },
  };
})();
