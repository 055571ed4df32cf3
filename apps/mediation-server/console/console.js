// The mediation console's page: signs in, lists the apps, edits an app's configuration as a form,
// previews the fetch document the game would get, saves, and shows and restores earlier versions.
// Everything goes through the JSON API under api/; the page keeps the session's CSRF token in memory
// only (the session itself is an HttpOnly cookie it never sees).
'use strict';

const state = {
  session: null,      // {name, csrf}
  enums: null,        // member names by enumeration
  app: null,          // {bundleId, platform, revision, at, author, via, fetchDocument}
  original: null,     // the configuration as loaded (names made canonical)
  config: null,       // the configuration being edited
  faults: [],         // the last refusals, [{field, message}]
  preview: null,
  appVersion: '1.0',
};

// ---- Small DOM helpers (text only: nothing from the server is parsed as HTML) ----

function h(tag, attrs, ...children) {
  const el = document.createElement(tag);
  for (const [k, v] of Object.entries(attrs || {})) {
    if (v === undefined || v === null || v === false) continue;
    if (k === 'class') el.className = v;
    else if (k.startsWith('on')) el.addEventListener(k.slice(2), v);
    else if (k === 'text') el.textContent = v;
    else el.setAttribute(k, v === true ? '' : String(v));
  }
  for (const c of children.flat()) {
    if (c === null || c === undefined || c === false) continue;
    el.append(c instanceof Node ? c : document.createTextNode(String(c)));
  }
  return el;
}

const main = () => document.getElementById('main');
function show(...nodes) {
  main().replaceChildren(...nodes.filter((n) => n !== null && n !== undefined && n !== false));
}

function when(iso) {
  const d = new Date(iso);
  if (Number.isNaN(d.getTime())) return iso;
  return d.toLocaleString(undefined, { year: 'numeric', month: 'short', day: 'numeric', hour: '2-digit', minute: '2-digit' });
}

function byLine(v) {
  const who = v.author || (v.via === 'push' ? 'a push' : v.via === 'start' ? 'the server at start' : v.via === 'upgrade' ? 'before versions were kept' : '');
  const how = v.via === 'console' || v.via === 'restore' ? ` (${v.via})` : '';
  const from = v.client ? ` from ${v.client}` : '';
  return `${who}${how}${from}`;
}

// ---- The API ----

class SignedOut extends Error {}

