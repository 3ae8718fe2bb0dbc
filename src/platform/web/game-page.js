// The game's side of the page, ahead of Emscripten's glue in game.js: what the page says to the
// game, and, where the game plays in a worker, the messengers that stand for the page there.
//
// The page (index.html) speaks to the game through Module.fromPage(message), a message being an
// array whose first item says what it is; from a worker's page it comes posted. The game speaks
// to the page through Module.page (WebPage, WebAudio); in a worker each call is posted, the calls
// of one task together in one message.

// The game's WebGL 2 context: opaque, with depth, and smoothed edges where pixels are big (at
// twice the CSS pixels they cost more than they show). index.html asks the same of its canvas.
Module['contextAttributes'] = function() {
    return {'alpha': false, 'depth': true, 'stencil': false, 'antialias': Module['canvasSize'][2] < 1.5,
            majorVersion: 2, minorVersion: 0};
};

Module['fromPage'] = function(message) {
    var kind = message[0];
    if (kind == 'size') {  // [CSS width, CSS height, device pixel ratio]
        Module['canvasSize'] = message[1];
        Module['canvasSizeChanged'] = true;
    } else if (kind == 'hidden') {
        Module['hidden'] = message[1];
    } else if (!runtimeInitialized) {
        return;  // input before the game plays goes nowhere
    } else if (kind == 'touch') {  // phase, finger, x, y
        Module['_packitup_touch'](message[1], message[2], message[3], message[4]);
    } else if (kind == 'mouse') {  // button, x, y
        Module['_packitup_mouse'](message[1], message[2], message[3]);
    } else if (kind == 'key') {  // key, down
        Module['_packitup_key'](message[1], message[2]);
    }
};

// What tests and tools ask of the game, answered as text. The frames it has drawn come first: in
// a worker, asked after some input, they say which frame was the last one before the game had it.
Module['answer'] = function(what, arg) {
    if (what == 'frames') return String(Module['framesDrawn'] || 0);
    if (!runtimeInitialized) return what == 'state' || what == 'locate' ? 'null' : '';
    if (what == 'locate') return ccall('packitup_locate', 'string', ['string'], [arg]);
    return UTF8ToString(Module['_packitup_' + what]());
};

if (typeof importScripts == 'function') {
    // In a worker: the page is a message away. It starts the game with a 'start' message that
    // hands over the canvas, the files and what the page knows; until then the game waits.
    var pageCalls = [], flushDue = false;
    // The frame the page last heard of, and the newest one drawn: [frames, width, height].
    var frameHeard = null, frameDrawn = null;
    var flushPageCalls = function() {
        flushDue = false;
        if (frameDrawn != frameHeard) pageCalls.unshift(['frame'].concat(frameHeard = frameDrawn));
        postMessage(pageCalls);
        pageCalls = [];
    };
    var flushSoon = function() {
        if (flushDue) return;
        flushDue = true;
        Promise.resolve().then(flushPageCalls);
    };
    var callPage = function(name) {
        return function() {
            flushSoon();
            pageCalls.push([name].concat(Array.prototype.slice.call(arguments)));
        };
    };
    Module['page'] = {};
    ['ready', 'firstFrame', 'startFailed', 'stopped', 'aborted', 'progress', 'background', 'trace', 'keep',
     'vibrate', 'soundLoad', 'soundPlay', 'print', 'printErr', 'answer', 'fallback'].forEach(function(name) {
        Module['page'][name] = callPage(name);
    });
    // A message every frame would cost the worker and the page a task each: the page hears of the
    // first frame and of each new size of the drawing buffer at once, of the frames between only
    // along with whatever else the game tells it. framesNow() asks for the exact count.
    Module['page']['frame'] = function(frames, width, height) {
        Module['framesDrawn'] = frames;
        var resized = !frameHeard || frameHeard[1] != width || frameHeard[2] != height;
        frameDrawn = [frames, width, height];
        if (resized) flushSoon();
    };
    Module['print'] = Module['page']['print'];
    Module['printErr'] = Module['page']['printErr'];
    Module['onAbort'] = Module['page']['aborted'];
    Module['monitorRunDependencies'] = Module['page']['progress'];
    Module['arguments'] = [];  // filled in by the 'start' message: the glue keeps this very array
    Module['preRun'] = [function() { addRunDependency('page'); }];

    var start = function(what) {
        var canvas = Module['canvas'] = what['canvas'];
        Module['canvasSize'] = what['size'];
        Module['canvasSizeChanged'] = true;
        Module['hidden'] = what['hidden'];
        Module['kept'] = what['kept'];
        Module['hasAudio'] = what['hasAudio'];
        Module['files'] = what['files'];
        Array.prototype.push.apply(Module['arguments'], what['arguments']);
        // Drawing here needs animation frames in the worker and WebGL 2 on its canvas: without
        // either, the page plays the game itself. The context made here is the game's own.
        if (typeof requestAnimationFrame != 'function' ||
            !(Module['context'] = canvas.getContext('webgl2', Module['contextAttributes']()))) {
            Module['page']['fallback']();
            return;
        }
        // The worker's first animation frame is slow to come: asked for now, it comes sooner
        // once the game asks for its own.
        requestAnimationFrame(function() {});
        Module['page']['ready']();
        removeRunDependency('page');
    };
    onmessage = function(event) {
        var message = event.data;
        if (message[0] == 'start') start(message[1]);
        else if (message[0] == 'ask') Module['page']['answer'](message[1], Module['answer'](message[2], message[3]));
        else Module['fromPage'](message);
    };
} else if (Module['page']) {
    Module['page']['ready']();
}
