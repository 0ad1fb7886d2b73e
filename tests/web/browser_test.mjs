// Plays the browser build in Debian's headless Chromium: serves the build on
// 127.0.0.1 and opens it; the first visit plays the drilling stage with the
// page's autoplay option (fixed frame time, so the software GPU's few frames
// a second do not change the game) and checks the log and a screenshot's
// colours; the second visit, with the same browser profile, checks that the
// progress was kept and that a real click starts the next stage and a real
// drag on the lever works the tool.
//   node tests/web/browser_test.mjs build/web/app
import {createServer} from 'node:http';
import {readFile, mkdtemp, rm} from 'node:fs/promises';
import {existsSync} from 'node:fs';
import {tmpdir} from 'node:os';
import {join, extname, normalize} from 'node:path';
import {execSync} from 'node:child_process';
import {inflateSync} from 'node:zlib';
import puppeteer from 'puppeteer-core';

const appDir = process.argv[2];
if (!appDir || !existsSync(join(appDir, 'index.html'))) {
  console.error('usage: node browser_test.mjs BUILD/web/app (a folder with index.html)');
  process.exit(2);
}
// Small, so the software GPU draws enough frames; the layout scales with the screen.
const W = 640, H = 360;

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try { return execSync(`command -v ${name}`, {encoding: 'utf8'}).trim(); } catch { /* next */ }
  }
  throw new Error('no chromium on PATH (set CHROMIUM to its path)');
}

const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream'};
function serve(root) {
  const server = createServer(async (req, res) => {
    const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
    try {
      const body = await readFile(join(root, path === '/' ? 'index.html' : path));
      res.writeHead(200, {'Content-Type': types[extname(path)] || 'application/octet-stream'});
      res.end(body);
    } catch {
      res.writeHead(404);
      res.end();
    }
  });
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server)));
}

// The pixels of an 8-bit RGB or RGBA PNG, as the browser writes its screenshots.
async function readPng(file) {
  const bytes = await readFile(file);
  let at = 8, width = 0, height = 0, channels = 4;
  const idat = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at), type = bytes.toString('ascii', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0); height = body.readUInt32BE(4);
      if (body[8] !== 8 || (body[9] !== 2 && body[9] !== 6)) throw new Error('only 8-bit RGB(A) PNGs are read here');
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = width * channels, out = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? out[y * stride + x - channels] : 0, b = y > 0 ? out[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? out[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      out[y * stride + x] = (line[x] + pred) & 255;
    }
  }
  return {width, height, channels, data: out};
}

function ColourStats(img) {
  const seen = new Set();
  let yellow = 0;
  for (let i = 0; i < img.data.length; i += img.channels * 7) {
    const r = img.data[i], g = img.data[i + 1], b = img.data[i + 2];
    seen.add(`${r >> 4},${g >> 4},${b >> 4}`);
    if (r > 180 && g > 130 && b < 90) ++yellow;
  }
  return {distinct: seen.size, yellow};
}

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

async function openGame(profile, url) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--no-first-run', `--window-size=${W},${H}`];
  // Chromium will not start as root inside its sandbox; players are not root, so only then.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({executablePath: findChromium(), headless: true, userDataDir: profile, args});
  const page = await browser.newPage();
  await page.setViewport({width: W, height: H});
  const log = [];
  page.on('console', m => log.push(m.text()));
  page.on('pageerror', e => log.push('pageerror: ' + e.message));
  await page.goto(url);
  const waitLog = async (text, seconds) => {
    const until = Date.now() + seconds * 1000;
    while (Date.now() < until) {
      if (log.some(l => l.includes(text))) return true;
      await new Promise(r => setTimeout(r, 100));
    }
    return false;
  };
  return {browser, page, log, waitLog};
}

// A drag in small steps, as a hand moves.
async function drag(page, from, to, seconds) {
  await page.mouse.move(from[0], from[1]);
  await page.mouse.down();
  // A hand rests on the knob a moment before it pulls: the press is its own frame.
  await new Promise(r => setTimeout(r, 400));
  const steps = Math.max(2, Math.round(seconds * 20));
  for (let i = 1; i <= steps; ++i) {
    await page.mouse.move(from[0] + (to[0] - from[0]) * i / steps, from[1] + (to[1] - from[1]) * i / steps);
    await new Promise(r => setTimeout(r, (seconds * 1000) / steps));
  }
}

