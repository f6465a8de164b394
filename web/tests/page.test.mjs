// The web page in a real browser (Debian's chromium, headless): the bytes it saves against
// xolrc-cli's, its refusals and their announcements, the limits, the keyboard, both save
// paths, its reach (320 px, 200 %, light and dark, axe-core) and that it asks for nothing but
// its own files, opened from file:// and from a static server on 127.0.0.1.
//
// XOLRC_WEB_SITE: the built site folder (build/web/web/site); XOLRC_CLI: the xolrc-cli to
// compare with; XOLRC_CHROMIUM: the browser (/usr/bin/chromium).
import { after, before, describe, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { mkdtemp, readFile, rm } from 'node:fs/promises';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const site = path.resolve(process.env.XOLRC_WEB_SITE ?? path.join(here, '../../build/web/web/site'));
const cli = process.env.XOLRC_CLI ?? path.join(here, '../../build/linux/cli/xolrc-cli');
const executablePath = process.env.XOLRC_CHROMIUM ?? '/usr/bin/chromium';
const axeSource = path.join(here, 'node_modules/axe-core/axe.min.js');
const ownFiles = ['index.html', 'page.js', 'style.css', 'xolrc-core.js', 'xolrc.svg'];

// Far above what any machine needs; the tests wait on events, and this only bounds a hang.
const bound = 60000;
const testOptions = { timeout: 5 * bound };

let browser;
let server;
let origins;
let scratch;

// A static server of the site folder and nothing else.
function startServer() {
  const types = { '.html': 'text/html', '.css': 'text/css', '.js': 'text/javascript', '.svg': 'image/svg+xml' };
  return new Promise((resolve) => {
    const s = createServer(async (request, response) => {
      const name = decodeURIComponent(new URL(request.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
      if (request.method !== 'GET' || !ownFiles.includes(name)) {
        response.writeHead(404).end();
        return;
      }
      response.writeHead(200, { 'content-type': types[path.extname(name)] });
      response.end(await readFile(path.join(site, name)));
    });
    s.listen(0, '127.0.0.1', () => resolve(s));
  });
}

before(async () => {
  browser = await chromium.launch({ executablePath });
  server = await startServer();
  origins = {
    'file://': pathToFileURL(path.join(site, 'index.html')).href,
    'http://127.0.0.1': `http://127.0.0.1:${server.address().port}/index.html`,
  };
  scratch = await mkdtemp(path.join(tmpdir(), 'xolrc-web-'));
});

after(async () => {
  await browser?.close();
  server?.close();
  if (scratch) {
    await rm(scratch, { recursive: true, force: true });
  }
});

// What the page sees of the browser's save picker, from the test: each call takes the next
// plan (a file name and how its save goes) and keeps the options it was given; each file
// closed keeps its bytes.
function stubPicker() {
  window.__plans = [];
  window.__pickerCalls = [];
  window.__saves = [];
  window.showSaveFilePicker = async (options) => {
    const plan = window.__plans.shift() ?? { name: 'OUT.RUN', mode: 'ok' };
    window.__pickerCalls.push({
      suggestedName: options?.suggestedName ?? null,
      startIn: options?.startIn?.name ?? null,
      types: options?.types ?? null,
      excludeAcceptAllOption: options?.excludeAcceptAllOption ?? null,
    });
    if (plan.mode === 'cancel') {
      throw new DOMException('The user aborted a request.', 'AbortError');
    }
    return {
      kind: 'file',
      name: plan.name,
      async createWritable() {
        if (plan.mode === 'create-fails') {
          throw new DOMException('The request is not allowed.', 'NotAllowedError');
        }
        const chunks = [];
        return {
          async write(data) {
            if (plan.mode === 'write-fails') {
              throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
            }
            chunks.push(...new Uint8Array(data.buffer ?? data, data.byteOffset ?? 0, data.byteLength));
          },
          async close() {
            if (plan.mode === 'close-fails') {
              throw new DOMException('The file could not be written.', 'InvalidStateError');
            }
            window.__saves.push({ name: plan.name, bytes: chunks });
          },
          async abort() {},
        };
      },
    };
  };
}

function withoutPicker() {
  delete window.showSaveFilePicker;
  delete Window.prototype.showSaveFilePicker;
}

function watchPolicy() {
  window.__violations = [];
  document.addEventListener('securitypolicyviolation', (event) =>
    window.__violations.push(`${event.violatedDirective} ${event.blockedURI}`));
}

// A fresh page in a context of its own, loaded and ready, its clock stopped so that the
// refusal tip stays until a test moves the time on.
async function openPage(origin, options = {}) {
  const context = await browser.newContext({
    acceptDownloads: true,
    colorScheme: options.colorScheme ?? 'light',
    viewport: options.viewport ?? { width: 800, height: 600 },
    deviceScaleFactor: options.deviceScaleFactor ?? 1,
    bypassCSP: options.bypassCSP ?? false,
  });
  context.setDefaultTimeout(bound);
  const requests = [];
  context.on('request', (request) => requests.push(request.url()));
  const problems = [];
  await context.addInitScript(options.picker === false ? withoutPicker : stubPicker);
  await context.addInitScript(watchPolicy);
  const page = await context.newPage();
  page.on('console', (message) => {
    if (message.type() === 'error' || message.type() === 'warning') {
      problems.push(message.text());
    }
  });
  page.on('pageerror', (error) => problems.push(error.message));
  await page.clock.install();
  await page.goto(origins[origin]);
  await page.waitForSelector('html[data-ready="true"]');
  await page.clock.pauseAt(Date.now() + 1000);
  return {
    page,
    context,
    async close() {
      const violations = await page.evaluate(() => window.__violations);
      await context.close();
      assert.deepEqual(violations, [], 'the page broke its own policy');
      assert.deepEqual(problems, [], 'the page reported problems');
      const base = new URL('.', origins[origin]).href;
      for (const url of requests) {
        const own = url.startsWith(base) && ownFiles.includes(url.slice(base.length));
        // A download's bytes are the page's own, handed over in memory.
        assert.ok(own || url.startsWith('blob:'), `a request for ${url}`);
      }
    },
  };
}

// The page open on each origin for the tests of one group.
function eachOrigin(name, body, options = {}) {
  for (const origin of Object.keys(origins ?? { 'file://': 0, 'http://127.0.0.1': 0 })) {
    describe(`${name} (${origin})`, () => {
      const opened = {};
      before(async () => Object.assign(opened, await openPage(origin, options)));
      after(async () => opened.close?.());
      body(() => opened.page);
    });
  }
}

async function cliBytes(program, cmdLine) {
  const output = path.join(scratch, `cli-${process.hrtime.bigint()}.RUN`);
  await new Promise((resolve, reject) =>
    execFile(cli, ['create', `--program=${program}`, `--cmdline=${cmdLine}`, `--output=${output}`],
      { env: { ...process.env, LC_ALL: 'C.UTF-8' } },
      (error, stdout, stderr) => (error ? reject(new Error(`${error.message}${stderr}`)) : resolve())));
  return readFile(output);
}

async function cliExitCode(program) {
  return new Promise((resolve) =>
    execFile(cli, ['create', `--program=${program}`, `--output=${path.join(scratch, 'refused.RUN')}`],
      { env: { ...process.env, LC_ALL: 'C.UTF-8' } },
      (error) => resolve(error ? error.code : 0)));
}

// Types text into the field from the keyboard, after emptying it.
async function typeInto(page, selector, text) {
  await page.fill(selector, '');
  await page.focus(selector);
  await page.keyboard.type(text);
}

// Pastes text as the clipboard hands it to the field, line breaks and all.
async function pasteInto(page, selector, text) {
  await page.focus(selector);
  await page.evaluate(([where, clipboardText]) => {
    const data = new DataTransfer();
    data.setData('text/plain', clipboardText);
    document.querySelector(where).dispatchEvent(
      new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }));
  }, [selector, text]);
}

async function saveWithPicker(page, plan = { name: 'OUT.RUN', mode: 'ok' }) {
  const before = await page.evaluate(() => window.__saves.length);
  await page.evaluate((next) => window.__plans.push(next), plan);
  await page.click('#btnCreatePgm');
  await page.waitForFunction((count) => window.__saves.length > count, before);
  return page.evaluate(() => window.__saves.at(-1));
}

// axe-core's findings. It waits on timers, so the stopped clock is moved on a millisecond at
// a time until it is done, far less than the tip's five seconds.
async function runAxe(page) {
  await page.evaluate(() => {
    window.__axe = null;
    window.axe.run(document, { resultTypes: ['violations'], preload: false }).then((result) => {
      window.__axe = result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(' ')).join(', ')}`);
    });
  });
  for (let step = 0; step < 4000; step += 1) {
    const found = await page.evaluate(() => window.__axe);
    if (found) {
      return found;
    }
    await page.clock.runFor(1);
  }
  throw new Error('axe-core did not finish within 4000 steps of the clock');
}

async function messageBox(page) {
  await page.waitForSelector('#messageBox[open]');
  return page.evaluate(() => ({
    title: document.getElementById('messageTitle').textContent,
    text: document.getElementById('messageText').textContent,
    icon: !document.getElementById('messageIcon').hidden,
    focused: document.activeElement.id,
  }));
}

async function dismissMessage(page) {
  await page.keyboard.press('Enter');
  await page.waitForSelector('#messageBox:not([open])', { state: 'attached' });
}

async function shownTip(page, field) {
  const tip = field === '#edtProgram' ? '#tipProgram' : '#tipCmdLine';
  await page.waitForSelector(`${tip}:not([hidden])`);
  return page.evaluate((where) => ({
    title: document.querySelector(`${where} .tip-title`).textContent,
    text: document.querySelector(`${where} .tip-text`).textContent,
    announced: document.getElementById('announcement').textContent,
  }), tip);
}

const x40 = 'abcdefghijklmnopqrstuvwxyz0123456789ABCD';
const x80 = `${x40}EFGHIJKLMNOPQRSTUVWXYZ!#$%&()*+,-./:;<=>`;

// Texts and what the saved bytes are compared with: xolrc-cli create with the same texts.
const byteRows = [
  { name: 'both empty', program: '', cmdLine: '' },
  { name: 'a program and a path', program: 'notepad.exe', cmdLine: 'C:\\notes.txt' },
  { name: 'no command line', program: 'calc.exe', cmdLine: '' },
  { name: 'no program', program: '', cmdLine: '/s /q' },
  { name: 'both at their limits', program: x40, cmdLine: x80 },
  { name: 'spaces and quotes', program: 'C:\\Program Files\\App\\app.exe', cmdLine: '--flag "quoted value"' },
  { name: 'leading and trailing spaces', program: '  spaced  ', cmdLine: ' x ' },
  { name: 'Latin-1 letters', program: 'Ärger.exe', cmdLine: 'Größe ñandú ø å ç Æ Þ ð' },
  { name: 'code page 1252 punctuation', program: '€uro.exe', cmdLine: '“quoted” ‘single’ – — … ™ • ‰ ‹ ›' },
  { name: 'code page 1252 letters', program: 'Œuvre.exe', cmdLine: 'Š š Ž ž Ÿ ƒ ˆ ˜ œ' },
  { name: 'no-break space and soft hyphen', program: 'a\u00A0b', cmdLine: 'soft\u00ADhyphen' },
  { name: 'an accent typed after its letter', program: 'Cafe\u0301.exe', cmdLine: 'A\u030Angstro\u0308m' },
  { name: 'cedilla and tilde typed after', program: 'C\u0327a', cmdLine: 'n\u0303o' },
  { name: 'shell characters', program: '<>&\'"|^%!', cmdLine: '%PATH%;$HOME;`cmd` && echo | more' },
  { name: 'digits', program: '1234567890', cmdLine: '0'.repeat(80) },
  { name: 'the placeholder letters', program: 'PPP', cmdLine: 'CCC' },
  { name: 'runs of the placeholder letters at width', program: 'P'.repeat(40), cmdLine: 'C'.repeat(80) },
  { name: 'high letters', program: 'x.exe', cmdLine: 'ÿ þ ý ü û ú ù ø ÷ ö' },
  { name: 'signs', program: '¡¿«»°±²³µ¶·¸¹º¼½¾', cmdLine: '× ÷ § ¤ ¢ £ ¥ ¦ ¨ © ª ¬ ® ¯ ´' },
  { name: 'one letter each', program: 'a', cmdLine: '~' },
  { name: 'a network path', program: '\\\\server\\share\\x.exe', cmdLine: '\\' },
  { name: 'an option-like program', program: '-x', cmdLine: '--output -' },
];

eachOrigin('saved bytes equal xolrc-cli create\'s', (page) => {
  for (const row of byteRows) {
    test(row.name, testOptions, async () => {
      await typeInto(page(), '#edtProgram', row.program);
      await typeInto(page(), '#edtCmdLine', row.cmdLine);
      const saved = await saveWithPicker(page());
      assert.equal(saved.bytes.length, 3773);
      assert.deepEqual(Buffer.from(saved.bytes), await cliBytes(row.program, row.cmdLine));
    });
  }
});

describe('the download path', () => {
  const rows = byteRows.filter((row) => ['a program and a path', 'code page 1252 punctuation', 'both at their limits'].includes(row.name));
  for (const origin of ['file://', 'http://127.0.0.1']) {
    test(`saves the CLI's bytes under the typed name (${origin})`, testOptions, async () => {
      const opened = await openPage(origin, { picker: false });
      const { page } = opened;
      let downloads = 0;
      page.on('download', () => { downloads += 1; });
      for (const row of rows) {
        await typeInto(page, '#edtProgram', row.program);
        await typeInto(page, '#edtCmdLine', row.cmdLine);
        await page.click('#btnCreatePgm');
        await page.waitForSelector('#saveDialog[open]');
        await page.fill('#saveName', 'NOTES');
        const [download] = await Promise.all([page.waitForEvent('download'), page.press('#saveName', 'Enter')]);
        assert.equal(download.suggestedFilename(), 'NOTES.RUN');
        assert.deepEqual(await readFile(await download.path()), await cliBytes(row.program, row.cmdLine));
      }
      assert.equal(downloads, rows.length);
      await opened.close();
    });
  }

  test('the dialog: the default extension, the last name, cancel and an empty name', testOptions, async () => {
    const opened = await openPage('file://', { picker: false });
    const { page } = opened;
    const downloads = [];
    page.on('download', (download) => downloads.push(download.suggestedFilename()));
    const save = async (typed, expected) => {
      await page.click('#btnCreatePgm');
      await page.waitForSelector('#saveDialog[open]');
      if (typed !== null) {
        await page.fill('#saveName', typed);
      }
      const [download] = await Promise.all([page.waitForEvent('download'), page.press('#saveName', 'Enter')]);
      assert.equal(download.suggestedFilename(), expected);
    };
    // The first dialog starts empty and focused; an empty name saves nothing.
    await page.click('#btnCreatePgm');
    await page.waitForSelector('#saveDialog[open]');
    assert.equal(await page.inputValue('#saveName'), '');
    assert.equal(await page.evaluate(() => document.activeElement.id), 'saveName');
    await page.press('#saveName', 'Enter');
    assert.equal(await page.isVisible('#saveDialog[open]'), true);
    // Esc and the Cancel button end it without a download.
    await page.keyboard.press('Escape');
    await page.waitForSelector('#saveDialog:not([open])', { state: 'attached' });
    await page.click('#btnCreatePgm');
    await page.waitForSelector('#saveDialog[open]');
    await page.click('#saveCancel');
    await page.waitForSelector('#saveDialog:not([open])', { state: 'attached' });
    await save('launch', 'launch.RUN');
    // The next dialog offers the last name, selected whole.
    await page.click('#btnCreatePgm');
    await page.waitForSelector('#saveDialog[open]');
    assert.deepEqual(await page.evaluate(() => {
      const name = document.getElementById('saveName');
      return [name.value, name.selectionStart, name.selectionEnd];
    }), ['launch.RUN', 0, 10]);
    await page.keyboard.press('Escape');
    await save(null, 'launch.RUN');
    // A typed extension stays as typed.
    await save('notes.txt', 'notes.txt');
    await save('archive.tar.run', 'archive.tar.run');
    assert.deepEqual(downloads, ['launch.RUN', 'launch.RUN', 'notes.txt', 'archive.tar.run']);
    await opened.close();
  });
});

// Each refused text, its words and whether the CLI refuses it too.
const refusalRows = [
  { name: 'a Cyrillic letter typed', typed: 'Ж', title: 'Unacceptable character',
    text: 'A run program cannot hold the character "Ж" (U+0416).' },
  { name: 'an emoji typed', typed: '😀', title: 'Unacceptable character',
    text: 'A run program cannot hold the character "😀" (U+1F600).' },
  { name: 'a CJK character typed', typed: '中', title: 'Unacceptable character',
    text: 'A run program cannot hold the character "中" (U+4E2D).' },
  { name: 'an accent on a letter the code page lacks', before: 'q', typed: '\u0301', title: 'Unacceptable character',
    text: 'A run program cannot hold the character "q\u0301" (U+0071 U+0301).', cliText: 'q\u0301' },
  { name: 'a tab pasted', pasted: 'a\tb', title: 'Nothing pasted',
    text: 'Nothing was pasted: a run program cannot hold the character U+0009.' },
  { name: 'a CJK text pasted', pasted: '中文', title: 'Nothing pasted',
    text: 'Nothing was pasted: a run program cannot hold the character "中" (U+4E2D).' },
  { name: 'DEL pasted', pasted: 'x\u007F', title: 'Nothing pasted',
    text: 'Nothing was pasted: a run program cannot hold the character U+007F.' },
  { name: 'a C1 control pasted', pasted: '\u0085', title: 'Nothing pasted',
    text: 'Nothing was pasted: a run program cannot hold the character U+0085.' },
  { name: 'U+0000 pasted', pasted: 'a\u0000b', title: 'Nothing pasted',
    text: 'Nothing was pasted: a run program cannot hold the character U+0000.', cliSkip: 'no argument holds a zero byte' },
];

eachOrigin('refusals', (page) => {
  for (const row of refusalRows) {
    for (const field of ['#edtProgram', '#edtCmdLine']) {
      test(`${row.name} into ${field}`, testOptions, async () => {
        const start = row.before ?? 'ok';
        await typeInto(page(), field, start);
        if (row.typed !== undefined) {
          await page().keyboard.type(row.typed);
        } else {
          await pasteInto(page(), field, row.pasted);
        }
        assert.deepEqual(await shownTip(page(), field),
          { title: row.title, text: row.text, announced: row.text });
        assert.equal(await page().inputValue(field), start, 'the field stays as it was');
        // Any key the field takes puts the tip away.
        await page().keyboard.press('End');
        assert.equal(await page().locator('.tip:not([hidden])').count(), 0);
      });
    }
    if (!row.cliSkip) {
      test(`${row.name}: xolrc-cli refuses it too`, testOptions, async () => {
        assert.equal(await cliExitCode(row.cliText ?? row.typed ?? row.pasted), 64);
      });
    }
  }

  test('the same refusal twice is announced twice', testOptions, async () => {
    await typeInto(page(), '#edtProgram', '');
    await page().evaluate(() => {
      window.__announced = [];
      new MutationObserver((records) => {
        for (const record of records) {
          record.addedNodes.forEach((node) => window.__announced.push(node.textContent));
        }
      }).observe(document.getElementById('announcement'), { childList: true });
    });
    await page().keyboard.type('ЖЖ');
    await page().waitForFunction(() => window.__announced.length === 2);
    assert.deepEqual(await page().evaluate(() => window.__announced),
      Array(2).fill('A run program cannot hold the character "Ж" (U+0416).'));
    assert.equal(await page().getAttribute('#announcement', 'aria-live'), 'assertive');
  });

  test('the tip goes after five seconds and at a click, the announcement stays', testOptions, async () => {
    await typeInto(page(), '#edtCmdLine', 'a');
    await page().keyboard.type('Ж');
    await shownTip(page(), '#edtCmdLine');
    await page().clock.runFor(4900);
    assert.equal(await page().isVisible('#tipCmdLine'), true);
    await page().clock.runFor(200);
    assert.equal(await page().isHidden('#tipCmdLine'), true);
    // The field's description, which names the tip, is empty again.
    assert.equal(await page().textContent('#tipCmdLine'), ' ');
    await page().keyboard.type('Ж');
    await shownTip(page(), '#edtCmdLine');
    await page().mouse.click(5, 5);
    assert.equal(await page().isHidden('#tipCmdLine'), true);
    assert.match(await page().textContent('#announcement'), /U\+0416/);
  });
});

eachOrigin('limits, paste and composition', (page) => {
  const limitRows = [
    { name: 'typing past 40 in Program', field: '#edtProgram', typed: 'p'.repeat(45), value: 'p'.repeat(40) },
    { name: 'typing past 80 in Command Line', field: '#edtCmdLine', typed: 'c'.repeat(85), value: 'c'.repeat(80) },
    { name: 'a paste past 40 is cut to the room left', field: '#edtProgram', start: 'x'.repeat(30), pasted: '0123456789abc', value: `${'x'.repeat(30)}0123456789` },
    { name: 'a paste into a full field', field: '#edtCmdLine', start: 'c'.repeat(80), pasted: 'more', value: 'c'.repeat(80) },
    { name: 'an accent on the 40th letter composes', field: '#edtProgram', start: `${'x'.repeat(39)}e`, typed: '\u0301', value: `${'x'.repeat(39)}é` },
    { name: 'a paste up to its line break', field: '#edtProgram', pasted: 'notepad.exe\r\nsecond line', value: 'notepad.exe' },
    { name: 'a paste up to a lone LF', field: '#edtCmdLine', pasted: '/a /b\n/c', value: '/a /b' },
    { name: 'a paste whose refused letter follows the line break', field: '#edtCmdLine', pasted: 'ok\nЖ', value: 'ok' },
    { name: 'a paste that starts with a line break', field: '#edtProgram', start: 'kept', pasted: '\nnext', value: 'kept' },
    { name: 'a decomposed paste is composed', field: '#edtCmdLine', pasted: 'Cafe\u0301 n\u0303', value: 'Café ñ' },
    { name: 'an accent typed after e', field: '#edtProgram', start: 'e', typed: '\u0301', value: 'é' },
  ];
  for (const row of limitRows) {
    test(row.name, testOptions, async () => {
      await typeInto(page(), row.field, row.start ?? '');
      if (row.typed !== undefined) {
        await page().keyboard.type(row.typed);
      } else {
        await pasteInto(page(), row.field, row.pasted);
      }
      assert.equal(await page().inputValue(row.field), row.value);
      // The limit and a line break are silent.
      assert.equal(await page().locator('.tip:not([hidden])').count(), 0);
    });
  }

  test('a paste from the real clipboard with Ctrl+V, up to its line break', testOptions, async () => {
    await page().context().grantPermissions(['clipboard-read', 'clipboard-write']);
    await typeInto(page(), '#edtCmdLine', '/x ');
    await page().evaluate(() => navigator.clipboard.writeText('C:\\notes.txt\r\nsecond'));
    await page().keyboard.press('Control+V');
    assert.equal(await page().inputValue('#edtCmdLine'), '/x C:\\notes.txt');
    await page().evaluate(() => navigator.clipboard.writeText('中'));
    await page().keyboard.press('Control+V');
    assert.equal((await shownTip(page(), '#edtCmdLine')).title, 'Nothing pasted');
    assert.equal(await page().inputValue('#edtCmdLine'), '/x C:\\notes.txt');
  });

  // An input method's text is judged as typed once it is committed.
  const compositionRows = [
    { name: 'a refused character', preedit: 'Ж', commit: 'Ж', value: 'ok',
      tip: { title: 'Unacceptable character', text: 'A run program cannot hold the character "Ж" (U+0416).' } },
    { name: 'an accepted one', preedit: 'e', commit: 'é', value: 'oké' },
    { name: 'a decomposed one, composed', preedit: 'e', commit: 'e\u0301', value: 'oké' },
  ];
  for (const row of compositionRows) {
    test(`an input method commits ${row.name}`, testOptions, async () => {
      await typeInto(page(), '#edtProgram', 'ok');
      const cdp = await page().context().newCDPSession(page());
      await cdp.send('Input.imeSetComposition', { text: row.preedit, selectionStart: 1, selectionEnd: 1 });
      await cdp.send('Input.insertText', { text: row.commit });
      await cdp.detach();
      if (row.tip) {
        assert.deepEqual(await shownTip(page(), '#edtProgram'), { ...row.tip, announced: row.tip.text });
      }
      assert.equal(await page().inputValue('#edtProgram'), row.value);
    });
  }

  test('"e" and U+0301 are stored as E9', testOptions, async () => {
    await typeInto(page(), '#edtProgram', 'e');
    await page().keyboard.type('\u0301');
    await typeInto(page(), '#edtCmdLine', '');
    await pasteInto(page(), '#edtCmdLine', 'e\u0301');
    const bytes = Buffer.from((await saveWithPicker(page())).bytes);
    assert.deepEqual([bytes[1821], bytes[1822], bytes[1865], bytes[1866]], [0xE9, 0x20, 0xE9, 0x20]);
  });
});

describe('the keyboard and the save picker', () => {
  test('tab order, focus, Enter in a field and the button\'s keys', testOptions, async () => {
    const opened = await openPage('file://');
    const { page } = opened;
    const focused = () => page.evaluate(() => document.activeElement.id);
    assert.equal(await focused(), 'edtProgram', 'the first field has the focus');
    await page.keyboard.type('notepad.exe');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'edtCmdLine');
    await page.keyboard.type('a b');
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'btnCreatePgm');
    await page.keyboard.press('Shift+Tab');
    await page.keyboard.press('Shift+Tab');
    assert.equal(await focused(), 'edtProgram');
    // Entered from the keyboard, a field's text is selected whole.
    assert.deepEqual(await page.evaluate(() => [document.activeElement.selectionStart, document.activeElement.selectionEnd]), [0, 11]);
    // A click only places the caret.
    const box = await page.locator('#edtProgram').boundingBox();
    await page.mouse.click(box.x + box.width - 4, box.y + box.height / 2);
    assert.deepEqual(await page.evaluate(() => [document.activeElement.selectionStart, document.activeElement.selectionEnd]), [11, 11]);
    // Enter in a field presses nothing; the button's Enter and Space do.
    await page.keyboard.press('Tab');
    assert.equal(await focused(), 'edtCmdLine');
    await page.keyboard.press('Enter');
    await page.keyboard.press('Tab');
    await page.evaluate(() => window.__plans.push({ name: 'ENTER.RUN', mode: 'ok' }, { name: 'SPACE.RUN', mode: 'ok' }));
    await page.keyboard.press('Enter');
    await page.waitForFunction(() => window.__saves.length === 1);
    await page.keyboard.press('Space');
    await page.waitForFunction(() => window.__saves.length === 2);
    assert.deepEqual(await page.evaluate(() => window.__saves.map((save) => save.name)), ['ENTER.RUN', 'SPACE.RUN']);
    assert.equal(await page.evaluate(() => window.__pickerCalls.length), 2, 'Enter in the field opened nothing');
    await opened.close();
  });

  test('the picker\'s settings, the last file offered again, cancel', testOptions, async () => {
    const opened = await openPage('http://127.0.0.1');
    const { page } = opened;
    await page.evaluate(() => window.__plans.push({ mode: 'cancel' }));
    await page.click('#btnCreatePgm');
    await page.waitForFunction(() => window.__pickerCalls.length === 1);
    await saveWithPicker(page, { name: 'FIRST.RUN', mode: 'ok' });
    await saveWithPicker(page, { name: 'SECOND.RUN', mode: 'ok' });
    const calls = await page.evaluate(() => window.__pickerCalls);
    const types = [{ description: '*.RUN', accept: { 'application/octet-stream': ['.RUN'] } }];
    assert.deepEqual(calls, [
      { suggestedName: null, startIn: null, types, excludeAcceptAllOption: true },
      { suggestedName: null, startIn: null, types, excludeAcceptAllOption: true },
      { suggestedName: 'FIRST.RUN', startIn: 'FIRST.RUN', types, excludeAcceptAllOption: true },
    ]);
    assert.deepEqual(await page.evaluate(() => window.__saves.map((save) => save.name)), ['FIRST.RUN', 'SECOND.RUN']);
    assert.equal(await page.isHidden('#messageBox'), true, 'a cancelled picker shows nothing');
    await opened.close();
  });

  const failureRows = [
    { name: 'a file that cannot be created', plan: { name: 'NOTES.RUN', mode: 'create-fails' }, text: 'Cannot create file NOTES.RUN.' },
    { name: 'a name that ends in a full stop', plan: { name: 'notes.', mode: 'create-fails' }, text: 'Cannot create file notes.' },
    { name: 'a write that fails', plan: { name: 'NOTES.RUN', mode: 'write-fails' }, text: 'Stream write error.' },
    { name: 'a close that fails', plan: { name: 'NOTES.RUN', mode: 'close-fails' }, text: 'Stream write error.' },
  ];
  for (const row of failureRows) {
    test(`the error box for ${row.name}`, testOptions, async () => {
      const opened = await openPage('file://');
      const { page } = opened;
      await page.evaluate((plan) => window.__plans.push(plan), row.plan);
      await page.click('#btnCreatePgm');
      assert.deepEqual(await messageBox(page),
        { title: 'XOL Run Create', text: row.text, icon: true, focused: 'messageOk' });
      // While the box is up the form takes no input.
      await page.keyboard.type('x');
      await page.mouse.click(...Object.values(await page.locator('#edtProgram').boundingBox()).slice(0, 2));
      assert.equal(await page.inputValue('#edtProgram'), '');
      assert.equal(await page.evaluate(() => document.activeElement.closest('#messageBox') !== null), true);
      // Enter dismisses it wherever in the box the focus is.
      await dismissMessage(page);
      assert.equal(await page.evaluate(() => document.activeElement.id), 'btnCreatePgm');
      // The page goes on taking input, and the next save works.
      assert.equal((await saveWithPicker(page)).bytes.length, 3773);
      assert.equal(await page.evaluate(() => window.__saves.length), 1);
      await opened.close();
    });
  }
});

describe('the page as designed, its reach and what it keeps', () => {
  test('the heading, labels, button, limits and title are the form\'s design', testOptions, async () => {
    const opened = await openPage('file://');
    const { page } = opened;
    const design = await page.evaluate(() => window.xolrcDesign());
    const component = (name) => design.components.find((c) => c.name === name);
    assert.equal(await page.title(), design.caption);
    for (const name of ['Label1', 'lblProgram', 'lblCmdLine', 'btnCreatePgm']) {
      assert.equal(await page.textContent(`#${name}`), component(name).caption, name);
    }
    assert.equal(await page.getAttribute('#lblProgram', 'for'), 'edtProgram');
    assert.equal(await page.getAttribute('#lblCmdLine', 'for'), 'edtCmdLine');
    for (const name of ['edtProgram', 'edtCmdLine']) {
      assert.equal(await page.getAttribute(`#${name}`, 'maxlength'), String(component(name).maxLength));
      assert.equal(await page.inputValue(`#${name}`), '', 'starts empty');
    }
    // The focusable controls in document order are the design's tab order; no tabindex
    // reorders them.
    const order = await page.evaluate(() => [...document.querySelectorAll('main input, main button')].map((e) => e.id));
    const designed = design.components.filter((c) => c.tabOrder !== null).sort((a, b) => a.tabOrder - b.tabOrder).map((c) => c.name);
    assert.deepEqual(order, designed);
    assert.equal(await page.locator('[tabindex]').count(), 0);
    assert.equal(await page.locator('form:has(#edtProgram)').count(), 0, 'Enter in a field submits nothing');
    assert.equal(design.saveDialog.defaultExtension, 'RUN');
    assert.equal(await page.getAttribute('#saveName', 'maxlength'), String(design.saveDialog.nameCapacity - 1));
    assert.equal(await page.textContent('#saveType'), `Save as type: ${design.saveDialog.filter}`);
    await opened.close();
  });

  test('no cookie, no storage, nothing kept between visits', testOptions, async () => {
    for (const origin of Object.keys(origins)) {
      const opened = await openPage(origin);
      const { page, context } = opened;
      await typeInto(page, '#edtProgram', 'kept.exe');
      await saveWithPicker(page, { name: 'KEPT.RUN', mode: 'ok' });
      const kept = await page.evaluate(async () => ({
        cookie: document.cookie,
        local: localStorage.length,
        session: sessionStorage.length,
        databases: (await indexedDB.databases()).length,
        caches: typeof caches === 'undefined' ? 0 : (await caches.keys()).length,
        // A page from file:// may not ask at all.
        workers: await navigator.serviceWorker?.getRegistrations().then((r) => r.length, () => 0) ?? 0,
      }));
      assert.deepEqual(kept, { cookie: '', local: 0, session: 0, databases: 0, caches: 0, workers: 0 });
      assert.deepEqual(await context.cookies(), []);
      // A second visit in the same browser starts as the first.
      await page.reload();
      await page.waitForSelector('html[data-ready="true"]');
      assert.equal(await page.inputValue('#edtProgram'), '');
      await saveWithPicker(page, { name: 'AGAIN.RUN', mode: 'ok' });
      assert.equal((await page.evaluate(() => window.__pickerCalls.at(-1))).suggestedName, null);
      await opened.close();
    }
  });

  test('offline once loaded', testOptions, async () => {
    const opened = await openPage('http://127.0.0.1');
    const { page, context } = opened;
    await context.setOffline(true);
    await typeInto(page, '#edtProgram', 'offline.exe');
    const saved = await saveWithPicker(page, { name: 'OFFLINE.RUN', mode: 'ok' });
    assert.deepEqual(Buffer.from(saved.bytes), await cliBytes('offline.exe', ''));
    await opened.close();
  });

  // What a small screen, a zoomed page and both colour schemes show: nothing cut off or
  // wider than the screen, every control on it; and axe-core finds nothing.
  const reachRows = [
    { name: '800 px, light', viewport: { width: 800, height: 600 }, colorScheme: 'light' },
    { name: '800 px, dark', viewport: { width: 800, height: 600 }, colorScheme: 'dark' },
    { name: '320 px, light', viewport: { width: 320, height: 480 }, colorScheme: 'light' },
    { name: '320 px, dark', viewport: { width: 320, height: 480 }, colorScheme: 'dark' },
    // A 1280 by 800 window at 200 %.
    { name: '200 %, light', viewport: { width: 640, height: 400 }, deviceScaleFactor: 2, colorScheme: 'light' },
    { name: '200 %, dark', viewport: { width: 640, height: 400 }, deviceScaleFactor: 2, colorScheme: 'dark' },
  ];
  for (const row of reachRows) {
    test(`readable and clean for axe-core at ${row.name}`, testOptions, async () => {
      const opened = await openPage('file://', { ...row, bypassCSP: true });
      const { page } = opened;
      await page.addScriptTag({ path: axeSource });
      const axe = () => runAxe(page);
      const fits = () => page.evaluate(() => {
        const width = document.documentElement.clientWidth;
        const out = [];
        if (document.documentElement.scrollWidth > width) {
          out.push(`the page is ${document.documentElement.scrollWidth} px wide`);
        }
        for (const element of document.querySelectorAll('h1, h2, label, input, button, .tip:not([hidden]), dialog[open]')) {
          const box = element.getBoundingClientRect();
          if (element.offsetParent !== null || element.matches('dialog[open]')) {
            if (box.left < 0 || box.right > width) {
              out.push(`${element.id || element.tagName} reaches ${box.left}..${box.right}`);
            }
            if (element.scrollWidth > element.clientWidth + 1 && !element.matches('input')) {
              out.push(`${element.id || element.tagName} cuts its text`);
            }
          }
        }
        return out;
      });
      assert.deepEqual(await fits(), [], 'the form');
      assert.deepEqual(await axe(), [], 'the form');
      // Controls do not overlap.
      const boxes = await page.evaluate(() => ['Label1', 'lblProgram', 'edtProgram', 'lblCmdLine', 'edtCmdLine', 'btnCreatePgm']
        .map((id) => document.getElementById(id).getBoundingClientRect().toJSON()));
      for (let i = 0; i < boxes.length; i += 1) {
        for (let j = i + 1; j < boxes.length; j += 1) {
          const [a, b] = [boxes[i], boxes[j]];
          assert.ok(a.right <= b.left || b.right <= a.left || a.bottom <= b.top || b.bottom <= a.top, `controls ${i} and ${j} overlap`);
        }
      }
      // A refusal's tip, and the two boxes.
      await typeInto(page, '#edtProgram', 'a');
      await page.keyboard.type('Ж');
      await shownTip(page, '#edtProgram');
      assert.deepEqual(await fits(), [], 'the tip');
      assert.deepEqual(await axe(), [], 'the tip');
      await page.evaluate(() => window.__plans.push({ name: `${'LONG'.repeat(40)}.RUN`, mode: 'create-fails' }));
      await page.click('#btnCreatePgm');
      await messageBox(page);
      assert.deepEqual(await fits(), [], 'the error box');
      assert.deepEqual(await axe(), [], 'the error box');
      await dismissMessage(page);
      await opened.close();
    });
  }

  test('the save dialog is readable and clean for axe-core at 320 px, dark', testOptions, async () => {
    const opened = await openPage('file://', { picker: false, viewport: { width: 320, height: 480 }, colorScheme: 'dark', bypassCSP: true });
    const { page } = opened;
    await page.addScriptTag({ path: axeSource });
    await page.click('#btnCreatePgm');
    await page.waitForSelector('#saveDialog[open]');
    const violations = await runAxe(page);
    assert.deepEqual(violations, []);
    const box = await page.locator('#saveDialog').boundingBox();
    assert.ok(box.x >= 0 && box.x + box.width <= 320, `the dialog reaches ${box.x}..${box.x + box.width}`);
    await opened.close();
  });

  test('light and dark schemes differ', testOptions, async () => {
    const colours = [];
    for (const colorScheme of ['light', 'dark']) {
      const opened = await openPage('file://', { colorScheme });
      colours.push(await opened.page.evaluate(() => {
        const style = getComputedStyle(document.body);
        return [style.backgroundColor, style.color];
      }));
      await opened.close();
    }
    assert.notDeepEqual(colours[0], colours[1]);
  });
});
