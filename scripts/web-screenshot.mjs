// Renders docs/web-phone.png: the web game's page in a phone-sized headless Chromium (390 x 844
// CSS pixels at device scale factor 2), once her talk has offered the start button. Run it after
// scripts/web-build, with tests/web's packages installed (scripts/browser-test-deps).
//
//   node scripts/web-screenshot.mjs [OUT.png]
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { openBrowser, openGame, waitFrames, waitState } from '../tests/web/support.mjs';

const out = process.argv[2] ?? path.join(path.dirname(fileURLToPath(import.meta.url)), '../docs/web-phone.png');
const session = await openBrowser();
try {
  const device = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true };
  const game = await openGame(session.browser, session.origin, { query: '?seed=7', device });
  await waitState(game.page, (s) => s.screens.includes('Btn_GameStart(Clone)'));
  await waitFrames(game.page, 10);
  await game.page.screenshot({ path: out });
  console.log(out);
} finally {
  await session.close();
}
