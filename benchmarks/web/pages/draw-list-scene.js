// Our game's frame drawn the usual way: three.js draws the draw list that packitup-headless wrote
// for a frame of play (draw-list.json beside this page). One InstancedMesh per mesh kind for the
// opaque instances and one per kind for the transparent ones (an alpha per instance), the same lights, camera, viewport
// and background, and the UI's rectangles and labels on top, one mesh each as ours are one draw
// call each. The transparent instances (what a drag moves: the held piece and its guides) move
// along a small circle.
//
// As a three.js program is written, every instance is set once, and each animation frame sets
// only those that move and uploads only their meshes. With ?every, each frame sets every instance's
// transform and colour again and uploads them all, as our game rebuilt its whole list.
import {
  AmbientLight, BufferAttribute, BufferGeometry, Camera, Color, ColorManagement, DataTexture, DirectionalLight,
  DoubleSide, DynamicDrawUsage, InstancedBufferAttribute, InstancedMesh, LinearSRGBColorSpace, Matrix4, Mesh, MeshBasicMaterial,
  MeshLambertMaterial, OrthographicCamera, PlaneGeometry, RGBAFormat, Scene, Vector3, WebGLRenderer,
} from 'three';

// Colours go to the screen as they are, as ours do: no conversion between colour spaces.
ColorManagement.enabled = false;

const canvas = document.getElementById('canvas');
window.scene = { frames: 0, error: null };

function geometryOf(data) {
  const geometry = new BufferGeometry();
  geometry.setAttribute('position', new BufferAttribute(new Float32Array(data.positions), 3));
  geometry.setAttribute('normal', new BufferAttribute(new Float32Array(data.normals), 3));
  geometry.setIndex(data.indices);
  return geometry;
}

// Each instance's alpha, as ours has it: three.js's stock materials take one opacity for all.
function withInstanceAlpha(material) {
  material.onBeforeCompile = (shader) => {
    shader.vertexShader = shader.vertexShader
      .replace('void main() {', 'attribute float instanceAlpha;\nvarying float vInstanceAlpha;\nvoid main() {\n  vInstanceAlpha = instanceAlpha;');
    shader.fragmentShader = shader.fragmentShader
      .replace('void main() {', 'varying float vInstanceAlpha;\nvoid main() {')
      .replace('vec4 diffuseColor = vec4( diffuse, opacity );', 'vec4 diffuseColor = vec4( diffuse, opacity * vInstanceAlpha );');
  };
  return material;
}

// One InstancedMesh of one kind for `instances`, with a colour per instance and, for the
// transparent ones, an alpha per instance.
function instancedMesh(geometry, instances, transparent) {
  // Both sides, as ours draws them.
  const material = new MeshLambertMaterial({ transparent, depthWrite: !transparent, side: DoubleSide });
  if (transparent) {
    geometry = geometry.clone();
    const alpha = new InstancedBufferAttribute(new Float32Array(instances.length), 1);
    alpha.setUsage(DynamicDrawUsage);
    geometry.setAttribute('instanceAlpha', alpha);
    withInstanceAlpha(material);
  }
  const mesh = new InstancedMesh(geometry, material, instances.length);
  mesh.instanceMatrix.setUsage(DynamicDrawUsage);
  mesh.frustumCulled = false;  // ours draws every instance it lists
  mesh.renderOrder = transparent ? 1 : 0;
  return { mesh, instances, transparent };
}

// The UI in screen pixels, y up, origin at the bottom-left, as the draw list has it.
function uiScene(list) {
  const [width, height] = list.screen;
  const camera = new OrthographicCamera(0, width, height, 0, -1, 1);
  const scene = new Scene();
  const square = new PlaneGeometry(1, 1).translate(0.5, 0.5, 0);
  // A stand-in for the font atlas: the glyphs' cost on the main thread does not depend on it.
  const atlas = new DataTexture(new Uint8Array(64 * 64 * 4).fill(255), 64, 64, RGBAFormat);
  atlas.needsUpdate = true;
  list.ui.forEach((item, order) => {
    let mesh;
    if (item.kind === 'rectangle') {
      const [x, y, w, h] = item.rect;
      mesh = new Mesh(square, new MeshBasicMaterial({ color: new Color().fromArray(item.colour), transparent: true,
                                                       opacity: item.colour[3], depthTest: false }));
      mesh.position.set(x, y, 0);
      mesh.scale.set(w, h, 1);
    } else {
      const quads = item.glyphs;
      const positions = new Float32Array(quads.length * 12), uvs = new Float32Array(quads.length * 8);
      const colours = new Float32Array(quads.length * 16), indices = [];
      quads.forEach(([x0, y0, x1, y1, u0, v0, u1, v1, r, g, b, a], i) => {
        positions.set([x0, y0, 0, x1, y0, 0, x1, y1, 0, x0, y1, 0], i * 12);
        uvs.set([u0, v0, u1, v0, u1, v1, u0, v1], i * 8);
        for (let corner = 0; corner < 4; ++corner) colours.set([r, g, b, a], i * 16 + corner * 4);
        indices.push(i * 4, i * 4 + 1, i * 4 + 2, i * 4, i * 4 + 2, i * 4 + 3);
      });
      const geometry = new BufferGeometry();
      geometry.setAttribute('position', new BufferAttribute(positions, 3));
      geometry.setAttribute('uv', new BufferAttribute(uvs, 2));
      geometry.setAttribute('color', new BufferAttribute(colours, 4));
      geometry.setIndex(indices);
      mesh = new Mesh(geometry, new MeshBasicMaterial({ map: atlas, vertexColors: true, transparent: true, depthTest: false }));
    }
    mesh.renderOrder = order;
    mesh.frustumCulled = false;
    scene.add(mesh);
  });
  return { scene, camera };
}

