// The page carries its WebAssembly inside it, as a data URL. Emscripten's
// loader would fetch that URL, which goes through the browser's loader and
// took longer than all the rest of start-up; with no fetch in sight it
// decodes the URL where it stands.
var fetch = undefined;
