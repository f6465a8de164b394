// The README's picture of the page (docs/screenshot-web.png): the form in headless chromium
// from file://, with two texts typed and a refused character's tip showing.
// Usage: node screenshot.mjs SITE_DIR OUTPUT.png
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { chromium } from 'playwright-core';

const [site, output] = process.argv.slice(2);
const browser = await chromium.launch({ executablePath: process.env.XOLRC_CHROMIUM ?? '/usr/bin/chromium' });
try {
  const context = await browser.newContext({ viewport: { width: 600, height: 290 }, colorScheme: 'light' });
  const page = await context.newPage();
  await page.clock.install();
  await page.goto(pathToFileURL(path.join(site, 'index.html')).href);
  await page.waitForSelector('html[data-ready="true"]');
  await page.clock.pauseAt(Date.now() + 1000);
  await page.keyboard.type('notepad.exe');
  await page.keyboard.press('Tab');
  await page.keyboard.type('C:\\Notes\\Café.txt');
  await page.keyboard.type('Ж');
  await page.waitForSelector('#tipCmdLine:not([hidden])');
  await page.screenshot({ path: output });
} finally {
  await browser.close();
}
