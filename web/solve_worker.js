// The editor's Solve: qroomtool solve (qroomsolve.js, the same program as
// on Linux) in a worker, so that the page goes on while it searches and
// Cancel can end it. Given {name, room, sprites}, it says each line the
// program writes ({line, error}) as it goes, then {status, solution}: the
// script found, or the best try when nothing cleared (null when none).
'use strict';

importScripts('qroomsolve.js');

onmessage = async (event) => {
  const {name, room, sprites} = event.data;
  const say = (error) => (line) => postMessage({line, error});
  const program = await createQroomsolve({print: say(false), printErr: say(true)});
  program.FS.writeFile('sprites.csp', sprites);
  program.FS.writeFile(name, room);
  const out = name.replace(/\.[^.]*$/, '') + '.solution';
  let status;
  try {
    // One thread: a worker has no others; the result is the same.
    status = program.callMain(['solve', name, '--out', out, '--progress', '--jobs', '1']);
  } catch (e) {
    status = typeof e.status === 'number' ? e.status : 2;
  }
  const solution = program.FS.analyzePath(out).exists ? program.FS.readFile(out) : null;
  postMessage({status, solution});
};
