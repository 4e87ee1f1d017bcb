// The room editor of the page: qroomtool edit's editor (the program,
// qroomweb.js, page_editor.cpp) shown in the canvas with its keys and
// mouse, and around it panels that act on the same room between its
// frames: the blocks and groups in hand for the mouse, the cursor cell,
// the header as fields, the wall tiles, check's warnings, undo and redo.
// The room opens from a file, a drop, the list of rooms.dat, a link
// (#room=), a path beside the page (?room=PATH) or new; it is kept in the
// browser's storage after every change, and saved as a download (or back
// into the file where the browser lets a page write one). With
// ?script=PATH (and seed=N, fast=1) the editor runs that script of keys
// and clicks as qroomtool edit --script does. The room file as it stands
// is always in <pre id="room-text">, its warnings in <pre id="warnings">.
'use strict';

(function () {
  const $ = (id) => document.getElementById(id);
  const query = new URLSearchParams(location.search);
  const files = window.qrkFiles;
  const kDraftKey = 'qroomtool-edit-draft';
  const kWallNames = ['left (−x)', 'right (+x)', 'ceiling (−y)', 'floor (+y)', 'near (−z)',
                      'far (+z)'];
  let program = null;
  let palette = null; // the kinds, groups and colours (qrk_edit_palette)
  let state = null; // what the panels show (qrk_edit_state)
  let stateJson = '';
  let consoleLines = [];
  let doc = null; // {file, original: bytes opened, handle: the file written back to, or null}
  let shownText = null;
  let savedStamp = 0;
  let keptStamp = 0;
  let running = false; // the frames go on
  let busy = false; // a test-play runs
  const tool = {kind: -1, group: 12, item: false};
  let textLength = 0;

  // --- the program, one call at a time ---

  let chain = Promise.resolve();
  function call(name, returns, types, args) {
    const result = chain.then(() =>
      program.ccall(name, returns, types || [], args || [], {async: true}));
    chain = result.catch(() => {});
    return result;
  }

  function showProblems(text) {
    $('problems').textContent = text;
    $('problems').hidden = !text;
  }

  function takeConsole() {
    const lines = consoleLines;
    consoleLines = [];
    return lines;
  }

  async function pageCommand(words) {
    consoleLines = [];
    const status = await call('qrk_page_run', 'number', ['string'], [words.join('\n')]);
    return {status, lines: takeConsole()};
  }

  // --- the room as it stands ---

  async function readText() {
    await chain;
    const pointer = program.ccall('qrk_edit_text', 'number', ['number'], [textLength]);
    const length = program.getValue(textLength, 'i32');
    return program.HEAPU8.slice(pointer, pointer + length);
  }

  function fileStamp(name) {
    const found = program.FS.analyzePath(name);
    return found.exists ? found.object.timestamp : 0;
  }

  // After each frame: the panels, the hidden texts, the draft, the saves.
  async function refresh() {
    const json = program.ccall('qrk_edit_state', 'string', [], []);
    if (json === stateJson) return;
    stateJson = json;
    state = JSON.parse(json);
    if (!state) return;
    const bytes = await readText();
    const text = files.bytesToLatin1(bytes);
    if (text !== shownText) {
      shownText = text;
      $('room-text').textContent = text;
      showFileLines(text);
      keepDraft(bytes);
    }
    $('warnings').textContent = state.warnings.map((w) => w.says).join('\n');
    showState();
    const saved = fileStamp(state.file);
    if (saved !== savedStamp) {
      savedStamp = saved;
      await deliverSave();
    }
    const kept = fileStamp(state.solutionFile);
    if (kept !== keptStamp) {
      keptStamp = kept;
      offerSolution();
    }
  }

  function showState() {
    const s = state;
    $('unsaved').hidden = !s.unsaved;
    $('file-name').textContent = s.file;
    $('blocks').textContent = s.blocks + (s.blocks === 1 ? ' block' : ' blocks');
    $('status').textContent = s.status.join('\n') + (s.prompt ? '\n' + s.prompt : '');
    const [x, y, z] = s.cursor;
    for (const [axis, v] of [['x', x], ['y', y], ['z', z]]) {
      if (document.activeElement !== $('cursor-' + axis)) $('cursor-' + axis).value = v;
    }
    $('cell-words').textContent = s.status[0] + ' — ' + s.status[1];
    $('start-words').textContent = 'now x' + s.start[0] + ' y' + s.start[1] + ' z' + s.start[2];
    const fields = ['name', 'nameColour', 'ballRadius', 'bounceFactor', 'pushStrength'];
    fields.forEach((f, i) => {
      const input = $('h-' + i);
      if (document.activeElement !== input && !input.classList.contains('refused')) {
        input.value = s.header[f];
      }
    });
    const colour = Number(s.header.nameColour);
    $('colour-swatch').style.background = palette.colours[colour] || 'transparent';
    showWalls();
    showWarnings();
    const played = s.played;
    $('keep-play').disabled = !played || !played.fromStart;
    $('keep-play').title = played && !played.fromStart
        ? 'a play from the cursor solves another room'
        : 'keep the last test-play as the room\'s solution (R)';
    $('play-outcome').title = played
        ? 'the last test-play: ' + played.end + (played.fromStart ? '' : ', from the cursor') +
          (played.asItStands ? '' : '; the room has changed since')
        : '';
  }

  // --- the draft in the browser's storage ---

  const sameBytes = (a, b) => a.length === b.length && a.every((x, i) => x === b[i]);

  // Nothing is kept (or dropped) before the room is changed, so that a
  // draft offered stays until it is taken or the room opened instead changes.
  function keepDraft(bytes) {
    if (!doc || query.has('script')) return;
    if (!doc.changed && sameBytes(bytes, doc.opened)) return;
    doc.changed = true;
    try {
      if (sameBytes(bytes, doc.original)) {
        localStorage.removeItem(kDraftKey);
      } else {
        localStorage.setItem(kDraftKey, JSON.stringify({
          file: doc.file, time: new Date().toISOString(),
          text: files.bytesToBase64(bytes), original: files.bytesToBase64(doc.original),
        }));
      }
    } catch (e) {
      // A browser that keeps nothing (private windows, full storage) still edits.
    }
  }

  function storedDraft() {
    try {
      const draft = JSON.parse(localStorage.getItem(kDraftKey) || 'null');
      if (!draft || typeof draft.file !== 'string') return null;
      return {file: draft.file, time: draft.time, text: files.base64ToBytes(draft.text),
              original: files.base64ToBytes(draft.original)};
    } catch (e) {
      return null;
    }
  }

  function offerDraft() {
    const draft = storedDraft();
    $('draft').hidden = !draft;
    if (!draft) return;
    const when = new Date(draft.time);
    $('draft-words').textContent = 'Changes to ' + draft.file + ' that were not saved are kept ' +
        'in this browser (' + (isNaN(when) ? 'earlier' : when.toLocaleString()) + ').';
  }

  // --- opening ---

  // The room file opened in the editor: its bytes kept as they are; with a
  // draft, the draft's text on top of them, to be saved over them.
  async function openRoom(name, bytes, draftText) {
    if (busy) return;
    if (bytes && bytes.length > files.kMaxRoomBytes) {
      showProblems(name + ' is too large for a room file');
      return;
    }
    showProblems('');
    await stopFrames();
    const file = files.safeName(name, 'room.txt');
    for (const f of [file, 'draft.txt']) {
      if (program.FS.analyzePath(f).exists) program.FS.unlink(f);
    }
    const solution = file.replace(/\.[^.]*$/, '') + '.solution';
    if (program.FS.analyzePath(solution).exists) program.FS.unlink(solution);
    keptStamp = 0;
    if (bytes) program.FS.writeFile(file, bytes);
    if (draftText) program.FS.writeFile('draft.txt', draftText);
    consoleLines = [];
    const switches = ($('me').checked ? 'me ' : '') + ($('ns').checked ? 'ns' : '');
    let status;
    if (query.has('script')) {
      const script = files.safeName(query.get('script'), 'script.txt');
      program.FS.writeFile(script, await files.fetchBeside(query.get('script')));
      const seed = query.has('seed') ? query.get('seed') : '1';
      if (!/^[0-9]+$/.test(seed)) throw new Error('seed must be a whole number');
      running = true; // the script's frames show in the canvas
      status = await call('qrk_edit_script', 'number',
                          ['string', 'string', 'string', 'number', 'number'],
                          [file, script, switches, Number(seed), query.get('fast') === '1' ? 1 : 0]);
      running = false;
    } else {
      status = await call('qrk_edit_open', 'number', ['string', 'string', 'string'],
                          [file, switches, draftText ? 'draft.txt' : '']);
    }
    const lines = takeConsole();
    if (status !== 0) {
      showProblems(lines.map((l) => l.text).join('\n') || 'The room cannot be edited.');
      return;
    }
    // What a script's test-plays said, as qroomtool edit --script says it.
    const said = lines.filter((l) => !l.error && l.text).map((l) => l.text).join('\n');
    doc = {file, original: bytes || new Uint8Array(0), opened: null, changed: false,
           handle: doc && doc.file === file ? doc.handle : null};
    doc.opened = await readText();
    savedStamp = fileStamp(file);
    $('solution').hidden = true;
    $('play-outcome').textContent = said;
    stateJson = '';
    shownText = null;
    if (!palette) await showPalette();
    await refresh();
    document.body.classList.add('editing');
    if (!query.has('script')) startFrames();
  }

  async function openListedRoom(number) {
    const file = 'room' + number + '.txt';
    const result = await pageCommand(['extract', String(number), file]);
    if (result.status !== 0) {
      showProblems(result.lines.map((l) => l.text).join('\n'));
      return;
    }
    const bytes = program.FS.readFile(file);
    program.FS.unlink(file);
    await openRoom(file, bytes);
  }

  async function openFile(file, handle) {
    if (!file) return;
    if (file.size > files.kMaxRoomBytes) {
      showProblems(file.name + ' is too large for a room file');
      return;
    }
    await openRoom(file.name, new Uint8Array(await file.arrayBuffer()));
    if (doc) doc.handle = handle || null;
  }

  async function openAddressedRoom() {
    try {
      const linked = files.linkedRoom();
      if (linked) return await openRoom('link.txt', linked);
      if (query.has('listed')) {
        if (!/^[0-9]+$/.test(query.get('listed'))) throw new Error('listed must be a room number');
        return await openListedRoom(query.get('listed'));
      }
      if (query.has('room')) {
        return await openRoom(query.get('room'), await files.fetchBeside(query.get('room')));
      }
    } catch (e) {
      showProblems(e.message);
      return;
    }
    await openRoom('new-room.txt', null);
  }

  async function listRooms() {
    const result = await pageCommand(['rooms']);
    const list = $('room-list');
    for (const line of result.lines) {
      if (line.error) continue;
      const tab = line.text.indexOf('\t');
      const option = document.createElement('option');
      option.value = line.text.slice(0, tab);
      option.textContent = option.value + '. ' + (line.text.slice(tab + 1) || '(no name)');
      list.appendChild(option);
    }
  }

  // --- the frames ---

  function startFrames() {
    running = true;
    (async () => {
      while (running) {
        const alive = await call('qrk_edit_frame', 'number');
        if (!running) break;
        await refresh();
        if (!alive) {
          // The editor's own Esc (or leave) ends it; the page opens the room again as it stands.
          running = false;
          const text = await readText();
          await openRoom(doc.file, doc.original, text);
        }
      }
    })().catch((e) => showProblems(e.message));
  }

  async function stopFrames() {
    running = false;
    await chain;
  }

  // A panel's act on the editor, between two frames, and what it shows then.
  async function act(name, types, args, returns) {
    if (!state || busy) return null;
    const result = await call(name, returns || null, types, args);
    await refresh();
    return result;
  }

  const key = (ascii, scan) => act('qrk_edit_key', ['number', 'number'], [ascii, scan || 0]);

  // --- panels ---

  async function showPalette() {
    palette = JSON.parse(program.ccall('qrk_edit_palette', 'string', [], []));
    const box = $('palette');
    const entries = [{kind: -1, words: 'select: a click selects, as the native editor\'s does',
                      label: '↖'},
                     {kind: 0, words: 'empty: a click empties the block clicked', label: '·'}]
        .concat(palette.kinds.map((k) => ({kind: k.kind, words: k.words + ' (key ' +
                                            k.kind.toString(16).toUpperCase() + ')',
                                            label: k.kind.toString(16).toUpperCase()})));
    for (const e of entries) {
      const button = document.createElement('button');
      button.className = 'kind';
      button.dataset.kind = e.kind;
      button.textContent = e.label;
      button.title = e.words;
      button.setAttribute('role', 'radio');
      button.addEventListener('click', () => chooseTool({kind: e.kind}));
      box.appendChild(button);
    }
    const gems = program.ccall('qrk_edit_gems', 'number', [], []);
    const square = palette.gemSquare, groupCount = palette.groups.length;
    const sheet = gems ? new ImageData(new Uint8ClampedArray(
        program.HEAPU8.slice(gems, gems + square * square * groupCount * 4)), square * groupCount,
        square) : null;
    const groups = $('groups');
    palette.groups.forEach((g, i) => {
      const button = document.createElement('button');
      button.className = 'group';
      button.dataset.group = g.group;
      button.title = 'group ' + g.group + ': ' + (g.effect || 'no item effect');
      button.setAttribute('role', 'radio');
      const canvas = document.createElement('canvas');
      canvas.width = canvas.height = square;
      if (sheet) canvas.getContext('2d').putImageData(sheet, -i * square, 0, i * square, 0, square, square);
      const number = document.createElement('span');
      number.textContent = g.group;
      button.style.borderBottomColor = palette.colours[g.group * 8 + 4];
      button.append(canvas, number);
      button.addEventListener('click', () => chooseTool({group: g.group}, true));
      groups.appendChild(button);
    });
    showTool();
  }

  async function chooseTool(change, toCursor) {
    Object.assign(tool, change);
    showTool();
    await act('qrk_edit_tool', ['number', 'number', 'number'], [tool.kind, tool.group, tool.item ? 1 : 0]);
    // A group or an item chosen is also the block's at the cursor, as + - G and ' are.
    if (toCursor && state && state.cell.block) {
      if ('group' in change) await act('qrk_edit_group', ['number'], [tool.group]);
      if ('item' in change) await act('qrk_edit_item', ['number'], [tool.item ? 1 : 0]);
    }
  }

  function showTool() {
    for (const b of $('palette').children) {
      b.setAttribute('aria-checked', String(Number(b.dataset.kind) === tool.kind));
      b.style.background = Number(b.dataset.kind) > 0 ? palette.colours[tool.group * 8 + 3] : '';
    }
    for (const b of $('groups').children) {
      b.setAttribute('aria-checked', String(Number(b.dataset.group) === tool.group));
    }
    $('item').checked = tool.item;
    const kind = palette.kinds.find((k) => k.kind === tool.kind);
    const group = palette.groups.find((g) => g.group === tool.group);
    $('tool-words').textContent = tool.kind < 0
        ? 'The mouse selects: left click a block or a far-wall tile, right click the cell in front.'
        : tool.kind === 0 ? 'The mouse empties: a click empties the block clicked.'
        : 'In hand: ' + kind.words + ', group ' + tool.group + ' (' + (group.effect || 'no effect') +
          ')' + (tool.item ? ' with an item' : '') +
          '. A click on a face puts it in the cell in front; a right click empties a block.';
    $('place').disabled = tool.kind < 0;
  }

  function showWalls() {
    const box = $('walls');
    if (!box.children.length) {
      kWallNames.forEach((name, wall) => {
        const grid = document.createElement('fieldset');
        const legend = document.createElement('legend');
        legend.textContent = name;
        grid.appendChild(legend);
        for (let row = 0; row < 6; ++row) {
          for (let column = 0; column < 6; ++column) {
            const tile = document.createElement('button');
            tile.className = 'tile';
            tile.title = name + ' wall, row ' + row + ', column ' + column;
            tile.addEventListener('click', () => {
              const open = state.walls[wall * 36 + row * 6 + column] === '1';
              act('qrk_edit_wall_tile', ['number', 'number', 'number', 'number'],
                  [wall, row, column, open ? 0 : 1]);
            });
            grid.appendChild(tile);
          }
        }
        box.appendChild(grid);
      });
    }
    const tiles = box.querySelectorAll('.tile');
    tiles.forEach((t, i) => {
      t.classList.toggle('open', state.walls[i] === '1');
      const sel = state.tile;
      t.classList.toggle('selected', !!sel && sel[0] * 36 + sel[1] * 6 + sel[2] === i);
    });
  }

  function showWarnings() {
    const list = $('warning-list');
    list.textContent = '';
    for (const w of state.warnings) {
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.textContent = 'line ' + w.line + (w.column ? ', column ' + w.column : '') + ': ' + w.text;
      button.addEventListener('click', () => selectWarning(w));
      item.appendChild(button);
      list.appendChild(item);
    }
    $('no-warnings').hidden = state.warnings.length > 0;
  }

  function showFileLines(text) {
    const list = $('file-lines');
    list.textContent = '';
    for (const line of text.split(/\r?\n/)) {
      const item = document.createElement('li');
      item.textContent = line || ' ';
      list.appendChild(item);
    }
  }

  // The cell a warning names selected, or else the line of the file it
  // names shown.
  function selectWarning(w) {
    if (w.cell) {
      act('qrk_edit_select', ['number', 'number', 'number'], w.cell);
      $('screen').focus();
      return;
    }
    $('file-details').open = true;
    const items = $('file-lines').children;
    for (const item of items) item.classList.remove('selected');
    const item = items[w.line - 1];
    if (!item) return;
    item.classList.add('selected');
    item.scrollIntoView({block: 'nearest'});
  }

  async function setHeader(i) {
    const input = $('h-' + i);
    const why = await act('qrk_edit_header', ['number', 'string'], [i, input.value], 'string');
    $('why-' + i).textContent = why || '';
    input.classList.toggle('refused', !!why);
    input.setAttribute('aria-invalid', String(!!why));
  }

  // --- saving and sharing ---

  function download(bytes, name, type) {
    const link = $('download-link');
    if (link.href) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([bytes], {type: type || 'text/plain'}));
    link.download = name;
    link.click();
  }

  // The editor has saved (Ctrl+S or Save): the file goes back where it came
  // from where the browser lets the page write it, otherwise it downloads.
  async function deliverSave() {
    if (!doc || !program.FS.analyzePath(state.file).exists) return;
    const bytes = program.FS.readFile(state.file);
    doc.original = bytes;
    doc.changed = true; // the draft kept is the file now: dropped
    keepDraft(bytes);
    if (doc.handle) {
      try {
        const writable = await doc.handle.createWritable();
        await writable.write(bytes);
        await writable.close();
        return;
      } catch (e) {
        showProblems('Not written back to ' + doc.file + ' (' + e.message + '); downloaded instead.');
      }
    }
    download(bytes, state.file);
  }

  function offerSolution() {
    if (!program.FS.analyzePath(state.solutionFile).exists) return;
    const link = $('solution-link');
    if (link.href) URL.revokeObjectURL(link.href);
    link.href = URL.createObjectURL(new Blob([program.FS.readFile(state.solutionFile)],
                                             {type: 'text/plain'}));
    link.download = state.solutionFile;
    $('solution').hidden = false;
  }

  async function makeLinks() {
    const bytes = await readText();
    $('play-link').value = files.roomLink('index.html', bytes);
    $('edit-link').value = files.roomLink('edit.html', bytes);
    $('links').hidden = false;
    $('play-link').select();
    if (navigator.clipboard) navigator.clipboard.writeText($('play-link').value).catch(() => {});
  }

  // --- test-play ---

  async function testPlay(fromCursor) {
    if (!state || busy) return;
    busy = true;
    document.body.classList.add('playing');
    $('path').classList.remove('on');
    $('position').textContent = '';
    $('screen').focus();
    consoleLines = [];
    try {
      if (fromCursor) {
        await call('qrk_edit_key', 'number', ['number', 'number'], [20, 0]); // Ctrl+T
      } else {
        await call('qrk_edit_test_play', 'number');
      }
      const lines = takeConsole().filter((l) => l.text);
      if (lines.length) $('play-outcome').textContent = lines.map((l) => l.text).join('\n');
    } finally {
      busy = false;
      document.body.classList.remove('playing');
      stateJson = '';
      await refresh();
    }
  }

  // --- solve ---

  let solver = null; // the worker while it searches
  let solved = null; // {name, room, solution}: what the last search found

  function endSolve(words) {
    if (solver) solver.terminate();
    solver = null;
    $('solve').disabled = false;
    $('solve-cancel').hidden = true;
    $('solve-progress').textContent = words;
  }

  // qroomtool solve of the room as it stands, in a worker: its progress as
  // it goes, then what it says; the blocks never hit, to select.
  async function solve() {
    if (!state || solver) return;
    const room = await readText();
    const lines = [];
    solved = null;
    $('solve-outcome').hidden = true;
    $('solve-found').hidden = true;
    $('never-hit').hidden = true;
    $('solve').disabled = true;
    $('solve-cancel').hidden = false;
    $('solve-progress').textContent = 'searching…';
    solver = new Worker('solve_worker.js');
    solver.onerror = (e) => endSolve('the search stopped: ' + e.message);
    solver.onmessage = (e) => {
      const m = e.data;
      if (m.line !== undefined) {
        if (m.error && m.line.startsWith('searched ')) {
          $('solve-progress').textContent = m.line;
        } else {
          lines.push(m.line);
        }
        return;
      }
      endSolve(m.status === 0 ? 'found' : m.status === 1 ? 'nothing clears' : 'trouble');
      $('solve-outcome').textContent = lines.join('\n');
      $('solve-outcome').hidden = false;
      if (m.solution) solved = {name: doc.file, room, solution: m.solution};
      $('solve-found').hidden = !solved;
      $('solve-keep').disabled = m.status !== 0;
      showNeverHit(lines);
    };
    solver.postMessage({name: doc.file, room, sprites: program.FS.readFile('sprites.csp')});
  }

  // The cells a failed search never hit, as qroomtool solve names them.
  function showNeverHit(lines) {
    const list = $('never-hit');
    list.textContent = '';
    const marked = [];
    for (const line of lines) {
      const cell = /^never hit: .* at cell (\d) (\d) (\d)$/.exec(line);
      if (!cell) continue;
      marked.push(cell.slice(1, 4).join(' '));
      const item = document.createElement('li');
      const button = document.createElement('button');
      button.textContent = line.trim();
      button.addEventListener('click', () => {
        act('qrk_edit_select', ['number', 'number', 'number'], cell.slice(1, 4).map(Number));
        $('screen').focus();
      });
      item.appendChild(button);
      list.appendChild(item);
    }
    list.hidden = !list.children.length;
    // Marked in the view too, until the next search.
    act('qrk_edit_mark', ['string'], [marked.join(' ')]);
  }

  // The script found, played in the view as qroomtool play plays it; then
  // the editor again.
  async function watchSolved() {
    if (!solved || busy) return;
    busy = true;
    await stopFrames();
    document.body.classList.add('playing');
    try {
      program.FS.writeFile('watched.txt', solved.room);
      program.FS.writeFile('watched.solution', solved.solution);
      const result = await pageCommand(['play', 'watched.txt', 'watched.solution']);
      $('play-outcome').textContent = result.lines.map((l) => l.text).join('\n');
    } finally {
      await call('qrk_edit_show', null);
      document.body.classList.remove('playing');
      busy = false;
      startFrames();
    }
  }

  function keepSolved() {
    if (!solved) return;
    program.FS.writeFile(state.solutionFile, solved.solution);
    offerSolution();
  }

  // --- wiring ---

  // Keys the browser would take (Ctrl+Z, Ctrl+Y, Ctrl+S) are the editor's
  // outside the fields; F1 shows the keys.
  function onKey(e) {
    if (!state || busy) return;
    const field = e.target.closest && e.target.closest('input, textarea, select');
    if (e.ctrlKey && !e.altKey && !e.metaKey && /^[syz]$/i.test(e.key) && !field) {
      e.preventDefault();
      key(e.key.toUpperCase().charCodeAt(0) - 64);
    }
  }

  function wire() {
    $('me').checked = query.get('me') === '1';
    $('ns').checked = query.get('ns') === '1';
    document.addEventListener('keydown', onKey);
    $('file').addEventListener('change', (e) => openFile(e.target.files[0]));
    if (window.showOpenFilePicker) {
      // Where the browser lets a page write back to a file it opened.
      $('file').parentElement.addEventListener('click', async (e) => {
        e.preventDefault();
        try {
          const [handle] = await window.showOpenFilePicker({
            types: [{description: 'Room files', accept: {'text/plain': ['.txt']}}]});
          await openFile(await handle.getFile(), handle);
        } catch (err) {
          if (err.name !== 'AbortError') showProblems(err.message);
        }
      });
    }
    files.acceptDrops(openFile);
    window.addEventListener('hashchange', () => {
      if (files.linkedRoom()) openAddressedRoom();
    });
    $('room-list').addEventListener('change', (e) => {
      if (e.target.value) openListedRoom(e.target.value);
      e.target.value = '';
    });
    $('new').addEventListener('click', () => openRoom('new-room.txt', null));
    $('save').addEventListener('click', () => act('qrk_edit_save', [], []));
    $('download').addEventListener('click', async () => download(await readText(), doc.file));
    $('make-link').addEventListener('click', makeLinks);
    $('undo').addEventListener('click', () => key(26));
    $('redo').addEventListener('click', () => key(25));
    $('test-play').addEventListener('click', () => testPlay(false));
    $('play-from-cursor').addEventListener('click', () => testPlay(true));
    $('keep-play').addEventListener('click', () => act('qrk_edit_keep_play', [], []));
    // The test-play's debugger: its buttons are its keys, the timeline
    // takes the play to the frame it is dragged to.
    for (const [button, key] of [['freeze', 'F6'], ['one-back', 'F7'], ['one-on', 'F8'],
                                 ['path', 'F9']]) {
      $(button).addEventListener('click', () => {
        program.pressKey(key);
        if (key === 'F9') $('path').classList.toggle('on');
        $('screen').focus();
      });
    }
    $('timeline').addEventListener('input', (e) => program.wantFrame(Number(e.target.value)));
    $('end-play').addEventListener('click', () => program.pressKey('Escape'));
    $('solve').addEventListener('click', solve);
    $('solve-cancel').addEventListener('click', () => endSolve('cancelled'));
    $('solve-watch').addEventListener('click', watchSolved);
    $('solve-keep').addEventListener('click', keepSolved);
    $('place').addEventListener('click', () => act('qrk_edit_place', [], []));
    $('empty-cell').addEventListener('click', () => key('.'.charCodeAt(0)));
    $('set-start').addEventListener('click', () => act('qrk_edit_start', [], []));
    $('item').addEventListener('change', (e) => chooseTool({item: e.target.checked}, true));
    for (const button of $('turn').querySelectorAll('button')) {
      button.addEventListener('click', () => key(0, Number(button.dataset.scan)));
    }
    for (const axis of ['x', 'y', 'z']) {
      $('cursor-' + axis).addEventListener('change', () => {
        const v = ['x', 'y', 'z'].map((a) => Math.max(0, Math.min(5, Number($('cursor-' + a).value) | 0)));
        act('qrk_edit_select', ['number', 'number', 'number'], v);
      });
    }
    $('header').addEventListener('submit', (e) => e.preventDefault());
    for (let i = 0; i < 5; ++i) {
      $('h-' + i).addEventListener('change', () => setHeader(i));
      $('h-' + i).addEventListener('keydown', (e) => {
        if (e.key === 'Escape') {
          $('h-' + i).classList.remove('refused');
          $('why-' + i).textContent = '';
          stateJson = '';
          $('screen').focus();
        }
      });
    }
    $('draft-restore').addEventListener('click', async () => {
      const draft = storedDraft();
      $('draft').hidden = true;
      if (draft) await openRoom(draft.file, draft.original.length ? draft.original : null, draft.text);
    });
    $('draft-discard').addEventListener('click', () => {
      localStorage.removeItem(kDraftKey);
      $('draft').hidden = true;
    });
    window.addEventListener('beforeunload', (e) => {
      if (state && state.unsaved) {
        e.preventDefault();
        e.returnValue = '';
      }
    });
  }

  async function start() {
    wire();
    // The draft is offered before anything is opened over it.
    offerDraft();
    program = await createQroomweb({
      canvas: $('screen'),
      inputElement: $('screen'),
      fullScreenElement: $('stage'),
      onConsoleLine: (text, error) => consoleLines.push({text, error}),
      onCaption: (text) => {
        document.title = text.replace(/^qroomtool edit/, 'Room editor');
      },
      onPlayPosition: (frame, frames, frozen) => {
        const timeline = $('timeline');
        timeline.max = String(Math.max(1, frames));
        if (document.activeElement !== timeline || !frozen) timeline.value = String(frame);
        $('freeze').classList.toggle('on', frozen);
        $('position').textContent = (frozen ? 'frozen at ' : '') + 'frame ' + frame + ' of ' + frames;
      },
    });
    textLength = program._malloc(4);
    program.FS.mkdir('/play');
    program.FS.mkdir('/out');
    program.FS.chdir('/play');
    for (const data of ['sprites.csp', 'rooms.dat']) {
      program.FS.writeFile(data, await files.fetchBeside(data));
    }
    await listRooms();
    await openAddressedRoom();
    document.body.classList.add('ready');
  }

  window.addEventListener('load', () => {
    start().catch((e) => showProblems('The editor could not start: ' + e.message));
  });
})();
