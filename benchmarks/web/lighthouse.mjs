// Lighthouse's four category scores for a page, as npm's lighthouse (pinned in package-lock.json)
// gives them: the mobile form factor and its default simulated throttling, driving Debian's
// Chromium headless, compositing as the benchmark's browser does.
import * as chromeLauncher from 'chrome-launcher';
import lighthouse from 'lighthouse';

import { chromiumPath } from '../../tests/web/support.mjs';

import { compositingOnTheGpu } from './compositing.mjs';

export const categories = ['performance', 'accessibility', 'best-practices', 'seo'];

// { scores: {category: 0..100 or null}, lcp: the Largest Contentful Paint's ms or null, why: the
// runtime error Lighthouse hit, or '' }.
export async function lighthouseScores(url) {
  const chrome = await chromeLauncher.launch({
    chromePath: chromiumPath(),
    chromeFlags: ['--headless=new', '--no-sandbox', '--disable-background-networking', '--disable-component-update',
                  '--disable-sync', '--no-first-run', '--disable-quic', '--enable-unsafe-swiftshader', ...compositingOnTheGpu],
  });
  try {
    const result = await lighthouse(url, { port: chrome.port, output: 'json', logLevel: 'error', onlyCategories: categories });
    const { lhr } = result;
    const scores = Object.fromEntries(categories.map((c) => [c, lhr.categories[c]?.score == null ? null : Math.round(lhr.categories[c].score * 100)]));
    const lcp = lhr.audits['largest-contentful-paint']?.numericValue ?? null;
    return { scores, lcp, why: lhr.runtimeError?.code ?? '', audits: lhr.audits };
  } finally {
    await chrome.kill();
  }
}
