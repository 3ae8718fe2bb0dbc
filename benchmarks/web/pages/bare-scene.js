// The usual way to put 3D on a page, at its barest: a renderer, a camera, two lights and a box, a
// sphere and a cylinder, drawn every animation frame. Its bundle is what our download is held to.
import {
  AmbientLight, BoxGeometry, CylinderGeometry, DirectionalLight, Mesh, MeshLambertMaterial,
  PerspectiveCamera, Scene, SphereGeometry, WebGLRenderer,
} from 'three';

const canvas = document.getElementById('canvas');
const renderer = new WebGLRenderer({ canvas, antialias: false });
renderer.setPixelRatio(Math.min(window.devicePixelRatio, 2));
const scene = new Scene();
const camera = new PerspectiveCamera(45, 1, 0.1, 100);
camera.position.set(0, 2, 6);
camera.lookAt(0, 0, 0);
scene.add(new AmbientLight(0xffffff, 0.5));
const sun = new DirectionalLight(0xffffff, 1.5);
sun.position.set(2, 4, 3);
scene.add(sun);

const shapes = [
  new Mesh(new BoxGeometry(1, 1, 1), new MeshLambertMaterial({ color: 0xe07a5f })),
  new Mesh(new SphereGeometry(0.6, 24, 16), new MeshLambertMaterial({ color: 0x81b29a })),
  new Mesh(new CylinderGeometry(0.5, 0.5, 1, 24), new MeshLambertMaterial({ color: 0xf2cc8f })),
];
shapes.forEach((shape, i) => {
  shape.position.x = (i - 1) * 1.8;
  scene.add(shape);
});

function fit() {
  renderer.setSize(canvas.clientWidth, canvas.clientHeight, false);
  camera.aspect = canvas.clientWidth / canvas.clientHeight;
  camera.updateProjectionMatrix();
}
window.addEventListener('resize', fit);
fit();

renderer.setAnimationLoop((now) => {
  for (const shape of shapes) shape.rotation.y = now / 1000;
  renderer.render(scene, camera);
});
