#pragma once
// The SPI expert mode's sequence editor: the expert modes' sequence editor with a "Close" button,
// centred on the main window.

#include "ui/blocks/SequenceEditor.h"

#include <QPointer>

namespace pardune {

class TfrmMessage;
using TfrmSequenceEditor = SequenceEditor;

TfrmSequenceEditor* newSequenceEditor(TfrmMessage* owner);

extern QPointer<TfrmSequenceEditor> frmSequenceEditor;

} // namespace pardune
