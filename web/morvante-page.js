// The page around MORVANTE's WebAssembly: the canvas, the pointer and the keys, the
// tones through Web Audio, and the drives kept in the browser's IndexedDB between
// visits. The program calls the functions of `page` below (web/page_calls.cpp).
'use strict';

const MorvantePage = (() => {
  const W = 640, H = 480;
  const DB_NAME = 'morvante', STORE = 'drives';
  const MAGIC = 'MORVDRV1';
  // How deep a folder read into D: goes: DOS's paths of 127 characters reach no deeper.
  const MAX_DEPTH = 64;
  // What the tests look at: every tone as scheduled (Hz, steps, start in ms), how often
  // the drives were stored, whether the program runs, its end.
  const state = { tones: [], stores: 0, ended: null, running: false };

  let mod = null;
  let canvas = null, ctx = null, picture = null;
  const queue = [];
  let wake = null;
  // The end of a sleep that only yields, and the channel it comes back through.
  let yielded = null;
  const yields = new MessageChannel();
  yields.port1.onmessage = () => { if (yielded) yielded(); };
  let images = { C: null, D: null };
  let frozen = false;  // set while the page itself replaces a drive, before a reload

  // ---- The drives in IndexedDB: one record a drive, both written in one transaction,
  // so that what is kept is always a whole state the program left.
  function openDb() {
    return new Promise((resolve, reject) => {
      const open = indexedDB.open(DB_NAME, 1);
      open.onupgradeneeded = () => open.result.createObjectStore(STORE);
      open.onsuccess = () => resolve(open.result);
      open.onerror = () => reject(open.error);
    });
  }

  async function readDrives() {
    const db = await openDb();
    return new Promise((resolve, reject) => {
      const tx = db.transaction(STORE, 'readonly');
      const store = tx.objectStore(STORE);
      const out = {};
      for (const letter of ['C', 'D']) {
        const get = store.get(letter);
        get.onsuccess = () => { out[letter] = get.result ? new Uint8Array(get.result) : null; };
      }
      tx.oncomplete = () => { db.close(); resolve(out); };
      tx.onerror = () => { db.close(); reject(tx.error); };
    });
  }

  async function writeDrives(drives) {
    const db = await openDb();
    return new Promise((resolve, reject) => {
      const tx = db.transaction(STORE, 'readwrite');
      const store = tx.objectStore(STORE);
      for (const [letter, bytes] of Object.entries(drives)) {
        if (bytes === null) store.delete(letter); else store.put(bytes, letter);
      }
      tx.oncomplete = () => { db.close(); resolve(); };
      tx.onerror = () => { db.close(); reject(tx.error); };
    });
  }

  // ---- Drive images (the layout of web/drive_image.h).
  function parseImage(bytes) {
    const entries = [];
    if (!bytes || bytes.length < 8 || new TextDecoder().decode(bytes.subarray(0, 8)) !== MAGIC) return null;
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const text = new TextDecoder();
    let at = 8;
    while (at < bytes.length) {
      const kind = view.getUint8(at); at += 1;
      const pathLength = view.getUint32(at, true); at += 4;
      const path = text.decode(bytes.subarray(at, at + pathLength)); at += pathLength;
      const dataLength = view.getUint32(at, true); at += 4;
      const data = bytes.slice(at, at + dataLength); at += dataLength;
      const permissions = view.getUint32(at, true); at += 4;
      const time = view.getFloat64(at, true); at += 8;
      entries.push({ kind: ['', 'file', 'dir', 'link'][kind], path, data, permissions, time });
    }
    return entries;
  }

  function makeImage(entries) {
    const enc = new TextEncoder();
    const parts = [enc.encode(MAGIC)];
    for (const e of entries) {
      const path = enc.encode(e.path);
      const head = new DataView(new ArrayBuffer(9));
      head.setUint8(0, { file: 1, dir: 2, link: 3 }[e.kind]);
      head.setUint32(1, path.length, true);
      head.setUint32(5, e.data.length, true);
      const tail = new DataView(new ArrayBuffer(12));
      tail.setUint32(0, e.permissions, true);
      tail.setFloat64(4, e.time, true);
      parts.push(new Uint8Array(head.buffer, 0, 5), path, new Uint8Array(head.buffer, 5, 4), e.data,
                 new Uint8Array(tail.buffer));
    }
    const out = new Uint8Array(parts.reduce((n, p) => n + p.length, 0));
    let at = 0;
    for (const p of parts) { out.set(p, at); at += p.length; }
    return out;
  }

  // A folder's files (a file input's list, each with its path below the folder) as
  // the entries of a drive: only regular names, at most MAX_DEPTH levels down, each
  // directory before what it holds.
  async function entriesOfFiles(files) {
    const entries = [], dirs = new Set();
    for (const file of files) {
      const parts = (file.webkitRelativePath || file.name).split('/').slice(1);
      if (parts.length === 0 || parts.length > MAX_DEPTH || parts.some(p => p === '' || p === '.' || p === '..')) continue;
      for (let i = 1; i < parts.length; ++i) {
        const dir = parts.slice(0, i).join('/');
        if (!dirs.has(dir)) { dirs.add(dir); entries.push({ kind: 'dir', path: dir, data: new Uint8Array(0),
                                                            permissions: 0o755, time: 946684800 }); }
      }
      entries.push({ kind: 'file', path: parts.join('/'), data: new Uint8Array(await file.arrayBuffer()),
                     permissions: 0o644, time: Math.floor(file.lastModified / 1000) });
    }
    return entries;
  }

  // ---- A zip of a drive's files (stored, not compressed), for the download of D:.
  const crcTable = (() => {
    const t = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
      t[n] = c >>> 0;
    }
    return t;
  })();
  function crc32(bytes) {
    let c = 0xFFFFFFFF;
    for (let i = 0; i < bytes.length; ++i) c = crcTable[(c ^ bytes[i]) & 0xFF] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  }
  function zipOf(entries) {
    const enc = new TextEncoder();
    const local = [], central = [];
    let offset = 0;
    for (const e of entries) {
      if (e.kind === 'link') continue;
      const name = enc.encode(e.kind === 'dir' ? e.path + '/' : e.path);
      const data = e.kind === 'file' ? e.data : new Uint8Array(0);
      const d = new Date(e.time * 1000);
      const dosTime = (d.getHours() << 11) | (d.getMinutes() << 5) | (d.getSeconds() >> 1);
      const dosDate = (Math.max(d.getFullYear() - 1980, 0) << 9) | ((d.getMonth() + 1) << 5) | d.getDate();
      const crc = crc32(data);
      const head = new DataView(new ArrayBuffer(30));
      head.setUint32(0, 0x04034b50, true); head.setUint16(4, 10, true); head.setUint16(10, dosTime, true);
      head.setUint16(12, dosDate, true); head.setUint32(14, crc, true); head.setUint32(18, data.length, true);
      head.setUint32(22, data.length, true); head.setUint16(26, name.length, true);
      local.push(new Uint8Array(head.buffer), name, data);
      const entry = new DataView(new ArrayBuffer(46));
      entry.setUint32(0, 0x02014b50, true); entry.setUint16(4, 20, true); entry.setUint16(6, 10, true);
      entry.setUint16(12, dosTime, true); entry.setUint16(14, dosDate, true); entry.setUint32(16, crc, true);
      entry.setUint32(20, data.length, true); entry.setUint32(24, data.length, true);
      entry.setUint16(28, name.length, true); entry.setUint32(42, offset, true);
      central.push(new Uint8Array(entry.buffer), name);
      offset += 30 + name.length + data.length;
    }
    const size = central.reduce((n, p) => n + p.length, 0);
    const end = new DataView(new ArrayBuffer(22));
    end.setUint32(0, 0x06054b50, true); end.setUint16(8, central.length / 2, true);
    end.setUint16(10, central.length / 2, true); end.setUint32(12, size, true); end.setUint32(16, offset, true);
    return new Blob([...local, ...central, new Uint8Array(end.buffer)], { type: 'application/zip' });
  }

  // ---- The canvas at the largest whole scale of 640 x 480 that fits, in real pixels.
  function fit() {
    const dpr = window.devicePixelRatio || 1;
    const bar = document.getElementById('bar');
    const room = Math.min(window.innerWidth * dpr / W, (window.innerHeight - bar.offsetHeight) * dpr / H);
    const scale = Math.max(1, Math.floor(room));
    canvas.style.width = (W * scale / dpr) + 'px';
    canvas.style.height = (H * scale / dpr) + 'px';
  }

  // ---- Input.
  function push(event) {
    queue.push(event);
    if (wake) wake();
  }
  function toScreen(e) {
    const r = canvas.getBoundingClientRect();
    const x = Math.floor((e.clientX - r.left) * W / r.width);
    const y = Math.floor((e.clientY - r.top) * H / r.height);
    return [Math.min(Math.max(x, 0), W - 1), Math.min(Math.max(y, 0), H - 1)];
  }
  const KEY_NAMES = { Enter: 0, Escape: 1, Backspace: 2, Tab: 3, ArrowUp: 4, ArrowDown: 5, ArrowLeft: 6,
                      ArrowRight: 7, F1: 8, F2: 9, F3: 10, F4: 11, F5: 12, F6: 13, F7: 14, F8: 15, F9: 16,
                      F10: 17 };
  function listen() {
    canvas.addEventListener('pointermove', e => { const [x, y] = toScreen(e); push([1, x, y, 0]); });
    const buttons = e => {
      startAudio();
      askForFolder();
      const [x, y] = toScreen(e);
      push([2, e.buttons & 3, x, y]);
      e.preventDefault();
    };
    canvas.addEventListener('pointerdown', e => { canvas.setPointerCapture(e.pointerId); canvas.focus(); buttons(e); });
    canvas.addEventListener('pointerup', buttons);
    canvas.addEventListener('contextmenu', e => e.preventDefault());
    document.addEventListener('keydown', e => {
      if (e.ctrlKey || e.altKey || e.metaKey || document.activeElement !== canvas) return;
      startAudio();
      if (e.key.length === 1 && e.key.charCodeAt(0) >= 32 && e.key.charCodeAt(0) < 127) {
        push([3, e.key.charCodeAt(0), 0, 0]);
      } else if (e.key in KEY_NAMES) {
        push([4, KEY_NAMES[e.key], 0, 0]);
      } else {
        return;
      }
      e.preventDefault();
    });
  }

  // ---- Sound: a square wave for each tone at its place on the program's time line.
  let audio = null, gain = null, lineEnd = -1, offset_s = 0;
  function startAudio() {
    if (audio === null && (window.AudioContext || window.webkitAudioContext)) {
      audio = new (window.AudioContext || window.webkitAudioContext)();
      gain = audio.createGain();
      gain.gain.value = 0.08;
      gain.connect(audio.destination);
    }
    if (audio && audio.state === 'suspended') audio.resume();
  }
  function tone(hz, steps, startMs) {
    state.tones.push([hz, steps, startMs]);
    const follows = startMs === lineEnd;
    lineEnd = startMs + steps * 2.5;
    if (!audio || audio.state !== 'running') return;
    // The page's clock against the sound's, taken anew only where a time line starts,
    // so that the tones of one line lie end to end on the sound's clock too.
    if (!follows) {
      const ts = audio.getOutputTimestamp ? audio.getOutputTimestamp() : {};
      offset_s = ts.contextTime !== undefined && ts.performanceTime
        ? ts.contextTime - ts.performanceTime / 1000 : audio.currentTime - performance.now() / 1000;
    }
    if (hz === 0) return;
    const at = startMs / 1000 + offset_s;
    if (at + steps / 400 <= audio.currentTime) return;
    const osc = audio.createOscillator();
    osc.type = 'square';
    osc.frequency.value = hz;
    osc.connect(gain);
    osc.start(Math.max(at, 0));
    osc.stop(at + steps / 400);
  }

  // ---- What the program calls.
  const page = {
    nowMs: () => performance.now(),
    timeOfDay: () => {
      const now = performance.timeOrigin + performance.now();
      const d = new Date(now);
      const midnight = new Date(d.getFullYear(), d.getMonth(), d.getDate()).getTime();
      return (now - midnight) / 1000;
    },
    // A browser holds a chain of timers back to 4 ms each, so a sleep shorter than that
    // only yields to the page once (a message to itself), and the program's wait
    // sleeps again for what is left.
    sleep: ms => new Promise(resolve => {
      let timer = 0;
      const done = () => { if (timer) clearTimeout(timer); wake = null; yielded = null; resolve(); };
      if (queue.length) { done(); return; }
      wake = done;
      if (ms >= 0 && ms < 4) {
        yielded = done;
        yields.port2.postMessage(0);
      } else if (ms >= 0) {
        timer = setTimeout(done, ms);
      }
    }),
    takeInput: (to, max) => {
      const heap = mod.HEAP32;
      let n = 0;
      while (queue.length && n + 4 <= max) {
        heap.set(queue.shift(), (to >> 2) + n);
        n += 4;
      }
      return n;
    },
    present: (rgba, rects, count) => {
      const heap = mod.HEAPU8;
      // A view of the program's picture in its memory, made anew when the memory grew.
      if (picture === null || picture.buffer !== heap.buffer || picture.at !== rgba) {
        picture = { data: new ImageData(new Uint8ClampedArray(heap.buffer, rgba, W * H * 4), W, H),
                    buffer: heap.buffer, at: rgba };
      }
      const r = mod.HEAP32.subarray(rects >> 2, (rects >> 2) + count * 4);
      for (let i = 0; i < count; ++i) ctx.putImageData(picture.data, 0, 0, r[4 * i], r[4 * i + 1], r[4 * i + 2], r[4 * i + 3]);
      // A picture a benchmark waits for (640 * 480 RGBA): the time the canvas first shows it.
      const watch = window.morvanteWatch;
      if (watch && watch.want && watch.at === undefined) {
        const got = ctx.getImageData(0, 0, W, H).data;
        let same = true;
        for (let i = 0; i < got.length && same; ++i) same = got[i] === watch.want[i];
        if (same) watch.at = performance.now();
      }
    },
    hideCursor: hidden => canvas.classList.toggle('pointer-drawn', hidden),
    tone,
    storeDrives: (c, cSize, d, dSize) => {
      if (frozen) return;
      const heap = mod.HEAPU8;
      const drives = { C: heap.slice(c, c + cSize), D: heap.slice(d, d + dSize) };
      images = drives;
      writeDrives(drives).then(() => { state.stores += 1; }, e => console.error('MORVANTE: storing the drives', e));
      if (folder) folder.write(parseImage(drives.D));
    },
    imageSize: letter => (images[letter] ? images[letter].length : 0),
    imageCopy: (letter, to) => mod.HEAPU8.set(images[letter], to),
    ended: status => {
      state.ended = status;
      state.running = false;
      document.getElementById('ended').style.display = 'block';
    },
  };

  // ---- A real folder as D: where the browser lets the page have one (the File System
  // Access API): read into D: when opened, and D:'s changes written back to it.
  let folder = null;

  async function readFolder(handle, prefix, entries) {
    for await (const [name, entry] of handle.entries()) {
      const path = prefix ? prefix + '/' + name : name;
      if (entry.kind === 'directory') {
        if (path.split('/').length >= MAX_DEPTH) continue;
        entries.push({ kind: 'dir', path, data: new Uint8Array(0), permissions: 0o755, time: 946684800 });
        await readFolder(entry, path, entries);
      } else {
        const file = await entry.getFile();
        entries.push({ kind: 'file', path, data: new Uint8Array(await file.arrayBuffer()), permissions: 0o644,
                       time: Math.floor(file.lastModified / 1000) });
      }
    }
    return entries;
  }

  // Writes D:'s changes into the folder, one change at a time in order: a file's new
  // bytes go to the browser's own file beside it and take its place whole when the
  // write closes, so a tab closed meanwhile leaves the old file or the new one.
  // `startEntries` is what the folder holds now. D: itself is kept in IndexedDB first,
  // so a change that a closed tab did not write yet is written at the next visit; that
  // catching up adds and rewrites files but removes none, so what was put into the
  // folder from outside since stays.
  function folderWriter(handle, startEntries) {
    let known = new Map(startEntries.map(e => [e.path, e]));
    let chain = Promise.resolve();
    const dirOf = async path => {
      let dir = handle;
      for (const part of path.split('/').slice(0, -1)) dir = await dir.getDirectoryHandle(part, { create: true });
      return dir;
    };
    const same = (a, b) => a.kind === b.kind && a.data.length === b.data.length && a.data.every((v, i) => v === b.data[i]);
    return {
      write(entries, removing = true) {
        const next = new Map(entries.map(e => [e.path, e]));
        const before = known;
        known = next;
        chain = chain.then(async () => {
          for (const [path, e] of next) {
            const old = before.get(path);
            if (old && same(old, e)) continue;
            const dir = await dirOf(path);
            const name = path.split('/').pop();
            if (e.kind === 'dir') { await dir.getDirectoryHandle(name, { create: true }); continue; }
            if (e.kind !== 'file') continue;
            const writable = await (await dir.getFileHandle(name, { create: true })).createWritable();
            await writable.write(e.data);
            await writable.close();
          }
          for (const [path, e] of before) {
            if (!removing || next.has(path)) continue;
            const dir = await dirOf(path);
            await dir.removeEntry(path.split('/').pop(), { recursive: e.kind === 'dir' }).catch(() => {});
          }
        }).catch(e => console.error('MORVANTE: writing the folder', e));
      },
    };
  }

  // The folder opened as D: at an earlier visit, whose permission the browser asks for
  // again only at a click or key.
  let unpermitted = null;
  function askForFolder() {
    if (!unpermitted) return;
    const handle = unpermitted;
    unpermitted = null;
    handle.requestPermission({ mode: 'readwrite' }).then(p => p === 'granted' && attachFolder(handle), () => {});
  }
  async function attachFolder(handle) {
    const d = parseImage(images.D);
    folder = folderWriter(handle, await readFolder(handle, '', []).catch(() => []));
    if (d) folder.write(d, false);
  }

  async function replaceD(entries) {
    frozen = true;
    await writeDrives({ D: makeImage(entries) });
    location.reload();
  }

  function controls() {
    const input = document.getElementById('folder-input');
    input.addEventListener('change', async () => {
      if (!input.files.length) return;
      // D: is no longer the folder opened before, if one was.
      await clearFolderHandle();
      await replaceD(await entriesOfFiles(Array.from(input.files)));
    });
    document.getElementById('download').addEventListener('click', () => {
      const link = document.createElement('a');
      link.href = URL.createObjectURL(zipOf(parseImage(images.D) || []));
      link.download = 'morvante-D.zip';
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    });
    document.getElementById('afresh').addEventListener('click', async () => {
      frozen = true;
      await writeDrives({ C: null, D: null });
      await clearFolderHandle();
      location.reload();
    });
    document.getElementById('again').addEventListener('click', () => location.reload());
    if (window.showDirectoryPicker) {
      const open = document.getElementById('open-folder');
      open.hidden = false;
      open.addEventListener('click', async () => {
        const handle = await window.showDirectoryPicker({ mode: 'readwrite' }).catch(() => null);
        if (!handle) return;
        await keepFolderHandle(handle);
        await replaceD(await readFolder(handle, '', []));
      });
    }
  }

  // The folder opened as D: is kept (IndexedDB keeps its handle) and used again at the
  // next visit once the browser grants the page its permission again.
  async function keepFolderHandle(handle) {
    const db = await openDb();
    await new Promise(resolve => {
      const tx = db.transaction(STORE, 'readwrite');
      tx.objectStore(STORE).put(handle, 'folder');
      tx.oncomplete = tx.onerror = () => { db.close(); resolve(); };
    });
  }
  async function clearFolderHandle() {
    const db = await openDb();
    await new Promise(resolve => {
      const tx = db.transaction(STORE, 'readwrite');
      tx.objectStore(STORE).delete('folder');
      tx.oncomplete = tx.onerror = () => { db.close(); resolve(); };
    });
  }
  async function folderHandle() {
    const db = await openDb();
    return new Promise(resolve => {
      const tx = db.transaction(STORE, 'readonly');
      const get = tx.objectStore(STORE).get('folder');
      get.onsuccess = () => resolve(get.result || null);
      tx.oncomplete = tx.onerror = () => db.close();
    });
  }

  async function start(factory) {
    canvas = document.getElementById('screen');
    ctx = canvas.getContext('2d', { alpha: false });
    fit();
    window.addEventListener('resize', fit);
    listen();
    controls();
    try {
      images = await readDrives();
    } catch (e) {
      console.error('MORVANTE: the stored drives cannot be read', e);
    }
    const handle = window.showDirectoryPicker ? await folderHandle().catch(() => null) : null;
    if (handle && (await handle.queryPermission({ mode: 'readwrite' })) === 'granted') await attachFolder(handle);
    else if (handle) unpermitted = handle;
    state.running = true;
    mod = { page, print: s => console.log(s), printErr: s => console.warn(s) };
    await factory(mod);
  }

  return { start, state, parseImage, makeImage };
})();
window.morvante = MorvantePage.state;
