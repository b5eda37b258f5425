// Fixed-function OpenGL calls that neither WebGL nor emscripten's emulation of the
// fixed-function pipeline offers, for the engine's fixed-function renderer in the
// browser: the ARB names map to the core calls, the attribute stacks and the
// accumulation buffer do nothing, and single-value light and material settings
// go through their vector forms.
mergeInto(LibraryManager.library, {
  glActiveTextureARB__deps: ['glActiveTexture'],
  glActiveTextureARB: function(unit) { _glActiveTexture(unit); },
  glClientActiveTextureARB__deps: ['glClientActiveTexture'],
  glClientActiveTextureARB: function(unit) { _glClientActiveTexture(unit); },
  glBindBufferARB__deps: ['glBindBuffer'],
  glBindBufferARB: function(target, buffer) { _glBindBuffer(target, buffer); },
  glBufferDataARB__deps: ['glBufferData'],
  glBufferDataARB: function(target, size, data, usage) { _glBufferData(target, size, data, usage); },
  glGenBuffersARB__deps: ['glGenBuffers'],
  glGenBuffersARB: function(n, buffers) { _glGenBuffers(n, buffers); },
  glDeleteBuffersARB__deps: ['glDeleteBuffers'],
  glDeleteBuffersARB: function(n, buffers) { _glDeleteBuffers(n, buffers); },
  glPushAttrib: function(mask) {},
  glPopAttrib: function() {},
  glPushClientAttrib: function(mask) {},
  glPopClientAttrib: function() {},
  glAccum: function(op, value) {},
  glGetQueryObjectui64v: function(id, pname, params) {
    HEAP32[params >> 2] = 0;
    HEAP32[(params + 4) >> 2] = 0;
  },
  // Matrices only: sixteen values read as floats and widened.
  glGetDoublev__deps: ['glGetFloatv'],
  glGetDoublev: function(pname, params) {
    var floats = _malloc(64);
    _glGetFloatv(pname, floats);
    for (var i = 0; i < 16; i++) HEAPF64[(params >> 3) + i] = HEAPF32[(floats >> 2) + i];
    _free(floats);
  },
  glLightModeli__deps: ['glLightModelf'],
  // The emulation throws on settings it lacks (separate specular colour, a local
  // viewer): those are left out.
  glLightModeli: function(pname, param) {
    try { _glLightModelf(pname, param); } catch (e) {}
  },
  glLightf__deps: ['glLightfv'],
  glLightf: function(light, pname, param) {
    var value = _malloc(16);
    HEAPF32[value >> 2] = param;
    _glLightfv(light, pname, value);
    _free(value);
  },
  glMaterialf__deps: ['glMaterialfv'],
  glMaterialf: function(face, pname, param) {
    var value = _malloc(16);
    HEAPF32[value >> 2] = param;
    _glMaterialfv(face, pname, value);
    _free(value);
  },
});