async function api(method, path, body) {
  const headers = { Accept: 'application/json' };
  if (body !== undefined) headers['Content-Type'] = 'application/json';
  if (method !== 'GET' && state.session) headers['X-CSRF-Token'] = state.session.csrf;
  const r = await fetch('api/' + path, {
    method, headers, credentials: 'same-origin', cache: 'no-store',
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  let data = {};
  try { data = await r.json(); } catch (e) { /* an empty or odd reply: data stays {} */ }
  if (r.status === 401 && path !== 'session') {
    state.session = null;
    signInView(data.error || 'The session has ended: sign in again.');
    throw new SignedOut(data.error);
  }
  return { status: r.status, data, retryAfter: Number(r.headers.get('Retry-After') || 0) };
}

const q = (app) => `b_id=${encodeURIComponent(app.bundleId)}&platform=${encodeURIComponent(app.platform)}`;

// ---- Sign-in ----

function setWho() {
  const who = document.getElementById('who');
  const out = document.getElementById('sign-out');
  who.hidden = out.hidden = !state.session;
  who.textContent = state.session ? `Signed in as ${state.session.name}` : '';
}

function signInView(message) {
  setWho();
  const name = h('input', { type: 'text', id: 'name', autocomplete: 'username', maxlength: 64, required: true });
  name.value = localStorage.getItem('console-name') || '';
  const secret = h('input', { type: 'password', id: 'secret', autocomplete: 'current-password', required: true });
  const error = h('p', { class: 'fault', id: 'sign-in-error', role: 'alert' });
  if (message) error.textContent = message;
  const button = h('button', { type: 'submit', class: 'primary' }, 'Sign in');
  const form = h('form', { class: 'card sign-in', id: 'sign-in', novalidate: true },
    h('h1', {}, 'Sign in'),
    h('p', { class: 'sub' }, 'With the console password, or the push token when the server has none.'),
    h('div', { class: 'field' }, h('label', { for: 'name' }, 'Your name (for the history)'), name),
    h('div', { class: 'field' }, h('label', { for: 'secret' }, 'Password'), secret),
    error, button);
  form.addEventListener('submit', async (ev) => {
    ev.preventDefault();
    error.textContent = '';
    button.disabled = true;
    try {
      const r = await api('POST', 'session', { name: name.value.trim(), secret: secret.value });
      secret.value = '';
      if (r.status === 200) {
        state.session = { name: r.data.name, csrf: r.data.csrf };
        localStorage.setItem('console-name', r.data.name);
        setWho();
        route();
        return;
      }
      let text = r.data.error || `The server answered ${r.status}.`;
      if (r.status === 401 && r.retryAfter) text += `. Wait ${r.retryAfter} s before the next try.`;
      error.textContent = text.charAt(0).toUpperCase() + text.slice(1);
      if (r.retryAfter) {
        setTimeout(() => { button.disabled = false; }, r.retryAfter * 1000);
        return;
      }
    } catch (e) {
      error.textContent = 'The server cannot be reached.';
    }
    button.disabled = false;
  });
  show(form);
  (name.value ? secret : name).focus();
}

async function signOut() {
  try { await api('DELETE', 'session'); } catch (e) { /* signed out either way */ }
  state.session = null;
  state.app = null;
  location.hash = '#/';
  signInView('Signed out.');
}

// ---- The list of apps ----

async function appsView() {
  const r = await api('GET', 'apps');
  if (r.status !== 200) return show(h('p', { class: 'notice' }, r.data.error || 'The apps cannot be read.'));
  const rows = r.data.apps.map((a) => {
    const href = `#/app/${encodeURIComponent(a.platform)}/${encodeURIComponent(a.bundleId)}`;
    return h('tr', { class: 'app', onclick: () => { location.hash = href; } },
      h('td', {}, h('a', { href }, a.appName || a.bundleId), h('div', { class: 'bundle' }, a.bundleId)),
      h('td', {}, a.platform),
      h('td', { class: 'num' }, `version ${a.revision}`),
      h('td', {}, when(a.at), h('div', { class: 'bundle' }, byLine(a))));
  });
  show(
    h('h1', {}, 'Apps'),
    h('p', { class: 'sub' }, 'Every app whose ad configuration this back end serves. Pick one to see, change or roll it back.'),
    rows.length
      ? h('div', { class: 'card' }, h('table', { class: 'apps' },
        h('thead', {}, h('tr', {}, h('th', {}, 'App'), h('th', {}, 'Platform'), h('th', {}, 'Version'), h('th', {}, 'Last change'))),
        h('tbody', {}, rows)))
      : h('p', { class: 'card' }, 'No app yet: an app appears here after its first push.'));
}

// ---- An app: loading ----

// Enumeration values the app reads in any letter case or as numbers, shown as member names.
function canonical(enumName, value) {
  const names = state.enums[enumName] || [];
  if (typeof value === 'number' && names[value] !== undefined) return names[value];
  if (typeof value === 'string') {
    if (/^\d+$/.test(value) && names[Number(value)] !== undefined) return names[Number(value)];
    const hit = names.find((n) => n.toLowerCase() === value.toLowerCase());
    if (hit) return hit;
  }
  return value;
}

const PLACEMENT_ENUMS = {
  name: 'PlacementName', bannerAd: 'BannerAdNetwork', bannerAdSize: 'BannerAdSize', bannerAdPosition: 'AdPosition',
  failOverInterstitialAd: 'InterstitialAdNetwork', failOverRewardedAd: 'RewardedVideoAdNetwork', mrecAd: 'MRECAdNetwork',
  mrecAdPosition: 'AdPosition',
};
const SEQUENCES = { interstitialAdSequence: 'InterstitialAdNetwork', rewardedVideoAdSequence: 'RewardedVideoAdNetwork' };

function canonicalConfig(c) {
  const out = JSON.parse(JSON.stringify(c));
  for (const [k, e] of [['platform', 'Platform'], ['adShowMechanism', 'AdShowMechanism'], ['appOpenAd', 'AppOpenAdNetwork']])
    if (k in out) out[k] = canonical(e, out[k]);
  for (const p of Array.isArray(out.placements) ? out.placements : []) {
    if (!p || typeof p !== 'object') continue;
    for (const [k, e] of Object.entries(PLACEMENT_ENUMS)) if (k in p) p[k] = canonical(e, p[k]);
    for (const [k, e] of Object.entries(SEQUENCES)) if (Array.isArray(p[k])) p[k] = p[k].map((v) => canonical(e, v));
  }
  return out;
}

async function loadApp(platform, bundleId) {
  const r = await api('GET', `app?${q({ bundleId, platform })}`);
  if (r.status !== 200) {
    show(h('p', { class: 'notice' }, r.data.error || 'The app cannot be read.'), h('a', { href: '#/' }, 'Back to the apps'));
    return false;
  }
  state.enums = r.data.enumerations;
  state.app = r.data;
  state.original = canonicalConfig(r.data.config || {});
  state.config = JSON.parse(JSON.stringify(state.original));
  state.faults = [];
  state.preview = null;
  return true;
}

const dirty = () => JSON.stringify(state.config) !== JSON.stringify(state.original);

// ---- An app: the form ----

// A path's members ("placements[1].bannerAd" -> ["placements", "1", "bannerAd"]).
const membersOf = (path) => path.replace(/\[(\d+)\]/g, '.$1').split('.');

function get(path) {
  let o = state.config;
  for (const k of membersOf(path)) {
    if (o === undefined || o === null || typeof o !== 'object') return undefined;
    o = o[k];
  }
  return o;
}

// Sets a value, making the objects on its way when they are missing.
function set(path, value) {
  const parts = membersOf(path);
  let o = state.config;
  for (let i = 0; i < parts.length - 1; ++i) {
    if (o[parts[i]] === undefined || o[parts[i]] === null || typeof o[parts[i]] !== 'object') o[parts[i]] = {};
    o = o[parts[i]];
  }
  o[parts[parts.length - 1]] = value;
  changed();
}

const idOf = (path) => 'f-' + path.replace(/[^A-Za-z0-9]+/g, '-');

// The refusals of one field: the field itself and anything inside it ("placements[0].interstitialAdSequence[1]"
// belongs to the sequence's editor).
function faultsOf(path) {
  return state.faults.filter((f) => f.field === path || f.field.startsWith(path + '[') || f.field.startsWith(path + '.'));
}

function faultLines(path) {
  return faultsOf(path).map((f) => h('p', { class: 'fault', 'data-field': f.field }, sentence(f.message)));
}
const sentence = (m) => m.charAt(0).toUpperCase() + m.slice(1) + (/[.!?]$/.test(m) ? '' : '.');

function options(enumName, value) {
  const names = state.enums[enumName] || [];
  const list = names.map((n) => h('option', { value: n, selected: n === value }, n));
  if (value !== undefined && value !== null && !names.includes(value))
    list.unshift(h('option', { value: String(value), selected: true }, `${value} (unknown)`));
  return list;
}

function selectField(label, path, enumName, fallback) {
  const id = idOf(path);
  const value = get(path) ?? fallback;
  const el = h('select', { id, 'data-path': path, onchange: (ev) => set(path, ev.target.value) }, options(enumName, value));
  return h('div', { class: faultsOf(path).length ? 'field invalid' : 'field' }, h('label', { for: id }, label), el, faultLines(path));
}

function textField(label, path, { readonly = false, placeholder = '', kind = 'text' } = {}) {
  const id = idOf(path);
  const value = get(path);
  const el = h('input', {
    type: kind === 'text' ? 'text' : 'number', id, 'data-path': path, readonly, placeholder, spellcheck: 'false',
    step: kind === 'seconds' ? '0.1' : kind === 'count' ? '1' : undefined, min: kind === 'text' ? undefined : 0,
  });
  el.value = value === undefined || value === null ? '' : String(value);
  el.addEventListener('input', () => {
    if (kind === 'text') return set(path, el.value);
    // A number the form cannot read is sent as written, so that the server names the fault.
    const n = Number(el.value);
    set(path, el.value.trim() === '' ? undefined : Number.isFinite(n) && el.value.trim() !== '' ? n : el.value);
  });
  return h('div', { class: faultsOf(path).length ? 'field invalid' : 'field' }, h('label', { for: id }, label), el, faultLines(path));
}

function checkField(label, path) {
  const id = idOf(path);
  const el = h('input', { type: 'checkbox', id, 'data-path': path, onchange: (ev) => set(path, ev.target.checked) });
  el.checked = get(path) === true;
  return h('div', { class: faultsOf(path).length ? 'field check invalid' : 'field check' }, h('label', { for: id }, el, label),
    faultLines(path));
}

// A sequence of networks: reorder, remove, add.
function sequenceField(label, path, enumName) {
  const id = idOf(path);
  const list = Array.isArray(get(path)) ? get(path) : [];
  const names = state.enums[enumName] || [];
  const redraw = () => renderForm();
  const items = list.map((v, i) => h('li', {},
    h('span', { class: 'step' }, `${i + 1}.`),
    h('select', {
      'aria-label': `${label}: network ${i + 1}`, 'data-path': `${path}[${i}]`,
      onchange: (ev) => { list[i] = ev.target.value; set(path, list); },
    }, options(enumName, v)),
    h('button', { type: 'button', class: 'small', title: 'Earlier', 'aria-label': `Move ${v} earlier`, disabled: i === 0,
      onclick: () => { [list[i - 1], list[i]] = [list[i], list[i - 1]]; set(path, list); redraw(); } }, '↑'),
    h('button', { type: 'button', class: 'small', title: 'Later', 'aria-label': `Move ${v} later`, disabled: i === list.length - 1,
      onclick: () => { [list[i + 1], list[i]] = [list[i], list[i + 1]]; set(path, list); redraw(); } }, '↓'),
    h('button', { type: 'button', class: 'small danger', title: 'Remove', 'aria-label': `Remove ${v}`,
      onclick: () => { list.splice(i, 1); set(path, list); redraw(); } }, '✕')));
  const pick = h('select', { 'aria-label': `${label}: network to add` },
    names.filter((n) => n !== 'None').map((n) => h('option', { value: n }, n)));
  const add = h('button', { type: 'button', class: 'small', onclick: () => { list.push(pick.value); set(path, list); redraw(); } }, 'Add');
  return h('div', { class: 'field sequence-field' },
    h('span', { class: 'label', id: id + '-label' }, label),
    h('div', { class: faultsOf(path).length ? 'sequence invalid' : 'sequence', id, role: 'group', 'aria-labelledby': id + '-label', 'data-path': path },
      items.length ? h('ol', {}, items) : h('p', { class: 'empty' }, 'No network: this format is off here.'),
      h('div', { class: 'add' }, pick, add)),
    faultLines(path));
}

function hideRuleText() {
  const hide = state.config.stopShowingAds === true;
  const v = (state.config.stopShowingAdsVersion || '').trim();
  if (!v || v === '0') return hide ? 'Ads are hidden in every version of the app (rewarded videos still show).' : 'Ads are shown in every version of the app.';
  return hide
    ? `Ads are hidden in version ${v} only; every other version shows them.`
    : `Ads are shown in version ${v} only; every other version hides them (the app's rule for a version-bound switch).`;
}

function placementCard(p, k) {
  const at = `placements[${k}]`;
  const count = state.config.placements.length;
  const move = (to) => {
    const list = state.config.placements;
    [list[to], list[k]] = [list[k], list[to]];
    changed();
    renderForm();
  };
  return h('section', { class: 'card placement', 'data-placement': p.name || '' },
    h('div', { class: 'placement-head' },
      h('span', { class: 'index' }, `#${k}`),
      selectField('Screen', `${at}.name`, 'PlacementName', 'Splash'),
      h('div', { class: 'moves' },
        h('button', { type: 'button', class: 'small', 'aria-label': `Move placement ${k} up`, disabled: k === 0, onclick: () => move(k - 1) }, '↑'),
        h('button', { type: 'button', class: 'small', 'aria-label': `Move placement ${k} down`, disabled: k === count - 1, onclick: () => move(k + 1) }, '↓'),
        h('button', {
          type: 'button', class: 'small danger', 'aria-label': `Remove placement ${k}`,
          onclick: () => { if (confirm(`Remove placement ${k} (${p.name})?`)) { state.config.placements.splice(k, 1); changed(); renderForm(); } },
        }, 'Remove'))),
    faultsOf(at).filter((f) => f.field === at).map((f) => h('p', { class: 'fault' }, sentence(f.message))),
    h('div', { class: 'placement-body' },
    h('div', { class: 'group' }, h('h3', {}, 'Banner'),
      h('div', { class: 'fields' },
        selectField('Network', `${at}.bannerAd`, 'BannerAdNetwork', 'None'),
        selectField('Size', `${at}.bannerAdSize`, 'BannerAdSize', 'StandardBanner'),
        selectField('Position', `${at}.bannerAdPosition`, 'AdPosition', 'Top'),
        checkField('Collapsible (AdMob)', `${at}.allowBannerCollabsible`))),
    h('div', { class: 'group' }, h('h3', {}, 'Interstitial'),
      h('div', { class: 'fields' },
        sequenceField('Sequence', `${at}.interstitialAdSequence`, 'InterstitialAdNetwork'),
        selectField('Fail-over', `${at}.failOverInterstitialAd`, 'InterstitialAdNetwork', 'None'))),
    h('div', { class: 'group' }, h('h3', {}, 'Rewarded video'),
      h('div', { class: 'fields' },
        sequenceField('Sequence', `${at}.rewardedVideoAdSequence`, 'RewardedVideoAdNetwork'),
        selectField('Fail-over', `${at}.failOverRewardedAd`, 'RewardedVideoAdNetwork', 'None'))),
    h('div', { class: 'group' }, h('h3', {}, 'Medium rectangle'),
      h('div', { class: 'fields' },
        selectField('Network', `${at}.mrecAd`, 'MRECAdNetwork', 'None'),
        selectField('Position', `${at}.mrecAdPosition`, 'AdPosition', 'Bottom')))));
}

const ID_GROUPS = [
  ['AdMob', [['admobAppId', 'App id'], ['admobAppOpenId', 'App-open unit'], ['admobBannerId', 'Banner unit'],
    ['admobInterstitialId', 'Interstitial unit'], ['admobRewardedVideoId', 'Rewarded unit'], ['admobMrecId', 'MREC unit']]],
  ['Unity Ads', [['unityAdsGameId', 'Game id'], ['unityAdsInterstitialPlacementId', 'Interstitial placement'],
    ['unityAdsRewardedPlacementId', 'Rewarded placement']]],
  ['AppLovin', [['applovinSdkKey', 'SDK key']]],
  ['Facebook', [['facebookAppId', 'App id'], ['facebookBannerId', 'Banner'], ['facebookInterstitialId', 'Interstitial'],
    ['facebookRewardedVideoId', 'Rewarded'], ['facebookMrecId', 'MREC (not served)']]],
  ['Chartboost', [['chartboostAppId', 'App id'], ['chartboostAppSignature', 'App signature']]],
];

// Faults whose field has no input of its own (the document as a whole, or a member the form does not show).
function looseFaults() {
  return state.faults.filter((f) => !document.querySelector(`[data-field="${CSS.escape(f.field)}"]`));
}

function renderForm() {
  const form = document.getElementById('form');
  if (!form) return;
  const c = state.config;
  if (!Array.isArray(c.placements)) c.placements = [];
  const scroll = window.scrollY;
  const box = h('div', { class: 'card faults-box', id: 'loose-faults', hidden: true });
  form.replaceChildren(
    box,
    h('section', { class: 'card' }, h('h2', {}, 'App'),
      h('div', { class: 'fields' },
        textField('App name', 'appName'),
        textField('Bundle id', 'bundleIdentifier', { readonly: true }),
        textField('Platform', 'platform', { readonly: true }),
        textField('Apple id', 'appleId'),
        checkField('Test ads', 'useTestAds'))),
    h('section', { class: 'card' }, h('h2', {}, 'Showing ads'),
      h('div', { class: 'fields' },
        selectField('Show mechanism', 'adShowMechanism', 'AdShowMechanism', 'Priority'),
        selectField('App-open ad network', 'appOpenAd', 'AppOpenAdNetwork', 'None'),
        checkField('App-open ad after every interstitial', 'settings.showAppOpenAdAfterEveryInterstitial'),
        checkField('Retry after a failed load', 'settings.retryAfterFailingToLoadAd'),
        textField('Retries in a row, at most', 'settings.maxRetryCount', { kind: 'count' }),
        textField('First retry after (s)', 'settings.retryInterval', { kind: 'seconds' })),
      h('div', { class: 'group' }, h('h3', {}, 'Hide rule'),
        h('div', { class: 'fields' },
          checkField('Hide ads (the remote switch)', 'stopShowingAds'),
          textField('For app version', 'stopShowingAdsVersion', { placeholder: 'every version' })),
        h('p', { class: 'rule', id: 'hide-rule' }, hideRuleText()))),
    h('h2', {}, `Placements (${c.placements.length})`),
    ...c.placements.map((p, k) => (p && typeof p === 'object' ? placementCard(p, k) : h('p', { class: 'fault' }, `Placement ${k} is not an object.`))),
    h('p', {}, h('button', {
      type: 'button', id: 'add-placement',
      onclick: () => {
        c.placements.push({ name: 'Gameplay', bannerAd: 'None', bannerAdSize: 'StandardBanner', bannerAdPosition: 'Bottom', allowBannerCollabsible: false,
          interstitialAdSequence: [], failOverInterstitialAd: 'None', rewardedVideoAdSequence: [], failOverRewardedAd: 'None', mrecAd: 'None', mrecAdPosition: 'Bottom' });
        changed();
        renderForm();
      },
    }, 'Add a placement')),
    h('section', { class: 'card' }, h('h2', {}, 'Ad ids'),
      ID_GROUPS.map(([network, keys]) => h('div', { class: 'group' }, h('h3', {}, network),
        h('div', { class: 'fields' }, keys.map(([k, label]) => textField(label, `adIds.${k}`)))))));
  const loose = looseFaults();
  if (loose.length) {
    box.hidden = false;
    box.append(h('strong', {}, 'The server refused this configuration:'),
      h('ul', {}, loose.map((f) => h('li', { 'data-field': f.field }, f.field ? `${f.field}: ${f.message}` : sentence(f.message)))));
  }
  window.scrollTo(0, scroll);
}

function setStatus(text, kind = '') {
  const s = document.getElementById('status');
  if (!s) return;
  s.textContent = text;
  s.className = 'status' + (kind ? ' ' + kind : '');
}

function changed() {
  const rule = document.getElementById('hide-rule');
  if (rule) rule.textContent = hideRuleText();
  const save = document.getElementById('save');
  if (save) save.disabled = !dirty();
  const discard = document.getElementById('discard');
  if (discard) discard.disabled = !dirty();
  setStatus(dirty() ? 'Unsaved changes.' : `Version ${state.app.revision}, as served.`);
}

function tabs(which) {
  const base = `#/app/${encodeURIComponent(state.app.platform)}/${encodeURIComponent(state.app.bundleId)}`;
  return h('nav', { class: 'tabs' },
    h('a', { href: base, class: which === 'form' ? 'on' : '' }, 'Configuration'),
    h('a', { href: base + '/history', class: which === 'history' ? 'on' : '' }, 'History'));
}

function appHeader() {
  const a = state.app;
  const title = (state.original && state.original.appName) || a.bundleId;
  return [
    h('div', { class: 'crumbs' }, h('a', { href: '#/' }, 'Apps'), ' / '),
    h('h1', {}, title),
    h('p', { class: 'sub' }, `${a.bundleId} · ${a.platform} · version ${a.revision}, ${when(a.at)} by ${byLine(a)}`),
  ];
}

async function formView(platform, bundleId) {
  // Coming back to the same app (from its history) keeps unsaved edits.
  const same = state.app && state.app.platform === platform && state.app.bundleId === bundleId && state.config;
  if (!same && !(await loadApp(platform, bundleId))) return;
  const version = h('input', { type: 'text', id: 'app-version', value: state.appVersion, inputmode: 'decimal' });
  version.addEventListener('input', () => { state.appVersion = version.value.trim(); });
  show(
    ...appHeader(), tabs('form'),
    h('div', { id: 'form' }),
    h('dialog', { id: 'preview', 'aria-labelledby': 'preview-title' }),
    h('div', { class: 'actions' }, h('div', { class: 'inner' },
      h('span', { class: 'status', id: 'status', role: 'status' }),
      h('span', { class: 'version' }, h('label', { for: 'app-version' }, 'App version'), version),
      h('button', { type: 'button', id: 'preview-button', onclick: preview }, 'Preview'),
      h('button', { type: 'button', id: 'discard', onclick: discard }, 'Discard'),
      h('button', { type: 'button', class: 'primary', id: 'save', onclick: save }, 'Save'))));
  renderForm();
  changed();
}

function discard() {
  state.config = JSON.parse(JSON.stringify(state.original));
  state.faults = [];
  state.preview = null;
  renderForm();
  changed();
}

// ---- Preview ----

// Marks the lines of two texts that the other lacks (a longest common subsequence of lines).
function lineDiff(a, b) {
  const n = a.length, m = b.length;
  const t = Array.from({ length: n + 1 }, () => new Uint16Array(m + 1));
  for (let i = n - 1; i >= 0; --i)
    for (let j = m - 1; j >= 0; --j) t[i][j] = a[i] === b[j] ? t[i + 1][j + 1] + 1 : Math.max(t[i + 1][j], t[i][j + 1]);
  const left = new Array(n).fill(true), right = new Array(m).fill(true);
  for (let i = 0, j = 0; i < n && j < m;) {
    if (a[i] === b[j]) { left[i++] = false; right[j++] = false; } else if (t[i + 1][j] >= t[i][j + 1]) ++i; else ++j;
  }
  return { left, right };
}

const pretty = (text) => (text ? JSON.stringify(JSON.parse(text), null, 2).split('\n') : []);
const bytes = (text) => new TextEncoder().encode(text).length;

function verdict(hidden, version) {
  if (hidden === null || hidden === undefined) return version ? 'No hide rule the app can apply.' : 'Give an app version to see its hide rule.';
  return hidden ? `Version ${version} hides its ads (rewarded videos still show).` : `Version ${version} shows ads.`;
}

function renderPreview() {
  const p = state.preview;
  const box = document.getElementById('preview');
  if (!box || !p || !p.ok) return;
  const before = pretty(p.storedFetchDocument), after = pretty(p.fetchDocument);
  const marks = lineDiff(before, after);
  const column = (title, lines, marked, kind, raw) => h('div', { class: 'doc' }, h('h3', {}, title),
    h('pre', { 'data-doc': kind }, lines.map((l, i) => h('span', { class: marked[i] ? (kind === 'stored' ? 'removed' : 'added') : '' }, l))),
    h('p', { class: 'bytes' }, raw ? `Sent as one line of ${bytes(raw)} bytes.` : 'Nothing is served yet.'));
  const same = p.storedFetchDocument === p.fetchDocument;
  const hiddenChanged = p.adsHidden.stored !== p.adsHidden.edited;
  const close = () => box.close();
  box.replaceChildren(
    h('div', { class: 'preview-head' },
      h('h2', { id: 'preview-title' }, 'What the game receives'),
      h('span', { class: 'badge on' }, same ? 'no change' : 'changed lines marked'),
      h('button', { type: 'button', class: 'quiet close', 'aria-label': 'Close the preview', onclick: close }, '✕')),
    h('p', { class: 'sub' }, 'The fetch document exactly as an app asking for it gets it, shown indented.'),
    h('div', { class: 'verdicts' },
      h('div', { class: 'verdict' }, h('strong', {}, 'Served now: '), verdict(p.adsHidden.stored, p.appVersion)),
      h('div', { class: hiddenChanged ? 'verdict changed' : 'verdict', id: 'verdict-edited' }, h('strong', {}, 'After saving: '), verdict(p.adsHidden.edited, p.appVersion))),
    h('div', { class: 'side-by-side' },
      column(`Served now (version ${state.app.revision})`, before, marks.left, 'stored', p.storedFetchDocument),
      column('After saving', after, marks.right, 'edited', p.fetchDocument)),
    h('div', { class: 'dialog-actions' },
      h('button', { type: 'button', onclick: close }, 'Back to editing'),
      h('button', { type: 'button', class: 'primary', id: 'save-previewed', disabled: !dirty(), onclick: () => { close(); save(); } }, 'Save')));
  if (!box.open) box.showModal();
  // Each side opens at its first changed line.
  for (const pre of box.querySelectorAll('pre')) {
    const first = pre.querySelector('span.added, span.removed');
    if (first) pre.scrollTop = Math.max(0, first.offsetTop - pre.clientHeight / 3);
  }
}

async function preview() {
  setStatus('Previewing…');
  try {
    const r = await api('POST', 'preview', { bundleId: state.app.bundleId, platform: state.app.platform, config: state.config, appVersion: state.appVersion });
    if (r.status !== 200) return setStatus(r.data.error || `The server answered ${r.status}.`, 'bad');
    state.preview = r.data;
    state.faults = r.data.faults || [];
    renderForm();
    if (r.data.ok) {
      setStatus(dirty() ? 'Unsaved changes, previewed.' : 'No unsaved change.');
      renderPreview();
    } else {
      setStatus(`${state.faults.length === 1 ? 'One field needs' : `${state.faults.length} fields need`} attention.`, 'bad');
      focusFirstFault();
    }
  } catch (e) {
    if (!(e instanceof SignedOut)) setStatus('The server cannot be reached.', 'bad');
  }
}

function focusFirstFault() {
  const el = document.querySelector('.fault, .faults-box:not([hidden])');
  if (el) el.scrollIntoView({ behavior: 'smooth', block: 'center' });
}

async function save() {
  const button = document.getElementById('save');
  button.disabled = true;
  setStatus('Saving…');
  try {
    const r = await api('POST', 'save', { bundleId: state.app.bundleId, platform: state.app.platform, config: state.config, baseRevision: state.app.revision });
    if (r.status === 200) {
      const { platform, bundleId } = state.app;
      await loadApp(platform, bundleId);
      await formView(platform, bundleId);
      setStatus(r.data.status === 'stored' ? `Saved as version ${r.data.revision}: the next fetch of every app gets it.` : 'Nothing changed.', 'good');
      return;
    }
    if (r.status === 422) {
      state.faults = r.data.faults || [];
      renderForm();
      setStatus(`Not saved: ${state.faults.length === 1 ? 'one field needs' : `${state.faults.length} fields need`} attention.`, 'bad');
      focusFirstFault();
    } else {
      setStatus(`Not saved: ${r.data.error || `the server answered ${r.status}`}.`, 'bad');
    }
  } catch (e) {
    if (!(e instanceof SignedOut)) setStatus('Not saved: the server cannot be reached.', 'bad');
  }
  button.disabled = !dirty();
}

// ---- History ----

function changeRows(changes) {
  const shown = (v) => (v === null || v === undefined ? '—' : v === '' ? '(empty)' : v);
  return changes.map((c) => h('tr', {},
    h('td', { class: 'field' }, c.field, c.placement ? h('span', { class: 'where' }, c.placement) : null),
    h('td', { class: 'before' }, shown(c.before)),
    h('td', { class: 'after' }, shown(c.after))));
}

async function historyView(platform, bundleId) {
  const same = state.app && state.app.platform === platform && state.app.bundleId === bundleId;
  if (!same && !(await loadApp(platform, bundleId))) return;
  const r = await api('GET', `history?${q(state.app)}`);
  if (r.status !== 200) return show(...appHeader(), tabs('history'), h('p', { class: 'notice' }, r.data.error || 'The history cannot be read.'));
  const latest = r.data.versions.length ? r.data.versions[0].revision : 0;
  const message = h('p', { class: 'notice', id: 'history-message', hidden: true });
  const entries = r.data.versions.map((v) => h('article', { class: v.revision === latest ? 'version-entry latest' : 'version-entry', 'data-revision': v.revision },
    h('div', { class: 'meta' },
      h('strong', {}, `Version ${v.revision}`),
      v.revision === latest ? h('span', { class: 'badge on' }, 'served') : null,
      h('span', { class: 'by' }, `${when(v.at)} · ${byLine(v)}`),
      v.note ? h('span', { class: 'badge' }, v.note) : null,
      v.revision !== latest ? h('button', { type: 'button', class: 'small', onclick: () => restore(v.revision, latest, message) }, `Restore version ${v.revision}`) : null),
    v.changes === null
      ? h('p', { class: 'hint' }, 'The first version kept.')
      : v.changes.length
        ? h('table', { class: 'changes' }, h('thead', {}, h('tr', {}, h('th', {}, 'Field'), h('th', {}, 'Before'), h('th', {}, 'After'))),
          h('tbody', {}, changeRows(v.changes)))
        : h('p', { class: 'hint' }, 'No change to the configuration.')));
  show(...appHeader(), tabs('history'), message,
    dirty() ? h('p', { class: 'notice' }, 'The configuration has unsaved changes (see Configuration); a restore replaces them.') : null,
    h('div', { class: 'card' }, entries));
}

async function restore(revision, latest, message) {
  if (!confirm(`Restore version ${revision}? It is stored as a new version, served to the next fetch.`)) return;
  try {
    const r = await api('POST', 'restore', { bundleId: state.app.bundleId, platform: state.app.platform, revision, baseRevision: latest });
    const { platform, bundleId } = state.app;
    if (r.status === 200) {
      await loadApp(platform, bundleId);
      await historyView(platform, bundleId);
      const m = document.getElementById('history-message');
      m.hidden = false;
      m.className = 'notice good';
      m.textContent = r.data.status === 'stored' ? `Version ${revision} restored as version ${r.data.revision}: the next fetch gets it.` : 'Nothing changed.';
      return;
    }
    message.hidden = false;
    message.textContent = r.data.faults
      ? `Version ${revision} cannot be served any more: ${r.data.faults.map((f) => (f.field ? `${f.field} ${f.message}` : f.message)).join('; ')}.`
      : `Not restored: ${r.data.error || `the server answered ${r.status}`}.`;
  } catch (e) { /* signed out: the sign-in is shown */ }
}

// ---- Routes ----

async function route() {
  if (!state.session) {
    try {
      const r = await api('GET', 'session');
      if (r.status !== 200) return signInView();
      state.session = { name: r.data.name, csrf: r.data.csrf };
    } catch (e) {
      return show(h('p', { class: 'notice' }, 'The server cannot be reached.'));
    }
  }
  setWho();
  const m = /^#\/app\/([^/]+)\/([^/]+)(\/history)?$/.exec(location.hash);
  try {
    if (!m) return await appsView();
    const platform = decodeURIComponent(m[1]), bundleId = decodeURIComponent(m[2]);
    if (m[3]) return await historyView(platform, bundleId);
    return await formView(platform, bundleId);
  } catch (e) {
    if (!(e instanceof SignedOut)) show(h('p', { class: 'notice' }, 'The server cannot be reached.'));
  }
}

window.addEventListener('hashchange', route);
window.addEventListener('beforeunload', (ev) => {
  if (state.config && dirty()) ev.preventDefault();
});
document.getElementById('sign-out').addEventListener('click', signOut);
route();
