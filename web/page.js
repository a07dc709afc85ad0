"use strict";
// The page's script: reads the card the user gives, asks the engine (the
// core in WebAssembly, createDotkilnEngine) for its fonts type by type, and
// offers them as downloads, a zip of all and a preview drawn with each font.
(function () {
  const TEXTS = {
    en: {
      title: "dotkiln: the System Card's kanji font as fonts",
      language: "Language",
      private: "Your card never leaves this computer: the page makes the fonts inside your browser and sends nothing anywhere.",
      cardHeading: "1. Your System Card image",
      dropHint: "Drop the card's dump (a .pce file of 256 KiB) here, or choose it:",
      chooseLabel: "Card image file",
      typesHeading: "2. Font types",
      typesLegend: "Make these font types",
      type12: "12-dot kanji, 6 by 12 ANK",
      type16: "16-dot kanji, 8 by 16 ANK",
      type12a8: "12-dot kanji, 8 by 12 ANK",
      type16k12: "12-dot kanji set in 16-dot cells",
      build: "Make the fonts",
      resultsHeading: "3. Your fonts",
      zip: "Download all files (zip)",
      typeColumn: "Type",
      filesColumn: "Files",
      previewHeading: "Preview",
      previewNote: "Each font is drawn by your browser from its WOFF2 file.",
      previewType: "Font to show",
      previewText: "Text to try",
      useTtf: "The .ttf file: install it on Windows (right-click, Install) and on macOS (double-click, Install Font).",
      useOtb: "The .otb file: the bitmap font for Linux desktops (copy it into ~/.local/share/fonts); not for Windows, which draws it blank at other sizes.",
      useWoff2: "The .woff2 file: for web pages, with @font-face.",
      useBdf: "The .bdf file: for bitmap-font tools and editors.",
      useAnk: "ANK is the card's half-width letters, digits and kana, which each font holds beside the kanji.",
      gridsSummary: "Below, every one of the font's {0} glyphs at three sizes, labelled with its code point.",
      notices: "Notices: what this page holds, and its licences",
      noticesIntro: "dotkiln is under the MIT licence. This page holds dotkiln's core compiled to WebAssembly with emscripten, Google's woff2 and brotli libraries, and the free files of dotkiln's input kit; their notices follow.",
      fileLabel: "File",
      sizeLabel: "Size",
      bytes: "{0} bytes",
      headerLabel: "Copier header",
      headerYes: "512 bytes before the ROM, skipped",
      headerNo: "none",
      versionLabel: "Version",
      versionNone: "none found: the fonts' names carry no version",
      loading: "Starting the converter…",
      reading: "Reading {0}…",
      ready: "Ready: choose the font types and make the fonts.",
      building: "Making the fonts: {0} of {1} font types ready…",
      built: "Done: {0} font types, {1} files.",
      noType: "Choose at least one font type.",
      stopped: "No fonts were made from {0}:",
      tooLarge: "{0}: the file holds {1} bytes, far more than a System Card image (262144 bytes): choose the dump of a System Card, not a CD image.",
      unreadable: "{0} cannot be read: {1}",
      notCard: "{0} is not a System Card image: {1}. A System Card image is the 256 KiB dump of the card (262144 bytes, or 262656 with a copier header): choose that file.",
      "fault empty": "it is empty",
      "fault jpeg": "it is a JPEG picture",
      "fault png": "it is a PNG picture",
      "fault zip": "it is a ZIP archive; extract the card's dump from it first",
      "fault empty zip": "it is an empty ZIP archive",
      "fault hucard size": "its {1} bytes are the size of a HuCard game of {2} KiB, not of the System Card",
      "fault size": "it holds {1} bytes",
      "fault copies differ": "it holds {1} bytes, and its 256 KiB parts are not the same card dumped again",
      "fault first kanji": "its first kanji (the ideographic space, blank on every System Card) is not blank, so it may be a HuCard game or another ROM of the same size",
      gridAt: "At {0} px ({1})",
      ownSize: "the font's own size",
      times: "{0} times",
      noEngine: "The converter could not start in this browser: {0}",
    },
    ja: {
      title: "dotkiln：システムカードの漢字フォントをフォントファイルに",
      language: "言語",
      private: "カードのデータはこのコンピューターの外に出ません。フォントはブラウザーの中で作られ、どこにも送信されません。",
      cardHeading: "1. システムカードのイメージ",
      dropHint: "カードのダンプ（256 KiB の .pce ファイル）をここにドロップするか、選んでください：",
      chooseLabel: "カードイメージのファイル",
      typesHeading: "2. フォントの種類",
      typesLegend: "作るフォントの種類",
      type12: "12ドットの漢字、6×12 の ANK（半角文字）",
      type16: "16ドットの漢字、8×16 の ANK（半角文字）",
      type12a8: "12ドットの漢字、8×12 の ANK（半角文字）",
      type16k12: "12ドットの漢字を16ドットの枠に",
      build: "フォントを作る",
      resultsHeading: "3. できたフォント",
      zip: "すべてのファイルをダウンロード（zip）",
      typeColumn: "種類",
      filesColumn: "ファイル",
      previewHeading: "プレビュー",
      previewNote: "各フォントは、その WOFF2 ファイルからブラウザーが描いています。",
      previewType: "表示するフォント",
      previewText: "試す文字列",
      useTtf: ".ttf ファイル：Windows（右クリックして「インストール」）と macOS（ダブルクリックして「フォントをインストール」）で使います。",
      useOtb: ".otb ファイル：Linux のデスクトップ用のビットマップフォントです（~/.local/share/fonts にコピーします）。Windows では他の大きさで何も表示されないため使えません。",
      useWoff2: ".woff2 ファイル：Web ページで @font-face と共に使います。",
      useBdf: ".bdf ファイル：ビットマップフォントのツールやエディターで使います。",
      useAnk: "ANK はカードの半角の英数字とカナのことで、どのフォントにも漢字と共に入っています。",
      gridsSummary: "以下に、このフォントの {0} 字すべてを三つの大きさで、コードポイントを付けて示します。",
      notices: "ライセンス表記：このページに含まれるものとそのライセンス",
      noticesIntro: "dotkiln は MIT ライセンスです。このページには、emscripten で WebAssembly にした dotkiln のコア部分、Google の woff2 と brotli ライブラリ、dotkiln の入力キットの自由に使えるファイルが含まれます。それぞれのライセンス表記を以下に示します。",
      fileLabel: "ファイル",
      sizeLabel: "サイズ",
      bytes: "{0} バイト",
      headerLabel: "コピーツールのヘッダー",
      headerYes: "ROM の前の 512 バイト（読み飛ばします）",
      headerNo: "なし",
      versionLabel: "バージョン",
      versionNone: "見つかりません（フォント名にバージョンは付きません）",
      loading: "変換器を起動しています…",
      reading: "{0} を読んでいます…",
      ready: "準備完了：フォントの種類を選んでフォントを作ってください。",
      building: "フォントを作っています：{1} 種類のうち {0} 種類完了…",
      built: "完了：{0} 種類、{1} ファイル。",
      noType: "フォントの種類を一つ以上選んでください。",
      stopped: "{0} からフォントを作れませんでした：",
      tooLarge: "{0}：ファイルは {1} バイトあり、システムカードのイメージ（262144 バイト）よりずっと大きいです。CD のイメージではなく、システムカードのダンプを選んでください。",
      unreadable: "{0} を読めません：{1}",
      notCard: "{0} はシステムカードのイメージではありません（{1}）。システムカードのイメージは、カードを吸い出した 256 KiB のファイル（262144 バイト、コピーツールのヘッダー付きなら 262656 バイト）です。そのファイルを選んでください。",
      "fault empty": "空のファイルです",
      "fault jpeg": "JPEG 画像です",
      "fault png": "PNG 画像です",
      "fault zip": "ZIP ファイルです。先にカードのダンプを取り出してください",
      "fault empty zip": "空の ZIP ファイルです",
      "fault hucard size": "{1} バイトは {2} KiB の HuCARD ゲームの大きさで、システムカードの大きさではありません",
      "fault size": "{1} バイトあります",
      "fault copies differ": "{1} バイトあり、256 KiB ずつの部分が同じカードの繰り返しになっていません",
      "fault first kanji": "最初の漢字（全角スペース。どのシステムカードでも空白です）が空白ではありません。HuCARD のゲームか、同じ大きさの別の ROM かもしれません",
      gridAt: "{0} px（{1}）",
      ownSize: "フォント本来の大きさ",
      times: "{0} 倍",
      noEngine: "このブラウザーでは変換器を起動できませんでした：{0}",
    },
  };
  // Far above any card (262656 bytes): a larger file is not read at all.
  const READ_LIMIT = 64 * 1024 * 1024;
  const SCALES = [1, 2, 4];
  // The specimen page's grid (tools/checks/dotkiln_checks/specimen_page.py), so that
  // its browser check compares this page's native grid with the BDF font.
  const PADDING = 4, LABEL_WIDTH = 44, LABEL_HEIGHT = 14, PAGE_WIDTH = 1280;
  const LIST_LINES = 0, LIST_WARNINGS = 1, LIST_FILES = 2;

  const $ = (id) => document.getElementById(id);
  const state = {
    language: "en",
    engine: null,
    typeNames: [],     // the font types by the number the engine gives them
    fontDate: null,    // the fonts' own date, a Date
    card: null,        // {name, bytes}
    given: 0,          // counts the cards given: a card's reading ends early once another is given
    build: null,       // the running build: {card, types, workers, cancelled, cancel}
    survey: null,      // {size, copierHeader, version}
    status: null,      // [text key, ...arguments] of the progress line
    error: null,       // {lead: [key, ...arguments] or null, text}
    sets: [],          // {type, lines, warnings, files: [{name, bytes, url}]}
    zipUrl: null,
    faces: [],
    wasmModule: null,  // compiled once, instantiated by the page and each worker
    workerUrl: null,
  };

  // A text in the chosen language; an argument that is itself [key, ...]
  // is a text too.
  function text(key, ...args) {
    const table = TEXTS[state.language];
    const shown = args.map((arg) => Array.isArray(arg) ? text(...arg) : arg);
    return (table[key] ?? TEXTS.en[key]).replace(/\{(\d)\}/g, (_, n) => String(shown[Number(n)]));
  }

  // --- the engine ------------------------------------------------------------

  function cString(engine, value) {
    const size = engine.lengthBytesUTF8(value) + 1;
    const pointer = engine._malloc(size);
    engine.stringToUTF8(value, pointer, size);
    return pointer;
  }

  // Calls an engine function with the card, reads its answer and frees it.
  // Also the workers' (workerSource): it uses nothing but cString and the lists.
  function ask(engine, call, cardName, bytes) {
    const name = cString(engine, cardName);
    const card = engine._malloc(Math.max(bytes.length, 1));
    engine.HEAPU8.set(bytes, card);
    let answer = 0;
    try {
      answer = call(name, card, bytes.length);
      const error = engine.UTF8ToString(engine._dotkiln_error(answer));
      const list = (which) => Array.from({length: engine._dotkiln_count(answer, which)},
                                         (_, i) => engine.UTF8ToString(engine._dotkiln_text(answer, which, i)));
      const files = list(LIST_FILES).map((fileName, i) => {
        const data = engine._dotkiln_file_data(answer, i) >>> 0;
        return {name: fileName, bytes: engine.HEAPU8.slice(data, data + (engine._dotkiln_file_size(answer, i) >>> 0))};
      });
      return {error, lines: list(LIST_LINES), warnings: list(LIST_WARNINGS), files};
    } finally {
      if (answer) engine._dotkiln_free(answer);
      engine._free(card);
      engine._free(name);
    }
  }

  // Lets the browser draw what changed before the next long step.
  const nextFrame = () => new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));

  // --- what the page shows -----------------------------------------------------

  function setStatus(key, ...args) {
    state.status = key ? [key, ...args] : null;
    $("progress-text").textContent = key ? text(key, ...args) : "";
  }

  function showError(lead, message) {
    state.error = message === null ? null : {lead, text: message};
    renderError();
    if (message !== null) {
      // The error alone: no progress of a build that is over.
      setStatus(null);
      $("progress").value = 0;
      document.body.dataset.state = "error";
    }
    renderControls();
  }

  // Make is there for a card and no running build; the types stay as they
  // are while a build makes them.
  function renderControls() {
    $("build").disabled = !state.card || state.build !== null;
    for (const box of document.querySelectorAll('input[name="type"]')) box.disabled = state.build !== null;
  }

  // An error is the page's own text ([key, ...arguments], shown in the
  // chosen language), or the converter's, behind the page's lead.
  function renderError() {
    const box = $("error");
    box.hidden = state.error === null;
    if (state.error) {
      const lead = state.error.lead ? text(...state.error.lead) + "\n" : "";
      box.textContent = lead + (Array.isArray(state.error.text) ? text(...state.error.text) : state.error.text);
    }
  }

  function renderSurvey() {
    const found = $("found");
    found.textContent = "";
    if (!state.survey) return;
    const list = document.createElement("dl");
    const add = (label, value) => {
      const term = document.createElement("dt");
      term.textContent = text(label);
      const detail = document.createElement("dd");
      detail.textContent = value;
      list.append(term, detail);
    };
    add("fileLabel", state.card.name);
    add("sizeLabel", text("bytes", state.survey.size) + " (" + (state.survey.size / 1024).toFixed(1).replace(/\.0$/, "") + " KiB)");
    add("headerLabel", text(state.survey.copierHeader ? "headerYes" : "headerNo"));
    add("versionLabel", state.survey.version || text("versionNone"));
    found.append(list);
  }

  function renderWarnings() {
    const list = $("warnings");
    list.textContent = "";
    // Each warning once: they are the card's, and the types share them.
    for (const warning of new Set(state.sets.flatMap((set) => set.warnings))) {
      const item = document.createElement("li");
      item.textContent = warning;
      list.append(item);
    }
  }

  function sizeText(size) {
    return size < 1024 ? text("bytes", size) : (size / 1024).toFixed(1) + " KiB";
  }

  function renderResults() {
    const section = $("results");
    section.hidden = state.sets.length === 0;
    const body = $("files").tBodies[0];
    body.textContent = "";
    for (const set of state.sets) {
      const row = body.insertRow();
      row.insertCell().textContent = state.typeNames[set.type];
      const cell = row.insertCell();
      for (const file of set.files) {
        const link = document.createElement("a");
        link.href = file.url;
        link.download = file.name;
        link.dataset.file = file.name;
        link.textContent = file.name + " (" + sizeText(file.bytes.length) + ")";
        cell.append(link, " ");
      }
    }
    const choice = $("preview-type");
    const chosen = choice.value;
    choice.textContent = "";
    for (const set of state.sets) choice.add(new Option(state.typeNames[set.type], String(set.type)));
    if (state.sets.some((set) => String(set.type) === chosen)) choice.value = chosen;
    renderPreview();
  }

  function applyLanguage(language) {
    state.language = TEXTS[language] ? language : "en";
    document.documentElement.lang = state.language;
    document.title = text("title");
    $("language").value = state.language;
    for (const element of document.querySelectorAll("[data-text]")) element.textContent = text(element.dataset.text);
    if (state.status) $("progress-text").textContent = text(...state.status);
    renderError();
    renderSurvey();
    renderWarnings();
    renderResults();
  }

  // --- the card -----------------------------------------------------------------

  function forgetFonts() {
    for (const set of state.sets) for (const file of set.files) URL.revokeObjectURL(file.url);
    if (state.zipUrl) URL.revokeObjectURL(state.zipUrl);
    for (const face of state.faces) document.fonts.delete(face);
    state.sets = [];
    state.zipUrl = null;
    state.faces = [];
    $("progress").value = 0;
    renderWarnings();
    renderResults();
  }

  // Stops the running build, if any: its workers end, and what it made is
  // never shown.
  function cancelBuild() {
    const build = state.build;
    if (!build) return;
    state.build = null;
    build.cancelled = true;
    for (const worker of build.workers) worker.terminate();
    build.cancel();
  }

  async function takeCard(file) {
    const given = ++state.given;
    const current = () => given === state.given;
    cancelBuild();
    forgetFonts();
    state.card = null;
    state.survey = null;
    renderSurvey();
    showError(null, null);
    document.body.dataset.state = "reading";
    if (file.size > READ_LIMIT) {
      showError(null, ["tooLarge", file.name, file.size]);
      return;
    }
    setStatus("reading", file.name);
    let bytes;
    try {
      bytes = new Uint8Array(await file.arrayBuffer());
    } catch (error) {
      if (current()) showError(null, ["unreadable", file.name, error.message]);
      return;
    }
    if (!state.engine) await engineReady;
    if (!current() || !state.engine) return;
    const answer = ask(state.engine, state.engine._dotkiln_survey, file.name, bytes);
    if (answer.error) {
      // A file that is no card, in the page's words: the fault's name and the size.
      const [fault, size] = answer.lines;
      if (fault === "too large") showError(null, ["tooLarge", file.name, Number(size)]);
      else if (fault !== undefined && TEXTS.en["fault " + fault] !== undefined)
        showError(null, ["notCard", file.name, ["fault " + fault, file.name, Number(size), Math.floor(Number(size) / 8192) * 8]]);
      else showError(["stopped", file.name], answer.error);
      return;
    }
    state.card = {name: file.name, bytes};
    state.survey = {size: Number(answer.lines[0]), copierHeader: answer.lines[1] === "1", version: answer.lines[2]};
    renderSurvey();
    setStatus("ready");
    document.body.dataset.state = "surveyed";
    renderControls();
  }

  // A build belongs to the card it was started for: its results, zip name
  // and warnings are that card's, and a card given meanwhile cancels it.
  async function makeFonts() {
    const card = state.card;
    if (!card || state.build) return;
    const types = Array.from(document.querySelectorAll('input[name="type"]:checked'), (box) => Number(box.value));
    if (types.length === 0) {
      showError(null, ["noType"]);
      return;
    }
    const build = {card, types, workers: [], cancelled: false, cancel: null};
    const cancelled = new Promise((resolve) => { build.cancel = () => resolve(null); });
    state.build = build;
    forgetFonts();
    showError(null, null);
    document.body.dataset.state = "building";
    const progress = $("progress");
    progress.max = types.length;
    setStatus("building", 0, types.length);
    await nextFrame();
    if (build.cancelled) return;
    const answers = await Promise.race([cancelled, fontsOfTypes(build, (done) => {
      if (build.cancelled) return;
      progress.value = done;
      setStatus("building", done, types.length);
    })]);
    if (build.cancelled) return;
    const failed = answers.find((answer) => answer.error);
    if (failed) {
      state.build = null;
      showError(["stopped", card.name], failed.error);
      return;
    }
    const sets = answers.map((answer, index) => ({type: types[index], lines: answer.lines,
                                                  warnings: answer.warnings, files: answer.files}));
    let faces;
    try {
      faces = await Promise.all(sets.map(async (set) => {
        const woff2 = set.files.find((file) => file.name.endsWith(".woff2"));
        const face = new FontFace(familyOf(set.type), woff2.bytes);
        await face.load();
        return face;
      }));
    } catch (error) {
      if (build.cancelled) return;
      state.build = null;
      showError(["stopped", card.name], String(error && error.message ? error.message : error));
      return;
    }
    if (build.cancelled) return;
    state.build = null;
    for (const set of sets) for (const file of set.files) file.url = URL.createObjectURL(new Blob([file.bytes]));
    for (const face of faces) document.fonts.add(face);
    progress.value = types.length;
    state.sets = sets;
    state.faces = faces;
    state.zipUrl = URL.createObjectURL(zipOf(sets.flatMap((set) => set.files)));
    $("zip").href = state.zipUrl;
    $("zip").download = card.name.replace(/\.[^.]*$/, "") + "-fonts.zip";
    renderWarnings();
    renderResults();
    setStatus("built", sets.length, sets.reduce((count, set) => count + set.files.length, 0));
    document.body.dataset.state = "ready";
    renderControls();
    // The fonts and what to do with them, in view and where the keyboard is.
    $("results-heading").scrollIntoView({block: "start"});
    $("results-heading").focus({preventScroll: true});
  }

  // The fonts of each type, in Web Workers: one type each, as many at once
  // as the computer has processors, so that the page stays responsive and
  // the types' brotli compression (most of the time) runs side by side.
  // Where a browser starts no worker from a page on disk, the page itself
  // makes them, one type after another.
  async function fontsOfTypes(build, progress) {
    const {card, types} = build;
    let workers = [];
    try {
      const count = Math.min(types.length, Math.max(1, navigator.hardwareConcurrency || 2));
      for (let i = 0; i < count; i++) workers.push(new Worker(state.workerUrl));
    } catch (error) {
      for (const worker of workers) worker.terminate();
      workers = [];
    }
    build.workers = workers;
    const answers = new Array(types.length);
    let done = 0;
    if (workers.length === 0) {
      for (const [index, type] of types.entries()) {
        answers[index] = ask(state.engine, (name, bytes, size) => state.engine._dotkiln_fonts(name, bytes, size, type),
                             card.name, card.bytes);
        progress(++done);
        await nextFrame();
        if (build.cancelled) return answers;
      }
      return answers;
    }
    let next = 0;
    const runOne = (worker, type) => new Promise((resolve) => {
      worker.onmessage = (event) => resolve(event.data);
      worker.onerror = (event) => resolve({error: String(event.message || event), lines: [], warnings: [], files: []});
      worker.postMessage({module: state.wasmModule, cardName: card.name, bytes: card.bytes, type});
    });
    await Promise.all(workers.map(async (worker) => {
      while (next < types.length) {
        const index = next++;
        answers[index] = await runOne(worker, types[index]);
        progress(++done);
      }
      worker.terminate();
    }));
    return answers;
  }

  // A worker: the engine's script, cString and ask, and the answer to one
  // message, a card and a font type; the engine is made from the module the
  // page compiled.
  function workerSource() {
    return [$("engine").textContent, "const LIST_LINES = 0, LIST_WARNINGS = 1, LIST_FILES = 2;",
            cString.toString(), ask.toString(), `
let engine = null;
self.onmessage = async (event) => {
  const {module, cardName, bytes, type} = event.data;
  if (!engine) {
    engine = await createDotkilnEngine({
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
        return {};
      },
      print() {}, printErr() {}});
  }
  const answer = ask(engine, (name, card, size) => engine._dotkiln_fonts(name, card, size, type), cardName, bytes);
  self.postMessage(answer, answer.files.map((file) => file.bytes.buffer));
};`].join("\n");
  }

  // --- the zip ------------------------------------------------------------------

  // A zip with every file stored as it is: written here because the page
  // loads no library, and fonts gain little from compressing again.
  const CRC_TABLE = Array.from({length: 256}, (_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });

  function crc32(bytes) {
    let crc = 0xFFFFFFFF;
    for (const byte of bytes) crc = CRC_TABLE[(crc ^ byte) & 0xFF] ^ (crc >>> 8);
    return (crc ^ 0xFFFFFFFF) >>> 0;
  }

  function zipOf(files) {
    const date = state.fontDate;  // the fonts' own date, in the zip's two-second steps
    const DOS_TIME = (date.getUTCHours() << 11) | (date.getUTCMinutes() << 5) | (date.getUTCSeconds() >> 1);
    const DOS_DATE = ((date.getUTCFullYear() - 1980) << 9) | ((date.getUTCMonth() + 1) << 5) | date.getUTCDate();
    const parts = [], central = [];
    let offset = 0;
    const header = (size, fill) => {
      const bytes = new Uint8Array(size);
      fill(new DataView(bytes.buffer));
      return bytes;
    };
    for (const file of files) {
      const name = new TextEncoder().encode(file.name);
      const crc = crc32(file.bytes), size = file.bytes.length;
      const common = (view, at) => {
        view.setUint16(at, 20, true);            // version needed: 2.0
        view.setUint16(at + 2, 0x0800, true);    // names in UTF-8
        view.setUint16(at + 4, 0, true);         // stored
        view.setUint16(at + 6, DOS_TIME, true);
        view.setUint16(at + 8, DOS_DATE, true);
        view.setUint32(at + 10, crc, true);
        view.setUint32(at + 14, size, true);
        view.setUint32(at + 18, size, true);
        view.setUint16(at + 22, name.length, true);
      };
      parts.push(header(30, (view) => { view.setUint32(0, 0x04034B50, true); common(view, 4); }), name, file.bytes);
      central.push(header(46, (view) => {
        view.setUint32(0, 0x02014B50, true);
        view.setUint16(4, 20, true);             // made by: version 2.0
        common(view, 6);
        view.setUint32(42, offset, true);
      }), name);
      offset += 30 + name.length + size;
    }
    const centralSize = central.reduce((sum, part) => sum + part.length, 0);
    const end = header(22, (view) => {
      view.setUint32(0, 0x06054B50, true);
      view.setUint16(8, files.length, true);
      view.setUint16(10, files.length, true);
      view.setUint32(12, centralSize, true);
      view.setUint32(16, offset, true);
    });
    return new Blob([...parts, ...central, end], {type: "application/zip"});
  }

  // --- the preview ----------------------------------------------------------------

  const familyOf = (type) => "dotkiln preview " + state.typeNames[type];

  // The glyphs of a BDF font in its order, with the font's ascent and height.
  function bdfGlyphs(bytes) {
    const lines = new TextDecoder("latin1").decode(bytes).split("\n");
    let ascent = 0, descent = 0, code = -1;
    const glyphs = [];
    for (const line of lines) {
      const [word, first] = line.trim().split(/\s+/);
      if (word === "FONT_ASCENT") ascent = Number(first);
      else if (word === "FONT_DESCENT") descent = Number(first);
      else if (word === "ENCODING") code = Number(first);
      else if (word === "DWIDTH") glyphs.push({code, width: Number(first)});
    }
    return {ascent, height: ascent + descent, glyphs};
  }

  // Whether a glyph's character can stand in the page as itself.
  const drawable = (code) => code >= 0x20 && !/^[\p{Cc}\p{Cs}\p{Cn}]$/u.test(String.fromCodePoint(code));

  function renderPreview() {
    const grids = $("grids");
    grids.textContent = "";
    const line = $("preview-line");
    const set = state.sets.find((candidate) => String(candidate.type) === $("preview-type").value);
    if (!set) {
      line.textContent = "";
      $("grids-summary").textContent = "";
      return;
    }
    const bdf = bdfGlyphs(set.files.find((file) => file.name.endsWith(".bdf")).bytes);
    const glyphs = bdf.glyphs.filter((glyph) => drawable(glyph.code));
    // Screen readers get this line, not the grids' thousands of cells.
    $("grids-summary").textContent = text("gridsSummary", glyphs.length);
    const pixels = bdf.height, family = '"' + familyOf(set.type) + '"';
    line.style.fontFamily = family;
    line.style.fontSize = 2 * pixels + "px";
    line.style.lineHeight = 2 * bdf.height + "px";
    line.style.height = 2 * bdf.height + "px";
    line.textContent = $("preview-text").value;
    $("preview-text").style.fontFamily = family + ", sans-serif";
    const widest = Math.max(1, ...glyphs.map((glyph) => glyph.width));
    for (const scale of SCALES) {
      const heading = document.createElement("h3");
      heading.textContent = text("gridAt", pixels * scale, scale === 1 ? text("ownSize") : text("times", scale));
      const grid = document.createElement("div");
      grid.className = "grid";
      grid.id = "grid-" + scale;
      grid.style.fontFamily = family;
      const pitchX = Math.max(widest * scale, LABEL_WIDTH) + 2 * PADDING;
      const pitchY = bdf.height * scale + LABEL_HEIGHT + 3 * PADDING;
      const columns = Math.max(1, Math.floor((PAGE_WIDTH - PADDING) / pitchX));
      const layout = [];
      const cells = document.createDocumentFragment();
      glyphs.forEach((glyph, index) => {
        const left = PADDING + (index % columns) * pitchX + PADDING;
        const baseline = Math.floor(index / columns) * pitchY + PADDING + bdf.ascent * scale;
        const cell = document.createElement("div");
        cell.className = "g";
        cell.style.cssText = `left:${left}px;top:${baseline - bdf.ascent * scale}px;width:${glyph.width * scale}px;` +
          `height:${bdf.height * scale}px;font-size:${pixels * scale}px;line-height:${bdf.height * scale}px`;
        cell.textContent = String.fromCodePoint(glyph.code);
        const label = document.createElement("div");
        label.className = "l";
        label.style.cssText = `left:${left}px;top:${baseline + (bdf.height - bdf.ascent) * scale + PADDING}px`;
        label.textContent = "U+" + glyph.code.toString(16).toUpperCase().padStart(4, "0");
        cells.append(cell, label);
        if (scale === 1) layout.push([glyph.code, left, baseline, glyph.width]);
      });
      grid.style.height = Math.ceil(glyphs.length / columns) * pitchY + PADDING + "px";
      grid.style.width = PAGE_WIDTH + "px";
      grid.append(cells);
      if (scale === 1) {
        grid.dataset.layout = JSON.stringify({pixels, height: bdf.height, ascent: bdf.ascent, glyphs: layout});
      }
      grids.append(heading, grid);
    }
  }

  // --- start ------------------------------------------------------------------------

  // The font types and the fonts' date, as the core has them: a box for each type.
  function takeFacts(engine) {
    const lines = ask(engine, () => engine._dotkiln_facts(), "", new Uint8Array(0)).lines;
    state.fontDate = new Date(Number(lines.pop()) * 1000);
    state.typeNames = lines;
    for (const [number, name] of lines.entries()) {
      const label = document.createElement("label");
      const box = Object.assign(document.createElement("input"), {type: "checkbox", name: "type", value: String(number),
                                                                  checked: true});
      const words = Object.assign(document.createElement("span"), {textContent: text("type" + name)});
      words.dataset.text = "type" + name;
      label.append(box, " ", Object.assign(document.createElement("b"), {textContent: name}), " ", words);
      $("types").append(label);
    }
  }

  let engineReady;
  function start() {
    const preferred = (navigator.languages || [navigator.language || "en"])
      .map((tag) => String(tag).toLowerCase().split("-")[0]).find((tag) => TEXTS[tag]);
    applyLanguage(preferred || "en");
    setStatus("loading");
    document.body.dataset.state = "loading";
    const wasm = Uint8Array.from(atob($("engine-wasm").textContent.trim()), (c) => c.charCodeAt(0));
    state.workerUrl = URL.createObjectURL(new Blob([workerSource()], {type: "text/javascript"}));
    engineReady = WebAssembly.compile(wasm).then((module) => {
      state.wasmModule = module;
      return createDotkilnEngine({
        instantiateWasm(imports, receive) {
          WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
          return {};
        },
        print() {}, printErr() {}});
    }).then((engine) => {
      takeFacts(engine);
      state.engine = engine;
      if (!state.card) {
        setStatus(null);
        document.body.dataset.state = "waiting";
      }
    }, (error) => {
      state.given++;  // a card being read waits for the engine no more
      showError(null, ["noEngine", error && error.message ? error.message : String(error)]);
    });

    // A file dropped beside the drop area must not replace the page.
    window.addEventListener("dragover", (event) => event.preventDefault());
    window.addEventListener("drop", (event) => event.preventDefault());
    $("language").addEventListener("change", (event) => applyLanguage(event.target.value));
    $("card").addEventListener("change", (event) => {
      if (event.target.files.length) takeCard(event.target.files[0]);
    });
    const drop = $("drop");
    drop.addEventListener("dragover", (event) => {
      event.preventDefault();
      drop.classList.add("over");
    });
    drop.addEventListener("dragleave", () => drop.classList.remove("over"));
    drop.addEventListener("drop", (event) => {
      event.preventDefault();
      drop.classList.remove("over");
      const files = event.dataTransfer.files;
      if (!files.length) return;
      // The file input shows the dropped card as the chosen one, and a
      // card chosen there next is a change again.
      try {
        const chosen = new DataTransfer();
        chosen.items.add(files[0]);
        $("card").files = chosen.files;
      } catch (error) {
        $("card").value = "";
      }
      takeCard(files[0]);
    });
    $("build").addEventListener("click", () => makeFonts());
    $("preview-type").addEventListener("change", renderPreview);
    $("preview-text").addEventListener("input", () => { $("preview-line").textContent = $("preview-text").value; });
  }

  start();
})();
