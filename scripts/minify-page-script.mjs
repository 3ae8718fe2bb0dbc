// node scripts/minify-page-script.mjs IN.html OUT.html: the page with its one inline script put
// through the Closure Compiler's simple optimisations (scripts/closure/closure-compiler): its own
// names shortened, its whitespace and comments gone, the names it shares with the world kept.
// A page with no inline script, or more than one, is refused: the build would ship it unshortened.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [input, output] = process.argv.slice(2);
if (!input || !output) {
  console.error('usage: node scripts/minify-page-script.mjs IN.html OUT.html');
  process.exit(2);
}
const page = fs.readFileSync(input, 'utf8');
const scripts = [...page.matchAll(/<script>([\s\S]*?)<\/script>/g)];
if (scripts.length !== 1) {
  console.error(`minify-page-script: ${input}: expected one inline script, found ${scripts.length}`);
  process.exit(1);
}
const closure = path.join(path.dirname(fileURLToPath(import.meta.url)), 'closure', 'closure-compiler');
const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'page-script-'));
try {
  const source = path.join(scratch, 'page.js');
  fs.writeFileSync(source, scripts[0][1]);
  const shortened = execFileSync(closure, ['--compilation_level', 'SIMPLE', '--language_out', 'ECMASCRIPT_2020',
                                           '--warning_level', 'QUIET', '--js', source], { encoding: 'utf8' });
  const [whole] = scripts[0];
  fs.writeFileSync(output, page.replace(whole, () => `<script>${shortened.trim()}</script>`));
} finally {
  fs.rmSync(scratch, { recursive: true, force: true });
}
