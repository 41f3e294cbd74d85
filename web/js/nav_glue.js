// The browser build's navigation: Recast/Detour as a WebAssembly module of its own (the
// @recast-navigation/wasm package, with a heap of its own), and the operations the engine's
// NavWorld (platform/web/nav_world_web.cpp) performs on it. Linked into the program with
// --pre-js, so it shares the program's scope and heap views.
//
// Loading: a page that has loaded the module itself hands it over as `Module.recastNavigation`
// (the module, or a promise of it): the game's page does, so that the module downloads with the
// rest of the game and a download that fails is the page's to show. Otherwise the module is
// fetched as soon as this script runs. Either way the program's main waits for it (a run
// dependency added before the program starts). `Module.navigationReady` is a promise of it for a
// page that wants to wait too; a page may name the module's script with
// `Module.recastNavigationUrl` (by default it is looked for next to this script). Under Node the
// module's .wasm is read from the same folder. A page that sets `Module.recastNavigationLater`
// hands over a promise of the module and lets main start before it has come.
//
// Every function below takes and gives plain numbers: positions and results pass through the
// program's heap (pointers into HEAPF32 / HEAPU32), copied into and out of the module's heap.
// The crowd's agents are read straight from the module's heap after each step, into one buffer
// of the program's (12 numbers per crowd slot), so a frame costs one call however many agents
// walk.

var pasturineNavScript = typeof document !== 'undefined' && document.currentScript ? document.currentScript.src : '';

(function () {
  var isNode = typeof process === 'object' && process.versions && process.versions.node &&
    typeof require === 'function';

  function load() {
    var url = Module['recastNavigationUrl'];
    var arg = {};
    if (isNode) {
      var path = require('path'), nodeUrl = require('url');
      var file = url ? nodeUrl.fileURLToPath(url) : path.join(__dirname, 'recast-navigation.wasm.js');
      url = nodeUrl.pathToFileURL(file).href;
      arg.wasmBinary = require('fs').readFileSync(file.replace(/\.js$/, '.wasm'));
    } else if (!url) {
      url = new URL('recast-navigation.wasm.js', pasturineNavScript || location.href).href;
    }
    // The module is an ES module and this script is not: it is imported when it runs.
    return import(url).then(function (m) { return m.default(arg); });
  }

  var given = Module['recastNavigation'];
  var ready = (given ? Promise.resolve(given) : load()).then(function (R) {
    Module['recast'] = R;
    return R;
  });
  Module['navigationReady'] = ready;
  if (typeof Module['preRun'] === 'function') Module['preRun'] = [Module['preRun']];
  Module['preRun'] = Module['preRun'] || [];
  Module['preRun'].push(function () {
    var fail = function (e) { abort('the navigation module could not be loaded: ' + e); };
    // A page that starts the program while the module is still downloading says so: the program
    // then starts at once and its game scene's load waits for the module (Module.stillArriving).
    if (Module['recastNavigationLater']) {
      ready.catch(fail);
      return;
    }
    addRunDependency('recast-navigation');
    ready.then(function () { removeRunDependency('recast-navigation'); }, fail);
  });
})();

