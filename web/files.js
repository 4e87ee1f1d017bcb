// What the play page and the editor both do with files: names the page's
// files can have, files fetched from beside the page or dropped on it, and
// room files in links (base64url).
'use strict';

window.qrkFiles = (function () {
  const kMaxRoomBytes = 1 << 20; // far more than any room file

  // A name the file can have among the page's own: letters, digits and
  // . _ - only, never one of the data files.
  function safeName(name, fallback) {
    let base = String(name).split(/[\\/]/).pop().replace(/[^A-Za-z0-9._-]/g, '_');
    base = base.replace(/^\.+/, '').slice(0, 60);
    if (!base || /^(sprites\.csp|rooms\.dat|rooms\.tmp)$/i.test(base)) base = fallback;
    return base.includes('.') ? base : base + '.txt';
  }

  // A path served beside the page; nothing is fetched from elsewhere, not
  // even through a redirect (a same-origin fetch fails at one that leaves
  // the page's origin, before anything is asked of the other).
  async function fetchBeside(path) {
    const url = new URL(path, location.href);
    if (url.origin !== location.origin) throw new Error(path + ' is not beside the page');
    let response;
    try {
      response = await fetch(url, {mode: 'same-origin'});
    } catch (e) {
      throw new Error(path + ' cannot be fetched from beside the page');
    }
    if (!response.ok) throw new Error(path + ': ' + response.status + ' ' + response.statusText);
    return new Uint8Array(await response.arrayBuffer());
  }

  function base64urlToBytes(text) {
    let b64 = text.replace(/-/g, '+').replace(/_/g, '/');
    if (!/^[A-Za-z0-9+/]*={0,2}$/.test(b64) || b64.length % 4 === 1) {
      throw new Error('the link does not hold a room file in base64url');
    }
    b64 = b64.replace(/=+$/, '');
    b64 += '='.repeat((4 - (b64.length % 4)) % 4);
    const binary = atob(b64);
    return Uint8Array.from(binary, (c) => c.charCodeAt(0));
  }

  function base64ToBytes(text) {
    return Uint8Array.from(atob(text), (c) => c.charCodeAt(0));
  }

  // DOS text is bytes: each one character.
  function bytesToLatin1(bytes) {
    let text = '';
    for (let i = 0; i < bytes.length; i += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
    }
    return text;
  }

  function bytesToBase64(bytes) {
    return btoa(bytesToLatin1(bytes));
  }

  function bytesToBase64url(bytes) {
    return bytesToBase64(bytes).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
  }

  // The room file of a link (#room=) in the address, if any.
  function linkedRoom() {
    const fragment = new URLSearchParams(location.hash.slice(1));
    return fragment.has('room') ? base64urlToBytes(fragment.get('room')) : null;
  }

  // The address of a page beside this one with a room file in its link.
  function roomLink(page, bytes) {
    return new URL(page, location.href).href.replace(/[?#].*$/, '') + '#room=' +
           bytesToBase64url(bytes);
  }

  // A file dropped anywhere on the page, opened with open(file); the page
  // is marked while one is held over it.
  function acceptDrops(open) {
    document.addEventListener('dragover', (e) => {
      e.preventDefault();
      document.body.classList.add('dropping');
    });
    document.addEventListener('dragleave', () => document.body.classList.remove('dropping'));
    document.addEventListener('drop', (e) => {
      e.preventDefault();
      document.body.classList.remove('dropping');
      open(e.dataTransfer.files[0]);
    });
  }

  return {acceptDrops, kMaxRoomBytes, safeName, fetchBeside, base64urlToBytes, base64ToBytes,
          bytesToLatin1, bytesToBase64, bytesToBase64url, linkedRoom, roomLink};
})();