const server = await serve(appDir);
const url = `http://127.0.0.1:${server.address().port}/index.html`;
const profile = await mkdtemp(join(tmpdir(), 'excavator-browser-'));
const started = Date.now();
try {
  // First visit: a new player; the bot plays the first stage through the game's input.
  let g = await openGame(profile, `${url}?fixed-dt=0.0166667&autoplay&stage-limit=300`);
  check(await g.waitLog("Scene 'Level1' (build index 1) loaded", 120), 'the first zone loads');
  console.log(`     page open to first zone: ${((Date.now() - started) / 1000).toFixed(1)} s`);
  check(g.log.some(l => l.includes('Loaded Level Index --->1')), 'a new player starts at day 1');
  const played = Date.now();
  check(await g.waitLog('Analytics: level_completed, level 1', 600), 'the drilling stage is played to its end');
  console.log(`     drilling stage: ${((Date.now() - played) / 1000).toFixed(1)} s`);
  await g.waitLog('Analytics: level_started, level 2', 60);
  check(g.log.some(l => /Autoplay \|.*Drill.*finished/.test(l)), 'the autoplay table has the stage as finished');
  await new Promise(r => setTimeout(r, 2000));
  const shot = join(appDir, 'browser-after-drill.png');
  await g.page.screenshot({path: shot});
  const colours = ColourStats(await readPng(shot));
  check(colours.distinct > 40, `the screen shows a scene, not a blank canvas (${colours.distinct} colour bins)`);
  check(colours.yellow > 0, `the yellow machine or HUD is on screen (${colours.yellow} pixels)`);
  console.log(`     screenshot: ${shot}`);
  check(!g.log.some(l => l.startsWith('pageerror')), 'no page errors');
  await g.browser.close();

  // Second visit, same profile, as a player plays: the progress is still there.
  g = await openGame(profile, url);
  check(await g.waitLog("Scene 'Level1' (build index 1) loaded", 120), 'the game loads again');
  check(g.log.some(l => l.includes('Loaded Level Index --->2')), 'the relaunch resumes at day 2');
  await new Promise(r => setTimeout(r, 1500));
  await g.page.mouse.click(W / 2, H / 2);
  check(await g.waitLog('Analytics: level_started, level 2', 20), 'a real click starts the stage');
  await new Promise(r => setTimeout(r, 3000));
  // The lever's knob sits in the bottom left corner (95, 168 of 1280x720 from the bottom left).
  const lever = [95 * W / 1280, H - 168 * H / 720];
  await drag(g.page, lever, [lever[0], lever[1] - 40], 0.6);
  await g.page.mouse.up();
  check(await g.waitLog('Hand Coroutine Started', 20), 'a real drag on the lever works the tool');
  check(!g.log.some(l => l.startsWith('pageerror')), 'no page errors');
  await g.browser.close();

  // Third visit: the yard, by its button on the start screen, and back.
  g = await openGame(profile, url);
  check(await g.waitLog("Scene 'Level1' (build index 1) loaded", 120), 'the game loads a third time');
  await new Promise(r => setTimeout(r, 1500));
  // YARD and the yard's BACK sit in the top right corner, left of the pause button
  // (centre 1077, 68 of 1280x720 from the top left).
  const corner = [1077 * W / 1280, 68 * H / 720];
  await g.page.mouse.click(corner[0], corner[1]);
  check(await g.waitLog("Scene 'Yard' (scenes/Yard.json, not in the build list) loaded", 60), 'the YARD button opens the yard');
  await new Promise(r => setTimeout(r, 1500));
  await g.page.mouse.click(corner[0], corner[1]);
  check(await g.waitLog('Back to the zones', 20), 'BACK leaves the yard');
  check(!g.log.some(l => l.startsWith('pageerror')), 'no page errors');
  await g.browser.close();
} finally {
  server.close();
  await rm(profile, {recursive: true, force: true});
}
if (failures.length) {
  console.error(`${failures.length} browser check(s) failed`);
  process.exit(1);
}
console.log('browser test passed');
