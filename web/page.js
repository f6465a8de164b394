// The page's script: it wires the form to the core (xolrc-core.js) and to the browser's save
// step. Every rule is the core's: what a field takes and the words of a refusal, the run
// program's bytes, the texts of the boxes. The script only moves texts and bytes between them.
'use strict';

(() => {
  const encoder = new TextEncoder();
  const decoder = new TextDecoder();
  // How long a refusal tip stays, as the windows' tips do.
  const tipShownMs = 5000;

  // The core's calls, with texts in and results out.
  class Core {
    constructor(module) {
      this.module = module;
    }

    // Runs call with each text as a pointer and a length in the module's memory.
    withTexts(texts, call) {
      const m = this.module;
      const encoded = texts.map((text) => encoder.encode(text));
      const pointers = encoded.map((bytes) => {
        const pointer = m._malloc(Math.max(bytes.length, 1));
        m.HEAPU8.set(bytes, pointer);
        return pointer;
      });
      try {
        return this.read(call(pointers.flatMap((pointer, i) => [pointer, encoded[i].length])));
      } finally {
        pointers.forEach((pointer) => m._free(pointer));
      }
    }

    read(result) {
      const m = this.module;
      const span = (at, size) => m.HEAPU8.subarray(at >>> 0, (at >>> 0) + (size >>> 0));
      try {
        return {
          status: m._xolrc_web_status(result),
          replacesPreceding: m._xolrc_web_replaces_preceding(result) !== 0,
          text: decoder.decode(span(m._xolrc_web_text(result), m._xolrc_web_text_size(result))),
          title: decoder.decode(span(m._xolrc_web_title(result), m._xolrc_web_title_size(result))),
          bytes: span(m._xolrc_web_bytes(result), m._xolrc_web_bytes_size(result)).slice(),
        };
      } finally {
        m._xolrc_web_free(result);
      }
    }

    fieldInput(preceding, incoming, pasted) {
      return this.withTexts([preceding, incoming], (args) =>
        this.module._xolrc_web_field_input(...args, pasted ? 1 : 0));
    }

    create(fileName, program, cmdLine) {
      return this.withTexts([fileName, program, cmdLine], (args) =>
        this.module._xolrc_web_create(...args));
    }

    cannotCreateText(fileName) {
      return this.withTexts([fileName], (args) => this.module._xolrc_web_file_error_text(0, ...args)).text;
    }

    streamWriteErrorText() {
      return this.withTexts([''], (args) => this.module._xolrc_web_file_error_text(1, ...args)).text;
    }

    design() {
      return JSON.parse(this.read(this.module._xolrc_web_design()).text);
    }
  }

  const byId = (id) => document.getElementById(id);
  const edtProgram = byId('edtProgram');
  const edtCmdLine = byId('edtCmdLine');
  const btnCreatePgm = byId('btnCreatePgm');
  const announcement = byId('announcement');
  const tips = new Map([[edtProgram, byId('tipProgram')], [edtCmdLine, byId('tipCmdLine')]]);

  let core = null;
  let tipTimer = 0;
  let shownTip = null;

  function hideTip() {
    clearTimeout(tipTimer);
    if (shownTip) {
      shownTip.hidden = true;
      // The field's description names the tip: it says nothing once the tip has gone.
      for (const part of shownTip.querySelectorAll('.tip-title, .tip-text')) {
        part.textContent = '';
      }
      shownTip = null;
    }
  }

  function showRefusal(field, hint) {
    hideTip();
    const tip = tips.get(field);
    tip.querySelector('.tip-title').textContent = hint.title;
    tip.querySelector('.tip-text').textContent = hint.text;
    tip.hidden = false;
    shownTip = tip;
    tipTimer = setTimeout(hideTip, tipShownMs);
    // A new node each time, so that the same words twice are announced twice.
    announcement.replaceChildren(document.createTextNode(hint.text));
  }

  // The character (a code point) just before position.
  function precedingCharacter(value, position) {
    if (position <= 0) {
      return '';
    }
    const last = value.charCodeAt(position - 1);
    if (position >= 2 && last >= 0xdc00 && last <= 0xdfff) {
      const first = value.charCodeAt(position - 2);
      if (first >= 0xd800 && first <= 0xdbff) {
        return value.slice(position - 2, position);
      }
    }
    return value.slice(position - 1, position);
  }

  // What each field held after its last accepted change.
  const accepted = new Map([[edtProgram, ''], [edtCmdLine, '']]);
  let inserting = false;

  // Puts text over [from, to) as the field's own edit, so that its length limit and its undo
  // hold as for typing.
  function replaceRange(field, from, to, text) {
    field.setSelectionRange(from, to);
    inserting = true;
    try {
      if (!document.execCommand('insertText', false, text)) {
        const room = Math.max(0, field.maxLength - (field.value.length - (to - from)));
        field.setRangeText(text.slice(0, room), from, to, 'end');
      }
    } finally {
      inserting = false;
    }
    accepted.set(field, field.value);
  }

  function enterText(field, incoming, pasted) {
    const start = field.selectionStart;
    const end = field.selectionEnd;
    const preceding = precedingCharacter(field.value, start);
    const input = core.fieldInput(preceding, incoming, pasted);
    if (input.status !== 0) {
      showRefusal(field, input);
      return;
    }
    hideTip();
    replaceRange(field, input.replacesPreceding ? start - preceding.length : start, end, input.text);
  }

  const typedInputs = new Set(['insertText']);
  const wholeInputs = new Set(['insertFromPaste', 'insertFromPasteAsQuotation', 'insertFromYank']);

  function wire(field) {
    field.addEventListener('beforeinput', (event) => {
      if (inserting || !core) {
        return;
      }
      if (typedInputs.has(event.inputType) || wholeInputs.has(event.inputType)) {
        const pasted = wholeInputs.has(event.inputType);
        const text = event.data ?? event.dataTransfer?.getData('text/plain') ?? '';
        event.preventDefault();
        enterText(field, text, pasted);
      } else if (event.inputType === 'insertLineBreak' || event.inputType === 'insertParagraph') {
        event.preventDefault();
      }
    });
    // The clipboard's own text, line breaks and all: the field takes it up to the first one.
    field.addEventListener('paste', (event) => {
      event.preventDefault();
      if (core) {
        enterText(field, event.clipboardData?.getData('text/plain') ?? '', true);
      }
    });
    // Whatever came in some other way (an input method's commit, a drop, a replacement)
    // meets the same rule as a whole: refused, the field goes back to what it held.
    const checkWhole = (typed) => {
      const input = core.fieldInput('', field.value, !typed);
      if (input.status !== 0) {
        field.value = accepted.get(field);
        showRefusal(field, input);
        return;
      }
      if (input.text !== field.value) {
        field.value = input.text.slice(0, field.maxLength);
      }
      accepted.set(field, field.value);
    };
    field.addEventListener('input', (event) => {
      // An input method's text is judged once it is committed.
      if (!inserting && core && !event.isComposing) {
        checkWhole(event.inputType === 'insertText' || event.inputType === 'insertCompositionText');
      }
    });
    field.addEventListener('compositionend', () => {
      if (core) {
        checkWhole(true);
      }
    });
    field.addEventListener('keydown', (event) => {
      if (!['Shift', 'Control', 'Alt', 'AltGraph', 'Meta'].includes(event.key)) {
        hideTip();
      }
    });
  }

  // --- The boxes -----------------------------------------------------------------------------

  // Shows the dialog modally; resolves with what closed it.
  function modal(dialog) {
    return new Promise((resolve) => {
      dialog.addEventListener('close', () => resolve(dialog.returnValue), { once: true });
      dialog.returnValue = '';
      dialog.showModal();
    });
  }

  // The plain message box, or with the error icon the error box.
  async function showMessage(text, isError) {
    byId('messageText').textContent = text;
    byId('messageIcon').hidden = !isError;
    const box = byId('messageBox');
    await modal(box);
  }

  byId('messageOk').addEventListener('click', () => byId('messageBox').close('ok'));
  // OK is the box's default button: Enter dismisses it wherever in the box the focus is.
  byId('messageBox').addEventListener('keydown', (event) => {
    if (event.key === 'Enter') {
      event.preventDefault();
      byId('messageBox').close('ok');
    }
  });

  // --- The save step -------------------------------------------------------------------------

  // The last confirmed choice of this visit, which the next dialog offers again.
  let lastHandle = null;
  let lastName = '';

  // The browser's save picker: the chosen file's handle, or null when it was cancelled or
  // could not be shown.
  async function askPicker() {
    const options = {
      types: [{ description: '*.RUN', accept: { 'application/octet-stream': ['.RUN'] } }],
      excludeAcceptAllOption: true,
    };
    if (lastHandle) {
      options.startIn = lastHandle;
      options.suggestedName = lastHandle.name;
    }
    try {
      return await window.showSaveFilePicker(options);
    } catch {
      return null;
    }
  }

  // The page's own save dialog, for a download: the name typed, with ".RUN" added when it
  // has no extension, or null when it was cancelled.
  async function askName() {
    const dialog = byId('saveDialog');
    const name = byId('saveName');
    name.value = lastName;
    const closed = modal(dialog);
    name.select();
    if ((await closed) !== 'save') {
      return null;
    }
    const typed = name.value;
    const base = typed.slice(Math.max(typed.lastIndexOf('/'), typed.lastIndexOf('\\')) + 1);
    const dot = base.lastIndexOf('.');
    return dot >= 0 && dot < base.length - 1 ? typed : `${typed.replace(/\.$/, '')}.RUN`;
  }

  byId('saveForm').addEventListener('submit', (event) => {
    event.preventDefault();
    if (byId('saveName').value !== '') {
      byId('saveDialog').close('save');
    }
  });
  byId('saveCancel').addEventListener('click', () => byId('saveDialog').close('cancel'));

  function download(name, bytes) {
    const url = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
    const link = document.createElement('a');
    link.href = url;
    link.download = name;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    // Given back once the browser has surely taken the bytes.
    setTimeout(() => URL.revokeObjectURL(url), 60000);
  }

  async function saveThroughPicker() {
    const handle = await askPicker();
    if (!handle) {
      return;
    }
    lastHandle = handle;
    const result = core.create(handle.name, edtProgram.value, edtCmdLine.value);
    if (result.status === 2) {
      await showMessage(result.text, true);
      return;
    }
    let writable;
    try {
      writable = await handle.createWritable();
    } catch {
      await showMessage(core.cannotCreateText(handle.name), true);
      return;
    }
    let written = false;
    try {
      await writable.write(result.bytes);
      written = true;
    } catch {
      await writable.abort().catch(() => {});
    }
    if (written && result.status === 1) {
      // The generator's message is up while the file is still held, as in the window.
      await showMessage(result.text, false);
    }
    if (written) {
      try {
        await writable.close();
      } catch {
        written = false;
      }
    }
    if (!written) {
      await showMessage(core.streamWriteErrorText(), true);
    }
  }

  async function saveAsDownload() {
    const name = await askName();
    if (name === null) {
      return;
    }
    lastName = name;
    const result = core.create(name, edtProgram.value, edtCmdLine.value);
    if (result.status === 2) {
      await showMessage(result.text, true);
      return;
    }
    download(name, result.bytes);
    if (result.status === 1) {
      await showMessage(result.text, false);
    }
  }

  let busy = false;
  btnCreatePgm.addEventListener('click', async () => {
    // The save step and the boxes are modal: one click at a time.
    if (busy || !core) {
      return;
    }
    busy = true;
    hideTip();
    try {
      if (typeof window.showSaveFilePicker === 'function') {
        await saveThroughPicker();
      } else {
        await saveAsDownload();
      }
    } finally {
      busy = false;
    }
  });

  // Any click puts the tip away, once it has reached what it was meant for: the tip goes
  // out of the layout as it hides, and must not move a control from under the pointer.
  document.addEventListener('click', hideTip, true);

  wire(edtProgram);
  wire(edtCmdLine);

  createXolrcCore().then((module) => {
    core = new Core(module);
    // For checking the page against the form's design.
    window.xolrcDesign = () => core.design();
    for (const field of [edtProgram, edtCmdLine]) {
      field.readOnly = false;
    }
    if (document.activeElement === document.body || document.activeElement === null) {
      edtProgram.focus();
    }
    document.documentElement.dataset.ready = 'true';
  }, () => {
    const notice = document.createElement('p');
    notice.className = 'notice';
    notice.textContent = 'This browser cannot run the page\'s WebAssembly.';
    byId('Label1').after(notice);
  });
})();
