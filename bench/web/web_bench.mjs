// The browser build's frame rate on the drill stage in headless Chromium
// (SwiftShader) and the time from opening the page to the first zone.
//   node bench/web/web_bench.mjs build/web/app [seconds]
// Prints one line of figures; run_web_bench.sh sets them against the native build.
import {createServer} from 'node:http';
import {readFile, mkdtemp, rm} from 'node:fs/promises';
import {tmpdir} from 'node:os';
import {join, extname, normalize, dirname} from 'node:path';
import {fileURLToPath} from 'node:url';
import {execSync} from 'node:child_process';

const root = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
const {default: puppeteer} = await import(join(root, 'tests/web/node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js'));
const appDir = process.argv[2];
const seconds = Number(process.argv[3] || 10);
const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
const server = createServer(async (req, res) => {
  const path = normalize(decodeURIComponent(new URL(req.url, 'http://x').pathname)).replace(/^(\.\.[/\\])+/, '');
  try {
    const body = await readFile(join(appDir, path === '/' ? 'index.html' : path));
    res.writeHead(200, {'Content-Type': types[extname(path)] || 'application/octet-stream'});
    res.end(body);
  } catch {
    res.writeHead(404);
    res.end();
  }
});
await new Promise(r => server.listen(0, '127.0.0.1', r));
const profile = await mkdtemp(join(tmpdir(), 'excavator-web-bench-'));
const chromium = process.env.CHROMIUM || execSync('command -v chromium', {encoding: 'utf8'}).trim();
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
              '--disable-component-update', '--disable-sync', '--no-first-run', '--window-size=1280,720'];
if (process.getuid?.() === 0) args.push('--no-sandbox');
const browser = await puppeteer.launch({executablePath: chromium, headless: true, userDataDir: profile, args});
try {
  const page = await browser.newPage();
  await page.setViewport({width: 1280, height: 720});
  const log = [];
  page.on('console', m => log.push(m.text()));
  const opened = Date.now();
  await page.goto(`http://127.0.0.1:${server.address().port}/index.html`);
  while (!log.some(l => l.includes("(build index 1) loaded"))) {
    if (Date.now() - opened > 120000) throw new Error('the first zone did not load within 120 s');
    await new Promise(r => setTimeout(r, 50));
  }
  const firstZone = (Date.now() - opened) / 1000;
  await page.mouse.click(640, 360);
  await new Promise(r => setTimeout(r, 3000));
  const frames = await page.evaluate(s => new Promise(done => {
    let n = 0;
    const start = performance.now();
    const tick = now => (now - start < s * 1000 ? (++n, requestAnimationFrame(tick)) : done(n / ((now - start) / 1000)));
    requestAnimationFrame(tick);
  }), seconds);
  console.log(`browser: first zone ${firstZone.toFixed(1)} s after opening, drill stage ${frames.toFixed(2)} fps (${(1000 / frames).toFixed(1)} ms a frame)`);
} finally {
  await browser.close();
  server.close();
  await rm(profile, {recursive: true, force: true});
}
