// The web page in headless Chromium emulating a phone (412 × 915 CSS pixels at pixel ratio 2, touch):
// the first frame comes, an autoplayed game breaks no board invariant, a touch swipe moves the voxel,
// a hold runs its power, and the record and the game in progress survive a reload.
// Usage: node tests/web/run.mjs BUILD_DIR [SHOTS_DIR]. Prints one line per check, and the figures.
import { spawnSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const buildDir = path.resolve(process.argv[2] || 'build-web');
const shotsDir = process.argv[3] ? path.resolve(process.argv[3]) : null;
const Phone = { width: 412, height: 915, deviceScaleFactor: 2, isMobile: true, hasTouch: true };
const PhoneAgent = 'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) ' +
  'Chrome/126.0 Mobile Safari/537.36';
const Types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };

let passed = 0;
let failed = 0;
function check(name, ok, detail = '') {
  if (ok)
    passed++;
  else
    failed++;
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${name}${detail ? ': ' + detail : ''}`);
}

// The build folder on a loopback port of its own.
function serve(folder) {
  const server = http.createServer((request, response) => {
    const name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    const file = path.join(folder, name === '/' ? 'index.html' : name);
    if (!file.startsWith(folder) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': Types[path.extname(file)] || 'application/octet-stream', 'Cache-Control': 'no-store' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

function chromiumPath() {
  for (const name of ['chromium', 'chromium-browser']) {
    const found = spawnSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).stdout.trim();
    if (found)
      return found;
  }
  throw new Error('No chromium on PATH: scripts/web-deps.sh --test installs it');
}

// A page of the game with its console kept: lines, and waits for a line that matches.
class GamePage {
  constructor(page) {
    this.page = page;
    this.lines = [];
    this.waiters = [];
    page.on('console', message => this.take(message.text()));
    page.on('pageerror', error => this.take('[pageerror] ' + error.message));
  }
  take(text) {
    if (process.env.QUARRION_WEB_LOG)
      fs.appendFileSync(process.env.QUARRION_WEB_LOG, text + '\n');
    for (const line of text.split('\n')) {
      this.lines.push({ at: Date.now(), line });
      for (const waiter of this.waiters.slice())
        if (waiter.test(line)) {
          this.waiters.splice(this.waiters.indexOf(waiter), 1);
          waiter.resolve({ at: Date.now(), line });
        }
    }
  }
  async open(query) {
    this.lines = [];
    this.openedAt = Date.now();
    await this.page.goto(`${this.base}/index.html${query ? '?' + query : ''}`, { waitUntil: 'load' });
  }
  waitFor(pattern, seconds) {
    const test = line => (typeof pattern === 'string' ? line.includes(pattern) : pattern.test(line));
    const seen = this.lines.find(entry => test(entry.line));
    if (seen)
      return Promise.resolve(seen);
    return new Promise((resolve, reject) => {
      const waiter = { test, resolve };
      this.waiters.push(waiter);
      setTimeout(() => {
        const index = this.waiters.indexOf(waiter);
        if (index >= 0) {
          this.waiters.splice(index, 1);
          reject(new Error(`no "${pattern}" in the console within ${seconds} s`));
        }
      }, seconds * 1000);
    });
  }
  point(name) {
    return this.page.evaluate(n => Module.quarrionScreenPoint(n), name);
  }
  // When a finger could first press the object (it is waited for).
  async whenPressable(name, seconds) {
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until) {
      const point = await this.point(name);
      if (point.found && point.active && point.why_not_pressable === '')
        return Date.now();
      await sleep(50);
    }
    throw new Error(`${name} did not become pressable within ${seconds} s`);
  }
  // Waits until a finger could press the object, then taps it.
  async tap(name, seconds = 20) {
    const until = Date.now() + seconds * 1000;
    let point = null;
    while (Date.now() < until) {
      point = await this.point(name);
      if (point.found && point.active && point.why_not_pressable === '')
        break;
      await sleep(100);
    }
    if (!point || point.why_not_pressable !== '')
      throw new Error(`${name} can not be pressed: ${JSON.stringify(point)}`);
    await this.page.touchscreen.tap(point.cssX, point.cssY);
  }
  // A finger's quick swipe from a point, in CSS pixels, in steps about a frame apart: it must pass the
  // swipe distance well within the quarter second after which a press is a hold.
  async swipe(from, by, steps = 3) {
    const touch = this.page.touchscreen;
    await touch.touchStart(from.x, from.y);
    for (let i = 1; i <= steps; i++) {
      await sleep(16);
      await touch.touchMove(from.x + (by.x * i) / steps, from.y + (by.y * i) / steps);
    }
    await touch.touchEnd();
  }
  async hold(at, seconds) {
    await this.page.touchscreen.touchStart(at.x, at.y);
    await sleep(seconds * 1000);
    await this.page.touchscreen.touchEnd();
  }
  persisted() {
    return this.page.evaluate(() => typeof Module !== 'undefined' && Module.quarrionPersisted && Module.quarrionPersisted());
  }
  async waitPersisted(seconds = 10) {
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until) {
      if (await this.persisted())
        return true;
      await sleep(50);
    }
    return false;
  }
  // A file of the player's folder as IndexedDB holds it (what a new visit reads), or null.
  storedFile(name) {
    return this.page.evaluate(file => new Promise(resolve => {
      const opening = indexedDB.open('/player');
      opening.onerror = () => resolve(null);
      opening.onsuccess = () => {
        const db = opening.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) {
          resolve(null);
          return;
        }
        const read = db.transaction('FILE_DATA', 'readonly').objectStore('FILE_DATA').get('/player/' + file);
        read.onsuccess = () => resolve(read.result && read.result.contents ? new TextDecoder().decode(read.result.contents) : null);
        read.onerror = () => resolve(null);
      };
    }), name);
  }
  async screenshot(name) {
    if (!shotsDir)
      return;
    fs.mkdirSync(shotsDir, { recursive: true });
    await this.page.screenshot({ path: path.join(shotsDir, name) });
  }
  // Frames the page drew during the next `seconds`.
  async drawnFrames(seconds) {
    return this.page.evaluate(s => new Promise(resolve => {
      const gl = Module.canvas.getContext('webgl2');
      let frames = 0;
      let drew = false;
      const draw = gl.drawElementsInstanced.bind(gl);
      const clear = gl.clear.bind(gl);
      gl.clear = mask => { drew = true; clear(mask); };
      const count = () => {
        if (drew)
          frames++;
        drew = false;
        if (performance.now() < end)
          requestAnimationFrame(count);
        else {
          gl.clear = clear;
          resolve(frames);
        }
      };
      const end = performance.now() + s * 1000;
      void draw;
      requestAnimationFrame(count);
    }), seconds);
  }
}

function sleep(ms) {
  return new Promise(resolve => setTimeout(resolve, ms));
}

function reportOf(lines) {
  // The built-in player's report: one JSON object over several console lines.
  const text = lines.map(entry => entry.line).join('\n');
  const start = text.lastIndexOf('{\n  "best_final_score"');
  if (start < 0)
    return null;
  const end = text.indexOf('\n}', start);
  return end < 0 ? null : JSON.parse(text.substring(start, end + 2));
}

async function main() {
  if (!fs.existsSync(path.join(buildDir, 'index.html')))
    throw new Error(`${buildDir}/index.html is missing: make web builds it`);
  const server = await serve(buildDir);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'quarrion-web-'));
  const args = ['--use-gl=angle', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--mute-audio',
    '--autoplay-policy=user-gesture-required', '--disable-background-timer-throttling'];
  if (process.getuid && process.getuid() === 0)
    args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: chromiumPath(), headless: true, args, userDataDir: profile });
  const figures = {};
  try {
    const page = await browser.newPage();
    await page.emulate({ viewport: Phone, userAgent: PhoneAgent });
    // The Vibration API is watched: the game's pulses are what it asks the phone for.
    await page.evaluateOnNewDocument(() => {
      window.quarrionPulses = [];
      const vibrate = navigator.vibrate ? navigator.vibrate.bind(navigator) : null;
      navigator.vibrate = pattern => {
        window.quarrionPulses.push(pattern);
        return vibrate ? vibrate(pattern) : true;
      };
    });
    const game = new GamePage(page);
    game.base = `http://127.0.0.1:${server.address().port}`;

    // A whole game by the built-in player, in the page, as fast as it goes.
    await game.open('headless&autoplay&games=1&seed=1&check-invariants&report=-');
    await game.waitFor(/^\}$/, 120);
    const whole = reportOf(game.lines);
    check('an autoplayed game in the page breaks no board invariant', whole && whole.games === 1 && whole.invariant_violations === 0,
      whole ? `${whole.turns} turns, ${whole.invariant_violations} violations, ${whole.wall_seconds.toFixed(2)} s` : 'no report');

    // The first visit: the player's record is made and reaches IndexedDB.
    await game.open('');
    const cold = await game.waitFor('First frame on screen', 60);
    figures.firstFrameMsFirstVisit = cold.at - game.openedAt;
    await game.waitFor('Creating local saved game file.', 30);
    check('the new record reaches IndexedDB', await game.waitPersisted() && (await game.storedFile('quarrion_saved_game.json')) !== null);
    await sleep(3000);
    await game.screenshot('first-visit.png');

    // The built-in player in the window at real speed, for 30 turns, in the player's folder: the game
    // in progress stays there for the next visit.
    await game.open('autoplay&seed=1&check-invariants&data-dir=/player&quit-after-turns=30&report=-');
    await game.waitFor(/^\}$/, 240);
    const played = reportOf(game.lines);
    check('the built-in player plays in the window and breaks no invariant',
      played && played.turns === 30 && played.invariant_violations === 0,
      played ? `${played.turns} turns, ${played.frames} frames in ${played.wall_seconds.toFixed(1)} s` : 'no report');
    if (played)
      figures.framesPerSecondInPlay = +(played.frames / played.wall_seconds).toFixed(1);
    check('the game in progress reaches IndexedDB', await game.waitPersisted() && (await game.storedFile('quarrion_game_in_progress.json')) !== null);
    const storedRecord = await game.storedFile('quarrion_saved_game.json');

    // A new visit: the menu offers Continue.
    await game.open('');
    const shown = await game.waitFor('First frame on screen', 60);
    figures.firstFrameMs = shown.at - game.openedAt;
    check('the first frame comes', true, `${figures.firstFrameMs} ms after the page was asked for`);
    const offered = await game.waitFor('A game in progress can be continued (turn 30)', 30).then(() => true, () => false);
    check('a game in progress is offered again after a reload', offered);
    check('the record survives a reload', storedRecord !== null && game.lines.some(e => e.line.includes('Using local saved game file.')) &&
      (await game.storedFile('quarrion_saved_game.json')) === storedRecord);
    figures.menuMs = (await game.whenPressable('ContinueButton', 30)) - game.openedAt;
    await sleep(500);
    // The menu's idle motions move a pixel at a time: most of the browser's frames are skipped.
    figures.menuFramesDrawnIn2s = await game.drawnFrames(2);
    check('an idle menu skips most frames', figures.menuFramesDrawnIn2s < 60, `${figures.menuFramesDrawnIn2s} frames drawn in 2 s`);
    await game.screenshot('menu.png');
    await game.tap('ContinueButton');
    // The board is laid again; the voxel stands still once the pieces have landed.
    await sleep(4000);
    const before = await game.point('Voxel');
    check('the voxel is on screen', before.found, JSON.stringify(before));
    figures.framesWhilePlaying = await game.drawnFrames(2);

    // Swipes along each diagonal until one is allowed (a lane may be blocked).
    let moved = false;
    const voxelAt = { x: before.cssX, y: before.cssY };
    const distance = 110;  // CSS pixels: 220 device pixels, over the centimetre a swipe needs at 320 dpi
    const diagonals = [{ x: -distance, y: -distance }, { x: distance, y: -distance }, { x: distance, y: distance }, { x: -distance, y: distance }];
    for (const by of [...diagonals, ...diagonals]) {
      const pulses = await page.evaluate(() => window.quarrionPulses.length);
      await game.swipe(voxelAt, by);
      await sleep(3000);
      const after = await game.point('Voxel');
      if (Math.hypot(after.cssX - before.cssX, after.cssY - before.cssY) > 20) {
        moved = true;
        const newPulses = await page.evaluate(n => window.quarrionPulses.slice(n), pulses);
        check('a touch swipe on the voxel moves it', true, `from (${before.cssX.toFixed(0)}, ${before.cssY.toFixed(0)}) to (${after.cssX.toFixed(0)}, ${after.cssY.toFixed(0)})`);
        check('the move is felt through the Vibration API', newPulses.includes(10), JSON.stringify(newPulses));
        break;
      }
    }
    if (!moved)
      check('a touch swipe on the voxel moves it', false, 'no swipe moved it');
    await game.screenshot('game.png');

    // A hold of the voxel skin's power, paid from the shards of the continued game: it drops the voxel
    // on another cell.
    // A hold made while the game is still busy with the last move is not asked for: it is made again.
    let standing = null;
    let landed = null;
    let holdPulses = [];
    for (let attempt = 0; attempt < 4 && holdPulses.length === 0; attempt++) {
      standing = await game.point('Voxel');
      const pulsesBefore = await page.evaluate(() => window.quarrionPulses.length);
      await game.hold({ x: standing.cssX, y: standing.cssY }, 1.0);
      await sleep(3500);
      landed = await game.point('Voxel');
      holdPulses = await page.evaluate(n => window.quarrionPulses.slice(n), pulsesBefore);
    }
    check('a hold runs the power', holdPulses.includes(50) && Math.hypot(landed.cssX - standing.cssX, landed.cssY - standing.cssY) > 20,
      `pulses ${JSON.stringify(holdPulses)}, voxel from (${standing.cssX.toFixed(0)}, ${standing.cssY.toFixed(0)}) to (${landed.cssX.toFixed(0)}, ${landed.cssY.toFixed(0)})`);
    await game.screenshot('power.png');

    // The browser's back is the game's back: during play it opens the stop dialog.
    await page.evaluate(() => history.back());
    await sleep(1500);
    const dialog = await game.point('StopDialog/Area/BackButton');
    check('the browser\'s back opens the stop dialog', dialog.found && dialog.active, JSON.stringify(dialog));

    // A phone turned on its side: the canvas follows at the pixel ratio, and the HUD takes its wide places.
    const portraitStop = await game.point('StopButton');
    await page.setViewport({ ...Phone, width: Phone.height, height: Phone.width });
    await sleep(2000);
    const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
    const landscapeStop = await game.point('StopButton');
    check('the canvas fills a landscape page at the pixel ratio', canvas[0] === Phone.height * 2 && canvas[1] === Phone.width * 2,
      JSON.stringify(canvas));
    check('the layout turns with the phone', landscapeStop.found && portraitStop.found &&
      Math.abs(landscapeStop.cssX - portraitStop.cssX) + Math.abs(landscapeStop.cssY - portraitStop.cssY) > 1,
      `stop button from (${portraitStop.cssX.toFixed(0)}, ${portraitStop.cssY.toFixed(0)}) to (${landscapeStop.cssX.toFixed(0)}, ${landscapeStop.cssY.toFixed(0)})`);
    await game.screenshot('landscape.png');
    await page.setViewport(Phone);

    // Nothing of the page scrolls or zooms under a swipe.
    const scroll = await page.evaluate(() => [window.scrollX, window.scrollY, visualViewport ? visualViewport.scale : 1]);
    check('the page neither scrolls nor zooms', scroll[0] === 0 && scroll[1] === 0 && scroll[2] === 1, JSON.stringify(scroll));

    const errors = game.lines.filter(e => e.line.startsWith('[pageerror]'));
    check('the page raised no script error', errors.length === 0, errors.map(e => e.line).join('; '));
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  const sizes = {};
  for (const file of ['index.html', 'index.js', 'index.wasm', 'index.data']) {
    const bytes = fs.readFileSync(path.join(buildDir, file));
    sizes[file] = { bytes: bytes.length, gzip: (await import('node:zlib')).gzipSync(bytes, { level: 9 }).length };
  }
  console.log('figures: ' + JSON.stringify({ ...figures, sizes }));
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed === 0 ? 0 : 1);
}

main().catch(error => {
  console.log('FAIL ' + error.message);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
