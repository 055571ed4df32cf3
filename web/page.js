// The page around the game's canvas: the loading bar, the program's arguments from the address
// (?seed=N, ?script=URL, ?set=KEY=VALUE, repeatable), the data folder kept in IndexedDB, and the
// hooks a test reads (window.mergeGame). Loaded before merge-game.js, which reads `Module`.
'use strict';
(function () {
  var params = new URLSearchParams(location.search);
  var statusText = document.getElementById('status');
  var fill = document.getElementById('fill');
  var loading = document.getElementById('loading');

  // What a test reads: every trace line, the console's story of the start, and the game's answers.
  var hook = window.mergeGame = {
    trace: [],
    ready: false,        // main has started the first scene
    ended: false,        // the run ended (a script's end, or quit)
    storage: 'loading',  // 'indexeddb' once the saved data is read, 'memory' when the browser refuses
    saving: false,       // a copy of the data folder into IndexedDB is under way
    startedAt: performance.now(),
    // The state of the sound's audio context: 'suspended' until the first touch, then 'running'.
    sound: function () { return Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.state : 'none'; },
    describe: function (path) { return Module.ccall('mg_describe', 'string', ['string'], [path]); },
    // The widget's box in screen pixels (1080 x 1920, origin bottom left), or null when not shown;
    // `pressable` when a press at its centre would reach it now (uncovered, past the tap guard).
    where: function (path) {
      var t = Module.ccall('mg_where', 'string', ['string'], [path]);
      if (!t) return null;
      var v = t.split(' ').map(Number);
      return {x: v[0], y: v[1], width: v[2], height: v[3], pressable: v[4] === 1};
    },
  };

  var args = ['--data-dir', '/save', '--assets', '/assets'];
  var seed = params.get('seed');
  if (seed) args.push('--seed', seed);
  params.getAll('set').forEach(function (kv) { args.push('--set', kv); });
  var seconds = params.get('seconds');
  if (seconds) args.push('--seconds', seconds);

  function say(line) {
    console.log(line);
    hook.trace.push(line);
    if (/ end(:|$)/.test(line)) hook.ended = true;
  }

  // Copies of the data folder into IndexedDB: one at a time, and one more when writes came meanwhile.
  var syncing = false, again = false, refused = false;
  function syncOut() {
    if (refused || hook.storage !== 'indexeddb') return;
    if (syncing) { again = true; return; }
    syncing = hook.saving = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      if (err && !refused) {
        refused = true;
        say('storage: the browser stopped keeping the game\'s data (' + err + '); playing on without saving');
      }
      if (again) { again = false; syncOut(); }
      hook.saving = syncing;
    });
  }
  document.addEventListener('visibilitychange', function () { if (document.hidden) syncOut(); });
  window.addEventListener('pagehide', syncOut);

  var Module = window.Module = {
    canvas: document.getElementById('canvas'),
    arguments: args,
    print: say,
    printErr: function (line) { console.warn(line); },
    mgStorageWritten: syncOut,
    setStatus: function (text) {
      var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) fill.style.width = (100 * Number(m[1]) / Number(m[2])).toFixed(1) + '%';
      if (!text) loading.style.display = 'none';
    },
    preRun: [function () {
      FS.mkdir('/save');
      // A private window may refuse IndexedDB: the game then plays in memory and says so once.
      try {
        FS.mount(IDBFS, {}, '/save');
      } catch (e) {
        hook.storage = 'memory';
      }
      if (hook.storage !== 'memory') {
        addRunDependency('save');
        FS.syncfs(true, function (err) {
          if (err) {
            hook.storage = 'memory';
            say('storage: the browser refuses to keep the game\'s data (' + err + '); playing without saving');
          } else {
            hook.storage = 'indexeddb';
          }
          removeRunDependency('save');
        });
      } else {
        say('storage: the browser refuses to keep the game\'s data; playing without saving');
      }
      var script = params.get('script');
      if (script) {
        addRunDependency('script');
        fetch(script).then(function (r) {
          if (!r.ok) throw new Error('HTTP ' + r.status);
          return r.text();
        }).then(function (text) {
          FS.writeFile('/tmp/page.script', text);
          args.push('--script', '/tmp/page.script');
          removeRunDependency('script');
        }).catch(function (e) {
          say('script ' + script + ': cannot be read (' + e.message + ')');
          removeRunDependency('script');
        });
      }
    }],
    onRuntimeInitialized: function () {
      loading.style.display = 'none';
      hook.ready = true;
    },
    onAbort: function (what) {
      loading.className = 'failed';
      loading.style.display = 'flex';
      statusText.textContent = 'The game stopped: ' + what;
    },
  };
  window.addEventListener('error', function (e) {
    statusText.textContent = 'The game could not start: ' + e.message;
  });
  statusText.textContent = 'Loading…';
})();
