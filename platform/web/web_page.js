// The browser side of the web backend (see web_page.h): the canvas, the
// keyboard and pointer events while the picture is shown, and the speaker
// on Web Audio. The page sets Module.canvas and may set
// Module.onConsoleLine(text, isError), Module.onCaption(text),
// Module.onGraphics(on) and Module.fullScreenElement; it asks for the end
// of a play-test with Module.requestClose(), and takes its keys and pointer
// back with Module.releaseInput(). A page with controls of its own beside
// the picture (the editor) sets Module.inputElement: keys are the game's
// only while that element has the focus, pointer moves only over it or
// while a button pressed on the canvas is held. The play-test's debugger:
// Module.pressKey(name) gives it a key as the keyboard would (the page's
// buttons), Module.wantFrame(n) takes the play to frame n, and
// Module.onPlayPosition(frame, frames, frozen) hears where it stands.
mergeInto(LibraryManager.library, {
  $qrkPage__postset: 'qrkPage.start();',
  $qrkPage: {
    events: [],
    capturing: false,
    held: 0,
    image: null,
    audio: null,
    speaker: null,
    soundEnd: 0,

    start: function () {
      Module['requestClose'] = function () {
        qrkPage.events.push([5]);
      };
      Module['pressKey'] = function (name) {
        if (qrkPage.capturing) qrkPage.events.push([1, 0, 0, name]);
      };
      Module['wantFrame'] = function (frame) {
        var n = Math.max(1, Math.floor(frame));
        if (qrkPage.capturing) qrkPage.events.push([7, Math.floor(n / 2147483648), n % 2147483648]);
      };
      // For a page whose program stopped with the picture on.
      Module['releaseInput'] = function () {
        qrkPage.capturing = false;
        qrkPage.events = [];
      };
      // Browsers let a page make sound only after the user's first key or
      // click.
      var startAudio = function () {
        if (qrkPage.audio || typeof AudioContext === 'undefined') return;
        qrkPage.audio = new AudioContext();
        qrkPage.speaker = qrkPage.audio.createGain();
        qrkPage.speaker.gain.value = 0.18;
        qrkPage.speaker.connect(qrkPage.audio.destination);
      };
      window.addEventListener('keydown', startAudio, true);
      window.addEventListener('pointerdown', startAudio, true);

      var inputElement = function () {
        return Module['inputElement'] || null;
      };
      window.addEventListener('keydown', function (e) {
        if (!qrkPage.capturing) return;
        var only = inputElement();
        if (only && !only.contains(document.activeElement)) return;
        if (e.altKey && e.key === 'Enter') {
          qrkPage.toggleFullScreen();
        } else if (e.ctrlKey || e.metaKey || e.key === 'F11' || e.key === 'F12') {
          return;  // the browser's own
        } else {
          qrkPage.events.push([1, e.altKey ? 1 : 0, 0, e.key]);
        }
        e.preventDefault();
      });
      var pointer = function (e) {
        var rect = Module['canvas'].getBoundingClientRect();
        if (rect.width <= 0 || rect.height <= 0) return;
        // The screen pixel under the pointer; beyond the picture, the nearest edge.
        var x = Math.floor((e.clientX - rect.left) * 320 / rect.width);
        var y = Math.floor((e.clientY - rect.top) * 200 / rect.height);
        qrkPage.events.push([2, Math.min(319, Math.max(0, x)), Math.min(199, Math.max(0, y))]);
      };
      window.addEventListener('mousemove', function (e) {
        if (!qrkPage.capturing) return;
        var only = inputElement();
        if (only && !qrkPage.held && !only.contains(e.target)) return;
        pointer(e);
      });
      window.addEventListener('mousedown', function (e) {
        if (!qrkPage.capturing || e.target !== Module['canvas']) return;
        pointer(e);
        qrkPage.events.push([3, e.button]);
        qrkPage.held |= 1 << e.button;
        if (inputElement()) e.target.focus();
        e.preventDefault();
      });
      window.addEventListener('mouseup', function (e) {
        if (!qrkPage.capturing) return;
        var only = inputElement();
        if (only && !(qrkPage.held & (1 << e.button))) return;
        qrkPage.held &= ~(1 << e.button);
        pointer(e);
        qrkPage.events.push([4, e.button]);
      });
      window.addEventListener('contextmenu', function (e) {
        if (qrkPage.capturing && e.target === Module['canvas']) e.preventDefault();
      });
      window.addEventListener('blur', function () {
        qrkPage.held = 0;
        if (qrkPage.capturing) qrkPage.events.push([6]);
      });
    },

    toggleFullScreen: function () {
      var element = Module['fullScreenElement'] || Module['canvas'];
      if (document.fullscreenElement) {
        document.exitFullscreen();
      } else if (element.requestFullscreen) {
        element.requestFullscreen();
      }
    },

    // DOS text is bytes: each one character.
    text: function (pointer, length) {
      var s = '';
      for (var i = 0; i < length; ++i) s += String.fromCharCode(HEAPU8[pointer + i]);
      return s;
    },
  },

  qrk_web_console__deps: ['$qrkPage'],
  qrk_web_console: function (text, length, error) {
    var line = qrkPage.text(text, length);
    if (Module['onConsoleLine']) {
      Module['onConsoleLine'](line, !!error);
    } else {
      (error ? err : out)(line);
    }
  },

  qrk_web_caption__deps: ['$qrkPage'],
  qrk_web_caption: function (text, length) {
    if (Module['onCaption']) Module['onCaption'](qrkPage.text(text, length));
  },

  qrk_web_graphics__deps: ['$qrkPage'],
  qrk_web_graphics: function (on) {
    qrkPage.capturing = !!on;
    qrkPage.events = [];
    if (Module['onGraphics']) Module['onGraphics'](!!on);
  },

  qrk_web_show__deps: ['$qrkPage'],
  qrk_web_show: function (rgba) {
    var canvas = Module['canvas'];
    var context = canvas.getContext('2d');
    if (!qrkPage.image) qrkPage.image = context.createImageData(320, 200);
    qrkPage.image.data.set(HEAPU8.subarray(rgba, rgba + 320 * 200 * 4));
    context.putImageData(qrkPage.image, 0, 0);
  },

  qrk_web_next_event__deps: ['$qrkPage'],
  qrk_web_next_event: function (fields, key, keyCapacity) {
    var e = qrkPage.events.shift();
    if (!e) return 0;
    HEAP32[fields >> 2] = e[1] || 0;
    HEAP32[(fields >> 2) + 1] = e[2] || 0;
    stringToUTF8(e[0] === 1 ? e[3] : '', key, keyCapacity);
    return e[0];
  },

  qrk_web_position__deps: ['$qrkPage'],
  qrk_web_position: function (frame, frames, frozen) {
    if (Module['onPlayPosition']) Module['onPlayPosition'](frame, frames, !!frozen);
  },

  qrk_web_sound__deps: ['$qrkPage'],
  qrk_web_sound: function (hz, milliseconds) {
    var audio = qrkPage.audio;
    if (!audio || hz === 0) return;
    // Queued after what sounds already, a little ahead of the output.
    var start = Math.max(audio.currentTime + 0.02, qrkPage.soundEnd);
    var tone = audio.createOscillator();
    tone.type = 'square';
    tone.frequency.value = hz;
    tone.connect(qrkPage.speaker);
    tone.start(start);
    qrkPage.soundEnd = start + milliseconds / 1000;
    tone.stop(qrkPage.soundEnd);
  },

  qrk_web_wait_refresh__deps: ['$Asyncify'],
  qrk_web_wait_refresh: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      // A page that is not being drawn (in the background, or in a browser
      // on a virtual clock) has no refreshes: it waits no longer than a
      // slow display's.
      var frame = 0;
      var timer = setTimeout(function () {
        cancelAnimationFrame(frame);
        wakeUp();
      }, 25);
      frame = requestAnimationFrame(function () {
        clearTimeout(timer);
        wakeUp();
      });
    });
  },
});