Module['pasturineNav'] = (function () {
  var R = null;
  var worlds = {};
  var nextWorld = 1;
  var DT_FAILURE = 0x80000000 | 0;
  var NULL_AREA = 0;
  var WALK_FLAG = 1;
  var MIN_TARGET_DIST_SQR = Math.fround(Math.fround(0.01) * Math.fround(0.01));
  var CORRIDOR_POLYS = 255;  // the crowd's corridors hold 256 polygons, minus one
  var SLOT = 12;  // numbers per crowd slot in the program's buffer
  var layout = null;  // offsets of the crowd agent's fields, found once

  function mod() {
    if (!R) R = Module['recast'];
    if (!R) throw new Error('the navigation module is not loaded');
    return R;
  }
  function f32(ptr, n) { return HEAPF32.subarray(ptr >> 2, (ptr >> 2) + n); }
  function u32(ptr, n) { return HEAPU32.subarray(ptr >> 2, (ptr >> 2) + n); }
  function vec(ptr) { var a = f32(ptr, 3); return [a[0], a[1], a[2]]; }
  function put(ptr, x, y, z) { var a = f32(ptr, 3); a[0] = x; a[1] = y; a[2] = z; }
  function failed(st) { return (st & DT_FAILURE) !== 0; }

  // Copies of the program's numbers into the module's arrays (their own heap).
  function floatArray(arr, src) {
    arr.resize(src.length);
    R.HEAPF32.set(src, arr.getDataPointer() >> 2);
    return arr;
  }
  function uintArray(arr, src) {
    arr.resize(src.length);
    R.HEAPU32.set(src, arr.getDataPointer() >> 2);
    return arr;
  }
  function byteArray(src) {
    var arr = new R.UnsignedCharArray();
    arr.resize(src.length);
    R.HEAPU8.set(src, arr.getDataPointer());
    return arr;
  }
  // Hands an array's bytes to Detour, which frees them with the tile: the wrapper is dropped
  // without them.
  function release(arr, handedOver) {
    if (handedOver) arr.set_isView(true);
    R.destroy(arr);
  }

  /// A layer as the tile cache keeps it (header, then its cells compressed) from a layer as the
  /// bake makes it (header, then its cells as they are): the cells as runs of at most 32
  /// uncompressed bytes, which is what the cache's decompressor reads back unchanged.
  function literalLayer(bytes, headerSize) {
    var cells = bytes.length - headerSize;
    var out = new Uint8Array(headerSize + cells + Math.ceil(cells / 32));
    out.set(bytes.subarray(0, headerSize), 0);
    var o = headerSize;
    for (var i = headerSize; i < bytes.length; i += 32) {
      var n = Math.min(32, bytes.length - i);
      out[o++] = n - 1;
      out.set(bytes.subarray(i, i + n), o);
      o += n;
    }
    return out;
  }

  function destroyWorld(w) {
    if (w.crowd) { R.destroy(w.crowd); w.crowd = null; }
    if (w.query) { w.query.destroy(); w.query = null; }
    if (w.cache) { w.cache.destroy(); w.cache = null; }
    if (w.mesh) { w.mesh.destroy(); w.mesh = null; }
    for (var k in w.obstacles) R._free(R.getPointer(w.obstacles[k]));
    w.obstacles = {};
    w.agents = [];
  }

  /// Where the crowd agent keeps what the program reads and edits. The corridor's own fields
  /// are reached through its address (the bindings cannot set a corridor); each offset is
  /// checked against the bindings' own accessors, and a module laid out otherwise is refused.
  function findLayout(crowd) {
    var a = crowd.getEditableAgent(0), p = R.getPointer(a);
    var L = { corridor: R.getPointer(a.get_corridor()) - p };
    function find(name, set, value, restore) {
      set(value);
      for (var i = 0; i < 256; ++i)
        if (R.HEAPF32[(p >> 2) + i] === value) { L[name] = i * 4; restore(); return; }
      throw new Error('the crowd agent has no field ' + name + ' where expected');
    }
    find('npos', function (v) { a.set_npos(0, v); }, 1234.5, function () { a.set_npos(0, 0); });
    find('vel', function (v) { a.set_vel(0, v); }, 2345.5, function () { a.set_vel(0, 0); });
    find('dvel', function (v) { a.set_dvel(0, v); }, 3456.5, function () { a.set_dvel(0, 0); });
    a.set_state(2);
    var stateOk = R.HEAPU8[p + 1] === 2;
    a.set_state(0);
    // A corridor reset writes its position, target, first polygon and count where expected.
    var c = p + L.corridor;
    a.get_corridor().reset(0x12345, [7.25, 8.25, 9.25]);
    var path = R.HEAPU32[(c + 24) >> 2];
    var ok = stateOk && L.corridor === 4 && R.HEAPF32[c >> 2] === 7.25 && R.HEAPF32[(c + 20) >> 2] === 9.25 &&
      path !== 0 && R.HEAPU32[path >> 2] === 0x12345 && R.HEAP32[(c + 28) >> 2] === 1;
    a.get_corridor().reset(0, [0, 0, 0]);
    if (!ok) throw new Error('the crowd agent is laid out otherwise than expected');
    return L;
  }

  /// Whether the module reads a tile's bytes as they were saved: its parts where their sizes
  /// put them (the header, 32-bit polygon references in the links, the polygons, the detail
  /// meshes and the search tree). Checked on the first tile a module is given.
  var tilesChecked = false;
  function tileLayoutFits(t) {
    var h = t.get_header(), at = R.getPointer(h);
    var p = function (part) { return R.getPointer(t['get_' + part](0)); };
    var step = function (part) { return R.getPointer(t['get_' + part](1)) - p(part); };
    var align = function (x) { return (x + 3) & ~3; };
    var polys = at + align(100) + align(12 * h.get_vertCount());
    var links = polys + align(32 * h.get_polyCount());
    var details = links + align(12 * h.get_maxLinkCount());
    return p('polys') === polys && p('links') === links && p('detailMeshes') === details &&
      step('polys') === 32 && step('links') === 12 && step('detailMeshes') === 12 && step('bvTree') === 16 &&
      step('offMeshCons') === 36;
  }

  function corridorPath(w, idx) {
    var c = w.agents[idx] + layout.corridor;
    var n = R.HEAP32[(c + 28) >> 2];
    var path = R.HEAPU32[(c + 24) >> 2];
    return R.HEAPU32.subarray(path >> 2, (path >> 2) + n);
  }

  function validPoly(w, ref) {
    if (!ref || !w.mesh.isValidPolyRef(ref)) return false;
    w.mesh.getPolyFlags(ref, w.ushortRef);
    return (w.ushortRef.get_value() & WALK_FLAG) !== 0;
  }

  function copySlot(w, idx) {
    var p = w.agents[idx], out = w.buffer >> 2;
    if (!p) return;
    var o = out + idx * SLOT, H = R.HEAPF32, q;
    q = (p + layout.npos) >> 2; HEAPF32[o] = H[q]; HEAPF32[o + 1] = H[q + 1]; HEAPF32[o + 2] = H[q + 2];
    q = (p + layout.vel) >> 2; HEAPF32[o + 3] = H[q]; HEAPF32[o + 4] = H[q + 1]; HEAPF32[o + 5] = H[q + 2];
    q = (p + layout.dvel) >> 2; HEAPF32[o + 6] = H[q]; HEAPF32[o + 7] = H[q + 1]; HEAPF32[o + 8] = H[q + 2];
    var c = p + layout.corridor;
    var n = R.HEAP32[(c + 28) >> 2], path = R.HEAPU32[(c + 24) >> 2];
    HEAPU32[o + 9] = R.HEAPU8[p] ? R.HEAPU8[p + 1] : 0;
    HEAPU32[o + 10] = n > 0 ? R.HEAPU32[path >> 2] : 0;
    HEAPU32[o + 11] = n;
  }

  function agent(w, idx) { return w.crowd.getEditableAgent(idx); }
  function stop(ag) {
    ag.set_targetState(R.DT_CROWDAGENT_TARGET_NONE);
    ag.set_targetRef(0);
    for (var k = 0; k < 3; ++k) ag.set_targetPos(k, 0);
    ag.set_targetPathqRef(0);
    ag.set_targetReplan(false);
  }
  function zero(ag, names) {
    for (var i = 0; i < names.length; ++i)
      for (var k = 0; k < 3; ++k) ag['set_' + names[i]](k, 0);
  }
  function crowdParams(w, ptr) {
    var v = f32(ptr, 10), c = w.agentParams;
    c.set_radius(v[0]); c.set_height(v[1]); c.set_maxAcceleration(v[2]); c.set_maxSpeed(v[3]);
    c.set_collisionQueryRange(v[4]); c.set_pathOptimizationRange(v[5]); c.set_separationWeight(v[6]);
    c.set_updateFlags(v[7]); c.set_obstacleAvoidanceType(v[8]); c.set_queryFilterType(v[9]);
    return c;
  }

  return {
    /// Whether the module has been loaded (a program linked without this glue has no such call).
    available: function () { return Module['recast'] ? 1 : 0; },
    create: function () {
      mod();
      var id = nextWorld++;
      worlds[id] = {
        obstacles: {}, agents: [], uintRef: new R.UnsignedIntRef(), ushortRef: new R.UnsignedShortRef(),
        boolRef: new R.BoolRef(), intRef: new R.IntRef(), v0: new R.Vec3(), v1: new R.Vec3(),
        polys: new R.UnsignedIntArray(), corners: new R.FloatArray(), cornerFlags: new R.UnsignedCharArray(),
        cornerRefs: new R.UnsignedIntArray(), agentParams: new R.dtCrowdAgentParams(),
        filter: new R.dtQueryFilter(), buffer: 0
      };
      worlds[id].filter.setIncludeFlags(WALK_FLAG);
      return id;
    },
    destroy: function (id) {
      var w = worlds[id];
      if (!w) return;
      destroyWorld(w);
      delete worlds[id];
    },
    release: function (id) { destroyWorld(worlds[id]); },

    /// The tile cache and the mesh from their parameters (20 numbers at `ptr`).
    init: function (id, ptr, queryNodes) {
      var w = worlds[id], v = f32(ptr, 20);
      destroyWorld(w);
      var tp = new R.dtTileCacheParams();
      tp.set_orig(0, v[0]); tp.set_orig(1, v[1]); tp.set_orig(2, v[2]);
      tp.set_cs(v[3]); tp.set_ch(v[4]); tp.set_width(v[5]); tp.set_height(v[6]);
      tp.set_walkableHeight(v[7]); tp.set_walkableRadius(v[8]); tp.set_walkableClimb(v[9]);
      tp.set_maxSimplificationError(v[10]); tp.set_maxTiles(v[11]); tp.set_maxObstacles(v[12]);
      var mp = new R.dtNavMeshParams();
      mp.set_orig(0, v[13]); mp.set_orig(1, v[14]); mp.set_orig(2, v[15]);
      mp.set_tileWidth(v[16]); mp.set_tileHeight(v[17]); mp.set_maxTiles(v[18]);
      mp.set_maxPolys(v[19]);
      var process = new R.TileCacheMeshProcess();
      // Every polygon left after carving is walkable ground.
      // (The areas and flags come as the bindings' array objects.)
      process.process = function (params, areas, flags) {
        var n = R.wrapPointer(params, R.dtNavMeshCreateParams).get_polyCount();
        var a = R.wrapPointer(areas, R.UnsignedCharArray).getDataPointer();
        var f = R.wrapPointer(flags, R.UnsignedShortArray).getDataPointer() >> 1;
        for (var i = 0; i < n; ++i) R.HEAPU16[f + i] = R.HEAPU8[a + i] === NULL_AREA ? 0 : WALK_FLAG;
      };
      w.process = process;
      w.alloc = new R.RecastLinearAllocator(32000);
      w.compressor = new R.RecastFastLZCompressor();
      w.cache = new R.TileCache();
      w.mesh = new R.NavMesh();
      w.query = new R.NavMeshQuery();
      var ok = w.cache.init(tp, w.alloc, w.compressor, process) && w.mesh.initTiled(mp) &&
        !failed(w.query.init(w.mesh, queryNodes));
      R.destroy(tp);
      R.destroy(mp);
      return ok ? 1 : 0;
    },
    /// Adds a layer as the bake makes it; its reference in the cache, or 0.
    addLayer: function (id, ptr, size, headerSize) {
      var w = worlds[id];
      var arr = byteArray(literalLayer(HEAPU8.subarray(ptr, ptr + size), headerSize));
      var res = w.cache.addTile(arr, R.DT_COMPRESSEDTILE_FREE_DATA);
      var ok = !failed(res.get_status());
      var ref = ok ? res.get_tileRef() >>> 0 : 0;
      release(arr, ok);
      return ref;
    },
    /// Adds a Detour tile under the reference it had; the reference it got, or 0.
    addTile: function (id, ptr, size, ref) {
      var w = worlds[id];
      var arr = byteArray(HEAPU8.subarray(ptr, ptr + size));
      var st = w.mesh.addTile(arr, R.DT_TILE_FREE_DATA, ref >>> 0, w.uintRef);
      var ok = !failed(st);
      release(arr, ok);
      if (!ok) return 0;
      var got = w.uintRef.get_value() >>> 0;
      if (!tilesChecked) {
        if (!tileLayoutFits(w.mesh.getTileByRef(got))) {
          console.error('navigation: the navigation module lays out its tiles otherwise than the saved meshes');
          w.mesh.removeTile(got);
          return 0;
        }
        tilesChecked = true;
      }
      return got;
    },
    buildTilesAt: function (id, tx, ty) { return worlds[id].cache.buildNavMeshTilesAt(tx, ty, worlds[id].mesh); },
    /// Polygons of the mesh's tiles, and (with `dst`) the tiles as (reference, size, bytes).
    meshTiles: function (id, dst) {
      var w = worlds[id], m = w.mesh, size = 0, polys = 0;
      for (var i = 0; i < m.getMaxTiles(); ++i) {
        var t = m.getTile(i), h = t.get_header();
        if (!R.getPointer(h)) continue;
        var bytes = t.get_dataSize();
        polys += h.get_polyCount();
        if (dst) {
          var at = dst + size;
          HEAPU32[at >> 2] = m.getTileRef(t) >>> 0;
          HEAPU32[(at >> 2) + 1] = bytes;
          HEAPU8.set(R.HEAPU8.subarray(R.getPointer(h), R.getPointer(h) + bytes), at + 8);
        }
        size += 8 + ((bytes + 3) & ~3);
      }
      return dst ? polys : size;
    },

    // ---- queries ----------------------------------------------------------------------
    nearest: function (id, p, ext, out) {
      var w = worlds[id];
      var st = w.query.findNearestPoly(vec(p), vec(ext), w.filter, w.uintRef, w.v0, w.boolRef);
      var ref = failed(st) ? 0 : w.uintRef.get_value() >>> 0;
      if (ref) put(out, w.v0.get_x(), w.v0.get_y(), w.v0.get_z());
      return ref;
    },
    findPath: function (id, from, to, s, e, out, max) {
      var w = worlds[id];
      var st = w.query.findPath(from >>> 0, to >>> 0, vec(s), vec(e), w.filter, w.polys, max);
      if (failed(st)) return 0;
      var n = Math.min(w.polys.get_size(), max);
      HEAPU32.set(R.HEAPU32.subarray(w.polys.getDataPointer() >> 2, (w.polys.getDataPointer() >> 2) + n), out >> 2);
      return n;
    },
    closest: function (id, ref, p, out) {
      var w = worlds[id];
      if (failed(w.query.closestPointOnPoly(ref >>> 0, vec(p), w.v0, w.boolRef))) return 0;
      put(out, w.v0.get_x(), w.v0.get_y(), w.v0.get_z());
      return 1;
    },
    straight: function (id, s, e, polys, n, out, max) {
      var w = worlds[id];
      uintArray(w.polys, u32(polys, n));
      var st = w.query.findStraightPath(vec(s), vec(e), w.polys, w.corners, w.cornerFlags, w.cornerRefs, w.intRef, max, 0);
      if (failed(st)) return 0;
      var k = Math.min(w.intRef.get_value(), max);
      HEAPF32.set(R.HEAPF32.subarray(w.corners.getDataPointer() >> 2, (w.corners.getDataPointer() >> 2) + k * 3), out >> 2);
      return k;
    },
    allValid: function (id, polys, n) {
      var w = worlds[id], refs = u32(polys, n);
      for (var i = 0; i < n; ++i) if (!validPoly(w, refs[i])) return 0;
      return 1;
    },

    // ---- obstacles --------------------------------------------------------------------
    addBox: function (id, c, h, yaw, out) {
      var w = worlds[id], cv = vec(c), hv = vec(h);
      w.v0.set_x(cv[0]); w.v0.set_y(cv[1]); w.v0.set_z(cv[2]);
      w.v1.set_x(hv[0]); w.v1.set_y(hv[1]); w.v1.set_z(hv[2]);
      var res = w.cache.addBoxObstacle(w.v0, w.v1, yaw);
      var st = res.get_status(), ref = res.get_ref(), p = R.getPointer(ref);
      HEAPU32[out >> 2] = 0;
      if (p) {
        if (failed(st)) R._free(p);
        else {
          var value = R.HEAPU32[p >> 2];
          w.obstacles[value] = ref;
          HEAPU32[out >> 2] = value;
        }
      }
      return st;
    },
    removeBox: function (id, value) {
      var w = worlds[id], ref = w.obstacles[value >>> 0];
      if (!ref) return DT_FAILURE;
      var st = w.cache.removeObstacle(ref);
      if (!failed(st)) {
        R._free(R.getPointer(ref));
        delete w.obstacles[value >>> 0];
      }
      return st;
    },
    /// One step of the cache's rebuild: its status, with bit 0 set once it is up to date.
    cacheStep: function (id) {
      var w = worlds[id];
      var res = w.cache.update(w.mesh);
      var st = res.get_status();
      return failed(st) ? -1 : res.get_upToDate() ? 1 : 0;
    },

    // ---- the crowd --------------------------------------------------------------------
    crowdInit: function (id, maxAgents, maxRadius, buffer) {
      var w = worlds[id];
      var crowd = new R.dtCrowd();
      if (!crowd.init(maxAgents, maxRadius, w.mesh.getNavMesh())) { R.destroy(crowd); return 0; }
      if (!layout) {
        try {
          layout = findLayout(crowd);
        } catch (e) {
          console.error('navigation: ' + e.message);
          R.destroy(crowd);
          return 0;
        }
      }
      crowd.getEditableFilter(0).setIncludeFlags(WALK_FLAG);
      // Avoidance qualities Low, Medium, Good, High (slots 0-3), and the same for important
      // agents (4-7), made from the crowd's defaults as the desktop build makes them.
      var divs = [5, 5, 7, 7], rings = [2, 2, 2, 3], depth = [1, 2, 3, 3];
      var names = ['velBias', 'weightDesVel', 'weightCurVel', 'weightSide', 'weightToi', 'horizTime', 'gridSize',
        'adaptiveDivs', 'adaptiveRings', 'adaptiveDepth'];
      for (var q = 0; q < 4; ++q) {
        var cur = crowd.getObstacleAvoidanceParams(q), p = new R.dtObstacleAvoidanceParams();
        for (var k = 0; k < names.length; ++k) p['set_' + names[k]](cur['get_' + names[k]]());
        p.set_velBias(0.5);
        p.set_adaptiveDivs(divs[q]);
        p.set_adaptiveRings(rings[q]);
        p.set_adaptiveDepth(depth[q]);
        crowd.setObstacleAvoidanceParams(q, p);
        p.set_weightToi(Math.fround(p.get_weightToi() * 0.5));
        p.set_weightDesVel(Math.fround(p.get_weightDesVel() * 1.25));
        crowd.setObstacleAvoidanceParams(q + 4, p);
        R.destroy(p);
      }
      w.crowd = crowd;
      w.buffer = buffer;
      w.agents = [];
      for (var i = 0; i < maxAgents; ++i) w.agents.push(R.getPointer(crowd.getEditableAgent(i)));
      return 1;
    },
    agentAdd: function (id, pos, params) {
      var w = worlds[id];
      var idx = w.crowd.addAgent(vec(pos), crowdParams(w, params));
      if (idx >= 0) copySlot(w, idx);
      return idx;
    },
    agentParams: function (id, idx, params) { var w = worlds[id]; w.crowd.updateAgentParameters(idx, crowdParams(w, params)); },
    agentRemove: function (id, idx) {
      var w = worlds[id];
      w.crowd.removeAgent(idx);
      copySlot(w, idx);
    },
    /// Puts an agent at a point of the mesh, standing, without a path.
    agentPlace: function (id, idx, ref, pos) {
      var w = worlds[id], ag = agent(w, idx), p = vec(pos);
      ag.get_corridor().reset(ref >>> 0, p);
      ag.get_boundary().reset();
      R.HEAPU8[w.agents[idx] + 2] = 0;  // partial
      ag.set_topologyOptTime(0);
      ag.set_targetReplanTime(0);
      ag.set_nneis(0);
      ag.set_ncorners(0);
      ag.set_desiredSpeed(0);
      zero(ag, ['dvel', 'nvel', 'vel', 'disp']);
      for (var k = 0; k < 3; ++k) ag.set_npos(k, p[k]);
      ag.set_state(ref ? R.DT_CROWDAGENT_STATE_WALKING : R.DT_CROWDAGENT_STATE_INVALID);
      stop(ag);
      copySlot(w, idx);
    },
    /// From now on the agent follows exactly these polygons to `end`. The corridor holds the
    /// first 255 of them; the last is the target, so the crowd sees a complete path and never
    /// replans it on its own (a corridor cut short is extended by the crowd's replan).
    agentFollow: function (id, idx, end, polys, n, partial) {
      var w = worlds[id], ag = agent(w, idx), e = vec(end);
      var c = w.agents[idx] + layout.corridor;
      var refs = u32(polys, n), kept = Math.min(n, CORRIDOR_POLYS, R.HEAP32[(c + 32) >> 2]);
      var path = R.HEAPU32[(c + 24) >> 2];
      R.HEAPF32[(c + 12) >> 2] = e[0]; R.HEAPF32[(c + 16) >> 2] = e[1]; R.HEAPF32[(c + 20) >> 2] = e[2];
      R.HEAPU32.set(refs.subarray(0, kept), path >> 2);
      R.HEAP32[(c + 28) >> 2] = kept;
      ag.get_boundary().reset();
      R.HEAPU8[w.agents[idx] + 2] = partial ? 1 : 0;
      ag.set_targetRef(refs[n - 1]);
      for (var k = 0; k < 3; ++k) ag.set_targetPos(k, e[k]);
      ag.set_targetPathqRef(0);
      ag.set_targetReplan(false);
      ag.set_targetReplanTime(0);
      ag.set_targetState(R.DT_CROWDAGENT_TARGET_VALID);
      copySlot(w, idx);
    },
    /// Drops the agent's path and stops it at once.
    agentDrop: function (id, idx) {
      var w = worlds[id], ag = agent(w, idx);
      stop(ag);
      var path = corridorPath(w, idx), first = path.length ? path[0] : 0;
      ag.get_corridor().reset(first, [ag.get_npos(0), ag.get_npos(1), ag.get_npos(2)]);
      R.HEAPU8[w.agents[idx] + 2] = 0;
      ag.set_ncorners(0);
      ag.set_desiredSpeed(0);
      zero(ag, ['dvel', 'nvel', 'vel']);
      copySlot(w, idx);
    },
    /// Puts the agent on another polygon where it stands (its tile was rebuilt), keeping its pace.
    agentMoveTo: function (id, idx, ref, pos) {
      var w = worlds[id], ag = agent(w, idx), p = vec(pos);
      ag.get_corridor().reset(ref >>> 0, p);
      ag.get_boundary().reset();
      for (var k = 0; k < 3; ++k) ag.set_npos(k, p[k]);
      copySlot(w, idx);
    },
    /// 1 when the agent's corridor crosses only polygons that are still there, 0 if not.
    agentPathValid: function (id, idx) {
      var w = worlds[id], path = corridorPath(w, idx);
      for (var i = 0; i < path.length; ++i) if (!validPoly(w, path[i])) return 0;
      return 1;
    },
    /// 1 when the agent's polygon is gone or it is off the mesh.
    agentLost: function (id, idx) {
      var w = worlds[id], p = w.agents[idx];
      if (R.HEAPU8[p + 1] === R.DT_CROWDAGENT_STATE_INVALID) return 1;
      var path = corridorPath(w, idx);
      return path.length && validPoly(w, path[0]) ? 0 : 1;
    },
    /// The corners ahead of the agent along its corridor, as the corridor itself finds them.
    agentCorners: function (id, idx, out, max) {
      var w = worlds[id], c = w.agents[idx] + layout.corridor;
      var pos = [R.HEAPF32[c >> 2], R.HEAPF32[(c + 4) >> 2], R.HEAPF32[(c + 8) >> 2]];
      var target = [R.HEAPF32[(c + 12) >> 2], R.HEAPF32[(c + 16) >> 2], R.HEAPF32[(c + 20) >> 2]];
      var path = corridorPath(w, idx);
      if (!path.length) return 0;
      uintArray(w.polys, path);
      w.query.findStraightPath(pos, target, w.polys, w.corners, w.cornerFlags, w.cornerRefs, w.intRef, max, 0);
      var n = Math.min(w.intRef.get_value(), max);
      var v = R.HEAPF32.subarray(w.corners.getDataPointer() >> 2, (w.corners.getDataPointer() >> 2) + n * 3);
      var flags = R.HEAPU8.subarray(w.cornerFlags.getDataPointer(), w.cornerFlags.getDataPointer() + n);
      var first = 0;
      // Corners at the agent's feet are dropped; nothing after an off-mesh link is kept.
      while (first < n && !(flags[first] & R.DT_STRAIGHTPATH_OFFMESH_CONNECTION)) {
        var dx = Math.fround(v[first * 3] - pos[0]), dz = Math.fround(v[first * 3 + 2] - pos[2]);
        if (Math.fround(Math.fround(dx * dx) + Math.fround(dz * dz)) > MIN_TARGET_DIST_SQR) break;
        ++first;
      }
      var k = 0;
      for (var i = first; i < n; ++i) {
        HEAPF32[(out >> 2) + k * 3] = v[i * 3];
        HEAPF32[(out >> 2) + k * 3 + 1] = v[i * 3 + 1];
        HEAPF32[(out >> 2) + k * 3 + 2] = v[i * 3 + 2];
        ++k;
        if (flags[i] & R.DT_STRAIGHTPATH_OFFMESH_CONNECTION) break;
      }
      return k;
    },
    /// Steps the crowd and copies every slot into the program's buffer.
    crowdUpdate: function (id, dt) {
      var w = worlds[id];
      if (dt > 0) w.crowd.update(dt, null);
      for (var i = 0; i < w.agents.length; ++i) copySlot(w, i);
    },

    // ---- the bake ---------------------------------------------------------------------
    /// Rasterises one tile and builds its layers. `cfg` holds 14 numbers (the tile's box, cell
    /// sizes, grid size, walkable figures, border), `marks` the blocking footprints as
    /// (count, low, high, x y z per corner). Writes every layer at `out` as 16 numbers (the
    /// header's figures) and its three grids; returns the number of layers, -1 when the output
    /// does not fit.
    bakeTile: function (id, cfg, verts, nv, tris, areas, nt, marks, nmarks, out, cap) {
      var c = f32(cfg, 14);
      var bmin = [c[0], c[1], c[2]], bmax = [c[3], c[4], c[5]];
      var cs = c[6], ch = c[7], width = c[8], height = c[9];
      var walkableHeight = c[10], walkableClimb = c[11], walkableRadius = c[12], border = c[13];
      var rc = new R.Recast(), ctx = new R.rcContext();
      var hf = rc.allocHeightfield(), chf = null, lset = null;
      var va = new R.FloatArray(), ta = new R.IntArray(), aa = new R.UnsignedCharArray(), pa = new R.FloatArray();
      var result = 0;
      try {
        if (!rc.createHeightfield(ctx, hf, width, height, bmin, bmax, cs, ch)) return 0;
        floatArray(va, f32(verts, nv * 3));
        ta.resize(nt * 3);
        R.HEAP32.set(HEAP32.subarray(tris >> 2, (tris >> 2) + nt * 3), ta.getDataPointer() >> 2);
        aa.resize(nt);
        R.HEAPU8.set(HEAPU8.subarray(areas, areas + nt), aa.getDataPointer());
        if (!rc.rasterizeTriangles(ctx, va, nv, ta, aa, nt, hf, walkableClimb)) return 0;
        rc.filterLowHangingWalkableObstacles(ctx, walkableClimb, hf);
        rc.filterLedgeSpans(ctx, walkableHeight, walkableClimb, hf);
        rc.filterWalkableLowHeightSpans(ctx, walkableHeight, hf);
        chf = rc.allocCompactHeightfield();
        if (!rc.buildCompactHeightfield(ctx, walkableHeight, walkableClimb, hf, chf)) return 0;
        var m = f32(marks, nmarks), at = 0;
        while (at < nmarks) {
          var n = m[at], lo = m[at + 1], hi = m[at + 2];
          floatArray(pa, m.subarray(at + 3, at + 3 + n * 3));
          rc.markConvexPolyArea(ctx, pa, n, lo, hi, NULL_AREA, chf);
          at += 3 + n * 3;
        }
        if (!rc.erodeWalkableArea(ctx, walkableRadius, chf)) return 0;
        lset = rc.allocHeightfieldLayerSet();
        if (!rc.buildHeightfieldLayers(ctx, chf, border, walkableHeight, lset)) return 0;
        var o = out, end = out + cap;
        for (var i = 0; i < lset.get_nlayers(); ++i) {
          var L = lset.get_layers(i);
          var cells = L.get_width() * L.get_height();
          if (o + 64 + cells * 3 > end) return -1;
          var head = f32(o, 16);
          head[0] = L.get_bmin(0); head[1] = L.get_bmin(1); head[2] = L.get_bmin(2);
          head[3] = L.get_bmax(0); head[4] = L.get_bmax(1); head[5] = L.get_bmax(2);
          head[6] = L.get_width(); head[7] = L.get_height(); head[8] = L.get_minx(); head[9] = L.get_maxx();
          head[10] = L.get_miny(); head[11] = L.get_maxy(); head[12] = L.get_hmin(); head[13] = L.get_hmax();
          var grids = [rc.getHeightfieldLayerHeights(L), rc.getHeightfieldLayerAreas(L), rc.getHeightfieldLayerCons(L)];
          for (var g = 0; g < 3; ++g) {
            var p = grids[g].getDataPointer();
            HEAPU8.set(R.HEAPU8.subarray(p, p + cells), o + 64 + g * cells);
            R.destroy(grids[g]);
          }
          o += 64 + ((cells * 3 + 3) & ~3);
          ++result;
        }
        return result;
      } finally {
        if (lset) rc.freeHeightfieldLayerSet(lset);
        if (chf) rc.freeCompactHeightfield(chf);
        rc.freeHeightfield(hf);
        [va, ta, aa, pa].forEach(function (a) { R.destroy(a); });
        R.destroy(ctx);
        R.destroy(rc);
      }
    }
  };
})();
