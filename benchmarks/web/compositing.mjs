// How the benchmark's Chromium composites: on SwiftShader, as a phone's browser composites on its
// GPU. A headless Chromium without a GPU otherwise runs only WebGL on SwiftShader and composites
// in software, reading every frame of a WebGL canvas back to the CPU, 20 to 35 ms a frame here, on
// the thread that drew it: on the page's thread Lighthouse counts it as blocking time, and a
// worker that draws is held up by it into drawing one frame for every two of the page's, each
// frame then carrying twice the page's messages. No phone pays that read-back.
export const compositingOnTheGpu = ['--use-angle=swiftshader'];
