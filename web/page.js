// The page: the rooms of its rooms.dat, a room from a file, from a link
// (#room= and the room file in base64url) or from a path beside the page
// (?room=PATH), each checked as qroomtool check does and then played in the
// canvas: live, as qroomtool play --window plays it, recorded as it goes;
// or with ?script=PATH (and seed=N, fast=1, from=F) as qroomtool play plays
// the script; the debugger's buttons and timeline under the picture. After the run the page shows the line qroomtool play prints, the
// state it writes and its last frame, and offers a live run's recording.
// The game itself is the program (qroomweb.js); this only moves files and
// words to and from it.
//
// A room pack (qroomtool page) is this page with everything it would fetch
// inside it, in the element #pack: the program, sprites.csp and its rooms,
// each with its solution. It lists those rooms, plays each live or its
// solution, and takes ?room=N (the N-th of the pack), solution=1 and
// fast=1; it fetches nothing, and so plays from a file: address.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const query = new URLSearchParams(location.search);
  let program = null;
  let busy = false;
  let lines = [];
  let playing = null; // the room file played: {name, bytes}
  let stopped = false; // the program ended by a run-time error
  const packElement = document.getElementById('pack');
  const pack = packElement ? JSON.parse(packElement.textContent) : null;
  let solution = null; // the pack's solution to play instead of a live run: {name, bytes}

  function showProblems(text) {
    $('problems').textContent = text;
    $('problems').hidden = !text;
  }

  // One command of the program (see page_main.cpp); its console lines.
  async function run(words) {
    if (stopped) throw new Error('The program has stopped; reload the page to go on.');
    lines = [];
    let status;
    try {
      status = await program.ccall('qrk_page_run', 'number', ['string'], [words.join('\n')],
                                   {async: true});
    } catch (e) {
      // The run time's error report ends the program, as on the PC; its
      // lines say why.
      if (typeof e.status !== 'number') throw e;
      stopped = true;
      status = e.status;
      lines.push({text: 'The program has stopped; reload the page to go on.', error: true});
    }
    return {status, out: lines.filter((l) => !l.error).map((l) => l.text),
            err: lines.filter((l) => l.error).map((l) => l.text)};
  }

  const {acceptDrops, kMaxRoomBytes, safeName, fetchBeside, base64ToBytes, bytesToBase64, linkedRoom,
         roomLink} = window.qrkFiles;

  // Checks a room file and plays it: live, or by a script from the query.
  async function openRoom(name, bytes) {
    if (busy) return;
    busy = true;
    showProblems('');
    try {
      if (bytes.length > kMaxRoomBytes) throw new Error(name + ' is too large for a room file');
      const file = safeName(name, 'room.txt');
      program.FS.writeFile(file, bytes);
      const check = await run(['check', file]);
      if (check.status !== 0) {
        showProblems(check.out.concat(check.err).join('\n'));
        return;
      }
      // A room with warnings plays; what check says of it stays beside the results.
      if (check.out.length > 1) showProblems(check.out.join('\n'));
      playing = {name: file, bytes};
      const switches = [];
      if ($('me').checked) switches.push('me=1');
      if ($('ns').checked) switches.push('ns=1');
      await play(file, switches);
    } catch (e) {
      showProblems(e.message);
    } finally {
      playing = null;
      busy = false;
      program.releaseInput();
      $('play').hidden = true;
      $('home').hidden = false;
    }
  }

  // Where the program leaves what a run wrote (page_main.cpp).
  const kOut = {state: '/out/state.json', frame: '/out/last.png', recording: '/out/recording.script'};
  // The address's own parameters; the program takes the others that it
  // knows, as NAME=VALUE (seed=N, fast=1), the switches as their boxes say.
  const kPageParameters = new Set(['room', 'script', 'solution', 'me', 'ns']);

  // The room played, live or by the script of the address, and then what
  // the run left.
  async function play(room, switches) {
    $('results').hidden = true;
    for (const file of Object.values(kOut)) {
      if (program.FS.analyzePath(file).exists) program.FS.unlink(file);
    }
    const words = [];
    const given = solution || (query.has('script') && !pack
      ? {name: query.get('script'), bytes: await fetchBeside(query.get('script'))} : null);
    const live = !given;
    const fast = !live && query.get('fast') === '1';
    $('debugger').hidden = fast;  // as fast as it runs, there is no debugger
    if (live) {
      words.push('live', room);
    } else {
      const script = safeName(given.name, 'script.txt');
      program.FS.writeFile(script, given.bytes);
      words.push('play', room, script);
    }
    // A seed is a number, said plainly before the run.
    if (query.has('seed') && !/^[0-9]+$/.test(query.get('seed'))) {
      throw new Error('seed must be a whole number');
    }
    for (const [name, value] of query) {
      if (!kPageParameters.has(name)) words.push(name + '=' + value);
    }
    const result = await run(words.concat(switches));
    if (result.err.length) showProblems(result.err.join('\n'));
    if (!result.out.length) return;
    $('outcome').textContent = result.out[result.out.length - 1];
    $('state').textContent = program.FS.readFile(kOut.state, {encoding: 'utf8'});
    $('last-frame').src = 'data:image/png;base64,' + bytesToBase64(program.FS.readFile(kOut.frame));
    showRecording(fast ? null : program.FS.readFile(kOut.recording), room);
    // The room as it was played, in the editor beside the page.
    $('edit-room').href = roomLink('edit.html', playing.bytes);
    $('edit-room').hidden = pack !== null;
    $('results').hidden = false;
  }

  // A live run's recording, as a script file to download.
  function showRecording(bytes, room) {
    const link = $('recording');
    if (link.href) URL.revokeObjectURL(link.href);
    link.removeAttribute('href');
    $('recorded').hidden = !bytes;
    if (!bytes) return;
    link.href = URL.createObjectURL(new Blob([bytes], {type: 'text/plain'}));
    link.download = room.replace(/\.[^.]*$/, '') + '.script';
  }

  async function playListedRoom(number) {
    if (busy) return;
    const file = 'room' + number + '.txt';
    const result = await run(['extract', String(number), file]);
    if (result.status !== 0) {
      showProblems(result.err.join('\n'));
      return;
    }
    await openRoom(file, program.FS.readFile(file));
  }

  async function openFile(file) {
    if (!file) return;
    if (file.size > kMaxRoomBytes) {
      showProblems(file.name + ' is too large for a room file');
      return;
    }
    await openRoom(file.name, new Uint8Array(await file.arrayBuffer()));
  }

  // The pack's rooms, each with a button that plays it and, where it has
  // one, a button that plays its solution.
  function listPackRooms() {
    const list = $('rooms');
    list.textContent = '';
    pack.rooms.forEach((room, i) => {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.textContent = room.name || room.file;
      button.addEventListener('click', () => playPackRoom(i + 1, false));
      item.appendChild(button);
      if (room.solution) {
        const show = document.createElement('button');
        show.textContent = 'its solution';
        show.className = 'solution';
        show.title = 'plays ' + room.file.replace(/\.[^.]*$/, '') + '.solution';
        show.addEventListener('click', () => playPackRoom(i + 1, true));
        item.appendChild(show);
      }
      list.appendChild(item);
    });
  }

  // The n-th room of the pack (from 1), {name, bytes}; with its solution to
  // play when withSolution.
  function packRoom(n, withSolution) {
    const room = pack.rooms[n - 1];
    if (!room) throw new Error('the pack has no room ' + n + ' (it holds ' + pack.rooms.length + ')');
    if (withSolution && !room.solution) throw new Error(room.file + ' has no solution in the pack');
    solution = withSolution
      ? {name: room.file.replace(/\.[^.]*$/, '') + '.solution', bytes: base64ToBytes(room.solution)}
      : null;
    return {name: room.file, bytes: base64ToBytes(room.text)};
  }

  async function playPackRoom(n, withSolution) {
    if (busy) return;
    try {
      const room = packRoom(n, withSolution);
      await openRoom(room.name, room.bytes);
    } catch (e) {
      showProblems(e.message);
    } finally {
      solution = null;
    }
  }

  async function listRooms() {
    const result = await run(['rooms']);
    const list = $('rooms');
    list.textContent = '';
    for (const line of result.out) {
      const tab = line.indexOf('\t');
      const number = line.slice(0, tab);
      const name = line.slice(tab + 1);
      const item = document.createElement('li');
      item.value = Number(number);
      const button = document.createElement('button');
      button.textContent = name || '(no name)';
      button.addEventListener('click', () => playListedRoom(number));
      item.appendChild(button);
      if (!pack) {
        const edit = document.createElement('a');
        edit.className = 'edit';
        edit.href = 'edit.html?listed=' + number;
        edit.title = 'edit this room';
        edit.setAttribute('aria-label', 'edit ' + (name || 'this room'));
        item.appendChild(edit);
      }
      list.appendChild(item);
    }
    if (result.err.length) showProblems(result.err.join('\n'));
  }

  // The room the address names, if any.
  async function addressedRoom() {
    const linked = linkedRoom();
    if (linked) return {name: 'link.txt', bytes: linked};
    if (pack && query.has('room')) {
      if (!/^[0-9]+$/.test(query.get('room'))) throw new Error('room must be a room number of the pack');
      return packRoom(Number(query.get('room')), query.get('solution') === '1');
    }
    if (query.has('room')) return {name: query.get('room'), bytes: await fetchBeside(query.get('room'))};
    return null;
  }

  async function openAddressedRoom() {
    let room = null;
    try {
      room = await addressedRoom();
    } catch (e) {
      showProblems(e.message);
    }
    try {
      if (room) await openRoom(room.name, room.bytes);
    } finally {
      solution = null;
    }
  }

  function wire() {
    $('me').checked = query.get('me') === '1';
    $('ns').checked = query.get('ns') === '1';
    $('file').addEventListener('change', (e) => openFile(e.target.files[0]));
    acceptDrops(openFile);
    // A link pasted into the address bar of an open page changes only its fragment.
    window.addEventListener('hashchange', () => {
      if (program && !busy) openAddressedRoom();
    });
    $('back').addEventListener('click', () => program.requestClose());
    // The debugger's buttons are its keys; the timeline takes the play to
    // the frame it is dragged to.
    for (const [button, key] of [['freeze', 'F6'], ['one-back', 'F7'], ['one-on', 'F8'],
                                 ['path', 'F9']]) {
      $(button).addEventListener('click', () => {
        program.pressKey(key);
        if (key === 'F9') $('path').classList.toggle('on');
      });
    }
    $('timeline').addEventListener('input', (e) => program.wantFrame(Number(e.target.value)));
    $('full-screen').addEventListener('click', () => {
      if (document.fullscreenElement) document.exitFullscreen();
      else $('stage').requestFullscreen();
    });
    $('make-link').addEventListener('click', () => {
      if (!playing) return;
      // The page's address without its query, from a server or a file alike.
      const link = roomLink(location.pathname, playing.bytes);
      $('link').value = link;
      $('link').hidden = false;
      $('link').select();
      if (navigator.clipboard) navigator.clipboard.writeText(link).catch(() => {});
    });
  }

  async function start() {
    wire();
    program = await createQroomweb({
      wasmBinary: pack ? base64ToBytes(pack.program) : undefined,
      canvas: $('screen'),
      fullScreenElement: $('stage'),
      onConsoleLine: (text, error) => lines.push({text, error}),
      onCaption: (text) => {
        $('caption').textContent = text;
        document.title = text;
      },
      onPlayPosition: (frame, frames, frozen) => {
        const timeline = $('timeline');
        timeline.max = String(Math.max(1, frames));
        if (document.activeElement !== timeline || !frozen) timeline.value = String(frame);
        $('freeze').classList.toggle('on', frozen);
        $('position').textContent =
            (frozen ? 'frozen at ' : '') + 'frame ' + frame + ' of ' + frames;
      },
      onGraphics: (on) => {
        $('path').classList.remove('on');
        $('position').textContent = '';
        $('play').hidden = !on;
        $('home').hidden = on;
        $('link').hidden = true;
      },
    });
    program.FS.mkdir('/play');
    program.FS.mkdir('/out');
    program.FS.chdir('/play');
    if (pack) {
      program.FS.writeFile('sprites.csp', base64ToBytes(pack.sprites));
      $('rooms-heading').textContent = 'The rooms of this pack';
      listPackRooms();
    } else {
      for (const data of ['sprites.csp', 'rooms.dat']) {
        program.FS.writeFile(data, await fetchBeside(data));
      }
      await listRooms();
    }
    $('status').textContent = 'Choose a room, or play one of your own.';
    await openAddressedRoom();
  }

  window.addEventListener('load', () => {
    start().catch((e) => {
      $('status').textContent = 'The page could not start: ' + e.message;
    });
  });
})();