function build(list) {
  const renderer = new WebGLRenderer({ canvas, antialias: false, alpha: false });
  renderer.setPixelRatio(Math.min(window.devicePixelRatio, 2));
  renderer.setSize(canvas.clientWidth, canvas.clientHeight, false);
  renderer.outputColorSpace = LinearSRGBColorSpace;
  renderer.autoClear = false;
  renderer.sortObjects = true;

  // Our view mirrors x (its determinant is -1). three.js would take that out of a camera, and
  // would then see every triangle from behind; so the camera gets the view less the mirror, and
  // the world, meshes and light, is mirrored instead, which three.js draws the right way round.
  // A frame without a camera shows only the UI.
  let camera = null;
  const mirror = new Matrix4();
  if (list.camera) {
    const view = new Matrix4().fromArray(list.camera.view);
    if (view.determinant() < 0) mirror.makeScale(-1, 1, 1);
    camera = new Camera();
    camera.matrixAutoUpdate = false;
    camera.matrixWorldAutoUpdate = false;
    camera.matrixWorldInverse.copy(view).multiply(mirror);
    camera.matrixWorld.copy(camera.matrixWorldInverse).invert();
    camera.projectionMatrix.fromArray(list.camera.projection);
    camera.projectionMatrixInverse.copy(camera.projectionMatrix).invert();
  }

  // three.js's Lambert divides the light by pi; ours takes it as it is.
  const scene = new Scene();
  for (const light of list.lights) {
    const colour = new Color().fromArray(light.colour);
    if (light.kind === 'ambient') scene.add(new AmbientLight(colour, Math.PI));
    else {
      const sun = new DirectionalLight(colour, Math.PI);
      sun.position.copy(new Vector3().fromArray(light.direction).negate().applyMatrix4(mirror));
      scene.add(sun);
    }
  }

  const geometries = Object.fromEntries(Object.entries(list.geometries).map(([kind, data]) => [kind, geometryOf(data)]));
  const groups = new Map();
  for (const instance of list.meshes) {
    const key = `${instance.kind} ${instance.transparent}`;
    if (!groups.has(key)) groups.set(key, []);
    groups.get(key).push(instance);
  }
  const batches = [...groups.values()].map((instances) => instancedMesh(geometries[instances[0].kind], instances, instances[0].transparent));
  for (const { mesh } of batches) {
    mesh.matrixAutoUpdate = false;
    mesh.matrix.copy(mirror);
    scene.add(mesh);
  }
  renderer.setClearColor(new Color().fromArray(list.background), 1);
  return { renderer, camera, scene, batches, ui: uiScene(list) };
}

const matrix = new Matrix4(), shift = new Matrix4(), colour = new Color();
const everyFrame = new URLSearchParams(location.search).has('every');

// Sets one batch's instances: their transforms (the moving ones on their circle) and, with
// `colours`, their colours and alphas; marks what changed for upload.
function setInstances({ mesh, instances, transparent }, colours) {
  instances.forEach((instance, i) => {
    matrix.fromArray(instance.model);
    if (transparent) matrix.premultiply(shift);
    mesh.setMatrixAt(i, matrix);
    if (!colours) return;
    mesh.setColorAt(i, colour.fromArray(instance.colour));
    if (transparent) mesh.geometry.attributes.instanceAlpha.setX(i, instance.colour[3]);
  });
  mesh.instanceMatrix.needsUpdate = true;
  if (!colours) return;
  mesh.instanceColor.needsUpdate = true;
  if (transparent) mesh.geometry.attributes.instanceAlpha.needsUpdate = true;
}

// The frame at `now`: the moving instances set again (with ?every, all of them).
function draw(list, view, now) {
  const angle = now / 250;
  shift.makeTranslation(0.3 * Math.cos(angle), 0, 0.3 * Math.sin(angle));
  for (const batch of view.batches)
    if (everyFrame || batch.transparent) setInstances(batch, everyFrame);
  const { renderer } = view;
  const pixelRatio = renderer.getPixelRatio();
  const [x, y, w, h] = list.frame;
  renderer.setViewport(0, 0, canvas.width / pixelRatio, canvas.height / pixelRatio);
  renderer.clear();
  if (view.camera) {
    renderer.setViewport(x / pixelRatio, y / pixelRatio, w / pixelRatio, h / pixelRatio);
    renderer.render(view.scene, view.camera);
  }
  renderer.setViewport(0, 0, canvas.width / pixelRatio, canvas.height / pixelRatio);
  renderer.clearDepth();
  renderer.render(view.ui.scene, view.ui.camera);
}

fetch('draw-list.json')
  .then((response) => {
    if (!response.ok) throw new Error(`draw-list.json: ${response.status}`);
    return response.json();
  })
  .then((list) => {
    const view = build(list);
    for (const batch of view.batches) setInstances(batch, true);
    view.renderer.setAnimationLoop((now) => {
      draw(list, view, now);
      ++window.scene.frames;
    });
  })
  .catch((error) => {
    window.scene.error = error.message;
  });
