// Time to a usable form: the page, whose fields take input once the core is running, against a
// plain HTML page with the same form and style and no script, whose fields take input once
// the document is parsed. Both from file:// in one headless chromium, each load in a fresh
// context, alternating; prints the medians and their ratio as "name=value" lines.
// Usage: node bench.mjs SITE_DIR RUNS
import { mkdtemp, readFile, rm, writeFile, copyFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const [site, runsText] = process.argv.slice(2);
const runs = Number(runsText ?? 21);
const plainDir = await mkdtemp(path.join(tmpdir(), 'xolrc-bench-web-'));
try {
  // The same form without the core: no scripts, the fields editable from the start.
  const html = (await readFile(path.join(site, 'index.html'), 'utf8'))
    .replace(/<script [^>]*><\/script>\n/g, '')
    .replace(/ readonly/g, '');
  await writeFile(path.join(plainDir, 'index.html'), html);
  for (const file of ['style.css', 'xolrc.svg']) {
    await copyFile(path.join(site, file), path.join(plainDir, file));
  }
  const pages = {
    plain: pathToFileURL(path.join(plainDir, 'index.html')).href,
    page: pathToFileURL(path.join(site, 'index.html')).href,
  };

  const browser = await chromium.launch({ executablePath: process.env.XOLRC_CHROMIUM ?? '/usr/bin/chromium' });
  // Milliseconds from the start of navigation until the fields take input.
  async function usableAfter(url, withCore) {
    const context = await browser.newContext();
    const page = await context.newPage();
    await page.addInitScript(() => {
      new MutationObserver(() => {
        if (document.documentElement.dataset.ready === 'true' && window.__usable === undefined) {
          window.__usable = performance.now();
        }
      }).observe(document, { subtree: true, attributes: true, attributeFilter: ['data-ready'] });
    });
    await page.goto(url);
    // Shown (its first paint with content) and taking input (the document parsed, or the
    // core running), whichever comes later.
    const ms = await page.waitForFunction((core) => {
      const painted = performance.getEntriesByName('first-contentful-paint')[0]?.startTime;
      const taking = core ? window.__usable
        : performance.getEntriesByType('navigation')[0].domContentLoadedEventEnd || undefined;
      return painted !== undefined && taking !== undefined && Math.max(painted, taking);
    }, withCore).then((handle) => handle.jsonValue());
    await context.close();
    return ms;
  }

  const times = { plain: [], page: [] };
  await usableAfter(pages.plain, false);
  await usableAfter(pages.page, true);
  for (let run = 0; run < runs; run += 1) {
    times.plain.push(await usableAfter(pages.plain, false));
    times.page.push(await usableAfter(pages.page, true));
  }
  await browser.close();
  const median = (values) => {
    const sorted = [...values].sort((a, b) => a - b);
    const middle = Math.floor(sorted.length / 2);
    return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
  };
  const plain = median(times.plain);
  const page = median(times.page);
  console.log(`plain_ms=${plain.toFixed(1)}`);
  console.log(`page_ms=${page.toFixed(1)}`);
  console.log(`ratio=${(page / plain).toFixed(2)}`);
} finally {
  await rm(plainDir, { recursive: true, force: true });
}
