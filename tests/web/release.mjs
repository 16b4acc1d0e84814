// Releases of the built site for the update tests: the build as it is (release N), the same build
// written as another release by the build's own script (app/web/Release.cmake), and a served folder
// that a deploy overwrites in place. Every folder holds the compressed copies the server hands out,
// made by the build's own script (app/web/CompressSite.mjs) whenever a file changes, as a deploy of
// the whole site brings them.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync, readFileSync, readdirSync, utimesSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';

import { root, site } from './harness.mjs';

// The release record of a site folder: {versionCode, versionName, apk, sha256, size, notes}.
export function recordOf(folder) {
  return JSON.parse(readFileSync(join(folder, 'version.json'), 'utf8'));
}

// The build's index of a site folder: {versionCode, versionName, files: [{name, sha256, size}]}.
export function indexOf(folder) {
  return JSON.parse(readFileSync(join(folder, 'build.json'), 'utf8'));
}

// The built site written into `folder` as release `versionCode` named `versionName`.
export function writeRelease(folder, versionCode, versionName) {
  const files = indexOf(site).files.map((file) => file.name);
  execFileSync('cmake', [`-DSITE=${folder}`, `-DFROM=${site}`, `-DFILES=${files.join(';')}`,
                         `-DVERSION_CODE=${versionCode}`, `-DVERSION_NAME=${versionName}`,
                         '-P', join(root, 'app/web/Release.cmake')], { stdio: ['ignore', 'ignore', 'inherit'] });
  compress(folder);
  return folder;
}

// The built site as it is, copied into `folder`.
export function copySite(folder) {
  deploy(site, folder);
  return folder;
}

// Every file of release folder `from` copied over the served folder `to`; `modified`, when given, the
// date every file then carries.
export function deploy(from, to, modified = undefined) {
  mkdirSync(to, { recursive: true });
  for (const name of readdirSync(from)) {
    copyFileSync(join(from, name), join(to, name));
    if (modified) utimesSync(join(to, name), modified, modified);
  }
}

// Replaces one file of a served folder (and its compressed copies).
export function overwrite(folder, name, bytes) {
  writeFileSync(join(folder, name), bytes);
  compress(folder);
}

// The brotli and gzip copies beside a folder's files, brought up to date.
function compress(folder) {
  execFileSync(process.execPath, [join(root, 'app/web/CompressSite.mjs'), folder], { stdio: ['ignore', 'ignore', 'inherit'] });
}
